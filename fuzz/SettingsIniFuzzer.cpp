// Feeds arbitrary text to the settings store as its INI file: the window's
// settings are loaded from it as at the main window's first activation, the
// stratification options as the stratify dialog reads them, and its sections
// walked into the settings text a device package carries.
// Every read must end with the value or its default, never crash, hang or
// read out of bounds. The first byte picks the measurement system.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/settings/MainFrameSettings.h"
#include "document/settings/StratifyOptions.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzFiles.h"
#include "io/devices/PCRegSettings.h"
#include "platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzDocument("Z_inifuzz_");  // the program's folders, the settings file's among them
    RunMode = 1;  // the machine scope of server mode: no message box waits for an answer
    const int metric = data[0] & 1;
    MeasurementSystem = metric;
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    if (!WriteFuzzFile(store.FilePath(), data + 1, size - 1)) return 0;

    CMainFrameSettings settings(store);
    FramePlacement placement;
    settings.LoadAtFirstActivation(&placement);
    settings.LoadLogAverageOptions();
    StratifyOptionSet options = StratifyOptionSet::ProgramStart();
    LoadStratifyOptions(store, metric, options);
    BuildPCRegText(store.Scope());
    MeasurementSystem = 0;
    return 0;
}
