#include "platform/RegScript.h"

#include "platform/SettingsStore.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// Decodes the file to 8-bit text: UTF-16LE (with its byte-order mark, as
// version 5 scripts are written) keeps characters up to 255 and turns others into '?'.
std::string DecodeScript(const std::string& raw) {
    if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF && static_cast<unsigned char>(raw[1]) == 0xFE) {
        std::string out;
        out.reserve(raw.size() / 2);
        for (std::size_t i = 2; i + 1 < raw.size(); i += 2) {
            const unsigned u = static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8);
            out += u < 256 ? static_cast<char>(u) : '?';
        }
        return out;
    }
    if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) return raw.substr(3);
    return raw;
}

// Reads a quoted text starting at s[pos] == '"'; registry scripts escape '\' and '"'.
// Returns the position after the closing quote, or npos.
std::size_t ReadQuoted(const std::string& s, std::size_t pos, std::string& out) {
    out.clear();
    for (std::size_t i = pos + 1; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[++i];
        } else if (s[i] == '"') {
            return i + 1;
        } else {
            out += s[i];
        }
    }
    return std::string::npos;
}

// Logical lines: CR LF or LF ends a line; hex data continues over lines that end in '\'.
std::vector<std::string> ScriptLines(const std::string& text) {
    // Only hex data continues; a quoted text may itself end in a backslash.
    auto holdsHexData = [](const std::string& t) {
        std::size_t pos = 0;
        if (!t.empty() && t[0] == '"') {
            std::string name;
            pos = ReadQuoted(t, 0, name);
            if (pos == std::string::npos) return false;
        } else if (!t.empty() && t[0] == '@') {
            pos = 1;
        } else {
            return false;
        }
        const std::string rest = Trim(t.substr(pos));
        return !rest.empty() && rest[0] == '=' && StartsWithNoCase(Trim(rest.substr(1)), "hex");
    };
    std::vector<std::string> lines;
    std::string cur;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t e = text.find('\n', i);
        if (e == std::string::npos) e = text.size();
        std::string line = text.substr(i, e - i);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string logical = cur.empty() ? Trim(line) : cur + Trim(line);
        if (!logical.empty() && logical.back() == '\\' && holdsHexData(logical)) {
            cur = logical.substr(0, logical.size() - 1);
        } else {
            lines.push_back(logical);
            cur.clear();
        }
        i = e + 1;
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

bool ParseHexBytes(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    std::string digits;
    for (char c : text + ",") {
        if (c == ',') {
            const std::string d = Trim(digits);
            digits.clear();
            if (d.empty()) continue;
            if (d.size() > 2) return false;
            char* end = nullptr;
            const long v = std::strtol(d.c_str(), &end, 16);
            if (*end != '\0') return false;
            out.push_back(static_cast<unsigned char>(v));
        } else if (c != ' ' && c != '\t') {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
            digits += c;
        }
    }
    return true;
}

// The texts of hex(1) and hex(2) values: UTF-16LE in version 5 scripts, 8-bit
// in REGEDIT4; without a header, UTF-16 shows a zero high byte for 8-bit characters.
std::string HexText(const std::vector<unsigned char>& bytes, int wideTexts) {
    std::string value;
    const bool wide = wideTexts > 0 || (wideTexts < 0 && bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[1] == 0);
    if (wide) {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const unsigned u = bytes[i] | (bytes[i + 1] << 8);
            if (u == 0) break;
            value += u < 256 ? static_cast<char>(u) : '?';
        }
    } else {
        for (unsigned char b : bytes) {
            if (b == 0) break;
            value += static_cast<char>(b);
        }
    }
    return value;
}

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

bool Parse(const std::string& raw, const std::string& what, RegScript& out, std::string* error) {
    out = RegScript{};
    if (raw.size() > kMaxRegScriptBytes) return Fail(error, what + " is too large for a registry script.");
    const std::vector<std::string> lines = ScriptLines(DecodeScript(raw));

    // Version 5 scripts keep hex(2) texts as UTF-16LE, REGEDIT4 as 8-bit.
    int wideTexts = (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF) ? 1 : -1;
    bool recognised = false;
    bool inOurKey = false;
    std::string product, section;
    auto add = [&](RegScriptEntry::Kind kind, const std::string& name) -> RegScriptEntry& {
        RegScriptEntry& e = out.entries.emplace_back();
        e.kind = kind;
        e.product = product;
        e.section = section;
        e.name = name;
        return e;
    };

    const std::string appPrefix = std::string("Software\\") + CSettingsStore::kApplicationKey + "\\";
    for (const std::string& rawLine : lines) {
        const std::string line = Trim(rawLine);
        if (line.empty() || line[0] == ';') continue;
        if (line == "REGEDIT4") { recognised = true; wideTexts = 0; continue; }
        if (line == "Windows Registry Editor Version 5.00") { recognised = true; wideTexts = 1; continue; }

        if (line[0] == '[') {
            recognised = true;
            const std::size_t close = line.rfind(']');
            std::string key = line.substr(1, (close == std::string::npos ? line.size() : close) - 1);
            const bool deleteKey = !key.empty() && key[0] == '-';
            if (deleteKey) key.erase(0, 1);
            for (char& c : key)
                if (c == '/') c = '\\';
            std::string rest;
            for (const char* root : {"HKEY_CURRENT_USER\\", "HKCU\\", "HKEY_LOCAL_MACHINE\\", "HKLM\\"}) {
                if (StartsWithNoCase(key, root)) {
                    rest = key.substr(std::char_traits<char>::length(root));
                    break;
                }
            }
            inOurKey = false;
            if (!rest.empty() && StartsWithNoCase(rest, appPrefix)) {
                const std::string below = rest.substr(appPrefix.size());
                const std::size_t sep = below.find('\\');
                product = below.substr(0, sep);
                section = sep == std::string::npos ? std::string() : below.substr(sep + 1);
                inOurKey = !product.empty();
            }
            if (deleteKey) {
                if (inOurKey && !section.empty())
                    add(RegScriptEntry::Kind::DeleteSection, {});
                else
                    ++out.skipped;
                inOurKey = false;  // values after a deletion line belong to no key
            }
            continue;
        }

        // A value line: "name"=data or @=data.
        std::string name;
        std::size_t pos;
        if (line[0] == '"') {
            pos = ReadQuoted(line, 0, name);
            if (pos == std::string::npos) { ++out.skipped; continue; }
        } else if (line[0] == '@') {
            pos = 1;
        } else {
            ++out.skipped;
            continue;
        }
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        if (pos >= line.size() || line[pos] != '=') { ++out.skipped; continue; }
        const std::string data = Trim(line.substr(pos + 1));
        if (!inOurKey) { ++out.skipped; continue; }

        if (data == "-") {
            add(RegScriptEntry::Kind::DeleteValue, name);
        } else if (!data.empty() && data[0] == '"') {
            // Up to the last quote: scripts written by hand or by older tools
            // leave inner quotes unescaped.
            const std::size_t last = data.rfind('"');
            const std::string body = data.substr(1, last > 0 ? last - 1 : 0);
            std::string value;
            for (std::size_t i = 0; i < body.size(); ++i) {
                if (body[i] == '\\' && i + 1 < body.size() && (body[i + 1] == '\\' || body[i + 1] == '"')) ++i;
                value += body[i];
            }
            add(RegScriptEntry::Kind::Text, name).text = value;
        } else if (StartsWithNoCase(data, "dword:")) {
            const std::string hex = Trim(data.substr(6));
            char* end = nullptr;
            errno = 0;
            const unsigned long v = hex.empty() ? 0 : std::strtoul(hex.c_str(), &end, 16);
            if (hex.empty() || hex.size() > 8 || *end != '\0' || errno != 0) { ++out.skipped; continue; }
            add(RegScriptEntry::Kind::Number, name).number = static_cast<std::uint32_t>(v);
        } else if (StartsWithNoCase(data, "hex")) {
            const std::size_t colon = data.find(':');
            if (colon == std::string::npos) { ++out.skipped; continue; }
            const std::string kind = data.substr(3, colon - 3);  // "" or "(n)"
            std::vector<unsigned char> bytes;
            if (!ParseHexBytes(data.substr(colon + 1), bytes)) { ++out.skipped; continue; }
            if (StartsWithNoCase(kind, "(1)") || StartsWithNoCase(kind, "(2)")) {
                add(RegScriptEntry::Kind::Text, name).text = HexText(bytes, wideTexts);
            } else if (StartsWithNoCase(kind, "(4)") && bytes.size() == 4) {
                add(RegScriptEntry::Kind::Number, name).number =
                    bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t(bytes[3]) << 24);
            } else {
                add(RegScriptEntry::Kind::Bytes, name).text.assign(bytes.begin(), bytes.end());
            }
        } else {
            ++out.skipped;
        }
    }
    if (!recognised) {
        out = RegScript{};
        return Fail(error, what + " is not a registry script.");
    }
    return true;
}

}  // namespace

bool ParseRegScript(const std::string& bytes, RegScript& out, std::string* error) {
    return Parse(bytes, "The text", out, error);
}

bool ParseRegScriptFile(const std::string& path, RegScript& out, std::string* error) {
    out = RegScript{};
    const std::string tooLarge = "The registry file " + path + " is too large.";
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxRegScriptBytes) return Fail(error, tooLarge);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "Cannot open the registry file " + path + ".");
    // Read no further than the limit, whatever the file's size said (a pipe or a growing file).
    std::string raw;
    char block[65536];
    while (in && raw.size() <= kMaxRegScriptBytes) {
        in.read(block, sizeof block);
        raw.append(block, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return Fail(error, "Cannot read the registry file " + path + ".");
    if (raw.size() > kMaxRegScriptBytes) return Fail(error, tooLarge);
    return Parse(raw, "The file " + path, out, error);
}
