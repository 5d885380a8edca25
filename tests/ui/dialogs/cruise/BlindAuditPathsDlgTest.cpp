// The blind audit paths dialog offscreen: each browse asks for an existing
// QVD under its own title, a cancelled browse keeps the path, and typed
// paths come back after OK but not after Cancel.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/dialogs/DialogTestSupport.h"
#include "tests/ui/dialogs/ScriptedFileDialogs.h"
#include "ui/dialogs/cruise/BlindAuditPathsDlg.h"

namespace {

using qvguitest::Later;
using B = CBlindAuditPaths;

struct BlindAuditPathsDialog : qvtest::DocumentDialogTest {
    qvtest::ScriptedFiles files;
};

TEST_F(BlindAuditPathsDialog, BrowseAndReadBack) {
    B dlg;
    dlg.m_originalPath = "/c/stand.qvd";
    dlg.m_auditPath = "/c/stand_Audit.qvd";
    files.answers = {{"/c/other.qvd"}, {}};
    Later([&] {
        EXPECT_EQ(dlg.GetItemText(B::IDC_AUDIT_PATH), "/c/stand_Audit.qvd");
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("BlindAuditPaths.png")));
        dlg.OnCommand(B::IDC_BROWSE_ORIGINAL);
        dlg.SetItemText(B::IDC_AUDIT_PATH, "/c/typed_Audit.qvd");
        dlg.OnCommand(B::IDC_BROWSE_AUDIT);  // cancelled: the typed path stays
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_originalPath, "/c/other.qvd");
    EXPECT_EQ(dlg.m_auditPath, "/c/typed_Audit.qvd");
    ASSERT_EQ(files.seen.size(), 2u);
    EXPECT_EQ(files.seen[0].title, "Original cruise qvd pathname");
    EXPECT_EQ(files.seen[1].title, "Audit cruise qvd pathname");
    EXPECT_EQ(files.seen[0].filters.front().second, "*.qvd");
    EXPECT_TRUE(files.seen[0].fileMustExist);
    EXPECT_EQ(files.seen[0].initialFileName, "stand.qvd");
}

TEST_F(BlindAuditPathsDialog, CancelKeepsThePaths) {
    B dlg;
    dlg.m_originalPath = "/c/stand.qvd";
    Later([&] {
        dlg.SetItemText(B::IDC_ORIGINAL_PATH, "/c/changed.qvd");
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(dlg.m_originalPath, "/c/stand.qvd");
}

}  // namespace
