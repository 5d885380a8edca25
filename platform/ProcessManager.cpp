#include "platform/ProcessManager.h"

#include <cstring>

#include "platform/ModuleLoader.h"

namespace {
template <typename T>
T Entry(void* module, const char* name) {
    return reinterpret_cast<T>(GetModuleEntry(module, name));
}
}  // namespace

int CProcessManagerBinding::Bind(const std::string& moduleName, ProcessManagerNotify notify,
                                 DesktopWindow programWindow, const std::uint8_t* key, int firstValue,
                                 int secondValue) {
    Unload();
    m_module = LoadModuleByName(moduleName);
    if (!m_module) return 0;
    m_set = Entry<int (*)(ProcMgtGlobals*)>(m_module, "SetProcMgtGlobals");
    m_get = Entry<void (*)(void*)>(m_module, "GetProcMgtGlobals");
    m_isHooked = Entry<IntEntry>(m_module, "IsProcMgtHooked");
    m_unhook = Entry<VoidEntry>(m_module, "UnHookPrograms");
    m_hook = Entry<VoidEntry>(m_module, "HookPrograms");
    m_rehook = Entry<VoidEntry>(m_module, "UnhookRehook");
    m_timer = Entry<VoidEntry>(m_module, "TimerNotify");
    if (!m_set || !m_get || !m_isHooked || !m_unhook || !m_hook || !m_rehook || !m_timer) {
        Unload();
        return 0;
    }
    m_notify = notify;
    m_programWindow = programWindow;
    m_record = ProcMgtGlobals{};
    m_record.FirstValue = firstValue;
    m_record.SecondValue = secondValue;
    m_record.FrameWindow = reinterpret_cast<std::uint64_t>(notify);
    m_record.ProgramWindow = programWindow;
    m_record.ModuleHandle = reinterpret_cast<std::uint64_t>(m_module);
    if (key) {
        m_record.KeyGiven = 1;
        std::memcpy(m_record.Key, key, sizeof m_record.Key);
    }
    if (m_set(&m_record) != 1) {
        Unload();
        return 0;
    }
    m_get(m_record.ModuleArea);
    return 1;
}

void CProcessManagerBinding::Unload() {
    FreeModule(m_module);
    m_module = nullptr;
    m_set = nullptr;
    m_get = nullptr;
    m_isHooked = nullptr;
    m_unhook = m_hook = m_rehook = m_timer = nullptr;
    m_notify = nullptr;
    m_programWindow = 0;
}

int CProcessManagerBinding::IsProcMgtHooked() const { return m_isHooked ? m_isHooked() : 0; }
void CProcessManagerBinding::UnHookPrograms() {
    if (m_unhook) m_unhook();
}
void CProcessManagerBinding::UnhookRehook() {
    if (m_rehook) m_rehook();
}
void CProcessManagerBinding::TimerNotify() {
    if (m_timer) m_timer();
}
