#pragma once
// The settings text that travels with a device package: the settings of this
// program and of its device counterpart as PCReg text, the registry script
// made from it, and a reader of PCReg text into a value table.
//
// PCReg text: the signature line, then for each settings section that exists
// a "[HKEY_CURRENT_USER\Software\...\<product>\<section>]" line and one line
// per exported value ("name"="text" or "name"=dword:xxxxxxxx), CR LF line ends.
#include "platform/SettingsStore.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kPCRegSignature = "{0B95FFB6-62AD-4115-9C59-E7B435CB8CAA}";
inline constexpr const char* kPCRegFileName = "Quorvel.PCReg";
inline constexpr const char* kRegistryScriptFileName = "Quorvel.Reg";
inline constexpr const char* kDeviceProfile = "Ostrand Solutions Quorvel WinCE";

// Longest value name and text that the device program reads back.
constexpr std::size_t kPCRegMaxNameChars = 127;
constexpr std::size_t kPCRegMaxTextChars = 1023;

// The PCReg text of the settings of both products in the given scope: only
// the values a package restore takes (PackageSettings(), of the kind and
// range it accepts), so launch programs, modules, servers, folders and the
// settings lock never leave the machine. A section with no such value is
// left out.
std::string BuildPCRegText(SettingsScope scope = SettingsScope::User);

// Writes BuildPCRegText() as fileName in folder (created with its parents).
// 1 when written, 0 when the file could not be written.
int ExportRegistryToPCReg(const std::string& folder, const std::string& fileName = kPCRegFileName);

// The registry script of a PCReg text: everything after its first line feed
// (empty when there is none).
std::string RegistryScriptFromPCReg(const std::string& pcregText);

// The values read from a PCReg text, in five parallel lists.
struct PCRegValueTable {
    std::vector<std::string> sections;        // "DT-" or "CE-" + section name, each once
    std::vector<std::int16_t> sectionIndex;   // per value: index into sections
    std::vector<std::string> names;
    std::vector<std::uint8_t> kinds;          // 0 text, 1 32-bit number
    std::vector<std::string> texts;           // text as between its quotes; number as "0x" + hex digits
    void Clear();
};

// Reads a PCReg file into the table (emptied first). 1 read, 0 when the file
// cannot be opened or is larger than a package's settings member may be
// (the table is then left as it was). Value lines before the first section
// line belong to no section and are ignored.
int ReadPCRegFile(const std::string& path, PCRegValueTable& table);

// Looks up a value of the device side (side > 0) or of this program. Returns
// its kind (0 text into *text, 1 number into *number, saturated to the
// signed 32-bit range) or -1 when the section or the value is missing.
int LookupPCRegValue(const PCRegValueTable& table, int side, const std::string& section,
                     const std::string& name, std::string* text, std::int32_t* number);
