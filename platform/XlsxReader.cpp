#include "platform/XlsxReader.h"

#include "platform/TextEncoding.h"

#include <zip.h>

#include <algorithm>
#include <string>
#include <map>
#include <new>
#include <memory>
#include <pugixml.hpp>

namespace {

// Rows and columns a worksheet can have.
constexpr int kXlsxRows = 1048576;
constexpr int kXlsxColumns = 16384;

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Opens a member after checking its declared size against the bounds
// (before anything is allocated): null when it is missing or cannot be
// opened, or (with *why saying so) when it declares too much.
zip_file_t* OpenBoundedMember(zip_t* archive, const std::string& name, std::size_t& size, std::string* why) {
    if (why) why->clear();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, name.c_str(), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) return nullptr;
    const std::uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) != 0 ? st.comp_size : 0;
    if (st.size > kXlsxMaxPartBytes || st.size > packed * kXlsxMaxPartRatio + 4096) {
        if (why)
            *why = "the part " + name + " declares " + std::to_string(st.size) + " bytes (" + std::to_string(packed) +
                   " packed), more than a workbook part may hold (" +
                   (st.size > kXlsxMaxPartBytes ? std::to_string(kXlsxMaxPartBytes) + " bytes"
                                                : std::to_string(kXlsxMaxPartRatio) + " times its packed size") +
                   ")";
        return nullptr;
    }
    size = static_cast<std::size_t>(st.size);
    return zip_fopen(archive, name.c_str(), 0);
}

constexpr unsigned kXmlOptions = pugi::parse_default | pugi::parse_embed_pcdata;

// Reads a member whole and parses it as XML in place (the document takes
// the bytes over: no second copy, and each element's text is kept in the
// element, not in a node of its own). False when it is missing, too large
// (*why) or not XML.
bool ReadXmlMember(zip_t* archive, const std::string& name, pugi::xml_document& doc, std::string* why = nullptr) {
    std::size_t size = 0;
    zip_file_t* file = OpenBoundedMember(archive, name, size, why);
    if (file == nullptr) return false;
    // The document frees the bytes with pugixml's own deallocation.
    void* bytes = pugi::get_memory_allocation_function()(size == 0 ? 1 : size);
    if (bytes == nullptr) {
        zip_fclose(file);
        throw std::bad_alloc();
    }
    const zip_int64_t got = size == 0 ? 0 : zip_fread(file, bytes, size);
    zip_fclose(file);
    if (got != static_cast<zip_int64_t>(size)) {
        pugi::get_memory_deallocation_function()(bytes);
        return false;
    }
    return static_cast<bool>(doc.load_buffer_inplace_own(bytes, size, kXmlOptions));
}

// Reads a member whole as bytes; false as ReadXmlMember.
bool ReadMemberBytes(zip_t* archive, const std::string& name, std::string& bytes, std::string* why) {
    std::size_t size = 0;
    zip_file_t* file = OpenBoundedMember(archive, name, size, why);
    if (file == nullptr) return false;
    bytes.assign(size, '\0');
    const zip_int64_t got = size == 0 ? 0 : zip_fread(file, bytes.data(), size);
    zip_fclose(file);
    return got == static_cast<zip_int64_t>(size);
}

// The rows of a worksheet's markup a piece at a time: the content of its
// sheetData cut after a row's end about every kSheetPiece bytes, each piece
// parsed on its own, so that no tree of the whole sheet (several times the
// size of its markup) is ever built. each(row) is given the rows in order
// and returns false to stop. False when the markup is damaged.
constexpr std::size_t kSheetPiece = std::size_t{1} << 20;

template <class Each>
bool ForEachSheetRow(const std::string& markup, Each each) {
    // The root must be the worksheet (declarations, comments and the like may come first).
    std::size_t at = 0;
    for (;;) {
        at = markup.find('<', at);
        if (at == std::string::npos) return false;
        if (markup.compare(at, 2, "<?") == 0 || markup.compare(at, 2, "<!") == 0) {
            at = markup.find('>', at);
            if (at == std::string::npos) return false;
            continue;
        }
        break;
    }
    const auto named = [&](std::size_t from, const char* name) {
        const std::size_t n = std::char_traits<char>::length(name);
        if (markup.compare(from, n, name) != 0 || from + n >= markup.size()) return false;
        const char after = markup[from + n];
        return after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
    };
    if (!named(at, "<worksheet")) return true;  // no worksheet: no rows
    std::size_t open = at;
    while ((open = markup.find("<sheetData", open + 1)) != std::string::npos && !named(open, "<sheetData")) {
    }
    if (open == std::string::npos) return true;
    const std::size_t tagEnd = markup.find('>', open);
    if (tagEnd == std::string::npos) return false;
    if (markup[tagEnd - 1] == '/') return true;  // <sheetData/>
    const std::size_t begin = tagEnd + 1;
    const std::size_t end = markup.find("</sheetData>", begin);
    if (end == std::string::npos) return false;
    std::string piece;
    for (std::size_t p = begin; p < end;) {
        std::size_t q = p + kSheetPiece >= end ? end : markup.find("</row>", p + kSheetPiece);
        q = q == std::string::npos || q >= end ? end : std::min(end, q + 6);
        piece.assign("<d>").append(markup, p, q - p).append("</d>");
        pugi::xml_document rows;
        if (!rows.load_buffer_inplace(piece.data(), piece.size(), kXmlOptions)) return false;
        for (pugi::xml_node row : rows.child("d").children("row"))
            if (!each(row)) return true;
        p = q;
    }
    return true;
}

bool HasMember(zip_t* archive, const std::string& name) {
    return zip_name_locate(archive, name.c_str(), 0) >= 0;
}

// A text with its escape codes ("_x" four hexadecimal digits "_", standing
// for the character of that number, "_x005F_" for an underscore) replaced
// by the characters in UTF-8.
std::string WithoutEscapeCodes(std::string text) {
    std::size_t at = text.find("_x");
    if (at == std::string::npos) return text;
    std::string out;
    std::size_t plain = 0;
    for (; at != std::string::npos; at = text.find("_x", at + 1)) {
        if (at < plain || at + 7 > text.size() || text[at + 6] != '_') continue;
        unsigned code = 0;
        bool hex = true;
        for (std::size_t i = at + 2; i < at + 6 && hex; ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            hex = digit >= 0;
            code = code * 16 + static_cast<unsigned>(digit);
        }
        if (!hex || (code >= 0xD800 && code <= 0xDFFF)) continue;
        out.append(text, plain, at - plain);
        AppendUtf8(out, code);
        plain = at + 7;
    }
    return out.append(text, plain, std::string::npos);
}

// The text of a string item: its <t> or the <t> of each of its runs.
std::string ItemText(const pugi::xml_node& item) {
    if (pugi::xml_node t = item.child("t")) return WithoutEscapeCodes(t.text().get());
    std::string text;
    for (pugi::xml_node r : item.children("r")) text += r.child("t").text().get();
    return WithoutEscapeCodes(std::move(text));
}

// Relationship targets are relative to "xl/" unless they start with '/'.
std::string PartPath(const std::string& target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

}  // namespace

const XlsxRow* XlsxSheetRows::Row(std::size_t number) const {
    const auto at = std::lower_bound(rows.begin(), rows.end(), number,
                                     [](const XlsxRow& r, std::size_t n) { return static_cast<std::size_t>(r.number) < n; });
    return at != rows.end() && static_cast<std::size_t>(at->number) == number ? &*at : nullptr;
}

std::vector<std::string> XlsxSheetRows::Texts(std::size_t number, std::size_t width,
                                              std::vector<std::uint8_t>* missing) const {
    std::vector<std::string> out(width);
    if (missing) missing->assign(width, 1);
    if (const XlsxRow* row = Row(number)) {
        for (const XlsxCell& cell : row->cells) {
            const std::size_t c = static_cast<std::size_t>(cell.column);
            if (c >= width) break;
            out[c] = Text(cell);
            if (missing) (*missing)[c] = 0;
        }
    }
    return out;
}

int XlsxColumnOfReference(const std::string& reference) {
    int column = 0;
    std::size_t i = 0;
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
        column = column * 26 + (reference[i] - 'A' + 1);
        // Past the last column no further letter can bring it back: stop
        // before the number can grow out of its range.
        if (column > kXlsxColumns) return -1;
    }
    return i == 0 ? -1 : column - 1;
}

namespace {

// The texts of a workbook's cells in one store: a shared string is put there
// once, whatever the number of cells that show it.
class TextStore {
public:
    explicit TextStore(std::string& store) : store_(store) {}
    // False when the store would pass its bound.
    bool Put(std::string_view text, XlsxCell& cell) {
        if (text.size() > kXlsxMaxTextBytes - store_.size()) return false;
        cell.offset = store_.size();
        cell.length = static_cast<std::uint32_t>(text.size());
        store_.append(text);
        return true;
    }

private:
    std::string& store_;
};

// A row's cells in ascending columns; of cells given twice the later wins.
void SortCells(std::vector<XlsxCell>& cells) {
    std::stable_sort(cells.begin(), cells.end(), [](const XlsxCell& a, const XlsxCell& b) { return a.column < b.column; });
    std::vector<XlsxCell> out;
    out.reserve(cells.size());
    for (const XlsxCell& c : cells) {
        if (!out.empty() && out.back().column == c.column)
            out.back() = c;
        else
            out.push_back(c);
    }
    cells.swap(out);
}

// Rows in ascending order; a row given twice keeps the cells of both.
void SortRows(std::vector<XlsxRow>& rows) {
    if (std::is_sorted(rows.begin(), rows.end(), [](const XlsxRow& a, const XlsxRow& b) { return a.number <= b.number; }) &&
        std::adjacent_find(rows.begin(), rows.end(), [](const XlsxRow& a, const XlsxRow& b) { return a.number == b.number; }) ==
            rows.end())
        return;
    std::stable_sort(rows.begin(), rows.end(), [](const XlsxRow& a, const XlsxRow& b) { return a.number < b.number; });
    std::vector<XlsxRow> out;
    for (XlsxRow& r : rows) {
        if (!out.empty() && out.back().number == r.number) {
            out.back().cells.insert(out.back().cells.end(), r.cells.begin(), r.cells.end());
            SortCells(out.back().cells);
        } else {
            out.push_back(std::move(r));
        }
    }
    rows.swap(out);
}

}  // namespace

namespace {

bool ReadSheets(const std::string& path, std::vector<XlsxSheetRows>& sheets, std::string* error);

}  // namespace

bool ReadXlsxSheets(const std::string& path, std::vector<XlsxSheetRows>& sheets, std::string* error) {
    // The bounds keep a workbook well inside the memory; one that still
    // finds too little is refused like any unreadable workbook.
    try {
        return ReadSheets(path, sheets, error);
    } catch (const std::bad_alloc&) {
        sheets.clear();
        if (error) *error = path + ": the workbook needs more memory than there is";
        return false;
    }
}

namespace {

bool ReadSheets(const std::string& path, std::vector<XlsxSheetRows>& sheets, std::string* error) {
    auto fail = [&](const std::string& cause) {
        if (error) *error = path + ": " + cause;
        sheets.clear();
        return false;
    };
    sheets.clear();
    int code = 0;
    ZipPtr archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!archive) return fail("not a workbook (the zip archive cannot be opened)");

    std::string why;
    pugi::xml_document workbook, rels;
    if (!ReadXmlMember(archive.get(), "xl/workbook.xml", workbook, &why))
        return fail(why.empty() ? "the workbook part is missing or damaged" : why);
    if (!ReadXmlMember(archive.get(), "xl/_rels/workbook.xml.rels", rels, &why))
        return fail(why.empty() ? "the workbook's relationships are missing or damaged" : why);
    std::map<std::string, std::string> targets;
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
        targets[r.attribute("Id").value()] = r.attribute("Target").value();

    auto store = std::make_shared<std::string>();
    TextStore texts(*store);
    const char* const kTooMuchText = "the workbook holds more text than can be read";
    std::vector<XlsxCell> shared;
    {
        pugi::xml_document sst;
        const bool parsed = ReadXmlMember(archive.get(), "xl/sharedStrings.xml", sst, &why);
        if (!why.empty()) return fail(why);
        if (parsed) {
            for (pugi::xml_node si : sst.child("sst").children("si")) {
                shared.emplace_back();
                if (!texts.Put(ItemText(si), shared.back())) return fail(kTooMuchText);
            }
        } else if (HasMember(archive.get(), "xl/sharedStrings.xml")) {
            return fail("the shared strings are damaged");
        }
    }

    std::size_t cellCount = 0;
    // Takes one row of a sheet: its cells with values, in the sheet's rows.
    // The refusal, or empty.
    const auto TakeRow = [&](const pugi::xml_node& row, int& last, XlsxSheetRows& sheet) -> std::string {
        const int number = row.attribute("r").as_int(last + 1);
        if (number < 1 || number > kXlsxRows) return "sheet " + sheet.name + " has a bad row number";
        last = number;
        sheet.rowCount = std::max(sheet.rowCount, static_cast<std::size_t>(number));
        XlsxRow read;
        read.number = number - 1;
        int next = 0;
        for (pugi::xml_node c : row.children("c")) {
            const int column = c.attribute("r") ? XlsxColumnOfReference(c.attribute("r").value()) : next;
            if (column < 0 || column >= kXlsxColumns) return "sheet " + sheet.name + " has a bad cell reference";
            next = column + 1;
            const std::string type = c.attribute("t").value();
            XlsxCell cell;
            cell.column = column;
            bool stored = true;
            if (type == "inlineStr") {
                stored = texts.Put(ItemText(c.child("is")), cell);
            } else if (pugi::xml_node v = c.child("v")) {
                if (type == "s") {
                    const std::size_t index = static_cast<std::size_t>(v.text().as_ullong(~0ull));
                    if (index >= shared.size()) return "sheet " + sheet.name + " names a missing string";
                    cell.offset = shared[index].offset;
                    cell.length = shared[index].length;
                } else {
                    stored = texts.Put(v.text().get(), cell);
                }
            } else {
                continue;  // no value
            }
            if (!stored) return kTooMuchText;
            if (++cellCount > kXlsxMaxCells) return "the workbook holds more than " + std::to_string(kXlsxMaxCells) + " cells";
            read.cells.push_back(cell);
        }
        if (read.cells.empty()) return std::string();
        SortCells(read.cells);
        sheet.width = std::max(sheet.width, static_cast<std::size_t>(read.cells.back().column) + 1);
        sheet.rows.push_back(std::move(read));
        return std::string();
    };
    for (pugi::xml_node s : workbook.child("workbook").child("sheets").children("sheet")) {
        XlsxSheetRows sheet;
        sheet.name = s.attribute("name").value();
        const auto target = targets.find(s.attribute("r:id").value());
        if (target == targets.end()) return fail("sheet " + sheet.name + " has no part");
        std::string markup;
        if (!ReadMemberBytes(archive.get(), PartPath(target->second), markup, &why))
            return fail(why.empty() ? "sheet " + sheet.name + " is missing or damaged" : why);
        int last = 0;  // the number of the row before
        std::string refusal;
        const bool parsed = ForEachSheetRow(markup, [&](const pugi::xml_node& row) {
            refusal = TakeRow(row, last, sheet);
            return refusal.empty();
        });
        if (!parsed) return fail("sheet " + sheet.name + " is missing or damaged");
        if (!refusal.empty()) return fail(refusal);
        SortRows(sheet.rows);
        sheets.push_back(std::move(sheet));
    }
    for (XlsxSheetRows& sheet : sheets) sheet.texts = store;
    return true;
}

}  // namespace
