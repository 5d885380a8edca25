#include "app/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMetaObject>
#include <QShowEvent>

#include "app/QuorvelApp.h"

CMainFrame::CMainFrame(CQuorvelApp* app) : m_app(app) {
    setWindowTitle(QString::fromLatin1(kProgramWindowTitle));
    resize(900, 640);
    // The output view takes this place when it is built.
    auto* view = new QLabel(this);
    view->setAlignment(Qt::AlignCenter);
    setCentralWidget(view);
    LoadConstructionSettings();
    BindModules();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::LoadConstructionSettings() {
    ShowSTDlg = CQuorvelApp::GetSettingInt("Options", "ShowSTDlg", 1);
}

void CMainFrame::LoadSettingsOnFirstActivation() {}

void CMainFrame::SaveSettings() { CQuorvelApp::WriteSettingInt("Options", "ShowSTDlg", ShowSTDlg); }

void CMainFrame::CreateBars() {}

void CMainFrame::BindModules() {}

void CMainFrame::BuildMenus() {
    menuBar()->clear();
    struct Item {
        const char* text;
        int id;
    };
    auto add = [this](QMenu* menu, const Item& item) {
        QAction* action = menu->addAction(QString::fromLatin1(item.text).replace(QLatin1Char('\t'), QLatin1String("  ")));
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, {"&New\tCtrl+N", ID_FILE_NEW});
    add(file, {"&Open...\tCtrl+O", ID_FILE_OPEN});
    file->addSeparator();
    add(file, {"E&xit", ID_APP_EXIT});
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, {"&About Quorvel...", ID_APP_ABOUT});
}

void CMainFrame::OnCommand(int id) {
    switch (id) {
    case ID_FILE_NEW:
        if (m_app) m_app->OnFileNew();
        break;
    case ID_FILE_OPEN:
        if (m_app) m_app->OnFileOpen();
        break;
    case ID_APP_ABOUT:
        if (m_app) m_app->OnAppAbout();
        break;
    case ID_APP_EXIT:
        close();
        break;
    default:
        break;
    }
}

void CMainFrame::PostCommand(int id) {
    QMetaObject::invokeMethod(this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

void CMainFrame::ActivateFrame() {
    if (m_firstActivationDone) return;
    m_firstActivationDone = true;
    LoadSettingsOnFirstActivation();
    CreateBars();
    BuildMenus();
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
    DestroyFrame();
    QMainWindow::closeEvent(event);
}

void CMainFrame::DestroyFrame() {
    if (m_destroyed) return;
    m_destroyed = true;
    SaveSettings();
}
