// Feeds arbitrary bytes to the readers of a package's settings: the PCReg
// text (values looked up as the device import does) and the registry script
// made from it, read from its file as a package restore reads it, planned as
// a restore would (the allowed values and the question listing them) and
// imported into the settings store of the fuzz process's own root. A read
// must end read or refused, never crash or read out of bounds.
// The store's file is removed after an input that wrote it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "io/devices/PCRegSettings.h"
#include "io/devices/PackageSettings.h"
#include "platform/SettingsStore.h"

namespace {

// The device import looks up a fixed few dozen names. Looking up every name
// of a large table would cost the square of its length per input; this many
// of the table's own names and one it lacks take every path of the lookup.
constexpr std::size_t kLookups = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string pcreg = FuzzWorkPath("Z_regfuzz.PCReg");
    static const std::string script = FuzzWorkPath("Z_regfuzz.Reg");
    static CSettingsStore store(SettingsScope::User);
    static const std::string storeFile = store.FilePath();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!WriteFuzzFile(pcreg, bytes) || !WriteFuzzFile(script, RegistryScriptFromPCReg(bytes))) return 0;

    PCRegValueTable table;
    std::string text;
    std::int32_t number = 0;
    if (ReadPCRegFile(pcreg, table) == 1) {
        const std::size_t lookups = std::min(table.names.size(), kLookups);
        for (std::size_t i = 0; i < lookups; ++i) {
            const auto s = static_cast<std::size_t>(table.sectionIndex[i]);
            if (s >= table.sections.size()) continue;
            const std::string& section = table.sections[s];
            const int side = section.rfind("CE-", 0) == 0 ? 1 : 0;
            LookupPCRegValue(table, side, section.size() > 3 ? section.substr(3) : section, table.names[i], &text,
                             &number);
        }
        LookupPCRegValue(table, 0, "Options", "Z_fuzz_absent", &text, &number);
    }
    std::string error;
    RegScript parsed;
    if (!ParseRegScriptFile(script, parsed, &error)) return 0;
    const PackageSettingsRestore plan = PlanPackageSettingsRestore(parsed);
    if (PackageSettingsPrompt(plan).empty()) __builtin_trap();
    int imported = 0;
    store.ApplyRegScript(parsed, {}, &error, &imported);
    if (imported > 0) std::remove(storeFile.c_str());
    return 0;
}
