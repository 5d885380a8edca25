// The output view's page index, page reading and error-line model.
#include "app/OutputPages.h"

#include <gtest/gtest.h>

#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

std::string WriteFixture(const std::string& name, const std::string& bytes) {
    const auto path = qvtest::MakeTempDir("pages") / name;
    qvtest::WriteFileBytes(path, bytes);
    return path.string();
}

std::string Repeat(const std::string& unit, int count) {
    std::string text;
    text.reserve(unit.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

struct IndexCase {
    const char* name;
    std::string bytes;
    OutputPageIndex::LoadResult result;
    int pages;
    int lines;
    std::int64_t lastOffset;     // text offset of the last page
    std::string lastFirstLine;   // first line drawn on the last page ("" when none is read)
    std::size_t lastDrawnLines;  // lines read for the last page
    bool limitMessage;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class PageIndexTable : public ::testing::TestWithParam<IndexCase> {};

TEST_P(PageIndexTable, IndexesPagesAtFormFeeds) {
    const IndexCase& c = GetParam();
    qvtest::RecordingPresenter presenter;
    const std::string path = WriteFixture(std::string(c.name) + ".txt", c.bytes);
    OutputPageIndex index;
    EXPECT_EQ(index.Load(path), c.result);
    EXPECT_EQ(index.PageCount(), c.pages);
    EXPECT_EQ(index.LineCount(), c.lines);
    ASSERT_GT(index.PageCount(), 0);
    const OutputPageEntry& last = *index.Page(index.PageCount());
    EXPECT_EQ(last.textOffset, c.lastOffset);
    const OutputPageLines drawn = ReadPageLines(path, last);
    EXPECT_EQ(drawn.lines.size(), c.lastDrawnLines);
    if (!drawn.lines.empty()) {
        EXPECT_EQ(drawn.lines.front(), c.lastFirstLine);
    }
    EXPECT_EQ(presenter.Count(), c.limitMessage ? 1u : 0u);
    if (c.limitMessage) {
        EXPECT_EQ(presenter.LastText(), kOutputLimitMessage);
    }
}

const std::string kLongLine(200, 'x');

INSTANTIATE_TEST_SUITE_P(
    OutputPages, PageIndexTable,
    ::testing::Values(
        IndexCase{"NoFormFeed", "one\ntwo\nthree\n", OutputPageIndex::LoadResult::Loaded, 1, 3, 0, "one", 3, false},
        // The leading form feed stays part of the first page's first line.
        IndexCase{"FormFeedFirst", "\fone\ntwo\n", OutputPageIndex::LoadResult::Loaded, 1, 2, 0, "\fone", 2, false},
        // "\f\n" begins a page whose first drawn line is empty.
        IndexCase{"FormFeedLine", "a\nb\n\f\nc\n", OutputPageIndex::LoadResult::Loaded, 2, 4, 5, "", 2, false},
        // A closing form feed (the error file's, the report's) starts no
        // blank last page; a blank page between two others stays.
        IndexCase{"ClosingFormFeed", "Error @\n      : bad\n\f", OutputPageIndex::LoadResult::Loaded, 1, 2, 0,
                  "Error @", 2, false},
        IndexCase{"ClosingFormFeedLine", "T\n\f\r\n", OutputPageIndex::LoadResult::Loaded, 1, 1, 0, "T", 1, false},
        IndexCase{"BlankPageBetween", "a\n\f\n\fb\n", OutputPageIndex::LoadResult::Loaded, 3, 3, 5, "b", 1, false},
        // A long line is one line, drawn whole.
        IndexCase{"LongLine", kLongLine + "\nnext\n", OutputPageIndex::LoadResult::Loaded, 1, 2, 0, kLongLine, 2, false},
        IndexCase{"Lines31999", Repeat("l\n", 31999), OutputPageIndex::LoadResult::Loaded, 1, 31999, 0, "l", 31999,
                  false},
        // The 32000th line is refused: the page ends before it.
        IndexCase{"Lines32000", Repeat("l\n", 32000), OutputPageIndex::LoadResult::LimitReached, 1, 32000, 0, "l",
                  31999, true},
        IndexCase{"Pages1500", "p\n" + Repeat("\fp\n", 1499), OutputPageIndex::LoadResult::Loaded, 1500, 1500,
                  2 + 3 * 1498 + 1, "p", 1, false},
        // The 1501st page is refused: it stays in the index without lines.
        IndexCase{"Pages1501", "p\n" + Repeat("\fp\n", 1500), OutputPageIndex::LoadResult::LimitReached, 1501, 1501,
                  2 + 3 * 1499 + 1, "", 0, true}),
    [](const ::testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

TEST(OutputPages, MissingFileLeavesAnEmptyIndex) {
    OutputPageIndex index;
    EXPECT_EQ(index.Load((qvtest::TestRoot() / "absent.tab").string()), OutputPageIndex::LoadResult::NotOpened);
    EXPECT_EQ(index.PageCount(), 0);
    EXPECT_EQ(index.Page(1), nullptr);
}

TEST(OutputPages, ScreenFontHeightFollowsCharactersPerInch) {
    EXPECT_EQ(ScreenFontHeight(10), -220);
    EXPECT_EQ(ScreenFontHeight(12), -183);
    EXPECT_EQ(ScreenFontHeight(14), -157);
}

TEST(OutputPages, WindowTitleNamesTheTemplateOnce) {
    EXPECT_EQ(RefreshedWindowTitle("small.qvd - Quorvel Program", "C:\\T\\std.qvt"),
              "small.qvd - Quorvel Program x64 - Template: std.qvt");
    EXPECT_EQ(RefreshedWindowTitle("small.qvd - Quorvel Program x64 - Template: old.qvt", "/t/new.qvt"),
              "small.qvd - Quorvel Program x64 - Template: new.qvt");
    // The title a batch export leaves on an untitled window keeps its name
    // and gets one template mark.
    EXPECT_EQ(RefreshedWindowTitle("Quorvel_x64 - Ostrand Solutions Quorvel Program_x64 - Template:", ""),
              "Quorvel_x64 - Ostrand Solutions Quorvel Program_x64 - Template: ");
}

// ---- error lines ----

struct ParseCase {
    const char* line;
    int plot, page, record;
};

TEST(ErrorLines, ParseErrorLineReadsPlotPageAndRecord) {
    const ParseCase cases[] = {
        {"Error @ Plot 12, Page 2, Record 7", 12, 2, 7},
        {"----- @ Plot 12, Page 2, Record 7", 12, 2, 7},   // visited
        {"Error @ Plot 12", 12, -1, -1},                   // four pieces
        {"Error @ Stratum 12, Page 2, Record 7", -1, -1, -1},  // wrong keyword
        {"Error @ pLoT 3, page 4, RECORD 5", 3, 4, 5},     // any case
        {"Error @ Plot 3, Tree 4, Record 5", 3, -1, -1},
        {"Error @ Import file record 19", -1, -1, -1},
        {"Error @", -1, -1, -1},
        {"      : Dbh is missing.", -1, -1, -1},
    };
    for (const ParseCase& c : cases) {
        QuorvelErrorBlock block;
        block.top = 5;
        block.fileOffset = 9;
        ParseErrorLine(block, c.line);
        EXPECT_EQ(block.plot, c.plot) << c.line;
        EXPECT_EQ(block.page, c.page) << c.line;
        EXPECT_EQ(block.record, c.record) << c.line;
        EXPECT_EQ(block.top, 0) << c.line;
        EXPECT_EQ(block.fileOffset, -1) << c.line;
    }
}

TEST(ErrorLines, BlocksCoverPairsOfLines) {
    OutputPageLines page;
    for (int i = 0; i < 7; ++i) {
        page.lines.push_back(i % 2 == 0 ? "Error @ Plot " + std::to_string(i + 1) + ", Page 1, Record 1" : "  : m");
        page.offsets.push_back(100 + 10 * i);
    }
    const auto blocks = BuildErrorBlocks(page, 7, 240, 0);
    ASSERT_EQ(blocks.size(), 9u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(blocks[k].plot, 2 * k + 1);
        EXPECT_EQ(blocks[k].fileOffset, 100 + 20 * k);
        EXPECT_EQ(blocks[k].top, -2 * k * 240);
        EXPECT_EQ(blocks[k].bottom, blocks[k].top - 480);
    }
    EXPECT_EQ(blocks[4].plot, -1);
    EXPECT_EQ(blocks[4].fileOffset, -1);
    // Printed pages start 360 twips lower.
    EXPECT_EQ(BuildErrorBlocks(page, 7, 240, 360)[1].top, -480 - 360);
}

TEST(ErrorLines, HitTestTakesTheFirstBlockAndStopsAtSevenInches) {
    std::vector<QuorvelErrorBlock> blocks(3);
    for (int k = 0; k < 3; ++k) {
        blocks[k].plot = k + 1;
        blocks[k].top = -480 * k;
        blocks[k].bottom = blocks[k].top - 480;
    }
    QuorvelErrorBlock hit;
    ASSERT_EQ(HitTestErrorBlock(hit, blocks, 500, -480), 1);  // the boundary of blocks 0 and 1
    EXPECT_EQ(hit.plot, 1);
    ASSERT_EQ(HitTestErrorBlock(hit, blocks, 10080, -481), 1);
    EXPECT_EQ(hit.plot, 2);
    EXPECT_EQ(HitTestErrorBlock(hit, blocks, 10081, -481), 0);
    EXPECT_EQ(HitTestErrorBlock(hit, blocks, 500, -1441), 0);
}

TEST(ErrorLines, VisitedMarkOnlyOverTheWordError) {
    const std::string text = "Error @ Plot 1, Page 1, Record 1\n  : m\nPlot 2 report text\n";
    const std::string path = WriteFixture("marks.tab", text);
    EXPECT_TRUE(MarkErrorLineVisited(path, 0));
    EXPECT_FALSE(MarkErrorLineVisited(path, 0));  // already visited
    EXPECT_FALSE(MarkErrorLineVisited(path, 39));  // report text stays as it is
    EXPECT_FALSE(MarkErrorLineVisited(path, -1));
    EXPECT_FALSE(MarkErrorLineVisited(path, static_cast<std::int64_t>(text.size()) - 2));
    std::string expected = text;
    expected.replace(0, 5, "-----");
    EXPECT_EQ(qvtest::ReadFileBytes(path), expected);
}

}  // namespace
