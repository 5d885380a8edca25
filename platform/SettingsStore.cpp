#include "platform/SettingsStore.h"

#include "platform/Folders.h"

#include <QByteArray>
#include <QSettings>

#include <algorithm>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <atomic>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>

#include <QHash>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Every write this process makes to a settings file, so that an index of
// the file's keys taken before it is not used after it.
std::atomic<unsigned long long> g_writeCount{0};

// The file's keys by their case-folded spelling: a read looks its value up
// here instead of listing every group and key on its way down, which cost a
// pass over all of the profile's keys per value read. Taken again whenever
// the file's size, time or inode changes (the test QSettings makes before it
// reads the file again) or this process wrote to it.
struct KeyIndex {
    bool exists = false;
    struct stat state{};
    unsigned long long writes = 0;
    QHash<QString, QString> keys;  // folded full key -> the key as the file spells it
};

bool SameState(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

QString FullKey(const std::string& profile, const std::string& section, const std::string& key) {
    QString full = EscapeName(profile);
    for (const std::string& part : SplitSection(section)) full += QLatin1Char('/') + EscapeName(part);
    return full + QLatin1Char('/') + EscapeName(key);
}

// The stored spelling of profile/section/key, matched without regard to
// case; nothing when the file does not hold the value. Where several
// spellings differ only in case, the first in the file's sorted order is
// taken, as the walk down the groups took the first matching group.
std::optional<QString> StoredKey(const std::string& path, const std::string& profile, const std::string& section,
                                 const std::string& key) {
    static std::mutex mutex;
    static std::unordered_map<std::string, KeyIndex> indexes;
    struct stat now{};
    const bool exists = ::stat(path.c_str(), &now) == 0;
    const std::lock_guard lock(mutex);
    KeyIndex& index = indexes[path];
    const unsigned long long writes = g_writeCount.load();
    if (!exists) {
        index = KeyIndex{};
        return std::nullopt;
    }
    if (!index.exists || index.writes != writes || !SameState(index.state, now)) {
        index = KeyIndex{};
        index.exists = true;
        index.state = now;
        index.writes = writes;
        QSettings s(Q(path), QSettings::IniFormat);
        const QStringList all = s.allKeys();
        index.keys.reserve(all.size());
        // Backwards, so that the first spelling of a key is the one that stays.
        for (auto it = all.crbegin(); it != all.crend(); ++it) index.keys.insert(it->toCaseFolded(), *it);
    }
    const auto found = index.keys.constFind(FullKey(profile, section, key).toCaseFolded());
    if (found == index.keys.constEnd()) return std::nullopt;
    return *found;
}

// The value as stored, or nothing when the file does not hold it.
std::optional<QVariant> ReadStored(const std::string& path, const std::string& profile, const std::string& section,
                                   const std::string& key) {
    const std::optional<QString> stored = StoredKey(path, profile, section, key);
    if (!stored) return std::nullopt;
    QSettings s(Q(path), QSettings::IniFormat);
    if (!s.contains(*stored)) return std::nullopt;
    return s.value(*stored);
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

// Whether the file already holds value under k as a write would leave it
// (numbers are kept as their text).
bool Holds(const QSettings& s, const QString& k, const QVariant& value) {
    if (!s.contains(k)) return false;
    const QVariant old = s.value(k);
    const bool bytes = value.typeId() == QMetaType::QByteArray;
    if (bytes != (old.typeId() == QMetaType::QByteArray)) return false;
    if (bytes) return old.toByteArray() == value.toByteArray();
    return old.typeId() != QMetaType::QStringList && old.toString() == value.toString();
}

std::string UserFilePath() { return QuorvelRootFolder() + "/Settings/User.ini"; }

// The user's file holds the lock digest, the upload host and user and the
// database paths: only its owner may read it. It is made private before
// QSettings first writes it, and made so again after each write in case the
// write replaced it with a file of the usual permissions.
void KeepOwnerOnly(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 0700);
}

// Applies the changes and writes the file. When the file cannot be written
// the changes are taken back, so that later reads (QSettings keeps the file's
// contents in a process-wide cache) and later writes do not carry them.
// Changes that leave every value as the file holds it write nothing: saving
// settings that did not change costs no file write.
bool ApplyChanges(const std::string& path, const std::vector<Change>& changes) {
    QSettings s(Q(path), QSettings::IniFormat);
    std::vector<std::pair<QString, QVariant>> undo;  // full key, old value (invalid: absent)
    for (const Change& c : changes) {
        EnterSection(s, c.profile, c.section);
        const QString prefix = s.group() + QLatin1Char('/');
        if (c.kind == Change::RemoveSection) {
            const QStringList keys = s.allKeys();
            for (const QString& k : keys) undo.emplace_back(prefix + k, s.value(k));
            if (!keys.isEmpty()) s.remove(QString());
        } else {
            const QString k = KeyName(s, c.key);
            const bool present = s.contains(k);
            if (c.kind == Change::Set ? !Holds(s, k, c.value) : present) {
                undo.emplace_back(prefix + k, present ? s.value(k) : QVariant());
                if (c.kind == Change::Set)
                    s.setValue(k, c.value);
                else
                    s.remove(k);
            }
        }
        LeaveGroups(s);
    }
    if (undo.empty()) return true;
    ++g_writeCount;
    const bool ownerOnly = path == UserFilePath();
    if (ownerOnly) KeepOwnerOnly(path);
    s.sync();
    if (ownerOnly) KeepOwnerOnly(path);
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
    std::error_code ec;
    std::filesystem::create_directories(QuorvelRootFolder() + "/Settings", ec);
    return UserFilePath();
}

std::string CSettingsStore::CompanionFilePath(const std::string& name) const {
    std::string path = FilePath();
    path.resize(path.size() - 4);  // without ".ini"
    return path + "." + name;
}

std::string CSettingsStore::GetString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
    BeforeRead();
    const std::optional<QVariant> v = ReadStored(FilePath(), profile_, section, key);
    if (!v) return defaultValue;
    std::string text = VariantToBytes(*v);
    // A registry text ends at its first zero.
    const auto nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

int CSettingsStore::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
    BeforeRead();
    const std::optional<QVariant> v = ReadStored(FilePath(), profile_, section, key);
    if (!v || v->typeId() == QMetaType::QByteArray) return defaultValue;
    bool ok = false;
    const qlonglong n = v->toString().trimmed().toLongLong(&ok);
    // A 32-bit word: values up to 0xFFFFFFFF come back as the signed int of the same bits.
    if (!ok || n < -2147483648LL || n > 4294967295LL) return defaultValue;
    return static_cast<int>(static_cast<std::uint32_t>(n));
}

bool CSettingsStore::GetBinary(const std::string& section, const std::string& key,
                               std::vector<unsigned char>& out) const {
    out.clear();
    BeforeRead();
    const std::optional<QVariant> v = ReadStored(FilePath(), profile_, section, key);
    if (!v) return false;
    const std::string bytes = VariantToBytes(*v);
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
    BeforeRead();
    if (!StoredKey(FilePath(), profile_, section, key)) return true;
    return Commit(FilePath(), {Change::Remove, profile_, section, key, {}});
}

bool CSettingsStore::DeleteSection(const std::string& section) {
    if (SplitSection(section).empty()) return false;  // never the whole profile by accident
    return Commit(FilePath(), {Change::RemoveSection, profile_, section, {}, {}});
}

namespace {

// The names directly below a section: its values, or its sub-sections.
std::vector<std::string> ChildNames(const std::string& path, const std::string& profile, const std::string& section,
                                    bool subSections) {
    BeforeRead();
    QSettings s(Q(path), QSettings::IniFormat);
    EnterSection(s, profile, section);
    std::vector<std::string> names;
    for (const QString& k : subSections ? s.childGroups() : s.childKeys()) names.push_back(UnescapeName(k));
    return names;
}

}  // namespace

std::vector<std::string> CSettingsStore::ValueNames(const std::string& section) const {
    return ChildNames(FilePath(), profile_, section, false);
}

std::vector<std::string> CSettingsStore::SubSectionNames(const std::string& section) const {
    return ChildNames(FilePath(), profile_, section, true);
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
// Registry scripts

bool CSettingsStore::ApplyRegScript(const RegScript& script, const RegScriptFilter& take, std::string* error,
                                    int* applied) {
    if (applied) *applied = 0;
    std::vector<Change> changes;
    int count = 0;
    for (const RegScriptEntry& e : script.entries) {
        if (take && !take(e)) continue;
        switch (e.kind) {
        case RegScriptEntry::Kind::Text:
            changes.push_back({Change::Set, e.product, e.section, e.name, Q(e.text)});
            ++count;
            break;
        case RegScriptEntry::Kind::Number:
            changes.push_back({Change::Set, e.product, e.section, e.name, static_cast<int>(e.number)});
            ++count;
            break;
        case RegScriptEntry::Kind::Bytes:
            changes.push_back({Change::Set, e.product, e.section, e.name,
                               QByteArray(e.text.data(), static_cast<qsizetype>(e.text.size()))});
            ++count;
            break;
        case RegScriptEntry::Kind::DeleteValue:
            changes.push_back({Change::Remove, e.product, e.section, e.name, {}});
            break;
        case RegScriptEntry::Kind::DeleteSection:
            if (!SplitSection(e.section).empty())
                changes.push_back({Change::RemoveSection, e.product, e.section, {}, {}});
            break;
        }
    }
    if (changes.empty()) return true;
    // Held writes go first, so the script's values land after them.
    BeforeRead();
    if (!ApplyChanges(FilePath(), changes)) {
        if (error) *error = "Cannot write the settings file " + FilePath() + ".";
        return false;
    }
    if (applied) *applied = count;
    return true;
}

bool CSettingsStore::ImportRegFile(const std::string& regFilePath, std::string* error, int* imported,
                                   int* skipped) {
    if (imported) *imported = 0;
    if (skipped) *skipped = 0;
    RegScript script;
    if (!ParseRegScriptFile(regFilePath, script, error)) return false;
    if (!ApplyRegScript(script, {}, error, imported)) return false;
    if (skipped) *skipped = script.skipped;
    return true;
}

SettingsWriteBatch::SettingsWriteBatch() { ++g_batchDepth; }

SettingsWriteBatch::~SettingsWriteBatch() {
    if (--g_batchDepth == 0) FlushPending();
}
