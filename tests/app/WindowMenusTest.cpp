// The main window's menus as a person sees them: the thirteen menus and
// what their items promise (the save commands, the separator before the
// import items, the paging shortcuts, Save Output As ASCII only with output),
// the menu selector that brings in the legacy menu, the lock-key panes and
// the title that names the open document.
#include "tests/app/AppTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include <fstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/QuorvelView.h"
#include "app/ShellDialogs.h"
#include "document/file/DefaultTemplate.h"
#include "document/model/QuorvelDoc.h"
#include "ui/dialogs/options/ExportPathDlgs.h"
#include "platform/SettingsStore.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using qvguitest::Later;

class WindowMenus : public qvapptest::StartupTest {};

std::vector<std::string> MenuTitles(CMainFrame& frame) {
    std::vector<std::string> titles;
    for (QAction* a : frame.menuBar()->actions())
        if (a->menu()) titles.push_back(a->text().toStdString());
    return titles;
}

QMenu* MenuOf(QAction* item) { return item ? qobject_cast<QMenu*>(item->parent()) : nullptr; }

// The action just before an item in its menu.
QAction* Before(QAction* item) {
    const QList<QAction*> actions = MenuOf(item)->actions();
    const qsizetype at = actions.indexOf(item);
    return at > 0 ? actions[at - 1] : nullptr;
}

TEST_F(WindowMenus, TheThirteenMenusHoldWhatTheyPromise) {
    CMainFrame frame(nullptr);
    CQuorvelDoc doc;
    frame.SetDocument(&doc);
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<std::string>{"&File", "&Edit", "&Parameters", "P&lots", "St&ratify", "&View",
                                        "&Generate Reports", "&Import", "&Way Points", "Export  Codes and Parameters",
                                        "&Tools", "&Options", "&Help"}));

    // The file commands of saving: as a template and only the visited plots.
    QAction* saveAs = frame.MenuAction(57604);
    QAction* asTemplate = frame.MenuAction(32816);
    QAction* visited = frame.MenuAction(40033);
    ASSERT_NE(asTemplate, nullptr);
    ASSERT_NE(visited, nullptr);
    // Their captions as the program has always shown them, the two blanks of Save As included.
    EXPECT_EQ(frame.MenuAction(57603)->text().toStdString(), "&Save");
    EXPECT_EQ(frame.MenuAction(57603)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(saveAs->text().toStdString(), "Save  &As...");
    EXPECT_EQ(asTemplate->text().toStdString(), "Save As &Template");
    EXPECT_EQ(visited->text().toStdString(), "Save Only Visited Plots");
    EXPECT_EQ(MenuOf(asTemplate), MenuOf(saveAs));
    EXPECT_EQ(Before(asTemplate), saveAs);
    EXPECT_EQ(Before(visited), asTemplate);
    frame.UpdateMenu(MenuOf(saveAs));
    EXPECT_TRUE(asTemplate->isEnabled());
    EXPECT_TRUE(visited->isEnabled());
    SettingsLocked = 1;
    frame.UpdateMenu(MenuOf(saveAs));
    EXPECT_FALSE(asTemplate->isEnabled()) << "a template is not saved while the settings are locked";
    SettingsLocked = 0;
    // Save Only Visited Plots of an unsaved document says what to do first.
    presenter_.Clear();
    visited->trigger();
    EXPECT_EQ(presenter_.LastText(), "You must save the document to file before it can be saved without unvisited plots.");

    // The Way Points menu: its eight import items stand apart.
    QAction* firstImport = nullptr;
    for (QAction* a : MenuOf(frame.MenuAction(40001))->actions())
        if (!firstImport && a->data().toInt() == 40133) firstImport = a;
    ASSERT_NE(firstImport, nullptr);
    ASSERT_NE(Before(firstImport), nullptr);
    EXPECT_TRUE(Before(firstImport)->isSeparator());
    EXPECT_EQ(MenuOf(firstImport)->actions().back()->data().toInt(), 40193);

    // The paging commands show their keys.
    EXPECT_EQ(frame.MenuAction(32774)->shortcut(), QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(frame.MenuAction(32775)->shortcut(), QKeySequence(Qt::Key_PageUp));

    // Saving the output as text is offered before a report or the errors
    // are shown too (it then says the table file cannot be opened).
    QAction* ascii = frame.MenuAction(32793);
    frame.UpdateMenu(MenuOf(ascii));
    EXPECT_TRUE(ascii->isEnabled());
    const std::string report = (root_ / "tables.txt").string();
    std::ofstream(report) << "Table 1\n\fTable 2\n\f";
    frame.View()->LoadOutputFile(report);
    frame.UpdateMenu(MenuOf(ascii));
    EXPECT_TRUE(ascii->isEnabled());
    EXPECT_EQ(frame.View()->PageCount(), 2) << "the closing form feed makes no page";

    // "Menus and Bars" is offered.
    QAction* selector = frame.MenuAction(ID_MENUS_AND_BARS);
    frame.UpdateMenu(MenuOf(selector));
    EXPECT_TRUE(selector->isEnabled());
    frame.SetDocument(nullptr);
}

// A menu item that stands for a setting shows it as its check mark, and
// follows it when the item is chosen.
TEST_F(WindowMenus, ShowStartupDialogIsCheckedWhileItIsOn) {
    CMainFrame frame(nullptr);
    CQuorvelDoc doc;
    frame.SetDocument(&doc);
    QAction* startup = frame.MenuAction(32924);
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->text().toStdString(), "Show Startup Dialog");
    frame.Settings().ShowSTDlg = 1;
    frame.UpdateMenu(MenuOf(startup));
    EXPECT_TRUE(startup->isEnabled());
    EXPECT_TRUE(startup->isCheckable());
    EXPECT_TRUE(startup->isChecked());
    startup->trigger();
    EXPECT_EQ(frame.Settings().ShowSTDlg, 0);
    frame.UpdateMenu(MenuOf(startup));
    EXPECT_FALSE(startup->isChecked());
    startup->trigger();
    frame.UpdateMenu(MenuOf(startup));
    EXPECT_EQ(frame.Settings().ShowSTDlg, 1);
    EXPECT_TRUE(startup->isChecked());
    frame.SetDocument(nullptr);
}

TEST_F(WindowMenus, TheSelectorBringsInTheLegacyMenuAndTakesItAway) {
    CMainFrame frame(nullptr);
    frame.Settings().DialogbarSelected = 0;
    frame.Settings().ToolbarsSelected = 3;
    auto choose = [&](int menuRadio, int topToolbar) {
        Later([=] {
            auto* dialog = dynamic_cast<CMenuSelectorX*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->SetCheck(menuRadio, 1);
            dialog->SetCheck(CMenuSelectorX::IDC_TOP_TOOLBAR, topToolbar);
            static_cast<QAbstractButton*>(dialog->GetDlgItem(IDOK))->click();
        });
        frame.OnCommand(ID_MENUS_AND_BARS);
    };
    choose(CMenuSelectorX::IDC_MENU_LEGACY, 1);
    frame.resize(1100, 300);
    frame.grab().save(QString::fromStdString(qvguitest::RenderPath("LegacyMenuBar.png")));
    std::vector<std::string> titles = MenuTitles(frame);
    ASSERT_EQ(titles.size(), 14u);
    EXPECT_EQ(titles.back(), "&Legacy Procedures");
    ASSERT_NE(frame.MenuAction(32881), nullptr) << "Save Plots comes with the legacy menu";
    EXPECT_EQ(frame.MenuAction(32881)->text(), "Save Plots");
    // Three standard items carry the legacy menu's own words there.
    for (const auto& [id, text] : {std::pair<int, const char*>{32781, "WWW Site"},
                                   {32915, "QV Registry Manager"},
                                   {40138, "ESRI File GEQ Databas Plot Allocator"}}) {
        ASSERT_NE(frame.MenuAction(id), nullptr) << id;
        EXPECT_EQ(frame.MenuAction(id)->text().toStdString(), text);
    }
    EXPECT_EQ(frame.Settings().MenuSelection, 1);
    CSettingsStore user(SettingsScope::User);
    EXPECT_EQ(user.GetInt("Options", "MenuSelection", -1), 1);

    choose(CMenuSelectorX::IDC_MENU_STANDARD, 0);
    EXPECT_EQ(MenuTitles(frame).size(), 13u);
    EXPECT_EQ(frame.MenuAction(32881), nullptr);
    EXPECT_EQ(frame.MenuAction(32781)->text().toStdString(), "Quorvel Product Info");
    EXPECT_EQ(frame.Settings().ToolbarsSelected, 2) << "the left toolbar only";
    EXPECT_EQ(user.GetInt("Options", "MenuSelection", -1), 0);
    // A new window opens with the menu chosen last.
    CMainFrame again(nullptr);
    EXPECT_EQ(MenuTitles(again).size(), 13u);
}

TEST_F(WindowMenus, LockPanesFollowTheKeysAndTheTitleNamesTheDocument) {
    CMainFrame frame(nullptr);
    struct Case {
        KeyboardLocks locks;
        const char* cap;
        const char* num;
        const char* scrl;
    };
    const Case cases[] = {{{true, false, true}, "CAP", "", "SCRL"}, {{false, true, false}, "", "NUM", ""}};
    for (const Case& c : cases) {
        frame.keyboardLocks = [&] { return c.locks; };
        frame.ShowKeyboardLocks();
        EXPECT_EQ(frame.StatusPane(3)->text().toStdString(), c.cap);
        EXPECT_EQ(frame.StatusPane(4)->text().toStdString(), c.num);
        EXPECT_EQ(frame.StatusPane(5)->text().toStdString(), c.scrl);
    }

    CQuorvelDoc doc;
    frame.Settings().ExtraMenuItems = 0;
    frame.SetDocument(&doc);
    EXPECT_EQ(frame.windowTitle().toStdString(), "Untitled - Ostrand Solutions Quorvel Program");
    doc.SetPathName("/data/cruises/Tract 7.qvd");
    frame.UpdateTitle();
    EXPECT_EQ(frame.windowTitle().toStdString(), "Tract 7.qvd - Ostrand Solutions Quorvel Program");
    // With the template's name, as the view shows it.
    frame.Settings().ExtraMenuItems = 1;
    doc.TemplatePath = "/t/Pine.qvt";
    frame.UpdateTitle();
    EXPECT_EQ(frame.windowTitle().toStdString(),
              "Tract 7.qvd - Ostrand Solutions Quorvel Program x64 - Template: Pine.qvt");
    frame.SetDocument(nullptr);
}

TEST_F(WindowMenus, NewShowsTheNewDocumentNotTheLastOne) {
    CMainFrame frame(nullptr);
    frame.Settings().ExtraMenuItems = 0;
    CQuorvelDoc doc;
    doc.SetTitle("small_cruise");
    doc.SetPathName("/data/cruises/Tract 7.qvd");
    frame.SetDocument(&doc);
    const std::filesystem::path dir = qvtest::MakeTempDir("new");
    const std::string report = (dir / "tables.xxx").string(), errors = (dir / "error.tab").string();
    qvtest::WriteFileBytes(report, "REPORT OF TRACT 7\n\f");
    int errorCount = 0;
    // A new document's view is emptied at its first draw, but not of a run's
    // files shown before that draw.
    frame.View()->ShowRunFiles(errors, report, errorCount);
    frame.View()->grab();
    ASSERT_EQ(frame.View()->OutputFilePath(), report);

    doc.LoadFailed = 999;  // a new document from the defaults, without the template question
    doc.OnNewDocument();
    // At once, not at a later draw: nothing to page, print or view.
    EXPECT_EQ(frame.View()->OutputFilePath(), "") << "the last document's report is gone";
    EXPECT_EQ(frame.View()->PageCount(), 0);
    EXPECT_FALSE(frame.Router().IsEnabled(32814)) << "View Errors";
    EXPECT_EQ(frame.StatusPane(1)->text().toStdString(), "");
    frame.UpdateTitle();
    frame.View()->grab();
    EXPECT_EQ(frame.windowTitle().toStdString(), "Untitled - Ostrand Solutions Quorvel Program");
    EXPECT_EQ(frame.View()->OutputFilePath(), "") << "the last document's report is gone";

    // Open likewise: the opened document shows nothing of the last one's run.
    const std::string saved = (dir / "other.qvd").string();
    doc.DbhPrecision = 1000;
    ASSERT_EQ(doc.OnSaveDocument(saved), 1);
    frame.View()->ShowRunFiles(errors, report, errorCount);
    frame.RunDriver().ShowFile(report);
    ASSERT_EQ(frame.View()->PageCount(), 1);
    ASSERT_EQ(doc.OnOpenDocument(saved), 1);
    EXPECT_EQ(frame.View()->OutputFilePath(), "");
    EXPECT_EQ(frame.View()->PageCount(), 0);
    EXPECT_EQ(frame.StatusPane(1)->text().toStdString(), "");
    frame.View()->grab().save(QString::fromStdString(qvguitest::RenderPath("view_after_open.png")));

    // A stratified tract's pass makes its documents behind the view, which keeps its report.
    doc.SetPathName("/data/cruises/Tract 7.qvd");
    frame.View()->ShowRunFiles(errors, report, errorCount);
    doc.StratifiedPassRunning = 1;
    doc.LoadFailed = 999;
    doc.OnNewDocument();
    frame.View()->grab();
    EXPECT_EQ(frame.View()->OutputFilePath(), report);
    frame.SetDocument(nullptr);
}

TEST_F(WindowMenus, ACodeExportShowsItsInstructionsFirst) {
    CMainFrame frame(nullptr);
    CQuorvelDoc doc;
    doc.DbhPrecision = 1001;  // a chosen precision: no cruise parameters dialog first
    frame.SetDocument(&doc);
    std::vector<std::string> lines;
    Later([&] {
        auto* dialog = dynamic_cast<CExportParamsInstructions*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "the instructions come before the file is chosen";
        lines = CExportParamsInstructions::InstructionLines(kExportParamsText);
        dialog->OnCommand(IDOK);
    });
    frame.OnCommand(32893);  // Hand-held Version 4.00
    EXPECT_FALSE(lines.empty());
    frame.SetDocument(nullptr);
}

TEST_F(WindowMenus, PrintToPdfIsProposedBesideTheDocument) {
    CMainFrame frame(nullptr);
    CQuorvelDoc doc;
    frame.SetDocument(&doc);
    EXPECT_EQ(frame.View()->ProposedPdfPath(), CQuorvelDoc::DocumentFolder() + "/Quorvel.pdf");
    doc.SetPathName("/data/cruises/Tract.7.qvd");
    EXPECT_EQ(frame.View()->ProposedPdfPath(), "/data/cruises/Tract.7.pdf");
    frame.SetDocument(nullptr);
}

TEST_F(WindowMenus, FirstStartMakesTheDefaultTemplateAndQtKeepsItsSettingsBelowTheRoot) {
    CSettingsStore(SettingsScope::User).WriteInt("Options", "ShowSTDlg", 0);
    ASSERT_TRUE(Start({}));
    CQuorvelDoc* doc = ActiveDocument;
    ASSERT_NE(doc, nullptr);
    const std::string path = CQuorvelDoc::TemplateFolder() + "/Quorvel.qvt";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    for (const auto& box : presenter_.Boxes())
        EXPECT_EQ(box.text.find("Dbh measurement precision"), std::string::npos) << "written without a question";
    // The first New finds it: choosing the proposed file loads it without a word.
    presenter_.Clear();
    CQuorvelDoc probe;
    EXPECT_EQ(probe.LoadDocumentChecked(path, 0), 1);
    EXPECT_EQ(MakeDefaultTemplate(*doc), 0) << "an existing template is kept";
    EXPECT_EQ(presenter_.Count(), 0u);

    const std::string qtSettings = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName().toStdString();
    EXPECT_EQ(qtSettings.rfind(qvtest::TestRoot().string(), 0), 0u) << qtSettings;
}

}  // namespace

// Every item the window's menus show is answered by some part of the
// program: an id no target knows would stay greyed for good.
TEST_F(WindowMenus, EveryMenuItemIsAnsweredBySomeTarget) {
    CSettingsStore(SettingsScope::User).WriteInt("Options", "ShowSTDlg", 0);  // no start-up dialog
    ASSERT_TRUE(Start({}));
    CMainFrame* frame = qvapptest::App().MainFrame();
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> unanswered;
    size_t commands = 0;
    std::vector<QMenu*> menus;
    for (QAction* a : frame->menuBar()->actions())
        if (a->menu()) menus.push_back(a->menu());
    for (size_t i = 0; i < menus.size(); ++i) {
        for (QAction* a : menus[i]->actions()) {
            if (a->menu()) {
                menus.push_back(a->menu());
                continue;
            }
            bool ok = false;
            const int id = a->data().toInt(&ok);
            if (!ok || a->isSeparator() || id == 0) continue;
            ++commands;
            if (frame->Router().OwnerOf(id) < 0)
                unanswered.push_back(std::to_string(id) + " " + a->text().toStdString());
        }
    }
    EXPECT_GT(commands, 200u) << "the walk reached the menus' commands";
    EXPECT_TRUE(unanswered.empty()) << ::testing::PrintToString(unanswered);
}
