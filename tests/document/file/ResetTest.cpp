#include "document/model/QuorvelDoc.h"

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/model/BuiltinFunctions.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Exact unit definitions: 1 in = 2.54 cm, 1 ft = 0.3048 m, 1 lb = 0.45359237 kg,
// 1 acre = 4046.8564224 m2.
constexpr double kCmPerInch = 2.54;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kKgPerPound = 0.45359237;
constexpr double kSquareMetresPerAcre = 4046.8564224;

double HectaresToAcres(double ha) { return ha * 10000.0 / kSquareMetresPerAcre; }
double CmToInches(double cm) { return cm / kCmPerInch; }
double DmToFeet(double dm) { return dm / 10.0 / kMetresPerFoot; }
double KgPerCubicMetreToLbPerCubicFoot(double v) {
    return v / kKgPerPound * kMetresPerFoot * kMetresPerFoot * kMetresPerFoot;
}

// Relative closeness; the program's factors carry nine significant digits and
// many members are floats.
::testing::AssertionResult Near(double got, double want, double relative = 2e-6) {
    if (std::fabs(got - want) <= relative * std::max(1.0, std::fabs(want)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not " << want;
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSystem_ = MeasurementSystem;
        savedRunMode_ = RunMode;
        RunMode = 1;  // no boxes unless a test asks for them
        root_ = qvtest::MakeTempDir("reset");
        AppDataProgramFolder = (root_ / "app").string();
        HandheldAppDataProgramFolder = (root_ / "handheld").string();
        SharedProgramFolder = (root_ / "shared").string();
        InstanceFilePrefix = "Z_reset_";
        SharedTempFilePath.clear();
    }
    void TearDown() override {
        doc_.reset();
        MeasurementSystem = savedSystem_;
        RunMode = savedRunMode_;
    }
    CQuorvelDoc& Make(int system) {
        MeasurementSystem = system;
        doc_ = std::make_unique<CQuorvelDoc>();
        return *doc_;
    }
    fs::path WorkFile(const std::string& name) const {
        return root_ / "app" / "Work" / (InstanceFilePrefix + name);
    }

    fs::path root_;
    std::unique_ptr<CQuorvelDoc> doc_;
    int savedSystem_ = 0;
    int savedRunMode_ = 0;
};

TEST_F(DocumentTest, EnglishDefaultsAreTheRoundEnglishNumbers) {
    const CQuorvelDoc& d = Make(0);
    EXPECT_EQ(d.DefaultPlotSize, 0.2);
    EXPECT_EQ(d.DefaultPwPlotSize, 0.1);
    EXPECT_EQ(d.DefaultSubmerchPlotSize, 0.05);
    EXPECT_EQ(d.DefaultReproPlotSize, 0.01f);
    EXPECT_EQ(d.CompositeTableMaxDbh, 30.0f);
    EXPECT_EQ(d.CompositeTableMinDbh, 4.0f);
    EXPECT_EQ(d.LogLengthClassWidth, 16.0f);
    EXPECT_EQ(d.DbhClassWidthIndex, 0);
    EXPECT_EQ(d.TableSawVolumeUnit, (std::array<std::uint16_t, 4>{0, 4, 5, 2}));
    EXPECT_EQ(d.TablePulpVolumeUnit, (std::array<std::uint16_t, 4>{0, 0, 3, 2}));
    EXPECT_EQ(d.DefaultNestedSizeLimits,
              (std::array<float, 8>{0, 0, 4.6f, 7.6f, 8.6f, 15.6f, 15.6f, 15.6f}));
    EXPECT_EQ(d.FileKindTag, kTagEZEN);
    EXPECT_EQ(d.DocumentByte, 0);

    // Group defaults, checked on the first and the last group.
    for (int g : {0, 199}) {
        EXPECT_EQ(d.SawlogThresholdDbh[g], 15.6f);
        EXPECT_EQ(d.SawlogMaxEndDiameter[g], 99.0f);
        EXPECT_EQ(d.PulpwoodBoltLength[g], 5.25f);
        EXPECT_EQ(d.StumpHeight[g], 0.5f);
        EXPECT_EQ(d.WeightPerCubicUnit[g], 58.5f);
        EXPECT_EQ(d.WeightPerCord[g], 5450.0f);
        EXPECT_EQ(d.GroupDiameters5[g], 0.125f);
        EXPECT_EQ(d.GroupLengthLimits4[g], 9999.0f);
        EXPECT_EQ(d.GroupTenths1[g], 28.0f);
        EXPECT_EQ(d.SawlogPriceUnit[g], 1);
        EXPECT_EQ(d.PulpwoodPriceUnit[g], 4);
        EXPECT_EQ(d.ProductPriceUnits2[3][g], 4);
        EXPECT_EQ(d.PriceTableAUnits[19][g], 1);
        EXPECT_EQ(d.PriceTableB[0][g], 1.0f);
        EXPECT_EQ(d.SawlogPrice[g], 1.0f);
        EXPECT_EQ(d.CalculatePeeler[g], 0);
        EXPECT_EQ(d.CalculateSawlog[g], 1);
        const ModelSlot& height = d.GroupModels[g][0];
        EXPECT_EQ(height.A, 110.0);
        EXPECT_EQ(height.B, 3.5);
        EXPECT_EQ(height.C, 1.0);
        EXPECT_EQ(d.GroupModels[g][1].SlotByte1, 1);  // dbh growth flag
    }
}

TEST_F(DocumentTest, MetricDefaultsAreRoundMetricNumbersStoredUnrounded) {
    const CQuorvelDoc& d = Make(1);
    EXPECT_TRUE(Near(d.DefaultPlotSize, HectaresToAcres(0.075), 1e-8));
    EXPECT_TRUE(Near(d.DefaultPwPlotSize, HectaresToAcres(0.0375), 1e-8));
    EXPECT_TRUE(Near(d.DefaultSubmerchPlotSize, HectaresToAcres(0.01875), 1e-8));
    EXPECT_TRUE(Near(d.DefaultReproPlotSize, HectaresToAcres(0.00375)));
    // Not rounded: four decimals would give 0.1853.
    EXPECT_NE(d.DefaultPlotSize, 0.1853);
    EXPECT_EQ(d.CompositeTableMaxDbh, 75.0f);  // stored as chosen, not converted
    EXPECT_EQ(d.CompositeTableMinDbh, 10.0f);
    EXPECT_TRUE(Near(d.LogLengthClassWidth, DmToFeet(50)));
    EXPECT_EQ(d.DbhClassWidthIndex, 1);
    EXPECT_EQ(d.TableSawVolumeUnit, (std::array<std::uint16_t, 4>{1, 0, 2, 1}));
    EXPECT_EQ(d.TablePulpVolumeUnit, (std::array<std::uint16_t, 4>{1, 0, 2, 1}));
    const double limitsCm[8] = {0, 0, 11.6, 19.6, 22.6, 39.6, 39.6, 39.6};
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(Near(d.DefaultNestedSizeLimits[i], CmToInches(limitsCm[i]))) << i;
        EXPECT_EQ(d.DbhLimitPlotSizes.nestedDbhLimit[i], d.DefaultNestedSizeLimits[i]) << i;
    }
    EXPECT_EQ(d.FileKindTag, kTagEZME);
    EXPECT_EQ(d.DocumentByte, 1);
    EXPECT_EQ(d.SourceUnitSystem, 1);

    for (int g : {0, 199}) {
        // 255 cm is the metric maximum, not 99 inches converted.
        EXPECT_TRUE(Near(d.SawlogMaxEndDiameter[g], CmToInches(255)));
        EXPECT_TRUE(Near(d.SawlogThresholdDbh[g], CmToInches(39.6)));
        EXPECT_TRUE(Near(d.PulpwoodMinTopDiameter[g], CmToInches(8)));
        EXPECT_TRUE(Near(d.SawlogLogLength[g], DmToFeet(50)));
        EXPECT_TRUE(Near(d.PulpwoodBoltLength[g], DmToFeet(16)));
        EXPECT_TRUE(Near(d.StumpHeight[g], DmToFeet(1.5)));
        EXPECT_TRUE(Near(d.HeightRecordTopDiameter[g], CmToInches(8)));
        EXPECT_TRUE(Near(d.GroupDiameters5[g], CmToInches(0.3175)));
        EXPECT_TRUE(Near(d.GroupLengthLimits1[g], DmToFeet(30475)));
        EXPECT_TRUE(Near(d.WeightPerCubicUnit[g], KgPerCubicMetreToLbPerCubicFoot(938), 1e-5));
        EXPECT_TRUE(Near(d.WeightPerCord[g], 2474 / kKgPerPound, 1e-5));
        EXPECT_TRUE(Near(d.GroupTenths4[g], KgPerCubicMetreToLbPerCubicFoot(28), 1e-5));
        EXPECT_EQ(d.GroupSmallValues1[g], 17.0f);  // percentages are not converted
        EXPECT_EQ(d.GroupGirardFormClass[g], 88.0f);
        // Every price is a cubic-volume price that shows as 1.00 per cubic metre.
        EXPECT_EQ(d.SawlogPriceUnit[g], 6);
        EXPECT_EQ(d.PulpwoodPriceUnit[g], 6);
        EXPECT_EQ(d.PriceTableAUnits[0][g], 6);
        float price = d.SawlogPrice[g];
        ConvertProductUnitValue(&price, 0, 6, ToMetric, -1);
        EXPECT_FLOAT_EQ(price, 1.0f);
        for (float other : {d.PeelerPrice[g], d.CsOrTiePrice[g], d.PulpwoodPrice[g],
                            d.ProductPrices2[0][g], d.PriceTableA[7][g], d.PriceTableB[19][g]})
            EXPECT_EQ(other, d.SawlogPrice[g]);
    }
}

TEST_F(DocumentTest, CopiedGroupTablesTakeTheConvertedValues) {
    for (int system : {0, 1}) {
        const CQuorvelDoc& d = Make(system);
        for (int g : {0, 123}) {
            for (int p = 0; p < 4; ++p) {
                EXPECT_EQ(d.ProductStumpHeight[p][g], d.StumpHeight[g]) << system;
                EXPECT_EQ(d.ProductHeightRecordTopDiameter[p][g], d.HeightRecordTopDiameter[g]);
                EXPECT_EQ(d.ProductTopLimits[p][g], d.PulpwoodMinTopDiameter[g]);
                EXPECT_EQ(d.ProductWeightPerCord[p][g], d.WeightPerCord[g]);
                EXPECT_EQ(d.ProductWeightPerCubicUnit[p][g], d.WeightPerCubicUnit[g]);
                EXPECT_EQ(d.ProductGirardFormClass[p][g], 88.0f);
                EXPECT_EQ(d.ProductIntegers2[p][g], 1);
            }
        }
    }
}

TEST_F(DocumentTest, MetricModelCoefficientsShowWithTwoDecimals) {
    const CQuorvelDoc& d = Make(1);
    const ModelCoefficientConverter converters[6] = {
        ConvertFeetTermAndDbhPower, ConvertInchPowerModel,      ConvertInchPowerModel,
        ConvertFeetTermAndDbhPower, ConvertFeetTermAndDbhPower, ConvertDbhPowerCoefficient};
    auto twoDecimals = [](double v) { return std::fabs(v * 100 - std::round(v * 100)) < 1e-6; };
    for (int k = 0; k < 6; ++k) {
        for (const ModelSlot& m : {d.SpeciesModels[0][k], d.GroupModels[199][k]}) {
            double a = m.A, b = m.B, c = m.C;
            converters[k](&a, &b, &c, -1, ToMetric);
            EXPECT_TRUE(twoDecimals(a) && twoDecimals(b) && twoDecimals(c))
                << k << ": " << a << " " << b << " " << c;
        }
    }
    // The height model really changes units (feet term and dbh power).
    EXPECT_NE(d.SpeciesModels[0][0].A, 110.0);
}

TEST_F(DocumentTest, FillingTheTablesTwiceConvertsNothingTwice) {
    CQuorvelDoc& d = Make(1);
    const ModelSlot height = d.SpeciesModels[3][0];
    const double localModel = d.LocalModelCoefficients[14][3];
    const float stump = d.StumpHeight[7];
    const float price = d.PriceTableA[4][7];
    const double plotSize = d.DbhLimitPlotSizes.mainSlotSize[0];
    d.InitDocumentTables();
    EXPECT_EQ(d.SpeciesModels[3][0].A, height.A);
    EXPECT_EQ(d.SpeciesModels[3][0].B, height.B);
    EXPECT_EQ(d.LocalModelCoefficients[14][3], localModel);
    EXPECT_EQ(d.StumpHeight[7], stump);
    EXPECT_EQ(d.PriceTableA[4][7], price);
    EXPECT_EQ(d.DbhLimitPlotSizes.mainSlotSize[0], plotSize);
}

TEST_F(DocumentTest, DefaultTablesOfANewDocument) {
    const CQuorvelDoc& d = Make(0);
    EXPECT_EQ(d.FunctionNames[0], "Natural Slash Pine (1)");
    EXPECT_EQ(d.FunctionNames[238], "Li:FIA-Jack pine-Planted(239");
    EXPECT_EQ(d.FunctionNames[247], "Special Convention FC Profile(248)");
    struct SpeciesCase {
        int slot;
        const char* code;
        const char* longName;
        std::uint16_t function;
        std::uint16_t group;
    } species[] = {
        {0, "1", "Natural Loblolly", 6, 0},
        {9, "10", "Misc. Hardwood", 24, 5},
        {10, "", "TBA", 6, 0},
        {199, "", "TBA", 6, 0},
    };
    for (const auto& c : species) {
        EXPECT_EQ(d.SpeciesCodes[c.slot], c.code) << c.slot;
        EXPECT_EQ(d.SpeciesLongNames[c.slot], c.longName) << c.slot;
        EXPECT_EQ(d.SpeciesFunction[c.slot], c.function) << c.slot;
        EXPECT_EQ(d.SpeciesGroup[c.slot], c.group) << c.slot;
        EXPECT_EQ(d.SpeciesVolumeFunctions[c.slot], -1) << c.slot;  // none
    }
    EXPECT_EQ(d.GroupNames[5], "Misc. Hardwood");
    EXPECT_EQ(d.GroupNames[6], "Group 7");
    EXPECT_EQ(d.GroupNames[199], "Group 200");
    EXPECT_EQ(d.GroupNames[200], "~Combined~");
    EXPECT_EQ(d.GroupTexts5[200], d.GroupTexts5[0]);
    EXPECT_EQ(d.GroupTexts9[17], std::string(24, '\t'));
    EXPECT_EQ(d.GradeCodes[8], "LG_9");
    EXPECT_EQ(d.GradeCodes[9], "LG10");
    EXPECT_EQ(d.GradeNames[10], "Grade 11");
    EXPECT_EQ(d.PairListB2[20], "20");
    EXPECT_EQ(d.GroupingNamesE[19], "TBA_20");
    EXPECT_EQ(d.AllGroupsText.substr(0, 22), "All Groups\tGrouping A\t");
    EXPECT_EQ(d.AllGroupsText.substr(d.AllGroupsText.size() - 11), "\tGrouping L");
    EXPECT_EQ(d.ProductNames[2], "CSorTie");
    EXPECT_EQ(d.ProductNamesSpaced[2], "CS or Tie");
    EXPECT_EQ(d.PriceUnitNames[6], "Cubic volume(i.b.)");
    EXPECT_EQ(d.TreeCategoryANames[0], "Leav");
    EXPECT_EQ(d.TreeCategoryBNames[2], "SawMl");
    EXPECT_EQ(d.TreeCategoryBNames[3], "");
    EXPECT_EQ(d.PlotFieldLabels[1], "Plot ID.....");
    EXPECT_EQ(d.StratumNames, std::vector<std::string>{"Unknown"});
    EXPECT_EQ(d.StratumAreas, std::vector<double>{1.0});
    EXPECT_EQ(d.PlotId, "Unknown");
    EXPECT_EQ(d.PlotExtraInt, 1);
    EXPECT_EQ(d.DbhPrecision, 999);
    EXPECT_EQ(d.DoubleSamplingVolumePointCost, 5.0);
    EXPECT_EQ(d.CustomTractNumbers2[74], 99.0);
    EXPECT_EQ(d.CustomTreeWords2[21], 6);
    EXPECT_EQ(d.CustomPlotWords2[0], 10);
    EXPECT_EQ(d.GyRegimes.size(), 12u);
    EXPECT_EQ(d.FvsSettings.headerByte1, 1);
    ASSERT_EQ(d.BySpeciesGroupList.size(), 125u);
    EXPECT_EQ(d.BySpeciesGroupList[45], 10000);
    EXPECT_EQ(d.GroupRunSelections[19].size(), 16u);
    EXPECT_EQ(d.ComputeOptionWords, (std::array<std::int16_t, 5>{2, 3, 4, 5, 6}));

    // The plot-size set for switching by dbh limit, from the plot defaults.
    const StratumPlotSizes& s = d.DbhLimitPlotSizes;
    EXPECT_EQ(s.stratumName, "Unknown");
    EXPECT_EQ(s.defaultSpecies, "1");
    EXPECT_EQ(s.plotFrequency, 1);
    EXPECT_EQ(s.mainSlotSize, (std::array<double, 4>{0.2, 0.1, 0.05, double(0.01f)}));
    EXPECT_EQ(s.nestedSlotSize,
              (std::array<double, 8>{double(0.01f), 0.05, 0.1, 0.2, 0.2, 0.2, 0.2, 0.2}));
    EXPECT_EQ(s.dbhLimitSlotSize, s.nestedSlotSize);
    EXPECT_EQ(s.dbhLimitSlotLimit[7], 15.6f);
    EXPECT_EQ(d.DefaultNestedSizes, s.nestedSlotSize);
    EXPECT_EQ(d.EnhancedProductPlotSizes.enhancedSlotSize, s.enhancedSlotSize);
    ASSERT_EQ(d.StratumPlotSizeList.size(), 1u);
    EXPECT_TRUE(d.WaypointPlotSizeList.empty());

    // Both settings copies start from the defaults.
    for (const SettingsCopyBlock* copy : {&d.DocumentSettingsCopy, &d.SessionSettingsCopy}) {
        EXPECT_EQ(copy->PlotSize, 0.2);
        EXPECT_EQ(copy->Species, "1");
        EXPECT_EQ(copy->NestedSizeLimits, d.DefaultNestedSizeLimits);
    }
}

TEST_F(DocumentTest, ResetOverwritesEverythingItNamesAndFollowsTheCruiseType) {
    CQuorvelDoc& d = Make(0);
    d.CruiseType = 3;
    d.InitDocumentTables();
    EXPECT_EQ(d.TreeCategoryANames[0], "Cut");
    EXPECT_EQ(d.TreeCategoryANames[1], "Resid");
    d.CruiseType = 1;
    d.InitDocumentTables();
    EXPECT_EQ(d.TreeCategoryANames[0], "Leav");
    EXPECT_EQ(d.DbhLimitPlotSizes.mainSlotKind[0], 1);  // a point cruise samples with points
    EXPECT_EQ(d.DbhLimitPlotSizes.nestedSlotKind,
              (std::array<std::uint8_t, 8>{0, 0, 1, 1, 1, 1, 1, 1}));

    // A used document: the reset brings back every default.
    d.GroupNames[6] = "Spruce";
    d.FunctionNames[0] = "edited";
    d.SpeciesCodes[10] = "ZZ";
    d.StumpHeight[50] = 2.0f;
    d.DefaultPlotSize = 5.0;
    d.StratumNames.push_back("North");
    d.PlotCount = 7;
    d.TractId = "Tract 9";
    d.BatchJobNumber = 3;
    d.SuppressMessages = 1;
    d.GrowthProjectionInterval = 25;  // left by an earlier growth run
    d.IncrementCoreInterval = 5;
    d.ResetDocumentDefaults(0);
    EXPECT_EQ(d.CruiseType, 0);
    EXPECT_EQ(d.GrowthProjectionInterval, 10);
    EXPECT_EQ(d.IncrementCoreInterval, 10);
    EXPECT_EQ(d.PointSizeRule, 0);
    EXPECT_EQ(d.GroupNames[6], "Group 7");
    EXPECT_EQ(d.FunctionNames[0], "Natural Slash Pine (1)");
    EXPECT_EQ(d.SpeciesCodes[10], "");
    EXPECT_EQ(d.StumpHeight[50], 0.5f);
    EXPECT_EQ(d.DefaultPlotSize, 0.2);
    EXPECT_EQ(d.StratumNames.size(), 1u);
    EXPECT_EQ(d.PlotCount, 0u);
    EXPECT_EQ(d.TractId, "");
    EXPECT_EQ(d.BatchJobNumber, static_cast<std::int16_t>(0x8000));
    EXPECT_EQ(d.SuppressMessages, 1);  // belongs to the running batch
    EXPECT_EQ(d.DefaultLogLengthFeet, 16.0f);
    EXPECT_EQ(QuickGradeLogLengthFeet, 16.0f);
    EXPECT_EQ(QuickGradeLogLengthDecimetres, 50.0f);
    EXPECT_EQ(d.VersionTags[0], kTagQV08);
    EXPECT_EQ(d.VariantTag, kTagOHAa);
    EXPECT_EQ(d.PreservedSettingsBlock.NumbersB[3], 0x10002);
    EXPECT_EQ(d.PreservedSettingsBlock.NumbersB[4], 0x10004);
    EXPECT_EQ(d.DescriptorRows[2], std::string(12, '\t'));
    EXPECT_EQ(d.GroupCapacity, 200);
    EXPECT_EQ(d.FunctionCapacity, 248);
    EXPECT_EQ(d.RowsPerPage, 20);
    EXPECT_EQ(d.PlotRecordSize, 3122);
    EXPECT_EQ(d.StratumRecordSize, 2580);
}

TEST_F(DocumentTest, ResetKeepsOrEmptiesTheScratchFiles) {
    CQuorvelDoc& d = Make(0);
    EXPECT_EQ(d.ScratchFilesOpen, 1);
    ASSERT_NE(d.PlotHeaderFile, nullptr);
    const std::string bytes(100, 'x');
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), d.PlotHeaderFile), bytes.size());
    ASSERT_EQ(std::fflush(d.PlotHeaderFile), 0);
    d.PlotCount = 1;
    d.StratumId = "KEPT";
    ASSERT_EQ(d.WriteStratumRecord(0, 0), 1);
    d.StratumRecordCount = 1;

    d.ResetDocumentDefaults(0);
    EXPECT_EQ(d.PlotCount, 0u);
    EXPECT_EQ(fs::file_size(WorkFile("plot_rec.tmp")), 100u);
    EXPECT_EQ(d.StratumRecordCount, 1);

    d.ResetDocumentDefaults(1);
    EXPECT_EQ(d.ScratchFilesOpen, 1);
    for (const char* name :
         {"aux_rec.tmp", "plot_rec.tmp", "plot_dat.tmp", "stratum_rec.tmp", "custom_dat.tmp"}) {
        ASSERT_TRUE(fs::exists(WorkFile(name))) << name;
        EXPECT_EQ(fs::file_size(WorkFile(name)), 0u) << name;
    }
    // The stratum records went with their file: the document stores again.
    EXPECT_EQ(d.StratumRecordCount, 0);
    EXPECT_EQ(d.WriteDocumentToPath((qvtest::MakeTempDir("reset") / "again.qvd").string()), 1);
}

TEST_F(DocumentTest, AStratificationRunKeepsItsRunFiles) {
    CQuorvelDoc& d = Make(0);
    for (int multi : {1, 0}) {
        qvtest::WriteFileBytes(WorkFile("tables.xxx"), "report");
        qvtest::WriteFileBytes(WorkFile("error.tab"), "errors");
        d.RunFileFlags = {5, 6};
        d.MultiDocumentRun = static_cast<std::uint8_t>(multi);
        d.ResetDocumentDefaults(1);
        const std::uintmax_t expected = multi ? 6u : 0u;
        EXPECT_EQ(fs::file_size(WorkFile("tables.xxx")), expected) << multi;
        EXPECT_EQ(fs::file_size(WorkFile("error.tab")), expected) << multi;
        EXPECT_EQ(d.RunFileFlags[0], multi ? 5 : 0);
        EXPECT_EQ(d.MultiDocumentRun, multi);  // the reset never changes it
        EXPECT_EQ(d.ScratchFilesOpen, 1);
    }
}

TEST_F(DocumentTest, AMissingWorkFolderIsReportedOnceAndLeavesTheFilesClosed) {
    // A plain file where the Work folder belongs: nothing can be created in it.
    fs::create_directories(root_ / "app");
    qvtest::WriteFileBytes(root_ / "app" / "Work", "not a folder");
    RunMode = 0;
    qvtest::RecordingPresenter presenter;
    CQuorvelDoc& d = Make(0);
    EXPECT_EQ(d.ScratchFilesOpen, 0);
    EXPECT_EQ(d.PlotHeaderFile, nullptr);
    EXPECT_EQ(presenter.Count(), 1u);
    // The defaults are there all the same.
    EXPECT_EQ(d.GroupNames[200], "~Combined~");
}

}  // namespace

TEST_F(DocumentTest, SuppressionWordFollowsTheEnglishUnitsOption) {
    const int saved = SuppressEnglishVUs;
    for (int option : {0, 1}) {
        SuppressEnglishVUs = option;
        const CQuorvelDoc& d = Make(0);
        // Bits 6, 10, 11, 12, 13 and 17.
        const std::uint32_t expected = option ? (1u << 6 | 1u << 10 | 1u << 11 | 1u << 12 | 1u << 13 | 1u << 17) : 0u;
        EXPECT_EQ(d.SuppressionWord, expected) << option;
        EXPECT_EQ(d.SuppressionWord, option ? 146496u : 0u);
        for (const auto& table : d.DefinitionStateTexts)
            for (const auto& text : table) EXPECT_EQ(text, "Defined");
    }
    SuppressEnglishVUs = saved;
}
