#pragma once
// Windows registry scripts (REGEDIT4 or "Windows Registry Editor Version
// 5.00", UTF-16LE or 8-bit) read into a list of values, nothing applied.
// Only keys below Software\<application key>\ are taken; the caller decides
// which of the values it applies (CSettingsStore::ApplyRegScript).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A script larger than this is refused unread: settings scripts are a few
// kilobytes, and a stranger's file must not make the reader hold gigabytes.
constexpr std::size_t kMaxRegScriptBytes = 8u * 1024u * 1024u;

struct RegScriptEntry {
    enum class Kind { Text, Number, Bytes, DeleteValue, DeleteSection };
    Kind kind = Kind::Text;
    std::string product;  // the key part below the application key, e.g. "Ostrand Solutions Quorvel"
    std::string section;  // the rest of the key, e.g. "Options"
    std::string name;     // empty for the default value and for DeleteSection
    std::string text;     // Text: the text; Bytes: the bytes
    std::uint32_t number = 0;
};

struct RegScript {
    std::vector<RegScriptEntry> entries;  // in script order
    int skipped = 0;                      // lines of other keys or that could not be read
};

// Reads a script from its bytes. False with *error when the bytes are not a
// registry script or are larger than kMaxRegScriptBytes.
bool ParseRegScript(const std::string& bytes, RegScript& out, std::string* error);
// The same from a file; a file over the limit is refused before it is read.
bool ParseRegScriptFile(const std::string& path, RegScript& out, std::string* error);
