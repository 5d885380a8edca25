// Deleting, undeleting, deactivating and activating plots and erasing their
// trees: the plot's state on disk, the tallies kept in step, the refusals of
// a one-plot cruise, and a cancel that changes nothing.
#include <gtest/gtest.h>

#include <array>

#include "document/commands/dialogs/EntryDialogs.h"
#include "document/commands/dialogs/PlotDialogs.h"
#include "tests/document/CommandTestSupport.h"

namespace {

using Tallies = std::array<std::int32_t, 8>;

struct PlotSpec {
    std::int32_t status;
    std::uint8_t visit;
    std::uint16_t kind;
    std::uint16_t grid;
};

class PlotOperationsTest : public qvtest::CommandTest {
protected:
    // Plot 1: kept, kind 0, grid 0; plot 2: kept, kind 3, grid 1; plot 3:
    // deleted; plot 4: kept but deactivated (with the two bits activation
    // clears) and not visited.
    const PlotSpec plots[4] = {{1, 0x00, 0, 0}, {1, 0x00, 3, 1}, {0, 0x00, 0, 0}, {1, 0xF0, 0, 0}};
    // Kept: plots 1 and 2. Removed: plots 3 and 4.
    const Tallies start = {1, 1, 2, 2, 1, 1, 0, 2};

    void SetUp() override {
        CommandTest::SetUp();
        doc->EntryFormLayout = 0;
        doc->OnePlotFormLayout = 5;
        for (std::uint32_t i = 0; i < 4; ++i) {
            doc->CurrentPlot = static_cast<std::int32_t>(i);
            doc->InitNewPlotHeader(0);
            doc->PlotId = "P" + std::to_string(i + 1);
            doc->PlotStatus = plots[i].status;
            doc->GpsVisitType = plots[i].visit;
            doc->PlotKind = plots[i].kind;
            doc->PlotDisplayGrid = plots[i].grid;
            ASSERT_EQ(doc->WritePlotHeader(i), 1);
        }
        doc->PlotCount = 4;
        doc->PlotTallies = start;
    }
    void TearDown() override {
        PlotDialogs().CDelDlg = nullptr;
        EntryDialogs().CUndelDlg = nullptr;
        PlotDialogs().CEraseDlg = nullptr;
        CommandTest::TearDown();
    }
};

TEST_F(PlotOperationsTest, StatusChangesMoveTheTallies) {
    struct Case {
        const char* name;
        void (CQuorvelDoc::*op)();
        unsigned plot;
        std::int32_t status;
        std::uint8_t visit;
        Tallies tallies;
        bool marks = true;  // the plot's state changed, and the document is marked
    };
    const Case cases[] = {
        // kept, kind 0, grid 0 -> removed kind 0
        {"delete plot 1", &CQuorvelDoc::DeletePlot, 1, 0, 0x00, {1, 0, 1, 3, 1, 0, 0, 3}},
        // kept, kind 3, grid 1 -> removed kind 3
        {"deactivate plot 2", &CQuorvelDoc::DeactivatePlot, 2, 1, 0x40, {0, 1, 1, 3, 0, 1, 1, 2}},
        {"undelete plot 3", &CQuorvelDoc::UndeletePlot, 3, 1, 0x00, {1, 2, 3, 1, 1, 2, 0, 1}},
        {"activate plot 4 clears 0x70, keeps not visited", &CQuorvelDoc::ActivatePlot, 4, 1, 0x80,
         {1, 2, 3, 1, 1, 2, 0, 1}},
        // Already in the state asked for: nothing moves, nothing is marked.
        {"delete the deleted plot 3", &CQuorvelDoc::DeletePlot, 3, 0, 0x00, {1, 1, 2, 2, 1, 1, 0, 2}, false},
        {"activate the active plot 1", &CQuorvelDoc::ActivatePlot, 1, 1, 0x00, {1, 1, 2, 2, 1, 1, 0, 2}, false},
        // A deactivated plot is already off the kept tallies.
        {"delete the deactivated plot 4", &CQuorvelDoc::DeletePlot, 4, 0, 0xF0, {1, 1, 2, 2, 1, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int mode = -1;
        auto script = [&](IPlotNumberPrompt& d) {
            EXPECT_EQ(d.plotNumber, 1u);
            EXPECT_EQ(d.highestAllowed, 4u);
            mode = d.mode;
            d.plotNumber = c.plot;
            return IDOK;
        };
        qvtest::ScriptedFactory<IPlotNumberPrompt> del(PlotDialogs().CDelDlg, script);
        qvtest::ScriptedFactory<IUndelDlg> undel(EntryDialogs().CUndelDlg, [&](IUndelDlg& d) {
            EXPECT_EQ(d.highestAllowed, 4u);
            d.plotNumber = c.plot;
            return IDOK;
        });
        (doc.get()->*c.op)();
        EXPECT_EQ(del.opened + undel.opened, 1);
        if (c.op == &CQuorvelDoc::DeactivatePlot) {
            EXPECT_EQ(mode, 2);
        }
        if (c.op == &CQuorvelDoc::ActivatePlot) {
            EXPECT_EQ(mode, 3);
        }
        EXPECT_EQ(doc->PlotTallies, c.tallies);
        EXPECT_EQ(doc->IsModified(), c.marks);
        ASSERT_EQ(doc->ReadPlotHeader(c.plot - 1), 1);
        EXPECT_EQ(doc->PlotStatus, c.status);
        EXPECT_EQ(doc->GpsVisitType, c.visit);
        TearDown();
    }
}

TEST_F(PlotOperationsTest, AOnePlotCruiseRefusesAndACancelChangesNothing) {
    int opened = 0;
    auto script = [&](IPlotNumberPrompt&) { return ++opened, IDCANCEL; };
    qvtest::ScriptedFactory<IPlotNumberPrompt> del(PlotDialogs().CDelDlg, script);
    qvtest::ScriptedFactory<IUndelDlg> undel(EntryDialogs().CUndelDlg, [&](IUndelDlg&) { return ++opened, IDCANCEL; });
    const struct {
        void (CQuorvelDoc::*op)();
        const char* refusal;
    } ops[] = {{&CQuorvelDoc::DeletePlot, "You cannot delete a one plot type cruise."},
               {&CQuorvelDoc::UndeletePlot, "You cannot Unelete a one plot type cruise."},
               {&CQuorvelDoc::DeactivatePlot, "You cannot deactivate a one plot type cruise."},
               {&CQuorvelDoc::ActivatePlot, "You cannot activate a one plot type cruise."}};
    for (const auto& o : ops) {
        doc->EntryFormLayout = 5;
        (doc.get()->*o.op)();
        EXPECT_EQ(presenter.LastText(), o.refusal);
        doc->EntryFormLayout = 0;
        (doc.get()->*o.op)();
    }
    EXPECT_EQ(opened, 4) << "only the cruise with plots of its own asks";
    EXPECT_EQ(doc->PlotTallies, start);
    EXPECT_FALSE(doc->IsModified());
}

// A plot already in the state asked for (undeleting a kept plot, activating
// an active one, deleting a deleted one, deactivating a deactivated one) is
// left as it was, and the document unmarked.
TEST_F(PlotOperationsTest, APlotAlreadyInTheStateAskedForMarksNothing) {
    const struct {
        void (CQuorvelDoc::*op)();
        unsigned plot;
    } ops[] = {{&CQuorvelDoc::UndeletePlot, 1}, {&CQuorvelDoc::ActivatePlot, 2},
               {&CQuorvelDoc::DeletePlot, 3}, {&CQuorvelDoc::DeactivatePlot, 4}};
    for (const auto& o : ops) {
        SCOPED_TRACE(o.plot);
        auto choose = [&](auto& d) {
            d.plotNumber = o.plot;
            return IDOK;
        };
        qvtest::ScriptedFactory<IPlotNumberPrompt> del(PlotDialogs().CDelDlg, choose);
        qvtest::ScriptedFactory<IUndelDlg> undel(EntryDialogs().CUndelDlg, choose);
        (doc.get()->*o.op)();
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->PlotTallies, start);
    }
}

TEST_F(PlotOperationsTest, EraseEmptiesEveryPageOnlyAfterYes) {
    // Plot 2 gets two pages of trees.
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        doc->ResetTreeRows(doc->RowsPerPage, 1, 0, "1");
        doc->TreeDbh[0] = 12.0f + static_cast<float>(slot);
        doc->TreeCount[0] = 1;
        const std::uint32_t page = doc->NextPageNumber++;
        ASSERT_EQ(doc->WriteTreePage(page), 1);
        doc->PageList[slot] = page;
    }
    ASSERT_EQ(doc->WritePlotHeader(1), 1);
    const auto page = doc->PageList;
    qvtest::ScriptedFactory<IPlotNumberPrompt> erase(PlotDialogs().CEraseDlg, [](IPlotNumberPrompt& d) {
        d.plotNumber = 2;
        return IDOK;
    });
    presenter.QueueAnswer(IDNO);
    doc->ErasePlotData();
    EXPECT_EQ(presenter.LastText(), "Are you sure? All plot data will be lost.");
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(doc->ReadTreePage(page[1]), 1);
    EXPECT_EQ(doc->TreeDbh[0], 13.0f);

    presenter.QueueAnswer(IDYES);
    doc->ErasePlotData();
    EXPECT_TRUE(doc->IsModified());
    for (int slot = 0; slot < 2; ++slot) {
        ASSERT_EQ(doc->ReadTreePage(page[slot]), 1);
        EXPECT_EQ(doc->TreeDbh[0], 0.0f) << slot;
        EXPECT_EQ(doc->TreeCount[0], doc->PlotFrequency) << "a new row's count, " << slot;
    }
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    EXPECT_EQ(doc->PageList, page) << "the header and its page list stay";
    EXPECT_EQ(doc->PlotId, "P2");
}

// A plot header holds as many page slots as the document has pages per
// plot; a slot past them is whatever an earlier plot left in memory. Erasing
// a plot empties its own pages and never the page such a slot names.
TEST_F(PlotOperationsTest, EraseEmptiesOnlyThePlotsOwnPages) {
    doc->PagesPerPlot = 2;
    doc->ComputeRecordSizes();
    std::uint32_t pages[2] = {};
    for (std::uint32_t plot = 0; plot < 2; ++plot) {
        doc->CurrentPlot = static_cast<std::int32_t>(plot);
        doc->InitNewPlotHeader(0);
        doc->ResetTreeRows(doc->RowsPerPage, 1, 0, "1");
        doc->TreeDbh[0] = 20.0f + static_cast<float>(plot);
        doc->TreeCount[0] = 1;
        pages[plot] = doc->NextPageNumber++;
        ASSERT_EQ(doc->WriteTreePage(pages[plot]), 1);
        doc->PageList.fill(0xFFFFFFFFu);
        doc->PageList[0] = pages[plot];
        ASSERT_EQ(doc->WritePlotHeader(plot), 1);
    }
    doc->PageList[7] = pages[0];
    qvtest::ScriptedFactory<IPlotNumberPrompt> erase(PlotDialogs().CEraseDlg, [](IPlotNumberPrompt& d) {
        d.plotNumber = 2;
        return IDOK;
    });
    presenter.QueueAnswer(IDYES);
    doc->ErasePlotData();
    ASSERT_EQ(doc->ReadTreePage(pages[1]), 1);
    EXPECT_EQ(doc->TreeDbh[0], 0.0f);
    ASSERT_EQ(doc->ReadTreePage(pages[0]), 1);
    EXPECT_EQ(doc->TreeDbh[0], 20.0f) << "the first plot's trees stay";
}

}  // namespace
