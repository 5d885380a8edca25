// The view's plot listings: "Print Tree Data from a Plot List" lists only
// when plots were picked, the tree listings ask for header lines and need
// the saved document, and the plot and stratum level grids open read-only,
// modeless, one at a time.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "app/QuorvelView.h"
#include "app/TreeEntryWiring.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/QuorvelDoc.h"
#include "platform/grid/SpreadGrid.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/platform/grid/GridTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/grids/HtInFeetInput.h"

namespace {

struct PlotViewCommandsTest : qvtest::DocumentDialogTest {
    CQuorvelView view;
    void SetUp() override {
        doc->ResetDocumentDefaults(0);
        doc->StratumNames = {"North", "South"};
        doc->StratumAreas = {10.0, 20.0};
        for (std::uint32_t i = 0; i < 3; ++i) {
            doc->CurrentPlot = static_cast<std::int32_t>(i);
            doc->InitNewPlotHeader(0);
            doc->PlotId = "P" + std::to_string(i + 1);
            doc->StratumId = i == 2 ? "South" : "North";
            ASSERT_EQ(doc->WritePlotHeader(i), 1);
        }
        doc->PlotCount = 3;
        ActiveDocument = doc.get();
        view.SetDocument(doc.get());
        InstallTreeFormViewCommands(view);
    }
    void TearDown() override {
        view.OnClosePrintWindows();
        ActiveDocument = nullptr;
    }
};

TEST_F(PlotViewCommandsTest, APlotListPrintsOnlyAfterAChoice) {
    std::vector<std::string> listed;
    int answer = IDCANCEL;
    qvtest::ScriptedFactory<ISelectPlotSubset> list(CruiseDialogs().CSelectPlotSubset, [&](ISelectPlotSubset& d) {
        listed = d.plotIds;
        d.selection = {0, 1, 0};
        return answer;
    });
    view.OnViewCommand(ID_PRINT_PLOT_LIST_TREES);
    EXPECT_EQ(listed, (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(PrintEntryForm, nullptr) << "cancelled: nothing listed";
    answer = IDOK;
    view.OnViewCommand(ID_PRINT_PLOT_LIST_TREES);
    ASSERT_NE(PrintEntryForm, nullptr);
    EXPECT_TRUE(doc->PlotSelection.empty()) << "the choice is not left behind";
    EXPECT_FALSE(view.UpdateViewCommand(ID_PRINT_ALL_PLOT_TREES).enabled) << "one listing at a time";
}

// "Print all Plot Tree Data" asks for header lines first, then needs the
// document on disk; with lines, each plot opens with its own line.
TEST_F(PlotViewCommandsTest, TreeListingAsksForHeaderLinesAndNeedsTheSavedDocument) {
    struct Unsaved : DocumentViewCallbacks {
        int asked = 0;
        void RequireDbhPrecision(CQuorvelDoc&) override {}
        int RequireSavedDocument(CQuorvelDoc&) override { return ++asked, 0; }
    } unsaved;
    SetDocumentViewCallbacks(&unsaved);
    view.OnViewCommand(ID_PRINT_ALL_PLOT_TREES);
    SetDocumentViewCallbacks(nullptr);
    ASSERT_GE(presenter.Count(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, "Insert plot header lines?");
    EXPECT_EQ(presenter.Boxes()[0].type, unsigned(MB_YESNO | MB_DEFBUTTON2)) << "No is the default answer";
    EXPECT_EQ(unsaved.asked, 1);
    EXPECT_EQ(PrintEntryForm, nullptr) << "an unsaved document lists nothing";

    presenter.QueueAnswer(IDYES);
    view.OnViewCommand(ID_PRINT_ALL_PLOT_TREES);
    auto* listing = dynamic_cast<CHtInFeetInput*>(PrintEntryForm);
    ASSERT_NE(listing, nullptr);
    HSPREAD h = listing->TreeGrid().GridWindow();
    EXPECT_EQ(SSGetMaxRows(h), 3) << "three plots without trees: their three header lines";
    EXPECT_EQ(qvtest::Data(h, 1, 3), "P3");
    EXPECT_EQ(qvtest::Data(h, 6, 3), "0");
}

TEST_F(PlotViewCommandsTest, LevelGridsOpenOneAtATime) {
    for (int id : {ID_PRINT_PLOT_LEVEL, ID_PRINT_STRATUM_LEVEL}) {
        ASSERT_TRUE(view.UpdateViewCommand(id).enabled) << id;
        view.OnViewCommand(id);
        ASSERT_NE(PlotInfoGridWindow, nullptr) << id;
        EXPECT_TRUE(PlotInfoGridWindow->isVisible());
        EXPECT_FALSE(view.UpdateViewCommand(ID_PRINT_PLOT_LEVEL).enabled);
        EXPECT_FALSE(view.UpdateViewCommand(ID_PRINT_STRATUM_LEVEL).enabled);
        if (id == ID_PRINT_STRATUM_LEVEL)
            PlotInfoGridWindow->grab().save(QString::fromStdString(qvguitest::RenderPath("StratumLevelData.png")));
        view.OnClosePrintWindows();
        EXPECT_EQ(PlotInfoGridWindow, nullptr);
    }
}

// "Generate Stratum From Current Document" asks first, keeps Unknown and the
// strata the plots use, and marks the document changed only when a stratum
// went, so that closing it asks to save the change.
TEST_F(PlotViewCommandsTest, GenerateStratumDropsUnusedStrataAndMarksTheDocumentChanged) {
    doc->StratumNames = {"Unknown", "North", "South", "East"};
    doc->StratumAreas = {1.0, 10.0, 20.0, 30.0};
    doc->SetModifiedFlag(false);

    presenter.QueueAnswer(IDNO);
    view.OnViewCommand(ID_GENERATE_STRATUM);
    EXPECT_EQ(presenter.LastText(), "This procedure will permanently eliminate unused stratum names . Continue?");
    EXPECT_EQ(doc->StratumNames.size(), 4u) << "No keeps every stratum";
    EXPECT_FALSE(doc->IsModified());

    presenter.QueueAnswer(IDYES);
    view.OnViewCommand(ID_GENERATE_STRATUM);
    EXPECT_EQ(doc->StratumNames, (std::vector<std::string>{"Unknown", "North", "South"}));
    EXPECT_EQ(doc->StratumAreas, (std::vector<double>{1.0, 10.0, 20.0}));
    EXPECT_TRUE(doc->IsModified());

    doc->SetModifiedFlag(false);
    presenter.QueueAnswer(IDYES);
    view.OnViewCommand(ID_GENERATE_STRATUM);
    EXPECT_FALSE(doc->IsModified()) << "nothing left to remove";
}

}  // namespace
