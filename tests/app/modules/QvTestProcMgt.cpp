// A process-management module for the tests: it keeps the record it was
// given, counts the calls of its entries and can call the program back.
#include <cstdint>
#include <cstring>

namespace {
unsigned char g_record[128];
int g_ticks = 0;
int g_rehooks = 0;
int g_hooked = 0;
}  // namespace

extern "C" {
__attribute__((visibility("default"))) int SetProcMgtGlobals(void* record) {
    std::memcpy(g_record, record, sizeof g_record);
    g_hooked = 1;
    return 1;
}
__attribute__((visibility("default"))) void GetProcMgtGlobals(void* area) { std::memset(area, 0x5A, 64); }
__attribute__((visibility("default"))) int IsProcMgtHooked() { return g_hooked; }
__attribute__((visibility("default"))) void UnHookPrograms() { g_hooked = 0; }
__attribute__((visibility("default"))) void HookPrograms() {}
__attribute__((visibility("default"))) void UnhookRehook() { ++g_rehooks; }
#ifndef QV_OMIT_TIMER_NOTIFY
__attribute__((visibility("default"))) void TimerNotify() { ++g_ticks; }
#endif

// For the tests only.
__attribute__((visibility("default"))) const unsigned char* QvTestRecord() { return g_record; }
__attribute__((visibility("default"))) int QvTestTicks() { return g_ticks; }
__attribute__((visibility("default"))) int QvTestRehooks() { return g_rehooks; }
__attribute__((visibility("default"))) void QvTestNotify(std::uint64_t wParam) {
    std::uint64_t address = 0;
    std::memcpy(&address, g_record + 16, 8);
    reinterpret_cast<void (*)(std::uint64_t)>(address)(wParam);
}
}
