#pragma once
// The settings hive: a registry-like store of typed values in the SQLite file
// Hive.db below MapWindowsPath("C:\ProgramData\Quorvel"). A value is found by
// a backslash-separated key path, a value name and an optional user name; the
// table Level000 .. Level010 is chosen by the number of key parts. Every
// value reaches SQLite as a bound parameter, so texts with quotes are stored
// as they are. Start-up opens the hive and shutdown closes it; a hive that
// could not be opened makes every operation fail (0 or the default).
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

inline constexpr const char* kSettingsHiveFolder = "C:\\ProgramData\\Quorvel";
inline constexpr const char* kSettingsHiveFileName = "Hive.db";
inline constexpr int kSettingsHiveMaxParts = 10;

// The key path of the typed operations: this prefix, "\" and the section.
extern std::string HiveKeyPrefix;
// The library the hive loads (tests name one that is missing).
extern std::string SettingsHiveSqliteLibrary;

// One value read from the hive: type 0 integer, 1 real, 2 text, 3 bytes,
// -1 none; size is 8 for numbers, the byte count for texts and bytes.
struct HiveValue {
    int type = -1;
    int size = 0;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string bytes;  // the text or the byte value
};

// The folder and the file of the hive.
std::string SettingsHiveFolder();
std::string SettingsHivePath();

// Creates the folder, loads the library (loadLibrary 1) and opens the file,
// creating the eleven tables when the file is new. The connection, or null.
sqlite3* OpenSettingsHive(int loadLibrary);
int CreateSettingsHiveTables();
int CloseSettingsHive();
bool SettingsHiveIsOpen();

// The CREATE TABLE statement of table Level<parts>.
std::string SettingsHiveCreateStatement(int parts);

// Splits a key path at every backslash (an empty text between two
// backslashes is a part; a trailing backslash adds none). With hiveNameFlag 1
// a first part naming HKEY_LOCAL_MACHINE, HKLM, HKEY_CURRENT_USER or HKCU is
// dropped. 1 when the trimmed path is not empty.
int ParseHiveKeyPath(const std::string& path, std::vector<std::string>& parts, int hiveNameFlag);

// 1 when a row of the user, key path and value name exists (*value then holds
// its value, type -1 when the row has none).
int HiveQueryValue(const std::string& user, const std::string& keyPath, const std::string& valueName,
                   HiveValue* value, std::vector<std::string>* parts = nullptr);
// kind 0 integer (size 4 or 8, stored as 32 bits), 1 real (size 4 float or 8
// double), 2 text (size bytes), 3 bytes (size bytes). 1 on success.
int HiveUpdateValue(const std::string& user, const std::string& keyPath, const std::string& valueName,
                    const void* value, int kind, int size, std::vector<std::string>* parts = nullptr);
int HiveInsertValue(const std::string& user, const std::string& keyPath, const std::string& valueName,
                    const void* value, int kind, int size, std::vector<std::string>* parts = nullptr);
// Deletes the rows of the user, path and value name (an empty name deletes
// the rows without a name).
int HiveDeleteValue(const std::string& user, const std::string& keyPath, const std::string& valueName,
                    std::vector<std::string>* parts = nullptr);

// Typed values of a section below HiveKeyPrefix; user "" is no particular user.
int HiveSetInt(const std::string& section, const std::string& valueName, int value,
               const std::string& user = std::string());
int HiveSetString(const std::string& section, const std::string& valueName, const char* text,
                  const std::string& user = std::string());
int HiveSetBinary(const std::string& section, const std::string& valueName, const void* bytes, int count,
                  const std::string& user = std::string());
int HiveGetInt(const std::string& section, const std::string& valueName, int defaultValue,
               const std::string& user = std::string());
std::string HiveGetString(const std::string& section, const std::string& valueName,
                          const std::string& defaultValue, const std::string& user = std::string());
// 1 with the bytes, else 0 with out emptied.
int HiveGetBinary(const std::string& section, const std::string& valueName, std::vector<unsigned char>* out,
                  const std::string& user = std::string());
