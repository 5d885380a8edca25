// The forester's first session, walked by keyboard through the real window
// and dialogs: a new cruise from the template, its cruise parameters, a new
// plot with three trees typed, Save As "forest1" (which becomes forest1.qvd
// and is listed by Open), a run whose report the window shows, and File >
// New, after which the window shows nothing of that report.
#include "tests/app/AppTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrame.h"
#include "app/QuorvelView.h"
#include "core/gui/ToolBarWithCombo.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/model/QuorvelDoc.h"
#include "platform/SettingsStore.h"
#include "platform/grid/SpreadGrid.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "ui/dialogs/cruise/CruiseParametersDlg.h"
#include "ui/dialogs/plots/PlotInfoDlg.h"
#include "ui/grids/HtInFeetInput.h"

namespace {

namespace fs = std::filesystem;
using qvapptest::App;

// Qt's own warnings while the walk runs (an editor that outlived its view).
std::vector<std::string>* g_warnings = nullptr;
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // The offscreen platform's own notes are not the program's.
    if (text.contains(QStringLiteral("This plugin does not support"))) return;
    if (g_warnings && type != QtDebugMsg && type != QtInfoMsg) g_warnings->push_back(text.toStdString());
}

// Keys as the keyboard sends them: to the widget that has the focus in the
// window on top (an offscreen window may not be made the active one at once).
QWidget* KeyTarget() {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) return QApplication::focusWidget();
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus->window() == window) return focus;
    return window->focusWidget() != nullptr ? window->focusWidget() : window;
}

void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    QWidget* target = KeyTarget();
    ASSERT_NE(target, nullptr) << "no window takes the keys";
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

void Type(const std::string& text) {
    for (char ch : text) {
        const int key = ch >= 'a' && ch <= 'z'   ? Qt::Key_A + (ch - 'a')
                        : ch >= 'A' && ch <= 'Z' ? Qt::Key_A + (ch - 'A')
                        : ch >= '0' && ch <= '9' ? Qt::Key_0 + (ch - '0')
                        : ch == '.'              ? Qt::Key_Period
                                                 : 0;
        Key(key, ch >= 'A' && ch <= 'Z' ? Qt::ShiftModifier : Qt::NoModifier, QString(QChar::fromLatin1(ch)));
    }
}

// The steps a person takes in the modal windows the program opens, each run
// on the first modal window of its kind that turns up.
class ModalSteps {
public:
    using Step = std::function<void(QWidget*)>;
    ModalSteps() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    // A step for the next window of kind T; an optional one is passed over
    // when a later step's window comes first.
    template <typename T>
    void On(const char* name, std::function<void(T*)> step, bool optional = false) {
        steps_.push_back({name, [](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
                          [step](QWidget* w) { step(dynamic_cast<T*>(w)); }, optional});
    }
    bool Done() const {
        for (const Entry& e : steps_)
            if (!e.optional) return false;
        return true;
    }
    std::string Pending() const { return steps_.empty() ? std::string() : steps_.front().name; }

private:
    struct Entry {
        std::string name;
        std::function<bool(QWidget*)> matches;
        Step run;
        bool optional = false;
    };
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == handled_) return;
        while (steps_.size() > 1 && steps_.front().optional && !steps_.front().matches(modal) &&
               steps_[1].matches(modal))
            steps_.pop_front();
        if (steps_.empty() || !steps_.front().matches(modal)) {
            // A window the walk does not expect: said, and closed after a
            // while so that the walk ends instead of waiting for ever.
            if (modal != unexpected_) {
                unexpected_ = modal;
                waited_ = 0;
                std::fprintf(stderr, "unexpected window %s \"%s\"\n", modal->metaObject()->className(),
                             modal->windowTitle().toStdString().c_str());
            }
            if (++waited_ > 1000) {
                ADD_FAILURE() << "the walk did not expect " << modal->metaObject()->className();
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                else modal->close();
            }
            return;
        }
        handled_ = modal;
        Entry entry = steps_.front();
        steps_.pop_front();
        entry.run(modal);
    }
    QTimer timer_;
    std::deque<Entry> steps_;
    QPointer<QWidget> handled_;
    QPointer<QWidget> unexpected_;
    int waited_ = 0;
};

class ForesterWalk : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        g_warnings = &warnings_;
        previousHandler_ = qInstallMessageHandler(KeepWarning);
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler_);
        g_warnings = nullptr;
        StartupTest::TearDown();
    }
    bool ShownMessage(const std::string& start) const {
        for (const auto& box : presenter_.Boxes())
            if (box.text.rfind(start, 0) == 0) return true;
        return false;
    }
    std::vector<std::string> warnings_;
    QtMessageHandler previousHandler_ = nullptr;
};

TEST_F(ForesterWalk, NewCruisePlotTreesSaveRunAndNewByKeyboard) {
    CSettingsStore(SettingsScope::User).WriteInt("Options", "ShowSTDlg", 0);
    ASSERT_TRUE(Start({}));
    // The real dialogs: the cruise parameters and the file choosers.
    InstallCruiseParametersDialog();
    CMainFrame* frame = App().MainFrame();
    ASSERT_NE(frame, nullptr);
    CQuorvelDoc* doc = ActiveDocument;
    ASSERT_NE(doc, nullptr);
    frame->resize(1280, 800);
    frame->activateWindow();
    QApplication::processEvents();

    // File > New: the template chooser offers the default template; Enter takes it.
    {
        ModalSteps steps;
        steps.On<QFileDialog>("template", [](QFileDialog*) { Key(Qt::Key_Return); });
        frame->MenuAction(57600)->trigger();  // File > New
        EXPECT_TRUE(steps.Done()) << steps.Pending();
    }
    ASSERT_FALSE(doc->TemplatePath.empty());
    EXPECT_EQ(fs::path(doc->TemplatePath).filename(), "Quorvel.qvt");

    // The cruise parameters, closed with Enter: the dbh precision shown is kept.
    {
        ModalSteps steps;
        std::string shownPrecision;
        steps.On<CCruisDlg>("cruise parameters", [&](CCruisDlg* dlg) {
            shownPrecision = dlg->GetItemText(CCruisDlg::kDbhPrecisionId);
            Key(Qt::Key_Return);
            // The form class reminder is answered by the message presenter.
            if (dlg->isVisible()) Key(Qt::Key_Return);
        });
        frame->OnCommand(32806);  // the SETUP bar's Current Parameters
        EXPECT_TRUE(steps.Done()) << steps.Pending();
        EXPECT_EQ(shownPrecision, "0.1");
        EXPECT_EQ(doc->DbhPrecision, 1000) << "what the dialog showed is what OK kept";
    }

    // A new plot: its information is taken with Enter, three trees are typed.
    std::string saved;
    {
        ModalSteps steps;
        steps.On<CPlotInfo>("plot information", [](CPlotInfo*) { Key(Qt::Key_Return); }, true);
        steps.On<CHtInFeetInput>("tree form", [&](CHtInFeetInput* form) {
            CSpreadGrid* grid = form->TreeGridControl();
            grid->setFocus();
            const int spc = form->ColumnOf(kColSpC);
            SSSetActiveCell(grid, spc, 1);
            // Species (the template's own code), count, dbh and merchantable
            // height, Tab between them, Enter after each tree.
            const std::string code = doc->DefaultSpecies;
            ASSERT_FALSE(code.empty());
            const std::string trees[3][4] = {{code, "1", "12", "60"}, {code, "1", "14", "70"}, {code, "1", "16", "80"}};
            for (auto& tree : trees) {
                for (int k = 0; k < 4; ++k) {
                    Type(tree[k]);
                    Key(k < 3 ? Qt::Key_Tab : Qt::Key_Return);
                }
            }
            for (int row = 1; row <= 3; ++row) {
                EXPECT_EQ(form->CellText(form->ColumnOf(kColSpC), row), code);
                EXPECT_EQ(form->CellText(form->ColumnOf(kColNum), row), "1");
                EXPECT_EQ(form->CellText(form->ColumnOf(kColDbh), row), std::to_string(10 + 2 * row));
            }
            form->grab().save(QString::fromStdString(qvguitest::RenderPath("forester_walk_trees.png")));
            form->OnCommand(CHtInFeetInput::kOk);
        });
        // The plot is saved as it is left, and a new cruise asks for its
        // name first: "forest1" typed over the proposed name.
        steps.On<QFileDialog>("save as", [&](QFileDialog* dialog) {
            saved = dialog->directory().absolutePath().toStdString();
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Ostrand Solutions Quorvel Document Save As");
            Key(Qt::Key_A, Qt::ControlModifier);
            Type("forest1");
            Key(Qt::Key_Return);
        });
        frame->OnCommand(32807);  // the WORKUP bar's New Plot
        EXPECT_TRUE(steps.Done()) << steps.Pending();
    }
    ASSERT_EQ(doc->PlotCount, 1u);
    EXPECT_FALSE(ShownMessage("You must specify a Dbh measurement precision")) << "asked again after OK";
    const fs::path forest = fs::path(saved) / "forest1.qvd";
    EXPECT_EQ(doc->GetPathName(), forest.string());
    EXPECT_TRUE(fs::is_regular_file(forest));
    EXPECT_FALSE(doc->IsModified());

    // File > Open lists it under its filter.
    {
        ModalSteps steps;
        bool listed = false;
        steps.On<QFileDialog>("open", [&](QFileDialog* dialog) {
            auto* view = dialog->findChild<QAbstractItemView*>("listView");
            ASSERT_NE(view, nullptr);
            // The folder's files arrive from the dialog's own thread.
            for (int i = 0; i < 1000 && !listed; ++i) {
                QApplication::processEvents();
                QAbstractItemModel* model = view->model();
                const QModelIndex root = view->rootIndex();
                for (int r = 0; r < model->rowCount(root); ++r)
                    if (model->index(r, 0, root).data().toString() == QStringLiteral("forest1.qvd")) listed = true;
                if (!listed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            dialog->grab().save(QString::fromStdString(qvguitest::RenderPath("forester_walk_open.png")));
            Key(Qt::Key_Escape);
        });
        frame->MenuAction(57601)->trigger();  // File > Open
        EXPECT_TRUE(steps.Done()) << steps.Pending();
        EXPECT_TRUE(listed) << "Open's filter lists the cruise just saved";
    }

    // The run shows its report (not an error list: View Errors is offered).
    CQuorvelView* view = frame->View();
    frame->OnCommand(32802);  // Run Non Stratified
    QApplication::processEvents();
    EXPECT_FALSE(view->OutputFilePath().empty());
    EXPECT_GE(view->PageCount(), 1);
    EXPECT_TRUE(frame->Router().IsEnabled(32814)) << "the report is shown, View Errors offered";
    EXPECT_FALSE(frame->Router().IsEnabled(32815));
    EXPECT_FALSE(ShownMessage("Errors")) << presenter_.LastText();
    frame->grab().save(QString::fromStdString(qvguitest::RenderPath("forester_walk_report.png")));

    // File > New: the view shows nothing of the report, and its commands follow.
    {
        ModalSteps steps;
        steps.On<QFileDialog>("template", [](QFileDialog*) { Key(Qt::Key_Return); });
        frame->MenuAction(57600)->trigger();
        EXPECT_TRUE(steps.Done()) << steps.Pending();
    }
    view->grab();
    EXPECT_TRUE(doc->GetPathName().empty());
    EXPECT_EQ(view->OutputFilePath(), "");
    EXPECT_EQ(view->PageCount(), 0) << "nothing left to page or print";
    EXPECT_FALSE(frame->Router().IsEnabled(32814)) << "View Errors";
    EXPECT_FALSE(frame->Router().IsEnabled(32815)) << "View Report";
    EXPECT_EQ(frame->StatusPane(1)->text().toStdString(), "");
    frame->grab().save(QString::fromStdString(qvguitest::RenderPath("forester_walk_new.png")));
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

}  // namespace
