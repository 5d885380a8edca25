// The imported profile manager offscreen on a shared profile store in a
// fresh folder: the list, a delete that asks first when later profiles would
// be renumbered, a replacement parsed before the store is touched, and Add at
// the limit.
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/QuietMessageBox.h"
#include "document/stores/ProfileStore.h"
#include "document/stores/SideStoreFiles.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/volumes/ProfileManagerDlg.h"

namespace {

using qvguitest::Later;
using P = CEditProfileList;

std::string ProfileText(const std::string& name) { return name + "\n3 2\n1.5 2.5\n3.5 4.5\n0 1 0 1 0 1\n"; }

struct ProfileManagerTest : qvtest::DocumentDialogTest {
    qvtest::FixedFileChooser chooser;

    void Store(const std::vector<std::string>& names) {
        for (const std::string& n : names) {
            const std::string path = (folders.appData / (n + ".lfq")).string();
            qvtest::WriteFileBytes(path, ProfileText(n));
            ASSERT_EQ(ImportProfileFile(*doc, path), 0);
        }
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        EXPECT_TRUE(ReadStoredProfileNames(names));
        return names;
    }
    int Run(P& dlg, std::function<void()> script) {
        dlg.document = doc.get();
        Later([&dlg, script] {
            script();
            if (dlg.isVisible()) dlg.OnCommand(1);
        });
        return dlg.DoModal();
    }
    static void Choose(P& dlg, int index) { static_cast<QComboBox*>(dlg.GetDlgItem(P::kListId))->setCurrentIndex(index); }
};

TEST_F(ProfileManagerTest, DeletingAsksFirstWhenLaterProfilesWouldBeRenumbered) {
    Store({"First", "Second", "Third"});
    struct Case {
        const char* what;
        int index;
        int answer;
        bool mentionsMove;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"refused", 0, static_cast<int>(IDNO), true, {"First", "Second", "Third"}},
        {"first of three", 0, static_cast<int>(IDYES), true, {"Second", "Third"}},
        {"the last one", 1, static_cast<int>(IDYES), false, {"Second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.Clear();
        presenter.QueueAnswer(c.answer);
        P dlg;
        Run(dlg, [&] {
            if (std::string(c.what) == "first of three")
                dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("ProfileManager.png")));
            Choose(dlg, c.index);
            dlg.OnDelete();
        });
        ASSERT_GE(presenter.Count(), 1u);
        const std::string& question = presenter.Boxes()[0].text;
        EXPECT_NE(question.find("Delete the profile function " + std::to_string(1000 + c.index)), std::string::npos);
        EXPECT_EQ(question.find("move down one number") != std::string::npos, c.mentionsMove);
        EXPECT_EQ(Names(), c.after);
    }
}

TEST_F(ProfileManagerTest, ReplaceParsesFirstAndKeepsTheProfilesNumber) {
    Store({"First", "Second", "Third"});
    const std::string broken = (folders.appData / "broken.lfq").string();
    qvtest::WriteFileBytes(broken, "Broken\n3 2\n1 2\n3 4\n0 1 0\n");
    const std::string good = (folders.appData / "new.lfq").string();
    qvtest::WriteFileBytes(good, ProfileText("Replacement"));
    struct Case {
        const char* what;
        std::string path;
        std::vector<std::string> after;
        const char* message;
    };
    const Case cases[] = {
        {"cancelled", "", {"First", "Second", "Third"}, ""},
        {"ends early", broken, {"First", "Second", "Third"}, "Error reading ASCII file"},
        {"good", good, {"First", "Replacement", "Third"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.Clear();
        chooser.path = c.path;
        P dlg;
        Run(dlg, [&] {
            Choose(dlg, 1);
            dlg.OnReplace();
            EXPECT_EQ(dlg.selection, 1);
        });
        EXPECT_EQ(Names(), c.after);
        EXPECT_EQ(presenter.LastText(), c.message);
    }
}

TEST_F(ProfileManagerTest, AddIsRefusedAtNinetyNineProfiles) {
    std::vector<std::string> many;
    for (int i = 0; i < kMaxImportedProfiles; ++i) many.push_back("P" + std::to_string(i));
    Store(many);
    chooser.path = (folders.appData / "P0.lfq").string();
    P dlg;
    Run(dlg, [&] {
        EXPECT_EQ(dlg.listedCount, kMaxImportedProfiles);
        dlg.OnAdd();
    });
    EXPECT_EQ(presenter.LastText(), "The Maximum number of profiles allowed has been exceeded.");
    EXPECT_TRUE(chooser.requests.empty());
    EXPECT_EQ(Names().size(), std::size_t(kMaxImportedProfiles));
}

}  // namespace
