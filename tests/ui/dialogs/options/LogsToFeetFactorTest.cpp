// The "Logs to feet factor" through both dialogs that edit it: a factor
// typed as 16.5 is kept as 165 by either (tenths of a foot), shown as 16.5
// the next time, and is the factor a new plot takes, so two logs typed as
// a height are 33 feet.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <functional>
#include <string>
#include <vector>

#include "core/ListHelpers.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/commands/OptionDialogCommands.h"
#include "document/model/MainFrameLink.h"
#include "platform/SettingsStore.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "tests/ui/dialogs/options/OutputOptionsTestSupport.h"
#include "ui/dialogs/options/AdvancedComputationsDlg.h"
#include "ui/dialogs/options/OutputOptionsDlgs.h"

namespace {

using qvguitest::Later;

struct FactorDialog {
    const char* name;
    int field;  // the factor's edit
    std::function<int(CQuorvelDoc&)> run;
};

const std::vector<FactorDialog>& Dialogs() {
    static const std::vector<FactorDialog> dialogs = {
        {"output, display and compute options", COutDlg::kLogsToFeet,
         [](CQuorvelDoc& doc) { return doc.EditOutputOptions(); }},
        {"misc. computation options", CAdavncedComputations::IDC_LOGS_TO_FEET,
         [](CQuorvelDoc& doc) { return EditMiscComputationOptions(doc); }},
    };
    return dialogs;
}

struct LogsToFeetFactor : qvtest::OutputOptionsDialogTest {
    void SetUp() override {
        OutputOptionsDialogTest::SetUp();
        OptionDialogs().CAdavncedComputations = [] { return MakeAdavncedComputations(); };
        doc->ResetDocumentDefaults(0);
    }
    void TearDown() override {
        OptionDialogs().CAdavncedComputations = nullptr;
        OutputOptionsDialogTest::TearDown();
    }
    // Types text into the factor's edit of the modal dialog (empty: leaves
    // it) and confirms; shown receives what the edit showed first.
    static void TypeAndConfirm(int field, const std::string& text, std::string* shown) {
        Later([field, text, shown] {
            auto* dlg = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            *shown = dlg->GetItemText(field);
            if (!text.empty()) static_cast<QLineEdit*>(dlg->GetDlgItem(field))->setText(QString::fromStdString(text));
            dlg->OnCommand(IDOK);
            if (dlg->isVisible()) dlg->OnCommand(IDCANCEL);
        });
    }
};

TEST_F(LogsToFeetFactor, EveryDialogKeepsTheTenth) {
    for (const FactorDialog& d : Dialogs()) {
        frame.LogsToFeet = 160;
        std::string shown;
        TypeAndConfirm(d.field, "16.5", &shown);
        ASSERT_EQ(d.run(*doc), static_cast<int>(IDOK)) << d.name << ": " << presenter.LastText();
        EXPECT_EQ(shown, "16") << d.name;
        EXPECT_EQ(frame.LogsToFeet, 165) << d.name;
        EXPECT_EQ(CSettingsStore::ForRunMode(RunMode).GetInt("Options", "LogsToFeet", 0), 165) << d.name;

        // Shown again as typed, and an unchanged OK keeps it.
        TypeAndConfirm(d.field, "", &shown);
        ASSERT_EQ(d.run(*doc), static_cast<int>(IDOK)) << d.name;
        EXPECT_EQ(shown, "16.5") << d.name;
        EXPECT_EQ(frame.LogsToFeet, 165) << d.name;

        // A new plot takes the factor, and a height typed in logs goes by it.
        doc->LogsToFeetEnabled = 1;
        doc->SpecialConvention = 0;
        doc->InitNewPlotHeader(1);
        EXPECT_EQ(doc->LogsToFeetFactor, 165) << d.name;
        EXPECT_DOUBLE_EQ(ConvertLogsToFeet(2.0, 8, doc->LogsToFeetFactor / 10.0, 1), 33.0) << d.name;
    }
    // Tenths as typed, the nearest tenth of a float's digits, and the limits.
    EXPECT_EQ(LogsToFeetSetting(16.5), 165);
    EXPECT_EQ(LogsToFeetSetting(static_cast<double>(16.3f)), 163);
    EXPECT_EQ(LogsToFeetSetting(32.0), 320);
    EXPECT_EQ(LogsToFeetSetting(0.0), 0);
}

}  // namespace
