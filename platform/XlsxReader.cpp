#include "platform/XlsxReader.h"

#include "platform/TextEncoding.h"

#include <zip.h>

#include <map>
#include <memory>
#include <pugixml.hpp>

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

bool ReadMember(zip_t* archive, const std::string& name, std::string& bytes) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, name.c_str(), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) return false;
    zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
    if (file == nullptr) return false;
    bytes.assign(static_cast<std::size_t>(st.size), '\0');
    zip_int64_t got = bytes.empty() ? 0 : zip_fread(file, bytes.data(), st.size);
    zip_fclose(file);
    return got == static_cast<zip_int64_t>(st.size);
}

bool ParseXml(const std::string& bytes, pugi::xml_document& doc) {
    return static_cast<bool>(doc.load_buffer(bytes.data(), bytes.size()));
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

int XlsxColumnOfReference(const std::string& reference) {
    int column = 0;
    std::size_t i = 0;
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z') {
        column = column * 26 + (reference[i] - 'A' + 1);
        ++i;
    }
    return i == 0 ? -1 : column - 1;
}

bool ReadXlsxSheets(const std::string& path, std::vector<XlsxSheetRows>& sheets, std::string* error) {
    auto fail = [&](const std::string& cause) {
        if (error) *error = path + ": " + cause;
        return false;
    };
    sheets.clear();
    int code = 0;
    ZipPtr archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!archive) return fail("not a workbook (the zip archive cannot be opened)");

    std::string bytes;
    pugi::xml_document workbook, rels;
    if (!ReadMember(archive.get(), "xl/workbook.xml", bytes) || !ParseXml(bytes, workbook))
        return fail("the workbook part is missing or damaged");
    if (!ReadMember(archive.get(), "xl/_rels/workbook.xml.rels", bytes) || !ParseXml(bytes, rels))
        return fail("the workbook's relationships are missing or damaged");
    std::map<std::string, std::string> targets;
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
        targets[r.attribute("Id").value()] = r.attribute("Target").value();

    std::vector<std::string> shared;
    if (ReadMember(archive.get(), "xl/sharedStrings.xml", bytes)) {
        pugi::xml_document sst;
        if (!ParseXml(bytes, sst)) return fail("the shared strings are damaged");
        for (pugi::xml_node si : sst.child("sst").children("si")) shared.push_back(ItemText(si));
    }

    for (pugi::xml_node s : workbook.child("workbook").child("sheets").children("sheet")) {
        XlsxSheetRows sheet;
        sheet.name = s.attribute("name").value();
        const auto target = targets.find(s.attribute("r:id").value());
        if (target == targets.end()) return fail("sheet " + sheet.name + " has no part");
        pugi::xml_document part;
        if (!ReadMember(archive.get(), PartPath(target->second), bytes) || !ParseXml(bytes, part))
            return fail("sheet " + sheet.name + " is missing or damaged");
        std::size_t width = 0;
        for (pugi::xml_node row : part.child("worksheet").child("sheetData").children("row")) {
            const int number = row.attribute("r").as_int(static_cast<int>(sheet.rows.size()) + 1);
            if (number < 1 || number > 1048576) return fail("sheet " + sheet.name + " has a bad row number");
            sheet.rows.resize(std::max<std::size_t>(sheet.rows.size(), static_cast<std::size_t>(number)));
            std::vector<std::string>& cells = sheet.rows[static_cast<std::size_t>(number - 1)];
            std::vector<std::pair<int, std::string>> values;
            int next = 0;
            for (pugi::xml_node c : row.children("c")) {
                int column = c.attribute("r") ? XlsxColumnOfReference(c.attribute("r").value()) : next;
                if (column < 0 || column > 16383) return fail("sheet " + sheet.name + " has a bad cell reference");
                next = column + 1;
                const std::string type = c.attribute("t").value();
                std::string text;
                bool present = true;
                if (type == "inlineStr") {
                    text = ItemText(c.child("is"));
                } else if (pugi::xml_node v = c.child("v")) {
                    text = v.text().get();
                    if (type == "s") {
                        const std::size_t index = static_cast<std::size_t>(v.text().as_ullong(~0ull));
                        if (index >= shared.size()) return fail("sheet " + sheet.name + " names a missing string");
                        text = shared[index];
                    }
                } else {
                    present = false;
                }
                if (present) values.emplace_back(column, std::move(text));
            }
            for (auto& [column, text] : values) {
                if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
                cells[static_cast<std::size_t>(column)] = std::move(text);
            }
            width = std::max(width, cells.size());
            // Record which cells had values before the rows are widened.
            sheet.missing.resize(sheet.rows.size());
            std::vector<unsigned char>& marks = sheet.missing[static_cast<std::size_t>(number - 1)];
            marks.assign(cells.size(), 1);
            for (auto& v : values) marks[static_cast<std::size_t>(v.first)] = 0;
        }
        sheet.missing.resize(sheet.rows.size());
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            sheet.rows[r].resize(width);
            sheet.missing[r].resize(width, 1);
        }
        sheets.push_back(std::move(sheet));
    }
    return true;
}
