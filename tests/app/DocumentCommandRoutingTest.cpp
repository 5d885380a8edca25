// The window's router sends document commands through the document's
// command table, and the run check asks the document's cruise parameters.
#include "tests/app/AppTestSupport.h"

#include <memory>

#include "app/MainFrame.h"
#include "app/QuorvelView.h"
#include "app/RunDriver.h"
#include "document/DocumentDialogs.h"
#include "document/DocumentFile.h"
#include "document/QuorvelDoc.h"
#include "document/StratifyOptions.h"
#include "platform/SettingsStore.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using qvapptest::App;

class DocumentCommandRoutingTest : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(App().SettleFoldersAndInstance());
        doc_ = std::make_unique<CQuorvelDoc>();
        doc_->ResetDocumentDefaults(0);
    }
    void TearDown() override {
        SettingsLocked = 0;
        doc_.reset();
        StartupTest::TearDown();
    }
    std::unique_ptr<CQuorvelDoc> doc_;
    qvtest::RecordingPresenter presenter_;
};

TEST_F(DocumentCommandRoutingTest, TheRouterAsksTheDocumentsRulesAndRunsItsBodies) {
    CMainFrame frame(nullptr);
    CCommandRouter& router = frame.Router();
    EXPECT_FALSE(router.IsEnabled(32806));  // no document
    frame.SetDocument(doc_.get());
    doc_->PlotCount = 0;
    EXPECT_EQ(router.OwnerOf(32808), CCommandRouter::Document);
    EXPECT_FALSE(router.IsEnabled(32808));
    EXPECT_TRUE(router.IsEnabled(32807));
    SettingsLocked = 1;
    EXPECT_FALSE(router.IsEnabled(32792));
    EXPECT_TRUE(router.IsEnabled(32806));
    SettingsLocked = 0;
    EXPECT_TRUE(router.IsEnabled(32792));

    qvtest::ScriptedFactory<ICruisDlg> dialog(DialogFactories().CCruisDlg,
                                              [](ICruisDlg&) { return static_cast<int>(IDCANCEL); });
    EXPECT_TRUE(router.Route(32806));
    EXPECT_EQ(dialog.opened, 1);
    // A command that is greyed is not run.
    doc_->AlternateMeasurement = 0;
    qvtest::ScriptedFactory<ITractDlg> tract(DialogFactories().CTractDlg,
                                             [](ITractDlg&) { return static_cast<int>(IDOK); });
    EXPECT_FALSE(router.Route(32892));
    EXPECT_EQ(tract.opened, 0);
    frame.SetDocument(nullptr);
}

TEST_F(DocumentCommandRoutingTest, TheRunCheckOpensTheCruiseParametersUntilAPrecisionIsSet) {
    CRunDriver driver;
    driver.SetDocument(doc_.get());
    doc_->DbhPrecision = 999;
    int answer = static_cast<int>(IDOK);
    qvtest::ScriptedFactory<ICruisDlg> dialog(DialogFactories().CCruisDlg, [&](ICruisDlg& d) {
        if (dialog.opened == 2) d.dbhPrecisionIndex = 1;
        return answer;
    });
    EXPECT_EQ(driver.RequireDbhPrecision(), 1001);
    EXPECT_EQ(dialog.opened, 2);
    // Cancel ends the check without a precision.
    doc_->DbhPrecision = 999;
    answer = static_cast<int>(IDCANCEL);
    EXPECT_EQ(driver.RequireDbhPrecision(), 999);
    EXPECT_EQ(dialog.opened, 3);
    driver.SetDocument(nullptr);
}

TEST_F(DocumentCommandRoutingTest, TheViewLoadsTheStratificationOptionsWithItsFirstDocumentOnly) {
    CSettingsStore store(SettingsScope::User);
    store.WriteString("Options", "StratifyOptions", "80 ");
    StratifyOptions = StratifyOptionSet::ProgramStart();
    CQuorvelView view;
    view.SetDocument(doc_.get());
    EXPECT_EQ(StratifyOptions[StratConfidencePercent], 80u);
    store.WriteString("Options", "StratifyOptions", "70 ");
    view.SetDocument(doc_.get());
    EXPECT_EQ(StratifyOptions[StratConfidencePercent], 80u);
    view.SetDocument(nullptr);
    StratifyOptions = StratifyOptionSet::ProgramStart();
}

}  // namespace
