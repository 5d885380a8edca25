#include "core/gui/FileTypeSelector.h"
#include "core/gui/FolderDialog.h"
#include "core/gui/QtFileDialogProvider.h"

#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

void OnFileDialog(std::function<void(QFileDialog*)> fn) {
    qvguitest::Later([fn] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        fn(dialog);
    });
}

std::string Canonical(const std::string& path) { return fs::weakly_canonical(path).string(); }

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvguitest::EnsureApplication();
        dir = qvtest::MakeTempDir("dialogs").string();
        qvtest::WriteFileBytes(fs::path(dir) / "a.qvt", "x");
        fs::create_directories(fs::path(dir) / "sub" / "deeper");
        SetFileDialogProvider(&provider);
    }
    void TearDown() override { SetFileDialogProvider(nullptr); }

    std::string dir;
    QtFileDialogProvider provider;
};

TEST_F(FileDialogsTest, PromptForFileNameOpensAtThePathWithTheCallersFilterAndExtension) {
    static const char kFilter[] = "Templates(*.qvt;*.qvd)\0*.qvt;*.qvd\0All Files(*.*)\0*.*\0";
    QStringList filters;
    QString folder, name;
    QFileDialog::AcceptMode mode{};
    QFileDialog::FileMode fileMode{};
    OnFileDialog([&](QFileDialog* d) {
        filters = d->nameFilters();
        folder = d->directory().absolutePath();
        mode = d->acceptMode();
        fileMode = d->fileMode();
        if (auto* edit = d->findChild<QLineEdit*>()) name = edit->text();
        d->selectFile(QString::fromStdString(dir + "/a.qvt"));
        static_cast<QDialog*>(d)->accept();
    });
    std::string chosen = PromptForFileName(dir + "/old.qvd", "Open template", kFilter, 1, ".qvt", 0);
    EXPECT_EQ(Canonical(chosen), Canonical(dir + "/a.qvt"));
    EXPECT_EQ(filters, (QStringList{"Templates(*.qvt;*.qvd) (*.qvt *.qvd)", "All Files(*.*) (*.*)"}));
    EXPECT_EQ(Canonical(folder.toStdString()), Canonical(dir));
    EXPECT_EQ(name, "old.qvt");
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(fileMode, QFileDialog::ExistingFile);
}

// Qt keeps a file dialog's history in QtProject.conf below the home folder:
// a test's goes below its own root, never into the user's.
TEST_F(FileDialogsTest, TheDialogsHistoryStaysBelowTheTestsRoot) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::filesystem::path usersConf = std::filesystem::path(user->pw_dir) / ".config" / "QtProject.conf";
    const std::string usersBefore = qvtest::ReadFileBytes(usersConf);
    qvtest::WriteFileBytes(dir + "/b.qvt", "x");
    OnFileDialog([&](QFileDialog* d) {
        d->selectFile(QString::fromStdString(dir + "/b.qvt"));
        static_cast<QDialog*>(d)->accept();
    });
    PromptForFileName(dir + "/b.qvt", "Open template", "Templates(*.qvt)\0*.qvt\0", 1, ".qvt", 0);
    EXPECT_EQ(qvtest::ReadFileBytes(usersConf), usersBefore);
    const std::string ours = qvtest::ReadFileBytes(qvtest::TestRoot() / "home" / ".config" / "QtProject.conf");
    EXPECT_NE(ours.find("lastVisited"), std::string::npos) << ours;
}

TEST_F(FileDialogsTest, CancelledFileDialogKeepsThePathOrGivesEmpty) {
    for (int emptyOnCancel : {0, 1}) {
        bool overwriteAsked = false;
        OnFileDialog([&](QFileDialog* d) {
            overwriteAsked = !d->testOption(QFileDialog::DontConfirmOverwrite);
            EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
            d->reject();
        });
        std::string path = dir + "/report.txt";
        std::string chosen = PromptForFileName(path, "Save", nullptr, 0, nullptr, emptyOnCancel);
        EXPECT_EQ(chosen, emptyOnCancel ? std::string() : path);
        EXPECT_TRUE(overwriteAsked);
    }
}

TEST_F(FileDialogsTest, FolderDialogPreselectsChoosesAndCancels) {
    const std::string sub = dir + "/sub";
    {
        // A Windows-style path is preselected too; choosing gives outcome 1.
        CFolderDialog2 dlg("ESRI GDB Directory Browse", (dir + "\\sub").c_str(), nullptr,
                           BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
        QString opened;
        QString title;
        OnFileDialog([&](QFileDialog* d) {
            opened = d->directory().absolutePath();
            title = d->windowTitle();
            d->selectFile(QString::fromStdString(sub + "/deeper"));
            static_cast<QDialog*>(d)->accept();
        });
        EXPECT_EQ(dlg.DoModal(), kFolderChosen);
        EXPECT_EQ(Canonical(opened.toStdString()), Canonical(sub));
        EXPECT_EQ(title, "ESRI GDB Directory Browse");
        EXPECT_EQ(Canonical(dlg.GetFolderPath()), Canonical(sub + "/deeper"));
        EXPECT_EQ(dlg.GetStatusText(), "");  // no BIF_STATUSTEXT: nothing shown
    }
    {
        CFolderDialog2 dlg(nullptr, nullptr, nullptr, 0);
        OnFileDialog([](QFileDialog* d) { d->reject(); });
        EXPECT_EQ(dlg.DoModal(), kFolderCancelled);
        EXPECT_EQ(dlg.GetFolderPath(), "");
    }
}

TEST_F(FileDialogsTest, FolderDialogStatusTextAndInvalidNames) {
    const std::string sub = dir + "/sub";
    CFolderDialog2 dlg("Pick", dir.c_str(), nullptr, BIF_STATUSTEXT | BIF_EDITBOX);
    bool openAfterBadName = false;
    std::string status;
    OnFileDialog([&](QFileDialog* d) {
        d->selectFile(QString::fromStdString(dir + "/no such folder"));
        static_cast<QDialog*>(d)->accept();  // refused: the browser stays open
        openAfterBadName = d->isVisible();
        emit d->currentChanged(QString::fromStdString(sub));
        status = dlg.GetStatusText();
        d->reject();
    });
    EXPECT_EQ(dlg.DoModal(), kFolderCancelled);
    EXPECT_TRUE(openAfterBadName);
    EXPECT_EQ(status, sub);
}

TEST_F(FileDialogsTest, BrowseForFolderGoesThroughTheProvider) {
    OnFileDialog([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Select Folder");
        d->selectFile(QString::fromStdString(dir + "/sub"));
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(Canonical(BrowseForFolder(dir, nullptr, nullptr)), Canonical(dir + "/sub"));
}

TEST_F(FileDialogsTest, FileTypeSelectorOpensOnExcelAndReturnsTheChosenType) {
    CFileTypeSelector dlg;
    bool excelChecked = false;
    QString caption;
    qvguitest::Later([&] {
        caption = dlg.windowTitle();
        excelChecked = static_cast<QRadioButton*>(dlg.GetDlgItem(1836))->isChecked();
        static_cast<QRadioButton*>(dlg.GetDlgItem(1838))->click();
        static_cast<QPushButton*>(dlg.GetDlgItem(IDOK))->click();
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_TRUE(excelChecked);
    EXPECT_EQ(caption, "File type selector");
    EXPECT_EQ(dlg.m_selectedType, 2);
    EXPECT_EQ(dlg.GetItemText(1837), "Comma delimited text");
    // OK lower right, Cancel lower left.
    EXPECT_GT(dlg.GetDlgItem(IDOK)->x(), dlg.GetDlgItem(IDCANCEL)->x());
}

}  // namespace
