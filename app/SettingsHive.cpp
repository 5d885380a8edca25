#include "app/SettingsHive.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "core/SqliteBinding.h"
#include "core/SqliteUserFile.h"
#include "core/StringHelpers.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/UserFile.h"

std::string HiveKeyPrefix = "Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel";
std::string SettingsHiveSqliteLibrary = kSqliteLibraryName;

namespace {

sqlite3* gHive = nullptr;
// The hive's file as the one writer holds it while the hive is open.
std::unique_ptr<UserFile> gHiveFile;

// One parameter of a statement.
struct Param {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string bytes;
};

Param IntParam(std::int64_t v) {
    Param p;
    p.kind = Param::Integer;
    p.integer = v;
    return p;
}

Param TextParam(const std::string& s) {
    Param p;
    p.kind = Param::Text;
    p.bytes = s;
    return p;
}

std::string TableName(std::size_t parts) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%03d", static_cast<int>(parts));
    return name;
}

std::string PartColumn(std::size_t i) {
    char name[16];
    std::snprintf(name, sizeof name, "SK%03d", static_cast<int>(i));
    return name;
}

// The conditions on user, value name and key parts, with their parameters.
std::string WhereClause(const std::string& user, const std::string& valueName, bool nameMayBeNull,
                        const std::vector<std::string>& parts, std::vector<Param>& params) {
    const std::string trimmedUser = TrimWhiteSpace(user);
    std::string where = trimmedUser.empty() ? "User IS NULL" : "User = ?";
    if (!trimmedUser.empty()) params.push_back(TextParam(trimmedUser));
    if (nameMayBeNull && valueName.empty()) {
        where += " AND ValueName IS NULL";
    } else {
        where += " AND ValueName = ?";
        params.push_back(TextParam(valueName));
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        where += " AND " + PartColumn(i + 1) + " = ?";
        params.push_back(TextParam(parts[i]));
    }
    return where;
}

bool Bind(sqlite3_stmt* stmt, const std::vector<Param>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        const int index = static_cast<int>(i + 1);
        int rc = SQLITE_ERROR;
        switch (p.kind) {
        case Param::Null: rc = pSqlite3BindNull(stmt, index); break;
        case Param::Integer: rc = pSqlite3BindInt64(stmt, index, p.integer); break;
        case Param::Real: rc = pSqlite3BindDouble(stmt, index, p.real); break;
        case Param::Text:
            rc = pSqlite3BindText(stmt, index, p.bytes.data(), static_cast<int>(p.bytes.size()),
                                  SQLITE_TRANSIENT);
            break;
        case Param::Blob:
            rc = pSqlite3BindBlob(stmt, index, p.bytes.data(), static_cast<int>(p.bytes.size()),
                                  SQLITE_TRANSIENT);
            break;
        }
        if (rc != SQLITE_OK) return false;
    }
    return true;
}

sqlite3_stmt* Prepare(const std::string& sql, const std::vector<Param>& params) {
    if (gHive == nullptr) return nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (pSqlite3Prepare(gHive, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK ||
        stmt == nullptr) {
        if (stmt) pSqlite3Finalize(stmt);
        return nullptr;
    }
    if (!Bind(stmt, params)) {
        pSqlite3Finalize(stmt);
        return nullptr;
    }
    return stmt;
}

// Prepares, binds, steps until done and finalizes; 1 on success.
int RunStatement(const std::string& sql, const std::vector<Param>& params) {
    sqlite3_stmt* stmt = Prepare(sql, params);
    if (stmt == nullptr) return 0;
    int rc;
    do {
        rc = pSqlite3Step(stmt);
    } while (rc == SQLITE_ROW);
    pSqlite3Finalize(stmt);
    return rc == SQLITE_DONE ? 1 : 0;
}

// The key parts of a path that addresses a table; false otherwise.
bool TableParts(const std::string& keyPath, std::vector<std::string>& parts) {
    return ParseHiveKeyPath(keyPath, parts, 1) == 1 && parts.size() <= kSettingsHiveMaxParts;
}

// The value of kind and size as the parameter of its column; false for a
// kind, size or value that cannot be stored.
bool ValueParam(const void* value, int kind, int size, Param& p) {
    if (value == nullptr) return false;
    switch (kind) {
    case 0: {
        std::int64_t v;
        if (size == 4) {
            std::int32_t v32;
            std::memcpy(&v32, value, 4);
            v = v32;
        } else if (size == 8) {
            std::memcpy(&v, value, 8);
        } else {
            return false;
        }
        // Integers are kept as 32-bit values.
        p.kind = Param::Integer;
        p.integer = static_cast<std::int32_t>(v);
        return true;
    }
    case 1:
        p.kind = Param::Real;
        if (size == 4) {
            float f;
            std::memcpy(&f, value, 4);
            p.real = f;
        } else if (size == 8) {
            std::memcpy(&p.real, value, 8);
        } else {
            return false;
        }
        return true;
    case 2:
        if (size < 0) return false;
        p.kind = Param::Text;
        p.bytes.assign(static_cast<const char*>(value), static_cast<std::size_t>(size));
        return true;
    case 3:
        if (size < 0) return false;
        p.kind = Param::Blob;
        p.bytes.assign(static_cast<const char*>(value), static_cast<std::size_t>(size));
        return true;
    default:
        return false;
    }
}

constexpr const char* kValueColumns[] = {"INTValue", "REALValue", "STRValue", "BLOBValue"};

// The four value columns: the chosen one gets the value, the others NULL.
std::vector<Param> ValueColumns(int kind, const Param& value) {
    std::vector<Param> columns(4);
    columns[static_cast<std::size_t>(kind)] = value;
    return columns;
}

// The value's parameter and the key parts of a write; false when either
// cannot be stored (nothing is then run).
bool WriteTarget(const std::string& keyPath, const void* value, int kind, int size,
                 std::vector<std::string>* partsOut, Param& v, std::vector<std::string>& parts) {
    if (!ValueParam(value, kind, size, v)) return false;
    const bool addressed = TableParts(keyPath, parts);
    if (partsOut) *partsOut = parts;
    return addressed;
}

std::string SectionPath(const std::string& section) { return HiveKeyPrefix + "\\" + section; }

}  // namespace

std::string SettingsHiveFolder() { return MapWindowsPath(kSettingsHiveFolder); }

std::string SettingsHivePath() { return SettingsHiveFolder() + "/" + kSettingsHiveFileName; }

std::string SettingsHiveCreateStatement(int parts) {
    std::string columns = "User TEXT";
    for (int i = 1; i <= parts; ++i) columns += "," + PartColumn(static_cast<std::size_t>(i)) + " TEXT";
    columns += ",ValueName TEXT,ValueType INT,INTValue INT,REALValue REAL,STRValue TEXT,BLOBValue BLOB";
    return "CREATE TABLE " + TableName(static_cast<std::size_t>(parts)) + " (" + columns + ");";
}

// The hive is a live database kept open for the whole session and changed
// where it stands, each change one transaction of the engine, whose journal
// puts the old bytes back should a write fail. The one writer checks it
// first (a link is refused and the hive stays closed; a file the user may
// not write is opened for reading only) and holds it until the hive closes;
// a new hive is made whole beside its place, tables and all, and put there
// only once complete, with the user's umask.
sqlite3* OpenSettingsHive(int loadLibrary) {
    CreateDirectoryPath(SettingsHiveFolder());
    HiveKeyPrefix = "Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel";
    CloseSettingsHive();
    if (loadLibrary == 1 && LoadSqliteLibraryNamed(SettingsHiveSqliteLibrary.c_str()) != 1) return nullptr;
    if (pSqlite3Open == nullptr) return nullptr;
    const std::string path = SettingsHivePath();
    const UserFileResult checked = CheckUserFileTarget(path);
    if (checked.status == UserFileStatus::Link || checked.status == UserFileStatus::NotAFile) {
        QuietMessageBox(checked.Why());
        return nullptr;
    }
    if (checked.status == UserFileStatus::ReadOnly) {
        sqlite3* db = nullptr;
        if (pSqlite3OpenV2 == nullptr ||
            pSqlite3OpenV2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
            if (db) pSqlite3Close(db);
            return nullptr;
        }
        gHive = db;
        return gHive;
    }
    if (!CFile::Exists(path)) {
        UserFile made(UserFileWriter::Settings, path);
        sqlite3* db = nullptr;
        if (!made.Open() || (db = OpenSqliteIn(made, nullptr)) == nullptr) return nullptr;
        gHive = db;
        CreateSettingsHiveTables();
        pSqlite3Close(gHive);
        gHive = nullptr;
        if (!made.Commit()) return nullptr;
    }
    auto held = std::make_unique<UserFile>(UserFileWriter::Settings, path, UserFile::Update);
    sqlite3* db = nullptr;
    if (!held->Open() || (db = OpenSqliteIn(*held, nullptr)) == nullptr) return nullptr;
    gHive = db;
    gHiveFile = std::move(held);
    return gHive;
}

int CreateSettingsHiveTables() {
    // The eleven tables in one transaction: a new hive costs one journal and
    // one set of syncs, not eleven.
    const bool together = RunStatement("BEGIN", {}) == 1;
    for (int n = 0; n <= kSettingsHiveMaxParts; ++n) RunStatement(SettingsHiveCreateStatement(n), {});
    if (together && RunStatement("COMMIT", {}) != 1) RunStatement("ROLLBACK", {});
    return 1;
}

int CloseSettingsHive() {
    if (gHive != nullptr) pSqlite3Close(gHive);
    gHive = nullptr;
    // Only once the engine has let go of the file: closing it drops the
    // engine's locks.
    if (gHiveFile) gHiveFile->Commit();
    gHiveFile.reset();
    return 1;
}

bool SettingsHiveIsOpen() { return gHive != nullptr; }

int ParseHiveKeyPath(const std::string& path, std::vector<std::string>& parts, int hiveNameFlag) {
    parts.clear();
    const std::string trimmed = TrimWhiteSpace(path);
    if (trimmed.empty()) return 0;
    std::string current;
    for (char c : trimmed) {
        if (c == '\\') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    if (hiveNameFlag == 1 && !parts.empty()) {
        const std::string first = UpperAscii(parts.front());
        if (first == "HKEY_LOCAL_MACHINE" || first == "HKLM" || first == "HKEY_CURRENT_USER" || first == "HKCU")
            parts.erase(parts.begin());
    }
    return 1;
}

int HiveQueryValue(const std::string& user, const std::string& keyPath, const std::string& valueName,
                   HiveValue* value, std::vector<std::string>* partsOut) {
    HiveValue found;
    if (value) *value = found;
    std::vector<std::string> parts;
    const bool addressed = TableParts(keyPath, parts);
    if (partsOut) *partsOut = parts;
    if (!addressed) return 0;
    std::vector<Param> params;
    const std::string sql = "SELECT ValueType, INTValue, REALValue, STRValue, BLOBValue FROM " +
                            TableName(parts.size()) + " WHERE " +
                            WhereClause(user, valueName, false, parts, params);
    sqlite3_stmt* stmt = Prepare(sql, params);
    if (stmt == nullptr) return 0;
    if (pSqlite3Step(stmt) != SQLITE_ROW || pSqlite3ColumnCount(stmt) != 5) {
        pSqlite3Finalize(stmt);
        return 0;
    }
    if (pSqlite3ColumnType(stmt, 0) != SQLITE_NULL) {
        const int type = pSqlite3ColumnInt(stmt, 0);
        if (type == 0 && pSqlite3ColumnType(stmt, 1) == SQLITE_INTEGER) {
            found.type = 0;
            found.size = 8;
            found.integer = pSqlite3ColumnInt64(stmt, 1);
        } else if (type == 1 && pSqlite3ColumnType(stmt, 2) == SQLITE_FLOAT) {
            found.type = 1;
            found.size = 8;
            found.real = pSqlite3ColumnDouble(stmt, 2);
        } else if (type == 2 && pSqlite3ColumnType(stmt, 3) == SQLITE_TEXT) {
            const unsigned char* text = pSqlite3ColumnText(stmt, 3);
            const int n = pSqlite3ColumnBytes(stmt, 3);
            found.type = 2;
            found.bytes.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n));
            found.size = n;
        } else if (type == 3 && pSqlite3ColumnType(stmt, 4) == SQLITE_BLOB) {
            const void* blob = pSqlite3ColumnBlob(stmt, 4);
            const int n = pSqlite3ColumnBytes(stmt, 4);
            found.type = 3;
            if (blob != nullptr && n > 0) found.bytes.assign(static_cast<const char*>(blob), static_cast<std::size_t>(n));
            found.size = n;
        }
    }
    pSqlite3Finalize(stmt);
    if (value) *value = found;
    return 1;
}

int HiveUpdateValue(const std::string& user, const std::string& keyPath, const std::string& valueName,
                    const void* value, int kind, int size, std::vector<std::string>* partsOut) {
    Param v;
    std::vector<std::string> parts;
    if (!WriteTarget(keyPath, value, kind, size, partsOut, v, parts)) return 0;
    std::vector<Param> params{IntParam(kind)};
    for (const Param& p : ValueColumns(kind, v)) params.push_back(p);
    std::string sql = "UPDATE " + TableName(parts.size()) + " SET ValueType = ?";
    for (const char* column : kValueColumns) sql += std::string(",") + column + " = ?";
    sql += " WHERE " + WhereClause(user, valueName, false, parts, params);
    return RunStatement(sql, params);
}

int HiveInsertValue(const std::string& user, const std::string& keyPath, const std::string& valueName,
                    const void* value, int kind, int size, std::vector<std::string>* partsOut) {
    Param v;
    std::vector<std::string> parts;
    if (!WriteTarget(keyPath, value, kind, size, partsOut, v, parts)) return 0;
    const std::string trimmedUser = TrimWhiteSpace(user);
    std::vector<Param> params{trimmedUser.empty() ? Param() : TextParam(trimmedUser), TextParam(valueName)};
    std::string columns = "User,ValueName";
    std::string values = "?,?";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        columns += "," + PartColumn(i + 1);
        values += ",?";
        params.push_back(TextParam(parts[i]));
    }
    columns += ",ValueType";
    values += ",?";
    params.push_back(IntParam(kind));
    for (const Param& p : ValueColumns(kind, v)) params.push_back(p);
    for (const char* column : kValueColumns) {
        columns += std::string(",") + column;
        values += ",?";
    }
    return RunStatement("INSERT INTO " + TableName(parts.size()) + " (" + columns + ") VALUES (" + values + ")",
                        params);
}

int HiveDeleteValue(const std::string& user, const std::string& keyPath, const std::string& valueName,
                    std::vector<std::string>* partsOut) {
    std::vector<std::string> parts;
    const bool addressed = TableParts(keyPath, parts);
    if (partsOut) *partsOut = parts;
    if (!addressed) return 0;
    std::vector<Param> params;
    const std::string where = WhereClause(user, TrimWhiteSpace(valueName), true, parts, params);
    return RunStatement("DELETE FROM " + TableName(parts.size()) + " WHERE " + where, params);
}

namespace {

int SetValue(const std::string& section, const std::string& valueName, const void* value, int kind, int size,
             const std::string& user) {
    const std::string path = SectionPath(section);
    if (HiveQueryValue(user, path, valueName, nullptr) == 1)
        return HiveUpdateValue(user, path, valueName, value, kind, size);
    return HiveInsertValue(user, path, valueName, value, kind, size);
}

}  // namespace

int HiveSetInt(const std::string& section, const std::string& valueName, int value, const std::string& user) {
    const std::int64_t wide = value;
    return SetValue(section, valueName, &wide, 0, 8, user);
}

int HiveSetString(const std::string& section, const std::string& valueName, const char* text,
                  const std::string& user) {
    if (text == nullptr) return 0;
    return SetValue(section, valueName, text, 2, static_cast<int>(std::strlen(text)), user);
}

int HiveSetBinary(const std::string& section, const std::string& valueName, const void* bytes, int count,
                  const std::string& user) {
    if (bytes == nullptr) return 0;
    return SetValue(section, valueName, bytes, 3, count, user);
}

int HiveGetInt(const std::string& section, const std::string& valueName, int defaultValue,
               const std::string& user) {
    HiveValue v;
    if (HiveQueryValue(user, SectionPath(section), valueName, &v) == 1 && v.type == 0)
        return static_cast<int>(v.integer);
    return defaultValue;
}

std::string HiveGetString(const std::string& section, const std::string& valueName,
                          const std::string& defaultValue, const std::string& user) {
    HiveValue v;
    if (HiveQueryValue(user, SectionPath(section), valueName, &v) == 1 && v.type == 2) return v.bytes;
    return defaultValue;
}

int HiveGetBinary(const std::string& section, const std::string& valueName, std::vector<unsigned char>* out,
                  const std::string& user) {
    if (out) out->clear();
    HiveValue v;
    if (HiveQueryValue(user, SectionPath(section), valueName, &v) != 1 || v.type != 3) return 0;
    if (out) out->assign(v.bytes.begin(), v.bytes.end());
    return 1;
}
