#pragma once
// The outside process-management module that hooks the field office program
// to this one. The module gets one record, calls back through the address in
// its frame-handle field, and is driven through seven entries, all of which
// must be exported.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/DesktopWindows.h"

// The module's default file name.
inline constexpr const char* kProcessManagerModule = "QVProcMgt_x64.dll";

// The callback whose address travels in the record's frame-handle field: the
// module calls it with a message word (0 rehook, 1 start the notify timer,
// 2 stop it and unload), and the program handles the word on its UI thread.
using ProcessManagerNotify = void (*)(std::uint64_t wParam);

struct ProcMgtGlobals {
    std::int32_t FirstValue = 0;
    std::int32_t SecondValue = 0;
    std::int32_t ConstantOne = 1;
    std::int32_t Padding1 = 0;
    std::uint64_t FrameWindow = 0;    // here: a ProcessManagerNotify address
    std::uint64_t ProgramWindow = 0;  // the field program's X11 window
    std::uint64_t ModuleHandle = 0;
    std::int32_t KeyGiven = 0;
    std::uint8_t Key[16] = {};
    std::int32_t Padding2 = 0;
    std::uint8_t ModuleArea[64] = {};  // filled by GetProcMgtGlobals, never read
};
static_assert(sizeof(ProcMgtGlobals) == 128);
static_assert(offsetof(ProcMgtGlobals, FirstValue) == 0);
static_assert(offsetof(ProcMgtGlobals, SecondValue) == 4);
static_assert(offsetof(ProcMgtGlobals, ConstantOne) == 8);
static_assert(offsetof(ProcMgtGlobals, FrameWindow) == 16);
static_assert(offsetof(ProcMgtGlobals, ProgramWindow) == 24);
static_assert(offsetof(ProcMgtGlobals, ModuleHandle) == 32);
static_assert(offsetof(ProcMgtGlobals, KeyGiven) == 40);
static_assert(offsetof(ProcMgtGlobals, Key) == 44);
static_assert(offsetof(ProcMgtGlobals, ModuleArea) == 64);

// The binding of the module: the handle, the seven entries, and the two
// windows. Everything is cleared together whenever the module is unloaded.
class CProcessManagerBinding {
public:
    CProcessManagerBinding() = default;
    ~CProcessManagerBinding() { Unload(); }
    CProcessManagerBinding(const CProcessManagerBinding&) = delete;
    CProcessManagerBinding& operator=(const CProcessManagerBinding&) = delete;

    // Loads the module, resolves its seven entries, hands it the filled
    // record and lets it fill the record's last 64 bytes. 1 when bound; 0
    // (nothing loaded) when the module or an entry is missing or the module
    // refuses the record.
    int Bind(const std::string& moduleName, ProcessManagerNotify notify, DesktopWindow programWindow,
             const std::uint8_t* key, int firstValue, int secondValue);
    bool IsBound() const { return m_module != nullptr; }
    void Unload();

    // The entries; each does nothing while unbound.
    int IsProcMgtHooked() const;
    void UnHookPrograms();
    void UnhookRehook();
    void TimerNotify();

    // The record last handed to the module.
    const ProcMgtGlobals& Record() const { return m_record; }
    DesktopWindow ProgramWindow() const { return m_programWindow; }

private:
    using VoidEntry = void (*)();
    using IntEntry = int (*)();
    void* m_module = nullptr;
    int (*m_set)(ProcMgtGlobals*) = nullptr;
    void (*m_get)(void*) = nullptr;
    IntEntry m_isHooked = nullptr;
    VoidEntry m_unhook = nullptr;
    VoidEntry m_hook = nullptr;
    VoidEntry m_rehook = nullptr;
    VoidEntry m_timer = nullptr;
    ProcMgtGlobals m_record;
    ProcessManagerNotify m_notify = nullptr;
    DesktopWindow m_programWindow = 0;
};
