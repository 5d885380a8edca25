// The main window offscreen: menus built from the resource reach their
// handlers through the router, the bar choices, and a screenshot after the
// sample job.
#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QMenu>
#include <QTimerEvent>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <optional>

#include "app/MainFrame.h"
#include "app/MenuResources.h"
#include "app/ProcessManagementTimer.h"
#include "app/QuorvelView.h"
#include "run/StratifiedTractRun.h"
#include "core/gui/DialogBarExt.h"
#include "core/gui/ToolBarWithCombo.h"
#include "document/commands/dialogs/EntryDialogs.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/commands/dialogs/VolumeDialogs.h"
#include "document/model/PaperTallySettings.h"
#include "document/commands/OptionDialogCommands.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/commands/PlotEntry.h"
#include "document/model/QuorvelDoc.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/document/ScriptedDialogs.h"

namespace {

using qvapptest::App;

constexpr int kRemoved[] = {40021, 40069, 40030, 40031, 32887, 57667};

bool Removed(int id) { return std::find(std::begin(kRemoved), std::end(kRemoved), id) != std::end(kRemoved); }

class MainFrameTest : public qvapptest::StartupTest {
protected:
    // The program started with its window shown and a changed document named
    // after a fresh path, which is returned; closing the window does not quit.
    std::filesystem::path ShowAChangedDocument() {
        CSettingsStore(SettingsScope::User).WriteInt("Options", "ShowSTDlg", 0);
        EXPECT_TRUE(Start({}));
        quitOnClose_ = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        App().MainFrame()->show();
        CQuorvelDoc& doc = *App().Document();
        doc.DbhPrecision = 1001;
        const std::filesystem::path path = qvtest::MakeTempDir("closing") / "tract.qvd";
        doc.SetPathName(path.string());
        doc.SetModifiedFlag(true);
        presenter_.Clear();
        return path;
    }
    void TearDown() override {
        if (quitOnClose_) QGuiApplication::setQuitOnLastWindowClosed(*quitOnClose_);
        qvapptest::StartupTest::TearDown();
    }

private:
    std::optional<bool> quitOnClose_;
};

TEST_F(MainFrameTest, EveryDeclaredItemReachesTheRouterAndTheSixAreRemoved) {
    for (const int selection : {0, 1}) {
        CSettingsStore(SettingsScope::User).WriteInt("Options", "MenuSelection", selection);
        CMainFrame frame(nullptr);
        std::vector<int> routed;
        const CCommandRouter::Handler recorder{[&](int id) {
                                                   routed.push_back(id);
                                                   return true;
                                               },
                                               [](int) { return 1; }};
        frame.Router().SetHandler(CCommandRouter::View, recorder);
        std::vector<int> expected;
        for (int id : MenuCommandIds(selection == 0 ? kStandardMenu : kLegacyMenu)) {
            QAction* action = frame.MenuAction(id);
            if (Removed(id)) {
                EXPECT_EQ(action, nullptr) << id;
                continue;
            }
            ASSERT_NE(action, nullptr) << id;
            action->trigger();
            expected.push_back(id);
        }
        EXPECT_EQ(routed, expected);
        EXPECT_EQ(frame.MenuAction(32881) != nullptr, selection == 1);
        EXPECT_EQ(frame.Settings().MenuSelection, selection);
    }
}

TEST_F(MainFrameTest, UnwiredCommandsAreDisabledWhenTheirMenuOpens) {
    CMainFrame frame(nullptr);
    QAction* run = frame.MenuAction(32802);
    QAction* grow = frame.MenuAction(32817);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(grow, nullptr);
    QMenu* reports = qobject_cast<QMenu*>(run->parent());
    ASSERT_NE(reports, nullptr);
    frame.UpdateMenu(reports);
    EXPECT_FALSE(run->isEnabled());  // no document yet
    EXPECT_FALSE(grow->isEnabled());
    CQuorvelDoc* none = nullptr;
    frame.SetDocument(none);
}

// The tract, plot and tree designers are greyed while the document has
// plots, and their items say why; without plots they are open and say nothing.
TEST_F(MainFrameTest, GreyedDesignersSayWhy) {
    CMainFrame frame(nullptr);
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(0);
    frame.SetDocument(&doc);
    for (const std::uint32_t plots : {3u, 0u}) {
        doc.PlotCount = plots;
        for (const int id : {32876, 32877, 32878}) {
            SCOPED_TRACE(std::to_string(id) + " with " + std::to_string(plots) + " plots");
            QAction* action = frame.MenuAction(id);
            ASSERT_NE(action, nullptr);
            QMenu* menu = qobject_cast<QMenu*>(action->parent());
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(menu->toolTipsVisible());
            frame.UpdateMenu(menu);
            EXPECT_EQ(action->isEnabled(), plots == 0);
            const std::string why = plots == 0 ? std::string() : kDesignerGreyedWithPlots;
            EXPECT_EQ(action->statusTip().toStdString(), why);
            if (plots != 0) EXPECT_EQ(action->toolTip().toStdString(), why);
        }
    }
    doc.PlotCount = 0;
    frame.SetDocument(nullptr);
}

TEST_F(MainFrameTest, ToolbarChoicesShowTheirBarsAndRestoreShowsAll) {
    CMainFrame frame(nullptr);
    frame.show();
    struct Case {
        int selected;
        bool groups, left;
    } cases[] = {{3, true, true}, {1, true, false}, {2, false, true}, {0, false, false}};
    for (const Case& c : cases) {
        frame.ShowToolbars(c.selected + 1);
        EXPECT_EQ(frame.GroupToolBar(0)->isVisible(), c.groups) << c.selected;
        EXPECT_EQ(frame.LeftToolBar()->isVisible(), c.left) << c.selected;
    }
    frame.OnCommand(ID_RESTORE_TOOLBARS);
    EXPECT_TRUE(frame.GroupToolBar(2)->isVisible());
    EXPECT_TRUE(frame.LeftToolBar()->isVisible());
    EXPECT_EQ(frame.StatusPane(2)->text(), "ENGLISH");
}

TEST_F(MainFrameTest, TheStandardToolbarAndStatusBarOpenAsTheyWereClosed) {
    struct Case {
        int tool, status;
    } cases[] = {{0, 1}, {1, 0}, {1, 1}};
    for (const Case& c : cases) {
        CSettingsStore store(SettingsScope::User);
        store.WriteInt("Window size", "tool", c.tool);
        store.WriteInt("Window size", "status", c.status);
        CMainFrame frame(nullptr);
        frame.show();
        EXPECT_EQ(frame.GroupToolBar(0)->isVisible(), c.tool != 0) << c.tool << c.status;
        EXPECT_TRUE(frame.GroupToolBar(1)->isVisible());
        EXPECT_EQ(frame.statusBar()->isVisible(), c.status != 0) << c.tool << c.status;
        frame.DestroyFrame();
        EXPECT_EQ(store.GetInt("Window size", "tool", -1), c.tool);
        EXPECT_EQ(store.GetInt("Window size", "status", -1), c.status);
    }
}

TEST_F(MainFrameTest, DialogBarsFollowTheBandBits) {
    CSettingsStore store(SettingsScope::User);
    store.WriteInt("Options", "BarResetOption", 0);
    store.WriteInt("Options", "DialogbarSelected", 4);
    store.WriteInt("Options", "ReBarBands", -3);
    CMainFrame frame(nullptr);
    frame.show();
    ASSERT_NE(frame.ReBar(), nullptr);
    // Band i follows bit i + 1: -3 hides only "STD".
    struct Case {
        int bits;
        bool shown[4];
    } cases[] = {{-3, {false, true, true, true}}, {0x16, {true, true, false, true}}, {0x01, {false, false, false, false}}};
    for (const Case& c : cases) {
        frame.Settings().ReBarBands = c.bits;
        ASSERT_EQ(frame.CreateDialogBars(), 0);
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(frame.DialogBar(i), nullptr) << i;
            EXPECT_EQ(frame.DialogBar(i)->isVisibleTo(frame.ReBar()), c.shown[i]) << c.bits << " band " << i;
        }
    }
    frame.Settings().ReBarBands = -3;
    ASSERT_EQ(frame.CreateDialogBars(), 0);
    EXPECT_TRUE(frame.OnImportDataButton());
    ASSERT_NE(frame.ImportPopup(), nullptr);
    EXPECT_EQ(frame.ImportPopup()->actions().size(), 8);
    frame.ImportPopup()->close();
}

TEST_F(MainFrameTest, GroupToolbarsShareOneRowAndDockBesideKeepsTheSide) {
    CMainFrame frame(nullptr);
    frame.resize(1920, 1000);
    frame.show();
    CToolBarWithCombo* standard = frame.GroupToolBar(0);
    CToolBarWithCombo* setup = frame.GroupToolBar(1);
    CToolBarWithCombo* workup = frame.GroupToolBar(2);
    CToolBarWithCombo* save = frame.GroupToolBar(3);
    for (QToolBar* bar : {static_cast<QToolBar*>(standard), static_cast<QToolBar*>(setup),
                          static_cast<QToolBar*>(save), static_cast<QToolBar*>(workup)})
        EXPECT_EQ(frame.toolBarArea(bar), Qt::TopToolBarArea);
    // STANDARD, SETUP, SAVE left to right on one row; WORKUP below.
    EXPECT_EQ(standard->y(), setup->y());
    EXPECT_EQ(setup->y(), save->y());
    EXPECT_LT(standard->x(), setup->x());
    EXPECT_LT(setup->x(), save->x());
    EXPECT_GT(workup->y(), save->y());
    EXPECT_TRUE(frame.toolBarBreak(workup));

    // Beside the left toolbar: the left side, just above it.
    auto* extra = new QToolBar(QStringLiteral("Extra"), &frame);
    frame.DockBarBeside(extra, frame.LeftToolBar());
    EXPECT_EQ(frame.toolBarArea(extra), Qt::LeftToolBarArea);
    EXPECT_EQ(extra->x(), frame.LeftToolBar()->x());
    // A reference that is not docked: the frame's default side.
    auto* loose = new QToolBar(QStringLiteral("Loose"));
    auto* other = new QToolBar(QStringLiteral("Other"), &frame);
    frame.DockBarBeside(other, loose);
    EXPECT_EQ(frame.toolBarArea(other), Qt::TopToolBarArea);
    delete loose;
}

// A window of 1280 pixels (or narrower) shows every command of the group
// bars: the bars wrap to further rows, WORKUP's last buttons (View Report,
// Page Up, Page Down) on the row below it, nothing behind an overflow arrow.
TEST_F(MainFrameTest, EveryGroupBarCommandIsVisibleInANarrowWindow) {
    CMainFrame frame(nullptr);
    frame.show();
    for (int width : {1280, 1024, 1920}) {
        SCOPED_TRACE(width);
        frame.resize(width, 800);
        QApplication::processEvents();
        frame.layout()->activate();
        QApplication::processEvents();
        int commands = 0;
        for (int kind = 0; kind < 4; ++kind) {
            CToolBarWithCombo* bar = frame.GroupToolBar(kind);
            for (int i = 0; i < bar->GetButtonCount(); ++i) {
                const int id = bar->GetItemID(i);
                if (id == kLogoSlotCommand || id == kGroupLabelCommand || id == kHiddenSlotCommand) continue;
                ++commands;
                CSmartButtonExt* button = bar->m_buttons[static_cast<std::size_t>(i)];
                ASSERT_NE(button, nullptr);
                EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
                const QRect shown(button->mapTo(&frame, QPoint(0, 0)), button->size());
                EXPECT_LE(shown.right(), frame.width()) << button->text().toStdString();
            }
        }
        EXPECT_EQ(commands, 7 + 4 + 16 + 3);
        frame.grab().save(QString::fromStdString(qvguitest::RenderPath("group_bars_" + std::to_string(width) + ".png")));
    }
    // Wide again: WORKUP has every button back on its own row.
    EXPECT_TRUE(frame.GroupToolBar(2)->Continuation() == nullptr ||
                frame.GroupToolBar(2)->Continuation()->actions().isEmpty());
    // Hidden toolbars hide the wrapped buttons too.
    frame.resize(1280, 800);
    QApplication::processEvents();
    ASSERT_NE(frame.GroupToolBar(2)->Continuation(), nullptr);
    frame.ShowToolbars(1);
    EXPECT_FALSE(frame.GroupToolBar(2)->Continuation()->isVisible());
    frame.ShowToolbars(2);
    EXPECT_TRUE(frame.GroupToolBar(2)->Continuation()->isVisible());
}

TEST_F(MainFrameTest, OnlyTheProcessTimerReachesABoundNotifyEntry) {
    CMainFrame frame(nullptr);
    const int savedId = ProcessManagementTimerId;
    int notified = 0;
    // Not started and not bound: nothing to call.
    EXPECT_EQ(ProcessManagementTimerId, kProcessTimerUnstarted);
    EXPECT_FALSE(frame.OnTimer(kProcessTimerUnstarted));
    ProcessManagementTimerNotify = [&] { ++notified; };
    ProcessManagementTimerId = 77;
    EXPECT_FALSE(frame.OnTimer(78));
    EXPECT_EQ(notified, 0);
    // The frame's timer messages go through the handler.
    QTimerEvent tick(77);
    QCoreApplication::sendEvent(&frame, &tick);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(frame.OnTimer(77));
    EXPECT_EQ(notified, 2);
    ProcessManagementTimerNotify = nullptr;
    EXPECT_FALSE(frame.OnTimer(77));
    ProcessManagementTimerId = savedId;
}

TEST_F(MainFrameTest, PaperTallyIsOfferedAndItsSettingsFollowTheWindowsSettings) {
    ResetPaperTallySettings();
    // Dbh offset 3 for auto assign; the other 19 pieces are not hexadecimal and read as 0.
    std::string text = "40400000,";
    for (int i = 0; i < 19; ++i) text += "zz,";
    CSettingsStore(SettingsScope::User).WriteString("Options", "PTS", text + "1");
    {
        CMainFrame frame(nullptr);
        ASSERT_NE(GetPlotEntryServices(), nullptr);
        EXPECT_TRUE(static_cast<bool>(GetPlotEntryServices()->paperTally));
        EXPECT_TRUE(static_cast<bool>(EntryDialogs().CPaperTallySettingsAll));
        ASSERT_TRUE(frame.Settings().LoadAtFirstActivation(nullptr));
        EXPECT_EQ(PaperTallyDbhSettings[0][0], 3.0f);
        EXPECT_EQ(PaperTallyAllowSubmerch, 1);
        PaperTallyAllowSubmerch = 0;
        frame.SaveSettings();
        const std::string saved = CSettingsStore(SettingsScope::User).GetString("Options", "PTS");
        EXPECT_EQ(saved.substr(0, 9), "40400000,");
        EXPECT_EQ(saved.back(), '0');
    }
    EXPECT_EQ(GetPlotEntryServices(), nullptr);
    ResetPaperTallySettings();
}

TEST_F(MainFrameTest, SampleJobShowsTheReportInTheWindow) {
    CSettingsStore(SettingsScope::User).WriteInt("Options", "ShowSTDlg", 0);
    App().SetSampleJob(true, false);
    const bool started = Start({});
    App().SetSampleJob(false, false);
    ASSERT_TRUE(started);
    ASSERT_EQ(App().SampleJob().Status, 0) << App().SampleJob().Failure;
    CMainFrame* frame = App().MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->View()->OutputFilePath(), App().SampleJob().Run.ReportPath);
    EXPECT_EQ(frame->StatusPane(1)->text().toStdString(),
              "Page 1 of " + std::to_string(frame->View()->PageCount()));
    frame->resize(1000, 700);
    const QImage shot = frame->grab().toImage();
    std::filesystem::create_directories(QV_SCREENSHOT_DIR);
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QV_SCREENSHOT_DIR) + "/MainFrameSample.png")));
    // Not blank: more than one colour over the window.
    const QRgb first = shot.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < shot.height() && !varied; y += 7)
        for (int x = 0; x < shot.width() && !varied; x += 7) varied = shot.pixel(x, y) != first;
    EXPECT_TRUE(varied);
}

}  // namespace

namespace {

class ScriptedBackupOptions : public IBackupOptions {
public:
    explicit ScriptedBackupOptions(int interval) : interval_(interval) {}
    int DoModal() override {
        intervalMinutes = interval_;
        return static_cast<int>(IDOK);
    }

private:
    int interval_;
};

TEST_F(MainFrameTest, TimedBackupStartsWithTheWindowFollowsItsOptionsAndSavesOnlyANamedChangedDocument) {
    CSettingsStore store(SettingsScope::User);
    store.WriteInt("Options", "TimedBackup", 1);
    store.WriteInt("Options", "TimedBackupInterval", 10);
    CMainFrame frame(nullptr);
    frame.ActivateFrame();  // the window's settings are read when it first shows
    EXPECT_EQ(frame.View()->BackupTimerPeriod(), 600000);

    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(0);
    doc.DbhPrecision = 1001;
    frame.SetDocument(&doc);
    // Only the interval changes: the timer restarts at the new period.
    OptionDialogs().CBackupOptions = [] { return std::make_unique<ScriptedBackupOptions>(5); };
    EXPECT_EQ(EditBackupOptions(doc), static_cast<int>(IDOK));
    OptionDialogs().CBackupOptions = nullptr;
    EXPECT_EQ(frame.View()->BackupTimerPeriod(), 300000);

    const std::filesystem::path path = qvtest::MakeTempDir("backup") / "tract.qvd";
    doc.SetModifiedFlag(true);
    frame.View()->OnBackupTimer();  // no name: nothing is saved, nothing asked
    EXPECT_TRUE(doc.IsModified());
    doc.SetPathName(path.string());
    doc.SetModifiedFlag(false);
    frame.View()->OnBackupTimer();  // nothing changed: nothing written
    EXPECT_FALSE(std::filesystem::exists(path));
    doc.SetModifiedFlag(true);
    frame.View()->OnBackupTimer();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(doc.IsModified());
    frame.SetDocument(nullptr);
}

// Closing the program closes the document: a changed one is offered for
// saving first, Cancel keeps the window open and Yes saves it and closes.
TEST_F(MainFrameTest, ClosingTheWindowOffersToSaveAChangedDocument) {
    const std::filesystem::path path = ShowAChangedDocument();
    CMainFrame* frame = App().MainFrame();
    CQuorvelDoc& doc = *App().Document();
    presenter_.QueueAnswer(IDCANCEL);
    frame->OnCommand(ID_APP_EXIT);
    ASSERT_EQ(presenter_.Count(), 1u);
    EXPECT_EQ(presenter_.Boxes().back().text, "Save changes to " + path.string() + "?");
    EXPECT_EQ(presenter_.Boxes().back().type, static_cast<unsigned>(MB_YESNOCANCEL));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(std::filesystem::exists(path));

    presenter_.QueueAnswer(IDYES);
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(doc.IsModified());
}

// With nobody to answer, closing neither asks nor saves: an unattended Yes
// would write a batch job's document behind its back.
TEST_F(MainFrameTest, AnUnattendedCloseLeavesAChangedDocumentUnsaved) {
    const std::filesystem::path path = ShowAChangedDocument();
    const int savedRunMode = RunMode;
    RunMode = 1;
    EXPECT_TRUE(App().MainFrame()->close());
    RunMode = savedRunMode;
    EXPECT_EQ(presenter_.Count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace

namespace {

TEST_F(MainFrameTest, BatchExportCommandAsksForASelectionFirst) {
    CMainFrame frame(nullptr);
    ASSERT_NE(frame.MenuAction(40134), nullptr);
    EXPECT_EQ(frame.MenuAction(40134)->text().toStdString(), "Batch Export CSV Files for External Consumers");
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(0);
    frame.SetDocument(&doc);
    StratumFileList.clear();
    presenter_.Clear();
    frame.OnCommand(40134);
    EXPECT_EQ(presenter_.LastText(), "Please select files to export from the Select Strata menu dialog.");
    frame.SetDocument(nullptr);
}

// Every command of the view and the frame has an item to be chosen from,
// under its own text.
TEST_F(MainFrameTest, ViewAndFrameCommandsHaveTheirMenuItems) {
    CMainFrame frame(nullptr);
    const std::pair<int, const char*> items[] = {
        {32774, "&Next Table\tPgDn"}, {32775, "&Prev Table\tPgUp"}, {32793, "Save O&utput As ASCII"},
        {57609, "Print Pre&view"}, {32860, "Lock/Unlock"}, {32861, "Set Lock PW"},
        {32886, "Hide/Order Grid Columns"}, {32781, "Quorvel Product Info"}, {32915, "Registry Manager"},
        {32924, "Show Startup Dialog"}, {32929, "Edit Standard Cruise Column Names"},
        {32930, "Edit Stump Cruise Column Names"}, {40006, "Way Point to Shape File"},
        {40007, "Batch Allocate Plots to a Polygon Shape File"},
        {40034, "Allocate plots into the polygons of a shape file"},
        {40138, "ESRI File GEQ Database Plot Allocator"}, {40001, "Attach GIS Program"},
        {57634, "&Copy   Ctrl + C"}, {57635, "Cu&t  Ctrl+X"}, {57637, "Paste  Ctrl + V"},
    };
    for (const auto& [id, text] : items) {
        SCOPED_TRACE(id);
        QAction* action = frame.MenuAction(id);
        ASSERT_NE(action, nullptr);
        if (id != 40001) {
            // The shortcut after the tab is shown apart from the text.
            const std::string full = text;
            EXPECT_EQ(action->text().toStdString(), full.substr(0, full.find('\t')));
        }
    }
    // The GIS item says what choosing it would do once its menu opens.
    QMenu* menu = qobject_cast<QMenu*>(frame.MenuAction(40001)->parent());
    ASSERT_NE(menu, nullptr);
    frame.UpdateMenu(menu);
    EXPECT_EQ(frame.MenuAction(40001)->text().toStdString(), "Attach GIS");
}

// The view's commands that reach past the view: the band toggles show and
// hide the rebar's bands (and change nothing without a rebar), the launch
// commands start their outside programs, a picked error line opens its plot
// in the entry form, and a dialog command the frame does not take reaches
// the document.
class RecordingPlotEntry : public IPlotEntryDriver {
public:
    int EditExistingPlot(CQuorvelDoc&, int mode, int plot, int flag, int page, int record) override {
        calls.push_back({mode, plot, flag, page, record});
        return 0;
    }
    int AddNewPlots(CQuorvelDoc&) override { return 0; }
    std::vector<std::array<int, 5>> calls;
};

TEST_F(MainFrameTest, ViewCommandsReachTheRebarTheLauncherTheEntryFormAndTheDocument) {
    CSettingsStore store(SettingsScope::User);
    store.WriteInt("Options", "BarResetOption", 0);
    store.WriteInt("Options", "DialogbarSelected", 4);
    CMainFrame frame(nullptr);
    frame.show();
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(0);
    frame.SetDocument(&doc);

    frame.Settings().ReBarBands = -3;  // every band but "STD"
    ASSERT_EQ(frame.CreateDialogBars(), 0);
    struct Band {
        int id, bit, band;
    };
    for (const Band& b : {Band{32952, 1, 0}, Band{32953, 2, 1}, Band{32954, 3, 2}, Band{32955, 4, 3}}) {
        SCOPED_TRACE(b.id);
        const bool before = frame.DialogBar(b.band)->isVisibleTo(frame.ReBar());
        frame.OnCommand(b.id);
        EXPECT_EQ((frame.Settings().ReBarBands >> b.bit & 1) != 0, !before);
        EXPECT_EQ(frame.DialogBar(b.band)->isVisibleTo(frame.ReBar()), !before);
    }
    // "Pro" has no band: only its bit changes.
    const int bits = frame.Settings().ReBarBands;
    frame.OnCommand(40067);
    EXPECT_EQ(frame.Settings().ReBarBands, bits ^ (1 << 5));
    // Without a rebar the toggles change nothing.
    frame.Settings().DialogbarSelected = 0;
    ASSERT_EQ(frame.CreateDialogBars(), 0);
    ASSERT_EQ(frame.ReBar(), nullptr);
    const int without = frame.Settings().ReBarBands;
    frame.OnCommand(32952);
    EXPECT_EQ(frame.Settings().ReBarBands, without);

    // None of the outside programs is installed here.
    for (int id : {32915, 40006, 40007, 40034, 40138}) {
        SCOPED_TRACE(id);
        presenter_.Clear();
        frame.OnCommand(id);
        // The message names the program and where it was looked for.
        EXPECT_EQ(presenter_.LastText().rfind("Could not launch program.\nThe program \"QV", 0), 0u)
            << presenter_.LastText();
        EXPECT_NE(presenter_.LastText().find("\" and on the PATH."), std::string::npos);
    }

    RecordingPlotEntry entry;
    IPlotEntryDriver* savedDriver = GetPlotEntryDriver();
    SetPlotEntryDriver(&entry);
    doc.PlotCount = 3;
    ASSERT_TRUE(frame.View()->Hooks().editPlotsInEntryForm);
    frame.View()->Hooks().editPlotsInEntryForm(0, 2, 0, 1, 4);
    SetPlotEntryDriver(savedDriver);
    doc.PlotCount = 0;
    ASSERT_EQ(entry.calls.size(), 1u);
    EXPECT_EQ(entry.calls[0], (std::array<int, 5>{0, 2, 0, 1, 4}));

    qvtest::ScriptedFactory<IVolumeCalcSettings> settings(VolumeDialogs().CVolumeCalcSettings,
                                                          [](IVolumeCalcSettings&) { return static_cast<int>(IDCANCEL); });
    frame.OnCommand(32935);
    EXPECT_EQ(settings.opened, 1);
    frame.SetDocument(nullptr);
}

}  // namespace
