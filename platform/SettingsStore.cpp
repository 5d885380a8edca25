#include "platform/SettingsStore.h"

#include "platform/Folders.h"

#include <QByteArray>
#include <QSettings>

#include <algorithm>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

// Texts are 8-bit; Latin-1 maps every byte to one character and back.
QString Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& q) {
    const QByteArray b = q.toLatin1();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// QSettings treats '/' (and on some formats '\') as a group separator; names
// keep every other character, so escape those two and the escape itself.
// The registry's unnamed default value becomes "@".
QString EscapeName(const std::string& name) {
    if (name.empty()) return QStringLiteral("@");
    std::string out;
    for (char c : name) {
        switch (c) {
        case '%': out += "%25"; break;
        case '/': out += "%2F"; break;
        case '\\': out += "%5C"; break;
        case '@': out += "%40"; break;
        default: out += c;
        }
    }
    return Q(out);
}

std::string UnescapeName(const QString& escaped) {
    const std::string e = S(escaped);
    if (e == "@") return {};
    std::string out;
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (e[i] == '%' && i + 2 < e.size()) {
            const std::string hex = e.substr(i + 1, 2);
            char* end = nullptr;
            const long v = std::strtol(hex.c_str(), &end, 16);
            if (hex.size() == 2 && end == hex.c_str() + 2) {
                out += static_cast<char>(v);
                i += 2;
                continue;
            }
        }
        out += e[i];
    }
    return out;
}

std::vector<std::string> SplitSection(const std::string& section) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : section) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

QString MatchIgnoringCase(const QStringList& existing, const QString& wanted) {
    for (const QString& e : existing)
        if (e.compare(wanted, Qt::CaseInsensitive) == 0) return e;
    return wanted;
}

// Enters profile and section in the open settings, reusing the spelling of an
// existing group that differs only in case (registry keys ignore case).
void EnterSection(QSettings& s, const std::string& profile, const std::string& section) {
    s.beginGroup(MatchIgnoringCase(s.childGroups(), EscapeName(profile)));
    for (const std::string& part : SplitSection(section))
        s.beginGroup(MatchIgnoringCase(s.childGroups(), EscapeName(part)));
}

QString KeyName(QSettings& s, const std::string& key) {
    return MatchIgnoringCase(s.childKeys(), EscapeName(key));
}

// One change to the store; a list of them is written together.
struct Change {
    enum Kind { Set, Remove, RemoveSection } kind;
    std::string profile, section, key;
    QVariant value;
};

void LeaveGroups(QSettings& s) {
    while (!s.group().isEmpty()) s.endGroup();
}

// Applies the changes and writes the file. When the file cannot be written
// the changes are taken back, so that later reads (QSettings keeps the file's
// contents in a process-wide cache) and later writes do not carry them.
bool ApplyChanges(const std::string& path, const std::vector<Change>& changes) {
    QSettings s(Q(path), QSettings::IniFormat);
    std::vector<std::pair<QString, QVariant>> undo;  // full key, old value (invalid: absent)
    for (const Change& c : changes) {
        EnterSection(s, c.profile, c.section);
        const QString prefix = s.group() + QLatin1Char('/');
        if (c.kind == Change::RemoveSection) {
            for (const QString& k : s.allKeys()) undo.emplace_back(prefix + k, s.value(k));
            s.remove(QString());
        } else {
            const QString k = KeyName(s, c.key);
            undo.emplace_back(prefix + k, s.contains(k) ? s.value(k) : QVariant());
            if (c.kind == Change::Set)
                s.setValue(k, c.value);
            else
                s.remove(k);
        }
        LeaveGroups(s);
    }
    s.sync();
    if (s.status() == QSettings::NoError) return true;
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        if (it->second.isValid())
            s.setValue(it->first, it->second);
        else
            s.remove(it->first);
    }
    return false;
}

// Writes held by an open SettingsWriteBatch, by file, in order.
int g_batchDepth = 0;
std::vector<std::pair<std::string, std::vector<Change>>> g_pending;

// Writes the held changes, each file once.
bool FlushPending() {
    bool ok = true;
    auto pending = std::move(g_pending);
    g_pending.clear();
    for (const auto& [path, changes] : pending) ok = ApplyChanges(path, changes) && ok;
    return ok;
}

// A change is written at once, or held while a batch is open.
bool Commit(const std::string& path, Change change) {
    if (g_batchDepth == 0) return ApplyChanges(path, {std::move(change)});
    auto it = std::find_if(g_pending.begin(), g_pending.end(), [&](const auto& p) { return p.first == path; });
    if (it == g_pending.end()) it = g_pending.insert(g_pending.end(), {path, {}});
    it->second.push_back(std::move(change));
    return true;
}

// A read sees every write made before it.
void BeforeRead() {
    if (!g_pending.empty()) FlushPending();
}

std::string VariantToBytes(const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        return std::string(b.constData(), static_cast<std::size_t>(b.size()));
    }
    return S(v.toString());
}

}  // namespace

CSettingsStore::CSettingsStore(SettingsScope scope, std::string profile)
    : scope_(scope), profile_(std::move(profile)) {}

CSettingsStore CSettingsStore::ForRunMode(int runMode) {
    return CSettingsStore(runMode == 0 ? SettingsScope::User : SettingsScope::Machine);
}

std::string CSettingsStore::FilePath() const {
    if (scope_ == SettingsScope::Machine) return MachineSettingsFolder() + "/Machine.ini";
    const std::string folder = QuorvelRootFolder() + "/Settings";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder + "/User.ini";
}

std::string CSettingsStore::CompanionFilePath(const std::string& name) const {
    std::string path = FilePath();
    path.resize(path.size() - 4);  // without ".ini"
    return path + "." + name;
}

std::string CSettingsStore::GetString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
    BeforeRead();
    QSettings s(Q(FilePath()), QSettings::IniFormat);
    EnterSection(s, profile_, section);
    const QString k = KeyName(s, key);
    if (!s.contains(k)) return defaultValue;
    std::string text = VariantToBytes(s.value(k));
    // A registry text ends at its first zero.
    const auto nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

int CSettingsStore::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
    BeforeRead();
    QSettings s(Q(FilePath()), QSettings::IniFormat);
    EnterSection(s, profile_, section);
    const QString k = KeyName(s, key);
    if (!s.contains(k)) return defaultValue;
    const QVariant v = s.value(k);
    if (v.typeId() == QMetaType::QByteArray) return defaultValue;
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    // A 32-bit word: values up to 0xFFFFFFFF come back as the signed int of the same bits.
    if (!ok || n < -2147483648LL || n > 4294967295LL) return defaultValue;
    return static_cast<int>(static_cast<std::uint32_t>(n));
}

bool CSettingsStore::GetBinary(const std::string& section, const std::string& key,
                               std::vector<unsigned char>& out) const {
    out.clear();
    BeforeRead();
    QSettings s(Q(FilePath()), QSettings::IniFormat);
    EnterSection(s, profile_, section);
    const QString k = KeyName(s, key);
    if (!s.contains(k)) return false;
    const std::string bytes = VariantToBytes(s.value(k));
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool CSettingsStore::WriteString(const std::string& section, const std::string& key,
                                 const std::string& value) {
    return Commit(FilePath(), {Change::Set, profile_, section, key, Q(value)});
}

bool CSettingsStore::WriteInt(const std::string& section, const std::string& key, int value) {
    return Commit(FilePath(), {Change::Set, profile_, section, key, value});
}

bool CSettingsStore::WriteBinary(const std::string& section, const std::string& key,
                                 const std::vector<unsigned char>& value) {
    const QByteArray bytes(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
    return Commit(FilePath(), {Change::Set, profile_, section, key, bytes});
}

bool CSettingsStore::DeleteValue(const std::string& section, const std::string& key) {
    {
        BeforeRead();
    QSettings s(Q(FilePath()), QSettings::IniFormat);
        EnterSection(s, profile_, section);
        if (!s.contains(KeyName(s, key))) return true;
    }
    return Commit(FilePath(), {Change::Remove, profile_, section, key, {}});
}

bool CSettingsStore::DeleteSection(const std::string& section) {
    if (SplitSection(section).empty()) return false;  // never the whole profile by accident
    return Commit(FilePath(), {Change::RemoveSection, profile_, section, {}, {}});
}

std::vector<std::string> CSettingsStore::ValueNames(const std::string& section) const {
    BeforeRead();
    QSettings s(Q(FilePath()), QSettings::IniFormat);
    EnterSection(s, profile_, section);
    std::vector<std::string> names;
    for (const QString& k : s.childKeys()) names.push_back(UnescapeName(k));
    return names;
}

bool CSettingsStore::SectionValues(const std::string& section, std::vector<Value>& out) const {
    out.clear();
    BeforeRead();
    QSettings s(Q(FilePath()), QSettings::IniFormat);
    std::vector<std::string> path{profile_};
    for (const std::string& part : SplitSection(section)) path.push_back(part);
    for (const std::string& part : path) {
        const QString wanted = EscapeName(part);
        const QStringList groups = s.childGroups();
        const QString found = MatchIgnoringCase(groups, wanted);
        if (!groups.contains(found)) return false;
        s.beginGroup(found);
    }
    for (const QString& k : s.childKeys()) {
        const QVariant v = s.value(k);
        out.push_back({UnescapeName(k), v.typeId() == QMetaType::QByteArray, VariantToBytes(v)});
    }
    return true;
}

// ---------------------------------------------------------------------------
// Registry script import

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

}  // namespace

bool CSettingsStore::ImportRegFile(const std::string& regFilePath, std::string* error, int* imported,
                                   int* skipped) {
    if (imported) *imported = 0;
    if (skipped) *skipped = 0;
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };

    std::ifstream in(regFilePath, std::ios::binary);
    if (!in) return fail("Cannot open the registry file " + regFilePath + ".");
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("Cannot read the registry file " + regFilePath + ".");

    const std::string text = DecodeScript(raw);
    const std::vector<std::string> lines = ScriptLines(text);

    // Version 5 scripts keep hex(2) texts as UTF-16LE, REGEDIT4 as 8-bit.
    int wideTexts = (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF) ? 1 : -1;
    bool recognised = false;
    bool inOurKey = false;
    std::string product, section;
    int countImported = 0, countSkipped = 0;

    std::vector<Change> changes;
    auto store = [&](const std::string& name, const QVariant& value) {
        changes.push_back({Change::Set, product, section, name, value});
        ++countImported;
    };
    auto remove = [&](const std::string& name) { changes.push_back({Change::Remove, product, section, name, {}}); };

    const std::string appPrefix = std::string("Software\\") + kApplicationKey + "\\";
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
                if (inOurKey && !section.empty()) {
                    changes.push_back({Change::RemoveSection, product, section, {}, {}});
                } else {
                    ++countSkipped;
                }
                inOurKey = false;  // values after a deletion line belong to no key
            }
            continue;
        }

        // A value line: "name"=data or @=data.
        std::string name;
        std::size_t pos;
        if (line[0] == '"') {
            pos = ReadQuoted(line, 0, name);
            if (pos == std::string::npos) { ++countSkipped; continue; }
        } else if (line[0] == '@') {
            pos = 1;
        } else {
            ++countSkipped;
            continue;
        }
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        if (pos >= line.size() || line[pos] != '=') { ++countSkipped; continue; }
        const std::string data = Trim(line.substr(pos + 1));
        if (!inOurKey) { ++countSkipped; continue; }

        if (data == "-") {
            remove(name);
        } else if (!data.empty() && data[0] == '"') {
            // Up to the last quote: scripts written by hand or by older tools
            // leave inner quotes unescaped.
            const std::size_t last = data.rfind('"');
            std::string body = data.substr(1, last > 0 ? last - 1 : 0);
            std::string value;
            for (std::size_t i = 0; i < body.size(); ++i) {
                if (body[i] == '\\' && i + 1 < body.size() && (body[i + 1] == '\\' || body[i + 1] == '"')) ++i;
                value += body[i];
            }
            store(name, Q(value));
        } else if (StartsWithNoCase(data, "dword:")) {
            const std::string hex = Trim(data.substr(6));
            char* end = nullptr;
            errno = 0;
            const unsigned long v = hex.empty() ? 0 : std::strtoul(hex.c_str(), &end, 16);
            if (hex.empty() || hex.size() > 8 || *end != '\0' || errno != 0) { ++countSkipped; continue; }
            store(name, static_cast<int>(static_cast<std::uint32_t>(v)));
        } else if (StartsWithNoCase(data, "hex")) {
            const std::size_t colon = data.find(':');
            if (colon == std::string::npos) { ++countSkipped; continue; }
            const std::string kind = data.substr(3, colon - 3);  // "" or "(n)"
            std::vector<unsigned char> bytes;
            if (!ParseHexBytes(data.substr(colon + 1), bytes)) { ++countSkipped; continue; }
            if (StartsWithNoCase(kind, "(1)") || StartsWithNoCase(kind, "(2)")) {
                // Text values in hex form: UTF-16LE in version 5 scripts, 8-bit in REGEDIT4.
                // Without a header, decide by the data: UTF-16 has a zero high byte for 8-bit characters.
                std::string value;
                const bool wide = wideTexts > 0 ||
                                  (wideTexts < 0 && bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[1] == 0);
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
                store(name, Q(value));
            } else if (StartsWithNoCase(kind, "(4)") && bytes.size() == 4) {
                const std::uint32_t v = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t(bytes[3]) << 24);
                store(name, static_cast<int>(v));
            } else {
                store(name, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
            }
        } else {
            ++countSkipped;
        }
    }

    if (!recognised) return fail("The file " + regFilePath + " is not a registry script.");
    BeforeRead();
    if (!ApplyChanges(FilePath(), changes)) return fail("Cannot write the settings file " + FilePath() + ".");
    if (imported) *imported = countImported;
    if (skipped) *skipped = countSkipped;
    return true;
}

SettingsWriteBatch::SettingsWriteBatch() { ++g_batchDepth; }

SettingsWriteBatch::~SettingsWriteBatch() {
    if (--g_batchDepth == 0) FlushPending();
}
