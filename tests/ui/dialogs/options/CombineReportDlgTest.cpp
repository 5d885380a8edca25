// The combined-run selection editor offscreen through the document's helper:
// masks written bit by bit (short masks grow, bits above the rows stay),
// titles applied on a change of selection, run commands needing a tick, and
// the document marked for edits that stay after Cancel.
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/gui/GridWindowHelpers.h"
#include "document/commands/CombinedRunSelections.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/options/CombineReportDlg.h"

namespace {

using qvguitest::Later;
using E = CCombineReportEdit;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

struct CombineTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        doc->ResetDocumentDefaults(0);
        for (std::size_t g = 0; g < 200; ++g) doc->GroupNames[g] = "G" + std::to_string(g + 1);
        doc->GroupRunNames.fill("Defined");
        doc->SetModifiedFlag(false);
        InstallCombineReportEdit(true);
    }
    void TearDown() override { InstallCombineReportEdit(false); }
    static E* Active() { return dynamic_cast<E*>(QApplication::activeModalWidget()); }
    int Run(int kind, int editOnly, int locked, std::function<void(E&)> script) {
        Later([script] {
            E* dlg = Active();
            ASSERT_NE(dlg, nullptr);
            script(*dlg);
        });
        return EditCombinedRunSelections(*doc, kind, editOnly, locked);
    }
    static void Tick(E& d, int row, const char* value = "1") {
        GridWndSetValue(d.Grid().AttachedControl(), 1, row, value);
    }
    static void Choose(E& d, int index) {
        auto* combo = static_cast<QComboBox*>(d.GetDlgItem(E::kListId));
        combo->setCurrentIndex(index);
        d.OnTitleChosen();
    }
};

TEST_F(CombineTest, RowThirtyEightOfSelectionTwoAndBitsBeyondTheRows) {
    doc->GroupRunSelections[2] = {0u, 0u};  // a short mask from a damaged file
    doc->GroupRunSelections[1] = std::vector<std::uint32_t>(16, 0u);
    doc->GroupRunSelections[1][7] = 0xFFu;  // items 224-231: no rows
    ASSERT_EQ(Run(0, 1, 0, [](E& d) {
                  EXPECT_EQ(d.GetItemText(E::kTitleId), "Defined");
                  Choose(d, 2);
                  Tick(d, 38);
                  Tick(d, 200);
                  d.OnApplyEdits();
                  Choose(d, 1);
                  Tick(d, 1);
                  d.grab().save(QString::fromStdString(qvguitest::RenderPath("CombineReportEdit.png")));
                  d.OnCommand(E::kOkId);
              }),
              kOk);
    const auto& two = doc->GroupRunSelections[2];
    ASSERT_EQ(two.size(), 7u);
    EXPECT_EQ(two[1], 0x20u);
    EXPECT_EQ(two[6], 0x80u);
    EXPECT_EQ(doc->GroupRunSelections[1][0], 0x1u);
    EXPECT_EQ(doc->GroupRunSelections[1][7], 0xFFu);
    EXPECT_EQ(doc->GroupRunSelections[1].size(), 16u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->CombineGroupsRun, 0) << "an edit command sets no run flags";
}

TEST_F(CombineTest, ChangingTheTitleAppliesOnlyWhenAnsweredYes) {
    struct Case {
        int answer;
        const char* title0;
        std::uint32_t word0;
    };
    const Case cases[] = {{static_cast<int>(IDNO), "Defined", 0u}, {static_cast<int>(IDYES), "Pines", 0x4u}};
    for (const Case& c : cases) {
        doc->GroupRunNames.fill("Defined");
        doc->GroupRunSelections.fill(std::vector<std::uint32_t>(16, 0u));
        presenter.Clear();
        presenter.QueueAnswer(c.answer);
        ASSERT_EQ(Run(0, 1, 0, [](E& d) {
                      d.SetItemText(E::kTitleId, "  Pines\t");
                      Tick(d, 3);
                      Choose(d, 3);
                      d.OnCommand(E::kOkId);
                  }),
                  kOk);
        EXPECT_EQ(presenter.Boxes().at(0).text, "Apply edits");
        EXPECT_EQ(doc->GroupRunNames[0], c.title0);
        EXPECT_EQ(doc->GroupRunSelections[0][0], c.word0);
    }
}

TEST_F(CombineTest, RunCommandsNeedATickAndCancelKeepsAppliedEditsMarked) {
    ASSERT_EQ(Run(1, 0, 0, [&](E& d) {
                  EXPECT_EQ(d.windowTitle().toStdString(), "Edit combined report species selections");
                  d.OnCommand(E::kOkId);
                  EXPECT_EQ(presenter.LastText(), "At least one species or group must be selected.");
                  EXPECT_TRUE(d.isVisible());
                  Tick(d, 5);
                  d.SetItemText(E::kTitleId, "Oaks");
                  d.OnApplyEdits();
                  d.OnCommand(IDCANCEL);
              }),
              kCancel);
    EXPECT_EQ(doc->SpeciesRunNames[0], "Oaks");
    EXPECT_EQ(doc->SpeciesRunSelections[0][0], 0x10u);
    EXPECT_TRUE(doc->IsModified()) << "applied edits stay, so the document is marked";
    EXPECT_EQ(doc->CombineGroupsRun, 0);

    // Locked: only the choice of a selection, and the run flags follow OK.
    doc->SpeciesRunSelections[4][0] = 0x2u;
    ASSERT_EQ(Run(1, 0, 1, [](E& d) {
                  EXPECT_FALSE(d.IsItemEnabled(E::kGridId));
                  EXPECT_FALSE(d.IsItemEnabled(E::kApplyId));
                  Choose(d, 4);
                  d.OnCommand(E::kOkId);
              }),
              kOk);
    EXPECT_EQ(doc->CombineGroupsRun, 1);
    EXPECT_EQ(doc->CombineSelectedSpecies, 1);
    EXPECT_EQ(doc->CombineSelectedGroups, 0);
    EXPECT_EQ(doc->CombinedRunIndex, 4);
    EXPECT_EQ(doc->SpeciesRunSelections[4][0], 0x2u);
}

TEST(CombinedSelectionRowLabels, SpeciesCodesArePaddedAndEmptyOnesTilded) {
    qvguitest::AppGuard app;
    qvtest::InstanceFolders folders;
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->SpeciesCodes[0] = "";
    doc->SpeciesLongNames[0] = "Unnamed";
    doc->SpeciesCodes[1] = "DF";
    doc->SpeciesLongNames[1] = "Douglas-fir";
    const std::vector<std::string> labels = CombinedSelectionRowLabels(*doc, 1);
    ASSERT_EQ(labels.size(), 200u);
    EXPECT_EQ(labels[0], "~~~~~ - Unnamed");
    EXPECT_EQ(labels[1], "DF    - Douglas-fir");
}

}  // namespace
