#pragma once
// The bundled sample open in the program's own main window, offscreen, with
// a scripted user: message boxes answered by rule or by script, file and
// folder choosers that take what they propose (or a scripted path, or
// cancel), no outside program ever started, and a watcher that answers
// whatever modal dialog comes up (its OK or default, its Cancel button,
// Escape or the close box). A snapshot holds what a command may not change
// behind the user's back: the saved document's bytes, the side stores'
// bytes, the run's report and whether the document says it was changed.
#include "tests/app/AppTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cctype>
#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/MainFrame.h"
#include "app/SampleJob.h"
#include "core/FileDialogs.h"
#include "core/ProcessLaunch.h"
#include "core/QuietMessageBox.h"
#include "core/gui/DialogBase.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/PaperTallySettings.h"
#include "document/stores/SideStoreFiles.h"
#include "document/stores/VolumeTableGrid.h"
#include "document/stores/VolumeTableStore.h"
#include "io/database/BatchExport.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadSheet.h"
#include "run/RunDriver.h"
#include "ui/dialogs/cruise/SelectPlotSubsetDlg.h"
#include "ui/dialogs/entry/EntryPromptDlgs.h"
#include "ui/dialogs/plots/EditByPlotIdDlg.h"
#include "ui/dialogs/plots/PlotNumberPrompts.h"
#include "tests/support/TestSupport.h"

namespace qvapptest {

namespace fs = std::filesystem;

// How the scripted user leaves a dialog or a message box.
enum class Way { Ok, CancelButton, Escape, CloseBox };

inline const char* WayName(Way way) {
    switch (way) {
    case Way::Ok: return "OK";
    case Way::CancelButton: return "Cancel";
    case Way::Escape: return "Escape";
    case Way::CloseBox: return "close box";
    }
    return "?";
}

// ---- message boxes ----

// Answers every box as the way says: OK takes the box's default button;
// the other ways take the answer that backs out (Cancel where the box has
// one, else No, else its one button), which is what Escape or the close
// box give where the box allows them. Scripted answers go first.
class WayPresenter : public MessagePresenter {
public:
    struct Shown {
        std::string text;
        unsigned type;
        int answer;
    };

    WayPresenter() : previous_(GetMessagePresenter()) { SetMessagePresenter(this); }
    ~WayPresenter() override { SetMessagePresenter(previous_); }
    WayPresenter(const WayPresenter&) = delete;
    WayPresenter& operator=(const WayPresenter&) = delete;

    static std::vector<int> Buttons(unsigned type) {
        switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        default: return {IDOK};
        }
    }
    static int DefaultAnswer(unsigned type) {
        const std::vector<int> buttons = Buttons(type);
        const std::size_t def = (type & MB_DEFMASK) >> 8;
        return buttons[def < buttons.size() ? def : 0];
    }
    static int BackingOutAnswer(unsigned type) {
        const std::vector<int> buttons = Buttons(type);
        for (int wanted : {static_cast<int>(IDCANCEL), static_cast<int>(IDNO), static_cast<int>(IDABORT)})
            for (int b : buttons)
                if (b == wanted) return b;
        return buttons.front();
    }

    int ShowMessage(const std::string& text, unsigned type) override {
        int answer = way == Way::Ok ? DefaultAnswer(type) : BackingOutAnswer(type);
        if (const auto at = answerAt.find(shown.size()); at != answerAt.end()) {
            answer = at->second;
        } else if (!queued.empty()) {
            answer = queued.front();
            queued.pop_front();
        } else if (script) {
            if (const int scripted = script(text, type); scripted != 0) answer = scripted;
        }
        shown.push_back({text, type, answer});
        return answer;
    }

    Way way = Way::Ok;
    // Answers by the box's place among those shown (from 0), before all others.
    std::map<std::size_t, int> answerAt;
    std::deque<int> queued;
    // Consulted for a box no queued answer takes: its answer, or 0 to leave it to the way.
    std::function<int(const std::string&, unsigned)> script;
    std::vector<Shown> shown;

private:
    MessagePresenter* previous_;
};

// ---- file and folder choosers ----

// Scripted paths go first (an empty one cancels); otherwise a chooser is
// answered as a person who presses OK on what it proposes: a save dialog
// takes its proposed name in its proposed folder, an open dialog its
// proposed file when that file exists, a folder chooser its proposed
// folder when it exists. With nothing proposed, or with takeProposed off,
// it is cancelled.
class ScriptedChoosers : public FileDialogProvider {
public:
    ScriptedChoosers() : previous_(GetFileDialogProvider()) { SetFileDialogProvider(this); }
    ~ScriptedChoosers() override { SetFileDialogProvider(previous_); }
    ScriptedChoosers(const ScriptedChoosers&) = delete;
    ScriptedChoosers& operator=(const ScriptedChoosers&) = delete;

    bool ChooseFile(const FileDialogRequest& request, std::string* chosen) override {
        const bool cancel = cancelAt.count(requests.size()) != 0;
        requests.push_back(request.title);
        std::string path;
        if (cancel) {
        } else if (!queued.empty()) {
            path = queued.front();
            queued.pop_front();
        } else if (takeProposed && !request.initialFileName.empty()) {
            const fs::path name(request.initialFileName);
            path = name.is_absolute() || request.initialFolder.empty()
                       ? name.string()
                       : (fs::path(request.initialFolder) / name).string();
            std::error_code ec;
            if (request.openDialog && !fs::is_regular_file(path, ec)) path.clear();
        }
        taken.push_back(!path.empty());
        if (path.empty()) return false;
        if (chosen) *chosen = path;
        chosenPaths.push_back(path);
        return true;
    }
    int ChooseFolder(const std::string& title, const std::string& initialFolder, void*, unsigned,
                     std::string* chosen) override {
        const bool cancel = cancelAt.count(requests.size()) != 0;
        requests.push_back(title);
        std::string folder;
        if (cancel) {
        } else if (!queued.empty()) {
            folder = queued.front();
            queued.pop_front();
        } else if (takeProposed) {
            std::error_code ec;
            if (!initialFolder.empty() && fs::is_directory(initialFolder, ec)) folder = initialFolder;
        }
        taken.push_back(!folder.empty());
        if (folder.empty()) return kFolderCancelled;
        if (chosen) *chosen = folder;
        chosenPaths.push_back(folder);
        return kFolderChosen;
    }

    bool takeProposed = true;
    // Choosers cancelled by their place among those asked (from 0).
    std::set<std::size_t> cancelAt;
    std::deque<std::string> queued;
    std::vector<std::string> requests;     // the titles, in order
    std::vector<bool> taken;               // whether each was answered with a path
    std::vector<std::string> chosenPaths;  // what was answered with OK

private:
    FileDialogProvider* previous_;
};

// ---- outside programs ----

// Records every program the program asks to start and starts none.
class NoProgramStarter : public ProcessStarter {
public:
    NoProgramStarter() { SetProcessStarter(this); }
    ~NoProgramStarter() override { SetProcessStarter(nullptr); }
    NoProgramStarter(const NoProgramStarter&) = delete;
    NoProgramStarter& operator=(const NoProgramStarter&) = delete;

    bool StartDetached(const std::string& program, const std::vector<std::string>&) override {
        started.push_back(program);
        return false;
    }
    std::string FindProgram(const std::string&) override { return {}; }
    long StartWaited(const WaitedRun& run) override {
        started.push_back(run.program);
        return -1;
    }
    int PollWaited(long, bool, int*) override { return -1; }
    void StopWaited(long) override {}

    std::vector<std::string> started;
};

// A key pressed and released as a person presses it, the events it posts
// handled.
inline void SendKey(QWidget* target, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

// Keys to whatever holds the focus in the grid's window (an open cell
// editor), else to the grid itself.
inline void KeyToGrid(CSpreadGrid* grid, int key, const QString& text = QString()) {
    QWidget* focus = QApplication::focusWidget();
    SendKey(focus != nullptr && focus->window() == grid->window() ? focus : grid, key, text);
}

// ---- modal dialogs ----

// While it runs, answers the modal dialog on top as the way says: OK clicks
// the dialog's OK button (Enter where it has none); Cancel clicks its
// Cancel button; Escape presses the key in the dialog; the close box
// closes it. A dialog still up after its answer is answered again a few
// times, then written down as stuck and closed by the next way out (Cancel
// button, Escape, OK, close box), so a walk never hangs on one dialog.
// A dialog that an answer opens (OK that opens another dialog, a button
// that opens one, however deep) is answered in its turn, from its own event
// loop, while the answer that opened it waits.
class DialogAnswerer {
public:
    struct Seen {
        std::string title;
        std::string kind;  // the class name of the dialog
    };

    explicit DialogAnswerer(Way way = Way::Ok) : way_(way) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    ~DialogAnswerer() { timer_.stop(); }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    void SetWay(Way way) { way_ = way; }
    Way GetWay() const { return way_; }

    // Answers a dialog before the way does: true when it did. Called once
    // for each dialog as it comes up.
    std::function<bool(QWidget*)> script;

    std::vector<Seen> seen;
    // "title (way)" of each dialog that stayed up after the way's answer.
    std::vector<std::string> stuck;
    // Titles of dialogs that Escape and the close box leave open by design
    // (they close through their own buttons only): the Cancel button then
    // closed them.
    std::vector<std::string> buttonsOnly;
    // Titles of dialogs that came up again and again (a dialog that applies
    // its OK and opens anew until it is left another way): after the third
    // time they are left by their Cancel.
    std::vector<std::string> repeated;

    void Clear() {
        seen.clear();
        stuck.clear();
        buttonsOnly.clear();
        repeated.clear();
        times_.clear();
    }

    static std::string KindOf(const QWidget* w) { return w->metaObject()->className(); }

    // A button of the dialog a person can press, by its caption ("&" aside).
    static QAbstractButton* ButtonCaptioned(QWidget* dialog, const QString& caption) {
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->window() != dialog) continue;
            QString text = b->text();
            text.remove('&');
            if (text.trimmed().compare(caption, Qt::CaseInsensitive) == 0) return b;
        }
        return nullptr;
    }

    // Presses the dialog's OK (id 1) or Cancel (id 2): the button of that id,
    // else the button so captioned, else (OK) the default button, else the
    // key the dialog routes to that command (Enter, Escape).
    static void ClickOrCommand(QWidget* dialog, int id) {
        auto* d = dynamic_cast<CDialog*>(dialog);
        if (d == nullptr) return;
        auto usable = [](QAbstractButton* b) { return b != nullptr && b->isVisible() && b->isEnabled(); };
        if (auto* button = qobject_cast<QAbstractButton*>(d->GetDlgItem(id)); usable(button)) {
            button->click();
            return;
        }
        if (QAbstractButton* button = ButtonCaptioned(d, id == IDOK ? QStringLiteral("OK") : QStringLiteral("Cancel"))) {
            button->click();
            return;
        }
        if (id == IDOK)
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->isDefault() && usable(b) && b->window() == d) {
                    b->click();
                    return;
                }
        d->OnCommand(id);
    }

    static void Answer(QWidget* w, Way way) {
        if (way == Way::Escape) {
            QWidget* target = QApplication::focusWidget();
            if (target == nullptr || !w->isAncestorOf(target)) target = w;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &release);
            return;
        }
        if (way == Way::CloseBox) {
            w->close();
            return;
        }
        if (dynamic_cast<CDialog*>(w) != nullptr) {
            ClickOrCommand(w, way == Way::Ok ? static_cast<int>(IDOK) : static_cast<int>(IDCANCEL));
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            QAbstractButton* button = way == Way::Ok ? box->defaultButton() : box->escapeButton();
            if (button != nullptr) {
                button->click();
                return;
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            if (way == Way::Ok)
                dialog->accept();
            else
                dialog->reject();
            return;
        }
        w->close();
    }

private:
    // Qt never fires a timer again while its own handler runs, so a dialog
    // opened from inside an answer would wait for ever for the tick that
    // answers it. Each answer (the way's or the script's) is therefore given
    // under a timer started anew, whose ticks answer what it opens. Those
    // ticks leave alone the windows that were up when the answer began: the
    // dialog being answered waits until its answer returns.
    template <class Act>
    void Answering(QWidget* w, Act act) {
        std::vector<QPointer<QWidget>> up;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) up.emplace_back(top);
        waiting_.push_back(std::move(up));
        timer_.start();
        const int tries = tries_;
        QPointer<QWidget> answered(w);
        act();
        waiting_.pop_back();
        // A dialog still up after its answer is the same dialog, whatever
        // its answer opened and closed meanwhile.
        if (answered && answered->isVisible() && QApplication::activeModalWidget() == answered.data()) {
            current_ = answered;
            tries_ = tries;
        }
    }
    bool Waiting(const QWidget* w) const {
        if (waiting_.empty()) return false;
        for (const QPointer<QWidget>& up : waiting_.back())
            if (up.data() == w) return true;
        return false;
    }
    void Tick() {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr || !w->isVisible() || Waiting(w)) return;
        if (w != current_.data()) {
            current_ = w;
            tries_ = 0;
            const std::string title = w->windowTitle().toStdString();
            seen.push_back({title, KindOf(w)});
            if (script) {
                bool scripted = false;
                Answering(w, [&] { scripted = script(w); });
                if (scripted) return;
                if (!w->isVisible() || QApplication::activeModalWidget() != w) return;
            }
            if (++times_[title] > 3 && way_ == Way::Ok) {
                if (times_[title] == 4) repeated.push_back(title);
                Answering(w, [&] { Answer(w, Way::CancelButton); });
                return;
            }
            Answering(w, [&] { Answer(w, way_); });
            return;
        }
        ++tries_;
        if (tries_ < 3) {
            Answering(w, [&] { Answer(w, way_); });
            return;
        }
        if (tries_ == 3) {
            auto* d = dynamic_cast<CDialog*>(w);
            const bool byDesign = d != nullptr && d->EscapeDoesNothing() && (way_ == Way::Escape || way_ == Way::CloseBox);
            if (byDesign)
                buttonsOnly.push_back(w->windowTitle().toStdString());
            else
                stuck.push_back(w->windowTitle().toStdString() + " (" + WayName(way_) + ")");
        }
        // The next ways out, one a tick.
        static const Way kWaysOut[] = {Way::CancelButton, Way::Escape, Way::Ok, Way::CloseBox};
        const int step = tries_ - 3;
        if (step < 4) {
            Answering(w, [&] { Answer(w, kWaysOut[step]); });
        } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
            Answering(w, [&] { dialog->done(QDialog::Rejected); });
        } else {
            w->hide();
        }
    }

    Way way_;
    QTimer timer_;
    QPointer<QWidget> current_;
    int tries_ = 0;
    std::map<std::string, int> times_;
    // For each answer under way, innermost last: the windows up when it began.
    std::vector<std::vector<QPointer<QWidget>>> waiting_;
};

// ---- plots ----

// True when w is a dialog that asks for one plot.
inline bool AsksForPlot(QWidget* w) {
    return dynamic_cast<CPlotNumberPrompt*>(w) != nullptr || dynamic_cast<CEditByPlotID*>(w) != nullptr ||
           dynamic_cast<CSelectPlotSubset*>(w) != nullptr;
}

// Answers a dialog that asks for one plot with plot number `plot` (from 1)
// and its OK: the plot-number prompts, the plot-by-ID list and the plot
// subset list. False when w asks for no plot.
inline bool PickPlot(QWidget* w, int plot) {
    if (auto* prompt = dynamic_cast<CPlotNumberPrompt*>(w)) {
        prompt->SetItemText(CPlotNumberPrompt::kNumberId, std::to_string(plot));
        DialogAnswerer::ClickOrCommand(prompt, IDOK);
        return true;
    }
    if (auto* byId = dynamic_cast<CEditByPlotID*>(w)) {
        if (auto* list = qobject_cast<QComboBox*>(byId->GetDlgItem(CEditByPlotID::kPlotListId)))
            list->setCurrentIndex(plot - 1);
        if (auto* ok = qobject_cast<QAbstractButton*>(byId->GetDlgItem(CEditByPlotID::kOkId))) ok->click();
        return true;
    }
    if (auto* subset = dynamic_cast<CSelectPlotSubset*>(w)) {
        if (auto* grid = dynamic_cast<CSpreadGrid*>(subset->GetDlgItem(CSelectPlotSubset::kGridId)))
            SSSetData(grid, CSelectPlotSubset::kCheckColumn, plot, "1");
        DialogAnswerer::ClickOrCommand(subset, IDOK);
        return true;
    }
    return false;
}

// Answers the audit cruise's plot count ("No. of random plots") with
// `plots` and its OK; false when w is another dialog.
inline bool AnswerAuditPlotCount(QWidget* w, int plots) {
    auto* count = dynamic_cast<CAuditPlotNumber*>(w);
    if (count == nullptr) return false;
    count->SetItemText(CAuditPlotNumber::IDC_SELECT_COUNT, std::to_string(plots));
    DialogAnswerer::ClickOrCommand(count, IDOK);
    return true;
}

// ---- menus ----

struct MenuItem {
    int id;
    std::string path;  // "File > Other Save Options > Save By Cruiser"
};

// Every command item of the window's menu bar, in menu order.
inline std::vector<MenuItem> MenuItems(const CMainFrame& frame) {
    std::vector<MenuItem> items;
    std::function<void(QMenu*, const std::string&)> walk = [&](QMenu* menu, const std::string& path) {
        for (QAction* a : menu->actions()) {
            std::string text = a->text().toStdString();
            std::erase(text, '&');
            if (const auto tab = text.find('\t'); tab != std::string::npos) text.resize(tab);
            if (a->menu())
                walk(a->menu(), path + text + " > ");
            else if (!a->isSeparator())
                items.push_back({a->data().toInt(), path + text});
        }
    };
    for (QAction* a : frame.menuBar()->actions()) {
        if (!a->menu()) continue;
        std::string title = a->text().toStdString();
        std::erase(title, '&');
        walk(a->menu(), title + " > ");
    }
    return items;
}

// The menu that holds an action, updated as when the user opens it; the
// action is then enabled or greyed as the user would find it.
inline QAction* OpenedMenuAction(CMainFrame& frame, int id) {
    QAction* action = frame.MenuAction(id);
    if (action == nullptr) return nullptr;
    if (auto* menu = qobject_cast<QMenu*>(action->parent())) frame.UpdateMenu(menu);
    return action;
}

// ---- walks by menu ----

// One walk over the commands of one menu: the menu's title, the unit system
// and which of the walk's two ways of leaving its dialogs it takes.
struct MenuWalkCase {
    const char* menu;
    bool metric;
    bool secondWay;
};

// Every menu of the standard menu bar (and the legacy menu's own, when
// asked), in English and metric, each way.
inline std::vector<MenuWalkCase> MenuWalkCases(bool withLegacy) {
    static const char* const kMenus[] = {"File",     "Edit",   "Parameters", "Plots",  "Stratify",
                                         "View",     "Generate Reports", "Import", "Way Points",
                                         "Export  Codes and Parameters", "Tools", "Options", "Help"};
    std::vector<const char*> menus(std::begin(kMenus), std::end(kMenus));
    if (withLegacy) menus.push_back("Legacy Procedures");
    std::vector<MenuWalkCase> cases;
    for (const char* menu : menus)
        for (bool metric : {false, true})
            for (bool second : {false, true}) cases.push_back({menu, metric, second});
    return cases;
}

// "FileMenu_Metric_<way>": the menu's letters and digits, the units, the way.
inline std::string MenuWalkName(const MenuWalkCase& c, const char* firstWay, const char* secondWay) {
    std::string name;
    for (const char* p = c.menu; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    name += c.metric ? "_Metric_" : "_English_";
    name += c.secondWay ? secondWay : firstWay;
    return name;
}

// ---- what a command may not change ----

struct Snapshot {
    std::string document;                      // the document saved to a file of its own
    std::map<std::string, std::string> stores;  // side store name -> bytes ("" when missing)
    std::map<std::string, std::string> settings;  // "section/key" -> value of the user's settings
    std::string report;                        // the run's report
    bool modified = false;

    // The first difference, in words; "" when none.
    static std::string FirstByteDifference(const std::string& a, const std::string& b) {
        if (a == b) return {};
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        return "first differs at offset " + std::to_string(at) + " (sizes " + std::to_string(a.size()) + " and " +
               std::to_string(b.size()) + ")";
    }
    static std::string FirstLineDifference(const std::string& a, const std::string& b) {
        if (a == b) return {};
        std::size_t at = 0, line = 1;
        while (at < a.size() && at < b.size() && a[at] == b[at]) {
            if (a[at] == '\n') ++line;
            ++at;
        }
        auto lineAt = [](const std::string& s, std::size_t pos) {
            std::size_t begin = s.rfind('\n', pos == 0 ? 0 : pos - 1);
            begin = begin == std::string::npos ? 0 : begin + 1;
            const std::size_t end = s.find('\n', pos);
            return s.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        };
        return "line " + std::to_string(line) + ": \"" + lineAt(a, at) + "\" became \"" + lineAt(b, at) + "\"";
    }
};

// The first line in which two run reports differ once the lines naming the
// cruise's date and cruisers (which an audit gives to the auditor) are left
// out, in words; "" when their figures are the same.
inline std::string ReportFigureDifference(const std::string& want, const std::string& got) {
    auto figures = [](const std::string& report) {
        std::vector<std::string> lines;
        std::istringstream in(report);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Date of cruise", 0) != 0 && line.rfind("Cruisers", 0) != 0) lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> a = figures(want), b = figures(got);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
        if (x != y) return "line " + std::to_string(i + 1) + ": \"" + x + "\" became \"" + y + "\"";
    }
    return {};
}

// The user's settings as "section/key" -> value (the INI file's own lines).
inline std::map<std::string, std::string> UserSettingValues() {
    std::map<std::string, std::string> values;
    std::error_code ec;
    const std::string path = CSettingsStore(SettingsScope::User).FilePath();
    if (!fs::is_regular_file(path, ec)) return values;
    std::string section;
    std::string line;
    const std::string text = qvtest::ReadFileBytes(path);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        values[section + "/" + line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// The settings that differ, in words; "" when none. Keys the command may
// change are named in `may`.
inline std::string SettingDifferences(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after,
                                      const std::set<std::string>& may = {}) {
    std::string out;
    auto note = [&](const std::string& key, const std::string& was, const std::string& now) {
        if (may.count(key) != 0) return;
        out += "\n  setting " + key + ": \"" + was + "\" became \"" + now + "\"";
    };
    for (const auto& [key, value] : before) {
        const auto it = after.find(key);
        if (it == after.end())
            note(key, value, "(removed)");
        else if (it->second != value)
            note(key, value, it->second);
    }
    // A value written where none was kept (the program's default, written
    // out) changes nothing the program reads.
    return out;
}

inline const std::vector<std::string>& SideStoreNames() {
    static const std::vector<std::string> names = {kVolumeEquationStore, kVolumeTableHeaderStore,
                                                   kVolumeTableDataStore, kVolumeRatioEquationStore,
                                                   kVolumeTariffStore, kProfileImportStore};
    return names;
}

// ---- the side stores, read back ----

// A difference between two copies of a side store, in words ("" when none):
// for the volume table headers, the table and the fields that differ.
inline std::string StoreDifference(const std::string& name, const std::string& before, const std::string& after) {
    if (before == after) return {};
    if (name != kVolumeTableHeaderStore || before.size() != after.size())
        return Snapshot::FirstByteDifference(before, after);
    std::string out;
    const auto* a = reinterpret_cast<const unsigned char*>(before.data());
    const auto* b = reinterpret_cast<const unsigned char*>(after.data());
    for (std::size_t at = 0; at + kVolumeTableHeaderRecordSize <= before.size(); at += kVolumeTableHeaderRecordSize) {
        if (std::equal(a + at, a + at + kVolumeTableHeaderRecordSize, b + at)) continue;
        if (at == 0) {
            out += " the store's own header;";
            continue;
        }
        VolumeTableHeaderRecord was, now;
        DecodeVolumeTableHeaderRecord(a + at, was);
        DecodeVolumeTableHeaderRecord(b + at, now);
        std::string fields;
        auto note = [&](const char* field, bool same) {
            if (!same) fields += std::string(fields.empty() ? "" : ", ") + field;
        };
        note("name", was.name == now.name);
        note("defined marks", was.definedFlag == now.definedFlag && was.definedCopy == now.definedCopy);
        note("units", was.metricFlag == now.metricFlag);
        note("axes", was.heightAxis == now.heightAxis && was.formClassAxis == now.formClassAxis &&
                         was.firstDbh == now.firstDbh && was.lastDbh == now.lastDbh && was.dbhWidth == now.dbhWidth &&
                         was.firstHeight == now.firstHeight && was.lastHeight == now.lastHeight &&
                         was.heightWidth == now.heightWidth && was.firstFormClass == now.firstFormClass &&
                         was.lastFormClass == now.lastFormClass && was.formClassWidth == now.formClassWidth);
        note("form class ratio and measure", was.formClassRatio == now.formClassRatio &&
                                                 was.formClassMeasure == now.formClassMeasure);
        note("short trees and interpolation", was.shortTreeFlag == now.shortTreeFlag && was.interpolate == now.interpolate);
        note("columns", was.columnFlags == now.columnFlags);
        note("reserved bytes", was.reserved == now.reserved);
        note("page table", was.pageTable == now.pageTable);
        out += " table " + std::to_string(at / kVolumeTableHeaderRecordSize - 1) + ": " +
               (fields.empty() ? std::string("bytes of no field") : fields) + ";";
    }
    return out;
}

// ---- the saved document, read back ----

// A saved document read back into a document object of its own (scratch
// files of its own), so that what changed can be looked at field by field
// and set aside before the document is saved again for comparison.
class DecodedDocument {
public:
    DecodedDocument(const std::string& bytes, const fs::path& folder) {
        static int made = 0;
        CQuorvelDoc* active = ActiveDocument;
        doc_ = std::make_unique<CQuorvelDoc>();
        ActiveDocument = active;
        doc_->SuppressMessages = 1;
        doc_->ResetDocumentDefaults(0);
        path_ = folder / ("decoded_" + std::to_string(++made) + ".qvd");
        qvtest::WriteFileBytes(path_, bytes);
        loaded_ = doc_->LoadDocumentChecked(path_.string(), 1) == 1;
        doc_->SuppressMessages = 1;
    }
    ~DecodedDocument() {
        CQuorvelDoc* active = ActiveDocument;
        doc_.reset();
        ActiveDocument = active;
        std::error_code ec;
        fs::remove(path_, ec);
    }
    DecodedDocument(const DecodedDocument&) = delete;
    DecodedDocument& operator=(const DecodedDocument&) = delete;

    bool Loaded() const { return loaded_; }
    CQuorvelDoc& Doc() { return *doc_; }
    // The document saved again.
    std::string Saved() {
        const fs::path again = path_.string() + "_again";
        std::string bytes;
        if (doc_->OnSaveDocument(again.string()) == 1) bytes = qvtest::ReadFileBytes(again);
        std::error_code ec;
        fs::remove(again, ec);
        return bytes;
    }

private:
    std::unique_ptr<CQuorvelDoc> doc_;
    fs::path path_;
    bool loaded_ = false;
};

// A field of the document that a command may change, by name: how to put
// back the value it had (from the document as it was) before comparing.
struct DocumentField {
    std::string name;
    std::function<void(CQuorvelDoc& after, CQuorvelDoc& before)> putBack;
};

// Each plot of two read-back documents in turn, the plot's header current in
// both; the header of `after` is written back once `visit` has run.
inline void ForEachPlotOf(CQuorvelDoc& after, CQuorvelDoc& before,
                          const std::function<void(std::uint32_t, CQuorvelDoc&, CQuorvelDoc&)>& visit) {
    const std::uint32_t plots = std::min(after.PlotCount, before.PlotCount);
    for (std::uint32_t p = 0; p < plots; ++p) {
        if (after.ReadPlotHeader(p) != 1 || before.ReadPlotHeader(p) != 1) continue;
        visit(p, after, before);
        after.WritePlotHeader(p);
    }
}

// The saved document after a command against the one before: "" when they
// are the same once the named fields are put back, else the first
// difference in words.
inline std::string DocumentDifference(const std::string& before, const std::string& after,
                                      const std::vector<DocumentField>& may, const fs::path& folder) {
    if (before == after) return {};
    if (may.empty()) return Snapshot::FirstByteDifference(before, after);
    DecodedDocument was(before, folder), now(after, folder);
    if (!was.Loaded() || !now.Loaded()) return "the saved document does not read back";
    for (const DocumentField& f : may) f.putBack(now.Doc(), was.Doc());
    const std::string wasAgain = was.Saved(), nowAgain = now.Saved();
    if (wasAgain == nowAgain) return {};
    std::string names;
    for (const DocumentField& f : may) names += (names.empty() ? "" : ", ") + f.name;
    return Snapshot::FirstByteDifference(wasAgain, nowAgain) + " with " + names + " put back";
}

// ---- the sample as an exchange cruise ----

// The batch export as a person runs it on the sample: CSV files into a
// folder, the sample opened again afterwards.
class ExchangeSetExport : public BatchExportHost {
public:
    explicit ExchangeSetExport(std::string folder) : folder_(std::move(folder)) {}
    bool ChooseOptions(BatchExportOptions& options) override {
        options.target = 0;
        options.volumeTable = false;
        return true;
    }
    std::string ChooseFolder(const std::string&, const std::string&) override { return folder_; }
    bool SaveDocument(CQuorvelDoc& doc) override { return doc.OnSaveDocument(doc.GetPathName()) == 1; }
    int CheckDocumentHeader(const std::string&) override { return 1; }
    void RestoreDocument(CQuorvelDoc& doc, const std::string& path) override {
        if (!path.empty()) doc.LoadDocumentChecked(path, 1);
    }

private:
    std::string folder_;
};

// ---- the sample in the main window ----

// A folder tree held in memory (the instances' Work folders left out), put
// back by writing only the files that differ and removing the ones that
// came since.
class SavedWorld {
public:
    void Keep(const fs::path& root) {
        root_ = root;
        files_.clear();
        folders_.clear();
        Walk([&](const fs::path& relative, bool folder) {
            if (folder)
                folders_.push_back(relative);
            else
                files_[relative] = qvtest::ReadFileBytes(root_ / relative);
        });
    }

    void Restore() const {
        std::vector<fs::path> extra;
        Walk([&](const fs::path& relative, bool folder) {
            if (!folder && files_.count(relative) == 0) extra.push_back(relative);
        });
        std::error_code ec;
        for (const fs::path& relative : extra) fs::remove(root_ / relative, ec);
        for (const fs::path& relative : folders_) fs::create_directories(root_ / relative, ec);
        for (const auto& [relative, bytes] : files_) {
            const fs::path path = root_ / relative;
            if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == bytes.size() &&
                qvtest::ReadFileBytes(path) == bytes)
                continue;
            qvtest::WriteFileBytes(path, bytes);
        }

    }

private:
    template <class Visit>
    void Walk(Visit visit) const {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root_, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const fs::path relative = fs::relative(it->path(), root_);
            if (it->is_directory()) {
                if (it->path().filename() == "Work") it.disable_recursion_pending();
                visit(relative, true);
            } else if (it->is_regular_file()) {
                visit(relative, false);
            }
        }
    }

    fs::path root_;
    std::map<fs::path, std::string> files_;
    std::vector<fs::path> folders_;
};

// The program as a user starts it (its real main window, shown offscreen,
// every dialog in place) with the bundled sample imported onto its
// template and saved as `make run` does, English or metric. Each Fresh()
// starts the program anew in the world the sample was saved in (settings,
// stores and documents as they were) and opens the sample, so no command
// sees what another left behind.
class SampleWindowTest : public StartupTest {
protected:
    void TearDown() override {
        SettingsLocked = 0;
        StartupTest::TearDown();
    }

    // The sample as `make run` saves it, in English units; a metric walk then
    // switches the program to metric, as a user does, and opens it there.
    void StartWithSample(bool metric) {
        CSettingsStore(SettingsScope::User).WriteInt("Options", "ShowSTDlg", 0);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        CQuorvelDoc& doc = Doc();
        ASSERT_EQ(ImportSampleCruise(doc, std::string(QV_SOURCE_DIR) + "/" + kSampleCruiseName), "");
        const fs::path folder = CQuorvelDoc::DocumentFolder();
        fs::create_directories(folder);
        path_ = (folder / kSampleDocumentName).string();
        ASSERT_NO_FATAL_FAILURE(PrepareWorld(doc));
        ASSERT_EQ(doc.OnSaveDocument(path_), 1);
        doc.SetPathName(path_);
        doc.SetModifiedFlag(false);
        // The sample also waits in the import folder as an exchange cruise.
        const std::string imports = DocumentRoot + "/Import";
        fs::create_directories(imports);
        ExchangeSetExport exchange(imports);
        ASSERT_EQ(BatchExportExternalData(doc, {path_}, exchange), 1);
        exchangeSet_ = MakeBatchExportNames(imports, BatchExportBaseName(path_), 1, ExportTargetKind::None).plots;
        ASSERT_TRUE(fs::is_regular_file(exchangeSet_)) << exchangeSet_;
        if (metric) {
            ASSERT_NO_FATAL_FAILURE(StartProgram());
            ASSERT_NO_FATAL_FAILURE(SwitchToMetric());
        }
        App().ExitInstance();
        PreparePaperTallySettings();
        world_.Keep(root_);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        plots_ = Doc().PlotCount;
        baseline_ = Take();
        ASSERT_FALSE(baseline_.document.empty());
        ASSERT_FALSE(baseline_.report.empty());
    }

    // Values the sample keeps in a finer form than its dialogs show them,
    // so that a dialog left as shown must give them back to the bit: the
    // default defect table's two- and three-log columns in hundredths of a
    // percent, a volume table of each unit system with cells finer than
    // their display, and paper tally dbh widths entered in inches and in
    // centimetres.
    void PrepareWorld(CQuorvelDoc& doc) {
        std::vector<std::uint16_t>& defects = doc.BySpeciesGroupList;
        if (defects.size() < 51) defects.resize(125, 0);
        defects[46] = 1234, defects[47] = 8766;
        defects[48] = 3333, defects[49] = 3333, defects[50] = 3334;

        ASSERT_EQ(OpenVolumeTableStores(doc, 1, 0), 1);
        for (int t : {0, 1}) {
            const int metric = t;
            VolumeTableHeaderRecord record = NewVolumeTableHeaderRecord(t, metric, 0);
            record.name = metric ? "Finer metric cells" : "Finer English cells";
            // As the setup dialog saves a definition.
            record.definedFlag = 1;
            record.definedCopy = 1;
            record.columnFlags[9] = record.columnFlags[10] = record.columnFlags[11] = 0;
            ASSERT_TRUE(WriteVolumeTableHeaderRecord(doc.VolumeTableHeaderFile, t, record));
            VolumeTableShape shape;
            ASSERT_TRUE(shape.Set(record));
            VolumeTableCellBuffer cells(shape.geometry.cellCount);
            VolumeTablePager pager(doc.VolumeTableHeaderFile, doc.VolumeTableDataFile, shape, t);
            ASSERT_TRUE(pager.Fill(cells));
            // 12.3456 cubic feet; 0.2831680 cubic metres, which is 9.999983 cubic feet.
            cells.SetCellText(kVolumeTableFirstValueColumn, 1, metric ? "0.2831680" : "12.3456");
            cells.SetCellText(kVolumeTableFirstValueColumn, 2, metric ? "0.1" : "7.77777");
            ASSERT_TRUE(pager.Store(cells));
        }
        CloseVolumeStoreFiles(doc);
        ASSERT_EQ(CopyVolumeStoreBack(doc, VolumeStore::Tables), 1);
        ScanVolumeTableNames(doc);
    }

    // The paper tally settings of the world: an auto-assign dbh width of 1
    // inch, as an English program stores it, and a pulpwood dbh width of 2
    // centimetres, as a metric program stores it.
    static void PreparePaperTallySettings() {
        PaperTallySettingTable dbh = {{{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}}};
        PaperTallySettingTable height = dbh;
        dbh[1][0] = 1.0f;
        dbh[1][1] = static_cast<float>(2 * 0.39370078);
        CSettingsStore(SettingsScope::User).WriteString("Options", "PTS", FormatPaperTallySettings(dbh, height));
    }

    // The program started anew in the saved world, the sample opened by
    // File Open's own path.
    void Fresh() {
        App().ExitInstance();
        SettingsLocked = 0;
        world_.Restore();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(App().OpenDocumentFile(path_));
        ASSERT_EQ(Doc().GetPathName(), path_);
        messages_.shown.clear();
        choosers_.requests.clear();
        choosers_.taken.clear();
        choosers_.cancelAt.clear();
        messages_.answerAt.clear();
        choosers_.chosenPaths.clear();
        choosers_.queued.clear();
        starter_.started.clear();
    }

    void StartProgram() {
        App().ExitInstance();
        App().SetCommandArguments({});
        ASSERT_TRUE(App().InitInstance());
        ASSERT_NE(App().MainFrame(), nullptr);
        ASSERT_NE(App().Document(), nullptr);
    }

    // "Set Measurement System" on the new, empty document, as a user switches
    // a fresh program to metric: the box ticked, OK, and Yes to the reset.
    void SwitchToMetric() {
        DialogAnswerer answer;
        bool ticked = false;
        answer.script = [&](QWidget* w) {
            auto* d = dynamic_cast<CDialog*>(w);
            if (d == nullptr || d->TemplateId() != 258) return false;
            d->SetCheck(1791, 1);
            ticked = true;
            DialogAnswerer::ClickOrCommand(d, IDOK);
            return true;
        };
        messages_.queued.push_back(IDYES);
        Frame().OnCommand(32923);
        ASSERT_TRUE(ticked);
        ASSERT_EQ(MeasurementSystem, 1);
        messages_.queued.clear();
    }

    CMainFrame& Frame() { return *App().MainFrame(); }
    CQuorvelDoc& Doc() { return *App().Document(); }
    const std::string& DocumentPath() const { return path_; }
    const Snapshot& Baseline() const { return baseline_; }
    std::uint32_t PlotsOfSample() const { return plots_; }
    // A file of the sample's exchange cruise in the import folder.
    const std::string& ExchangeSet() const { return exchangeSet_; }

    // Where the document and its run stand now. Saving to a file of its own
    // and the run leave the document's path and flags alone.
    // before, when given, sets aside in the document what a command may change
    // by design before the document is saved.
    Snapshot Take(const std::function<void(CQuorvelDoc&)>& before = {}) {
        Snapshot s;
        CQuorvelDoc& doc = Doc();
        s.modified = doc.IsModified();
        if (before) before(doc);
        const std::string saved = (root_.parent_path() / (root_.filename().string() + "_snapshot.qvd")).string();
        if (doc.OnSaveDocument(saved) == 1) s.document = qvtest::ReadFileBytes(saved);
        for (const std::string& name : SideStoreNames()) {
            std::error_code ec;
            const std::string path = SharedSideStorePath(name);
            s.stores[name] = fs::is_regular_file(path, ec) ? qvtest::ReadFileBytes(path) : std::string();
        }
        s.settings = UserSettingValues();
        // The run offers to save a changed document first; the snapshot
        // keeps the document's own file as it is.
        doc.SetModifiedFlag(false);
        const Way way = messages_.way;
        messages_.way = Way::Ok;
        const std::size_t boxes = messages_.shown.size();
        const RunOutcome run = Frame().RunDriver().RunCruise(1);
        messages_.shown.resize(boxes);
        messages_.way = way;
        if (run.Succeeded) s.report = ReadRunFile(run.ReportPath);
        doc.SetModifiedFlag(s.modified);
        return s;
    }

    WayPresenter messages_;
    ScriptedChoosers choosers_;
    NoProgramStarter starter_;
    std::string path_;
    SavedWorld world_;
    Snapshot baseline_;
    std::uint32_t plots_ = 0;
    std::string exchangeSet_;
};

}  // namespace qvapptest
