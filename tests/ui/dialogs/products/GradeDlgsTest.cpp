// The grading dialogs offscreen: the grade options' ranges, the quick grade
// text checks, the manual merchandising editor's rows and the tree form's
// choice between the two editors.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "document/commands/dialogs/ProductDialogs.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/BuiltinFunctions.h"
#include "document/model/QuickGradeCodec.h"
#include "document/model/TreeSegmentString.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/products/GradeDlgs.h"
#include "ui/grids/TreeFormEditors.h"

namespace {

using qvguitest::Later;

void Type(CDialog& d, int id, const std::string& text) {
    static_cast<QLineEdit*>(d.GetDlgItem(id))->setText(QString::fromStdString(text));
}
QComboBox* Combo(CDialog& d, int id) { return static_cast<QComboBox*>(d.GetDlgItem(id)); }

using qvtest::Cell;
using qvtest::SetCell;
float SegmentLength(const std::string& s, int i) {
    float v = 0.0f;
    UnpackFloatFromString(static_cast<int>(kSegmentStart + kSegmentBytes * i + 1), &v, s);
    return v;
}

struct GradeDlgTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;
    float savedFeet = QuickGradeLogLengthFeet;
    void SetUp() override {
        MeasurementSystem = 0;
        QuickGradeLogLengthFeet = 16.0f;
    }
    void TearDown() override { QuickGradeLogLengthFeet = savedFeet; }
    std::array<std::string, 11> products{"AutoAssign", "Pulpwood", "CSorTie", "Peeler", "Sawlog",
                                         "G-AutoAssign", "G-Pulpwood", "G-CSorTie", "G-Peeler", "G-Sawlog", "Cull"};
};

TEST_F(GradeDlgTest, GradeOptionsLengthRangesAndTitle) {
    struct Case {
        const char* english;
        const char* metric;
        bool accepted;
    } cases[] = {
        {"2", "6", true}, {"32", "100", true}, {"1", "50", false},
        {"33", "50", false}, {"16", "5", false}, {"16", "101", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.english) + "/" + c.metric);
        presenter.Clear();
        auto dialog = MakeGradeOptions();
        dialog->defaultOptions = 0;
        dialog->quickGradeLengthEnglish = 16;
        dialog->quickGradeLengthMetric = 50;
        Later([&] {
            auto* d = static_cast<CGradeOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->GetItemText(CGradeOptions::kTitleId), "Current grade options:");
            Type(*d, CGradeOptions::kEnglishLengthId, c.english);
            Type(*d, CGradeOptions::kMetricLengthId, c.metric);
            Combo(*d, CGradeOptions::kSegmentTypeId)->setCurrentIndex(13);
            qvguitest::PressKey(d, Qt::Key_Return);
            EXPECT_TRUE(d->isVisible()) << "Enter does not close the options";
            d->OnCommand(CGradeOptions::kOkId);
            if (d->isVisible()) d->OnCommand(IDCANCEL);
        });
        const int result = dialog->DoModal();
        EXPECT_EQ(result, c.accepted ? static_cast<int>(IDOK) : static_cast<int>(IDCANCEL));
        if (c.accepted) {
            EXPECT_EQ(dialog->quickGradeLengthEnglish, std::stoi(c.english));
            EXPECT_EQ(dialog->quickGradeLengthMetric, std::stoi(c.metric));
            EXPECT_EQ(dialog->defaultSegmentType, 13) << "LG10 is segment type 13";
        } else {
            EXPECT_EQ(presenter.Count(), 1u);
            EXPECT_EQ(dialog->quickGradeLengthEnglish, 16);
        }
    }
}

TEST_F(GradeDlgTest, QuickGradeRefusesBadTextsAndReturnsTheGradedProduct) {
    CQuickGrade d;
    d.text = "";
    d.product = 9;
    d.productTexts = &products;
    d.stumpHeight = 1.0f;
    d.brokenTopDiameter = 5;
    Later([&] {
        EXPECT_EQ(Combo(d, CQuickGrade::kProductId)->currentIndex(), 4);
        EXPECT_EQ(Combo(d, CQuickGrade::kProductId)->itemText(0).toStdString(), "G-AutoAssign");
        EXPECT_EQ(std::stod(d.GetItemText(CQuickGrade::kStumpId)), 1.0);
        EXPECT_EQ(d.GetItemText(CQuickGrade::kTopDiameterId), "5");
        d.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Empty grade codes are not allowed.");
        Type(d, CQuickGrade::kTextId, "12x");
        d.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Illegal character in grade code");
        Type(d, CQuickGrade::kTextId, "12p");
        Type(d, CQuickGrade::kLastLengthId, "81");
        d.OnCommand(IDOK);
        EXPECT_TRUE(d.isVisible()) << "81 feet is beyond the last log length";
        Type(d, CQuickGrade::kLastLengthId, "8");
        d.grab().save(QString::fromStdString(qvguitest::RenderPath("QuickGrade.png")));
        d.OnCommand(IDOK);
    });
    ASSERT_EQ(d.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(d.text, "12p");
    EXPECT_EQ(d.lastLogLength, 8.0);
    EXPECT_EQ(d.product, 9);
}

// A typed 29 dm is a 9 ft log (9.51 ft, truncated); shown again as 27 dm
// and left alone, it stays 9 ft over further OKs.
TEST_F(GradeDlgTest, ManualEditorKeepsMetricFeetOverSeveralOks) {
    MeasurementSystem = 1;
    std::string segment(200, '\0');
    for (int ok = 0; ok < 3; ++ok) {
        CGradeSegmentSS d;
        d.segment = segment;
        d.product = 8;
        d.productTexts = &products;
        Later([&] {
            if (ok == 0) {
                SetCell(d.Grid(), 1, 1, "29");
            } else {
                EXPECT_EQ(Cell(d.Grid(), 1, 1), "27");
            }
            d.OnOkButton();
        });
        ASSERT_EQ(d.DoModal(), static_cast<int>(IDOK));
        segment = d.segment;
        EXPECT_EQ(SegmentLength(segment, 0), 9.0f) << "after OK " << ok + 1;
        EXPECT_EQ(segment[0], 1);
        EXPECT_EQ(d.product, 8);
    }
}

TEST_F(GradeDlgTest, ManualEditorRefusesCellsAndFocusesThem) {
    struct Case {
        int system;
        int col;
        const char* text;
        const char* message;
    } cases[] = {
        {0, 1, "100", "Please enter an integer number between 0 and 99"},
        {1, 1, "303", "Please enter an integer number between 0 and 302"},
        {1, 1, "302", ""},
        {0, 3, "150", "Please enter an integer number between 0 and 99"},
        {0, 5, "64", "Please enter an integer number between 0 and 63"},
        {0, 5, "63", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MeasurementSystem = c.system;
        presenter.Clear();
        CGradeSegmentSS d;
        d.specialConvention = 28;
        Later([&] {
            SetCell(d.Grid(), c.col, 4, c.text);
            d.OnOkButton();
            if (d.isVisible()) {
                EXPECT_EQ(d.Grid().GetActiveCol(), c.col);
                EXPECT_EQ(d.Grid().GetActiveRow(), 4);
                d.OnCommand(IDCANCEL);
            }
        });
        const int result = d.DoModal();
        EXPECT_EQ(presenter.LastText(), c.message);
        EXPECT_EQ(result, *c.message ? static_cast<int>(IDCANCEL) : static_cast<int>(IDOK));
    }
}

TEST_F(GradeDlgTest, ManualEditorStumpRangeDeleteAndCancel) {
    std::string segment(200, '\0');
    segment[0] = 1;
    PackFloatIntoString(kSegmentStart + 1, 16.0f, segment);
    {
        CGradeSegmentSS d;
        d.segment = segment;
        Later([&] {
            d.SetItemText(CGradeSegmentSS::kStumpId, "25");
            d.OnOkButton();
            EXPECT_EQ(presenter.LastText(), "Enter a number between 0.0, and 24.5");
            presenter.QueueAnswer(IDNO);
            d.OnDeleteButton();
            EXPECT_TRUE(d.isVisible());
            presenter.QueueAnswer(IDYES);
            d.grab().save(QString::fromStdString(qvguitest::RenderPath("GradeSegmentSS.png")));
            d.OnDeleteButton();
        });
        ASSERT_EQ(d.DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(d.segment[0], 2);
        EXPECT_EQ(d.segment.substr(1), segment.substr(1)) << "Delete keeps the segments";
    }
    CGradeSegmentSS d;
    d.segment = segment;
    Later([&] {
        SetCell(d.Grid(), 1, 1, "8");
        d.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(d.segment, segment);
}

TEST_F(GradeDlgTest, ConventionTwentyFiveCompletesTheTotalLength) {
    CGradeSegmentSS d;
    d.specialConvention = 25;
    Later([&] {
        EXPECT_EQ(d.GetItemText(CGradeSegmentSS::kStumpLabelId), "T Len");
        d.SetItemText(CGradeSegmentSS::kStumpId, "40");
        SetCell(d.Grid(), 1, 1, "16");
        SetCell(d.Grid(), 1, 2, "16");
        d.OnGridLeaveCell(1, 2, 1, 3);
        EXPECT_EQ(Cell(d.Grid(), 1, 3), "8");
        EXPECT_TRUE(d.isVisible());
        d.OnGridLeaveCell(1, 4, 1, 5);
    });
    ASSERT_EQ(d.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(SegmentLength(d.segment, 2), 8.0f);
}

TEST_F(GradeDlgTest, TreeEditorChoosesQuickGradeOnlyForTextSegments) {
    TreeGradeRequest request;
    request.quickGrade = 1;
    request.product = 9;
    request.productTexts = products;
    request.defaultSegment = std::string(200, '\0');
    QuickGradeValues values;
    values.text = "12";
    request.segment = EncodeQuickGradeToSegmentString(std::string(200, '\0'), values);
    Later([&] {
        auto* quick = dynamic_cast<CQuickGrade*>(QApplication::activeModalWidget());
        if (quick == nullptr) static_cast<CDialog*>(QApplication::activeModalWidget())->OnCommand(IDCANCEL);
        ASSERT_NE(quick, nullptr) << "decodable segments open the quick grade dialog";
        EXPECT_EQ(quick->GetItemText(CQuickGrade::kTextId), "12");
        Type(*quick, CQuickGrade::kTextId, "3p");
        quick->OnCommand(IDOK);
    });
    ASSERT_EQ(RunTreeGradeEditor(request), static_cast<int>(IDOK));
    QuickGradeValues back;
    ASSERT_EQ(DecodeSegmentStringToQuickGrade(request.segment, back), 1);
    EXPECT_EQ(back.text, "3P");
    EXPECT_EQ(request.product, 9);

    PackFloatIntoString(kSegmentStart + 1, 12.0f, request.segment);  // a 12-foot first log
    Later([&] {
        auto* manual = dynamic_cast<CGradeSegmentSS*>(QApplication::activeModalWidget());
        if (manual == nullptr) static_cast<CDialog*>(QApplication::activeModalWidget())->OnCommand(IDCANCEL);
        ASSERT_NE(manual, nullptr) << "a 12-foot log opens the manual editor";
        EXPECT_EQ(Cell(manual->Grid(), 1, 1), "12");
        manual->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(RunTreeGradeEditor(request), static_cast<int>(IDCANCEL));
}

// OK in the quick grade dialog with nothing changed gives the tree back its
// segments as they were, in a metric program too, where every value it shows
// is rounded from the stored feet and inches.
TEST_F(GradeDlgTest, QuickGradeOkWithNothingChangedKeepsTheSegments) {
    const float savedDm = QuickGradeLogLengthDecimetres;
    QuickGradeLogLengthDecimetres = 49.0f;
    std::string segment(200, '\0');
    segment[0] = 1;
    segment[1] = 2;
    for (int i = 0; i < 3; ++i) {
        segment[kSegmentStart + kSegmentBytes * i] = static_cast<char>(i == 2 ? 1 : 4);
        PackFloatIntoString(static_cast<int>(kSegmentStart + kSegmentBytes * i + 1), i == 2 ? 10.0f : 16.0f, segment);
    }
    PackFloatIntoString(2, 6.4f, segment);   // broken top, inches
    PackFloatIntoString(10, 0.7f, segment);  // stump height, feet
    for (const int system : {0, 1}) {
        SCOPED_TRACE(system == 1 ? "metric" : "English");
        MeasurementSystem = system;
        TreeGradeRequest request;
        request.quickGrade = 1;
        request.product = 9;
        request.productTexts = products;
        request.defaultSegment = std::string(200, '\0');
        request.segment = segment;
        bool shown = false;
        Later([&] {
            auto* quick = dynamic_cast<CQuickGrade*>(QApplication::activeModalWidget());
            if (quick == nullptr) static_cast<CDialog*>(QApplication::activeModalWidget())->OnCommand(IDCANCEL);
            ASSERT_NE(quick, nullptr);
            shown = true;
            EXPECT_EQ(quick->GetItemText(CQuickGrade::kTextId), "11P");
            quick->OnCommand(IDOK);
        });
        ASSERT_EQ(RunTreeGradeEditor(request), static_cast<int>(IDOK));
        EXPECT_TRUE(shown);
        EXPECT_TRUE(request.segment == segment) << "the segment string changed";
    }
    MeasurementSystem = 0;
    QuickGradeLogLengthDecimetres = savedDm;
}

}  // namespace
