// The plot subset list offscreen through the document's factory: its rows,
// the select buttons, the refusal of an empty selection (after which the
// kept/deleted buttons still go by the plots' keep flags) and the choice
// handed back on OK.
#include <gtest/gtest.h>

#include "document/commands/dialogs/CruiseDialogs.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/cruise/SelectPlotSubsetDlg.h"

namespace {

using qvguitest::Later;

struct SelectPlotSubsetTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
    qvtest::ResourceFolder folder;
    void TearDown() override { CruiseDialogs().CSelectPlotSubset = nullptr; }

    static CSelectPlotSubset* Shown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<CSelectPlotSubset*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
    static std::string Cell(CSelectPlotSubset& d, int col, int row) {
        d.Grid().SetCol(col);
        d.Grid().SetRow(row);
        return d.Grid().GetText();
    }
    static std::string Checks(CSelectPlotSubset& d) {
        std::string s;
        for (int row = 1; row <= 4; ++row) s += Cell(d, CSelectPlotSubset::kCheckColumn, row) == "1" ? '1' : '0';
        return s;
    }
};

TEST_F(SelectPlotSubsetTest, ButtonsRefusalAndChoice) {
    InstallSelectPlotSubsetFactory();
    std::unique_ptr<ISelectPlotSubset> command = CruiseDialogs().CSelectPlotSubset();
    command->plotIds = {"P1", "P2", "P3", "P4"};
    command->stratumIds = {"North", "North", "South", "Unknown"};
    command->keepFlags = {1, 0, 1, 0};
    command->visitBytes = {0, 0x40, 0x80, 0xC0};
    Later([this] {
        CSelectPlotSubset* dlg = Shown();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Cell(*dlg, 1, 3), "3");
        EXPECT_EQ(Cell(*dlg, 2, 3), "P3");
        EXPECT_EQ(Cell(*dlg, 3, 3), "South");
        EXPECT_EQ(Cell(*dlg, 4, 1), "Keep - Active - Visited");
        EXPECT_EQ(Cell(*dlg, 4, 4), "Deleted - Inactive - Unvisited");
        dlg->OnCommand(CSelectPlotSubset::kSelectDeletedId);
        EXPECT_EQ(Checks(*dlg), "0101") << "right after opening: exactly the deleted rows";
        dlg->OnCommand(CSelectPlotSubset::kUnselectAllId);
        EXPECT_EQ(Checks(*dlg), "0000");
        dlg->OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "At least one plot must be selected.");
        ASSERT_TRUE(dlg->isVisible());
        dlg->OnCommand(CSelectPlotSubset::kSelectKeptId);
        EXPECT_EQ(Checks(*dlg), "1010") << "a refused OK leaves the keep flags alone";
        dlg->OnCommand(CSelectPlotSubset::kSelectAllId);
        EXPECT_EQ(Checks(*dlg), "1111");
        dlg->Grid().SetCol(CSelectPlotSubset::kCheckColumn);
        dlg->Grid().SetRow(2);
        dlg->Grid().SetText("0");
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("SelectPlotSubset.png")));
        dlg->OnCommand(IDOK);
    });
    ASSERT_EQ(command->DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(command->selection, (std::vector<std::uint8_t>{1, 0, 1, 1}));
    EXPECT_EQ(command->keepFlags, (std::vector<std::uint8_t>{1, 0, 1, 0}));
}

TEST_F(SelectPlotSubsetTest, CancelHandsNothingBack) {
    InstallSelectPlotSubsetFactory();
    std::unique_ptr<ISelectPlotSubset> command = CruiseDialogs().CSelectPlotSubset();
    command->plotIds = {"P1"};
    command->keepFlags = {1};
    Later([] {
        CSelectPlotSubset* dlg = Shown();
        ASSERT_NE(dlg, nullptr);
        dlg->OnCommand(CSelectPlotSubset::kSelectAllId);
        dlg->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(command->DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_TRUE(command->selection.empty());
}

}  // namespace
