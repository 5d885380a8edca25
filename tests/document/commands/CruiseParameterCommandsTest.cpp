// The active cruise parameters command with a scripted dialog.
#include "core/QuietMessageBox.h"
#include "document/commands/DocumentDialogs.h"
#include "tests/document/CommandTestSupport.h"

namespace {

using qvtest::CommandTest;
using qvtest::ScriptedFactory;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);
constexpr const char* kSpeciesMissing =
    "Default species code is not in the code list. Edit the params and correct before creating a plot.";
constexpr const char* kNoDbhLimit =
    "Dbh limit plot size switching cannot be used with double point or timber trespass cruises.";

class CruiseParameterCommandsTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        doc->SpeciesCodes[0] = "LP";
        doc->DefaultSpecies = "LP";
        doc->EntryFormLayout = 0;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : presenter.Boxes()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(CruiseParameterCommandsTest, LayoutAndCostsChangeOnlyWithoutPlots) {
    struct Case {
        std::uint32_t plots;
        std::uint16_t layout, rows;
        float cost;
    };
    for (const Case c : {Case{0, 1, 40, 7.0f}, Case{3, 0, 20, 2.0f}}) {
        doc->PlotCount = c.plots;
        doc->EntryFormLayout = 0;
        doc->RowsPerPage = 20;
        doc->VolumePointCost = 2.0f;
        ScriptedFactory<ICruisDlg> dialog(DialogFactories().CCruisDlg, [&](ICruisDlg& d) {
            EXPECT_EQ(d.noPlots, c.plots == 0 ? 1 : 0);
            d.entryFormLayout = 1;
            d.volumePointCost = 7.0f;
            return kOk;
        });
        EXPECT_EQ(doc->EditActiveCruiseParameters(), kOk);
        EXPECT_EQ(doc->EntryFormLayout, c.layout);
        EXPECT_EQ(doc->RowsPerPage, c.rows);
        EXPECT_EQ(doc->VolumePointCost, c.cost);
        EXPECT_TRUE(doc->IsModified());
    }
}

TEST_F(CruiseParameterCommandsTest, PlotToDoublePointWithDbhLimitSwitchingWarnsThreeTimes) {
    doc->CruiseType = 0;
    doc->DefaultNestedSizeCount = 1;
    ScriptedFactory<ICruisDlg> dialog(DialogFactories().CCruisDlg, [](ICruisDlg& d) {
        d.cruiseType = 2;
        return kOk;
    });
    doc->EditActiveCruiseParameters();
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Plot size switching is enabled and the cruise method changed. Verify your plot types "
                           "and sizes",
                           kNoDbhLimit, kNoDbhLimit}));
    EXPECT_EQ(doc->DefaultNestedSizeCount, 0);
    EXPECT_EQ(doc->DbhLimitPlotSizes.cruiseType, 2);
}

TEST_F(CruiseParameterCommandsTest, CancelStillChecksSpeciesLayoutAndSwitching) {
    struct Case {
        const char* what;
        std::string species;
        std::uint16_t cruiseType, layout;
        std::uint8_t switching;
        std::vector<std::string> messages;
        std::uint8_t switchingAfter;
    };
    const Case cases[] = {
        {"species missing", "XX", 0, 0, 0, {kSpeciesMissing}, 0},
        {"stump cruise loses its switching", "LP", 3, 0, 2, {kNoDbhLimit}, 0},
        {"plot cruise keeps its switching", "LP", 0, 0, 2, {}, 2},
        {"one-plot point cruise", "LP", 1, 5, 0,
         {"Make sure that you have entered  the number of repro plots taken in the \"No.of repro plots\" field  "
          "and the number of sample points in the \"Number of ploints\" field. "},
         0},
        {"one-plot plot cruise", "LP", 0, 5, 0,
         {"Make sure that you have entered  the number of repro plots taken in the \"No.of repro plots\" field  "
          "and the number of sample plots in the \"Number of plots\" field. "},
         0},
    };
    ScriptedFactory<ICruisDlg> dialog(DialogFactories().CCruisDlg, [](ICruisDlg& d) {
        d.cruiseType = 0;
        d.defaultSpeciesCode = "LP";
        return kCancel;
    });
    for (const Case& c : cases) {
        presenter.Clear();
        doc->DefaultSpecies = c.species;
        doc->CruiseType = c.cruiseType;
        doc->EntryFormLayout = c.layout;
        doc->DefaultNestedSizeCount = c.switching;
        doc->SetModifiedFlag(false);
        EXPECT_EQ(doc->EditActiveCruiseParameters(), kCancel);
        EXPECT_EQ(Texts(), c.messages) << c.what;
        EXPECT_EQ(doc->DefaultNestedSizeCount, c.switchingAfter) << c.what;
        EXPECT_EQ(doc->CruiseType, c.cruiseType) << c.what;
        EXPECT_FALSE(doc->IsModified()) << c.what;
    }
}

TEST_F(CruiseParameterCommandsTest, BaseAgeCodesPrecisionAndAppraisal) {
    struct Case {
        int ageIndex;
        std::uint16_t age;
    };
    for (const Case c : {Case{0, 25}, Case{1, 50}, Case{16, 125}}) {
        doc->SheetStyleDbhTables = {0, 0, 1, 0};  // total tract stumpage values by dbh class
        doc->DoValueAppraisal = 0;
        doc->DefaultSpecies = "XX";
        ScriptedFactory<ICruisDlg> dialog(DialogFactories().CCruisDlg, [&](ICruisDlg& d) {
            EXPECT_EQ(d.doValueAppraisal, 1);
            d.doValueAppraisal = 0;
            d.siteIndexBaseAgeIndex = c.ageIndex;
            d.defaultSpeciesCode = "L,P|";
            d.siteIndexSpeciesCode = "W O";
            d.dbhPrecisionIndex = 2;
            d.submerchPlotSize = 0.025f;
            return kOk;
        });
        doc->EditActiveCruiseParameters();
        EXPECT_EQ(doc->SiteIndexAge, c.age);
        EXPECT_EQ(doc->SiteIndexOption, c.ageIndex);
        EXPECT_EQ(doc->DefaultSpecies, "LP");
        EXPECT_EQ(doc->SiteIndexSpecies, "WO");
        EXPECT_EQ(doc->DbhPrecision, 1002);
        EXPECT_EQ(doc->DoValueAppraisal, 1);
        EXPECT_EQ(doc->DefaultSubmerchPlotSize, static_cast<double>(0.025f));
        // The switching records and the settings copies follow what changed.
        EXPECT_EQ(doc->EnhancedProductPlotSizes.defaultSpecies, "LP");
        EXPECT_EQ(doc->EnhancedProductPlotSizes.mainSlotKind[0], 0);
        EXPECT_EQ(doc->DocumentSettingsCopy.Species, "LP");
    }
}

// The plot-size switching records hold values of their own (a stored
// document may hold species "1" and sizes 0.2/0.1 where the cruise holds LP
// and 10/10): an OK with nothing changed leaves them as they are, whatever
// the form-class question was answered; a changed parameter is taken by
// the record's field that follows it, and by no other.
TEST_F(CruiseParameterCommandsTest, TheSwitchingRecordsTakeOnlyWhatTheUserChanged) {
    doc->CruiseType = 1;
    doc->DefaultPlotSize = 10.0;
    doc->DefaultPwPlotSize = 10.0;
    doc->DefaultPwPlotKind = 2;
    for (StratumPlotSizes* record : {&doc->DbhLimitPlotSizes, &doc->EnhancedProductPlotSizes}) {
        record->defaultSpecies = "1";
        record->mainSlotSize = {0.2, 0.1, 0.0, 0.0};
        record->cruiseType = 0;
        record->mainSlotKind = {0, 0, 0, 0};
    }
    const StratumPlotSizes dbhLimit = doc->DbhLimitPlotSizes, enhanced = doc->EnhancedProductPlotSizes;
    auto same = [](const StratumPlotSizes& a, const StratumPlotSizes& b) {
        return a.defaultSpecies == b.defaultSpecies && a.mainSlotSize == b.mainSlotSize &&
               a.cruiseType == b.cruiseType && a.mainSlotKind == b.mainSlotKind &&
               a.useSeparatePwPlot == b.useSeparatePwPlot && a.defaultProduct == b.defaultProduct &&
               a.plotFrequency == b.plotFrequency;
    };
    double typedPlotSize = 0.0;
    ScriptedFactory<ICruisDlg> dialog(DialogFactories().CCruisDlg, [&](ICruisDlg& d) {
        if (typedPlotSize > 0.0) d.plotSize = typedPlotSize;
        return kOk;
    });
    ASSERT_EQ(doc->EditActiveCruiseParameters(), kOk);
    EXPECT_TRUE(same(doc->DbhLimitPlotSizes, dbhLimit));
    EXPECT_TRUE(same(doc->EnhancedProductPlotSizes, enhanced));

    typedPlotSize = 20.0;
    ASSERT_EQ(doc->EditActiveCruiseParameters(), kOk);
    for (const StratumPlotSizes* record : {&doc->DbhLimitPlotSizes, &doc->EnhancedProductPlotSizes}) {
        EXPECT_EQ(record->mainSlotSize, (std::array<double, 4>{20.0, 0.1, 0.0, 0.0}));
        EXPECT_EQ(record->defaultSpecies, "1");
        EXPECT_EQ(record->cruiseType, 0);
        EXPECT_EQ(record->mainSlotKind, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    }
}

TEST_F(CruiseParameterCommandsTest, WithoutTheDialogNothingHappens) {
    doc->DefaultSpecies = "XX";
    EXPECT_EQ(doc->EditActiveCruiseParameters(), 0);
    EXPECT_EQ(presenter.Count(), 0u);
}

}  // namespace
