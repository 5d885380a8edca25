#pragma once
// Attaching the field office program: "Attach GIS Program" finds (or starts)
// the program's window and binds the process-management module, which talks
// back through a callback queued onto the UI thread; the same command
// detaches. The module's messages start and stop the notify timer, which
// runs on the frame (the attachment's parent) and reaches the module through
// the frame's timer handler.
#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ProcessManager.h"

inline constexpr int ID_ATTACH_GIS_PROGRAM = 40001;
inline constexpr int ID_SHOW_GIS_PROGRAM = 1870;
inline constexpr const char* kFieldOfficeProgramPath = "C:\\Program Files\\TDS\\SoloOffice\\SoloOffice.exe";
inline constexpr const char* kFieldOfficeTitle = " - SoloOffice";

// The program and arguments the attach command starts from its command
// line: a path that is not quoted is the program whole, blanks and all (a
// program below "Program Files"), as the system starts such a line; a quoted
// one ends at its closing quote and arguments may follow. The program's
// Windows path is mapped to its place here.
std::vector<std::string> FieldProgramArguments(const std::string& commandLine);

class CFieldOfficeAttachment : public QObject {
public:
    explicit CFieldOfficeAttachment(QObject* parent = nullptr);
    ~CFieldOfficeAttachment() override;

    // Attaches, or detaches when bound. 1 when bound (or the window was found
    // but not bound), 0 otherwise.
    int BindProcessManager(DesktopWindow frameWindow, const std::string& commandLine, const std::string& titleText,
                           const std::string& moduleName, const std::uint8_t* key, int firstValue, int secondValue);
    // The menu command and its item text.
    void OnAttachGisProgram(DesktopWindow frameWindow);
    const char* AttachMenuText() const;
    void OnShowGisProgram();
    // The module's message word: 0 rehook, 1 start the notify timer, 2 stop it and unload.
    void OnProcessManagerMessage(std::uint64_t wParam);

    CProcessManagerBinding& Binding() { return m_binding; }
    bool NotifyTimerActive() const;
    // Where the field office program's module is looked up (tests use their own).
    std::string ModuleName = kProcessManagerModule;
    // The pause before the program's window is first looked for.
    int StartPauseMs = 2500;

    // The callback handed to the module: queues the word for the UI thread.
    static void QueueMessage(std::uint64_t wParam);

private:
    void Clear();
    void StartNotifyTimer();
    void StopNotifyTimer();
    void timerEvent(QTimerEvent* event) override;
    QObject* TimerHost();

    CProcessManagerBinding m_binding;
    bool m_notifyTimerRunning = false;
    DesktopWindow m_frameWindow = 0;
};
