// Tract information, output options, stratification options and the profile
// manager, over scripted dialogs.
#include "core/QuietMessageBox.h"
#include "document/commands/DocumentDialogs.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/settings/StratifyOptions.h"
#include "platform/SettingsStore.h"
#include "tests/document/CommandTestSupport.h"

namespace {

using qvtest::CommandTest;
using qvtest::ScriptedFactory;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

class TractCommandsTest : public CommandTest {};

TEST_F(TractCommandsTest, PreviousModeShowsThePreviousTractAndCopiesNothing) {
    doc->TractId = "Current";
    doc->TractIdAlt = "Before";
    doc->TractAreaAlt = 80.0;
    doc->AlternateMeasurement = 2;
    ScriptedFactory<ITractDlg> dialog(DialogFactories().CTractDlg, [](ITractDlg& d) {
        EXPECT_EQ(d.previous, 1);
        EXPECT_EQ(d.name, "Before");
        EXPECT_EQ(d.landArea, 80.0);
        EXPECT_EQ(d.alternateMeasurementMode, 2);
        d.name = "Changed";
        return kOk;
    });
    doc->EditTractInformation(1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->TractId, "Current");
    EXPECT_EQ(doc->TractIdAlt, "Before");
}

TEST_F(TractCommandsTest, TheCheckBoxIsBitOneAloneAndCancelCopiesNothing) {
    struct Case {
        std::uint16_t flags;
        int shown;
        int answer, ticked;
        std::uint16_t after;
        const char* name;
    };
    const Case cases[] = {
        {0b1011, 1, kOk, 0, 0b1001, "North 40"},
        {0b1001, 0, kOk, 1, 0b1011, "North 40"},
        {0b1001, 0, kCancel, 1, 0b1001, "Old"},
    };
    for (const Case& c : cases) {
        doc->SplitOptions = c.flags;
        doc->TractId = "Old";
        doc->SetModifiedFlag(false);
        ScriptedFactory<ITractDlg> dialog(DialogFactories().CTractDlg, [&](ITractDlg& d) {
            EXPECT_EQ(d.replaceOidWithName, c.shown);
            d.replaceOidWithName = c.ticked;
            d.name = "North 40";
            return c.answer;
        });
        doc->EditTractInformation(0);
        EXPECT_EQ(doc->SplitOptions, c.after);
        EXPECT_EQ(doc->TractId, c.name);
        EXPECT_EQ(doc->IsModified(), c.answer == kOk);
    }
}

class OutputOptionsTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        MainFrameSettings = &frame;
        OutputViewDensityChanged = [this] { ++refreshes; };
    }
    void TearDown() override {
        OutputViewDensityChanged = nullptr;
        CommandTest::TearDown();
    }
    MainFrameDocumentSettings frame;
    int refreshes = 0;
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
};

TEST_F(OutputOptionsTest, ConventionEightIsForcedWhenTheDialogOpensEvenOnCancel) {
    doc->SpecialConvention = 8;
    doc->DbhClassWidthIndex = 3;
    frame.PaperTallyClassWidth = 5;
    ScriptedFactory<IOutDlg> dialog(DialogFactories().COutDlg, [](IOutDlg& d) {
        EXPECT_EQ(d.standTableDbhClassWidth, 1);
        EXPECT_EQ(d.paperTallyClassWidthIndex, 1);
        d.errorSuppression = 1;
        return kCancel;
    });
    doc->EditOutputOptions();
    EXPECT_EQ(doc->DbhClassWidthIndex, 1);
    EXPECT_EQ(frame.PaperTallyClassWidth, 2);
    EXPECT_EQ(frame.ErrorSuppression, 0);
    EXPECT_EQ(store.GetInt("Options", "ErrorSuppression", -1), -1);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(OutputOptionsTest, DependentRulesOnOk) {
    struct Case {
        const char* what;
        int convention;
        std::uint16_t cruiseType;
        int totalBa;
        std::uint16_t logsToFeetEnabled;
        std::int32_t separatePulpwood;
    };
    const Case cases[] = {
        {"convention 4 clears logs to feet", 4, 1, 0, 0, 1},
        {"total ba on a double point clears the pulpwood size", 0, 2, 1, 1, 0},
        {"total ba on a point cruise keeps it", 0, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        doc->LogsToFeetEnabled = 1;
        doc->UseSeparatePwPlot = 1;
        doc->CruiseType = c.cruiseType;
        ScriptedFactory<IOutDlg> dialog(DialogFactories().COutDlg, [&](IOutDlg& d) {
            d.specialConvention = c.convention;
            d.useTotalBaInDoubleSampleRegressions = c.totalBa;
            return kOk;
        });
        doc->EditOutputOptions();
        EXPECT_EQ(doc->LogsToFeetEnabled, c.logsToFeetEnabled) << c.what;
        EXPECT_EQ(doc->UseSeparatePwPlot, c.separatePulpwood) << c.what;
        EXPECT_TRUE(doc->IsModified()) << c.what;
    }
}

TEST_F(OutputOptionsTest, LogsToFeetKeepsTheTenthAndOnlyDensityRefreshesTheView) {
    ScriptedFactory<IOutDlg> dialog(DialogFactories().COutDlg, [](IOutDlg& d) {
        d.logsToFeet = 16.5;
        d.standTableMaxDbh = 40;
        return kOk;
    });
    doc->EditOutputOptions();
    EXPECT_EQ(frame.LogsToFeet, 165);
    EXPECT_EQ(store.GetInt("Options", "LogsToFeet", -1), 165);
    EXPECT_EQ(doc->CompositeTableMaxDbh, 40.0f);
    EXPECT_EQ(refreshes, 0);
    dialog.script = [](IOutDlg& d) {
        EXPECT_EQ(d.logsToFeet, 16.5);
        d.dispCharPerInch = 12;
        return kOk;
    };
    doc->EditOutputOptions();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(store.GetInt("Window size", "DispCharPerInch", -1), 12);
}

TEST_F(OutputOptionsTest, EntryFormTallySettingsGoBackToTheWindowAndTheProfileOnOk) {
    frame.PaperTallyOnEdit = 1;
    frame.PaperTallyClassWidth = 3;
    ScriptedFactory<IPaperTallySettingsAll> dialog(DialogFactories().CPaperTallySettingsAll,
                                                   [](IPaperTallySettingsAll& d) {
                                                       EXPECT_EQ(d.plotEdit, 1);
                                                       EXPECT_EQ(d.newPlot, 0);
                                                       EXPECT_EQ(d.classWidthIndex, 2);
                                                       d.newPlot = 1;
                                                       d.classWidthIndex = 1;
                                                       return kCancel;
                                                   });
    ASSERT_TRUE(RunDocumentCommand(*doc, 32944));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame.PaperTallyOnNew, 0);
    EXPECT_EQ(store.GetInt("Options", "PaperTallyOnNew", -1), -1);

    dialog.script = [](IPaperTallySettingsAll& d) {
        d.plotEdit = 0;
        d.newPlot = 1;
        d.classWidthIndex = 4;
        return kOk;
    };
    // A server with its window shown writes them to the user's profile too:
    // the plain profile write.
    const int savedRunMode = RunMode;
    RunMode = 2;
    ASSERT_TRUE(RunDocumentCommand(*doc, 32944));
    RunMode = savedRunMode;
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(frame.PaperTallyOnEdit, 0);
    EXPECT_EQ(frame.PaperTallyOnNew, 1);
    EXPECT_EQ(frame.PaperTallyClassWidth, 5);
    const CSettingsStore user(SettingsScope::User), machine(SettingsScope::Machine);
    EXPECT_EQ(user.GetInt("Options", "PaperTallyOnEdit", -1), 0);
    EXPECT_EQ(user.GetInt("Options", "PaperTallyOnNew", -1), 1);
    EXPECT_EQ(user.GetInt("Options", "PaperTallyClassWidth", -1), 5);
    EXPECT_EQ(machine.GetInt("Options", "PaperTallyClassWidth", -1), -1);
}

class StratifyCommandTest : public CommandTest {
protected:
    void TearDown() override {
        StratifyOptions = StratifyOptionSet::ProgramStart();
        CommandTest::TearDown();
    }
};

TEST_F(StratifyCommandTest, OkStoresTheOptionsOfTheCurrentSystemCancelNothing) {
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    for (const int answer : {kCancel, kOk}) {
        doc->SetModifiedFlag(false);
        ScriptedFactory<IStratifyOptions> dialog(DialogFactories().CStratifyOptions, [&](IStratifyOptions& d) {
            EXPECT_EQ(d.options[StratConfidencePercent], 95u);
            d.options[StratConfidencePercent] = 80;
            return answer;
        });
        doc->EditStratifyOptions();
        EXPECT_EQ(doc->IsModified(), answer == kOk);
        EXPECT_EQ(store.GetString("Options", "StratifyOptions").empty(), answer != kOk);
    }
    EXPECT_EQ(StratifyOptions[StratConfidencePercent], 80u);
    EXPECT_EQ(store.GetString("Options", "StratifyOptions").rfind("80 10 ", 0), 0u);
    EXPECT_TRUE(store.GetString("Options", "StratifyOptionsMetric").empty());
}

TEST_F(CommandTest, ProfileManagerReloadsAndTellsTheUserWhateverItsEnd) {
    for (const int answer : {kOk, kCancel}) {
        presenter.Clear();
        ScriptedFactory<IEditProfileList> manager(DialogFactories().CEditProfileList,
                                                  [&](IEditProfileList&) { return answer; });
        doc->ManageProfileFunctions();
        EXPECT_EQ(presenter.LastText(),
                  "Your modified user defined profile fuctions have\nbeen placed at the end of the profile function "
                  "list\nin the Species Codes and Associations dialog, and\nare ready for use.");
    }
}

}  // namespace
