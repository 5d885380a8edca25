#include "app/OutputPages.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "core/QuietMessageBox.h"
#include "platform/UserFile.h"
#include "core/StringTokenizer.h"

namespace {

struct FileCloser {
    std::FILE* f;
    ~FileCloser() {
        if (f) std::fclose(f);
    }
};

// The leading whole number of a piece ("12," gives 12); 0 when none.
std::int32_t LeadingNumber(const std::string& piece) {
    return static_cast<std::int32_t>(std::strtol(piece.c_str(), nullptr, 10));
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool ReadOutputLine(std::FILE* file, std::string* line) {
    line->clear();
    int c;
    bool any = false;
    while ((c = std::getc(file)) != EOF) {
        any = true;
        if (c == '\n') return true;
        line->push_back(static_cast<char>(c));
    }
    return any;
}

bool IsTableHeading(const std::string& line) {
    if (line.compare(0, 5, "Table") != 0) return false;
    std::size_t i = 5;
    if (i >= line.size() || line[i] != ' ') return false;
    while (i < line.size() && line[i] == ' ') ++i;
    return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) != 0;
}

void OutputPageIndex::Clear() {
    pages_.clear();
    pages_.reserve(kOutputPageCapacity);
    lineCount_ = 0;
}

OutputPageIndex::LoadResult OutputPageIndex::Load(const std::string& path) {
    Clear();
    std::vector<char> buffer(1 << 16);  // outlives the stream that uses it
    FileCloser file{std::fopen(path.c_str(), "rb")};
    if (!file.f) return LoadResult::NotOpened;
    std::setvbuf(file.f, buffer.data(), _IOFBF, buffer.size());

    std::int64_t position = 0;
    // Whether the last page holds anything but blanks and line ends: the
    // form feed that closes a report starts no page of its own.
    bool lastPageHasText = false;
    std::string head;  // the line's first characters, enough to tell a table heading
    int c = std::getc(file.f);
    while (c != EOF) {
        // One line: c is its first byte.
        const std::int64_t lineStart = position;
        const bool formFeed = c == '\f';
        const bool textBefore = lastPageHasText && !formFeed;
        if (formFeed) lastPageHasText = false;
        head.clear();
        while (c != EOF && c != '\n') {
            if (c != '\f' && c != '\r' && c != ' ' && c != '\t') lastPageHasText = true;
            if (head.size() < 16 && c != '\f') head.push_back(static_cast<char>(c));
            ++position;
            c = std::getc(file.f);
        }
        if (c == '\n') ++position;

        if (formFeed || pages_.empty()) {
            OutputPageEntry entry;
            entry.firstLine = lineCount_;
            entry.endLine = lineCount_;
            entry.textOffset = pages_.empty() ? lineStart : lineStart + 1;
            pages_.push_back(entry);
        }
        if (textBefore && IsTableHeading(head))
            pages_.back().laterTables.push_back(lineCount_ - pages_.back().firstLine);
        ++lineCount_;
        if (lineCount_ >= kOutputLineLimit || PageCount() > kOutputPageCapacity) {
            QuietMessageBox(kOutputLimitMessage);
            return LoadResult::LimitReached;
        }
        pages_.back().endLine = lineCount_;
        if (c == EOF) break;
        c = std::getc(file.f);
    }
    if (pages_.size() > 1 && !lastPageHasText) {
        lineCount_ = pages_.back().firstLine;
        pages_.pop_back();
    }
    return LoadResult::Loaded;
}

const OutputPageEntry* OutputPageIndex::Page(int page) const {
    if (page < 1 || page > PageCount()) return nullptr;
    return &pages_[static_cast<std::size_t>(page - 1)];
}

OutputPageLines ReadPageLines(const std::string& path, const OutputPageEntry& page, int lineLimit) {
    OutputPageLines result;
    FileCloser file{std::fopen(path.c_str(), "rb")};
    if (!file.f || page.textOffset < 0) return result;
    if (fseeko(file.f, static_cast<off_t>(page.textOffset), SEEK_SET) != 0) return result;
    int end = page.endLine;
    if (lineLimit >= 0 && end > lineLimit) end = lineLimit;
    std::string line;
    for (int i = page.firstLine; i < end; ++i) {
        const std::int64_t offset = ftello(file.f);
        if (!ReadOutputLine(file.f, &line)) break;
        result.lines.push_back(line);
        result.offsets.push_back(offset);
    }
    return result;
}

int ScreenFontHeight(int dispCharPerInch) {
    if (dispCharPerInch <= 0) dispCharPerInch = 10;
    const float height = 2200.0f / static_cast<float>(dispCharPerInch);
    return -static_cast<int>(height);
}

std::string RefreshedWindowTitle(const std::string& title, const std::string& templatePathName) {
    static const std::string kTemplateMark = " - Template: ";
    std::string result = title;
    // The mark without its trailing space too: a title may end in "Template:".
    const std::size_t mark = result.find(" - Template:");
    if (mark != std::string::npos && mark > 0) result.resize(mark);
    const std::size_t slash = templatePathName.find_last_of("\\/");
    result += kTemplateMark + (slash == std::string::npos ? std::string() : templatePathName.substr(slash + 1));
    if (result.find("Quorvel Program x64") == std::string::npos &&
        result.find("Quorvel Program_x64") == std::string::npos) {
        const std::size_t name = result.find("Quorvel Program");
        if (name != std::string::npos) result.replace(name, 15, "Quorvel Program x64");
    }
    return result;
}

void ParseErrorLine(QuorvelErrorBlock& block, const std::string& line) {
    block = QuorvelErrorBlock{};
    std::vector<std::string> pieces;
    StringTokenizer(line, ' ', 1, 1).SplitAll(pieces);
    if (pieces.size() > 3) {
        if (Upper(pieces[2]) != "PLOT") return;
        block.plot = LeadingNumber(pieces[3]);
    }
    if (pieces.size() > 5) {
        if (Upper(pieces[4]) != "PAGE") return;
        block.page = LeadingNumber(pieces[5]);
    }
    if (pieces.size() > 7 && Upper(pieces[6]) == "RECORD") block.record = LeadingNumber(pieces[7]);
}

std::vector<QuorvelErrorBlock> BuildErrorBlocks(const OutputPageLines& page, int lineCount, int lineHeight,
                                                int topOffset) {
    int n = lineCount + 1;
    if (n % 2 != 0) ++n;
    std::vector<QuorvelErrorBlock> blocks(static_cast<std::size_t>(n + 1));
    for (std::size_t i = 0; i < page.lines.size(); i += 2) {
        QuorvelErrorBlock& block = blocks[i / 2];
        ParseErrorLine(block, page.lines[i]);
        block.fileOffset = page.offsets[i];
        block.top = -static_cast<int>(i) * lineHeight - topOffset;
        block.bottom = block.top - 2 * lineHeight;
    }
    return blocks;
}

int HitTestErrorBlock(QuorvelErrorBlock& out, const std::vector<QuorvelErrorBlock>& blocks, int x, int y) {
    if (x > 10080) return 0;
    for (const QuorvelErrorBlock& block : blocks) {
        if (block.bottom <= y && y <= block.top) {
            out = block;
            return 1;
        }
    }
    return 0;
}

bool MarkErrorLineVisited(const std::string& path, std::int64_t offset) {
    if (offset < 0) return false;
    // The shown file changed where it stands; a link or a file made
    // read-only is left unmarked, as a file that cannot be opened for update.
    UserFile file(UserFileWriter::RunErrors, path, UserFile::Update);
    if (!file.Open()) return false;
    char head[5] = {};
    const int fd = file.Descriptor();
    if (::pread(fd, head, 5, static_cast<off_t>(offset)) != 5 || std::memcmp(head, "Error", 5) != 0) {
        file.Commit();
        return false;
    }
    if (::pwrite(fd, "-----", 5, static_cast<off_t>(offset)) != 5) file.Fail(errno);
    return file.Commit();
}
