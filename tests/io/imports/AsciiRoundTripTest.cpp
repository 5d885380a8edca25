// A cruise written by the ASCII writer and read back into a fresh document
// comes back field by field, in English and metric units and whatever the
// local time zone and the user's locale.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <tuple>

#include "io/writers/AsciiCruiseWriter.h"
#include "tests/io/CruiseFixture.h"
#include "tests/io/imports/ImportTestSupport.h"
#include "tests/support/CommaLocale.h"

namespace {

struct TreeSnapshot {
    std::string species, segments;
    int count, product, age, rp, op, po, status, defect, catA, catB;
    float dbh, hm, hs, hp, tm, fc, ht, rg, sbt, stump;
    std::array<double, 3> customNumbers;
    std::array<std::string, 3> customTexts;
};

struct PlotSnapshot {
    std::string stratum, plotId, cruiser;
    double latitude, longitude, elevation, size;
    int kind, keep;
    std::int64_t begin, end;
    double slope;
    std::string aspectText;
    int aspectList;
    std::vector<TreeSnapshot> trees;
};

std::vector<PlotSnapshot> Snapshot(CQuorvelDoc& d, std::size_t treesPerPlot) {
    std::vector<PlotSnapshot> plots;
    for (std::uint32_t i = 0; i < d.PlotCount; ++i) {
        EXPECT_EQ(d.ReadPlotHeader(i), 1);
        PlotSnapshot p{d.StratumId, d.PlotId, d.CruiserId, d.Latitude, d.Longitude, d.LocationValue, d.PlotSize,
                       d.PlotKind, d.PlotStatus, d.BeginTime, d.EndTime, d.CustomPlotValues[1],
                       d.CustomPlotTexts[0], d.CustomPlotBytes[0], {}};
        EXPECT_EQ(d.ReadTreePage(d.PageList[0]), 1);
        for (std::size_t r = 0; r < treesPerPlot; ++r) {
            p.trees.push_back(TreeSnapshot{
                d.TreeSpecies[r], d.TreeSegments[r], d.TreeCount[r], d.TreeProduct[r], d.TreeAge[r], d.TreeRp[r],
                d.TreeOp[r], d.TreePo[r], d.TreeRecordType[r], d.TreeDefect[r], d.TreeCategoryA[r],
                d.TreeCategoryB[r], d.TreeDbh[r], d.TreeMerchHeight[r], d.TreeSawHeight[r], d.TreePulpHeight[r],
                d.TreeTm[r], d.TreeFormClass[r], d.TreeHeight[r], d.TreeRadialGrowth[r], d.TreeBarkThickness[r],
                d.TreeExtraFloat1[r],
                {d.CustomTreeValues[0][r], d.CustomTreeValues[1][r], d.CustomTreeValues[2][r]},
                {d.CustomTreeTexts[0][r], d.CustomTreeTexts[1][r], d.CustomTreeTexts[2][r]}});
        }
        plots.push_back(p);
    }
    return plots;
}

// Measurement system, time zone, and whether the user's locale writes
// decimal commas.
class AsciiRoundTrip : public ::testing::TestWithParam<std::tuple<int, const char*, bool>> {
protected:
    void SetUp() override {
        savedSystem_ = MeasurementSystem;
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) savedTz_ = tz;
        MeasurementSystem = std::get<0>(GetParam());
        setenv("TZ", std::get<1>(GetParam()), 1);
        tzset();
        if (std::get<2>(GetParam())) {
            commaLocale_.emplace();
            if (!commaLocale_->Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
        }
    }
    void TearDown() override {
        commaLocale_.reset();
        MeasurementSystem = savedSystem_;
        if (hadTz_) setenv("TZ", savedTz_.c_str(), 1); else unsetenv("TZ");
        tzset();
    }
    qvtest::InstanceFolders folders;
    int savedSystem_ = 0;
    bool hadTz_ = false;
    std::string savedTz_;
    std::optional<qvtest::ScopedCommaLocale> commaLocale_;
};

TEST_P(AsciiRoundTrip, SmallCruiseComesBackFieldByField) {
    const bool metric = MeasurementSystem == 1;
    auto source = std::make_unique<CQuorvelDoc>();
    source->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*source);
    // A typed "^" beside the blanks the format writes as "^".
    source->CustomTractTexts[1] = "Ana^Ruiz crew 2";
    const auto path = (qvtest::MakeTempDir("roundtrip") / "cruise.qvr").string();
    ASSERT_EQ(ExportCruiseTextFile(*source, path, 2, 0), 0);
    const std::string written = qvtest::ReadFileBytes(path);
    EXPECT_TRUE(qvtest::HasDecimalNumber(written, '.'));
    EXPECT_FALSE(qvtest::HasDecimalNumber(written, ','));

    folders.UsePrefix("Z_second_");
    auto target = std::make_unique<CQuorvelDoc>();
    target->ResetDocumentDefaults(0);
    target->StratumNames.clear();
    target->StratumAreas.clear();
    target->StratumPlotSizeList.clear();
    target->WaypointPlotSizeList.clear();
    qvtest::DefineFixtureCustomFields(*target);
    qvtest::NameFixtureCategories(*target);
    target->CustomPlotTexts2[0] = source->CustomPlotTexts2[0];
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::FILE* errors = std::tmpfile();
    std::int32_t errorCount = 0;
    target->InputFile = in;
    const int result = ReadCruiseTextFile(*target, errors, &errorCount, 0);
    target->InputFile = nullptr;
    std::fclose(in);
    std::string errorText(4096, '\0');
    std::rewind(errors);
    errorText.resize(std::fread(errorText.data(), 1, errorText.size(), errors));
    std::fclose(errors);
    ASSERT_EQ(result, 0) << errorText;
    EXPECT_EQ(errorCount, 0) << errorText;

    // Tract and cruise parameters.
    const CQuorvelDoc& s = *source;
    const CQuorvelDoc& t = *target;
    EXPECT_EQ(t.TractId, s.TractId);
    EXPECT_EQ(t.Cruisers, s.Cruisers);
    EXPECT_EQ(t.CruiseDate, s.CruiseDate);
    EXPECT_EQ(t.TractLocation, s.TractLocation);
    EXPECT_EQ(t.TractOwners, s.TractOwners);
    EXPECT_EQ(t.OtherTractInfo, s.OtherTractInfo);
    EXPECT_EQ(t.CruiseType, s.CruiseType);
    EXPECT_NEAR(t.TractArea, s.TractArea, metric ? 0.0125 : 0.0);
    EXPECT_EQ(t.DbhPrecision, s.DbhPrecision);
    EXPECT_NEAR(t.CustomTractValues[0], s.CustomTractValues[0], 1e-9);
    EXPECT_EQ(t.CustomTractTexts[1], s.CustomTractTexts[1]);

    // Strata: the list with its areas, the records with their custom values,
    // the stratum parameter records.
    EXPECT_EQ(t.StratumNames, s.StratumNames);
    ASSERT_EQ(t.StratumAreas.size(), s.StratumAreas.size());
    for (std::size_t i = 0; i < s.StratumAreas.size(); ++i)
        EXPECT_NEAR(t.StratumAreas[i], s.StratumAreas[i], metric ? 0.0125 : 0.0) << i;
    ASSERT_EQ(t.StratumRecordCount, s.StratumRecordCount);
    for (std::uint16_t i = 0; i < s.StratumRecordCount; ++i) {
        ASSERT_EQ(source->ReadStratumRecord(i, 0), 1);
        ASSERT_EQ(target->ReadStratumRecord(i, 0), 1);
        EXPECT_EQ(t.StratumId, s.StratumId);
        EXPECT_NEAR(t.StratumAcres, s.StratumAcres, metric ? 0.0125 : 0.0);
        EXPECT_EQ(t.CustomStratumTexts[0], s.CustomStratumTexts[0]);
        EXPECT_NEAR(t.CustomStratumValues[1], s.CustomStratumValues[1], 1e-9);
    }
    ASSERT_EQ(t.StratumPlotSizeList.size(), s.StratumPlotSizeList.size());
    for (std::size_t i = 0; i < s.StratumPlotSizeList.size(); ++i) {
        const StratumPlotSizes& a = s.StratumPlotSizeList[i];
        const StratumPlotSizes& b = t.StratumPlotSizeList[i];
        EXPECT_EQ(b.stratumName, a.stratumName);
        EXPECT_EQ(b.defaultSpecies, a.defaultSpecies);
        EXPECT_EQ(b.mainSlotKind, a.mainSlotKind);
        for (int k = 0; k < StratumPlotSizes::MainSlotCount; ++k)
            EXPECT_NEAR(b.mainSlotSize[k], a.mainSlotSize[k], metric ? 1e-6 : 1e-12) << k;
        EXPECT_EQ(b.codeA, a.codeA);
        EXPECT_EQ(b.codeJ, a.codeJ);
        EXPECT_EQ(b.logsToFeet, a.logsToFeet);
    }
    EXPECT_TRUE(t.WaypointPlotSizeList.empty());

    // Plots and trees.
    const auto before = Snapshot(*source, 3);
    const auto after = Snapshot(*target, 3);
    ASSERT_EQ(after.size(), before.size());
    const double d1 = metric ? 0.021 : 0.0;    // diameters to 1 decimal of a centimetre
    const double d0 = metric ? 0.2 : 0.0;      // diameters to whole centimetres
    const double h0 = metric ? 0.17 : 0.0;     // heights to whole decimetres
    const double d2 = metric ? 0.0021 : 0.0;   // diameters to 2 decimals of a centimetre
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("plot " + std::to_string(i));
        const PlotSnapshot& a = before[i];
        const PlotSnapshot& b = after[i];
        EXPECT_EQ(b.stratum, a.stratum);
        EXPECT_EQ(b.plotId, a.plotId);
        EXPECT_EQ(b.cruiser, a.cruiser);
        EXPECT_NEAR(b.latitude, a.latitude, 1e-12);
        EXPECT_NEAR(b.longitude, a.longitude, 1e-12);
        EXPECT_NEAR(b.elevation, a.elevation, 0.005);
        EXPECT_NEAR(b.size, a.size, metric ? 0.0005 : 1e-9);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.keep, a.keep);
        EXPECT_EQ(b.begin, a.begin);
        EXPECT_EQ(b.end, a.end);
        EXPECT_NEAR(b.slope, a.slope, 1e-9);
        EXPECT_EQ(b.aspectList, a.aspectList);
        // A drop-list text travels without its blanks.
        std::string aspect = a.aspectText;
        aspect.erase(std::remove(aspect.begin(), aspect.end(), ' '), aspect.end());
        EXPECT_EQ(b.aspectText, aspect);
        for (std::size_t r = 0; r < a.trees.size(); ++r) {
            SCOPED_TRACE("tree " + std::to_string(r));
            const TreeSnapshot& x = a.trees[r];
            const TreeSnapshot& y = b.trees[r];
            EXPECT_EQ(y.species, x.species);
            EXPECT_EQ(y.count, x.count);
            EXPECT_EQ(y.product, x.product);
            EXPECT_EQ(y.age, x.age);
            EXPECT_EQ(y.rp, x.rp);
            EXPECT_EQ(y.op, x.op);
            EXPECT_EQ(y.po, x.po);
            EXPECT_EQ(y.status, x.status);
            EXPECT_EQ(y.defect, x.defect);
            EXPECT_EQ(y.catA, x.catA);
            EXPECT_EQ(y.catB, x.catB);
            EXPECT_NEAR(y.dbh, x.dbh, d1);
            EXPECT_NEAR(y.hm, x.hm, h0);
            EXPECT_NEAR(y.hs, x.hs, h0);
            EXPECT_NEAR(y.hp, x.hp, h0);
            EXPECT_NEAR(y.tm, x.tm, d0);
            EXPECT_FLOAT_EQ(y.fc, x.fc);
            EXPECT_NEAR(y.ht, x.ht, h0);
            EXPECT_NEAR(y.rg, x.rg, d2);
            EXPECT_NEAR(y.sbt, x.sbt, d2);
            EXPECT_FLOAT_EQ(y.stump, x.stump);
            EXPECT_NEAR(y.customNumbers[0], x.customNumbers[0], 1e-9);
            EXPECT_EQ(y.customTexts[1], x.customTexts[1]);
            EXPECT_EQ(y.customTexts[2], x.customTexts[2]);
            ASSERT_EQ(y.segments.empty(), x.segments.empty() || x.segments[0] == 0);
            if (!metric && !x.segments.empty() && x.segments[0] != 0) {
                EXPECT_EQ(y.segments, x.segments);
            }
        }
    }
}

// Reproduction and sub-merchantable plot sizes carry no plot type in the
// file: whatever the size, area or basal-area factor, it is written in the
// form the reader takes back as the same size. A plot without a
// reproduction size of its own takes the cruise parameters' size.
TEST_P(AsciiRoundTrip, ReproductionAndSubmerchantableSizesComeBack) {
    const double sizes[] = {0.005, 0.25, 0.5, 2.0, 10.0};
    constexpr double kDefaultRepro = 0.5;
    auto source = std::make_unique<CQuorvelDoc>();
    source->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*source);
    source->DefaultReproPlotSize = static_cast<float>(kDefaultRepro);
    std::vector<double> repro, submerch;
    for (std::uint32_t p = 0; p < source->PlotCount; ++p) {
        ASSERT_EQ(source->ReadPlotHeader(p), 1);
        const std::size_t k = p % (std::size(sizes) + 1);
        // One plot in six has no reproduction size of its own.
        source->ReproPlotSize = k < std::size(sizes) ? static_cast<float>(sizes[k]) : 0.0f;
        source->SubmerchPlotSize = sizes[p % std::size(sizes)];
        ASSERT_EQ(source->WritePlotHeader(p), 1);
        repro.push_back(k < std::size(sizes) ? static_cast<double>(static_cast<float>(sizes[k])) : kDefaultRepro);
        submerch.push_back(sizes[p % std::size(sizes)]);
    }
    ASSERT_GE(repro.size(), std::size(sizes) + 1);
    const auto path = (qvtest::MakeTempDir("roundtrip-sizes") / "cruise.qvr").string();
    ASSERT_EQ(ExportCruiseTextFile(*source, path, 2, 0), 0);

    folders.UsePrefix("Z_sizes_");
    auto target = std::make_unique<CQuorvelDoc>();
    target->ResetDocumentDefaults(0);
    qvtest::DefineFixtureCustomFields(*target);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::int32_t errorCount = 0;
    target->InputFile = in;
    ASSERT_EQ(ReadCruiseTextFile(*target, nullptr, &errorCount, 0), 0);
    target->InputFile = nullptr;
    std::fclose(in);
    ASSERT_EQ(target->PlotCount, source->PlotCount);
    for (std::uint32_t p = 0; p < target->PlotCount; ++p) {
        ASSERT_EQ(target->ReadPlotHeader(p), 1);
        // Six decimals in the file's units.
        const auto slack = [](double v) { return v * 1e-5 + 2e-6; };
        EXPECT_NEAR(target->ReproPlotSize, repro[p], slack(repro[p])) << "plot " << p;
        EXPECT_NEAR(target->SubmerchPlotSize, submerch[p], slack(submerch[p])) << "plot " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(UnitsZonesAndLocales, AsciiRoundTrip,
                         ::testing::Combine(::testing::Values(0, 1),
                                            ::testing::Values("UTC0", "CST6CDT,M3.2.0,M11.1.0"),
                                            ::testing::Bool()));

}  // namespace
