// Placing controls from dialog units in the dialog's real font: combo boxes
// closed to one line, captions given the room their font needs, neighbours
// that touch in dialog units never overlapping in pixels.
#include "core/gui/DialogBase.h"
#include "core/gui/DialogLayout.h"

#include "tests/core/gui/DialogLayoutCheck.h"
#include "tests/core/gui/GuiTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

struct DialogLayout : ::testing::Test {
    qvguitest::AppGuard app;
};

TEST_F(DialogLayout, UnitsFollowTheFontAndNeighboursTouchWithoutOverlapping) {
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(11);
    QFont large = small;
    large.setPixelSize(22);
    EXPECT_GT(DialogUnitsToPixels(large, 0, 0, 100, 80).width(), DialogUnitsToPixels(small, 0, 0, 100, 80).width());
    // One unit high is an eighth of the font's height, four units wide its average letter.
    const QRect eight = DialogUnitsToPixels(small, 0, 0, 52 * 4, 8);
    EXPECT_EQ(eight.height(), QFontMetrics(small).height());
    EXPECT_NEAR(eight.width(),
                QFontMetricsF(small).horizontalAdvance(QStringLiteral(
                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                1.0);
    // Edges are rounded: rectangles that touch in units touch in pixels, at every position.
    for (int x = 0; x < 40; ++x) {
        const QRect a = DialogUnitsToPixels(small, x, x, 7, 7);
        const QRect b = DialogUnitsToPixels(small, x + 7, x + 7, 5, 5);
        EXPECT_EQ(a.right() + 1, b.left()) << x;
        EXPECT_EQ(a.bottom() + 1, b.top()) << x;
    }
}

TEST_F(DialogLayout, ADropDownIsOneLineHighWhateverItsListHeight) {
    CDialog dialog;
    QComboBox* tall = dialog.AddCombo(1, 10, 10, 100, 152);   // the height of its open list
    QComboBox* usual = dialog.AddCombo(2, 10, 30, 100, 12);
    QComboBox* low = dialog.AddCombo(3, 10, 50, 100, 10);
    dialog.SetListItems(1, {"Species", "Grouping A"});
    dialog.SetListItems(3, {"Cubic feet", "Cords"});
    low->setCurrentIndex(1);
    const int line = tall->sizeHint().height();
    EXPECT_EQ(tall->height(), line);
    EXPECT_LE(usual->height(), line);
    EXPECT_LE(low->height(), line);
    EXPECT_GE(low->height(), low->fontMetrics().height() + 4);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(qvguitest::LayoutFaults(&dialog).empty());
}

// A caption wider than its control, and what stands beside it.
struct FitCase {
    const char* name;
    bool neighbour;   // an edit to its right: 4 units after the label's end, or right of the group box
    bool groupBox;    // a group box holding it, ending 20 units after the label
    int height;       // of the label, in dialog units
    bool grows;       // the whole caption ends up on one line
    bool wraps;
};

class CaptionFit : public DialogLayout, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CaptionFit, ALongCaptionTakesTheRoomBesideIt) {
    const FitCase& c = GetParam();
    CDialog dialog;
    dialog.setFixedSize(dialog.MapDialogRect(0, 0, 400, 120).size());
    const std::string text = "Number of sample trees per plot for the height regression";
    QGroupBox* box = c.groupBox ? dialog.AddGroupBox(-1, "Heights", 3, 3, 87, 60) : nullptr;
    QLabel* label = dialog.AddLabel(-1, text, 7, 14, 60, c.height);
    QLabel* hiddenAlternate = dialog.AddLabel(-1, "Other", 7, 14, 60, c.height);
    hiddenAlternate->hide();
    QWidget* edit = c.neighbour ? dialog.AddEdit(5, c.groupBox ? 95 : 71, 12, 40, 12) : nullptr;
    const int before = label->width();
    dialog.show();
    QApplication::processEvents();

    const int need = label->fontMetrics().horizontalAdvance(QString::fromStdString(text));
    EXPECT_EQ(label->width() >= need, c.grows) << label->width() << " of " << need;
    EXPECT_EQ(label->wordWrap(), c.wraps);
    EXPECT_GE(label->width(), before);
    if (edit) {
        EXPECT_LT(label->geometry().right(), edit->geometry().left());
    }
    if (box) {
        EXPECT_LT(label->geometry().right(), box->geometry().right());
        if (edit) {
            EXPECT_LT(box->geometry().right(), edit->geometry().left());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fit, CaptionFit,
    ::testing::Values(FitCase{"FreeRoomGrowsToTheCaption", false, false, 8, true, false},
                      FitCase{"StopsBeforeTheNextControl", true, false, 8, false, false},
                      FitCase{"WidensItsGroupBoxIntoFreeRoom", false, true, 8, true, false},
                      FitCase{"StopsInsideAGroupBoxWithANeighbour", true, true, 8, false, false},
                      FitCase{"WrapsWhenHighEnoughForTwoLines", true, false, 18, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogLayout, CheckBoxesAndRelabelledCaptionsAreFittedToo) {
    CDialog dialog;
    dialog.setFixedSize(dialog.MapDialogRect(0, 0, 300, 60).size());
    QCheckBox* check = dialog.AddCheck(1, "Suppress printing empty dbh classes in stand-stock tables", 7, 7, 90, 10);
    QLabel* label = dialog.AddLabel(2, "Plot size", 7, 25, 40, 8);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(qvguitest::LayoutFaults(&dialog).empty());
    // The program relabels a caption of the open dialog.
    dialog.SetItemText(2, "Basal area factor (metric)....");
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QStringLiteral("Basal area factor (metric)....")));
    EXPECT_GT(check->width(), dialog.MapDialogRect(7, 7, 90, 10).width());
    EXPECT_TRUE(qvguitest::LayoutFaults(&dialog).empty());
}

// The checker itself: each kind of fault it must see, on a small dialog.
TEST_F(DialogLayout, TheLayoutCheckSeesEachKindOfFault) {
    QWidget dialog;
    dialog.resize(300, 200);
    auto* a = new QLabel(QStringLiteral("A caption much too long for its box"), &dialog);
    a->setGeometry(5, 5, 40, 20);
    auto* b = new QComboBox(&dialog);
    b->addItems({QStringLiteral("Plot"), QStringLiteral("Point")});
    b->setGeometry(5, 40, 100, 150);   // a closed combo that is not closed
    auto* c = new QComboBox(&dialog);
    c->addItems({QStringLiteral("Plot"), QStringLiteral("Point")});
    c->setCurrentIndex(-1);
    c->setGeometry(150, 40, 100, c->sizeHint().height());
    auto* d = new QCheckBox(QStringLiteral("On"), &dialog);
    d->setGeometry(160, 45, 60, 20);   // over the combo
    dialog.show();
    QApplication::processEvents();
    const std::vector<std::string> faults = qvguitest::LayoutFaults(&dialog);
    auto seen = [&](const std::string& part) {
        for (const auto& f : faults)
            if (f.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(seen("px wide, the label")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(seen("a closed combo box"));
    EXPECT_TRUE(seen("shows none"));
    EXPECT_TRUE(seen("overlap"));
}

}  // namespace
