// The cruise file list offscreen: entries sorted, exact duplicates kept out
// by browsing, list files saved and appended back (blanks, commas inside
// paths and after them), unreadable and unwritable list files reported with
// the list unchanged, the checks of each mode on OK, and the starting folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/FileDialogs.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/file/DocumentFile.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/ui/dialogs/ScriptedFileDialogs.h"
#include "ui/dialogs/cruise/StrataListDlg.h"

namespace {

namespace fs = std::filesystem;
using qvguitest::Later;
using S = CStrataList;

struct StrataListDialog : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
    qvtest::ScriptedFiles files;
    fs::path dir = fs::temp_directory_path() / ("strata-list-" + std::to_string(::getpid()));
    std::string savedRoot = DocumentRoot;
    int savedSubDirs = InforceSubDirs;
    std::vector<std::string> headerChecked;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        DocumentRoot = dir.string();
        InforceSubDirs = 1;
        // Documents pass the header check unless their name says "bad";
        // templates pass the kind check when named ".qve".
        SetDocumentFileChecks({[this](const std::string& p) {
                                   headerChecked.push_back(p);
                                   return p.find("bad") == std::string::npos ? 1 : 0;
                               },
                               [](const std::string& p) { return p.size() > 4 && p.substr(p.size() - 4) == ".qve"; }});
    }
    void TearDown() override {
        SetDocumentFileChecks({});
        DocumentRoot = savedRoot;
        InforceSubDirs = savedSubDirs;
        fs::remove_all(dir);
    }
    std::string Touch(const std::string& name) {
        const fs::path p = dir / name;
        std::ofstream(p) << "x";
        return p.string();
    }
    static std::vector<std::string> Shown(S& dlg) {
        std::vector<std::string> shown;
        auto* box = qobject_cast<QListWidget*>(dlg.GetDlgItem(S::IDC_LIST));
        for (int i = 0; i < box->count(); ++i) shown.push_back(box->item(i)->text().toStdString());
        return shown;
    }
};

TEST_F(StrataListDialog, SortsShowsCountAndKeepsExactDuplicatesOut) {
    std::vector<std::string> list{"/d/b.qvd", "/d/C.qvd", "/d/a.qvd", "/d/not-shown.qvd"};
    S dlg;
    dlg.m_list = &list;
    dlg.m_count = 3;
    files.answers.push_back({"/d/a.qvd", "/d/A.qvd", "/d/B2.qvd"});
    Later([&] {
        EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"/d/a.qvd", "/d/b.qvd", "/d/C.qvd"}));
        EXPECT_FALSE(dlg.IsItemVisible(S::IDC_TEMPLATE_PATH));
        dlg.OnCommand(S::IDC_BROWSE_FILES);
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("StrataList.png")));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(list, (std::vector<std::string>{"/d/A.qvd", "/d/a.qvd", "/d/b.qvd", "/d/B2.qvd", "/d/C.qvd"}));
    EXPECT_EQ(dlg.m_count, 5);
    ASSERT_EQ(files.seen.size(), 1u);
    EXPECT_EQ(files.seen[0].title, "Ostrand Solutions Quorvel Document Selector");
    EXPECT_EQ(files.seen[0].initialFolder, dir.string() + "/Qvd_Docs");
    EXPECT_EQ(files.seen[0].filters.front().second, "*.qvd;*.qvt");
}

TEST_F(StrataListDialog, StartingFolderAndFilterByMode) {
    struct Case {
        int mode, subDirs, button;
        const char* folder;
        const char* pattern;
    };
    const Case cases[] = {
        {0, 0, S::IDC_BROWSE_FILES, "", "*.qvd;*.qvt"},
        {1, 1, S::IDC_BROWSE_FILES, "/Qve_DocsTemplate", "*.qve"},
        {2, 1, S::IDC_BROWSE_FILES, "/Qvr_PDRExportImport", "*.qvr;*.txt"},
        {2, 1, S::IDC_APPEND_LIST, "/Txt_Misc", "*.txt;*.dat"},
        {0, 0, S::IDC_SAVE_LIST, "", "*.txt;*.dat"},
    };
    for (const Case& c : cases) {
        InforceSubDirs = c.subDirs;
        files.seen.clear();
        std::vector<std::string> list;
        S dlg;
        dlg.m_list = &list;
        dlg.m_mode = c.mode;
        Later([&] {
            dlg.OnCommand(c.button);
            dlg.OnCommand(IDCANCEL);
        });
        dlg.DoModal();
        ASSERT_EQ(files.seen.size(), 1u);
        EXPECT_EQ(files.seen[0].initialFolder, dir.string() + c.folder) << c.mode << " " << c.button;
        EXPECT_EQ(files.seen[0].filters.front().second, c.pattern) << c.mode << " " << c.button;
        EXPECT_EQ(dlg.m_mode, c.mode) << "the mode comes back after a list-file button";
    }
}

TEST_F(StrataListDialog, ListFileRoundTripWithBlanksAndCommas) {
    const std::string withComma = Touch("north, 2024.qvd");
    const std::string plain = Touch("south.qvd");
    const std::string listFile = (dir / "list.txt").string();
    std::vector<std::string> list{withComma, plain};
    {
        S dlg;
        dlg.m_list = &list;
        dlg.m_count = 2;
        files.answers.push_back({listFile});
        Later([&] {
            dlg.OnCommand(S::IDC_SAVE_LIST);
            dlg.OnCommand(IDCANCEL);
        });
        dlg.DoModal();
    }
    std::ifstream in(listFile, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, withComma + "\r\n" + plain + "\r\n");

    // A hand-made list: blanks around, a blank line, a comment after a comma.
    const std::string handMade = (dir / "hand.txt").string();
    std::ofstream(handMade, std::ios::binary) << "   " << plain << ", stand 4\r\n\r\n  \n/x/gone.qvd,more\n";
    std::vector<std::string> target{plain};
    S dlg;
    dlg.m_list = &target;
    dlg.m_count = 1;
    dlg.m_mode = 2;
    files.answers.push_back({listFile});
    files.answers.push_back({handMade});
    Later([&] {
        dlg.OnCommand(S::IDC_APPEND_LIST);
        dlg.OnCommand(S::IDC_APPEND_LIST);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    // Appended entries are not tested for duplicates.
    std::vector<std::string> expected{plain, withComma, plain, plain, "/x/gone.qvd"};
    std::sort(expected.begin(), expected.end(), StrataListLess);
    EXPECT_EQ(target, expected);
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(StrataListDialog, UnreadableAndUnwritableListFilesAreReported) {
    const std::string blocker = Touch("plain-file");
    std::vector<std::string> list{"/d/a.qvd"};
    S dlg;
    dlg.m_list = &list;
    dlg.m_count = 1;
    dlg.m_mode = 2;
    files.answers.push_back({dir.string()});             // a folder cannot be read as a list
    files.answers.push_back({blocker + "/list.txt"});    // nothing can be created below a file
    std::vector<std::string> messages;
    Later([&] {
        dlg.OnCommand(S::IDC_APPEND_LIST);
        messages.push_back(presenter.LastText());
        EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"/d/a.qvd"}));
        dlg.OnCommand(S::IDC_SAVE_LIST);
        messages.push_back(presenter.LastText());
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(messages, (std::vector<std::string>{"The file list " + dir.string() + " cannot be read.",
                                                  "The file list could not be saved to " + blocker +
                                                      "/list.txt."}));
    EXPECT_EQ(list, (std::vector<std::string>{"/d/a.qvd"}));
}

TEST_F(StrataListDialog, SaveLeavesAnEarlierListWhenItFails) {
    EXPECT_TRUE(WriteFileList((dir / "keep.txt").string(), {"/a", "/b\r\n"}));
    std::ifstream in(dir / "keep.txt", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "/a\r\n/b\r\n");
    EXPECT_FALSE(WriteFileList((dir / "keep.txt" / "x").string(), {"/c"}));
    // Writing over a folder fails at the rename; the folder stays and no temporary is left.
    fs::create_directories(dir / "folder" / "inside");
    EXPECT_FALSE(WriteFileList((dir / "folder").string(), {"/c"}));
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().extension(), e.is_directory() ? "" : ".txt") << e.path();
}

TEST_F(StrataListDialog, OkChecksByModeAndCancelKeepsTheCallersList) {
    struct Case {
        int mode;
        std::vector<std::string> entries;
        std::string templatePath;
        std::string message;  // empty: accepted
    };
    const Case cases[] = {
        {0, {}, "", "At least one cruise is required in the list."},
        {0, {"/d/a.qvd", "/d/bad.qvd", "/d/c-bad.qvd"}, "", "The file /d/bad.qvd is not a valid Quorvel document."},
        {2, {"/d/bad.txt"}, "", ""},
        {1, {"/d/t.qve"}, "", ""},
        {1, {"/d/t.qvd"}, "", "The file /d/t.qvd is not a valid Quorvel document."},
        {-10, {"/d/a.qvd"}, "", "The replacement template was not specified."},
        {-10, {"/d/a.qvd"}, "/d/bad.qvt", "Invalid Quorvel template."},
        {-10, {"/d/a.qvd"}, "/d/good.qvt", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list = c.entries;
        const std::vector<std::string> before = list;
        presenter.Clear();
        S dlg;
        dlg.m_list = &list;
        dlg.m_count = static_cast<int>(list.size());
        dlg.m_mode = c.mode;
        Later([&] {
            EXPECT_EQ(dlg.IsItemVisible(S::IDC_TEMPLATE_PATH), c.mode == -10);
            dlg.SetItemText(S::IDC_TEMPLATE_PATH, c.templatePath);
            dlg.OnCommand(IDOK);
            if (dlg.isVisible()) dlg.OnCommand(IDCANCEL);
        });
        const int result = dlg.DoModal();
        EXPECT_EQ(presenter.LastText(), c.message) << c.mode;
        EXPECT_EQ(result, c.message.empty() ? static_cast<int>(IDOK) : static_cast<int>(IDCANCEL)) << c.mode;
        EXPECT_EQ(list, before) << c.mode;
    }
}

// A template chosen with "Browse " is shown in its edit, so that OK, which
// takes the edit's text, keeps the choice; a cancelled browse keeps the old path.
TEST_F(StrataListDialog, BrowsedTemplateSurvivesOk) {
    auto command = MakeStrataList();
    command->list = {"/d/a.qvd"};
    command->count = 1;
    command->mode = -10;
    command->templatePath = "/d/old.qvt";
    files.answers.push_back({""});
    files.answers.push_back({"/d/new.qvt"});
    Later([&] {
        auto* dlg = static_cast<S*>(QApplication::activeModalWidget());
        dlg->OnCommand(S::IDC_BROWSE_TEMPLATE);
        EXPECT_EQ(dlg->GetItemText(S::IDC_TEMPLATE_PATH), "/d/old.qvt");
        dlg->OnCommand(S::IDC_BROWSE_TEMPLATE);
        EXPECT_EQ(dlg->GetItemText(S::IDC_TEMPLATE_PATH), "/d/new.qvt");
        dlg->OnCommand(IDOK);
    });
    ASSERT_EQ(command->DoModal(), static_cast<int>(IDOK));
    ASSERT_EQ(files.seen.size(), 2u);
    EXPECT_EQ(files.seen[1].title, "Replacement template path name");
    EXPECT_EQ(command->templatePath, "/d/new.qvt");
}

TEST_F(StrataListDialog, DeleteKeyRemovesOnlyASelectedEntry) {
    std::vector<std::string> list{"/d/a.qvd", "/d/b.qvd"};
    S dlg;
    dlg.m_list = &list;
    dlg.m_count = 2;
    Later([&] {
        auto* box = qobject_cast<QListWidget*>(dlg.GetDlgItem(S::IDC_LIST));
        box->clearSelection();
        box->setCurrentRow(-1);
        qvguitest::PressKey(box, Qt::Key_Delete);
        EXPECT_EQ(Shown(dlg).size(), 2u);
        box->setCurrentRow(0);
        qvguitest::PressKey(box, Qt::Key_Delete);
        EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"/d/b.qvd"}));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(list, (std::vector<std::string>{"/d/b.qvd"}));
    EXPECT_EQ(dlg.m_count, 1);
}

TEST_F(StrataListDialog, CommandInterfaceAndStratumSelect) {
    auto command = MakeStrataList();
    command->list = {"/d/z.qvd", "/d/a.qvd"};
    command->count = 2;
    Later([] { static_cast<S*>(QApplication::activeModalWidget())->OnCommand(IDOK); });
    ASSERT_EQ(command->DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(command->list, (std::vector<std::string>{"/d/a.qvd", "/d/z.qvd"}));
    EXPECT_EQ(command->count, 2);

    const std::vector<std::string> names{"North", "South"};
    CStratumSelect select;
    select.m_names = &names;
    EXPECT_EQ(select.windowTitle().toStdString(), "FVS by Stratum Info Editor");
    Later([&] {
        select.grab().save(QString::fromStdString(qvguitest::RenderPath("StratumSelect.png")));
        select.OnCommand(IDOK);
    });
    ASSERT_EQ(select.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(select.m_selected, 0);
}

}  // namespace
