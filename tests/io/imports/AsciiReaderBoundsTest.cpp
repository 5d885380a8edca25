// The reader at the edges of what a line, the document and its scratch files
// can hold: over-long lines, the stratum list's capacity, the plot and page
// bounds, and a failed import that leaves the document as it was.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "document/model/DocumentCapacities.h"
#include "tests/io/imports/ImportTestSupport.h"
#include "tests/support/RunCost.h"


namespace {

using qvtest::ImportTest;
using qvtest::kHeader;
using qvtest::TreeLine;

constexpr const char* kPlot = "Plot0 0.1 0.01\r\n";

std::string ErrorLine(unsigned record, const std::string& text) {
    return "Error @ Import file record " + std::to_string(record) + "\n      : " + text + "\n";
}

std::uintmax_t FileBytes(std::FILE* file) {
    std::fflush(file);
    struct stat st {};
    EXPECT_EQ(fstat(fileno(file), &st), 0);
    return static_cast<std::uintmax_t>(st.st_size);
}

// Everything a later save or read of the document shows of it.
struct DocumentState {
    std::string saved;  // the document file's bytes
    std::uint32_t plots = 0;
    std::uint32_t nextPage = 0;
    std::vector<std::string> strata;
    std::vector<double> areas;
    std::uint16_t stratumRecords = 0;
    std::string trees;  // species and dbh of every tree of every plot
    std::uintmax_t plotFileBytes = 0, pageFileBytes = 0;
};

class ImportBoundsTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        savedRunMode_ = RunMode;
        RunMode = 1;
        savePath_ = (qvtest::MakeTempDir("bounds") / "doc.qvd").string();
    }
    void TearDown() override {
        RunMode = savedRunMode_;
        ImportTest::TearDown();
    }

    DocumentState State() {
        DocumentState s;
        // The first save of a document names its template path; from then
        // on the bytes of one document are the same each time.
        EXPECT_EQ(doc->OnSaveDocument(savePath_), 1);
        EXPECT_EQ(doc->OnSaveDocument(savePath_), 1);
        s.saved = qvtest::ReadFileBytes(savePath_);
        s.plots = doc->PlotCount;
        s.nextPage = doc->NextPageNumber;
        s.strata = doc->StratumNames;
        s.areas = doc->StratumAreas;
        s.stratumRecords = doc->StratumRecordCount;
        for (std::uint32_t p = 0; p < doc->PlotCount; ++p) {
            EXPECT_EQ(doc->ReadPlotHeader(p), 1);
            s.trees += doc->PlotId + "/" + doc->StratumId + ":";
            for (std::size_t k = 0; k < doc->PageList.size() && doc->PageList[k] != 0xFFFFFFFFu; ++k) {
                EXPECT_EQ(doc->ReadTreePage(doc->PageList[k]), 1);
                for (std::size_t r = 0; r < doc->RowsPerPage; ++r)
                    s.trees += doc->TreeSpecies[r] + " " + std::to_string(doc->TreeDbh[r]) + ";";
            }
        }
        s.plotFileBytes = FileBytes(doc->PlotHeaderFile);
        s.pageFileBytes = FileBytes(doc->TreePageFile);
        return s;
    }

    void ExpectSameDocument(const DocumentState& before) {
        const DocumentState after = State();
        EXPECT_EQ(after.plots, before.plots);
        EXPECT_EQ(after.nextPage, before.nextPage);
        EXPECT_EQ(after.strata, before.strata);
        EXPECT_EQ(after.areas, before.areas);
        EXPECT_EQ(after.stratumRecords, before.stratumRecords);
        EXPECT_EQ(after.trees, before.trees);
        EXPECT_EQ(after.plotFileBytes, before.plotFileBytes);
        EXPECT_EQ(after.pageFileBytes, before.pageFileBytes);
        EXPECT_TRUE(after.saved == before.saved) << "saved documents differ";
    }

    // The reader's result on text, printing the processor time it took,
    // which stays below two seconds (on a loaded machine within what
    // CpuSecondsAllowed allows).
    int ImportWithinTwoSeconds(const std::string& text, const char* what) {
        const double start = qvtest::ThreadCpuSeconds();
        const auto run = Import(text);
        const double seconds = qvtest::ThreadCpuSeconds() - start;
        std::printf("%s read in %.3f s of processor time\n", what, seconds);
        EXPECT_EQ(run.errorText, "");
        EXPECT_LT(seconds, qvtest::CpuSecondsAllowed(2.0)) << what;
        return run.result;
    }

    std::string savePath_;
    int savedRunMode_ = 0;
};

// ------------------------------------------------------------------- lines

TEST_F(ImportBoundsTest, ALineLongerThanTheBufferIsOneRefusedRecord) {
    // The tail of the long line would read as a tree record of its own if
    // the line were taken in pieces.
    std::string longLine = TreeLine();
    longLine.resize(longLine.size() - 2);
    longLine += std::string(4000 - longLine.size() - 70, ' ');
    longLine += TreeLine("RO", "1", "14.0");
    longLine.resize(longLine.size() - 2);
    longLine.resize(4000, ' ');
    ASSERT_EQ(longLine.size(), 4000u);

    const auto run = Import(std::string(kHeader) + kPlot + longLine + "\r\n" + TreeLine());
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.errors, 1);
    EXPECT_EQ(run.errorText, ErrorLine(3, "Fatal error. Record is longer than 1511 characters."));
    EXPECT_EQ(run.info.linesRead, 3u);
    EXPECT_EQ(doc->PlotCount, 0u);
}

TEST_F(ImportBoundsTest, ALineOfExactlyTheBufferIsRead) {
    for (const char* end : {"\r\n", "\n", ""}) {
        doc->ResetDocumentDefaults(1);
        std::string plot = "Plot0 0.1 0.01";
        plot.resize(1511, ' ');
        const auto run = Import(std::string(kHeader) + plot + end);
        EXPECT_EQ(run.result, 0) << run.errorText;
        EXPECT_EQ(doc->PlotCount, 1u);
        EXPECT_EQ(run.info.linesRead, 2u);
    }
}

// ------------------------------------------------------------------ strata

TEST_F(ImportBoundsTest, ManyStratumLinesReadQuickly) {
    std::string text = kHeader;
    for (int i = 0; i < 50000; ++i) text += "@ STRATUM S" + std::to_string(i) + " 2.5\r\n";
    text += "@ STRATUM S17 4.5\r\n";
    ASSERT_EQ(ImportWithinTwoSeconds(text, "50000 stratum lines"), 0);
    ASSERT_GE(doc->StratumNames.size(), 50000u);
    const std::size_t first = doc->StratumNames.size() - 50000;  // S0
    EXPECT_EQ(doc->StratumNames[first + 17], "S17");
    EXPECT_EQ(doc->StratumAreas[first + 17], 4.5);
    EXPECT_EQ(doc->StratumAreas[first + 18], 2.5);
}

TEST_F(ImportBoundsTest, ManyStratumBlocksReadQuickly) {
    // Each block looks its stratum record up by name: a known one is taken
    // up again, also after a directive inside a block renamed it.
    std::string text = kHeader;
    for (int i = 0; i < 8000; ++i) {
        const std::string n = std::to_string(i);
        text += "??[ 0 S" + n + " 1.5\r\n?? 0 1 v" + n + "\r\n??]\r\n";
    }
    text += "??[ 0 S5 6.5\r\n??]\r\n";
    text += "??[ 0 S6 1.5\r\n@ STRATUM RENAMED\r\n??]\r\n??[ 0 RENAMED 8.5\r\n??]\r\n??[ 0 S6 9.5\r\n??]\r\n";
    doc->CustomStratumFieldsDefined = 1;  // the blocks' custom values are kept
    doc->CustomStratumFieldInUse[0] = 1;
    ASSERT_EQ(ImportWithinTwoSeconds(text, "8000 stratum blocks"), 0);
    ASSERT_EQ(doc->StratumRecordCount, 8001);
    ASSERT_EQ(doc->ReadStratumRecord(5, 0), 1);
    EXPECT_EQ(doc->StratumId, "S5");
    EXPECT_EQ(doc->StratumAcres, 6.5);
    EXPECT_EQ(doc->CustomStratumTexts[0], "v5");
    ASSERT_EQ(doc->ReadStratumRecord(6, 0), 1);
    EXPECT_EQ(doc->StratumId, "RENAMED");
    EXPECT_EQ(doc->StratumAcres, 8.5);
    ASSERT_EQ(doc->ReadStratumRecord(8000, 0), 1);
    EXPECT_EQ(doc->StratumId, "S6");
    EXPECT_EQ(doc->StratumAcres, 9.5);
}

TEST_F(ImportBoundsTest, AStratumBeyondTheListsCapacityIsFatal) {
    doc->StratumNames.assign(1, "Unknown");
    doc->StratumAreas.assign(1, 1.0);
    for (std::size_t i = 1; i + 1 < kStratumListCapacity; ++i) {
        doc->StratumNames.push_back("OLD" + std::to_string(i));
        doc->StratumAreas.push_back(1.0);
    }
    // One more name fills the list; a known name is still found; the next
    // new one has no room.
    const std::string text = std::string(kHeader) + "@ STRATUM LAST 3\r\n@ STRATUM OLD5 7\r\n" + kPlot +
                             TreeLine() + "@ STRATUM ONEMORE 2\r\n";
    const DocumentState before = State();
    const auto run = Import(text);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.errorText, ErrorLine(6, "Fatal error. The document cannot hold more than 65535 strata."));
    ExpectSameDocument(before);

    // Without the last line the file fills the list and is saved and opened again.
    const auto filled = Import(text.substr(0, text.rfind("@ STRATUM")));
    ASSERT_EQ(filled.result, 0) << filled.errorText;
    ASSERT_EQ(doc->StratumNames.size(), kStratumListCapacity);
    EXPECT_EQ(doc->StratumAreas[5], 7.0);
    ASSERT_EQ(doc->OnSaveDocument(savePath_), 1);
    doc->ResetDocumentDefaults(1);
    ASSERT_EQ(doc->OnOpenDocument(savePath_), 1);
    EXPECT_EQ(doc->StratumNames.size(), kStratumListCapacity);
    EXPECT_EQ(doc->StratumNames.back(), "LAST");
    EXPECT_EQ(doc->PlotCount, 1u);
}

// -------------------------------------------------- all or nothing

TEST_F(ImportBoundsTest, AFatalLineLeavesTheDocumentAsItWas) {
    ASSERT_EQ(ImportFixture("small_cruise.qvr").result, 0);
    // A stratum record whose custom values the failed file rewrites.
    ASSERT_EQ(Import(std::string(kHeader) + "??[ 0 UPLAND 80\r\n?? 0 1 before\r\n??]\r\n").result, 0);
    ASSERT_EQ(doc->StratumRecordCount, 1);
    const DocumentState before = State();
    const std::string customBefore = doc->CustomTractTexts[3];

    std::string text = kHeader;
    text += "/| 60| TractCustom | 3 1 changed\r\n";
    text += "@ STRATUM NEWONE 12\r\n@ SETACRESTO 999\r\n";
    text += "??[ 0 UPLAND 99\r\n?? 0 1 after\r\n??]\r\n??[ 0 FRESH 5\r\n??]\r\n";
    for (int p = 0; p < 3; ++p) {
        text += kPlot;
        text += "* NEWONE N" + std::to_string(p) + " -92.1 34.5\r\n";
        for (int t = 0; t < 25; ++t) text += TreeLine("RO", "1", "14.0");
    }
    text += "A B\r\n";
    const auto run = Import(text);
    ASSERT_EQ(run.result, 1);
    EXPECT_EQ(run.errorText,
              ErrorLine(10 + 3 * 27, "Fatal error. Unknown record type. Does not have the correct number of fields."));
    EXPECT_EQ(run.info.plotsRead, 3u);
    EXPECT_EQ(doc->CustomTractTexts[3], customBefore);
    ExpectSameDocument(before);
    ASSERT_EQ(doc->ReadStratumRecord(0, 0), 1);
    EXPECT_EQ(doc->StratumId, "UPLAND");
    EXPECT_EQ(doc->CustomStratumTexts[0], "before");

    // The same file without its fatal line imports whole.
    ASSERT_EQ(Import(text.substr(0, text.size() - 5)).result, 0);
    EXPECT_EQ(doc->PlotCount, before.plots + 3);
}

// ----------------------------------------------------- plots and pages

TEST_F(ImportBoundsTest, PlotsAndPagesBeyondTheDocumentsBoundsAreFatal) {
    ASSERT_EQ(ImportFixture("small_cruise.qvr").result, 0);
    const DocumentState before = State();
    const std::string more = std::string(kHeader) + kPlot + TreeLine() + kPlot + TreeLine() + kPlot + TreeLine();
    const auto path = qvtest::MakeTempDir("qvr") / "more.qvr";
    qvtest::WriteFileBytes(path, more);

    struct Case {
        const char* name;
        AsciiCruiseReadLimits limits;
        unsigned record;  // the third plot line; the third page is flushed at the end
        std::string message;
    };
    const Case cases[] = {
        {"plots", {before.plots + 2, kTreePageCapacity}, 6,
         "Fatal error. The document cannot hold more than " + std::to_string(before.plots + 2) + " plots."},
        {"pages", {kPlotCapacity, before.nextPage + 2}, 7,
         "Fatal error. The document cannot hold more than " + std::to_string(before.nextPage + 2) + " tree pages."},
    };
    for (const auto& c : cases) {
        const auto run = ImportFile(path.string(), &c.limits);
        EXPECT_EQ(run.result, 1) << c.name;
        EXPECT_EQ(run.errorText, ErrorLine(c.record, c.message)) << c.name;
        ExpectSameDocument(before);
    }
}

TEST_F(ImportBoundsTest, AScratchFileThatCannotGrowIsFatalAndChangesNothing) {
    ASSERT_EQ(ImportFixture("small_cruise.qvr").result, 0);
    const DocumentState before = State();
    // Each plot header and tree page of an import is written at once; on a
    // full disk the first of them fails.
    for (std::FILE** file : {&doc->TreePageFile, &doc->PlotHeaderFile}) {
        std::FILE* full = std::fopen("/dev/full", "r+b");
        ASSERT_NE(full, nullptr);
        std::FILE* kept = *file;
        *file = full;
        const auto run = Import(std::string(kHeader) + kPlot + TreeLine() + kPlot + TreeLine());
        *file = kept;
        std::fclose(full);
        EXPECT_EQ(run.result, 1);
        EXPECT_NE(run.errorText.find("Fatal error. The plot data could not be written."), std::string::npos)
            << run.errorText;
        ExpectSameDocument(before);
    }
}

TEST_F(ImportBoundsTest, ScratchBytesPerPlot) {
    // Figures for the notes: what a plot without trees and a plot with one
    // page of trees add to the scratch files (the first record of a file is
    // written short, so the figures are taken past it).
    ASSERT_EQ(Import(std::string(kHeader) + kPlot + TreeLine()).result, 0);
    const DocumentState start = State();
    ASSERT_EQ(Import(std::string(kHeader) + kPlot + kPlot).result, 0);
    const DocumentState bare = State();
    ASSERT_EQ(Import(std::string(kHeader) + kPlot + TreeLine() + kPlot + TreeLine()).result, 0);
    const DocumentState treed = State();
    const auto header = std::uintmax_t(doc->PlotRecordSize), page = std::uintmax_t(doc->TreePageSize);
    std::printf("scratch bytes per plot: %ju header without trees, %ju more per page of %u trees\n", header, page,
                static_cast<unsigned>(doc->RowsPerPage));
    EXPECT_EQ(bare.plotFileBytes - start.plotFileBytes, 2 * header);
    EXPECT_EQ(bare.pageFileBytes, start.pageFileBytes);
    EXPECT_EQ(treed.plotFileBytes - bare.plotFileBytes, 2 * header);
    EXPECT_EQ(treed.pageFileBytes - bare.pageFileBytes, 2 * page);
}

}  // namespace
