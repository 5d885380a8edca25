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
#include "core/StringHelpers.h"
#include "document/commands/dialogs/EntryDialogs.h"
#include "document/commands/PlotEntry.h"
#include "document/model/PlotIdSearch.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/BatchImport.h"
#include "platform/DesktopWindows.h"
#include "platform/ExchangeServer.h"
#include "io/writers/XmlCruiseWriter.h"

namespace {
// The frame's X11 window, or none on another display.
DesktopWindow FrameWindowOf(const QWidget* frame) {
    return frame->testAttribute(Qt::WA_WState_Created) ? static_cast<DesktopWindow>(frame->winId()) : 0;
}

// A request that reaches an open form of its plot gives it the request's
// identity and position; the Unknown word leaves an ID as it is.
void UpdateOpenEntryFormsFrom(const EntryFormUpdate& update) {
    for (const bool stump : {false, true}) {
        PlotEntryForm* form = OpenEntryForm(stump);
        if (form == nullptr || form->fields.plotId != update.PlotId) continue;
        PlotEntryFormFields& f = form->fields;
        if (update.StratumId != kUnknownWord) f.stratumId = update.StratumId;
        if (update.CruiserId != kUnknownWord) f.cruiserId = update.CruiserId;
        if (update.AuxiliaryId != kUnknownWord) f.auxiliaryId = update.AuxiliaryId;
        f.latitude = update.Latitude;
        f.longitude = update.Longitude;
        f.customDataString = update.CustomData;
    }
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
    hooks.IsPlotEntryLoopActive = [this] {
        const CQuorvelDoc* doc = m_view->GetDocument();
        return doc != nullptr && doc->PlotEntryLoopActive != 0;
    };
    hooks.SetPlotEntryLoopActive = [this](bool on) {
        if (CQuorvelDoc* doc = m_view->GetDocument()) doc->PlotEntryLoopActive = on ? 1 : 0;
    };
    hooks.FindPlotsById = [this](const std::string& plotId) {
        std::vector<int> matches;
        if (CQuorvelDoc* doc = m_view->GetDocument()) {
            PlotIdSearch search;
            search.plotId = plotId;
            int first = -1;
            search.FindPlotsById(*doc, first, 0, &matches);
        }
        return matches;
    };
    // The plot the request names, or a new plot with its identity, opens in
    // the entry form for one step (the request's plot only, no walk on);
    // while it is open, further requests update that form.
    const auto entryStep = [this](const std::function<void(CQuorvelDoc&, IPlotEntryDriver&)>& step) {
        CQuorvelDoc* doc = m_view->GetDocument();
        IPlotEntryDriver* driver = GetPlotEntryDriver();
        if (doc == nullptr || driver == nullptr) return;
        doc->PlotEntryLoopActive = 1;
        step(*doc, *driver);
        doc->PlotEntryLoopActive = 0;
    };
    hooks.EditExistingPlot = [entryStep](int plotNumber) {
        entryStep([plotNumber](CQuorvelDoc& doc, IPlotEntryDriver& driver) {
            driver.EditExistingPlot(doc, 0, plotNumber, 0, -1, -1);
        });
    };
    hooks.AddNewPlots = [entryStep] {
        entryStep([](CQuorvelDoc& doc, IPlotEntryDriver& driver) { driver.AddNewPlots(doc); });
    };
    hooks.UpdateOpenEntryForms = UpdateOpenEntryFormsFrom;
    // The exchange file of the field and GIS programs is the XML cruise file.
    hooks.WriteCruiseXmlFile = [](CQuorvelDoc& doc) { return WriteCruiseXmlFile(doc) == 0 ? 1 : 0; };
    hooks.RunBatchJob = [](CQuorvelDoc& doc, long job, const std::string& first, const std::string& second) {
        if (!CQuorvelApp::RunBatchJob) return 0;
        const int result = CQuorvelApp::RunBatchJob(doc, job, first, second);
        // A batch worked through with errors answers 2, so that the client
        // tells it from a clean run (1) without reading any file.
        return result == 1 && LastBatchRun().errorCount > 0 ? 2 : result;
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
