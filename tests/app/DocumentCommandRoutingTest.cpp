// The window's router sends document commands through the document's
// command table, and the run check asks the document's cruise parameters.
#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/MenuResources.h"
#include "app/QuorvelView.h"
#include "run/RunDriver.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/commands/dialogs/ProductDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/commands/PlotEntry.h"
#include "document/model/QuorvelDoc.h"
#include "document/settings/StratifyOptions.h"
#include "platform/SettingsStore.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RecordingStarter.h"
#include "core/FileDialogs.h"
#include "io/database/ExternalCruiseImport.h"

namespace {

using qvapptest::App;

class DocumentCommandRoutingTest : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(App().SettleFoldersAndInstance());
        doc_ = std::make_unique<CQuorvelDoc>();
        doc_->ResetDocumentDefaults(0);
    }
    void TearDown() override {
        SettingsLocked = 0;
        doc_.reset();
        StartupTest::TearDown();
    }
    std::unique_ptr<CQuorvelDoc> doc_;
    qvtest::RecordingPresenter presenter_;
};

TEST_F(DocumentCommandRoutingTest, TheRouterAsksTheDocumentsRulesAndRunsItsBodies) {
    CMainFrame frame(nullptr);
    CCommandRouter& router = frame.Router();
    EXPECT_FALSE(router.IsEnabled(32806));  // no document
    frame.SetDocument(doc_.get());
    doc_->PlotCount = 0;
    EXPECT_EQ(router.OwnerOf(32808), CCommandRouter::Document);
    EXPECT_FALSE(router.IsEnabled(32808));
    EXPECT_TRUE(router.IsEnabled(32807));
    SettingsLocked = 1;
    EXPECT_FALSE(router.IsEnabled(32792));
    EXPECT_TRUE(router.IsEnabled(32806));
    SettingsLocked = 0;
    EXPECT_TRUE(router.IsEnabled(32792));

    qvtest::ScriptedFactory<ICruisDlg> dialog(CruiseDialogs().CCruisDlg,
                                              [](ICruisDlg&) { return static_cast<int>(IDCANCEL); });
    EXPECT_TRUE(router.Route(32806));
    EXPECT_EQ(dialog.opened, 1);
    // A command that is greyed is not run.
    doc_->AlternateMeasurement = 0;
    qvtest::ScriptedFactory<ITractDlg> tract(CruiseDialogs().CTractDlg,
                                             [](ITractDlg&) { return static_cast<int>(IDOK); });
    EXPECT_FALSE(router.Route(32892));
    EXPECT_EQ(tract.opened, 0);
    frame.SetDocument(nullptr);
}

// The stratum list editors, the raw-data export, the audits and the general
// procedure belong to the document's handler with their own rules.
TEST_F(DocumentCommandRoutingTest, StratumEditorsAndModuleCommandsFollowTheirRules) {
    CMainFrame frame(nullptr);
    CCommandRouter& router = frame.Router();
    frame.SetDocument(doc_.get());
    for (int id : {32855, 32863, 32883, 40092, 40093, 40094, 40095, 32934, 32925, 40023, 40045, 40032}) {
        EXPECT_EQ(router.OwnerOf(id), CCommandRouter::Document) << id;
        EXPECT_NE(frame.MenuAction(id), nullptr) << id;
    }
    doc_->PlotCount = 0;
    EXPECT_FALSE(router.IsEnabled(32863));  // reassignment needs plots
    doc_->PlotCount = 2;
    EXPECT_TRUE(router.IsEnabled(32863));
    EXPECT_TRUE(router.IsEnabled(32855));
    SettingsLocked = 1;
    EXPECT_FALSE(router.IsEnabled(32855));  // the stratum list follows the lock
    SettingsLocked = 0;
    EXPECT_TRUE(router.IsEnabled(40093));
    EXPECT_FALSE(router.IsEnabled(32934));  // no custom procedure module bound
    // "Save Plots" (on the legacy menu) and the plot editors need plots; the parameter editors wait for the lock
    // and for a running plot-entry loop.
    for (int id : {32925, 32881}) EXPECT_TRUE(router.IsEnabled(id)) << id;
    for (int id : {40023, 40045, 40032}) {
        EXPECT_TRUE(router.IsEnabled(id)) << id;
        doc_->PlotEntryLoopActive = 1;
        EXPECT_FALSE(router.IsEnabled(id)) << id;
        doc_->PlotEntryLoopActive = 0;
        SettingsLocked = 1;
        EXPECT_FALSE(router.IsEnabled(id)) << id;
        SettingsLocked = 0;
    }
    doc_->PlotCount = 0;
    for (int id : {32925, 32881}) EXPECT_FALSE(router.IsEnabled(id)) << id;
    frame.SetDocument(nullptr);
}

TEST_F(DocumentCommandRoutingTest, TheRunCheckOpensTheCruiseParametersUntilAPrecisionIsSet) {
    CRunDriver driver;
    driver.SetDocument(doc_.get());
    doc_->DbhPrecision = 999;
    int answer = static_cast<int>(IDOK);
    qvtest::ScriptedFactory<ICruisDlg> dialog(CruiseDialogs().CCruisDlg, [&](ICruisDlg& d) {
        if (dialog.opened == 2) d.dbhPrecisionIndex = 1;
        return answer;
    });
    EXPECT_EQ(driver.RequireDbhPrecision(), 1001);
    EXPECT_EQ(dialog.opened, 2);
    // Cancel ends the check without a precision.
    doc_->DbhPrecision = 999;
    answer = static_cast<int>(IDCANCEL);
    EXPECT_EQ(driver.RequireDbhPrecision(), 999);
    EXPECT_EQ(dialog.opened, 3);
    driver.SetDocument(nullptr);
}

TEST_F(DocumentCommandRoutingTest, TheViewLoadsTheStratificationOptionsWithItsFirstDocumentOnly) {
    CSettingsStore store(SettingsScope::User);
    store.WriteString("Options", "StratifyOptions", "80 ");
    StratifyOptions = StratifyOptionSet::ProgramStart();
    CQuorvelView view;
    view.SetDocument(doc_.get());
    EXPECT_EQ(StratifyOptions[StratConfidencePercent], 80u);
    store.WriteString("Options", "StratifyOptions", "70 ");
    view.SetDocument(doc_.get());
    EXPECT_EQ(StratifyOptions[StratConfidencePercent], 80u);
    view.SetDocument(nullptr);
    StratifyOptions = StratifyOptionSet::ProgramStart();
}

// Opens the menu that holds the item, as the user would.
QAction* OpenedItem(CMainFrame& frame, int id) {
    QAction* action = frame.MenuAction(id);
    if (action == nullptr) return nullptr;
    frame.UpdateMenu(qobject_cast<QMenu*>(action->parent()));
    return action;
}

// The texts of every menu item bearing the id; the IMPORT popup, which the
// bar menus also hold, names some imports in its own words.
std::vector<std::string> MenuTexts(const CMainFrame& frame, int id) {
    std::vector<std::string> texts;
    std::vector<QMenu*> menus;
    for (QAction* a : frame.menuBar()->actions())
        if (a->menu()) menus.push_back(a->menu());
    while (!menus.empty()) {
        QMenu* m = menus.back();
        menus.pop_back();
        for (QAction* a : m->actions()) {
            if (a->menu())
                menus.push_back(a->menu());
            else if (!a->isSeparator() && a->data().toInt() == id)
                texts.push_back(a->text().toStdString());
        }
    }
    return texts;
}

TEST_F(DocumentCommandRoutingTest, EveryTableCommandIsOnBothMenusWithTheTablesText) {
    for (const int selection : {0, 1}) {
        CSettingsStore(SettingsScope::User).WriteInt("Options", "MenuSelection", selection);
        CMainFrame frame(nullptr);
        for (const DocumentCommand& command : DocumentCommandTable()) {
            ASSERT_NE(frame.MenuAction(command.id), nullptr) << command.id << " menu " << selection;
            const std::vector<std::string> texts = MenuTexts(frame, command.id);
            EXPECT_NE(std::find(texts.begin(), texts.end(), command.menuText), texts.end())
                << command.id << " menu " << selection;
        }
    }
}

TEST_F(DocumentCommandRoutingTest, OpeningAMenuGreysItemsByTheLockAndPlotRules) {
    CMainFrame frame(nullptr);
    frame.SetDocument(doc_.get());
    doc_->PlotCount = 0;
    QAction* edit = OpenedItem(frame, 32808);
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(frame.MenuAction(32807)->isEnabled());
    EXPECT_FALSE(frame.MenuAction(32811)->isEnabled()) << "no operation behind it yet";
    doc_->PlotCount = 1;
    EXPECT_TRUE(OpenedItem(frame, 32808)->isEnabled());

    EXPECT_TRUE(OpenedItem(frame, 32799)->isEnabled());
    SettingsLocked = 1;
    EXPECT_FALSE(OpenedItem(frame, 32799)->isEnabled());
    EXPECT_FALSE(OpenedItem(frame, 32792)->isEnabled());
    EXPECT_TRUE(OpenedItem(frame, 32806)->isEnabled());
    frame.SetDocument(nullptr);
}

TEST_F(DocumentCommandRoutingTest, AnOpeningMenuTakesCheckTextAndRemovalFromTheUpdateHandler) {
    CMainFrame frame(nullptr);
    constexpr int kChecked = 32814, kRenamed = 32815, kRemoved = 32775;
    CCommandRouter::Handler handler;
    handler.command = [](int) { return true; };
    handler.update = [](int id) { return id == kChecked || id == kRenamed || id == kRemoved ? 1 : -1; };
    const auto itemUpdate = [](CCmdUI& ui) {
        if (ui.Id() == kChecked) ui.SetCheck(1);
        if (ui.Id() == kRenamed) {
            ui.SetText("Renamed\tCtrl+R");
            ui.Enable(false);
        }
        if (ui.Id() == kRemoved) ui.Remove();
        return true;
    };
    frame.Router().SetHandler(CCommandRouter::View, handler, itemUpdate);
    QAction* checked = OpenedItem(frame, kChecked);
    ASSERT_NE(checked, nullptr);
    EXPECT_TRUE(checked->isCheckable());
    EXPECT_TRUE(checked->isChecked());
    QAction* renamed = frame.MenuAction(kRenamed);
    EXPECT_EQ(renamed->text().toStdString(), "Renamed");
    EXPECT_EQ(renamed->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_FALSE(renamed->isEnabled());
    EXPECT_EQ(frame.MenuAction(kRemoved), nullptr);
}

TEST_F(DocumentCommandRoutingTest, EntryTogglesFlipTheirSettingAndShowItAsACheckMark) {
    CMainFrame frame(nullptr);
    frame.SetDocument(doc_.get());
    const struct {
        int id;
        const char* name;
    } toggles[] = {{32853, "PlotInfoPrompt"}, {32858, "LastStrataFill"}, {32859, "LastPlotIDFill"}};
    CSettingsStore store(SettingsScope::User);
    CSettingsStore machine(SettingsScope::Machine);
    // A server with its window shown writes the toggles to the user's
    // profile too, as a plain profile write does.
    for (std::size_t i = 0; i < 2 * std::size(toggles); ++i) {
        const auto& t = toggles[i % std::size(toggles)];
        RunMode = i < std::size(toggles) ? 0 : 2;
        SCOPED_TRACE(t.name);
        SCOPED_TRACE(RunMode);
        store.WriteInt("Options", t.name, 0);
        machine.WriteInt("Options", t.name, 7);
        frame.Settings().PlotInfoPrompt = frame.Settings().LastStrataFill = frame.Settings().LastPlotIDFill = 0;
        EXPECT_FALSE(OpenedItem(frame, t.id)->isChecked());
        doc_->SetModifiedFlag(false);
        ASSERT_TRUE(frame.Router().Route(t.id));
        EXPECT_TRUE(OpenedItem(frame, t.id)->isChecked());
        EXPECT_EQ(store.GetInt("Options", t.name, -1), 1) << "written at once";
        EXPECT_FALSE(doc_->IsModified());
        SettingsLocked = 1;
        EXPECT_TRUE(OpenedItem(frame, t.id)->isEnabled()) << "a toggle is never locked";
        frame.Router().Route(t.id);
        SettingsLocked = 0;
        EXPECT_FALSE(OpenedItem(frame, t.id)->isChecked());
        EXPECT_EQ(store.GetInt("Options", t.name, -1), 0);
        EXPECT_EQ(machine.GetInt("Options", t.name, -1), 7);
    }
    RunMode = 0;
    frame.SetDocument(nullptr);
}

TEST_F(DocumentCommandRoutingTest, HelpCommandsOpenTheirWebDocumentsAndTestCodeLeavesTheMenu) {
    qvtest::RecordingStarter starter;
    starter.installed = {"xdg-open"};
    CMainFrame frame(nullptr);
    frame.SetDocument(doc_.get());
    const struct {
        int id;
        bool note;
    } commands[] = {{32945, true}, {32948, false}, {32949, true}, {32950, true}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.id);
        const std::size_t notes = presenter_.Count(), starts = starter.started.size();
        ASSERT_TRUE(frame.Router().Route(c.id));
        ASSERT_EQ(starter.started.size(), starts + 1);
        EXPECT_EQ(starter.started.back().program, "xdg-open");
        ASSERT_EQ(starter.started.back().arguments.size(), 1u);
        EXPECT_EQ(starter.started.back().arguments[0].rfind("https://", 0), 0u) << "only an address is opened";
        EXPECT_EQ(presenter_.Count(), notes + (c.note ? 1u : 0u));
    }
    ASSERT_NE(frame.MenuAction(40018), nullptr);
    OpenedItem(frame, 32945);  // the Help menu opens
    EXPECT_EQ(frame.MenuAction(40018), nullptr);
    const std::size_t starts = starter.started.size();
    frame.Router().Route(40018);
    EXPECT_EQ(starter.started.size(), starts);
    frame.SetDocument(nullptr);
}

// A data-entry form that accepts each page and asks for nothing more.
class AcceptingForm : public StandardEntryForm {
public:
    explicit AcceptingForm(std::vector<PlotEntryFormFields>& seen) : seen_(seen) {}
    int DoModal() override {
        seen_.push_back(fields);
        fields.actionResult = kEntryNone;
        return 1;
    }
    int PromptPlotInfo(int) override { return 1; }

private:
    std::vector<PlotEntryFormFields>& seen_;
};

TEST_F(DocumentCommandRoutingTest, PlotCommandsReachTheEntryFormThroughTheInstalledDriver) {
    CMainFrame frame(nullptr);
    frame.Settings().AtPlotSaveBackup = 0;
    frame.SetDocument(doc_.get());
    doc_->SpeciesCodes[0] = "DF";
    doc_->DefaultSpecies = "DF";
    doc_->PlotCount = 0;
    doc_->EntryFormLayout = 0;
    doc_->SaveDocumentSettings(0);
    std::vector<PlotEntryFormFields> seen;
    PlotEntryServices services;
    services.entryForm = [&](CQuorvelDoc& doc, bool stump) -> std::unique_ptr<PlotEntryForm> {
        EXPECT_EQ(&doc, doc_.get());
        EXPECT_FALSE(stump);
        return std::make_unique<AcceptingForm>(seen);
    };
    SetPlotEntryServices(&services);

    EXPECT_TRUE(frame.Router().Route(32807));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].existingPlot, 0);
    EXPECT_EQ(doc_->PlotCount, 1u);
    EXPECT_EQ(doc_->PlotEntryLoopActive, 0);

    // Edit/View Plot asks for the plot first.
    int asked = 0;
    services.plotNumber = [&](CQuorvelDoc&, int& plot) {
        ++asked;
        plot = 1;
        return 1;
    };
    EXPECT_TRUE(frame.Router().Route(32808));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].existingPlot, 1);
    EXPECT_EQ(doc_->PlotCount, 1u);

    // Without a form nothing is entered.
    SetPlotEntryServices(nullptr);
    EXPECT_TRUE(frame.Router().Route(32807));
    EXPECT_EQ(doc_->PlotCount, 1u);
    frame.SetDocument(nullptr);
}

// The three cruise imports belong to the document's handler and are always
// enabled with a document; a cancelled file choice of the exchange import
// says nothing and offers no Save As.
TEST_F(DocumentCommandRoutingTest, CruiseImportCommandsAreTheDocumentsAndAlwaysEnabled) {
    struct Cancelling : FileDialogProvider {
        int asked = 0;
        bool ChooseFile(const FileDialogRequest&, std::string*) override { return ++asked, false; }
        int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string*) override {
            return kFolderCancelled;
        }
    } dialogs;
    FileDialogProvider* previous = GetFileDialogProvider();
    SetFileDialogProvider(&dialogs);
    CMainFrame frame(nullptr);
    CCommandRouter& router = frame.Router();
    for (int id : {40129, 40133, 40158}) EXPECT_FALSE(router.IsEnabled(id)) << id;
    frame.SetDocument(doc_.get());
    for (int id : {40129, 40133, 40158}) {
        EXPECT_EQ(router.OwnerOf(id), CCommandRouter::Document) << id;
        EXPECT_TRUE(router.IsEnabled(id)) << id;
    }
    const std::size_t boxes = presenter_.Count();
    doc_->SetModifiedFlag(false);
    EXPECT_TRUE(router.Route(40133));
    EXPECT_EQ(dialogs.asked, 1);  // the import's file choice, and no Save As after it
    EXPECT_EQ(presenter_.Count(), boxes) << presenter_.LastText();
    EXPECT_EQ(doc_->PlotCount, 0u);
    EXPECT_FALSE(doc_->IsModified());
    frame.SetDocument(nullptr);
    SetFileDialogProvider(previous);
}

}  // namespace

TEST_F(DocumentCommandRoutingTest, TheViewsTreeCategoryItemOpensTheDocumentsListEditor) {
    CMainFrame frame(nullptr);
    frame.SetDocument(doc_.get());
    SettingsLocked = 0;
    qvtest::ScriptedFactory<IEditTreeCatCodes> editor(ProductDialogs().CEditTreeCatCodes,
                                                      [](IEditTreeCatCodes&) { return static_cast<int>(IDCANCEL); });
    EXPECT_EQ(frame.Router().OwnerOf(32911), CCommandRouter::View);
    EXPECT_TRUE(frame.Router().Route(32911));
    EXPECT_EQ(editor.opened, 1);
    frame.SetDocument(nullptr);
}

namespace {

TEST_F(DocumentCommandRoutingTest, TheQveCommandsAreOnTheMenusWithTheirRules) {
    CMainFrame frame(nullptr);
    frame.SetDocument(doc_.get());
    CCommandRouter& router = frame.Router();
    for (const int id : {32879, 32884, 32885, 32942, 40073}) {
        EXPECT_NE(frame.MenuAction(id), nullptr) << id;
        EXPECT_EQ(router.OwnerOf(id), CCommandRouter::Document) << id;
    }
    // The batch exchange import is on the Import menu under its own text and
    // among the import items under the IMPORT popup's.
    const std::vector<std::string> batchTexts = MenuTexts(frame, 32942);
    for (const char* text : {"Batch qve Import", "Batch QVE Import"})
        EXPECT_NE(std::find(batchTexts.begin(), batchTexts.end(), text), batchTexts.end()) << text;
    // So is the data import from one exchange document.
    const std::vector<std::string> dataTexts = MenuTexts(frame, 32885);
    for (const char* text : {"Import Data From a qve Document", "QVE Document"})
        EXPECT_NE(std::find(dataTexts.begin(), dataTexts.end(), text), dataTexts.end()) << text;
    doc_->PlotCount = 0;
    EXPECT_TRUE(router.IsEnabled(32884));
    doc_->PlotCount = 2;
    EXPECT_FALSE(router.IsEnabled(32884));  // only into a document without plots
    EXPECT_TRUE(router.IsEnabled(32885));
    SettingsLocked = 1;
    EXPECT_FALSE(router.IsEnabled(40073));
    EXPECT_TRUE(router.IsEnabled(32942));
    EXPECT_TRUE(router.IsEnabled(32879));
    frame.SetDocument(nullptr);
}

}  // namespace
