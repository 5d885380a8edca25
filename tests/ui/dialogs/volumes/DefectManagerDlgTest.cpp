// The defect table manager offscreen: creating, cancelling, editing and
// deleting group tables from the grid's buttons, and the two options.
#include <gtest/gtest.h>

#include <array>

#include "core/QuietMessageBox.h"
#include "document/model/DefaultDefectTable.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/volumes/DefectManagerDlg.h"
#include "ui/dialogs/volumes/DefectTableDlg.h"

namespace {

using qvguitest::Later;
using M = CVolumeDefectEditMgr;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

struct DefectManagerTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;
    std::array<std::string, M::kGroups> names;
    std::array<DefectWords, M::kGroups> tables;
    DefectWords defaults;

    DefectManagerTest() {
        for (int g = 0; g < M::kGroups; ++g) names[g] = "Group " + std::to_string(g + 1);
        FillDefaultDefectTable(0, 7, defaults, 1);
    }
    void Prepare(M& m, std::uint16_t options) {
        m.groupNames = names.data();
        m.defaultTable = &defaults;
        m.groupTables = tables.data();
        m.options = options;
    }
    int Run(M& m, std::function<void()> script) {
        Later([&m, script] {
            script();
            if (m.isVisible()) m.OnCommand(M::kCancelId);
        });
        return m.DoModal();
    }
    static std::string Cell(M& m, int col, int row) {
        m.Grid().SetCol(col);
        m.Grid().SetRow(row);
        return m.Grid().GetText();
    }
};

TEST_F(DefectManagerTest, CreatingATableAsksToFillItAndCancellingTheEditorLeavesNone) {
    struct Case {
        const char* what;
        int fillAnswer;
        int editorAnswer;
        bool kept;
        std::uint16_t row7First;  // word 66 after
    };
    const Case cases[] = {
        {"filled and accepted", static_cast<int>(IDYES), kOk, true, 2700},
        {"empty rows and accepted", static_cast<int>(IDNO), kOk, true, 0},
        {"cancelled", static_cast<int>(IDYES), kCancel, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tables[4].clear();
        presenter.Clear();
        presenter.QueueAnswer(c.fillAnswer);
        M m;
        Prepare(m, 0);
        std::string editedTitle;
        m.runTable = [&](CDefectTable& editor) {
            editedTitle = editor.tableName;
            return c.editorAnswer;
        };
        Run(m, [&] {
            m.OnButtonCell(2, 6);
            EXPECT_EQ(Cell(m, 1, 6), "Group 5");
        });
        EXPECT_EQ(presenter.Boxes().at(0).text, "Fill with default values?");
        EXPECT_EQ(editedTitle, "Group 5");
        EXPECT_EQ(tables[4].empty(), !c.kept);
        if (c.kept) {
            EXPECT_EQ(tables[4].size(), 125u);
            EXPECT_EQ(tables[4][45], 10000);
            EXPECT_EQ(tables[4][66], c.row7First);
        }
    }
}

TEST_F(DefectManagerTest, DeleteAsksFirstAndOnlyGroupsWithATableHaveOne) {
    FillDefaultDefectTable(0, 7, tables[0], 1);
    const DefectWords before = tables[0];
    for (const int answer : {kCancel, kOk}) {
        SCOPED_TRACE(answer);
        presenter.Clear();
        presenter.QueueAnswer(answer);
        M m;
        Prepare(m, 0);
        Run(m, [&] {
            m.OnButtonCell(3, 3);  // group 2 has no table: nothing to ask
            EXPECT_EQ(presenter.Count(), 0u);
            m.OnButtonCell(3, 2);
            if (answer == kOk) m.grab().save(QString::fromStdString(qvguitest::RenderPath("DefectManager.png")));
        });
        EXPECT_EQ(presenter.Boxes().at(0).text, "Are you sure?");
        EXPECT_EQ(tables[0].empty(), answer == kOk);
        if (answer == kCancel) {
            EXPECT_EQ(tables[0], before);
        }
    }
}

TEST_F(DefectManagerTest, TheOptionBoxesShowTheirOwnBitsAndOkKeepsTheOthers) {
    struct Case {
        std::uint16_t in;
        int implementShown, straightShown;
        int implementSet, straightSet;
        std::uint16_t out;
    };
    const Case cases[] = {
        {3, 1, 1, 1, 1, 3},
        {0, 0, 0, 0, 1, 2},
        {4, 0, 0, 1, 0, 5},        // bit 2 is not the straight-percentage box, and stays
        {0x8006, 0, 1, 0, 0, 0x8004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        M m;
        Prepare(m, c.in);
        const int result = Run(m, [&] {
            EXPECT_EQ(m.GetCheck(M::kImplementId), c.implementShown);
            EXPECT_EQ(m.GetCheck(M::kStraightPercentId), c.straightShown);
            m.SetCheck(M::kImplementId, c.implementSet);
            m.SetCheck(M::kStraightPercentId, c.straightSet);
            m.OnCommand(M::kOkId);
        });
        EXPECT_EQ(result, kOk);
        EXPECT_EQ(m.options, c.out);
    }
    // Cancel returns no options, through the entry point too.
    std::uint16_t options = 1;
    Later([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = dynamic_cast<M*>(w); m && m->isVisible()) m->OnCommand(M::kCancelId);
    });
    EXPECT_EQ(RunDefectTableManager(names.data(), defaults, tables.data(), options), 1);
    EXPECT_EQ(options, 1);
}

}  // namespace
