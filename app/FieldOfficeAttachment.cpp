#include "app/FieldOfficeAttachment.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimerEvent>

#include "app/ProcessManagementTimer.h"
#include "core/ProcessLaunch.h"
#include "core/StringHelpers.h"
#include "platform/Folders.h"

namespace {
// The attachment the module's callback reaches; one per program, as the
// module knows one frame.
QPointer<CFieldOfficeAttachment> g_attachment;
constexpr int kNotifyIntervalMs = 100;
}  // namespace

std::vector<std::string> FieldProgramArguments(const std::string& commandLine) {
    const std::string line = TrimWhiteSpace(commandLine);
    if (line.empty()) return {};
    std::vector<std::string> argv = line.front() == '"' ? SplitCommandLine(line) : std::vector<std::string>{line};
    if (!argv.empty()) argv[0] = MapWindowsPath(argv[0]);
    return argv;
}

CFieldOfficeAttachment::CFieldOfficeAttachment(QObject* parent) : QObject(parent) { g_attachment = this; }

CFieldOfficeAttachment::~CFieldOfficeAttachment() {
    StopNotifyTimer();
    if (g_attachment == this) g_attachment = nullptr;
}

QObject* CFieldOfficeAttachment::TimerHost() {
    // The frame hosts the timer; an attachment without one hosts its own.
    return parent() != nullptr ? parent() : this;
}

void CFieldOfficeAttachment::StartNotifyTimer() {
    if (m_notifyTimerRunning) return;
    const int id = TimerHost()->startTimer(kNotifyIntervalMs);
    if (id == 0) return;
    ProcessManagementTimerId = id;
    ProcessManagementTimerNotify = [this] {
        if (m_binding.IsBound()) m_binding.TimerNotify();
    };
    m_notifyTimerRunning = true;
}

void CFieldOfficeAttachment::StopNotifyTimer() {
    if (!m_notifyTimerRunning) return;
    TimerHost()->killTimer(ProcessManagementTimerId);
    ProcessManagementTimerId = kProcessTimerUnstarted;
    ProcessManagementTimerNotify = nullptr;
    m_notifyTimerRunning = false;
}

void CFieldOfficeAttachment::timerEvent(QTimerEvent* event) {
    if (!DispatchProcessManagementTimer(event->timerId())) QObject::timerEvent(event);
}

void CFieldOfficeAttachment::QueueMessage(std::uint64_t wParam) {
    // The module may call from any thread and from inside its own entries:
    // the word is handled later, on the UI thread.
    CFieldOfficeAttachment* target = g_attachment.data();
    if (!target) return;
    QMetaObject::invokeMethod(target, [wParam] {
        if (g_attachment) g_attachment->OnProcessManagerMessage(wParam);
    }, Qt::QueuedConnection);
}

void CFieldOfficeAttachment::Clear() {
    StopNotifyTimer();
    m_binding.Unload();
}

int CFieldOfficeAttachment::BindProcessManager(DesktopWindow frameWindow, const std::string& commandLine,
                                               const std::string& titleText, const std::string& moduleName,
                                               const std::uint8_t* key, int firstValue, int secondValue) {
    if (m_binding.IsBound()) {
        m_binding.UnHookPrograms();
        Clear();
        return 0;
    }
    DesktopWindow program = FindTopWindowByTitle(titleText, frameWindow, 0);
    if (program == 0) {
        if (StartProgramAndWaitForWindow(FieldProgramArguments(commandLine), titleText, frameWindow, 25000, StartPauseMs) != 1) return 0;
        program = FindTopWindowByTitle(titleText, frameWindow, 0);
        if (program == 0) return 1;
    }
    if (m_binding.Bind(moduleName, &CFieldOfficeAttachment::QueueMessage, program, key, firstValue, secondValue) != 1) {
        Clear();
        return 0;
    }
    return 1;
}

void CFieldOfficeAttachment::OnAttachGisProgram(DesktopWindow frameWindow) {
    m_frameWindow = frameWindow;
    BindProcessManager(frameWindow, kFieldOfficeProgramPath, kFieldOfficeTitle, ModuleName, nullptr, 1, 0);
}

const char* CFieldOfficeAttachment::AttachMenuText() const {
    return m_binding.IsBound() && m_binding.IsProcMgtHooked() != 0 ? "Detach GIS" : "Attach GIS";
}

void CFieldOfficeAttachment::OnShowGisProgram() {
    if (const DesktopWindow w = FindTopWindowByTitle(kFieldOfficeTitle, 0, 0)) ActivateDesktopWindow(w);
}

void CFieldOfficeAttachment::OnProcessManagerMessage(std::uint64_t wParam) {
    switch (wParam) {
        case 0:
            m_binding.UnhookRehook();
            break;
        case 1:
            StartNotifyTimer();
            break;
        case 2:
            Clear();
            break;
        default:
            break;
    }
}

bool CFieldOfficeAttachment::NotifyTimerActive() const { return m_notifyTimerRunning; }
