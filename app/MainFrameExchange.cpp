// The main frame's side of the exchange with field and GIS programs and of
// the field office program's attachment.
#include "app/MainFrame.h"

#include <QAction>
#include <QMenuBar>

#include "app/FieldOfficeAttachment.h"
#include "app/FieldProgramExchange.h"
#include "app/MenuSerialization.h"
#include "app/QuorvelView.h"
#include "app/QuorvelApp.h"
#include "core/QuietMessageBox.h"
#include "platform/DesktopWindows.h"
#include "platform/ExchangeServer.h"
#include "io/writers/XmlCruiseWriter.h"

namespace {
// The frame's X11 window, or none on another display.
DesktopWindow FrameWindowOf(const QWidget* frame) {
    return frame->testAttribute(Qt::WA_WState_Created) ? static_cast<DesktopWindow>(frame->winId()) : 0;
}
}  // namespace

FieldExchangeHooks CMainFrame::FrameExchangeHooks() {
    FieldExchangeHooks hooks;
    hooks.RaiseWindowByTitle = [this](const std::string& title) {
        const DesktopWindow w = FindTopWindowByTitle(title, FrameWindowOf(this), 0);
        return w != 0 && ActivateDesktopWindow(w);
    };
    hooks.RaiseMainWindow = [this] {
        show();
        raise();
        activateWindow();
    };
    hooks.SendFrameCommand = [this](int id) { OnCommand(id); };
    hooks.AddToRecentFiles = [this](const std::string& path) {
        if (m_app != nullptr) m_app->AddToRecentFileList(path);
    };
    hooks.SerializeMenu = [this] {
        const std::vector<std::uint8_t> bytes = ::SerializeMenu(ReadMenuItems(menuBar()));
        return std::string(bytes.begin(), bytes.end());
    };
    // The exchange file of the field and GIS programs is the XML cruise file.
    hooks.WriteCruiseXmlFile = [](CQuorvelDoc& doc) { return WriteCruiseXmlFile(doc) == 0 ? 1 : 0; };
    hooks.RunBatchJob = [](CQuorvelDoc& doc, long job, const std::string& first, const std::string& second) {
        return CQuorvelApp::RunBatchJob ? CQuorvelApp::RunBatchJob(doc, job, first, second) : 0;
    };
    return hooks;
}

CFieldProgramExchange& CMainFrame::FieldExchange() { return m_view->FieldExchange(); }

CFieldOfficeAttachment& CMainFrame::FieldOffice() {
    if (m_fieldOffice == nullptr) m_fieldOffice = new CFieldOfficeAttachment(this);
    return *m_fieldOffice;
}

void CMainFrame::StartFieldExchange(bool firstInstance) {
    if (m_exchangeServer != nullptr) return;
    m_exchangeServer = new CExchangeServer(
        [this](std::uint64_t kind, const std::string& bytes, const CExchangeServer::ReplyFunction& reply) {
            return OnCopyData(kind, bytes, reply);
        },
        this);
    m_exchangeServer->Listen(firstInstance);
}

std::int64_t CMainFrame::OnCopyData(std::uint64_t kind, const std::string& bytes,
                                    const std::function<void(std::uint64_t, const std::string&)>& reply) {
    return FieldExchange().OnCopyData(kind, bytes, reply);
}

void CMainFrame::OnShellRequest() { QuietMessageBox("Brisvik Shell Request Received", MB_OK); }

bool CMainFrame::OnFieldOfficeCommand(int id) {
    if (id == ID_ATTACH_GIS_PROGRAM) FieldOffice().OnAttachGisProgram(FrameWindowOf(this));
    if (id == ID_SHOW_GIS_PROGRAM) FieldOffice().OnShowGisProgram();
    return true;
}

int CMainFrame::OnFieldOfficeUpdate(int id) const {
    if (id == ID_ATTACH_GIS_PROGRAM) {
        if (QAction* action = MenuAction(id))
            action->setText(QString::fromLatin1(m_fieldOffice ? m_fieldOffice->AttachMenuText() : "Attach GIS"));
    }
    return 1;
}
