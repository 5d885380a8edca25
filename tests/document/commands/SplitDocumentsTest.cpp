// Splitting a cruise into one document per stratum, plot id, custom plot
// value or crew: which plots each file holds, its name and tract area, the
// batch folders, and that the open document and existing files survive
// cancels and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/file/CruiseTextRewrite.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/commands/SplitDocuments.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/document/WindowRecorder.h"
#include "tests/io/CruiseFixture.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

using qvtest::ScriptedFactory;

TEST(SplitHelpers, SanitizeFileNameDropsEveryForbiddenCharacter) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"North", "North"},
        {"a\\b/c:d*e?f\"g<h>i|j", "abcdefghij"},
        {"+@!#%^&={}~`[]$',  ", ""},
        {"Stand 7, east", "Stand7east"},
        {"x.y-z_1", "x.y-z_1"},
    };
    for (const auto& c : cases) EXPECT_EQ(SanitizeFileName(c.in), c.out) << c.in;
}

TEST(SplitHelpers, SubFolderOfTheCallerIsOneName) {
    EXPECT_TRUE(IsSingleFolderName("Run7"));
    for (const char* bad : {"", ".", "..", "a/b", "..\\up", "/abs"}) EXPECT_FALSE(IsSingleFolderName(bad)) << bad;
}

TEST(SplitHelpers, CountSplitValueCountsExactCaseAndEmptyAsUnknown) {
    std::vector<std::string> values{"Unknown"};
    std::vector<std::uint32_t> counts{0};
    for (const char* v : {"A", "", "a", "A", "Unknown"}) CountSplitValue(values, counts, v);
    EXPECT_EQ(values, (std::vector<std::string>{"Unknown", "A", "a"}));
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{2, 2, 1}));
}

class SplitDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRunMode_ = RunMode;
        savedRoot_ = DocumentRoot;
        RunMode = 0;
        root = qvtest::MakeTempDir("split");
        DocumentRoot = root.string();
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        qvtest::BuildSmallCruise(*doc);
        doc->TractId = "Miller Creek 14";
        qvtest::ShapeCruiseForSplits(*doc);
        doc->SetPathName((root / "Tract7.qvd").string());
        doc->SetModifiedFlag(false);
        out = root / "out";
        fs::create_directories(out);
    }
    void TearDown() override {
        RunMode = savedRunMode_;
        DocumentRoot = savedRoot_;
        SplitBatchMode = 0;
    }

    // The dialog answered with these choices and the folder `out`.
    std::function<int(ISaveByStratum&)> Choose(int choice, int estimate, int field = 0, int replaceName = 0) {
        return [=, this](ISaveByStratum& d) {
            dialogFolder = d.folder;
            offeredFields = d.customFieldNames;
            d.folder = out.string();
            d.splitChoice = choice;
            d.estimateArea = estimate;
            d.customField = d.customFieldIndexes.empty() ? -1 : d.customFieldIndexes[static_cast<std::size_t>(field)];
            d.replaceTractName = replaceName;
            return static_cast<int>(IDOK);
        };
    }

    struct Output {
        std::uint32_t plots = 0;
        double tractArea = 0.0;
        std::string tractName;
        std::vector<std::string> plotIds;
    };
    // Read in a document of its own, beside the open one.
    static Output Open(const fs::path& path) {
        PrivateDocument reader;
        CQuorvelDoc& d = reader.doc();
        Output o;
        EXPECT_EQ(d.OnOpenDocument(path.string()), 1) << path;
        o.plots = d.PlotCount;
        o.tractArea = d.TractArea;
        o.tractName = d.TractId;
        for (std::uint32_t p = 0; p < d.PlotCount; ++p) {
            EXPECT_EQ(d.ReadPlotHeader(p), 1);
            o.plotIds.push_back(d.PlotId);
        }
        return o;
    }
    std::vector<std::string> FilesIn(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void ExpectOpenDocumentUnchanged() {
        EXPECT_EQ(doc->SaveFilter, 0);
        EXPECT_EQ(doc->TractArea, 100.0);
        EXPECT_EQ(doc->TractId, "Miller Creek 14");
        EXPECT_EQ(doc->PlotCount, 12u);
        EXPECT_FALSE(doc->IsModified());
        for (const auto& list : doc->SplitValueLists) EXPECT_TRUE(list.empty());
    }

    qvtest::InstanceFolders folders_;
    qvtest::RecordingPresenter presenter_;
    fs::path root, out;
    std::unique_ptr<CQuorvelDoc> doc;
    std::string dialogFolder;
    std::vector<std::string> offeredFields;
    int savedRunMode_ = 0;
    std::string savedRoot_;
};

TEST_F(SplitDocumentsTest, StratumSplitWithEstimatedAreasWritesUnknownFirstThenByFirstPlot) {
    ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), Choose(0, 1, 0, 1));
    ASSERT_TRUE(RunDocumentCommand(*doc, kSaveByStratumCommand));
    EXPECT_EQ(dialogFolder, root.string() + "/Qvd_Docs");
    EXPECT_EQ(offeredFields, (std::vector<std::string>{"Aspect", "Slope"}));
    EXPECT_EQ(presenter_.LastText(),
              "Please verify that the tract acres, and other cruise parameters are correct for each file created.");
    EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"B_2.qvd", "NORTH_3.qvd", "Unknown_1.qvd"}));

    const struct {
        const char* file;
        std::uint32_t plots;
        double area;
        const char* firstPlot;
        const char* tractName;
    } expected[] = {
        {"Unknown_1.qvd", 3, 25.0, "104", "Unknown"},
        {"B_2.qvd", 3, 25.0, "101", "B"},
        {"NORTH_3.qvd", 6, 50.0, "107", "NORTH"},
    };
    for (const auto& e : expected) {
        const Output o = Open(out / e.file);
        EXPECT_EQ(o.plots, e.plots) << e.file;
        EXPECT_DOUBLE_EQ(o.tractArea, e.area) << e.file;
        EXPECT_EQ(o.tractName, e.tractName) << e.file;
        ASSERT_FALSE(o.plotIds.empty());
        EXPECT_EQ(o.plotIds[0], e.firstPlot) << e.file;
    }
    ExpectOpenDocumentUnchanged();
    EXPECT_EQ(doc->SplitOptions, 0) << "the replace choices live in the written files only";
}

TEST_F(SplitDocumentsTest, AreasWithoutEstimateFollowTheSplitKind) {
    const struct {
        int choice;
        const char* file;
        double area;
    } cases[] = {
        {0, "B_2.qvd", 30.0},       // the stratum's own area
        {1, "101_1.qvd", 100.0},    // a plot-id file keeps the tract area
    };
    for (const auto& c : cases) {
        fs::remove_all(out);
        fs::create_directories(out);
        ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), Choose(c.choice, 0));
        ASSERT_EQ(SaveSplitDocuments(*doc, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 1) << presenter_.LastText();
        EXPECT_DOUBLE_EQ(Open(out / c.file).tractArea, c.area) << c.file;
    }
}

TEST_F(SplitDocumentsTest, CustomColumnSplitPutsPlotsWithoutAValueInTheUnknownFile) {
    ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), Choose(2, 1, 0));
    ASSERT_EQ(SaveSplitDocuments(*doc, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 1) << presenter_.LastText();
    std::map<std::string, std::uint32_t> plots;
    for (const std::string& name : FilesIn(out)) plots[name] = Open(out / name).plots;
    EXPECT_EQ(plots, (std::map<std::string, std::uint32_t>{{"Ridge_1.qvd", 5}, {"Flat_2.qvd", 4}, {"Unknown_3.qvd", 3}}));
}

TEST_F(SplitDocumentsTest, CrewCommandsGroupIgnoringCaseAndKeepTheTractArea) {
    int crewDialogs = 0;
    ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), [&](ISaveByStratum& d) {
        crewDialogs += d.crewSplit;
        d.folder = out.string();
        return static_cast<int>(IDOK);
    });
    ASSERT_TRUE(RunDocumentCommand(*doc, kSaveByCruiserCommand));
    EXPECT_EQ(crewDialogs, 1);
    EXPECT_EQ(doc->SplitByPerson, 0);
    EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"JB_1.qvd", "UNKNOWN_2.qvd"}));
    EXPECT_EQ(Open(out / "JB_1.qvd").plots, 8u);
    const Output unknown = Open(out / "UNKNOWN_2.qvd");
    EXPECT_EQ(unknown.plots, 4u);
    EXPECT_DOUBLE_EQ(unknown.tractArea, 100.0);
}

TEST_F(SplitDocumentsTest, AuditorSplitIsOnlyOfferedInAnAuditCruise) {
    CCmdUI ui(kSaveByAuditorCommand);
    UpdateDocumentCommand(*doc, ui);
    EXPECT_FALSE(ui.IsEnabled());
    doc->AlternateMeasurement = 2;
    CCmdUI audit(kSaveByAuditorCommand);
    UpdateDocumentCommand(*doc, audit);
    EXPECT_TRUE(audit.IsEnabled());
}

TEST_F(SplitDocumentsTest, BatchModesChooseFolderNamesAndAreas) {
    // Mode 2: the instance's own fixed folder, emptied first; each stratum its own area.
    const fs::path fixed = root / "Qvd_Docs" / (InstanceFilePrefix + kSplitBatchFolderName);
    fs::create_directories(fixed);
    std::ofstream(fixed / "stale.qvd") << "old";
    std::vector<std::string> paths, values;
    int areaFlag = 7;
    std::string folder, sub;
    SplitBatchMode = 2;
    ASSERT_EQ(SaveSplitDocuments(*doc, &paths, &areaFlag, &folder, &sub, &values, 0), 1);
    EXPECT_EQ(SplitBatchMode, 1);
    EXPECT_EQ(areaFlag, 0);
    EXPECT_EQ(folder, fixed.string() + "/");
    EXPECT_EQ(values, (std::vector<std::string>{"Unknown", "B", "NORTH"}));
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[1], (fixed / "B_2_1.qvd").string());
    EXPECT_FALSE(fs::exists(fixed / "stale.qvd"));
    EXPECT_TRUE(presenter_.Boxes().empty()) << "batch splits say nothing on success";
    EXPECT_DOUBLE_EQ(Open(paths[0]).tractArea, 1.0) << "no stratum entry: 1.0";
    EXPECT_DOUBLE_EQ(Open(paths[1]).tractArea, 30.0);
    EXPECT_DOUBLE_EQ(Open(paths[2]).tractArea, 55.0);

    // Mode 3: a new folder name handed back.
    paths.clear();
    SplitBatchMode = 3;
    ASSERT_EQ(SaveSplitDocuments(*doc, &paths, &areaFlag, &folder, &sub, nullptr, -1), 1);
    EXPECT_EQ(sub.size(), 36u);
    EXPECT_EQ(folder, (root / "Qvd_Docs" / sub).string() + "/");
    EXPECT_EQ(paths.size(), 3u);

    // Mode 4 takes one folder name only.
    for (const char* bad : {"..", "a/b"}) {
        paths.clear();
        sub = bad;
        SplitBatchMode = 4;
        EXPECT_EQ(SaveSplitDocuments(*doc, &paths, &areaFlag, &folder, &sub, nullptr, -1), 0) << bad;
        EXPECT_TRUE(paths.empty());
    }
    ExpectOpenDocumentUnchanged();
}

TEST_F(SplitDocumentsTest, KeepAreaRuleLeavesASingleStratumTheTractArea) {
    for (std::uint32_t p = 0; p < 12; ++p) {
        ASSERT_EQ(doc->ReadPlotHeader(p), 1);
        doc->StratumId = "B";
        ASSERT_EQ(doc->WritePlotHeader(p), 1);
    }
    const struct {
        int mode;
        double area;
    } cases[] = {{2, 100.0}, {-4, 100.0}, {4, 30.0}};
    for (const auto& c : cases) {
        std::vector<std::string> paths;
        std::string sub = "Run7";
        SplitBatchMode = c.mode;
        ASSERT_EQ(SaveSplitDocuments(*doc, &paths, nullptr, nullptr, &sub, nullptr, -1), 1);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(fs::path(paths[0]).filename(), "B_1.qvd");
        EXPECT_DOUBLE_EQ(Open(paths[0]).tractArea, c.area) << c.mode;
    }
}

TEST_F(SplitDocumentsTest, ValuesOfForbiddenCharactersOnlyAreNamedUnknownTwoAndThree) {
    for (std::uint32_t p = 0; p < 12; ++p) {
        ASSERT_EQ(doc->ReadPlotHeader(p), 1);
        doc->StratumId = p < 4 ? "<>" : p < 8 ? "??" : "A";
        ASSERT_EQ(doc->WritePlotHeader(p), 1);
    }
    ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), Choose(0, 1));
    ASSERT_EQ(SaveSplitDocuments(*doc, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 1);
    EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"A_3.qvd", "Unknown2_1.qvd", "Unknown3_2.qvd"}));
}

TEST_F(SplitDocumentsTest, CancelAndUnwritableFolderLeaveEverythingAsItWas) {
    doc->SplitOptions = 2;
    {
        ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(),
                                            [](ISaveByStratum&) { return static_cast<int>(IDCANCEL); });
        EXPECT_EQ(SaveSplitDocuments(*doc, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 0);
    }
    EXPECT_EQ(doc->SplitOptions, 2);
    EXPECT_TRUE(presenter_.Boxes().empty());

    // A folder below a regular file: the first file fails, nothing more is tried.
    std::ofstream(root / "blocker") << "x";
    ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), [&](ISaveByStratum& d) {
        d.folder = (root / "blocker" / "sub").string();
        d.replaceTractName = 1;
        return static_cast<int>(IDOK);
    });
    EXPECT_EQ(SaveSplitDocuments(*doc, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 0);
    ASSERT_EQ(presenter_.Count(), 1u);
    EXPECT_EQ(presenter_.LastText(), "Unable to create an archive file");
    EXPECT_EQ(doc->SplitOptions, 2);
    ExpectOpenDocumentUnchanged();
}

TEST_F(SplitDocumentsTest, AnExistingFileIsReplacedWhole) {
    std::ofstream(out / "B_2.qvd") << std::string(100000, 'x');
    ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), Choose(0, 1));
    ASSERT_EQ(SaveSplitDocuments(*doc, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 1);
    EXPECT_EQ(Open(out / "B_2.qvd").plots, 3u);
    EXPECT_EQ(FilesIn(out).size(), 3u) << "no temporary file stays behind";
}

// The files are written behind a wait cursor that ends before any message;
// a silent batch split shows none.
TEST_F(SplitDocumentsTest, SplitWorksBehindAWaitCursorThatEndsBeforeItsMessages) {
    {
        qvtest::WindowRecorder window(presenter_);
        ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), Choose(0, 1));
        ASSERT_TRUE(RunDocumentCommand(*doc, kSaveByStratumCommand));
        EXPECT_EQ(window.cursor, (std::vector<bool>{true, false}));
        EXPECT_EQ(window.boxesUnderCursor, 0u);
        EXPECT_EQ(presenter_.Count(), 1u);
    }
    {
        qvtest::WindowRecorder window(presenter_);
        ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), Choose(0, 1));
        out = root / "missing";
        ASSERT_TRUE(RunDocumentCommand(*doc, kSaveByStratumCommand));
        EXPECT_EQ(presenter_.LastText(), "Unable to create an archive file");
        EXPECT_EQ(window.cursor, (std::vector<bool>{true, false}));
        EXPECT_EQ(window.boxesUnderCursor, 0u);
    }
    {
        qvtest::WindowRecorder window(presenter_);
        QuietFlag = 1;
        SplitBatchMode = 2;
        std::vector<std::string> paths;
        EXPECT_EQ(SaveSplitDocuments(*doc, &paths, nullptr, nullptr, nullptr, nullptr, -1), 1);
        QuietFlag = 0;
        EXPECT_FALSE(paths.empty());
        EXPECT_TRUE(window.cursor.empty());
    }
}

}  // namespace
