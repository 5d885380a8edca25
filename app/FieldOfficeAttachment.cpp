#include "app/FieldOfficeAttachment.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include "core/ProcessLaunch.h"
#include "platform/Folders.h"

namespace {
// The attachment the module's callback reaches; one per program, as the
// module knows one frame.
QPointer<CFieldOfficeAttachment> g_attachment;
constexpr int kNotifyIntervalMs = 100;
}  // namespace

CFieldOfficeAttachment::CFieldOfficeAttachment(QObject* parent) : QObject(parent), m_notifyTimer(new QTimer(this)) {
    g_attachment = this;
    m_notifyTimer->setInterval(kNotifyIntervalMs);
    connect(m_notifyTimer, &QTimer::timeout, this, [this] {
        if (m_binding.IsBound()) m_binding.TimerNotify();
    });
}

CFieldOfficeAttachment::~CFieldOfficeAttachment() {
    if (g_attachment == this) g_attachment = nullptr;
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
    m_notifyTimer->stop();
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
        std::vector<std::string> argv = SplitCommandLine(commandLine);
        if (!argv.empty()) argv[0] = MapWindowsPath(argv[0]);
        if (StartProgramAndWaitForWindow(argv, titleText, frameWindow, 25000, StartPauseMs) != 1) return 0;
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
            m_notifyTimer->start();
            break;
        case 2:
            Clear();
            break;
        default:
            break;
    }
}

bool CFieldOfficeAttachment::NotifyTimerActive() const { return m_notifyTimer->isActive(); }
