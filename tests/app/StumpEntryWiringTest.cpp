// The stump-cruise form in the program: the entry services hand it out for
// stump cruises, and the view's "Hide/Order Grid Columns" command edits the
// stump grid's display settings through its dialog.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/QuorvelView.h"
#include "app/TreeEntryWiring.h"
#include "document/model/MainFrameLink.h"
#include "document/commands/PlotEntry.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/entry/DisplayColumnsDlg.h"
#include "ui/grids/HtInFeetInput.h"
#include "ui/grids/StumpHtInFeetInput.h"

namespace {

using qvguitest::Later;

struct StumpEntryWiringTest : qvtest::DocumentDialogTest {
    MainFrameDocumentSettings frame;
    MainFrameDocumentSettings* savedFrame = nullptr;
    PlotEntryServices services;
    CQuorvelView view;
    void SetUp() override {
        savedFrame = MainFrameSettings;
        MainFrameSettings = &frame;
        doc->ResetDocumentDefaults(0);
        ActiveDocument = doc.get();
        view.SetDocument(doc.get());
        InstallTreeEntryForm(services, {});
        InstallTreeFormViewCommands(view);
    }
    void TearDown() override {
        RemoveTreeEntryForm();
        ActiveDocument = nullptr;
        MainFrameSettings = savedFrame;
    }
};

TEST_F(StumpEntryWiringTest, StumpCruisesGetTheStumpForm) {
    auto stump = services.entryForm(*doc, true);
    EXPECT_NE(dynamic_cast<CStumpHtInFeetInput*>(stump.get()), nullptr);
    EXPECT_EQ(stump->document, doc.get());
    auto standard = services.entryForm(*doc, false);
    EXPECT_NE(dynamic_cast<CHtInFeetInput*>(standard.get()), nullptr);
}

TEST_F(StumpEntryWiringTest, HideOrderColumnsEditsTheStumpSettingsOfAStumpCruise) {
    doc->CruiseType = 3;
    frame.QVSCColumns = 4071;
    std::string title;
    Later([&] {
        auto* dlg = dynamic_cast<CDisplayColumnsSC*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr) << "the stump grid's column dialog";
        dlg->SetCheck(CDisplayColumnsBase::CheckId(3), 1);  // show the stump height
        dlg->OnCommand(IDOK);
    });
    EXPECT_TRUE(view.OnViewCommand(ID_HIDE_ORDER_COLUMNS));
    EXPECT_EQ(frame.QVSCColumns, 4071u | (1u << 3));
    EXPECT_EQ(presenter.LastText(), "For your column order changes to take effect, exit, and re-enter the edit grid.");
}

}  // namespace
