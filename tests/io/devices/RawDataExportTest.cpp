// The raw-data export against test plug-ins that log what they receive, read
// by byte offset: call order, file indexes, records of plots and trees, the
// batch list, the audit stages and the failure paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/devices/RawDataExport.h"
#include "tests/document/CommandTestSupport.h"

namespace {

struct Tree {
    std::string species;
    float dbh;
    float a = 0, b = 0;  // merchantable height and sawlog height, or stump height and diameter
    int count = 1;
    int product = 0;
    std::string customText = {};  // tree custom fields 0 (text) and 1 (number), where the document defines them
    double customValue = 0;
};

class RawDataExportTest : public qvtest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        log = (qvtest::MakeTempDir("rawdata") / "calls.log").string();
        setenv("QV_RAWDATA_LOG", log.c_str(), 1);
        for (const char* name : {"QV_RAWDATA_INIT", "QV_RAWDATA_PLOT_FAIL", "QV_RAWDATA_TERMINATE", "QV_RAWDATA_BATCH"})
            unsetenv(name);
        settings.RawDataExportDll = Module("single");
        MainFrameSettings = &settings;
        host.checkDocumentHeader = [](const std::string& path) { return std::ifstream(path).good(); };
        host.showOutputFile = [this](const std::string& path, int errors, int d1, int d2) {
            shown.push_back(path + " " + std::to_string(errors) + " " + std::to_string(d1) + " " + std::to_string(d2));
        };
        host.requireSavedDocument = [this] {
            ++saveChecks;
            return saveAnswer;
        };
        Species("WO", 3, "White oak");
        Species("LP", 5, "Pines");
    }
    void TearDown() override {
        // A module a failed test left loaded is let go.
        AuditStage = 999;
        ExportRawDataToDll(*doc, host);
        AuditStage = 0;
        unsetenv("QV_RAWDATA_LOG");
        CommandTest::TearDown();
    }

    static std::string Module(const std::string& variant) {
        return std::string(QV_RAWDATA_MODULES) + "/rawdata_" + variant + "/QvTestRawData.so";
    }
    void Species(const std::string& code, int group, const std::string& groupName) {
        for (std::size_t i = 0; i < doc->SpeciesCodes.size(); ++i) {
            if (doc->SpeciesCodes[i].empty() || doc->SpeciesCodes[i] == code) {
                doc->SpeciesCodes[i] = code;
                doc->SpeciesGroup[i] = static_cast<std::uint16_t>(group);
                break;
            }
        }
        doc->GroupNames[static_cast<std::size_t>(group)] = groupName;
    }
    // Plots of 1/10 acre, every row on the plot's first page.
    void AddPlots(const std::vector<std::vector<Tree>>& plots) {
        std::uint32_t p = 0;
        for (const auto& rows : plots) {
            doc->CurrentPlot = static_cast<std::int32_t>(p);
            doc->InitNewPlotHeader(0);
            doc->PlotKind = 0;
            doc->PlotSize = 0.1;
            doc->PwPlotKind = 2;
            doc->PlotStatus = 1;
            doc->PlotFrequency = 1;
            doc->StratumId = p == 0 ? "North" : "South";
            doc->PlotId = "P" + std::to_string(p + 1);
            doc->ResetTreeRows(static_cast<int>(doc->RowsPerPage), 1, 0, "");
            for (std::size_t r = 0; r < rows.size(); ++r) {
                doc->TreeSpecies[r] = rows[r].species;
                doc->TreeDbh[r] = rows[r].dbh;
                doc->TreeMerchHeight[r] = doc->CruiseType == 3 ? 0 : rows[r].a;
                doc->TreeSawHeight[r] = doc->CruiseType == 3 ? rows[r].a : 0;
                doc->TreePulpHeight[r] = doc->CruiseType == 3 ? rows[r].b : 0;
                doc->TreeCount[r] = static_cast<std::int16_t>(rows[r].count);
                doc->TreeProduct[r] = static_cast<std::uint16_t>(rows[r].product);
                if (doc->CustomTreeFieldsDefined != 0) {
                    doc->CustomTreeTexts[0][r] = rows[r].customText;
                    doc->CustomTreeValues[1][r] = rows[r].customValue;
                }
            }
            if (doc->CustomPlotFieldsDefined != 0) doc->CustomPlotTexts[0] = "Bluff" + std::to_string(p + 1);
            const std::uint32_t page = doc->NextPageNumber++;
            ASSERT_EQ(doc->WriteTreePage(page), 1);
            doc->PageList.fill(0xFFFFFFFFu);
            doc->PageList[0] = page;
            doc->PagesInUse = 1;
            ASSERT_EQ(doc->WritePlotHeader(p), 1);
            ++p;
        }
        doc->PlotCount = p;
    }
    std::string Save(const std::string& name) {
        const std::string path = (qvtest::MakeTempDir("rawdocs") / name).string();
        EXPECT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
        doc->SetPathName(path);
        return path;
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Row and species code of each tree call.
    std::vector<std::string> TreeRowsSent() const {
        std::vector<std::string> rows;
        for (const std::string& c : Calls())
            if (c.rfind("tree ", 0) == 0) rows.push_back(Field(c, "row") + Field(c, "code"));
        return rows;
    }
    // The calls without their arguments.
    std::string Kinds() const {
        std::string kinds;
        for (const std::string& line : Calls()) kinds += line.substr(0, line.find(' ')) + " ";
        return kinds;
    }
    static std::string Field(const std::string& line, const std::string& key) {
        const std::size_t at = line.find(key + "=");
        if (at == std::string::npos) return "";
        const std::size_t start = at + key.size() + 1;
        return line.substr(start, line.find(' ', start) - start);
    }

    std::string log;
    MainFrameDocumentSettings settings;
    RawDataExportHost host;
    std::vector<std::string> shown;
    int saveChecks = 0;
    bool saveAnswer = true;
};

TEST_F(RawDataExportTest, OneDocumentSendsPlotsAndTreesInOrder) {
    AddPlots({{{"WO", 12, 40}, {"LP", 8, 32, 0, 2}}, {{"WO", 5, 0, 0, 1, 0}}});
    doc->TractId = "Tract 7";
    doc->TractArea = 40.0;
    Save("tract7.qvd");
    ExportRawDataToDll(*doc, host);

    const auto calls = Calls();
    ASSERT_FALSE(calls.empty()) << presenter.LastText();
    EXPECT_EQ(Kinds().substr(0, 5), "init ");
    EXPECT_EQ(Field(calls[0], "index"), "0");
    EXPECT_EQ(Field(calls[0], "tract"), "Tract");  // up to the blank
    EXPECT_EQ(Field(calls[0], "area"), "40.0000");
    EXPECT_EQ(Field(calls[0], "minus1"), "-1");
    EXPECT_EQ(Field(calls[0], "plots"), "2");
    EXPECT_NE(Field(calls[0], "report").find("/Work/Z_test_tables.xxx"), std::string::npos) << calls[0];
    // Plots, each followed by its trees, then terminate once.
    std::vector<std::string> plots, trees;
    for (const auto& c : calls) {
        if (c.rfind("plot ", 0) == 0) plots.push_back(c);
        if (c.rfind("tree ", 0) == 0) trees.push_back(c);
    }
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_EQ(plots[0].substr(0, 7), "plot 0 ");
    EXPECT_EQ(Field(plots[1], "again"), "1");
    EXPECT_EQ(Field(plots[1], "stratum"), "South");
    EXPECT_EQ(Field(plots[0], "size"), "0.1000");
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_EQ(Field(trees[0], "code"), "WO");
    EXPECT_EQ(Field(trees[0], "group"), "White");
    EXPECT_EQ(Field(trees[0], "tpa"), "10.0000");  // one tree on 1/10 acre
    EXPECT_EQ(Field(trees[1], "class"), "2");     // its stored product
    EXPECT_EQ(Field(trees[1], "row"), "1");
    EXPECT_EQ(Field(trees[2], "plotrec"), "1");
    EXPECT_EQ(Kinds().substr(Kinds().size() - 10), "terminate ");
    EXPECT_EQ(presenter.Count(), 0u) << presenter.LastText();
    EXPECT_FALSE(RawDataModuleLoaded());
}

// A plot header holds as many page slots as the document has pages per
// plot; a slot past them is whatever an earlier plot left in memory, so
// no tree is sent twice from it.
TEST_F(RawDataExportTest, OnlyThePlotsOwnPageSlotsAreSent) {
    doc->PagesPerPlot = 2;
    doc->ComputeRecordSizes();
    AddPlots({{{"WO", 12, 40}, {"LP", 8, 32, 0, 2}}, {{"WO", 5, 0, 0, 1, 0}}});
    Save("slots.qvd");
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    doc->PageList[7] = doc->PageList[0];
    ExportRawDataToDll(*doc, host);
    EXPECT_EQ(TreeRowsSent(), (std::vector<std::string>{"0WO", "1LP", "0WO"})) << presenter.LastText();
}

// A document of custom tree and plot fields: every tree call sees its own
// row's custom values and its own plot's custom text, where the lists the
// records point at are the plug-in's only way to them.
TEST_F(RawDataExportTest, TreeCallsCarryTheirRowsCustomValues) {
    doc->CustomTreeFieldsDefined = 2;
    doc->CustomTreeFieldInUse[0] = doc->CustomTreeFieldInUse[1] = 1;
    doc->CustomTreeFieldTypes[0] = 1;  // text
    doc->CustomTreeFieldTypes[1] = 0;  // number
    doc->CustomPlotFieldsDefined = 1;
    doc->CustomPlotFieldInUse[0] = 1;
    doc->CustomPlotFieldTypes[0] = 1;
    AddPlots({{{"WO", 12, 40, 0, 1, 0, "Cavity", 4.5}, {"LP", 8, 32, 0, 1, 0, "Fork", 7.25}},
              {{"WO", 14, 48, 0, 1, 0, "Snag", 2}}});
    ExportRawDataToDll(*doc, host);

    std::vector<std::string> got;
    for (const auto& c : Calls())
        if (c.rfind("tree ", 0) == 0) got.push_back(Field(c, "ct0") + " " + Field(c, "cv1") + " " + Field(c, "pt0"));
    EXPECT_EQ(got, (std::vector<std::string>{"Cavity 4.50 Bluff1", "Fork 7.25 Bluff1", "Snag 2.00 Bluff2"}))
        << presenter.LastText();
}

// Special convention 2 of a remeasurement marks a row whose sixth custom
// value is below 6.5 as a first measurement, and a marked row is data even
// with nothing else on it: such rows are sent, the page keeps its own marks.
TEST_F(RawDataExportTest, SmallTreeRowsOfARemeasurementConventionAreSent) {
    doc->SpecialConvention = 2;
    doc->RecordTypesInUse = 1;
    doc->CustomTreeFieldsDefined = 1;
    doc->CustomTreeFieldInUse[5] = 1;
    doc->CustomTreeFieldTypes[5] = 0;
    doc->CustomTreeDefaultValues[5] = 10.0;  // blank rows stay above the mark
    AddPlots({{{"WO", 12, 40}}});
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
    doc->TreeSpecies[3] = "LP";
    doc->CustomTreeValues[5][3] = 4.0;  // nothing else recorded on the row
    ASSERT_EQ(doc->WriteTreePage(doc->PageList[0]), 1);
    ExportRawDataToDll(*doc, host);
    EXPECT_EQ(TreeRowsSent(), (std::vector<std::string>{"0WO", "3LP"}));
    EXPECT_EQ(doc->TreeRecordType[3], 0);
}

// In a remeasurement of special convention 2 a row whose third custom field
// (a code list) holds "6" is a tree of the second measurement even with
// nothing else recorded on it: the plug-in gets it like any other tree.
TEST_F(RawDataExportTest, SecondMeasurementRowsOfARemeasurementConventionAreSent) {
    doc->SpecialConvention = 2;
    doc->RecordTypesInUse = 1;
    doc->CustomTreeFieldsDefined = 1;
    doc->CustomTreeFieldInUse[2] = 1;
    doc->CustomTreeFieldTypes[2] = 3;
    AddPlots({{{"WO", 12, 40}}});
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
    doc->TreeSpecies[4] = "LP";
    doc->CustomTreeTexts[2][4] = "6";
    doc->TreeSpecies[5] = "LP";
    doc->CustomTreeTexts[2][5] = "5";  // another code: no tree of the second measurement
    ASSERT_EQ(doc->WriteTreePage(doc->PageList[0]), 1);
    ExportRawDataToDll(*doc, host);
    EXPECT_EQ(TreeRowsSent(), (std::vector<std::string>{"0WO", "4LP"}));
}

// The cruise parameters carry the document's volume rules and plot-size
// option and the program's log settings, in the record's units.
TEST_F(RawDataExportTest, CruiseParametersCarryRulesAndLogSettings) {
    doc->SouthernDoyle = 1;
    doc->CubicVolumeRule = 2;
    doc->BoardFootRule = 1;
    doc->ScribnerApproximation = 1;
    doc->CubicBoltLength = 8.0f;
    doc->MissingHeightProcedure = 1;
    doc->MerchHeightAdjustment = 1;
    doc->DefaultNestedSizeCount = 2;
    doc->NestedSizeOption = 3;
    settings.LogsToFeet = 165;
    settings.LogsToFeetMetric = 50;
    settings.MaxLogs = 9;
    ExportRawDataToDll(*doc, host);
    ASSERT_FALSE(Calls().empty()) << presenter.LastText();
    const std::string init = Calls()[0];
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"doyle", "1"},      {"cubic", "2"},     {"bf", "1"},
                                                          {"scribner", "1"},   {"bolt", "8.00"},   {"logs", "165.0"},
                                                          {"logsm", "50.0"},   {"missing", "1"},   {"adjust", "1"},
                                                          {"maxlogs", "9"},    {"switching", "2"}, {"option", "3"}})
        EXPECT_EQ(Field(init, key), value) << key << ": " << init;
}

// The trim, piece length, price form and report switches, and the name
// tables, stand descriptor, polygon, groupings and default product the file
// information points at, as the plug-in reads them by offset.
TEST_F(RawDataExportTest, RecordsCarryTrimPriceReportsAndTheDocumentsTables) {
    doc->LengthSetting = 8.5f;
    doc->SawlogTrimDisposition = 3;
    doc->OutputOption3 = 1;
    doc->ReportWord = 0x25;
    doc->SpeciesLongNames[1] = "White_oak";
    doc->GradeNames[10] = "Grade11";
    doc->GradeCodes[0] = "LG_1";
    doc->DescriptorHeader = "Login\tOwner";
    doc->DescriptorRows[2] = "x\tOstrand";
    doc->GroupingNamesE[2] = "Upland";
    doc->DefaultProduct = 4;
    ExportRawDataToDll(*doc, host);
    ASSERT_FALSE(Calls().empty()) << presenter.LastText();
    const std::string init = Calls()[0];
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"pwpiece", "8.50"},      {"trim", "3"},          {"price", "1"},           {"reports", "37"},
             {"spname", "White_oak"}, {"grade", "Grade11"},   {"gradecode", "LG_1"},    {"keys", "Login\tOwner"},
             {"values3", "x\tOstrand"}, {"polygon", "1"},    {"groupingE", "Upland"}, {"product", "4"}})
        EXPECT_EQ(Field(init, key), value) << key << ": " << init;
}

// A tree's group record carries the document's price-table switch
// (separate grade prices by tree product) beside the group's price units.
TEST_F(RawDataExportTest, TreeGroupRecordCarriesThePriceTableSwitch) {
    AddPlots({{{"WO", 12, 40}, {"LP", 8, 32}}});
    for (const std::int16_t priceSwitch : {1, 0}) {
        doc->OutputOption3 = priceSwitch;
        std::remove(log.c_str());
        ExportRawDataToDll(*doc, host);
        int trees = 0;
        for (const std::string& c : Calls()) {
            if (c.rfind("tree ", 0) != 0) continue;
            ++trees;
            EXPECT_EQ(Field(c, "price313"), std::to_string(priceSwitch)) << c;
        }
        EXPECT_EQ(trees, 2) << presenter.LastText();
    }
}

// The per-group text tables, the groupings and the document's definition,
// pair and name tables, read by the plug-in at their offsets; a table left
// unset reads "(null)" or -9999.
TEST_F(RawDataExportTest, FileInformationCarriesGroupTextsGroupingsAndDocumentTables) {
    doc->GroupTexts1[7] = "Pulp7";
    doc->GroupTexts4[7] = "Saw7";
    doc->GroupTexts1[200] = "PulpAll";
    doc->GroupTexts5[7] = "\tPW7\tCT7";
    doc->GroupTexts6[7] = "Veneer\tNo.1";
    doc->GroupTexts7[7] = "VN\tN1";
    doc->GroupTexts8[7] = "010";
    doc->GroupTexts9[7] = "end9";
    doc->GroupTexts12[7] = "end12";
    doc->GroupingOfGroupA[7] = 3;
    doc->GroupingOfGroupE[7] = 12;
    doc->ComputeOptionWords = {4, 6, 8, 10, 20};
    doc->SiteIndexFunctionCoefficients[1][2] = 1.25f;
    doc->ExpandedSiteIndexFunctionNames[1] = "Carmean";
    doc->SiteIndexFunctionCodes1[1] = 17;
    doc->SiteIndexFunctionCodes2[1] = -4;
    doc->GradeFlags[10] = "1";
    doc->PairListA1[20] = "a1";
    doc->PairListA2[20] = "a2";
    doc->PairListB1[20] = "b1";
    doc->PairListB2[20] = "b2";
    doc->SpeciesFunction[1] = 42;
    doc->SpeciesVolumeFunctions[1] = -1;
    doc->SiteIndexFunctionNames[1] = "Monomolecular";
    doc->FunctionNames[3] = "Clark_profile";
    doc->SkipAlternatePlotBlock = 1;
    ExportRawDataToDll(*doc, host);
    doc->SkipAlternatePlotBlock = 0;
    ASSERT_FALSE(Calls().empty()) << presenter.LastText();
    const std::string init = Calls()[0];
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"pname1", "Pulp7"},          {"pname4", "Saw7"},           {"pname1all", "PulpAll"},
             {"pcodes", "\tPW7\tCT7"},     {"gcodes", "VN\tN1"},         {"gnames", "Veneer\tNo.1"},
             {"gkinds", "010"},            {"end9", "end9"},             {"end12", "end12"},
             {"pcodes2", "\tPW7\tCT7"},    {"gcodes2", "VN\tN1"},        {"gnames2", "Veneer\tNo.1"},
             {"gkinds2", "010"},           {"groupingA7", "3"},          {"groupingE7", "12"},
             {"sizes", "4,6,8,10,20"},     {"sicoef", "1.250"},          {"siname", "Carmean"},
             {"sicode1", "17"},            {"sicode2", "-4"},            {"gflag", "1"},
             {"pairA1", "a1"},             {"pairA2", "a2"},             {"pairB1", "b1"},
             {"pairB2", "b2"},             {"spfunc", "42"},             {"volfunc", "-1"},
             {"siform", "Monomolecular"}, {"funcname", "Clark_profile"}, {"kindflag", "1"}})
        EXPECT_EQ(Field(init, key), value) << key << ": " << init;
}

TEST_F(RawDataExportTest, StumpCruisePassesStumpHeightAndDiameterAndNoHeights) {
    doc->CruiseType = 3;
    AddPlots({{{"WO", 14, 1.5f, 16.0f}}});
    ExportRawDataToDll(*doc, host);
    std::string tree;
    for (const auto& c : Calls())
        if (c.rfind("tree ", 0) == 0) tree = c;
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(Field(tree, "h124"), "1.50");
    EXPECT_EQ(Field(tree, "h128"), "16.00");
    EXPECT_EQ(Field(tree, "hm"), "0.0");
}

TEST_F(RawDataExportTest, DocumentWithoutPlotsGetsInitialiseStrataAndTerminate) {
    doc->StratumNames = {"North"};
    doc->StratumAreas = {10.0};
    ExportRawDataToDll(*doc, host);
    EXPECT_EQ(Kinds(), "init stratum terminate ");
}

TEST_F(RawDataExportTest, PlotAnsweringMinusOneEndsThePlotsButNotTheExport) {
    AddPlots({{{"WO", 12, 40}}, {{"WO", 12, 40}}, {{"WO", 12, 40}}});
    setenv("QV_RAWDATA_PLOT_FAIL", "1", 1);
    ExportRawDataToDll(*doc, host);
    EXPECT_EQ(presenter.LastText(), kRawDataUnrecoverable);
    EXPECT_EQ(Kinds(), "init stratum plot tree plot terminate ");
}

TEST_F(RawDataExportTest, RefusedInitialiseSendsNothingMore) {
    AddPlots({{{"WO", 12, 40}}});
    setenv("QV_RAWDATA_INIT", "0", 1);
    ExportRawDataToDll(*doc, host);
    EXPECT_EQ(Kinds(), "init ");
    EXPECT_FALSE(RawDataModuleLoaded());
}

TEST_F(RawDataExportTest, NegativeTerminateShowsTheRunOutput) {
    struct Case {
        int result;
        std::string file, flags;
    };
    for (const Case& c : {Case{-1, "tables.xxx", " 0 0 1"}, Case{-5, "error.tab", " 1 1 1"},
                          Case{-6, "error.tab", " 1 1 0"}, Case{-7, "error.tab", " 1 -1 -1"}}) {
        shown.clear();
        setenv("QV_RAWDATA_TERMINATE", std::to_string(c.result).c_str(), 1);
        ExportRawDataToDll(*doc, host);
        ASSERT_EQ(shown.size(), 1u) << c.result;
        EXPECT_NE(shown[0].find(c.file + c.flags), std::string::npos) << shown[0];
    }
}

// A missing module, or one without a required entry, gets nothing and the
// user no message; the module that loaded is let go again.
TEST_F(RawDataExportTest, MissingModuleOrEntrySendsNothingAndSaysNothing) {
    for (const std::string& module : {std::string("NoSuchRawDataExport_x64.dll"), Module("noterminate")}) {
        SCOPED_TRACE(module);
        settings.RawDataExportDll = module;
        presenter.Clear();
        ExportRawDataToDll(*doc, host);
        EXPECT_EQ(presenter.Count(), 0u) << presenter.LastText();
        EXPECT_TRUE(Calls().empty());
        EXPECT_FALSE(RawDataModuleLoaded());
    }
}

TEST_F(RawDataExportTest, UnsavedChangesAskForTheSaveFirst) {
    doc->SetModifiedFlag(true);
    saveAnswer = false;
    ExportRawDataToDll(*doc, host);
    EXPECT_EQ(saveChecks, 1);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(RawDataExportTest, BatchOfThreePassesIndexesAndReopensTheOriginal) {
    settings.RawDataExportDll = Module("batch");
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        doc->TractId = "Batch" + std::to_string(i);
        paths.push_back(Save("batch" + std::to_string(i) + ".qvd"));
    }
    doc->TractId = "Original";
    const std::string original = Save("original.qvd");
    setenv("QV_RAWDATA_BATCH", (paths[0] + "|" + paths[1] + "|" + paths[2]).c_str(), 1);
    ExportRawDataToDll(*doc, host);

    std::vector<std::string> indexes, tracts;
    for (const auto& c : Calls())
        if (c.rfind("init ", 0) == 0) {
            indexes.push_back(Field(c, "index"));
            tracts.push_back(Field(c, "tract"));
        }
    EXPECT_EQ(indexes, (std::vector<std::string>{"0", "1", "10000002"})) << Kinds() << presenter.LastText();
    EXPECT_EQ(tracts, (std::vector<std::string>{"Batch0", "Batch1", "Batch2"}));
    EXPECT_EQ(doc->GetPathName(), original);
    EXPECT_EQ(doc->TractId, "Original");
    EXPECT_FALSE(RawDataModuleLoaded());
    EXPECT_EQ(AuditStage, 0);
}

TEST_F(RawDataExportTest, InvalidBatchEntryStopsBeforeAnyExport) {
    settings.RawDataExportDll = Module("batch");
    doc->TractId = "Original";
    const std::string original = Save("original.qvd");
    const std::string missing = original + ".gone";
    setenv("QV_RAWDATA_BATCH", (original + "|" + missing).c_str(), 1);
    ExportRawDataToDll(*doc, host);
    EXPECT_EQ(presenter.LastText(), "Input file " + missing + "is not a valid qvd document. Correct and resubmitt.");
    EXPECT_EQ(Kinds(), "batch ");
    EXPECT_EQ(doc->GetPathName(), original);
    EXPECT_FALSE(RawDataModuleLoaded());
}

TEST_F(RawDataExportTest, UnusableBatchListIsRefused) {
    settings.RawDataExportDll = Module("batch");
    ExportRawDataToDll(*doc, host);  // QV_RAWDATA_BATCH unset: the list call answers 0
    EXPECT_EQ(presenter.LastText(), kRawDataBatchSetupError);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(RawDataExportTest, TwoDocumentRunKeepsTheModuleBetweenItsStages) {
    AuditStage = 2;
    ExportRawDataToDll(*doc, host);
    EXPECT_TRUE(RawDataModuleLoaded());
    AuditStage = 3;
    ExportRawDataToDll(*doc, host);
    EXPECT_FALSE(RawDataModuleLoaded());
    std::vector<std::string> indexes;
    for (const auto& c : Calls())
        if (c.rfind("init ", 0) == 0) indexes.push_back(Field(c, "index"));
    EXPECT_EQ(indexes, (std::vector<std::string>{"0", "1"}));
}

}  // namespace
