#pragma once
// The output view's model, without widgets: the page index of a run file
// split at form feeds, the reading of one page's lines, the located error
// lines of a page and the visited mark written into the file.
//
// A line is one whole line of the file, however long, so that an error line
// and its message line always stay a pair.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct OutputPageEntry {
    std::int32_t firstLine = 0;   // over the whole file, 0-based
    std::int32_t endLine = 0;     // the line after the page's last line
    std::int64_t textOffset = 0;  // first text byte: after the page's form feed
    // The lines (from the page's first, 0-based) where a table heading
    // ("Table" and its number) begins below text of the page: the further
    // tables of a page that holds more than one. Paging stops at each.
    std::vector<std::int32_t> laterTables;
};

// Whether a line of a report begins a table: "Table", blanks, a digit.
bool IsTableHeading(const std::string& line);

inline constexpr int kOutputPageCapacity = 1500;
inline constexpr int kOutputLineLimit = 32000;  // the 32000th line is refused
inline constexpr int kOutputPathCapacity = 1023;
inline constexpr const char* kOutputLimitMessage = "Lines or pages of output exceeds maximum allowed.";

// Reads one line and its line feed; false at the end of the file. *line
// holds the line without its line feed (a carriage return before it is kept).
bool ReadOutputLine(std::FILE* file, std::string* line);

class OutputPageIndex {
public:
    enum class LoadResult { Loaded, NotOpened, LimitReached };

    // Builds the index of the file. A file that cannot be opened leaves the
    // index empty; at a limit the message is shown and the pages read so far
    // stay (a page begun by the refused line holds no lines).
    LoadResult Load(const std::string& path);
    void Clear();

    int PageCount() const { return static_cast<int>(pages_.size()); }
    int LineCount() const { return lineCount_; }
    // Page 1 .. PageCount(); null outside.
    const OutputPageEntry* Page(int page) const;
    const std::vector<OutputPageEntry>& Pages() const { return pages_; }

private:
    std::vector<OutputPageEntry> pages_;
    int lineCount_ = 0;
};

// One page's lines as the view draws them, with the file offset of each
// line. Lines the file no longer holds (the empty page after the error
// file's closing form feed, a file rewritten shorter) are left out.
struct OutputPageLines {
    std::vector<std::string> lines;
    std::vector<std::int64_t> offsets;
};
OutputPageLines ReadPageLines(const std::string& path, const OutputPageEntry& page, int lineLimit = -1);

// Screen font height in twips for a characters-per-inch setting (negative:
// a character height, as the font request takes it). The printer uses -220.
int ScreenFontHeight(int dispCharPerInch);
inline constexpr int kPrinterFontHeight = -220;
inline constexpr int kTextLeft = 360;       // twips from the left edge
inline constexpr int kPrintTopOffset = 360; // twips below the printable area's top

// The main window's title with the template's file name after " - Template: ".
std::string RefreshedWindowTitle(const std::string& title, const std::string& templatePathName);

// ---- error lines ----

// The location of one error of the page on the screen: the plot, tree page
// and record its error line names (-1 when none), where its two lines lie
// (twips, y negative downwards) and the file offset of its error line.
struct QuorvelErrorBlock {
    std::int32_t plot = -1;
    std::int32_t page = -1;
    std::int32_t record = -1;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int64_t fileOffset = -1;
};

// Resets the block and fills plot, page and record from an error line of the
// form "Error @ Plot 12, Page 2, Record 7" (keywords in any case; a visited
// line beginning "-----" reads the same).
void ParseErrorLine(QuorvelErrorBlock& block, const std::string& line);

// The blocks of a drawn page: one for each pair of lines, plus empty ones up
// to the page's line count rounded up to even, plus one.
std::vector<QuorvelErrorBlock> BuildErrorBlocks(const OutputPageLines& page, int lineCount, int lineHeight,
                                                int topOffset);

// 1 with a copy of the first block holding (x, y), else 0. Nothing right of
// seven inches (10080 twips) is hit.
int HitTestErrorBlock(QuorvelErrorBlock& out, const std::vector<QuorvelErrorBlock>& blocks, int x, int y);

// Marks the error line at the offset as visited, overwriting "Error" with
// "-----", only when those five bytes are "Error" (never report text).
// True when the mark was written.
bool MarkErrorLineVisited(const std::string& path, std::int64_t offset);
