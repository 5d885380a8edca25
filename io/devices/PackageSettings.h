#pragma once
// The settings a device package carries and may restore: data entry, column
// display, report switches, measurement and computation values. A package
// comes from another machine or person, so it never sets what decides which
// code runs or where data goes: module paths, launch programs and their
// command lines, auto-launch flags, server addresses, connection strings,
// folders and the settings lock are not on the list, never restored, and
// never written into a package either.
#include "platform/RegScript.h"

#include <cstdint>
#include <string>
#include <vector>

class CSettingsStore;

struct PackageSetting {
    const char* section;
    const char* name;
    bool number;  // a 32-bit number; otherwise a text
    // The numbers the program's own dialogs can give it (signed 32-bit).
    std::int64_t minimum = INT32_MIN, maximum = INT32_MAX;
};
// The fixed list, in the order the restore prompt shows them.
const std::vector<PackageSetting>& PackageSettings();

// True when a script entry sets a listed value of this program or of its
// device counterpart, with a value of the listed kind, within its range or
// of a sane length.
bool IsRestorablePackageSetting(const RegScriptEntry& entry);

// The entries of a script that would be restored and how many are left out.
struct PackageSettingsRestore {
    std::vector<RegScriptEntry> restored;
    int refused = 0;
};
PackageSettingsRestore PlanPackageSettingsRestore(const RegScript& script);

// The question that lists every value the restore would set.
std::string PackageSettingsPrompt(const PackageSettingsRestore& plan);

// The package import's settings step: reads the registry script at
// scriptPath, asks with the list of the values it would set (default No) and
// on Yes writes only those into store; the open window's copies of the values
// are read again. Returns the number of values restored.
int RestorePackageSettings(const std::string& scriptPath, CSettingsStore& store);
