#include "platform/SettingsStore.h"

#include "platform/Folders.h"
#include "platform/SettingsIni.h"
#include "platform/UserFile.h"

#include <QByteArray>
#include <QHash>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Texts are 8-bit; Latin-1 maps every byte to one character and back.
QString Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& q) {
    const QByteArray b = q.toLatin1();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// The file's keys treat '/' (and on some formats '\') as a group separator; names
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

// What a settings file holds, by key in the order QSettings sorts them.
struct Contents {
    std::map<QString, settings_ini::Entry> entries;
    // The keys by their case-folded spelling: a read looks its value up here
    // instead of walking down the groups. Where several spellings differ
    // only in case, the first in sorted order is taken, as the walk down the
    // groups took the first matching group.
    QHash<QString, QString> folded;

    void Index() {
        folded.clear();
        folded.reserve(static_cast<qsizetype>(entries.size()));
        for (auto it = entries.crbegin(); it != entries.crend(); ++it) folded.insert(it->first.toCaseFolded(), it->first);
    }
};

Contents Parsed(const QByteArray& bytes) {
    Contents c;
    std::vector<settings_ini::Entry> entries;
    settings_ini::Parse(bytes, entries);
    for (settings_ini::Entry& e : entries) {
        QString key = e.key;
        c.entries.emplace(std::move(key), std::move(e));
    }
    c.Index();
    return c;
}

// The names directly below prefix ("" or ending with '/'): its values or
// its groups, sorted, each once.
QStringList Children(const Contents& c, const QString& prefix, bool groups) {
    QStringList names;
    for (auto it = c.entries.lower_bound(prefix); it != c.entries.end() && it->first.startsWith(prefix); ++it) {
        const QStringView rest = QStringView(it->first).sliced(prefix.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (groups && slash >= 0)
            names.append(rest.first(slash).toString());
        else if (!groups && slash < 0)
            names.append(rest.toString());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The key prefix of profile and section, each part spelled as an existing
// group that differs only in case (registry keys ignore case), or as asked.
// With mustExist, nothing when a part is not there.
std::optional<QString> GroupPrefix(const Contents& c, const std::string& profile, const std::string& section,
                                   bool mustExist = false) {
    std::vector<std::string> parts{profile};
    for (const std::string& part : SplitSection(section)) parts.push_back(part);
    QString prefix;
    for (const std::string& part : parts) {
        const QStringList groups = Children(c, prefix, true);
        const QString spelled = MatchIgnoringCase(groups, EscapeName(part));
        if (mustExist && !groups.contains(spelled)) return std::nullopt;
        prefix += spelled + QLatin1Char('/');
    }
    return prefix;
}

QString FullKey(const std::string& profile, const std::string& section, const std::string& key) {
    QString full = EscapeName(profile);
    for (const std::string& part : SplitSection(section)) full += QLatin1Char('/') + EscapeName(part);
    return full + QLatin1Char('/') + EscapeName(key);
}

// The file's bytes; empty when it is missing or cannot be read (a folder in
// its place), as QSettings took such a file.
QByteArray FileBytes(const std::string& path) {
    QByteArray bytes;
    // O_NONBLOCK: a pipe put in the file's place gives nothing rather than a wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) bytes.clear();
            break;
        }
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    ::close(fd);
    return bytes;
}

// The last contents read of each file, with the bytes they were read from.
// Every read reads the file again and compares its bytes: neither its size
// nor its times tell for certain that it is unchanged (another instance may
// rewrite it with the same size within one tick of the file system's clock,
// or set its times back), but its bytes do; parsing is what costs, and that
// is done only when they differ.
struct Snapshot {
    QByteArray bytes;
    Contents contents;
};
std::mutex g_snapshotsLock;
std::unordered_map<std::string, std::shared_ptr<const Snapshot>> g_snapshots;

std::shared_ptr<const Snapshot> Remember(const std::string& path, QByteArray bytes, Contents contents) {
    auto made = std::make_shared<const Snapshot>(Snapshot{std::move(bytes), std::move(contents)});
    const std::lock_guard lock(g_snapshotsLock);
    g_snapshots[path] = made;
    return made;
}

std::shared_ptr<const Snapshot> Current(const std::string& path) {
    QByteArray bytes = FileBytes(path);
    {
        const std::lock_guard lock(g_snapshotsLock);
        const auto found = g_snapshots.find(path);
        if (found != g_snapshots.end() && found->second->bytes == bytes) return found->second;
    }
    Contents contents = Parsed(bytes);
    return Remember(path, std::move(bytes), std::move(contents));
}

// The value as stored, or nothing when the file does not hold it.
std::optional<QVariant> ReadStored(const std::string& path, const std::string& profile, const std::string& section,
                                   const std::string& key) {
    const std::shared_ptr<const Snapshot> now = Current(path);
    const Contents& c = now->contents;
    const auto spelled = c.folded.constFind(FullKey(profile, section, key).toCaseFolded());
    if (spelled == c.folded.constEnd()) return std::nullopt;
    return c.entries.at(*spelled).value;
}

// One change to the store; a list of them is written together.
struct Change {
    enum Kind { Set, Remove, RemoveSection } kind;
    std::string profile, section, key;
    QVariant value;
};

// Whether the file already holds value under k as a write would leave it
// (numbers are kept as their text).
bool Holds(const settings_ini::Entry& held, const QVariant& value) {
    const QVariant& old = held.value;
    const bool bytes = value.typeId() == QMetaType::QByteArray;
    if (bytes != (old.typeId() == QMetaType::QByteArray)) return false;
    if (bytes) return old.toByteArray() == value.toByteArray();
    return old.isValid() && old.typeId() != QMetaType::QStringList && old.typeId() != QMetaType::QVariantList &&
           old.toString() == value.toString();
}

// Applies one change; false when it leaves the contents as they were.
bool Apply(Contents& c, const Change& change) {
    const QString prefix = *GroupPrefix(c, change.profile, change.section);
    auto& entries = c.entries;
    if (change.kind == Change::RemoveSection) {
        auto first = entries.lower_bound(prefix), last = first;
        while (last != entries.end() && last->first.startsWith(prefix)) ++last;
        if (first == last) return false;
        entries.erase(first, last);
        // A value named as the section goes with it, as QSettings removed it.
        entries.erase(prefix.chopped(1));
        return true;
    }
    const QString key = prefix + MatchIgnoringCase(Children(c, prefix, false), EscapeName(change.key));
    const auto found = entries.find(key);
    if (change.kind == Change::Remove) {
        if (found == entries.end()) return false;
        entries.erase(found);
        return true;
    }
    if (found != entries.end()) {
        if (Holds(found->second, change.value)) return false;
        found->second.value = change.value;
        found->second.fromFile = false;
        return true;
    }
    settings_ini::Entry added;
    added.key = key;
    added.value = change.value;
    entries.emplace(key, std::move(added));
    return true;
}

std::string UserFilePath() { return QuorvelRootFolder() + "/Settings/User.ini"; }

// Told of a settings file that could not be written.
std::function<void(const UserFileResult&)> g_failureNotice;

// Applies the changes to the file as it is now and writes it whole: under
// the lock QSettings takes for its writes (other instances' writes wait),
// read, changed and written by the one writer, so a reader never sees half a
// file, a failed write leaves the file as it was, and a settings file that
// is a link or read-only is refused and left alone. Changes that leave every
// value as the file holds it write nothing: saving settings that did not
// change costs no file write. The user's file holds the lock digest, the
// upload host and user and the database paths: the new file is its owner's
// alone before anything is written to it, also where an older version left
// the file readable by others.

bool ApplyChanges(const std::string& path, const std::vector<Change>& changes) {
    QLockFile lock(Q(path) + QStringLiteral(".lock"));
    // In a folder where no lock file can be made no instance can make one:
    // the file is then written in place without it. A lock that could not
    // be written (a full disk) leaves the settings unwritten, and says so.
    errno = 0;
    if (!lock.lock() && lock.error() != QLockFile::PermissionError) {
        UserFileResult unlocked;
        unlocked.status = UserFileStatus::WriteFailed;
        unlocked.target = path;
        unlocked.error = errno != 0 ? errno : EIO;
        if (g_failureNotice) g_failureNotice(unlocked);
        return false;
    }
    QByteArray bytes = FileBytes(path);
    Contents contents = Parsed(bytes);
    bool changed = false;
    for (const Change& c : changes) changed = Apply(contents, c) || changed;
    if (!changed) {
        Remember(path, std::move(bytes), std::move(contents));
        return true;
    }
    std::vector<settings_ini::Entry> entries;
    entries.reserve(contents.entries.size());
    for (const auto& [key, entry] : contents.entries) entries.push_back(entry);
    QByteArray text = settings_ini::Write(entries);
    const UserFileResult result =
        WriteUserFileBytes(UserFileWriter::Settings, path, std::string(text.constData(), static_cast<std::size_t>(text.size())),
                           path == UserFilePath() ? UserFile::kSecret : 0u);
    if (!result.Ok()) {
        if (g_failureNotice) g_failureNotice(result);
        return false;
    }
    Contents written = Parsed(text);
    Remember(path, std::move(text), std::move(written));
    return true;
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

void SetSettingsWriteFailureNotice(std::function<void(const UserFileResult&)> notice) {
    g_failureNotice = std::move(notice);
}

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
    if (!ReadStored(FilePath(), profile_, section, key)) return true;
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
    const std::shared_ptr<const Snapshot> now = Current(path);
    std::vector<std::string> names;
    for (const QString& k : Children(now->contents, *GroupPrefix(now->contents, profile, section), subSections))
        names.push_back(UnescapeName(k));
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
    const std::shared_ptr<const Snapshot> now = Current(FilePath());
    const std::optional<QString> prefix = GroupPrefix(now->contents, profile_, section, true);
    if (!prefix) return false;
    for (const QString& k : Children(now->contents, *prefix, false)) {
        const QVariant& v = now->contents.entries.at(*prefix + k).value;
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
