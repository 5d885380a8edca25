// The dialogs that open from inside other dialogs, run on the bundled sample
// as a person would (in English units, and again after the measurement
// system is switched to metric), through the real windows offscreen. Each
// menu command is run once with OK everywhere, and every push button and
// grid button cell it showed is found; then, command by command, each of
// them is pressed in turn, whatever dialog it opens is left by OK with
// nothing edited and again by Cancel, and the dialog holding the button is
// then left with OK:
// - the saved document, the side stores, the settings and the run's report
//   are as OK on the holding dialog alone leaves them;
// and once more with something typed into the inner dialog and OK there,
// and the holding dialog left by Cancel:
// - they are as the holding dialog's Cancel alone leaves them: Cancel drops
//   what was done through the dialogs it opened.
// A button that opens no dialog of its own acts on its own (adds, deletes,
// fills) and is left to the tests of its dialog. The toolbar buttons whose
// command no menu reaches are run the menu walk's way.
// QV_WALK_TRACE=1 names each command and button as it is walked;
// QV_WALK_ONLY=<command id> walks that command alone.
#include "tests/app/SampleWindowSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/MenuResources.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadSheet.h"

namespace {

using namespace qvapptest;

// A control that may open a dialog of its own: a push button (by its id, or
// by its caption where it has none) or a button cell of a grid.
struct Opener {
    std::size_t shown = 0;  // which showing of a dialog in the command's run holds it (from 1)
    std::string dialog;     // that dialog's title
    int id = 0;
    std::string caption;
    int gridId = 0;  // a grid's button cell: the grid's id and the cell
    int col = 0;
    int row = 0;

    std::string Name() const {
        std::ostringstream out;
        out << "\"" << dialog << "\" ";
        if (gridId != 0)
            out << "grid " << gridId << " button cell " << col << "," << row << " \"" << caption << "\"";
        else
            out << "button " << id << " \"" << caption << "\"";
        return out.str();
    }
};

// Buttons that close, print or explain, and never open a dialog that edits.
bool LeavesOrPrints(const std::string& caption) {
    std::string c;
    for (char ch : caption)
        if (ch != '&' && ch != '.') c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    while (!c.empty() && c.back() == ' ') c.pop_back();
    static const std::set<std::string> kLeaving = {"ok", "cancel", "help", "close", "quit", "exit", "done"};
    return kLeaving.count(c) != 0 || c.find("print") != std::string::npos;
}

std::string Caption(const QAbstractButton* b) {
    QString text = b->text();
    text.remove('&');
    return text.trimmed().toStdString();
}

// The controls of a dialog that may open one of their own.
std::vector<Opener> OpenersOf(QWidget* w, std::size_t shown) {
    std::vector<Opener> openers;
    auto* d = dynamic_cast<CDialog*>(w);
    if (d == nullptr) return openers;
    const std::string title = w->windowTitle().toStdString();
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || b->window() != w) continue;
        const int id = d->GetDlgCtrlID(b);
        if (id == IDOK || id == IDCANCEL || LeavesOrPrints(Caption(b))) continue;
        if (id <= 0 && Caption(b).empty()) continue;
        openers.push_back({shown, title, id > 0 ? id : 0, Caption(b)});
    }
    // Each column of button cells, by its first button.
    // The grid class carries no meta-object of its own, so a search by its
    // type would also return the frozen-column views every grid keeps.
    for (QTableView* view : w->findChildren<QTableView*>()) {
        auto* grid = dynamic_cast<CSpreadGrid*>(view);
        if (grid == nullptr || !grid->isVisible() || grid->window() != w) continue;
        const int gridId = d->GetDlgCtrlID(grid);
        if (gridId <= 0) continue;
        const int cols = SSGetMaxCols(grid), rows = SSGetMaxRows(grid);
        for (int col = 1; col <= cols; ++col) {
            for (int row = 1; row <= rows; ++row) {
                SS_CELLTYPE ct;
                if (!SSGetCellType(grid, col, row, &ct) || ct.Type != SS_TYPE_BUTTON) continue;
                if (SSIsColHidden(grid, col) || SSIsRowHidden(grid, row)) continue;
                openers.push_back({shown, title, 0, ct.Text, gridId, col, row});
                break;
            }
        }
    }
    return openers;
}

// The opener, pressed as a person presses it; false when it is not there.
bool Press(QWidget* w, const Opener& opener) {
    auto* d = dynamic_cast<CDialog*>(w);
    if (d == nullptr) return false;
    if (opener.gridId != 0) {
        auto* grid = dynamic_cast<CSpreadGrid*>(d->GetDlgItem(opener.gridId));
        if (grid == nullptr) return false;
        grid->PressCell(grid->model()->index(opener.row - 1, opener.col - 1));
        return true;
    }
    QAbstractButton* button = opener.id != 0 ? qobject_cast<QAbstractButton*>(d->GetDlgItem(opener.id))
                                             : DialogAnswerer::ButtonCaptioned(w, QString::fromStdString(opener.caption));
    if (button == nullptr || !button->isVisible() || !button->isEnabled()) return false;
    button->click();
    return true;
}

void SaveShot(QWidget* w, const std::string& name) {
    const fs::path dir = fs::path(QV_SCREENSHOT_DIR) / "nested";
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string file;
    for (char ch : name) file += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    w->grab().save(QString::fromStdString((dir / (file + ".png")).string()));
}

// Openers that open a dialog whose OK acts by design, with what it does.
struct ByDesign {
    int command;
    int id;  // the button's id (or 0 with the caption)
    const char* caption;
    const char* why;
    bool metricOnly = false;
    // Only what is typed in the dialog it opens outlives the holding
    // dialog's Cancel, by design: the rest of the walk still presses it.
    bool keepsTyped = false;
};

const std::vector<ByDesign> kActsByDesign = {
    {32874, 1675, "", "asks whether the volume table may be destroyed and empties it"},
    {32808, 1314, "New plot", "adds a plot"},
    {32857, 1314, "New plot", "adds a plot"},
    {32808, 1200, "Next page", "gives the plot its next page, stored empty"},
    {32857, 1200, "Next page", "gives the plot its next page, stored empty"},
    {44921, 1217, "Def Params", "asks, then sets the plot's parameters to the cruise defaults"},
    {32864, 1848, "Flag all for deletion including custom data", "flags every stratum for deletion"},
    // OK on the parameters marks them changed, and changed plot parameters
    // go into the cruise-level settings: a metric plot's small plot sizes
    // (kept at their metric rounding, 0.004047 ha) then replace the
    // settings' English ones (0.01 acres).
    {44921, 1214, "Mod Params", "OK marks the plot's parameters changed, which the cruise settings take", true},
    {32808, 1602, "Edit next", "leaves the plot for the next plot's form, whose OK keeps that plot", false, true},
    {32857, 1602, "Edit next", "leaves the plot for the next plot's form, whose OK keeps that plot", false, true},
    {40032, 1214, "Edit selected stratum parameters",
     "the stratum editor has no Cancel: Quit keeps what its parameter dialog took", false, true},
    {32932, 1846, "Edit selected stratum",
     "the custom stratum list has no Cancel: each stratum's values are stored on their own OK, as its deletes are",
     false, true},
    // The button runs the menu command of its own, which stores each OK.
    {32805, 2150, "Edit stratum land areas", "runs Edit Stratum Land Area, which stores each OK as the menu's does",
     false, true},
};

bool ActsByDesign(int command, const Opener& o, bool typed = false) {
    for (const ByDesign& b : kActsByDesign)
        if (b.command == command && ((b.id != 0 && b.id == o.id) || (b.id == 0 && o.caption == b.caption)) &&
            (!b.metricOnly || MeasurementSystem == 1) && (!b.keepsTyped || typed))
            return true;
    return false;
}

// Commands whose run cannot be compared with itself: they end the program,
// need a run first, or (Create New Plot) keep a plot stamped with the time
// it was entered.
const std::set<int> kNotWalked = {57665, 32814, 32774, 32807};

std::string MenuOf(const std::string& path) { return path.substr(0, path.find(" > ")); }

class NestedDialogWalk : public SampleWindowTest {
protected:
    struct Result {
        Snapshot after;
        std::size_t inner = 0;  // dialogs shown by the press
        bool pressed = false;
        bool ran = false;  // the command was offered
        std::string trail;
        // Dialogs the press opened that their answer did not close (an OK
        // refused), by title.
        std::vector<std::string> innerStuck;
    };

    // Runs a command with OK everywhere but at the holding dialog (its
    // showing holderShown, 0 for none), which is left by holderWay; with an
    // opener, presses it there first and leaves what it opens with OK.
    // found, when given, gets every opener shown.
    Result RunCommand(int command, std::size_t holderShown, const Opener* opener, Way holderWay,
                      std::vector<Opener>* found = nullptr, Way innerWay = Way::Ok, bool typeInInner = false) {
        Result result;
        Fresh();
        if (::testing::Test::HasFatalFailure()) return result;
        QAction* action = OpenedMenuAction(Frame(), command);
        const bool enabled = action != nullptr ? action->isEnabled() : Frame().Router().IsEnabled(command);
        if (!enabled) return result;
        result.ran = true;
        messages_.way = Way::Ok;
        // Choosers take what they propose, as the menu walk's OK does, but
        // from the press until the holding dialog is back: what the press
        // opens is left with nothing chosen.
        choosers_.takeProposed = true;
        {
            DialogAnswerer answer(Way::Ok);
            std::size_t shown = 0;
            QPointer<QWidget> holder;
            std::set<std::string> innerTitles;
            bool holderBack = false;
            // Set while the press runs: the dialogs it opens are its own.
            auto pressing = std::make_shared<bool>(false);
            answer.script = [&](QWidget* w) {
                ++shown;
                if (found) {
                    const std::vector<Opener> here = OpenersOf(w, shown);
                    found->insert(found->end(), here.begin(), here.end());
                    if (!here.empty()) SaveShot(w, (MeasurementSystem == 1 ? "metric_" : "english_") + here.front().dialog);
                }
                if (holderShown == 0) return false;
                if (opener == nullptr) {
                    if (shown != holderShown) return false;
                    DialogAnswerer::Answer(w, holderWay);
                    return true;
                }
                if (!result.pressed && shown == holderShown) {
                    result.pressed = true;
                    choosers_.takeProposed = false;
                    holder = w;
                    QPointer<QWidget> target(w);
                    const Opener o = *opener;
                    QTimer::singleShot(0, w, [target, o, pressing] {
                        if (!target) return;
                        *pressing = true;
                        Press(target, o);
                        *pressing = false;
                    });
                    return true;
                }
                if (result.pressed && !holderBack) {
                    if (w == holder.data()) {
                        holderBack = true;
                        choosers_.takeProposed = true;
                        answer.SetWay(holderWay);
                        DialogAnswerer::Answer(w, holderWay);
                        answer.SetWay(Way::Ok);
                        return true;
                    }
                    // What the holder's own answer opens (the custom values
                    // its OK asks for) is not the press's.
                    if (!*pressing) return false;
                    // Left by the answerer, which cancels a dialog that keeps coming back.
                    innerTitles.insert(w->windowTitle().toStdString());
                    if (++result.inner == 1) {
                        SaveShot(w, (MeasurementSystem == 1 ? "metric_" : "english_") + opener->dialog + "_" +
                                        w->windowTitle().toStdString());
                        if (typeInInner) TypeSomething(w);
                    }
                    if (innerWay == Way::Ok) return false;
                    DialogAnswerer::Answer(w, innerWay);
                    return true;
                }
                return false;
            };
            if (action != nullptr)
                action->trigger();
            else
                Frame().OnCommand(command);
            QApplication::processEvents();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->isWindow() && top != &Frame() && top != QApplication::activeModalWidget())
                    top->close();
            QApplication::processEvents();
            std::ostringstream trail;
            for (const auto& d : answer.seen) trail << "\n  dialog \"" << d.title << "\" (" << d.kind << ")";
            for (const auto& m : messages_.shown) trail << "\n  message \"" << m.text << "\" answered " << m.answer;
            for (const auto& s : answer.stuck) trail << "\n  stuck \"" << s << "\"";
            result.trail = trail.str();
            for (const std::string& s : answer.stuck)
                for (const std::string& title : innerTitles)
                    if (s.rfind(title + " (", 0) == 0) result.innerStuck.push_back(s);
            // A press that opened nothing is not compared: spare the run.
            // The answerer stays for what saving and the run ask.
            answer.script = {};
            if (opener == nullptr || result.inner > 0) result.after = Take();
        }
        return result;
    }

    // Types into the first text field of the dialog, as a person edits
    // something before pressing OK.
    static void TypeSomething(QWidget* w) {
        for (QLineEdit* edit : w->findChildren<QLineEdit*>()) {
            if (!edit->isVisible() || !edit->isEnabled() || edit->isReadOnly() || edit->window() != w) continue;
            edit->setText(edit->text() + "7");
            return;
        }
        for (QPlainTextEdit* edit : w->findChildren<QPlainTextEdit*>()) {
            if (!edit->isVisible() || !edit->isEnabled() || edit->isReadOnly() || edit->window() != w) continue;
            edit->setPlainText(edit->toPlainText() + "7");
            return;
        }
        // A dialog of grids alone (the keyword editor): a 7 typed by keys
        // into the first open text or number cell.
        for (QTableView* view : w->findChildren<QTableView*>()) {
            auto* grid = dynamic_cast<CSpreadGrid*>(view);
            if (grid == nullptr || !grid->isVisible() || !grid->isEnabled() || grid->window() != w) continue;
            for (int row = 1; row <= SSGetMaxRows(grid); ++row)
                for (int col = 1; col <= SSGetMaxCols(grid); ++col) {
                    SS_CELLTYPE ct;
                    if (!SSGetCellType(grid, col, row, &ct) || (ct.Type != SS_TYPE_EDIT && ct.Type != SS_TYPE_NUMBER))
                        continue;
                    if (SSGetLock(grid, col, row) || SSIsColHidden(grid, col) || SSIsRowHidden(grid, row)) continue;
                    grid->setFocus();
                    SSSetActiveCell(grid, col, row);
                    KeyToGrid(grid, Qt::Key_7, QStringLiteral("7"));
                    KeyToGrid(grid, Qt::Key_Return);
                    return;
                }
        }
    }

    static void ExpectSame(const Snapshot& want, const Snapshot& got, const std::string& trail) {
        EXPECT_TRUE(got.document == want.document)
            << "the saved document changed: " << Snapshot::FirstByteDifference(want.document, got.document) << trail;
        for (const auto& [name, bytes] : got.stores)
            EXPECT_TRUE(bytes == want.stores.at(name)) << "the store " << name << " changed" << trail;
        const std::string settings = SettingDifferences(want.settings, got.settings);
        EXPECT_TRUE(settings.empty()) << "the settings changed:" << settings << trail;
        EXPECT_TRUE(got.report == want.report)
            << "the report changed: " << Snapshot::FirstLineDifference(want.report, got.report) << trail;
    }

    std::vector<MenuItem> ItemsOf(const std::string& menu) {
        std::vector<MenuItem> items;
        std::set<int> earlier;
        for (const MenuItem& item : MenuItems(Frame()))
            if (earlier.insert(item.id).second && MenuOf(item.path) == menu && kNotWalked.count(item.id) == 0)
                items.push_back(item);
        return items;
    }

    void Walk(const std::string& menu, bool metric, bool holderCancels) {
        ASSERT_NO_FATAL_FAILURE(StartWithSample(metric));
        for (const MenuItem& item : ItemsOf(menu)) {
            if (const char* only = std::getenv("QV_WALK_ONLY"); only && std::atoi(only) != item.id) continue;
            SCOPED_TRACE(item.path + " (" + std::to_string(item.id) + ")");
            std::vector<Opener> openers;
            if (std::getenv("QV_WALK_TRACE")) std::fprintf(stderr, "%s\n", item.path.c_str());
            const Result reference = RunCommand(item.id, 0, nullptr, Way::Ok, &openers);
            // The holding dialog left by Cancel with nothing pressed, by its showing.
            std::map<std::size_t, Snapshot> cancelled;
            const Way holderWay = holderCancels ? Way::CancelButton : Way::Ok;
            for (const Opener& opener : openers) {
                if (ActsByDesign(item.id, opener, holderCancels)) continue;
                SCOPED_TRACE(opener.Name());
                if (std::getenv("QV_WALK_TRACE")) std::fprintf(stderr, "  %s\n", opener.Name().c_str());
                if (!holderCancels) {
                    // What the press opens, left by OK with nothing edited and by Cancel.
                    for (Way inner : {Way::Ok, Way::CancelButton}) {
                        SCOPED_TRACE(std::string("inner dialog left by ") + WayName(inner));
                        const Result r = RunCommand(item.id, opener.shown, &opener, holderWay, nullptr, inner);
                        EXPECT_TRUE(r.pressed) << "the dialog did not come up again";
                        if (r.inner == 0) break;
                        if (inner == Way::Ok)
                            EXPECT_TRUE(r.innerStuck.empty())
                                << "OK with nothing edited is refused: " << ::testing::PrintToString(r.innerStuck)
                                << r.trail;
                        ExpectSame(reference.after, r.after, r.trail);
                    }
                    continue;
                }
                // Something typed in what the press opens and OK there; the
                // holding dialog's Cancel then drops it.
                const Result r = RunCommand(item.id, opener.shown, &opener, holderWay, nullptr, Way::Ok, true);
                EXPECT_TRUE(r.pressed) << "the dialog did not come up again";
                if (r.inner == 0) continue;
                if (cancelled.count(opener.shown) == 0)
                    cancelled[opener.shown] = RunCommand(item.id, opener.shown, nullptr, holderWay).after;
                ExpectSame(cancelled[opener.shown], r.after, r.trail);
            }
        }
    }
};

// The toolbar buttons whose command no menu item reaches, run as the menu
// walk runs a command: with OK on every dialog, and again with Cancel,
// nothing in the document, the stores or the report changes.
TEST_F(NestedDialogWalk, ToolbarOnlyCommandsChangeNothing) {
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "English");
        ASSERT_NO_FATAL_FAILURE(StartWithSample(metric));
        std::set<int> inMenus;
        for (const MenuItem& item : MenuItems(Frame())) inMenus.insert(item.id);
        std::map<int, std::string> toolbarOnly;
        for (QToolBar* bar : Frame().findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (!a->isSeparator() && a->data().toInt() != 0 && inMenus.count(a->data().toInt()) == 0)
                    toolbarOnly[a->data().toInt()] = a->text().toStdString();
        for (const auto& [id, text] : toolbarOnly) {
            SCOPED_TRACE("toolbar button " + std::to_string(id) + " \"" + text + "\"");
            if (std::getenv("QV_WALK_TRACE")) std::fprintf(stderr, "toolbar %d %s\n", id, text.c_str());
            for (Way way : {Way::Ok, Way::CancelButton}) {
                SCOPED_TRACE(WayName(way));
                const Result r = RunCommand(id, way == Way::Ok ? 0 : 1, nullptr, way);
                if (!r.ran) break;
                ExpectSame(Baseline(), r.after, r.trail);
            }
        }
    }
}

class NestedDialogWalkCase : public NestedDialogWalk, public ::testing::WithParamInterface<MenuWalkCase> {};

// The second way leaves the holding dialog by Cancel.
TEST_P(NestedDialogWalkCase, InnerOkWithNothingEditedChangesNothing) {
    const MenuWalkCase& c = GetParam();
    Walk(c.menu, c.metric, c.secondWay);
}

INSTANTIATE_TEST_SUITE_P(Menus, NestedDialogWalkCase, ::testing::ValuesIn(MenuWalkCases(false)),
                         [](const ::testing::TestParamInfo<MenuWalkCase>& info) {
                             return MenuWalkName(info.param, "HolderOk", "HolderCancel");
                         });

}  // namespace
