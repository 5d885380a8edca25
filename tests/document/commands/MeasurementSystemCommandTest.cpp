// "Set Measurement System": what the dialog is offered, what OK keeps without
// asking, and the confirmed change that resets the document to a new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/ProgramGlobals.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/settings/MainFrameSettings.h"
#include "document/commands/OptionDialogCommands.h"
#include "document/model/QuorvelDoc.h"
#include "document/settings/StratifyOptions.h"
#include "platform/SettingsStore.h"
#include "tests/document/CommandTestSupport.h"

namespace {

// What the dialog was offered.
struct Offered {
    int metricSwitchEnabled = -1;
    unsigned logsToFeetMetric = 0;
};

class ScriptedMeasurementSystem : public IMeasurementSystemDlg {
public:
    ScriptedMeasurementSystem(Offered& seen, std::function<void(IMeasurementSystemDlg&)> answer)
        : seen_(seen), answer_(std::move(answer)) {}
    int DoModal() override {
        seen_ = {metricSwitchEnabled, logsToFeetMetric};
        if (!answer_) return static_cast<int>(IDCANCEL);
        answer_(*this);
        return static_cast<int>(IDOK);
    }

private:
    Offered& seen_;
    std::function<void(IMeasurementSystemDlg&)> answer_;
};

class MeasurementSystemCommandTest : public qvtest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        MeasurementSystem = 0;
        ::CountryCode = 0;
        MeterOrDM = 1;
        ::SuppressEnglishVUs = 0;
        frame_ = std::make_unique<CMainFrameSettings>();
        frame_->LogsToFeetMetric = 50;
        frame_->hooks.showMeasurementSystem = [this] { ++paneUpdates_; };
        InstallMainFrameSettings(frame_.get());
    }
    void TearDown() override {
        OptionDialogs().CMeasurementsystemDlg = nullptr;
        InstallMainFrameSettings(nullptr);
        MeasurementSystem = 0;
        ::CountryCode = 0;
        MeterOrDM = 1;
        ::SuppressEnglishVUs = 0;
        RunMode = 0;
        LoadStratifyOptions();
        CommandTest::TearDown();
    }
    void Answer(std::function<void(IMeasurementSystemDlg&)> answer) {
        OptionDialogs().CMeasurementsystemDlg = [this, answer] {
            return std::make_unique<ScriptedMeasurementSystem>(seen_, answer);
        };
    }
    int Setting(const char* name) const { return CSettingsStore(SettingsScope::User).GetInt("Options", name, -1); }

    std::unique_ptr<CMainFrameSettings> frame_;
    Offered seen_;
    int paneUpdates_ = 0;
};

TEST_F(MeasurementSystemCommandTest, OnlyANewEmptyUnsavedDocumentOffersTheMetricSwitch) {
    Answer(nullptr);
    struct Case {
        const char* path;
        std::uint32_t plots;
        int enabled;
    };
    const Case cases[] = {{"", 0, 1}, {"/docs/tract.qvd", 0, 0}, {"", 3, 0}};
    for (const Case& c : cases) {
        doc->SetPathName(c.path);
        doc->PlotCount = c.plots;
        EXPECT_EQ(SetMeasurementSystem(*doc), static_cast<int>(IDCANCEL));
        EXPECT_EQ(seen_.metricSwitchEnabled, c.enabled) << c.path << " " << c.plots;
    }
    EXPECT_EQ(seen_.logsToFeetMetric, 5u) << "the dialog shows the factor in whole decimetres";
    EXPECT_FALSE(doc->IsModified()) << "Cancel changes nothing";
    EXPECT_EQ(Setting("LogsToFeetMetric"), -1);
}

TEST_F(MeasurementSystemCommandTest, UnitOptionsAreKeptWithoutAskingAndSuppressionClearsUnknownRows) {
    doc->SetPathName("/docs/tract.qvd");
    doc->SuppressionWord = 0xFFFFFFFFu;
    Answer([](IMeasurementSystemDlg& d) {
        d.logsToFeetMetric = 8;
        d.suppressEnglishVUs = 0;
    });
    EXPECT_EQ(SetMeasurementSystem(*doc), static_cast<int>(IDOK));
    EXPECT_EQ(presenter.Count(), 0u) << "no question without a change of system or country";
    EXPECT_EQ(doc->SuppressionWord, 0x1C3BFu) << "English rows and every bit above 17 cleared";
    EXPECT_EQ(frame_->LogsToFeetMetric, 80);
    EXPECT_EQ(Setting("LogsToFeetMetric"), 80);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), "/docs/tract.qvd");

    Answer([](IMeasurementSystemDlg& d) { d.suppressEnglishVUs = 1; });
    SetMeasurementSystem(*doc);
    EXPECT_EQ(doc->SuppressionWord, 0x1C3BFu | 0x23C40u);
    EXPECT_EQ(::SuppressEnglishVUs, 1);
    EXPECT_EQ(Setting("SuppressEnglishVUs"), 1);
}

TEST_F(MeasurementSystemCommandTest, AChangedCountryAsksAndOnYesResetsToAnUntitledDocument) {
    doc->SetPathName("/docs/tract.qvd");
    doc->TractArea = 123.0;
    Answer([](IMeasurementSystemDlg& d) {
        d.country = 1;
        d.logsToFeetMetric = 7;
    });
    presenter.QueueAnswer(static_cast<int>(IDNO));
    SetMeasurementSystem(*doc);
    EXPECT_EQ(presenter.LastText(), kMsgConfirmMeasurementSystemChange);
    // No: the unit options stay, the country and the document do not change.
    EXPECT_EQ(frame_->LogsToFeetMetric, 70);
    EXPECT_EQ(doc->CountryCode, 0);
    EXPECT_EQ(doc->GetPathName(), "/docs/tract.qvd");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(paneUpdates_, 0);

    presenter.QueueAnswer(static_cast<int>(IDYES));
    SetMeasurementSystem(*doc);
    EXPECT_EQ(::CountryCode, 1);
    EXPECT_EQ(doc->GetPathName(), "") << "a later Save must not overwrite the saved cruise";
    EXPECT_NE(doc->TractArea, 123.0) << "the document was reset";
    EXPECT_EQ(doc->CountryCode, 1) << "the new document is of the chosen country";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(paneUpdates_, 1);
    EXPECT_EQ(Setting("MeasureSystem"), 0);
}

TEST_F(MeasurementSystemCommandTest, MetricChangeStoresTheSystemAndTheDocumentKind) {
    // A server with its window shown writes to the user's profile too; the
    // machine store it reads its own settings from is left alone.
    RunMode = 2;
    CSettingsStore machine(SettingsScope::Machine);
    for (const char* name : {"MeasureSystem", "MeterOrDM", "SuppressEnglishVUs", "LogsToFeetMetric"})
        machine.WriteInt("Options", name, 7);
    Answer([](IMeasurementSystemDlg& d) {
        d.metric = 1;
        d.heightsInDm = 0;
    });
    presenter.QueueAnswer(static_cast<int>(IDYES));
    SetMeasurementSystem(*doc);
    EXPECT_EQ(MeasurementSystem, 1);
    EXPECT_EQ(MeterOrDM, 0);
    EXPECT_EQ(Setting("MeasureSystem"), 1);
    EXPECT_EQ(Setting("MeterOrDM"), 0);
    EXPECT_EQ(Setting("SuppressEnglishVUs"), 0);
    EXPECT_EQ(Setting("LogsToFeetMetric"), 50);
    for (const char* name : {"MeasureSystem", "MeterOrDM", "SuppressEnglishVUs", "LogsToFeetMetric"})
        EXPECT_EQ(machine.GetInt("Options", name, -1), 7) << name;
    RunMode = 0;
    EXPECT_EQ(doc->FileKindTag, kTagEZME);
    SettingsLocked = 1;
    CCmdUI ui(32923);
    ASSERT_TRUE(UpdateDocumentCommand(*doc, ui));
    EXPECT_FALSE(ui.IsEnabled());
}

}  // namespace
