#pragma once
// The program's settings store in place of the registry: named values in
// sections below the application key "Software\Ostrand Solutions Apps_x64\<profile>",
// kept in INI files of the form Qt's QSettings reads and writes. The user
// scope serves the interactive program; the machine scope is shared by a
// server process and its jobs. Every read reads the file as it is now and
// every write changes the file as it is now, under a lock, so several
// instances see each other's writes however close together they come (the
// last write of a value wins). Like the registry, section and value names
// match without regard to case.
#include "platform/RegScript.h"

#include <functional>
#include <string>
#include <vector>

enum class SettingsScope { User, Machine };

struct UserFileResult;
// Told of every settings file the store could not write (a link, a read-only
// file, a full disk), with what became of it; the window installs one that
// tells the user. None is told while none is installed.
void SetSettingsWriteFailureNotice(std::function<void(const UserFileResult&)> notice);

// While one is open (they nest), the stores' writes are held and written to
// each settings file once when the last one closes: saving a few hundred
// values then costs one file write, not one each. A read in between writes
// what is held first. Only for the thread that runs the program's window.
class SettingsWriteBatch {
public:
    SettingsWriteBatch();
    ~SettingsWriteBatch();
    SettingsWriteBatch(const SettingsWriteBatch&) = delete;
    SettingsWriteBatch& operator=(const SettingsWriteBatch&) = delete;
};

class CSettingsStore {
public:
    static constexpr const char* kApplicationKey = "Ostrand Solutions Apps_x64";
    static constexpr const char* kDefaultProfile = "Ostrand Solutions Quorvel";

    explicit CSettingsStore(SettingsScope scope, std::string profile = kDefaultProfile);
    // 0 (interactive) uses the user scope, 1 and 2 (server mode) the machine scope.
    static CSettingsStore ForRunMode(int runMode);

    SettingsScope Scope() const { return scope_; }
    const std::string& Profile() const { return profile_; }
    // The INI file that holds this scope's values.
    std::string FilePath() const;
    // A file beside FilePath() for a value kept out of the INI file (a secret
    // of this scope): the INI file's name with ".<name>" in place of ".ini".
    std::string CompanionFilePath(const std::string& name) const;

    // Reads: a value that is missing or unreadable yields the default.
    // A section may name sub-keys with '\' or '/'.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue = std::string()) const;
    int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    // False, with out emptied, when the value is missing.
    bool GetBinary(const std::string& section, const std::string& key,
                   std::vector<unsigned char>& out) const;

    // Writes: false when the file could not be written; the store is then unchanged.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInt(const std::string& section, const std::string& key, int value);
    bool WriteBinary(const std::string& section, const std::string& key,
                     const std::vector<unsigned char>& value);
    // Removes one value; true when it is gone afterwards.
    bool DeleteValue(const std::string& section, const std::string& key);
    // Removes a section with its values and sub-sections.
    bool DeleteSection(const std::string& section);
    // The names of the values of a section (sub-sections not included).
    std::vector<std::string> ValueNames(const std::string& section) const;
    // The names of the sub-sections directly below a section.
    std::vector<std::string> SubSectionNames(const std::string& section) const;

    // One value of a section as stored: its name, whether it was written as
    // bytes (WriteBinary), and its bytes or text.
    struct Value {
        std::string name;
        bool binary = false;
        std::string data;
    };
    // The values of a section in the store's order; false (out emptied) when
    // the section does not exist, as a registry key that cannot be opened.
    bool SectionValues(const std::string& section, std::vector<Value>& out) const;

    // Applies the entries of a parsed registry script that take accepts (all
    // when take is empty), each into the profile and section its key names
    // (so "...\Ostrand Solutions Quorvel\Options" lands in this program's
    // section "Options"), in one write. *applied counts the values set.
    // False with *error when the file could not be written (nothing changed).
    using RegScriptFilter = std::function<bool(const RegScriptEntry&)>;
    bool ApplyRegScript(const RegScript& script, const RegScriptFilter& take, std::string* error,
                        int* applied = nullptr);

    // Reads a registry script file (ParseRegScriptFile) and applies all of it;
    // lines of other keys are counted in *skipped. False with *error for a file
    // it cannot read or write, or one over kMaxRegScriptBytes.
    bool ImportRegFile(const std::string& regFilePath, std::string* error,
                       int* imported = nullptr, int* skipped = nullptr);

private:
    SettingsScope scope_;
    std::string profile_;
};
