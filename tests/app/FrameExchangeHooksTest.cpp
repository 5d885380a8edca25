// A field program's plot reference through the main window: the plot it
// names opens in the entry form, an unknown one becomes a new plot with the
// request's identity, and a request that arrives while a form is open gives
// that form the new identity when it shows the same plot.
#include "tests/app/AppTestSupport.h"

#include <deque>
#include <functional>
#include <memory>

#include "app/FieldProgramExchange.h"
#include "app/MainFrame.h"
#include "app/QuorvelView.h"
#include "document/commands/PlotEntry.h"
#include "document/model/QuorvelDoc.h"

namespace {

using qvapptest::App;

// A form that records what it was opened on and runs an action while open.
class RecordingForm : public StandardEntryForm {
public:
    explicit RecordingForm(std::function<void(PlotEntryForm&)>& whileOpen, std::vector<PlotEntryFormFields>& opened,
                           std::vector<PlotEntryFormFields>& closed)
        : whileOpen_(whileOpen), opened_(opened), closed_(closed) {}
    int DoModal() override {
        opened_.push_back(fields);
        if (whileOpen_) whileOpen_(*this);
        closed_.push_back(fields);
        fields.actionResult = 0;
        fields.nextPlot = 0;
        return 2;  // Cancel: nothing is written back
    }
    int PromptPlotInfo(int) override { return 1; }

private:
    std::function<void(PlotEntryForm&)>& whileOpen_;
    std::vector<PlotEntryFormFields>& opened_;
    std::vector<PlotEntryFormFields>& closed_;
};

class FrameExchangeHooks : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        CSettingsStore(SettingsScope::User).WriteInt("Options", "ShowSTDlg", 0);
        ASSERT_TRUE(Start({}));
        previous_ = GetPlotEntryServices();
        services_ = previous_ ? *previous_ : PlotEntryServices{};
        services_.entryForm = [this](CQuorvelDoc&, bool) {
            return std::make_unique<RecordingForm>(whileOpen_, opened_, closed_);
        };
        SetPlotEntryServices(&services_);
        CQuorvelDoc& doc = *App().Document();
        const char* ids[] = {"P1", "P2", "P2", "P4"};
        for (std::uint32_t i = 0; i < 4; ++i) {
            doc.CurrentPlot = static_cast<std::int32_t>(i);
            doc.InitNewPlotHeader(0);
            doc.PlotId = ids[i];
            doc.StratumId = "North";
            doc.PlotStatus = i == 3 ? 0 : 1;  // plot 4 is deleted
            ASSERT_EQ(doc.WritePlotHeader(i), 1);
        }
        doc.PlotCount = 4;
    }
    void TearDown() override {
        SetPlotEntryServices(previous_);
        StartupTest::TearDown();
    }
    CFieldProgramExchange& Exchange() { return App().MainFrame()->FieldExchange(); }

    const PlotEntryServices* previous_ = nullptr;
    PlotEntryServices services_;
    std::function<void(PlotEntryForm&)> whileOpen_;
    std::vector<PlotEntryFormFields> opened_, closed_;
};

TEST_F(FrameExchangeHooks, AKnownPlotOpensInTheFormAndLaterRequestsUpdateIt) {
    int answerWhileOpen = 0, stateWhileOpen = 0;
    whileOpen_ = [&](PlotEntryForm&) {
        stateWhileOpen = App().Document()->PlotEntryLoopActive;
        // The same plot with a new stratum, auxiliary ID and position; the
        // same plot without an auxiliary ID; then another plot.
        answerWhileOpen = Exchange().ExchangeWithFieldProgram("T,9,South,P1,-80.5,35.25,0,,AUX7,0,0", 0);
        EXPECT_EQ(Exchange().ExchangeWithFieldProgram("T,1,South,P1,-80.5,35.25,0,0", 0), 3);
        EXPECT_EQ(Exchange().ExchangeWithFieldProgram("T,9,West,P2,-81,36,0,,AUX8,0,0", 0), 3);
    };
    EXPECT_EQ(Exchange().ExchangeWithFieldProgram("T,1,North,P1,0,0,0,0", 0), 2);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].plotId, "P1");
    EXPECT_EQ(opened_[0].currentPlot, 0);
    EXPECT_EQ(opened_[0].existingPlot, 1);
    EXPECT_EQ(stateWhileOpen, 1) << "the exchange sees plot entry under way";
    EXPECT_EQ(answerWhileOpen, 3);
    EXPECT_EQ(closed_[0].stratumId, "South");
    EXPECT_EQ(closed_[0].auxiliaryId, "AUX7") << "an unknown auxiliary ID leaves the form's as it is";
    EXPECT_DOUBLE_EQ(closed_[0].latitude, 35.25);
    EXPECT_DOUBLE_EQ(closed_[0].longitude, -80.5);
    EXPECT_EQ(App().Document()->PlotEntryLoopActive, 0);
}

TEST_F(FrameExchangeHooks, AnAmbiguousOrDeletedPlotBecomesANewPlotWithTheRequestsIdentity) {
    struct Case {
        const char* request;
        const char* plotId;
    };
    const Case cases[] = {{"T,1,East,P2,-80.5,35.25,0,0", "P2"},  // two plots carry P2
                          {"T,1,East,P4,-80.5,35.25,0,0", "P4"},  // the only P4 is deleted
                          {"T,1,East,P9,-80.5,35.25,0,0", "P9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        opened_.clear();
        EXPECT_EQ(Exchange().ExchangeWithFieldProgram(c.request, 0), 1);
        ASSERT_FALSE(opened_.empty());
        EXPECT_EQ(opened_[0].existingPlot, 0);
        EXPECT_EQ(opened_[0].plotId, c.plotId);
        EXPECT_EQ(opened_[0].stratumId, "East");
        EXPECT_EQ(App().Document()->PlotEntryLoopActive, 0);
    }
}

TEST_F(FrameExchangeHooks, CheckingARequestOpensNothing) {
    EXPECT_EQ(Exchange().ExchangeWithFieldProgram("T,1,North,P1,0,0,0,0", 1), 2);
    EXPECT_EQ(Exchange().ExchangeWithFieldProgram("T,1,North,P9,0,0,0,0", 1), 1);
    EXPECT_TRUE(opened_.empty());
}

}  // namespace
