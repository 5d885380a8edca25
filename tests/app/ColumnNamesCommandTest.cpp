// The view's column-name commands edit the document's column settings of
// their grid and mark the document modified on OK.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "app/QuorvelView.h"
#include "core/QuietMessageBox.h"
#include "document/model/QuorvelDoc.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/document/ScratchTestSupport.h"
#include "ui/dialogs/entry/ColumnNamesDlg.h"

namespace {

TEST(ColumnNamesCommand, StumpNamesGoToTheStumpSet) {
    qvguitest::AppGuard app;
    qvtest::InstanceFolders folders;
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->SetModifiedFlag(false);
    CQuorvelView view;
    view.SetDocument(doc.get());
    qvguitest::Later([] {
        auto* dialog = dynamic_cast<CColumumNames*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Grid().SetRow(4);
        dialog->Grid().SetCol(CColumumNames::kUse);
        dialog->Grid().SetText("1");
        dialog->Grid().SetCol(CColumumNames::kNewName);
        dialog->Grid().SetText("StumpHt");
        dialog->OnCommand(IDOK);
    });
    view.OnViewCommand(ID_STUMP_COLUMN_NAMES);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->StumpColumnNames[3], "StumpHt\tsht");
    EXPECT_EQ(doc->StandardColumnNames[3], "");
    EXPECT_EQ(doc->ColumnSettingBytes[5][3], 3) << "the stump set's flags";
}

}  // namespace
