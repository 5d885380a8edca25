#include "io/devices/PCRegSettings.h"

#include "core/PathHelpers.h"
#include "core/StringHelpers.h"
#include "io/devices/DeviceFiles.h"
#include "io/devices/DevicePackage.h"
#include "io/devices/PackageSettings.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::array<const char*, 2> kProducts = {CSettingsStore::kDefaultProfile, kDeviceProfile};

// The sections of the restore list, in the order the list first names them.
std::vector<std::string> PackageSections() {
    std::vector<std::string> sections;
    for (const PackageSetting& s : PackageSettings())
        if (std::find(sections.begin(), sections.end(), s.section) == sections.end()) sections.push_back(s.section);
    return sections;
}

// Settings written as numbers come back from the store as decimal text; a
// text with a sign, leading zeros or anything but digits stays a text.
bool ParseStoredNumber(const std::string& text, std::uint32_t& value) {
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (i >= text.size() || text.size() - i > 10) return false;
    if (text[i] == '0' && text.size() - i > 1) return false;
    if (i == 1 && text == "-0") return false;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    const long long n = std::strtoll(text.c_str(), nullptr, 10);
    if (n < -2147483648LL || n > 4294967295LL) return false;
    value = static_cast<std::uint32_t>(n);
    return true;
}

std::string ValueLine(const std::string& name, const std::string& text, bool number, std::uint32_t value) {
    std::string line = "\"" + name + "\"=";
    if (number) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", value);
        return line + "dword:" + hex;
    }
    line += '"';
    for (char c : text) {
        if (c == '\\') line += '\\';
        line += c;
    }
    return line + '"';
}

}  // namespace

void PCRegValueTable::Clear() {
    sections.clear();
    sectionIndex.clear();
    names.clear();
    kinds.clear();
    texts.clear();
}

std::string BuildPCRegText(SettingsScope scope) {
    std::string out = std::string(kPCRegSignature) + "\r\n";
    for (const char* product : kProducts) {
        const CSettingsStore store(scope, product);
        for (const std::string& section : PackageSections()) {
            std::vector<CSettingsStore::Value> values;
            if (!store.SectionValues(section, values)) continue;
            std::string lines;
            for (const CSettingsStore::Value& v : values) {
                if (v.binary) continue;
                RegScriptEntry entry{RegScriptEntry::Kind::Text, product, section, v.name, v.data, 0};
                if (const auto nul = entry.text.find('\0'); nul != std::string::npos) entry.text.resize(nul);
                const bool isNumber = ParseStoredNumber(entry.text, entry.number);
                if (isNumber) entry.kind = RegScriptEntry::Kind::Number;
                // Only what a restore would take travels: the same list decides both.
                if (!IsRestorablePackageSetting(entry)) continue;
                lines += ValueLine(v.name, entry.text, isNumber, entry.number) + "\r\n";
            }
            if (lines.empty()) continue;
            out += std::string("[HKEY_CURRENT_USER\\Software\\") + CSettingsStore::kApplicationKey + "\\" + product +
                   "\\" + section + "]\r\n" + lines;
        }
    }
    return out;
}

int ExportRegistryToPCReg(const std::string& folder, const std::string& fileName) {
    CreateDirectoryPath(folder);
    return ReplaceFileWithBytes(folder + "/" + fileName, BuildPCRegText()) ? 1 : 0;
}

std::string RegistryScriptFromPCReg(const std::string& pcregText) {
    const auto lf = pcregText.find('\n');
    return lf == std::string::npos ? std::string() : pcregText.substr(lf + 1);
}

int ReadPCRegFile(const std::string& path, PCRegValueTable& table) {
    // Measured before it is read: a settings text is small.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kPackageMaxSettingsBytes) return 0;
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return 0;
    table.Clear();
    int current = -1;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        std::erase(line, '\r');
        line = TrimWhiteSpace(line);
        if (line.empty() || line[0] == '{') continue;
        if (line[0] == '[') {
            const auto slash = line.rfind('\\');
            std::string name = slash == std::string::npos ? std::string() : line.substr(slash + 1);
            std::erase(name, ']');
            name = (line.find(kDeviceProfile) != std::string::npos ? "CE-" : "DT-") + name;
            int index = -1;
            for (std::size_t i = 0; i < table.sections.size(); ++i)
                if (table.sections[i] == name) index = static_cast<int>(i);
            if (index < 0) {
                index = static_cast<int>(table.sections.size());
                table.sections.push_back(name);
            }
            current = index;
            continue;
        }
        if (line[0] != '"' || current < 0) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq < 3 || eq + 1 >= line.size()) continue;
        std::string name = line.substr(0, eq);
        std::erase(name, '"');
        name = TrimWhiteSpace(name);
        std::string text = TrimWhiteSpace(line.substr(eq + 1));
        if (text.size() < 3) continue;
        std::uint8_t kind;
        if (text[0] == '"') {
            text = text.substr(1, text.size() - 2);
            kind = 0;
        } else if (text.find("dword:") != std::string::npos) {
            for (auto p = text.find("dword:"); p != std::string::npos; p = text.find("dword:"))
                text.erase(p, 6);
            text = "0x" + text;
            kind = 1;
        } else {
            continue;
        }
        table.names.push_back(name);
        table.texts.push_back(text);
        table.kinds.push_back(kind);
        table.sectionIndex.push_back(static_cast<std::int16_t>(current));
    }
    return 1;
}

int LookupPCRegValue(const PCRegValueTable& table, int side, const std::string& section,
                     const std::string& name, std::string* text, std::int32_t* number) {
    const std::string key = (side > 0 ? "CE-" : "DT-") + section;
    int sectionIndex = -1;
    for (std::size_t i = 0; i < table.sections.size() && sectionIndex < 0; ++i)
        if (table.sections[i] == key) sectionIndex = static_cast<int>(i);
    if (sectionIndex < 0) return -1;
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        if (table.sectionIndex[i] != sectionIndex || table.names[i] != name) continue;
        if (table.kinds[i] == 1) {
            errno = 0;
            long long v = std::strtoll(table.texts[i].c_str(), nullptr, 16);
            if (v > 2147483647LL) v = 2147483647LL;
            if (v < -2147483648LL) v = -2147483648LL;
            if (number) *number = static_cast<std::int32_t>(v);
        } else if (text) {
            *text = table.texts[i];
        }
        return table.kinds[i];
    }
    return -1;
}
