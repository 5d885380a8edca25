#pragma once
// The main window: a frame around the output view with the program's menus
// and bars. Construction gives the frame its settings (installed for the
// layers below while the frame exists), builds the status bar, the toolbars
// and the menus; the first activation loads the rest of the settings and
// applies placement and bars; closing the window saves the settings. Every
// command id, from a menu, a toolbar or a dialog bar, goes through one
// router: view, document, frame, application.
#include <QMainWindow>

#include <array>
#include <memory>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/CommandRouter.h"
#include "app/KeyboardLocks.h"
#include "run/RunDriver.h"
#include "document/settings/MainFrameSettings.h"
#include "document/commands/PlotEntry.h"

class CQuorvelApp;
class CQuorvelDoc;
class CToolBarWithCombo;
class CDialogBarExt;
class CExchangeServer;
class CFieldOfficeAttachment;
class CFieldProgramExchange;
struct FieldExchangeHooks;
class CQuorvelView;
class CViewRunOutput;
class IRunOutputTarget;
class QLabel;
class QMenu;
class QToolBar;
class QTimer;

// Frame commands.
inline constexpr int ID_GROUP_NAME_BUTTON = 2149;
inline constexpr int ID_GROUP_FIRST_BUTTON = 2136;
inline constexpr int ID_IMPORT_DATA_BUTTON = 2112;
inline constexpr int ID_IMPORT_TOOLBAR_BUTTON = 2113;
inline constexpr int ID_RESTORE_TOOLBARS = 40187;
inline constexpr int ID_MENUS_AND_BARS = 40185;
inline constexpr int ID_REPAIR_REGISTRY = 32899;
inline constexpr int ID_NEW_MENUS = 32939;
inline constexpr int ID_PRO = 40067;
inline constexpr const char* kMsgResetColumns = "Your column display and order will be reset. Continue?";

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(CQuorvelApp* app);
    ~CMainFrame() override;

    // The frame's settings; installed for the layers below while the frame
    // exists.
    CMainFrameSettings& Settings() { return m_settings; }
    const CMainFrameSettings& Settings() const { return m_settings; }
    // Writes every setting the window saves (not the placement).
    void SaveSettings() { m_settings.SaveSettings(); }
    // The placement the first activation computed; OnSize applies it once more.
    const FramePlacement& AppliedPlacement() const { return m_appliedPlacement; }

    // The open document, for the run driver and the document commands.
    void SetDocument(CQuorvelDoc* doc);
    CRunDriver& RunDriver() { return m_runDriver; }
    // Where runs show their files; the frame's own pane until another is set.
    void SetOutputTarget(IRunOutputTarget* target);
    CQuorvelView* View() const { return m_view; }

    // ---- bars and menus ----
    // k 0 creates and docks the toolbars; k from 1 shows them by k - 1 (bit 0
    // the four group toolbars, bit 1 the left toolbar). 0, or -1 on failure.
    int ShowToolbars(int k);
    // Rebuilds the rebar and its four dialog bars by DialogbarSelected.
    int CreateDialogBars();
    // Attaches the menu of MenuSelection and removes the always-removed items.
    void ApplyMenuChoice();
    void ShowMeasurementSystemPane();
    // Binds the five optional modules by their settings, in the order the
    // frame's construction binds them; FreeModules frees them all.
    void BindModules();
    void FreeModules();
    // Each binds one module by its setting's file name, freeing the module
    // it replaces; non-zero when the required entries are bound (the plug-in
    // answers its initialisation's result).
    int BindProfileDll();
    int BindCustomProcedureDll();
    int BindCustomErrorDll();
    int BindCustomDialogDll();
    int BindGrowthProcedureDll();
    CToolBarWithCombo* GroupToolBar(int kind) const;
    QToolBar* LeftToolBar() const { return m_leftBar; }
    CDialogBarExt* DialogBar(int index) const { return m_dialogBars[static_cast<std::size_t>(index)]; }
    QToolBar* ReBar() const { return m_rebar; }
    QLabel* StatusPane(int index) const;
    void SetPageStatus(const std::string& text);
    // The CAP, NUM and SCRL panes show the lock keys that are on (refreshed
    // on idle); keyboardLocks reads them.
    void ShowKeyboardLocks();
    // The window's title names the open document ("Untitled" before it has
    // a name): "<name> - <program>", with its template after it as the
    // view shows it. Refreshed on idle.
    std::string DocumentTitleText() const;
    void UpdateTitle();
    std::function<KeyboardLocks()> keyboardLocks = ReadKeyboardLocks;
    // The action of a command in the attached menu; null when it has none.
    QAction* MenuAction(int id) const;
    // Runs the update handlers of a menu's items, as when it opens.
    void UpdateMenu(QMenu* menu);
    // Enables the bar buttons by their update handlers (run on idle).
    void UpdateBarButtons();
    // Docks bar on the reference bar's side, in its row just before it; with
    // the reference not docked, at the frame's default (top).
    void DockBarBeside(QToolBar* bar, QToolBar* reference);
    // A timer tick: the process-management timer drives the module's notify
    // entry. True when the entry was called.
    bool OnTimer(int timerId);

    CCommandRouter& Router() { return m_router; }
    // Runs a command by id through the router.
    void OnCommand(int id);
    // Queues a command to run from the event loop, after the caller returns.
    void PostCommand(int id);
    // The frame's own commands and their update handlers (-1: not the frame's).
    bool OnFrameCommand(int id);
    int OnFrameUpdate(int id) const;

    // "Menus and Bars": the selector of the menu, dialog bars and toolbars.
    void OnMenusAndBars();
    // The IMPORT drop-down under its button; false when the anchor is missing.
    bool OnImportDataButton();
    bool OnImportToolbarButton();
    // The last drop-down opened (tests close it).
    QMenu* ImportPopup() const { return m_importPopup; }
    // Reapplies the placement once after the first activation.
    void OnSize();

    // The first activation: the remaining settings, bars and placement (once).
    void ActivateFrame();
    // Saves the settings as the window goes away (once; closing the window
    // does the same).
    void DestroyFrame();

    // ---- field and GIS programs (MainFrameExchange.cpp) ----
    // Opens the exchange socket of this instance.
    void StartFieldExchange(bool firstInstance);
    // One request from the exchange socket; reply writes a frame back.
    std::int64_t OnCopyData(std::uint64_t kind, const std::string& bytes,
                            const std::function<void(std::uint64_t, const std::string&)>& reply);
    // The view's exchange (the view owns it).
    CFieldProgramExchange& FieldExchange();
    CFieldOfficeAttachment& FieldOffice();
    CExchangeServer* ExchangeServer() const { return m_exchangeServer; }
    // "Brisvik Shell Request Received".
    void OnShellRequest();
    bool OnFieldOfficeCommand(int id);
    // The File menu's recent-file entries, rebuilt from the application's
    // list in front of Exit (none without a list).
    void RefreshRecentFileMenu();
    int OnFieldOfficeUpdate(int id) const;

    bool FirstActivationDone() const { return m_firstActivationDone; }
    bool Destroyed() const { return m_destroyed; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void CreateStatusBar();
    void BuildMenuBar(int resourceId);
    void LoadSettingsOnFirstActivation();
    // Runs the view's timed backup as the settings say.
    void StartBackupTimerFromSettings();
    void ApplyPlacement(const FramePlacement& placement);
    FrameCloseState CloseState() const;
    bool OpenImportPopup(QWidget* anchor);
    // Lays the group toolbars out in rows that fit the window's width:
    // STANDARD, SETUP and SAVE on the top row as far as they fit, WORKUP on
    // a row of its own, its buttons beyond the width on the row below, then
    // the top-row bars that did not fit.
    void ArrangeGroupBars();

    // The hooks through which the view's field exchange reaches the window.
    FieldExchangeHooks FrameExchangeHooks();

    CQuorvelApp* m_app;
    CQuorvelDoc* m_doc = nullptr;
    CMainFrameSettings m_settings;
    // What the window offers the plot-entry step (the paper tally dialog).
    PlotEntryServices m_entryServices;
    FramePlacement m_appliedPlacement;
    CRunDriver m_runDriver;
    CCommandRouter m_router;
    CQuorvelView* m_view = nullptr;
    std::unique_ptr<CViewRunOutput> m_viewOutput;
    IRunOutputTarget* m_target = nullptr;
    std::array<QLabel*, 6> m_panes{};
    std::array<CToolBarWithCombo*, 4> m_groupBars{};  // by kind
    std::vector<std::vector<QToolBar*>> m_groupBarRows;  // as last laid out
    bool m_groupBarsShown = true;
    QToolBar* m_leftBar = nullptr;
    QToolBar* m_rebar = nullptr;
    std::array<CDialogBarExt*, 4> m_dialogBars{};
    QMenu* m_importPopup = nullptr;
    QTimer* m_idle = nullptr;
    CExchangeServer* m_exchangeServer = nullptr;
    CFieldOfficeAttachment* m_fieldOffice = nullptr;
    bool m_firstActivationDone = false;
    bool m_destroyed = false;
};
