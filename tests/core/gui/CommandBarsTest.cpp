#include "core/gui/DialogBarExt.h"
#include "core/gui/ToolBarWithCombo.h"

#include "tests/core/gui/GuiTestSupport.h"

#include <QLabel>
#include <QMainWindow>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct ToolBarCase {
    int resource;
    int kind;
    int slotCount;
    COLORREF face;
    const char* label;
    std::vector<const char*> commands;
    int hiddenIndex;  // -1: nothing hidden
};

class ToolBarTest : public ::testing::TestWithParam<ToolBarCase> {
protected:
    void SetUp() override { qvguitest::EnsureApplication(); }
};

std::unique_ptr<CToolBarWithCombo> MakeToolBar(int resource, int kind) {
    auto bar = std::make_unique<CToolBarWithCombo>();
    EXPECT_TRUE(bar->LoadToolBar(resource));
    bar->SetToolBarKind(kind);
    bar->CreateControls();
    return bar;
}

TEST_P(ToolBarTest, LayoutBuildsCaptionedButtonsSizedToTheirCaptions) {
    const ToolBarCase& c = GetParam();
    auto bar = MakeToolBar(c.resource, c.kind);
    bar->show();
    QApplication::processEvents();
    bar->grab().save(QString::fromStdString(qvguitest::RenderPath("toolbar-kind" + std::to_string(c.kind) + ".png")));

    ASSERT_EQ(bar->GetButtonCount(), c.slotCount);
    EXPECT_EQ(bar->m_faceColour, c.face);

    // Slot 1 the label, then the commands in order, each a separator
    // carrying the command with an owner-drawn button of the layout's colour.
    std::vector<std::string> captions{c.label};
    captions.insert(captions.end(), c.commands.begin(), c.commands.end());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        int slot = static_cast<int>(i) + 1;
        CSmartButtonExt* b = bar->m_buttons[static_cast<std::size_t>(slot)];
        ASSERT_TRUE(bar->IsSeparator(slot)) << slot;
        EXPECT_EQ(b->m_caption, captions[i]);
        EXPECT_EQ(bar->GetItemID(slot), b->m_commandId);
        EXPECT_TRUE(b->IsOwnerDraw());
        EXPECT_EQ(b->m_faceColour, c.face);
        EXPECT_EQ(b->m_toolbarIndex, slot);
        EXPECT_EQ(b->m_layoutIndex, slot);
        EXPECT_EQ(b->m_layoutKind, c.kind);
        EXPECT_EQ(b->m_stripeFlag, 0);
        // Caption width plus 14 for a command button, plus 9 for the label.
        int extra = i == 0 ? 9 : 14;
        EXPECT_EQ(bar->SlotWidth(slot), b->GetCaptionExtent().width() + extra) << captions[i];
        EXPECT_EQ(b->width(), bar->SlotWidth(slot));
        EXPECT_EQ(b->m_edgeFlag, i == 0 ? 0 : 1);
        EXPECT_EQ(b->font().pixelSize(), 12);
    }
    EXPECT_EQ(bar->GetItemID(1), kGroupLabelCommand);
    EXPECT_FALSE(bar->IsSeparator(0));
    EXPECT_EQ(bar->GetItemID(0), kLogoSlotCommand);

    for (int i = 0; i < bar->GetButtonCount(); ++i) EXPECT_EQ(bar->IsButtonHidden(i), i == c.hiddenIndex) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ToolBarTest,
    ::testing::Values(
        ToolBarCase{435, 0, 10, 0xFFD590, "STANDARD",
                    {"New qvt", "Open qvd", "Save qvd", "Print", "Cut", "Copy", "Paste"}, 9},
        ToolBarCase{437, 1, 7, 0xE0FFFF, "SETUP",
                    {"Current Parameters", "Merch/Specs/Species/Prices", "Volume Function Assign", "Reports Options"},
                    6},
        // 19 entries on 18 slots: Page Down takes the last slot and nothing is hidden.
        ToolBarCase{439, 2, 18, 0x90EE90, "WORKUP",
                    {"Load qvt", "Import Data", "Tract Info", "Print Tree Data", "New Plot", "Edit Plot",
                     "Edit Plot Info", " Run Error Check", "Run Non Stratified", "Auto Stratify", "Select Strata",
                     "Run Stratified", "View Errors", "View Report", "Page Up", "Page Down"},
                    -1},
        ToolBarCase{438, 3, 6, 0xCBCCFF, "SAVE", {"Save Plots", "Save by Category", "Save by Stratum"}, 5},
        ToolBarCase{436, 4, 6, 0x7BA4C4, "PRO", {"Sample Size Estimation", "Plot Allocation", "Spatial Overlay"},
                    5}));

TEST(ToolBarCommandsTest, ButtonsSendTheirCommandsAndTheLogoSitsOverSlotZero) {
    qvguitest::EnsureApplication();
    QPixmap logo(20, 20);
    logo.fill(Qt::darkGreen);
    RegisterBitmapResource(473, logo);
    auto bar = MakeToolBar(439, 2);
    RegisterBitmapResource(473, QPixmap());
    std::vector<int> commands;
    bar->SetCommandHandler([&](int id) { commands.push_back(id); });
    bar->show();
    QApplication::processEvents();

    EXPECT_EQ(bar->GetItemID(17), 32774);  // Page Down in the last slot
    bar->m_buttons[17]->click();
    bar->m_buttons[2]->click();
    bar->OnCommand(kIgnoredToolBarCommand);
    EXPECT_EQ(commands, (std::vector<int>{32774, 57600}));

    CSmartButtonExt* logoButton = bar->LogoButton();
    ASSERT_NE(logoButton, nullptr);
    EXPECT_EQ(logoButton, bar->m_buttons[0]);
    EXPECT_EQ(logoButton->property("controlId").toInt(), kLogoSlotCommand);
    EXPECT_FALSE(logoButton->IsOwnerDraw());
    EXPECT_TRUE(logoButton->isVisible());
    EXPECT_EQ(bar->GetItemID(0), kLogoSlotCommand);
    EXPECT_FALSE(bar->IsSeparator(0));
    EXPECT_EQ(logoButton->size(), QSize(CToolBarWithCombo::kButtonWidth, CToolBarWithCombo::kButtonHeight));
    EXPECT_LT(logoButton->geometry().right(), bar->m_buttons[1]->geometry().left());
    bar->grab().save(QString::fromStdString(qvguitest::RenderPath("toolbar-logo.png")));

    // Without the bitmap: no logo button, the resource button stays.
    auto plain = MakeToolBar(437, 1);
    EXPECT_EQ(plain->LogoButton(), nullptr);
    EXPECT_FALSE(plain->m_buttons[0]->IsWindowCreated());

    CToolBarWithCombo unknown;
    EXPECT_FALSE(unknown.LoadToolBar(128));
}

class DialogBarTest : public ::testing::Test {
protected:
    void SetUp() override { qvguitest::EnsureApplication(); }

    std::unique_ptr<CDialogBarExt> MakeBar(int kind, int variant, int templateId, int* taken) {
        auto bar = std::make_unique<CDialogBarExt>();
        bar->SetBarIndex(kind);
        bar->SetBarVariant(variant);
        bar->SetBarKind(kind);
        EXPECT_TRUE(bar->Create(nullptr, templateId, 122 + kind));
        *taken = bar->SubclassBarButtons();
        return bar;
    }
};

TEST_F(DialogBarTest, BarsTakeOverTheirTemplatesButtonsInTheGroupColour) {
    struct {
        int kind, variant, templateId, count;
        COLORREF face;
    } cases[] = {{0, 3, 6017, 7, 0xFFD590}, {1, 2, 6023, 4, 0xE0FFFF}, {2, 3, 6016, 12, 0x90EE90},
                 {2, 2, 6021, 15, 0x90EE90}, {3, 3, 6019, 3, 0xCBCCFF}};
    for (const auto& c : cases) {
        int taken = 0;
        auto bar = MakeBar(c.kind, c.variant, c.templateId, &taken);
        EXPECT_EQ(taken, c.count) << c.templateId;
        EXPECT_EQ(bar->m_faceColour, c.face);
        const std::vector<int> ids = BarButtonList(c.kind, c.variant);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            CDialogBarButtonExt* b = bar->m_barButtons[i];
            EXPECT_TRUE(b->IsAttached()) << c.templateId << " " << ids[i];
            EXPECT_EQ(bar->GetButton(ids[i]), b);
            EXPECT_EQ(b->m_commandId, ids[i]);
            EXPECT_EQ(b->m_barIndex, static_cast<int>(i));
            EXPECT_EQ(b->m_faceColour, c.face);
        }
        bar->show();
        QApplication::processEvents();
        bar->grab().save(QString::fromStdString(qvguitest::RenderPath("dialogbar-" + std::to_string(c.templateId) + ".png")));
    }
}

TEST_F(DialogBarTest, WorkUpBarHoldsGisAndTheCaptionsAsWritten) {
    int taken = 0;
    auto bar = MakeBar(2, 3, 6016, &taken);
    ASSERT_NE(bar->GetButton(1870), nullptr);
    EXPECT_EQ(bar->GetButton(1870)->text(), "GIS");
    EXPECT_EQ(bar->GetLabel()->text(), "WORKUP");

    auto wide = MakeBar(2, 2, 6021, &taken);
    EXPECT_EQ(wide->GetButton(2112)->text(), "Import  data");
    // "Edit Plot Info" is the menu's command of that name: one plot's information dialog.
    EXPECT_EQ(wide->GetButton(44921)->text(), "Edit Plot Info");
    EXPECT_EQ(wide->GetButton(32925), nullptr);
    auto setup = MakeBar(1, 2, 6023, &taken);
    EXPECT_EQ(setup->GetButton(32803)->text(), " Volume Function Assign");
    // Positions follow the template: Tract Info right of Import.
    EXPECT_GT(wide->GetButton(32805)->x(), wide->GetButton(2112)->x() + wide->GetButton(2112)->width() - 1);
}

TEST_F(DialogBarTest, DisabledBarButtonIsGreyAndEveryButtonHasARaisedEdge) {
    int taken = 0;
    auto bar = MakeBar(0, 3, 6017, &taken);
    CDialogBarButtonExt* b = bar->m_barButtons[0];
    QImage image(60, 22, QImage::Format_RGB32);
    for (unsigned state : {0u, ODS_DISABLED}) {
        image.fill(Qt::magenta);
        QPainter p(&image);
        b->DrawItem({state, &p, image.rect()});
        p.end();
        QRgb face = ColorFromRef(state ? kDisabledFace : 0xFFD590).rgb();
        EXPECT_EQ(image.pixel(4, 4), face);
        EXPECT_NE(image.pixel(59, 11), face);  // edge, always
        EXPECT_LT(QColor(image.pixel(30, 21)).lightness(), 128);
    }
}

TEST_F(DialogBarTest, PlainVariantKeepsOrdinaryButtonsAndCommandsReachTheHandler) {
    CDialogBarExt bar;
    bar.SetBarIndex(2);
    bar.SetBarVariant(1);
    ASSERT_TRUE(bar.Create(nullptr, 284, 124));
    QPushButton* gis = bar.GetButton(1870);
    ASSERT_NE(gis, nullptr);
    EXPECT_EQ(dynamic_cast<CDialogBarButtonExt*>(gis), nullptr);
    std::vector<int> commands;
    bar.SetCommandHandler([&](int id) { commands.push_back(id); });
    gis->click();
    EXPECT_EQ(commands, std::vector<int>{1870});

    // Kinds outside 0..4 take nothing over; unknown templates do not build.
    bar.SetBarKind(7);
    EXPECT_EQ(bar.SubclassBarButtons(), 0);
    EXPECT_FALSE(bar.Create(nullptr, 999, 124));

    // The variant changes: the bar is built again and taken over.
    bar.DestroyWindow();
    EXPECT_EQ(bar.GetButton(1870), nullptr);
    bar.SetBarVariant(3);
    bar.SetBarKind(2);
    ASSERT_TRUE(bar.Create(nullptr, 6016, 124));
    EXPECT_EQ(bar.SubclassBarButtons(), 12);
    bar.GetButton(32815)->click();
    EXPECT_EQ(commands, (std::vector<int>{1870, 32815}));
}

}  // namespace
