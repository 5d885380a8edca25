#include "tests/app/AppTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>

#include "app/AboutDlg.h"
#include "app/LogoWnd.h"
#include "app/MainFrame.h"
#include "app/ProjectStartupDlg.h"

namespace {

using qvapptest::App;

void SaveScreenshot(QWidget& w, const std::string& name) {
    std::filesystem::create_directories(QV_SCREENSHOT_DIR);
    EXPECT_TRUE(w.grab().save(QString::fromStdString(std::string(QV_SCREENSHOT_DIR) + "/" + name)));
}

void Click(CDialog& dialog, int id) { static_cast<QAbstractButton*>(dialog.GetDlgItem(id))->click(); }

class StartupDialog : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        frame_ = std::make_unique<CMainFrame>(nullptr);
        frame_->Settings().ShowSTDlg = 1;
        frame_->show();
    }
    std::unique_ptr<CMainFrame> frame_;
};

// Runs the dialog modally, acting on it once it shows.
int RunDialog(CProjectStartupDlg& dialog, std::function<void()> act) {
    QTimer::singleShot(0, [&] { act(); });
    return dialog.DoModal();
}

TEST_F(StartupDialog, OpensWithNoActionAndTheFramesSetting) {
    CProjectStartupDlg dialog(frame_.get());
    RunDialog(dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Welcome to Quorvel!");
        EXPECT_EQ(dialog.GetCheck(CProjectStartupDlg::IDC_NO_ACTION), 1);
        EXPECT_EQ(dialog.GetCheck(CProjectStartupDlg::IDC_SHOW_AT_STARTUP), 1);
        SaveScreenshot(dialog, "ProjectStartupDlg.png");
        Click(dialog, IDCANCEL);
    });
}

TEST_F(StartupDialog, CancelKeepsTheSettingAndOkStoresIt) {
    {
        CProjectStartupDlg dialog(frame_.get());
        EXPECT_EQ(RunDialog(dialog, [&] {
                      Click(dialog, CProjectStartupDlg::IDC_SHOW_AT_STARTUP);
                      Click(dialog, IDCANCEL);
                  }),
                  static_cast<int>(IDCANCEL));
        EXPECT_EQ(frame_->Settings().ShowSTDlg, 1);
    }
    CProjectStartupDlg dialog(frame_.get());
    EXPECT_EQ(RunDialog(dialog, [&] {
                  Click(dialog, CProjectStartupDlg::IDC_SHOW_AT_STARTUP);
                  Click(dialog, IDOK);
              }),
              static_cast<int>(IDOK));
    EXPECT_EQ(frame_->Settings().ShowSTDlg, 0);
    // The frame writes it to the settings when its window goes away.
    frame_->DestroyFrame();
    EXPECT_EQ(CQuorvelApp::GetSettingInt("Options", "ShowSTDlg", -1), 0);
}

TEST_F(StartupDialog, ExitClosesTheFrameAfterTheDialog) {
    CProjectStartupDlg dialog(frame_.get());
    RunDialog(dialog, [&] {
        Click(dialog, CProjectStartupDlg::IDC_EXIT_PROGRAM);
        Click(dialog, IDOK);
    });
    // The command was posted: the frame is still there until the loop runs it.
    EXPECT_TRUE(frame_->isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(frame_->isVisible());
    EXPECT_TRUE(frame_->Destroyed());
}

TEST_F(StartupDialog, NoActionPostsNothing) {
    CProjectStartupDlg dialog(frame_.get());
    RunDialog(dialog, [&] { Click(dialog, IDOK); });
    QApplication::processEvents();
    EXPECT_TRUE(frame_->isVisible());
    EXPECT_EQ(dialog.m_initialAction, 0);
}

TEST(AboutBox, ShowsTheVersion) {
    App();
    CAboutDlg about;
    about.Create();
    EXPECT_EQ(about.windowTitle(), "About Quorvel");
    EXPECT_EQ(about.GetItemText(-2), kProgramVersionLine);
    SaveScreenshot(about, "AboutDlg.png");
    about.close();
}

TEST(Splash, SizeFollowsTheScreenUpTo640By480) {
    EXPECT_EQ(SplashSizeForScreen(QSize(1920, 1080)), QSize(640, 480));
    EXPECT_EQ(SplashSizeForScreen(QSize(600, 400)), QSize(600, 400));
    App();
    CLogoWnd splash(640, 480);
    EXPECT_EQ(splash.geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(splash.PictureRect(), QRect(104, 99, 432, 282));
    SaveScreenshot(splash, "LogoWnd.png");
}

TEST(Splash, LinesAreInABoldScriptFace) {
    App();
    for (int height : {60, 30}) {
        const QFont font = SplashFont(height);
        EXPECT_EQ(font.styleHint(), QFont::Cursive) << height;
        EXPECT_TRUE(font.bold()) << height;
        EXPECT_FALSE(font.italic() || font.underline() || font.strikeOut()) << height;
        EXPECT_EQ(font.pixelSize(), height);
    }
}

}  // namespace
