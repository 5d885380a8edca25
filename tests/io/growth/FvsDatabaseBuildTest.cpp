#include "io/growth/FvsDatabaseBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/QuietMessageBox.h"
#include "core/SqliteBinding.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "io/growth/FvsRows.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/io/growth/FvsBuildFixture.h"
#include "tests/support/OdbcDrivers.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RecordingStarter.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class FvsBuild : public ::testing::Test {
protected:
    void SetUp() override {
        qvtest::UsePrivateOdbcDrivers();
        if (qvtest::SqliteOdbcDriver().empty() || !LoadSqliteLibrary()) GTEST_SKIP() << "SQLite ODBC driver missing";
        folder = qvtest::MakeTempDir("fvs");
        cruise = folder / "cruise.qvd";
        {
            auto maker = std::make_unique<CQuorvelDoc>();
            qvtest::BuildFvsCruise(*maker, cruise);
        }
        request.files = {cruise.string()};
        request.target = (folder / "FVS_Submit.db").string();
        request.messageFile = (folder / "FVS_SubmitMsgs.txt").string();
        request.openMessageFile = false;
    }

    std::string Query(const std::string& sql) {
        const std::string script =
            "import sqlite3, sys\n"
            "con = sqlite3.connect(sys.argv[1])\n"
            "for row in con.execute(\"\"\"" + sql + "\"\"\"):\n"
            "    print('|'.join('NULL' if v is None else str(v) for v in row))\n";
        return qvtest::RunPython(script, request.target);
    }

    qvtest::InstanceFolders instance;
    qvtest::RecordingPresenter presenter;
    fs::path folder, cruise;
    FvsBuildRequest request;
    std::unique_ptr<CQuorvelDoc> doc = std::make_unique<CQuorvelDoc>();
};

TEST_F(FvsBuild, TablesHoldThePublishedColumnsWithTheKeyColumns) {
    const FvsBuildOutcome out = ExportStrataToFvsDatabase(*doc, request);
    ASSERT_TRUE(out.reachedEnd);
    const std::string stand =
        "Stand_ID,Variant,Inv_Year,Groups,AddFiles,FVSKeywords,Latitude,Longitude,Region,Forest,District,"
        "Compartment,Location,Ecoregion,PV_Code,PV_Ref_Code,Age,Aspect,Slope,Elevation,ElevFt,Basal_Area_Factor,"
        "Inv_Plot_Size,Brk_DBH,Num_Plots,NonStk_Plots,Sam_Wt,Stk_Pcnt,DG_Trans,DG_Measure,HTG_Trans,HTG_Measure,"
        "Mort_Measure,Max_BA,Max_SDI,Site_Species,Site_Index,Model_Type,Physio_Region,Forest_Type,State,County,"
        "Fuel_Model,Fuel_0_25_H,Fuel_25_1_H,Fuel_1_3_H,Fuel_3_6_H,Fuel_6_12_H,Fuel_12_20_H,Fuel_20_35_H,"
        "Fuel_35_50_H,Fuel_gt_50_H,Fuel_0_25_S,Fuel_25_1_S,Fuel_1_3_S,Fuel_3_6_S,Fuel_6_12_S,Fuel_12_20_S,"
        "Fuel_20_35_S,Fuel_35_50_S,Fuel_gt_50_S,Fuel_Litter,Fuel_Duff,Photo_Ref,Photo_code";
    const std::string tree =
        "Stand_ID,StandPlot_ID,Plot_ID,Tree_ID,Tree_Count,History,Species,DBH,DG,Ht,HTG,HtTopK,CrRatio,Damage1,"
        "Severity1,Damage2,Severity2,Damage3,Severity3,TreeValue,Prescription,Age,Slope,Aspect,PV_Code,TopoCode,"
        "SitePrep";
    const auto columns = [&](const char* table) {
        return Query(std::string("SELECT group_concat(name, ',') FROM pragma_table_info('") + table + "')");
    };
    EXPECT_EQ(columns("FVS_StandInit"), stand + ",Stand_CN\n");
    EXPECT_EQ(columns("FVS_PlotInit"),
              "Stand_ID,Plot_ID,StandPlot_ID" + stand.substr(8) + ",Stand_CN,StandPlot_CN\n");
    EXPECT_EQ(columns("FVS_TreeInit"), tree + ",Stand_CN,StandPlot_CN\n");
}

TEST_F(FvsBuild, EachStratumBecomesAStandWithItsTreesAndNoTreeRows) {
    const FvsBuildOutcome out = ExportStrataToFvsDatabase(*doc, request);
    ASSERT_TRUE(out.reachedEnd);
    EXPECT_EQ(out.stands, 2);
    EXPECT_EQ(out.refusedRows, 0);
    // The inactive plot (position 2) gets no row; the empty plots get the
    // no-tree row; the counted row stands for 3 / 0.1 trees per acre.
    EXPECT_EQ(Query("SELECT StandPlot_ID, Plot_ID, Tree_ID, round(Tree_Count, 4), Species, DBH, TreeValue, "
                    "Stand_CN, StandPlot_CN FROM FVS_TreeInit ORDER BY Stand_ID, Plot_ID, Tree_ID"),
              "0001-North-00001|1|1|10.0|LO|12.0|2|0001-North|0001-North-00001\n"
              "0001-North-00001|1|2|10.0|WH|10.0|2|0001-North|0001-North-00001\n"
              "0001-North-00003|3|0|0.0|LO|1.0|8|0001-North|0001-North-00003\n"
              "0001-North-00004|4|1|10.0|LO|14.0|2|0001-North|0001-North-00004\n"
              "0001-North-00004|4|2|30.0|LO|3.0|2|0001-North|0001-North-00004\n"
              "0002-O'Neil-00001|1|1|10.0|WH|16.0|2|0002-O'Neil|0002-O'Neil-00001\n"
              "0002-O'Neil-00002|2|0|0.0|LO|1.0|8|0002-O'Neil|0002-O'Neil-00002\n");
    // A no-tree row is 10 feet tall and carries no top kill.
    EXPECT_EQ(Query("SELECT Ht, HtTopK FROM FVS_TreeInit WHERE Tree_ID = 0"), "10.0|NULL\n10.0|NULL\n");
    // The stand rows: usable and non-stocked plots, acres in tenths cut,
    // elevation by variant, the stratum's own settings for O'Neil, the age
    // as the mean of the recorded ages.
    EXPECT_EQ(Query("SELECT Stand_ID, Variant, Inv_Year, Num_Plots, NonStk_Plots, Sam_Wt, Elevation, ElevFt, "
                    "Latitude, Longitude, Basal_Area_Factor, Inv_Plot_Size, Brk_DBH, FVSKeywords, Age "
                    "FROM FVS_StandInit ORDER BY Stand_ID"),
              "0001-North|ne|2024|3|1|12.3|12.5|1250.0|NULL|NULL|-1.0|-1.0|11.0|NoTriple\tEcho|35\n"
              "0002-O'Neil|ak|2024|2|1|20.0|125.0|1250.0|0.0|-135.5|-1.0|-1.0|11.0|NoTriple\tEcho|NULL\n");
    EXPECT_EQ(Query("SELECT count(*) FROM FVS_PlotInit"), "0\n");
}

// FVS takes a 0 in Inv_Year as the year 0: a stand without an inventory
// year of its own gets the cruise's year, and none when that is unknown.
TEST_F(FvsBuild, InventoryYearIsTheStandsOrTheCruisesOrNull) {
    struct Case {
        int invYear;
        const char* cruiseDate;
        const char* expected;
    };
    const Case cases[] = {{2024, "06/14/2023", "2024"},
                          {0, "06/14/2023", "2023"},
                          {0, "6/14/23", "NULL"},  // a two-digit year names no century
                          {0, "", "NULL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cruiseDate);
        {
            auto maker = std::make_unique<CQuorvelDoc>();
            qvtest::BuildFvsCruise(*maker, cruise);
            maker->CruiseDate = c.cruiseDate;
            maker->FvsSettings.invYear = c.invYear;
            for (FvsGyStratumData& s : maker->FvsStrata) s.settings.invYear = c.invYear;
            ASSERT_EQ(maker->OnSaveDocument(cruise.string()), 1);
        }
        request.plotTable = 1;
        ASSERT_TRUE(ExportStrataToFvsDatabase(*doc, request).reachedEnd);
        const std::string year = std::string(c.expected) + "\n";
        EXPECT_EQ(Query("SELECT DISTINCT Inv_Year FROM FVS_StandInit"), year);
        EXPECT_EQ(Query("SELECT DISTINCT Inv_Year FROM FVS_PlotInit"), year);
    }
}

// The stand's variant and species are the user's: a stand without a variant,
// or a tree whose species has no FVS code, stops the build before anything
// is written, and the message says what to set; an appended database keeps
// what it held.
TEST_F(FvsBuild, AStandWithoutVariantOrSpeciesCodeStopsTheBuild) {
    ASSERT_TRUE(ExportStrataToFvsDatabase(*doc, request).reachedEnd);
    const std::string before = Query("SELECT count(*) FROM FVS_StandInit") + Query("SELECT count(*) FROM FVS_TreeInit");
    struct Case {
        const char* what;
        std::function<void(CQuorvelDoc&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"no variant", [](CQuorvelDoc& d) { d.FvsSettings.variant.clear(); },
         "The FVS variant of stratum North in " + cruise.string() +
             " is not set. Choose the variant in FVS Stand Info Edit (or FVS by Stratum Info Editor) and build again. "
             "Nothing was written to the FVS database."},
        {"no code for WO",
         [](CQuorvelDoc& d) {
             d.FvsSettings.groupTexts[1].clear();
             d.FvsStrata[0].settings.groupTexts[1] = " ";
         },
         "The species WO of stratum North in " + cruise.string() +
             " has no FVS species code. Map it in FVS Stand Info Edit (Map QVD to FVS species) and build again. "
             "Nothing was written to the FVS database."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto maker = std::make_unique<CQuorvelDoc>();
            qvtest::BuildFvsCruise(*maker, cruise);
            c.change(*maker);
            ASSERT_EQ(maker->OnSaveDocument(cruise.string()), 1);
        }
        request.mode = 2;
        presenter.Clear();
        const FvsBuildOutcome out = ExportStrataToFvsDatabase(*doc, request);
        EXPECT_FALSE(out.reachedEnd);
        EXPECT_EQ(out.stopped, c.message);
        EXPECT_EQ(presenter.LastText(), c.message);
        EXPECT_EQ(Query("SELECT count(*) FROM FVS_StandInit") + Query("SELECT count(*) FROM FVS_TreeInit"), before);
    }
    EXPECT_EQ(FvsGySettings().variant, "") << "no variant is chosen for the user";
}

TEST_F(FvsBuild, FuelColumnsCarryOnlyTheLoadsThatAreSet) {
    ASSERT_TRUE(ExportStrataToFvsDatabase(*doc, request).reachedEnd);
    EXPECT_EQ(Query("SELECT Fuel_Model, Fuel_6_12_H, Fuel_0_25_H, Fuel_6_12_S, Fuel_Litter, Fuel_Duff, Photo_Ref, "
                    "Photo_code FROM FVS_StandInit WHERE Stand_ID = '0001-North'"),
              "12|4.2|NULL|NULL|1.5|2.5|3|PC\n");
}

TEST_F(FvsBuild, TopKillComesFromACodeThreeSegmentString) {
    ASSERT_TRUE(ExportStrataToFvsDatabase(*doc, request).reachedEnd);
    // The segments of the killed tree add up to 16 + 12 feet; a sort code is no length.
    EXPECT_EQ(Query("SELECT HtTopK FROM FVS_TreeInit WHERE StandPlot_ID = '0001-North-00004' AND Tree_ID = 1"),
              "28.0\n");
    EXPECT_EQ(Query("SELECT count(HtTopK) FROM FVS_TreeInit"), "1\n");
}

TEST_F(FvsBuild, PlotTableWritesEachUsablePlotOnceAndDropsCountedTrees) {
    request.plotTable = 1;
    ASSERT_TRUE(ExportStrataToFvsDatabase(*doc, request).reachedEnd);
    EXPECT_EQ(Query("SELECT StandPlot_ID, Plot_ID, Variant, Inv_Year, Sam_Wt FROM FVS_PlotInit ORDER BY 1"),
              "0001-North-00001|1.0|ne|2024|12.3\n"
              "0001-North-00003|3.0|ne|2024|12.3\n"
              "0001-North-00004|4.0|ne|2024|12.3\n"
              "0002-O'Neil-00001|1.0|ak|2024|20.0\n"
              "0002-O'Neil-00002|2.0|ak|2024|20.0\n");
    // With the plot table the counted tree gets no tree row.
    EXPECT_EQ(Query("SELECT count(*) FROM FVS_TreeInit WHERE DBH = 3"), "0\n");
}

TEST_F(FvsBuild, AppendModeKeepsEarlierRowsAndNewModeStartsAfresh) {
    ASSERT_TRUE(ExportStrataToFvsDatabase(*doc, request).reachedEnd);
    request.mode = 2;
    ASSERT_TRUE(ExportStrataToFvsDatabase(*doc, request).reachedEnd);
    EXPECT_EQ(Query("SELECT count(*) FROM FVS_StandInit"), "4\n");
    request.mode = 1;
    const FvsBuildOutcome again = ExportStrataToFvsDatabase(*doc, request);
    ASSERT_TRUE(again.reachedEnd);
    EXPECT_EQ(again.stands, 2) << qvtest::ReadFileBytes(request.messageFile) << presenter.LastText();
    EXPECT_EQ(Query("SELECT count(*) FROM FVS_StandInit"), "2\n");
}

TEST_F(FvsBuild, SummaryListsStandsAndRefusedFiles) {
    const fs::path notADocument = folder / "notes.qvd";
    qvtest::WriteFileBytes(notADocument, "plain text");
    request.files.insert(request.files.begin(), notADocument.string());
    const FvsBuildOutcome out = ExportStrataToFvsDatabase(*doc, request);
    ASSERT_TRUE(out.reachedEnd);
    const std::string text = qvtest::ReadFileBytes(request.messageFile);
    EXPECT_NE(text.find("The pathname of the created FVS database is:\r\n\r\n     " + request.target + "\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Stratum files imported by assigned Stand_ID:\r\n\r\n0001-North                (   12.4 acres) : " +
                        cruise.string() + " [North]\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Stratum files not imported:\r\n\r\nThe qvd document is bad  : " + notADocument.string()),
              std::string::npos);
}

// A document of one stratum keeps its tract's land area when it is split,
// however large the stratum list says the stratum is: that area is the
// stand's, in its row and in the summary.
TEST_F(FvsBuild, AOneStratumDocumentsStandHasTheTractsArea) {
    const fs::path single = folder / "north.qvd";
    {
        auto maker = std::make_unique<CQuorvelDoc>();
        maker->ResetDocumentDefaults(0);
        maker->CruiseType = 0;
        maker->DbhPrecision = 1001;
        maker->TractArea = 40.0;
        maker->SpeciesCodes[0] = "LP";
        maker->StratumNames = {"North", "South"};
        maker->StratumAreas = {12.37, 27.63};
        maker->FvsSettings.variant = "ne";
        maker->FvsSettings.invYear = 2024;
        maker->FvsSettings.groupTexts[0] = "LO";
        qvtest::AddFixturePlot(*maker, 0, qvtest::FvsPlot("North", {qvtest::FvsTree("LP", 12.0f, 40.0f)}));
        ASSERT_EQ(maker->OnSaveDocument(single.string()), 1);
    }
    request.files = {single.string()};
    ASSERT_TRUE(ExportStrataToFvsDatabase(*doc, request).reachedEnd);
    EXPECT_EQ(Query("SELECT Stand_ID, Sam_Wt FROM FVS_StandInit"), "0001-North|40.0\n");
    EXPECT_NE(qvtest::ReadFileBytes(request.messageFile)
                  .find("0001-North                (   40.0 acres) : " + single.string() + "\r\n"),
              std::string::npos);
}

TEST_F(FvsBuild, UnsavedChangesAreOfferedFirstAndCancelStops) {
    doc->SetModifiedFlag(true);
    presenter.QueueAnswer(IDCANCEL);
    const FvsBuildOutcome out = ExportStrataToFvsDatabase(*doc, request);
    EXPECT_FALSE(out.reachedEnd);
    EXPECT_FALSE(fs::exists(request.target));
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_NE(presenter.LastText().find("Save changes"), std::string::npos);
}

TEST_F(FvsBuild, AMissingTargetFolderStopsWithTheDestinationMessage) {
    request.target = (cruise / "FVS_Submit.db").string();  // below a regular file
    EXPECT_FALSE(ExportStrataToFvsDatabase(*doc, request).reachedEnd);
    EXPECT_EQ(presenter.LastText(), "Could not find destination database " + request.target);
}

// Every input is also written as one document per stratum into a new
// folder below the document root; the user keeps the folder or has it
// deleted at the end, and the summary names it only when it is kept.
TEST_F(FvsBuild, SingleStratumDocumentsStayOnlyWhenTheUserKeepsThem) {
    const std::string savedRoot = DocumentRoot;
    DocumentRoot = (folder / "root").string();
    const std::string prefix = "The files are in the directory ";
    // The open document has a file, so it comes back from it at the end.
    ASSERT_EQ(doc->LoadDocumentChecked(cruise.string(), 1), 1);
    doc->SetPathName(cruise.string());
    doc->SetModifiedFlag(false);
    presenter.Clear();

    // Each load of the fixture notes its default species; the third box is the question.
    for (int answer : {IDOK, IDOK, IDYES}) presenter.QueueAnswer(answer);
    ASSERT_TRUE(ExportStrataToFvsDatabase(*doc, request).reachedEnd);
    ASSERT_EQ(presenter.Count(), 4u);
    EXPECT_EQ(presenter.Boxes()[2].text, "Retain single stratum qvd files created?");
    const std::string text = presenter.LastText();
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    const std::string kept = text.substr(prefix.size(), text.size() - prefix.size() - 1);
    EXPECT_EQ(fs::path(kept).parent_path().parent_path(), folder / "root" / "Qvd_Docs");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kept)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"North_1_1.qvd", "ONeil_2_1.qvd"}));
    EXPECT_NE(qvtest::ReadFileBytes(request.messageFile)
                  .find("The directory containing the input qvd files is::\r\n\r\n     " + kept + "\r\n\r\n"),
              std::string::npos);

    presenter.Clear();
    for (int answer : {IDOK, IDOK, IDNO}) presenter.QueueAnswer(answer);
    ASSERT_TRUE(ExportStrataToFvsDatabase(*doc, request).reachedEnd);
    EXPECT_EQ(presenter.LastText(), "Retain single stratum qvd files created?");
    EXPECT_EQ(qvtest::ReadFileBytes(request.messageFile).find("The directory containing"), std::string::npos);
    // Only the folder that was kept is left.
    std::size_t folders = 0;
    for (const auto& entry : fs::directory_iterator(folder / "root" / "Qvd_Docs")) folders += entry.is_directory();
    EXPECT_EQ(folders, 1u);
    DocumentRoot = savedRoot;
}

}  // namespace
