// Appending a list of ASCII cruise files: plots of every file join the
// document, its strata the stratum list; a file that cannot be opened or
// read withdraws the whole call's plots.
#include <algorithm>

#include "io/imports/CruiseFileAppend.h"
#include "io/imports/ImportHost.h"
#include "platform/StringTable.h"
#include "tests/io/imports/ImportTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using qvtest::FixturePath;
using qvtest::ImportTest;
using qvtest::kHeader;
using qvtest::TreeLine;

struct RecordingHost : ImportHost {
    int cleared = 0;
    std::vector<std::string> shown;
    void ClearOutputView() override { ++cleared; }
    void ShowOutputFile(const std::string& path, int errors) override {
        if (errors == 1) shown.push_back(path);
    }
};

class AppendTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        // The species codes of the files read here.
        const char* codes[] = {"RO", "LP", "SG", "HI", "WO"};
        for (std::size_t i = 0; i < 5; ++i) doc->SpeciesCodes[i] = codes[i];
        qvtest::NameFixtureCategories(*doc);
        SetImportHost(&host);
        dir = qvtest::MakeTempDir("append");
    }
    void TearDown() override {
        SetImportHost(nullptr);
        ImportTest::TearDown();
    }
    // A file of one plot per stratum name given, each with one tree.
    std::string Write(const std::string& name, const std::vector<std::string>& strata,
                      const std::string& species = "WO") {
        std::string text = kHeader;
        for (std::size_t i = 0; i < strata.size(); ++i)
            text += "Plot0 0.1 0.01\r\n*  " + strata[i] + " Q" + std::to_string(i) + " 0 0 X 0\r\n" +
                    TreeLine(species);
        const auto path = dir / name;
        qvtest::WriteFileBytes(path, text);
        return path.string();
    }
    bool HasStratum(const std::string& name) const {
        return std::find(doc->StratumNames.begin(), doc->StratumNames.end(), name) != doc->StratumNames.end();
    }

    RecordingHost host;
    qvtest::RecordingPresenter boxes;
    std::filesystem::path dir;
};

TEST_F(AppendTest, EveryFileJoinsTheDocumentWithItsStrata) {
    const std::string first = FixturePath("small_cruise.qvr");
    const std::string second = Write("two.qvr", {"ridge", "upland"});
    ASSERT_EQ(AppendCruiseTextFiles(*doc, {first, second}), 0);
    EXPECT_EQ(doc->PlotCount, 14u);
    // The fixture's stratum-case rule (upper case) applies to the names of the second file.
    EXPECT_TRUE(HasStratum("RIDGE"));
    EXPECT_TRUE(HasStratum("UPLAND"));
    EXPECT_FALSE(HasStratum("ridge"));
    EXPECT_EQ(std::count(doc->StratumNames.begin(), doc->StratumNames.end(), "UPLAND"), 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(host.cleared, 1);
    EXPECT_TRUE(host.shown.empty());
    // The error file holds only its closing form feed.
    EXPECT_EQ(qvtest::ReadFileBytes(doc->WorkFilePath("error.tab")), "\f");
}

// A file that fails, late in the list, takes back the plots of the files
// before it too; the caller's document keeps its own plots.
TEST_F(AppendTest, FailingFileWithdrawsTheWholeCallsPlots) {
    const std::string own = Write("own.qvr", {"A"});
    ASSERT_EQ(AppendCruiseTextFiles(*doc, {own}), 0);
    ASSERT_EQ(doc->PlotCount, 1u);
    const std::string two = Write("two.qvr", {"B", "C"});
    const std::string missing = (dir / "missing.qvr").string();
    const std::string fatal = FixturePath("fatal/tree_before_plot.qvr");
    struct Case {
        std::string third;
        std::string message;
        std::size_t boxes;  // the fatal error's line also brings the data-error message
    };
    for (const Case& c : {Case{fatal, LoadStringResource(kMsgIdAsciiReadFailed), 3},
                          Case{missing, LoadStringResource(kMsgIdCannotOpenAsciiFile), 2}}) {
        boxes.Clear();
        ASSERT_EQ(AppendCruiseTextFiles(*doc, {two, own, c.third}), 0) << c.third;
        EXPECT_EQ(doc->PlotCount, 1u) << c.third;
        ASSERT_EQ(boxes.Count(), c.boxes) << c.third;
        EXPECT_EQ(boxes.Boxes()[0].type & MB_TYPEMASK, MB_OKCANCEL);  // the append warning
        EXPECT_EQ(boxes.Boxes()[1].text, c.message);
        EXPECT_EQ(boxes.Boxes()[1].type & MB_TYPEMASK, MB_OK);
        ASSERT_EQ(doc->ReadPlotHeader(0), 1);
        EXPECT_EQ(doc->StratumId, "A");
    }
}

TEST_F(AppendTest, CancelledWarningAppendsNothing) {
    ASSERT_EQ(AppendCruiseTextFiles(*doc, {Write("one.qvr", {"A"})}), 0);
    boxes.QueueAnswer(IDCANCEL);
    ASSERT_EQ(AppendCruiseTextFiles(*doc, {Write("two.qvr", {"B"})}), 0);
    EXPECT_EQ(doc->PlotCount, 1u);
    EXPECT_EQ(boxes.LastText(), LoadStringResource(kMsgIdAppendWarning));
}

TEST_F(AppendTest, DataErrorsAreReportedAndShown) {
    ASSERT_EQ(AppendCruiseTextFiles(*doc, {FixturePath("errors/33079.qvr")}), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), LoadStringResource(kMsgIdInputErrors));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0], doc->WorkFilePath("error.tab"));
    const std::string errors = qvtest::ReadFileBytes(host.shown[0]);
    EXPECT_NE(errors.find("Error @ Import file record"), std::string::npos);
    EXPECT_EQ(errors.back(), '\f');
}

// Codes the species code list lacks are named once for the whole call, with
// the trees of every file that carry them, in a message and in the shown
// error file at the first such tree.
TEST_F(AppendTest, SpeciesCodesTheListLacksAreNamedOnceWithTheirTrees) {
    ASSERT_EQ(AppendCruiseTextFiles(*doc, {Write("one.qvr", {"A", "B"}, "XX"), Write("two.qvr", {"C"}, "XX"),
                                           Write("three.qvr", {"D"})}),
              0);
    ASSERT_EQ(doc->PlotCount, 4u);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "The imported trees carry species codes that are not in the document's species code list: XX (3 "
              "trees). Add them to the species code list (or open the template the cruise was made with) before a "
              "run.");
    EXPECT_EQ(boxes.LastText(), LoadStringResource(kMsgIdInputErrors));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(qvtest::ReadFileBytes(host.shown[0]),
              "Error @ Plot 1, Page 1, Record 1\n      : Species code XX is not in the species code list; 3 trees "
              "carry it. A run computes no volume for them.\n\f");
}

// A plot header holds as many page slots as the document has pages per
// plot; a slot past them is whatever an earlier plot left in memory, so its
// trees are not counted again.
TEST_F(AppendTest, UnlistedSpeciesCountOnlyEachPlotsOwnPages) {
    doc->PagesPerPlot = 2;
    doc->ComputeRecordSizes();
    ASSERT_EQ(AppendCruiseTextFiles(*doc, {Write("one.qvr", {"A", "B", "C"}, "XX")}), 0);
    ASSERT_EQ(doc->PagesPerPlot, 2);
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    doc->PageList[7] = doc->PageList[0];
    const std::string text = ReportUnlistedSpecies(*doc, 0, nullptr, nullptr);
    EXPECT_NE(text.find("XX (3 trees)"), std::string::npos) << text;
}

TEST_F(AppendTest, ErrorFileThatCannotBeMadeStopsAtOnce) {
    // The Work folder replaced by a regular file: no error file can be made below it.
    const std::string work = doc->WorkFilePath("error.tab");
    const auto folder = std::filesystem::path(work).parent_path();
    const auto kept = folder.string() + ".kept";
    std::filesystem::rename(folder, kept);
    qvtest::WriteFileBytes(folder, "x");
    const int result = AppendCruiseTextFiles(*doc, {Write("one.qvr", {"A"})});
    std::filesystem::remove(folder);
    std::filesystem::rename(kept, folder);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(doc->PlotCount, 0u);
    EXPECT_EQ(boxes.LastText(), LoadStringResource(kMsgIdNoImportErrorFile));
}

}  // namespace
