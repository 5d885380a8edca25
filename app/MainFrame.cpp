#include "app/MainFrame.h"
#include "app/FrameImportHost.h"
#include "run/StratifiedTractRun.h"
#include "app/BatchExportCommand.h"

#include <QAction>
#include <QResizeEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QToolBar>

#include <algorithm>
#include <vector>

#include "app/DeviceCommands.h"
#include "app/FieldOfficeAttachment.h"
#include "app/KeyboardLocks.h"
#include "app/MenuResources.h"
#include "app/OutputPages.h"
#include "app/ProcessManagementTimer.h"
#include "app/QuorvelApp.h"
#include "app/QuorvelView.h"
#include "app/RecentFileList.h"
#include "app/ShellDialogs.h"
#include "app/TreeEntryWiring.h"
#include "app/ViewRunOutput.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "ui/dialogs/options/BackupAndSampleDlgs.h"
#include "ui/dialogs/options/ExportPathDlgs.h"
#include "ui/dialogs/options/LogAverageDlgs.h"
#include "ui/dialogs/plots/PlotEditorCommands.h"
#include "ui/dialogs/volumes/VolumeTableDlgs.h"
#include "ui/dialogs/options/ReportOptionCommands.h"
#include "core/gui/DialogBarExt.h"
#include "core/gui/ToolBarWithCombo.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/file/DocumentFile.h"
#include "document/commands/dialogs/EntryDialogs.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/commands/OutsideProgramLauncher.h"
#include "document/model/PaperTallySettings.h"
#include "document/commands/PlotSubset.h"
#include "document/commands/PlotEntryDrivers.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/MultipleCruiseImport.h"
#include "io/writers/TextExports.h"
#include "io/growth/FvsCommands.h"
#include "io/growth/FvsReportRuns.h"
#include "ui/dialogs/growth/FvsDialogs.h"
#include "io/gis/PolygonShapeFile.h"
#include "ui/dialogs/entry/PaperTallySettingsDlg.h"
#include "ui/dialogs/database/DatabaseConnectionDlg.h"
#include "ui/dialogs/database/ImportDataSourceDlg.h"
#include "ui/dialogs/plots/PlotNumberPrompts.h"
#include "ui/dialogs/gis/PolygonOverlayDialogs.h"
#include "io/rewrite/CruiseTextCodec.h"
#include "ui/dialogs/cruise/SaveByStratumDlg.h"
#include "ui/dialogs/cruise/SelectPlotSubsetDlg.h"
#include "ui/dialogs/products/ProductGradeDialogs.h"
#include "ui/dialogs/cruise/CruiseAndGroupDialogs.h"
#include "ui/grids/PaperTallyInput.h"
#include "io/gis/WaypointCommands.h"
#include "platform/SettingsStore.h"
#include "io/database/ExternalCruiseImport.h"
#include "document/commands/OptionDialogCommands.h"
#include "ui/dialogs/entry/EntryAndOptionDialogs.h"
#include "ui/dialogs/entry/EntryPromptDlgs.h"
#include "ui/dialogs/cruise/StrataListDlg.h"
#include "ui/dialogs/options/StratifyOptionsDlgs.h"
#include "ui/dialogs/volumes/VolumeModelDialogs.h"

namespace {

// The group toolbars in creation order: kind and resource.
struct GroupBar {
    int kind;
    int resource;
};
constexpr GroupBar kGroupBars[] = {{0, 435}, {1, 437}, {3, 438}, {2, 439}};

// The rebar's bands: bar template of band 0 to 3.
constexpr int kBandTemplates[] = {6022, 6023, 6021, 6024};
constexpr int kBandControlIds[] = {122, 123, 124, 125};

// The frame whose view runs the timed backup.
const CMainFrame* g_backupTimerOwner = nullptr;

// The file commands of saving a template and a copy of the visited plots.
constexpr int ID_FILE_SAVE_AS_TEMPLATE = 32816;
constexpr int ID_FILE_SAVE_VISITED_ONLY = 40033;

// Items the frame takes out of either bar menu.
constexpr int kAlwaysRemoved[] = {40021, 40069, 40030, 40031, 32887, 57667};
// The stand-boundary overlay. No document setting holds a report-database
// connection yet, so the geodatabase path starts empty until the user gives one.
constexpr int kOverlayPolygonShapeCommand = 40035;
void OverlayPolygonShapeFiles(CQuorvelDoc& doc, QWidget* owner) {
    PolygonOverlayDialogs dialogs(owner);
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    OverlayPolygonShapes(doc, dialogs, store, std::string(), OpenPolygonShapeFile);
}

// Items "New Menus" also removes while ExtraMenuItems is 0.
constexpr int kExtraItems[] = {32937, 32952, 32953, 32954, 32955, 40067};

struct LeftButton {
    int id;
    const char* text;
};
constexpr LeftButton kLeftButtons[] = {{57600, "New"},   {57601, "Open"},  {57603, "Save"},
                                       {0, nullptr},     {57635, "Cut"},   {57634, "Copy"},
                                       {57637, "Paste"}, {57607, "Print"}, {57664, "About"}};

// The rebar's rows of bands. It asks for no width of its own, so that the
// toolbar holding it never moves it into its overflow menu (which would
// hide every band); it takes the width the toolbar has.
class BandRows : public QWidget {
public:
    explicit BandRows(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {1, QWidget::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {1, QWidget::minimumSizeHint().height()}; }
};

QString MenuText(const char* text) { return QString::fromLatin1(text); }

// The key of a menu text's shortcut part; the Windows key names that Qt
// spells differently are translated.
QKeySequence MenuShortcut(QString keys) {
    keys.replace(QStringLiteral("PgDn"), QStringLiteral("PgDown"));
    return QKeySequence(keys);
}

int CommandOf(const QAction* action) {
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok ? id : 0;
}

// Puts what an update handler decided on the menu item; a new text keeps
// the item's shortcut unless it names its own.
void ApplyCmdUI(QAction* action, const CCmdUI& ui) {
    action->setEnabled(ui.IsEnabled());
    // A greyed item says why in its tooltip and in the status bar; an empty
    // reason gives the tooltip back to the item's text.
    const QString reason = QString::fromStdString(ui.Reason());
    action->setStatusTip(reason);
    action->setToolTip(reason);
    if (ui.IsCheckSet()) {
        action->setCheckable(true);
        action->setChecked(ui.Check() != 0);
    }
    if (ui.IsTextSet()) {
        QString text = QString::fromStdString(ui.Text());
        if (const int tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
            action->setShortcut(MenuShortcut(text.mid(tab + 1)));
            text.truncate(tab);
        }
        action->setText(text);
    }
}

void RemoveCommand(QMenu* menu, int id) {
    for (QAction* a : menu->actions()) {
        if (a->menu() != nullptr) RemoveCommand(a->menu(), id);
        if (!a->isSeparator() && a->menu() == nullptr && CommandOf(a) == id) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
}

}  // namespace

CMainFrame::CMainFrame(CQuorvelApp* app) : m_app(app) {
    setWindowTitle(QString::fromLatin1(kProgramWindowTitle));
    setObjectName(QStringLiteral("QUORVEL_WC"));
    resize(900, 640);
    m_view = new CQuorvelView(this);
    setCentralWidget(m_view);
    m_viewOutput = std::make_unique<CViewRunOutput>(m_view);
    m_target = m_viewOutput.get();
    m_view->OnStatusText = [this](const std::string& text) { SetPageStatus(text); };
    m_view->SetFieldExchangeHooks(FrameExchangeHooks());
    InstallTreeFormViewCommands(*m_view);
    // A new window covers the screen but for a small margin.
    QSize screen(800, 600);
    if (QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->size();
    m_settings.DefaultWindowRect = {0, 0, screen.width() - 28, screen.height() - 28};
    InstallMainFrameSettings(&m_settings);
    m_settings.hooks.loadPaperTally = LoadPaperTallySettings;
    m_settings.hooks.savePaperTally = [] { SavePaperTallySettings(); };
    m_settings.hooks.resetPaperTally = ResetPaperTallySettings;
    m_settings.LoadAtConstruction();
    BindModules();

    m_runDriver.SetFrameSettings(&m_settings);
    m_runDriver.SetOutputTarget(m_target);
    m_runDriver.showPageStatus = [this](const std::string& text) { SetPageStatus(text); };
    m_runDriver.showTreeAverages = ShowTreeAverages;
    ChooseKeySampleSizeGroups = [](std::vector<std::string>& groups) {
        if (RunMode == 0) AskSampleSizeGroups(groups);
    };
    ChooseStratumFileOptions = [](int& splitChoice, int& useTractArea) {
        if (RunMode != 0) return true;
        CAutoStratify dialog(QApplication::activeWindow());
        dialog.m_choice = splitChoice;
        dialog.m_useTractArea = useTractArea;
        if (dialog.DoModal() != static_cast<int>(IDOK)) return false;
        splitChoice = dialog.m_choice;
        useTractArea = dialog.m_useTractArea;
        return true;
    };
    m_runDriver.waitCursor = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    m_runDriver.addRecentFile = [this](const std::string& path) {
        if (m_app != nullptr) m_app->AddToRecentFileList(path);
    };
    m_runDriver.sendDocumentCommand = [this](int id) { OnCommand(id); };
    m_runDriver.Install(true);
    InstallDeviceCommandHooks(&m_runDriver);
    InstallFormPlotEntryDriver(true);
    m_entryServices.paperTally = RunPaperTallyInput;
    m_entryServices.plotNumber = PromptPlotNumberToEdit;
    InstallTreeEntryForm(m_entryServices, [this] { SaveSettings(); });
    SetPlotEntryServices(&m_entryServices);
    EntryDialogs().CPaperTallySettingsAll = MakePaperTallySettingsAll;
    InstallDatabaseConnectionDialog(true);
    InstallImportDataSourceDialog(true);
    InstallPlotEditorDialogs();
    InstallSelectPlotSubsetFactory();
    SetCruiseImportHooks({[this](CQuorvelDoc&) { return m_runDriver.RequireSavedDocument(); },
                          [this](CQuorvelDoc& doc) { m_runDriver.RequireDbhPrecision(doc); },
                          [this](CQuorvelDoc&) { OnCommand(ID_FILE_SAVE_AS); }, m_runDriver.waitCursor});
    InstallVolumeTableDialogs(true);
    InstallProductGradeDialogs();
    InstallCruiseAndGroupDialogs([this](int id) { OnCommand(id); });
    m_entryServices.volumeOrCountPoint = AskVolumeOrCountPoint;
    InstallEntryAndOptionDialogs(true);
    RebindFrameModule = [this](FrameModule module) {
        switch (module) {
        case FrameModule::Profile: BindProfileDll(); break;
        case FrameModule::CustomProcedure: BindCustomProcedureDll(); break;
        case FrameModule::GrowthProcedure: BindGrowthProcedureDll(); break;
        case FrameModule::CustomError: BindCustomErrorDll(); break;
        case FrameModule::CustomDialog: BindCustomDialogDll(); break;
        }
    };
    SetCruiseImportIntoRun(ImportMultipleCruises);
    SetDocumentFileChecks({[](const std::string& path) { return CQuorvelApp::CheckDocumentHeader(path, 0); },
                           [](const std::string& path) { return CQuorvelApp::CheckDocumentKind(path, 0); }});
    {
        auto next = m_view->Hooks().dialogCommand;
        m_view->Hooks().dialogCommand = [this, next](int id) {
            if (id == ID_SELECT_STRATA && SelectStrata()) return true;
            if (id == ID_BATCH_EXPORT_EXTERNAL && m_doc != nullptr) {
                RunBatchExportCommand(*m_doc, this);
                return true;
            }
            if (id == ID_LOG_AVERAGE_SETUP) {
                RunLogAverageSetup(m_settings, m_doc);
                return true;
            }
            // The view owns the tree category item; the document edits the lists.
            if (id == ID_EDIT_TREE_CATEGORIES && m_doc != nullptr) return RunDocumentCommand(*m_doc, id);
            return next ? next(id) : false;
        };
    }
    // A picked error line opens its plot in the data-entry form; the view's
    // launch commands start their outside programs.
    m_view->Hooks().editPlotsInEntryForm = [this](int mode, int plot, int flag, int page, int record) {
        if (m_doc != nullptr) m_doc->EditPlotsInEntryForm(mode, plot, flag, page, record);
    };
    m_view->Hooks().launch = [this](int launchCase) {
        if (m_doc != nullptr) m_doc->LaunchOutsideProgram(launchCase, 0);
    };
    InstallReportOptionDialogs(true);
    InstallExportInstructionsDialog(true);
    OptionDialogs().CLockUnlock = MakeLockPasswordPrompt;
    OptionDialogs().CMeasurementsystemDlg = MakeMeasurementSystemPrompt;
    m_settings.hooks.showMeasurementSystem = [this] { ShowMeasurementSystemPane(); };
    // The timed backup runs on the view from the start when it is switched on.
    m_view->Hooks().fileSave = [this] { OnCommand(ID_FILE_SAVE); };
    ::SetBackupTimer = [this](int periodMs) { m_view->SetBackupTimer(periodMs); };
    g_backupTimerOwner = this;
    StartBackupTimerFromSettings();
    InstallVolumeModelDialogs(true);
    InstallSaveByStratumDialog();
    InstallCruiseTextCodec();
    InstallFvsDialogs(true);
    if (FvsProgramFolder.empty()) FvsProgramFolder = SharedProgramFolder + "/FVSbin";
    SetFvsBuildHooks({[](const std::string& path) { return CQuorvelApp::CheckDocumentHeader(path, 0) == 1; },
                      [this](CQuorvelDoc& doc, const std::string& path) {
                          if (m_app != nullptr && !path.empty() && m_app->OpenDocumentFile(path)) return;
                          if (m_app != nullptr && path.empty()) {
                              doc.LoadFailed = 999;  // a new document from the defaults, no template asked
                              m_app->OnFileNew();
                              return;
                          }
                          if (path.empty() || doc.LoadDocumentChecked(path, 1) != 1) doc.OnNewDocument();
                      }});

    m_router.SetHandler(CCommandRouter::View,
                        {[this](int id) {
                             return m_runDriver.OnCommand(id) || OnStratifiedRunCommand(m_runDriver, id) ||
                                    m_view->OnViewCommand(id);
                         },
                         [this](int id) {
                             if (CRunDriver::IsRunCommand(id)) return m_runDriver.IsCommandEnabled(id) ? 1 : 0;
                             if (IsStratifiedRunCommand(id)) return IsStratifiedRunCommandEnabled(id) ? 1 : 0;
                             const ViewCommandState state = m_view->UpdateViewCommand(id);
                             if (!state.handled) return -1;
                             return state.enabled ? 1 : 0;
                         }},
                        [this](CCmdUI& ui) {
                            // The view's settings show as check marks: an enabled
                            // state alone would leave "Show Startup Dialog" unchecked
                            // while it is on.
                            const int id = ui.Id();
                            if (CRunDriver::IsRunCommand(id) || IsStratifiedRunCommand(id)) return false;
                            const ViewCommandState state = m_view->UpdateViewCommand(id);
                            if (!state.handled || !state.checkable) return false;
                            ui.Enable(state.enabled);
                            ui.SetCheck(state.checked ? 1 : 0);
                            return true;
                        });
    m_router.SetHandler(CCommandRouter::Document,
                        {[this](int id) {
                             if (id == ID_BUILD_DATE) return ShowBuildDate(), true;
                             if (m_doc == nullptr) return false;
                             if (IsWaypointCommand(id)) return RunWaypointCommand(*m_doc, id);
                             if (id == kOverlayPolygonShapeCommand) return OverlayPolygonShapeFiles(*m_doc, this), true;
                             if (const int launchCase = LaunchCommandCase(id); launchCase >= 0)
                                 return m_doc->LaunchOutsideProgram(launchCase, 0), true;
                             if (const CodeExportCommand* code = FindCodeExportCommand(id))
                                 return ExportCodeFile(*m_doc, code->variant), true;
                             if (const int kind = SaveDataKindOfCommand(id); kind != 0)
                                 return SaveDataInTextFormat(*m_doc, kind,
                                                             [this] { return m_runDriver.RequireSavedDocument(); }),
                                        true;
                             if (IsDeviceCommand(id)) return RunDeviceCommand(id, *m_doc);
                             if (RunPlotEditorCommand(*m_doc, id)) return true;
                             if (id == kSavePlotsFromListingCommand)
                                 return SavePlotsFromListing(*m_doc,
                                                             [this] { return m_runDriver.RequireSavedDocument(); }),
                                        true;
                             if (FindDocumentCommand(id) != nullptr) return RunDocumentCommand(*m_doc, id);
                             if (IsFvsCommand(id)) return RunFvsCommand(*m_doc, id);
                             if (IsCruiseImportCommand(id)) return RunCruiseImportCommand(*m_doc, id);
                             if (id == ID_FILE_SAVE_AS_TEMPLATE) return m_doc->OnFileSaveAsTemplate(), true;
                             if (id == ID_FILE_SAVE_VISITED_ONLY) return m_doc->OnFileSaveVisitedOnly(), true;
                             // Save As puts the new name on the recent files itself, and so
                             // does a Save of an unnamed document, which goes through it.
                             if (id == ID_FILE_SAVE_AS) return m_doc->OnFileSaveAs(), true;
                             if (id != ID_FILE_SAVE) return false;
                             const bool named = !m_doc->GetPathName().empty();
                             m_doc->OnFileSave();
                             if (named && m_app && !m_doc->IsModified())
                                 m_app->AddToRecentFileList(m_doc->GetPathName());
                             return true;
                         },
                         [this](int id) {
                             if (id == ID_BUILD_DATE) return 1;
                             if (id == ID_FILE_SAVE_AS_TEMPLATE)
                                 return m_doc != nullptr && CQuorvelDoc::IsSaveAsTemplateEnabled() ? 1 : 0;
                             if (id == ID_FILE_SAVE_VISITED_ONLY) return m_doc != nullptr ? 1 : 0;
                             if (IsWaypointCommand(id) || id == kOverlayPolygonShapeCommand)
                                 return m_doc != nullptr ? 1 : 0;
                             if (const CodeExportCommand* code = FindCodeExportCommand(id))
                                 return m_doc != nullptr && IsCodeExportEnabled(code->variant, SettingsLocked) ? 1 : 0;
                             // The XML save is reached through the batch jobs and the field
                             // exchange; its menu command stays disabled.
                             if (id == kSaveDataXmlCommand) return 0;
                             if (SaveDataKindOfCommand(id) != 0) return m_doc != nullptr ? 1 : 0;
                             if (FindDocumentCommand(id) != nullptr) {
                                 if (m_doc == nullptr) return 0;
                                 CCmdUI ui(id);
                                 UpdateDocumentCommand(*m_doc, ui);
                                 return ui.IsEnabled() ? 1 : 0;
                             }
                             if (IsDeviceCommand(id)) return m_doc != nullptr && IsDeviceCommandEnabled(id, *m_doc) ? 1 : 0;
                             if (IsFvsCommand(id)) return m_doc != nullptr ? 1 : 0;
                             if (const int state = PlotEditorCommandState(m_doc, id); state >= 0) return state;
                             if (id == kSavePlotsFromListingCommand)
                                 return m_doc != nullptr && m_doc->PlotCount != 0 ? 1 : 0;
                             if (IsCruiseImportCommand(id)) return m_doc != nullptr ? 1 : 0;
                             if (id != ID_FILE_SAVE && id != ID_FILE_SAVE_AS && LaunchCommandCase(id) < 0)
                                 return -1;
                             return m_doc != nullptr ? 1 : 0;
                         }},
                        [this](CCmdUI& ui) {
                            // The table's rules may also check, rename or remove the item.
                            if (m_doc == nullptr || SaveDataKindOfCommand(ui.Id()) != 0) return false;
                            return UpdateDocumentCommand(*m_doc, ui);
                        });
    m_router.SetHandler(CCommandRouter::Frame, {[this](int id) { return OnFrameCommand(id); },
                                                [this](int id) { return OnFrameUpdate(id); }});
    m_router.SetHandler(CCommandRouter::App,
                        {[this](int id) {
                             switch (id) {
                             case ID_FILE_NEW: if (m_app) m_app->OnFileNew(); return true;
                             case ID_FILE_OPEN: if (m_app) m_app->OnFileOpen(); return true;
                             case ID_APP_ABOUT: if (m_app) m_app->OnAppAbout(); return true;
                             case ID_FILE_PRINT_SETUP: if (m_app) m_app->OnFilePrintSetup(); return true;
                             case ID_APP_EXIT: close(); return true;
                             default: break;
                             }
                             if (id < ID_FILE_MRU_FILE1 || id >= ID_FILE_MRU_FILE1 + kRecentFileCount) return false;
                             if (m_app) m_app->OnOpenRecentFile(id);
                             return true;
                         },
                         [this](int id) {
                             switch (id) {
                             case ID_FILE_NEW:
                             case ID_FILE_OPEN:
                             case ID_APP_ABOUT:
                             case ID_FILE_PRINT_SETUP: return m_app != nullptr ? 1 : 0;
                             case ID_APP_EXIT: return 1;
                             default: break;
                             }
                             if (id < ID_FILE_MRU_FILE1 || id >= ID_FILE_MRU_FILE1 + kRecentFileCount) return -1;
                             const CRecentFileList* list = m_app ? m_app->RecentFiles() : nullptr;
                             return list != nullptr && !list->EntryOfCommand(id).empty() ? 1 : 0;
                         }});

    CreateStatusBar();
    ShowToolbars(0);
    ApplyMenuChoice();

    // Bar buttons have no opening menu to refresh them: the idle pass does.
    m_idle = new QTimer(this);
    m_idle->setInterval(250);
    connect(m_idle, &QTimer::timeout, this, [this] {
        UpdateBarButtons();
        ShowKeyboardLocks();
        UpdateTitle();
    });
    m_idle->start();
    InstallFrameImportHost(this);
}

CMainFrame::~CMainFrame() {
    InstallFrameImportHost(nullptr);
    ChooseStratumFileOptions = nullptr;
    ChooseKeySampleSizeGroups = nullptr;
    m_runDriver.Install(false);
    InstallDeviceCommandHooks(nullptr);
    InstallFormPlotEntryDriver(false);
    RemoveTreeEntryForm();
    if (GetPlotEntryServices() == &m_entryServices) SetPlotEntryServices(nullptr);
    InstallDatabaseConnectionDialog(false);
    InstallImportDataSourceDialog(false);
    SetCruiseImportHooks({});
    InstallVolumeTableDialogs(false);
    RemoveCruiseAndGroupDialogs();
    InstallEntryAndOptionDialogs(false);
    RebindFrameModule = nullptr;
    InstallReportOptionDialogs(false);
    InstallExportInstructionsDialog(false);
    OptionDialogs().CLockUnlock = nullptr;
    OptionDialogs().CMeasurementsystemDlg = nullptr;
    if (g_backupTimerOwner == this) {
        ::SetBackupTimer = nullptr;
        g_backupTimerOwner = nullptr;
    }
    InstallVolumeModelDialogs(false);
    InstallFvsDialogs(false);
    SetFvsBuildHooks({});
    SetCruiseImportIntoRun({});
    if (InstalledMainFrameSettings() == &m_settings) InstallMainFrameSettings(nullptr);
    FreeModules();
}

void CMainFrame::SetDocument(CQuorvelDoc* doc) {
    m_doc = doc;
    m_view->SetDocument(doc);
    m_runDriver.SetDocument(doc);
    UpdateTitle();
}

void CMainFrame::SetOutputTarget(IRunOutputTarget* target) {
    m_target = target;
    m_runDriver.SetOutputTarget(target);
}

// ---- status bar ----

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    // Pane 0 is the bar's own message area; the others sit at its right.
    static const struct {
        int width;
        const char* text;
    } kPanes[] = {{175, ""}, {85, ""}, {40, ""}, {40, ""}, {40, ""}};
    for (std::size_t i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kPanes[i].text), bar);
        label->setMinimumWidth(kPanes[i].width);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addPermanentWidget(label);
        m_panes[i + 1] = label;
    }
    ShowMeasurementSystemPane();
    ShowKeyboardLocks();
}

std::string CMainFrame::DocumentTitleText() const {
    std::string name = m_doc ? m_doc->GetPathName() : std::string();
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    if (name.empty() && m_doc) name = m_doc->GetTitle();
    if (name.empty()) name = "Untitled";
    std::string title = name + " - " + kProgramWindowTitle;
    // The template's name joins it as the view's title refresh puts it.
    if (m_doc && m_settings.ExtraMenuItems) title = RefreshedWindowTitle(title, m_doc->TemplatePath);
    return title;
}

void CMainFrame::UpdateTitle() {
    const QString title = QString::fromLatin1(DocumentTitleText().c_str());
    if (windowTitle() != title) setWindowTitle(title);
}

void CMainFrame::ShowKeyboardLocks() {
    const KeyboardLocks locks = keyboardLocks ? keyboardLocks() : KeyboardLocks{};
    m_panes[3]->setText(locks.caps ? QStringLiteral("CAP") : QString());
    m_panes[4]->setText(locks.num ? QStringLiteral("NUM") : QString());
    m_panes[5]->setText(locks.scroll ? QStringLiteral("SCRL") : QString());
}

QLabel* CMainFrame::StatusPane(int index) const {
    return index >= 1 && index < 6 ? m_panes[static_cast<std::size_t>(index)] : nullptr;
}

void CMainFrame::ShowMeasurementSystemPane() {
    m_panes[2]->setText(MeasurementSystem == 1 ? QStringLiteral("METRIC") : QStringLiteral("ENGLISH"));
}

void CMainFrame::SetPageStatus(const std::string& text) { m_panes[1]->setText(QString::fromStdString(text)); }

// ---- toolbars and dialog bars ----

CToolBarWithCombo* CMainFrame::GroupToolBar(int kind) const {
    return kind >= 0 && kind < 4 ? m_groupBars[static_cast<std::size_t>(kind)] : nullptr;
}

int CMainFrame::ShowToolbars(int k) {
    if (k == 0) {
        for (const GroupBar& g : kGroupBars) {
            auto* bar = new CToolBarWithCombo(this);
            if (!bar->LoadToolBar(g.resource)) return -1;
            bar->SetToolBarKind(g.kind);
            bar->setObjectName(QStringLiteral("ToolBar%1").arg(g.resource));
            bar->SetCommandHandler([this](int id) { OnCommand(id); });
            bar->CreateControls();
            m_groupBars[static_cast<std::size_t>(g.kind)] = bar;
        }
        // One top row STANDARD, SETUP, SAVE, each docked before the bar to
        // its right; WORKUP on its own row below; rows wrap to the width.
        addToolBar(Qt::TopToolBarArea, m_groupBars[3]);
        DockBarBeside(m_groupBars[1], m_groupBars[3]);
        DockBarBeside(m_groupBars[0], m_groupBars[1]);
        addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, m_groupBars[2]);
        ArrangeGroupBars();

        m_leftBar = new QToolBar(QStringLiteral("Left"), this);
        m_leftBar->setObjectName(QStringLiteral("ToolBar128"));
        for (const LeftButton& b : kLeftButtons) {
            if (b.id == 0) {
                m_leftBar->addSeparator();
                continue;
            }
            QAction* action = m_leftBar->addAction(QString::fromLatin1(b.text));
            action->setData(b.id);
            const int id = b.id;
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
        addToolBar(Qt::LeftToolBarArea, m_leftBar);
        return 0;
    }
    const int v = k - 1;
    m_groupBarsShown = (v & 1) != 0;
    for (CToolBarWithCombo* bar : m_groupBars)
        if (bar) bar->setVisible(m_groupBarsShown);
    if (m_groupBars[2] != nullptr && m_groupBars[2]->Continuation() != nullptr)
        m_groupBars[2]->Continuation()->setVisible(m_groupBarsShown && !m_groupBars[2]->Continuation()->actions().isEmpty());
    if (m_leftBar) m_leftBar->setVisible((v & 2) != 0);
    return 0;
}

void CMainFrame::ArrangeGroupBars() {
    CToolBarWithCombo* workup = m_groupBars[2];
    if (workup == nullptr || m_groupBars[0] == nullptr || m_groupBars[1] == nullptr || m_groupBars[3] == nullptr)
        return;
    // The toolbar area's own margins and the gaps between bars.
    const int available = std::max(200, width() - 12);
    QToolBar* rest = workup->WrapToWidth(available);
    std::vector<std::vector<QToolBar*>> rows(1);
    std::vector<QToolBar*> deferred;
    int used = 0;
    for (QToolBar* bar : {static_cast<QToolBar*>(m_groupBars[0]), static_cast<QToolBar*>(m_groupBars[1]),
                          static_cast<QToolBar*>(m_groupBars[3])}) {
        const int w = bar->sizeHint().width();
        if (deferred.empty() && (rows[0].empty() || used + w <= available)) {
            rows[0].push_back(bar);
            used += w;
        } else {
            deferred.push_back(bar);
        }
    }
    rows.push_back({workup});
    rows.emplace_back();
    used = 0;
    if (rest != nullptr) {
        rows.back().push_back(rest);
        used = rest->sizeHint().width();
    }
    for (QToolBar* bar : deferred) {
        const int w = bar->sizeHint().width();
        if (!rows.back().empty() && used + w > available) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(bar);
        used += w;
    }
    if (rows.back().empty()) rows.pop_back();
    if (rows == m_groupBarRows) return;
    m_groupBarRows = rows;
    for (const auto& row : rows)
        for (QToolBar* bar : row) removeToolBar(bar);
    if (workup->Continuation() != nullptr && rest == nullptr) removeToolBar(workup->Continuation());
    bool first = true;
    for (const auto& row : rows) {
        if (!first) addToolBarBreak(Qt::TopToolBarArea);
        first = false;
        for (QToolBar* bar : row) {
            addToolBar(Qt::TopToolBarArea, bar);
            bar->setVisible(m_groupBarsShown);
        }
    }
}

void CMainFrame::DockBarBeside(QToolBar* bar, QToolBar* reference) {
    if (bar == nullptr) return;
    const bool docked = reference != nullptr && reference != bar && reference->parentWidget() == this &&
                        toolBarArea(reference) != Qt::NoToolBarArea;
    if (!docked) {
        addToolBar(Qt::TopToolBarArea, bar);
        return;
    }
    // Same side and row as the reference, immediately before it.
    insertToolBar(reference, bar);
}

bool CMainFrame::OnTimer(int timerId) { return DispatchProcessManagementTimer(timerId); }

void CMainFrame::timerEvent(QTimerEvent* event) {
    OnTimer(event->timerId());
    QMainWindow::timerEvent(event);
}

int CMainFrame::CreateDialogBars() {
    for (QAction* a : menuBar()->actions())
        if (a->menu()) RemoveCommand(a->menu(), ID_PRO);
    if (m_rebar != nullptr) {
        for (CDialogBarExt*& bar : m_dialogBars) {
            if (bar) bar->DestroyWindow();
            bar = nullptr;
        }
        removeToolBar(m_rebar);
        delete m_rebar;
        m_rebar = nullptr;
    }
    // The band commands reach the rebar only while there is one.
    m_view->Hooks().showRebarBand = nullptr;
    if (m_settings.DialogbarSelected == 4) {
        m_rebar = new QToolBar(QStringLiteral("ReBar"), this);
        m_rebar->setObjectName(QStringLiteral("ReBar"));
        // The bands stand in rows, as a rebar narrower than its bands wraps
        // them; a hidden band takes no row.
        auto* rows = new BandRows(m_rebar);
        auto* layout = new QVBoxLayout(rows);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int i = 0; i < 4; ++i) {
            auto* bar = new CDialogBarExt(rows);
            bar->SetBarIndex(i);
            bar->SetBarVariant(2);
            bar->SetBarKind(i);
            if (!bar->Create(rows, kBandTemplates[i], kBandControlIds[i])) {
                delete bar;
                return -1;
            }
            bar->SubclassBarButtons();
            bar->SetCommandHandler([this](int id) { OnCommand(id); });
            m_dialogBars[static_cast<std::size_t>(i)] = bar;
            layout->addWidget(bar, 0, Qt::AlignLeft);
        }
        for (int i = 0; i < 4; ++i)
            m_dialogBars[static_cast<std::size_t>(i)]->setVisible((m_settings.ReBarBands >> (i + 1) & 1) != 0);
        m_rebar->addWidget(rows);
        addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, m_rebar);
        m_view->Hooks().showRebarBand = [this](int band, bool show) {
            if (band < 0 || band >= 4 || m_dialogBars[static_cast<std::size_t>(band)] == nullptr) return;
            m_dialogBars[static_cast<std::size_t>(band)]->setVisible(show);
            this->layout()->activate();
            if (m_rebar != nullptr) m_rebar->layout()->activate();
        };
    }
    // Lay the bars out now: a toolbar shows the widget it holds only when
    // its own layout runs.
    layout()->activate();
    if (m_rebar != nullptr) m_rebar->layout()->activate();
    return 0;
}

void CMainFrame::UpdateBarButtons() {
    auto update = [this](QWidget* button, int id) {
        if (button == nullptr || id <= 0) return;
        // The logo and group-name buttons stay enabled.
        if (id == ID_GROUP_FIRST_BUTTON || id == ID_GROUP_NAME_BUTTON || id == kHiddenSlotCommand) return;
        button->setEnabled(m_router.IsEnabled(id));
    };
    for (CToolBarWithCombo* bar : m_groupBars) {
        if (!bar) continue;
        for (CSmartButtonExt* b : bar->m_buttons)
            if (b) update(b, b->m_commandId);
    }
    if (m_leftBar)
        for (QAction* a : m_leftBar->actions())
            if (!a->isSeparator()) a->setEnabled(m_router.IsEnabled(CommandOf(a)));
    for (CDialogBarExt* bar : m_dialogBars) {
        if (!bar) continue;
        for (CDialogBarButtonExt* b : bar->m_barButtons)
            if (b) update(b, b->m_commandId);
    }
}

// ---- menus ----

void CMainFrame::BuildMenuBar(int resourceId) {
    menuBar()->clear();
    std::vector<QMenu*> stack;
    for (const MenuEntry& e : MenuResource(resourceId)) {
        stack.resize(static_cast<std::size_t>(e.depth));
        QMenu* parent = stack.empty() ? nullptr : stack.back();
        if (e.kind == MenuEntry::Popup) {
            QMenu* menu = parent ? parent->addMenu(MenuText(e.text)) : menuBar()->addMenu(MenuText(e.text));
            menu->setToolTipsVisible(true);
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
            stack.push_back(menu);
        } else if (parent && e.kind == MenuEntry::Separator) {
            parent->addSeparator();
        } else if (parent) {
            QString text = MenuText(e.text);
            QString shortcut;
            if (const int tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
                shortcut = text.mid(tab + 1);
                text.truncate(tab);
            }
            QAction* action = parent->addAction(text);
            if (!shortcut.isEmpty()) action->setShortcut(MenuShortcut(shortcut));
            action->setData(e.id);
            const int id = e.id;
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
    }
}

void CMainFrame::ApplyMenuChoice() {
    // Read from the user's own profile in every run mode.
    const int selection = CSettingsStore(SettingsScope::User).GetInt("Options", "MenuSelection", 0);
    m_settings.MenuSelection = selection;
    m_settings.Menu = selection;
    BuildMenuBar(selection == 0 ? kStandardMenu : kLegacyMenu);
    for (int id : kAlwaysRemoved)
        for (QAction* a : menuBar()->actions())
            if (a->menu()) RemoveCommand(a->menu(), id);
    RefreshRecentFileMenu();
}

void CMainFrame::RefreshRecentFileMenu() {
    static const QString kSeparatorName = QStringLiteral("recentFileSeparator");
    QAction* exitAction = MenuAction(ID_APP_EXIT);
    QMenu* fileMenu = nullptr;
    for (QAction* a : menuBar()->actions())
        if (a->menu() && a->menu()->actions().contains(exitAction)) fileMenu = a->menu();
    if (fileMenu == nullptr) return;
    for (QAction* a : fileMenu->actions()) {
        const bool recent = !a->isSeparator() && CommandOf(a) >= ID_FILE_MRU_FILE1 &&
                            CommandOf(a) < ID_FILE_MRU_FILE1 + kRecentFileCount;
        if (recent || a->objectName() == kSeparatorName) {
            fileMenu->removeAction(a);
            delete a;
        }
    }
    const CRecentFileList* list = m_app ? m_app->RecentFiles() : nullptr;
    if (list == nullptr || list->Entries().empty()) return;
    // The entries stand between the separator above Exit and a separator of their own.
    for (int i = 0; i < static_cast<int>(list->Entries().size()); ++i) {
        auto* action = new QAction(QString::fromStdString(list->MenuText(i)), fileMenu);
        const int id = ID_FILE_MRU_FILE1 + i;
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        fileMenu->insertAction(exitAction, action);
    }
    auto* separator = new QAction(fileMenu);
    separator->setSeparator(true);
    separator->setObjectName(kSeparatorName);
    fileMenu->insertAction(exitAction, separator);
}

QAction* CMainFrame::MenuAction(int id) const {
    std::vector<QMenu*> menus;
    for (QAction* a : menuBar()->actions())
        if (a->menu()) menus.push_back(a->menu());
    while (!menus.empty()) {
        QMenu* m = menus.back();
        menus.pop_back();
        for (QAction* a : m->actions()) {
            if (a->menu())
                menus.push_back(a->menu());
            else if (!a->isSeparator() && CommandOf(a) == id)
                return a;
        }
    }
    return nullptr;
}

void CMainFrame::UpdateMenu(QMenu* menu) {
    bool holdsNewMenus = false;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && !a->menu() && CommandOf(a) == ID_NEW_MENUS) holdsNewMenus = true;
    if (holdsNewMenus) {
        RemoveCommand(menu, ID_NEW_MENUS);
        if (m_settings.ExtraMenuItems == 0)
            for (int id : kExtraItems) RemoveCommand(menu, id);
    }
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->menu()) continue;
        CCmdUI ui(CommandOf(a));
        m_router.Update(ui);
        if (ui.IsRemoved()) {
            menu->removeAction(a);
            a->deleteLater();
            continue;
        }
        ApplyCmdUI(a, ui);
        if (const int slot = LaunchCommandSlot(CommandOf(a)); slot >= 0)
            a->setText(QString::fromLatin1(m_settings.LaunchSlots[static_cast<std::size_t>(slot)].LaunchNAME.c_str()));
    }
}

// ---- commands ----

void CMainFrame::OnCommand(int id) { m_router.Route(id); }

void CMainFrame::PostCommand(int id) {
    QMetaObject::invokeMethod(this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

int CMainFrame::OnFrameUpdate(int id) const {
    switch (id) {
    case ID_GROUP_NAME_BUTTON:
    case ID_GROUP_FIRST_BUTTON:
    case ID_RESTORE_TOOLBARS:
    case ID_NEW_MENUS:
    case ID_IMPORT_DATA_BUTTON:
    case ID_IMPORT_TOOLBAR_BUTTON:
        return 1;
    case ID_REPAIR_REGISTRY:
        return SettingsLocked == 0 ? 1 : 0;
    case ID_ATTACH_GIS_PROGRAM:
    case ID_SHOW_GIS_PROGRAM:
        return OnFieldOfficeUpdate(id);
    case ID_MENUS_AND_BARS:
        return 1;
    default:
        return -1;
    }
}

bool CMainFrame::OnFrameCommand(int id) {
    switch (id) {
    case ID_RESTORE_TOOLBARS:
        for (CToolBarWithCombo* bar : m_groupBars)
            if (bar) bar->show();
        if (m_leftBar) m_leftBar->show();
        return true;
    case ID_REPAIR_REGISTRY:
        if (QuietMessageBox(kMsgResetColumns, MB_YESNO) == IDYES) m_settings.ResetColumnDisplaySettings(1);
        return true;
    case ID_ATTACH_GIS_PROGRAM:
    case ID_SHOW_GIS_PROGRAM:
        return OnFieldOfficeCommand(id);
    case ID_IMPORT_DATA_BUTTON:
        OnImportDataButton();
        return true;
    case ID_IMPORT_TOOLBAR_BUTTON:
        OnImportToolbarButton();
        return true;
    case ID_MENUS_AND_BARS:
        OnMenusAndBars();
        return true;
    case ID_GROUP_NAME_BUTTON:
    case ID_GROUP_FIRST_BUTTON:
    case ID_NEW_MENUS:
        return true;
    default:
        return false;
    }
}

void CMainFrame::OnMenusAndBars() {
    MenuBarChoices choices{m_settings.MenuSelection, m_settings.Menu, m_settings.DialogbarSelected,
                           m_settings.ToolbarsSelected};
    // The choices live in the user's own profile in every run mode.
    CSettingsStore store(SettingsScope::User);
    const MenuSelectorOutcome outcome = RunMenuSelector(choices, store);
    if (!outcome.accepted) return;
    m_settings.MenuSelection = choices.MenuSelection;
    m_settings.Menu = choices.Menu;
    m_settings.DialogbarSelected = choices.DialogbarSelected;
    m_settings.ToolbarsSelected = choices.ToolbarsSelected;
    if (outcome.menuChanged) ApplyMenuChoice();
    if (outcome.rebuildDialogBars) CreateDialogBars();
    if (outcome.toolbarsChanged) ShowToolbars(m_settings.ToolbarsSelected + 1);
}

bool CMainFrame::OpenImportPopup(QWidget* anchor) {
    const std::vector<MenuEntry>& entries = MenuResource(kImportMenu);
    if (entries.empty() || anchor == nullptr) return false;
    delete m_importPopup;
    m_importPopup = new QMenu(MenuText(entries.front().text), this);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        QAction* action = m_importPopup->addAction(MenuText(entries[i].text));
        action->setData(entries[i].id);
        const int id = entries[i].id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    UpdateMenu(m_importPopup);
    m_importPopup->popup(anchor->mapToGlobal(anchor->rect().bottomLeft()));
    return true;
}

bool CMainFrame::OnImportDataButton() {
    CDialogBarExt* workup = m_dialogBars[2];
    if (workup == nullptr || !workup->IsWindowCreated()) return false;
    return OpenImportPopup(workup->GetButton(ID_IMPORT_DATA_BUTTON));
}

bool CMainFrame::OnImportToolbarButton() {
    CToolBarWithCombo* workup = m_groupBars[2];
    if (workup == nullptr) return false;
    for (CSmartButtonExt* b : workup->m_buttons)
        if (b && b->m_commandId == ID_IMPORT_TOOLBAR_BUTTON) return OpenImportPopup(b);
    return false;
}

// ---- life of the window ----

void CMainFrame::LoadSettingsOnFirstActivation() {
    FramePlacement placement;
    if (!m_settings.LoadAtFirstActivation(&placement)) return;
    m_appliedPlacement = placement;
    ShowToolbars(m_settings.ToolbarsSelected + 1);
    CreateDialogBars();
    StartBackupTimerFromSettings();
    // The standard toolbar and the status bar come back as they were when
    // the window was last closed.
    if (m_groupBars[0]) m_groupBars[0]->setVisible(m_settings.tool != 0);
    statusBar()->setVisible(m_settings.status != 0);
    ApplyPlacement(placement);
}

void CMainFrame::StartBackupTimerFromSettings() {
    m_view->SetBackupTimer(m_settings.TimedBackup != 0 ? m_settings.TimedBackupInterval * 60000 : 0);
}

void CMainFrame::ApplyPlacement(const FramePlacement& placement) {
    const FrameRect& r = placement.normalRect;
    if (r.right > r.left && r.bottom > r.top) setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    switch (placement.showCommand) {
    case ShowMaximized: setWindowState(Qt::WindowMaximized); break;
    case ShowMinimizedNoActivate: setWindowState(Qt::WindowMinimized); break;
    default: setWindowState(Qt::WindowNoState); break;
    }
}

void CMainFrame::OnSize() {
    if (m_settings.PlacementReapplyPending != 0) return;
    m_settings.PlacementReapplyPending = 1;
    ApplyPlacement(m_appliedPlacement);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) ArrangeGroupBars();
    OnSize();
}

FrameCloseState CMainFrame::CloseState() const {
    FrameCloseState state;
    if (isMinimized()) {
        state.shown = FrameCloseState::Minimized;
        state.restoreToMaximized = (windowState() & Qt::WindowMaximized) != 0;
    } else if (isMaximized()) {
        state.shown = FrameCloseState::Maximized;
    }
    const QRect normal = isMinimized() || isMaximized() ? normalGeometry() : geometry();
    state.normalRect = {normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1};
    if (m_groupBars[0]) state.toolbarVisible = m_groupBars[0]->isVisible() ? 1 : 0;
    state.statusBarVisible = statusBar()->isVisible() ? 1 : 0;
    return state;
}

void CMainFrame::ActivateFrame() {
    if (m_firstActivationDone) return;
    m_firstActivationDone = true;
    LoadSettingsOnFirstActivation();
}

void CMainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ActivateFrame();
    QMainWindow::changeEvent(event);
}

void CMainFrame::showEvent(QShowEvent* event) {
    // An offscreen frame may never become the active window: the first show
    // stands in for the first activation.
    ActivateFrame();
    QMainWindow::showEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Closing the program closes the document: its unsaved changes are
    // saved, dropped or the window stays open, as the user answers. With
    // nobody to answer (a server or quiet run) the window closes as it is,
    // rather than saving a batch job's document on an unattended Yes.
    if (!m_destroyed && m_doc != nullptr && UserCanAnswer() && m_doc->SaveModified() != 1) {
        event->ignore();
        return;
    }
    DestroyFrame();
    QMainWindow::closeEvent(event);
}

void CMainFrame::DestroyFrame() {
    if (m_destroyed) return;
    m_destroyed = true;
    if (m_idle) m_idle->stop();
    m_settings.SaveAtDestroy(CloseState());
}
