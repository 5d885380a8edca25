// The application's settings by run mode: the user's store in interactive
// mode, the machine store that a server process shares with its jobs
// otherwise. Every call opens and closes the store, so instances see each
// other's writes.
#include "app/QuorvelApp.h"

#include "core/ProgramGlobals.h"
#include "platform/SettingsStore.h"

namespace {

CSettingsStore Store() { return CSettingsStore::ForRunMode(RunMode); }

}  // namespace

int CQuorvelApp::GetSettingInt(const std::string& section, const std::string& name, int defaultValue) {
    return Store().GetInt(section, name, defaultValue);
}

std::string CQuorvelApp::GetSettingString(const std::string& section, const std::string& name,
                                          const char* defaultValue) {
    return Store().GetString(section, name, defaultValue ? std::string(defaultValue) : std::string());
}

int CQuorvelApp::GetSettingBinary(const std::string& section, const std::string& name,
                                  std::vector<unsigned char>* out) {
    std::vector<unsigned char> bytes;
    const bool found = Store().GetBinary(section, name, bytes);
    if (out) *out = found ? std::move(bytes) : std::vector<unsigned char>();
    return found ? 1 : 0;
}

int CQuorvelApp::WriteSettingInt(const std::string& section, const std::string& name, int value) {
    return Store().WriteInt(section, name, value) ? 1 : 0;
}

int CQuorvelApp::WriteSettingString(const std::string& section, const char* name, const char* text) {
    CSettingsStore store = Store();
    if (name == nullptr) {
        // The machine store removes a section only once nothing is filed below
        // it, so a server job cannot wipe the sub-keys other jobs keep there.
        if (RunMode != 0 && !store.SubSectionNames(section).empty()) return 0;
        return store.DeleteSection(section) ? 1 : 0;
    }
    if (text == nullptr) return store.DeleteValue(section, name) ? 1 : 0;
    return store.WriteString(section, name, text) ? 1 : 0;
}

int CQuorvelApp::WriteSettingBinary(const std::string& section, const std::string& name,
                                    const unsigned char* bytes, std::size_t count) {
    const std::vector<unsigned char> value(bytes, bytes + (bytes ? count : 0));
    return Store().WriteBinary(section, name, value) ? 1 : 0;
}
