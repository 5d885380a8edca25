// The stratum list editor and the stratum reassignment grid offscreen, on a
// document with a few plots; plot headers are read back from the scratch file.
#include <gtest/gtest.h>

#include <QListWidget>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/QuorvelDoc.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/dialogs/plots/StratumListDlgs.h"

namespace {

using qvguitest::Later;

struct StratumDialogs : qvtest::DocumentDialogTest {

    void SetUp() override {
        doc->StratumIdCase = 1;
        doc->StratumNames = {"north", "South", "Unknown"};
        doc->StratumAreas = {12.5, 40.0, 1.0};
    }

    void AddPlots(const std::vector<std::pair<std::string, std::string>>& plots) {
        doc->PlotCount = static_cast<std::uint32_t>(plots.size());
        for (std::uint32_t i = 0; i < plots.size(); ++i) {
            doc->PlotId = plots[i].first;
            doc->StratumId = plots[i].second;
            ASSERT_EQ(doc->WritePlotHeader(i), 1);
        }
    }
    static void Type(CEditStratumPlotList& dlg, const std::string& text) {
        dlg.SetItemText(CEditStratumPlotList::kNewItemId, text);
        dlg.OnCommand(CEditStratumPlotList::kAddId);
    }
    static void Select(CEditStratumPlotList& dlg, const std::string& name) {
        auto* list = static_cast<QListWidget*>(dlg.GetDlgItem(CEditStratumPlotList::kListId));
        const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        list->setCurrentItem(found[0]);
    }
    void RunList(const std::function<void(CEditStratumPlotList&)>& script, int expected = IDOK) {
        CEditStratumPlotList dlg;
        dlg.stratumCase = doc->StratumIdCase;
        dlg.names = &doc->StratumNames;
        dlg.areas = &doc->StratumAreas;
        Later([&] {
            script(dlg);
            if (dlg.isVisible()) dlg.OnCommand(expected == IDOK ? CEditStratumPlotList::kOkId : IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), expected);
    }
};

TEST_F(StratumDialogs, AddingCleansNormalisesAndRefusesDuplicatesAndUnknown) {
    RunList([&](CEditStratumPlotList& dlg) {
        EXPECT_EQ(dlg.Items(), (std::vector<std::string>{"NORTH", "SOUTH", "Unknown"}));
        Type(dlg, "North, B|2");
        Type(dlg, "north b2");
        Type(dlg, "unknown");
        Type(dlg, "   ");
        EXPECT_EQ(dlg.Items(), (std::vector<std::string>{"NORTH", "NORTHB2", "SOUTH", "Unknown"}));
        EXPECT_EQ(dlg.GetItemText(CEditStratumPlotList::kNewItemId), "");
        qvguitest::PressKey(&dlg, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible()) << "Enter does not close the list";
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("StratumList.png")));
    });
    EXPECT_EQ(doc->StratumNames, (std::vector<std::string>{"north", "South", "Unknown", "NORTHB2"}))
        << "names stored in another case are the listed ones, not new names";
    EXPECT_EQ(doc->StratumAreas, (std::vector<double>{12.5, 40.0, 1.0, 1.0}));
}

TEST_F(StratumDialogs, DeletingMatchesStoredNamesUnderTheCaseRule) {
    RunList([&](CEditStratumPlotList& dlg) {
        Select(dlg, "NORTH");
        dlg.OnCommand(CEditStratumPlotList::kDeleteId);
        Select(dlg, "Unknown");
        dlg.OnCommand(CEditStratumPlotList::kDeleteId);
        Select(dlg, "SOUTH");
        dlg.OnCommand(CEditStratumPlotList::kDeleteId);
        Type(dlg, "south");  // deleted and added again: kept with its area
    });
    EXPECT_EQ(doc->StratumNames, (std::vector<std::string>{"South", "Unknown"}));
    EXPECT_EQ(doc->StratumAreas, (std::vector<double>{40.0, 1.0}));

    RunList([&](CEditStratumPlotList& dlg) { Type(dlg, "East"); }, IDCANCEL);
    EXPECT_EQ(doc->StratumNames.size(), 2u) << "Cancel leaves the document untouched";
}

TEST_F(StratumDialogs, ReassignmentRewritesEveryPlotAndAddsNewStrata) {
    AddPlots({{"P1", "A"}, {"P2", "A"}, {"P3", "B"}});
    CReassignStratumNames dlg;
    dlg.document = doc.get();
    dlg.plotCount = doc->PlotCount;
    Later([&] {
        auto cell = [&](int col, int row) {
            dlg.Grid().SetCol(col);
            dlg.Grid().SetRow(row);
            return dlg.Grid().GetText();
        };
        EXPECT_EQ(cell(1, 3), "3");
        EXPECT_EQ(cell(3, 2), "A");
        dlg.SetCheck(CReassignStratumNames::kAutomaticId, 1);
        dlg.Grid().SetCol(4);
        dlg.Grid().SetRow(1);
        dlg.Grid().SetText("C d");
        dlg.OnGridChange(4, 1);
        EXPECT_EQ(cell(4, 2), "C d") << "every plot of stratum A follows";
        EXPECT_EQ(cell(4, 3), "B");
        dlg.Grid().SetCol(2);
        dlg.Grid().SetRow(3);
        dlg.Grid().SetText("");
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("ReassignStratumNames.png")));
        dlg.OnCommand(CReassignStratumNames::kOkId);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    const char* expected[3][2] = {{"P1", "CD"}, {"P2", "CD"}, {"Unknown", "B"}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(doc->ReadPlotHeader(i), 1);
        EXPECT_EQ(doc->PlotId, expected[i][0]) << i;
        EXPECT_EQ(doc->StratumId, expected[i][1]) << i;
    }
    ASSERT_EQ(doc->StratumNames.size(), 5u);
    EXPECT_EQ(doc->StratumNames[3], "CD");
    EXPECT_EQ(doc->StratumAreas[3], 1.0);
}

// A plot header that can no longer be read when OK rewrites the headers
// (its scratch record cut short) is named and nothing is written; before,
// the plot took the previous plot's fields.
TEST_F(StratumDialogs, ReassignmentWithAHeaderThatCannotBeReadWritesNothing) {
    AddPlots({{"P1", "A"}, {"P2", "A"}, {"P3", "B"}});
    CReassignStratumNames dlg;
    dlg.document = doc.get();
    dlg.plotCount = doc->PlotCount;
    Later([&] {
        dlg.Grid().SetCol(4);
        dlg.Grid().SetRow(1);
        dlg.Grid().SetText("C");
        ASSERT_EQ(::ftruncate(::fileno(doc->PlotHeaderFile), static_cast<off_t>(2 * doc->PlotRecordSize + 8)), 0);
        dlg.OnCommand(CReassignStratumNames::kOkId);
        EXPECT_EQ(presenter.LastText(), "The header of plot 3 could not be read. Nothing was saved.");
        EXPECT_TRUE(dlg.isVisible());
        if (dlg.isVisible()) dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_EQ(doc->StratumId, "A");
    EXPECT_EQ(doc->ReadPlotHeader(2), 0) << "the cut record is not rewritten";
    EXPECT_EQ(doc->StratumNames.size(), 3u);
}

}  // namespace
