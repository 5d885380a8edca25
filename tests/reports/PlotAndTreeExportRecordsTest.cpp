// The plot and tree records the report-workbook module receives during a
// compilation, read by a recording module: what the plot header holds, and
// for a tree of every kind (sawtimber, pulpwood, reproduction, cull,
// sub-merchantable, off-plot) its row's record type and tree categories and
// its species' value.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/GeneratedCruise.h"
#include "core/ExportInterface.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/StratumCompilation.h"
#include "platform/ModuleLoader.h"
#include "tests/reports/VariedStratum.h"
#include "tests/run/CompiledRunFiles.h"

namespace {

constexpr int kTrees = 12;

// A server run with the recording module as the export module; the module
// is held, so the records it keeps outlive the run's own handle.
class PlotAndTreeExportRecords : public qvtest::ServerRunTest {
protected:
    void SetUp() override {
        ServerRunTest::SetUp();
        module = LoadModuleByName(path);
        settings.ExportDll = path;
        MainFrameSettings = &settings;
    }
    void TearDown() override {
        MainFrameSettings = kept;
        if (module != nullptr) FreeModule(module);
        ServerRunTest::TearDown();
    }
    // What the module kept through one of its Recorded... entries, cleared.
    template <class T>
    T* Recorded(const char* entry) {
        const auto get = reinterpret_cast<T* (*)()>(GetModuleEntry(module, entry));
        if (get == nullptr) return nullptr;
        get()->clear();
        return get();
    }
    const std::string path = std::string(QV_EXPORT_RECORDERS) + "/recorder_full/ExportRecorder.so";
    void* module = nullptr;
    MainFrameDocumentSettings settings;
    MainFrameDocumentSettings* const kept = MainFrameSettings;
};

TEST_F(PlotAndTreeExportRecords, PlotHeaderAndEveryKindOfTreeReachTheModule) {
    ASSERT_NE(module, nullptr) << LastModuleError();
    auto* const plots = Recorded<std::vector<ExportPlotRecord>>("RecordedPlotRecords");
    auto* const trees = Recorded<std::vector<ExportTreeRecord>>("RecordedTreeRecords");
    auto* const plotTexts = Recorded<std::vector<std::pair<std::string, std::string>>>("RecordedPlotTexts");
    ASSERT_TRUE(plots && trees && plotTexts);

    auto doc = GeneratedStratum(1, kTrees);
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    doc->FormClassOption = 1;
    doc->UseHmForHtIfAgeNotZero = 1;
    doc->GpsVisitType = 3;
    doc->GpsVisitTypeAlt = 4;
    doc->SetCountToOneIfDbhGTZero = 1;
    doc->DbhMeasurementPrecision = 1002;
    doc->TimeOnPlot = 35;
    doc->TimeOnPlotAlt = 12;
    doc->PlotFrequency = 3;
    doc->CustomDataString = "north slope";
    doc->BeginTime = 1700000000;
    doc->EndTime = 1700003600;
    doc->BeginTimeAlt = 1600000000;
    doc->EndTimeAlt = 1600001800;
    doc->LogsToFeetFactor = 8;
    doc->PlotDefaultProduct = 4;
    doc->PlotDefaultSpecies = "LPINE";
    ASSERT_EQ(doc->WritePlotHeader(0), 1);
    const std::uint32_t page = doc->PageList[0];
    ASSERT_EQ(doc->ReadTreePage(page), 1);
    for (int r = 0; r < kTrees; ++r) {
        const auto i = static_cast<std::size_t>(r);
        switch (r) {
        case 1: doc->TreeRp[i] = 1; doc->TreeDbh[i] = 0.6f; doc->TreeMerchHeight[i] = 0.0f; break;
        case 2: doc->TreeProduct[i] = 5; break;
        case 3: doc->TreeOp[i] = 1; break;
        case 4: doc->TreeDbh[i] = 2.5f; doc->TreeMerchHeight[i] = 0.0f; break;
        case 5: doc->TreeProduct[i] = 1; break;
        default: break;
        }
        doc->TreeCategoryA[i] = static_cast<std::uint8_t>(r % 2);
        doc->TreeCategoryB[i] = static_cast<std::uint8_t>(1 + r % 2);
        doc->TreeRecordType[i] = static_cast<std::uint8_t>(r % 4);
    }
    ASSERT_EQ(doc->WriteTreePage(page), 1);
    for (std::size_t s = 0; s < doc->SpeciesVolumeParam1.size(); ++s)
        doc->SpeciesVolumeParam1[s] = 10.0f + static_cast<float>(s);

    const CompiledRunFiles files = CompileRunFiles(*doc, 1);
    ASSERT_TRUE(files.Run.Compiled) << files.Run.Failure;

    ASSERT_FALSE(plots->empty());
    for (const ExportPlotRecord& p : *plots) {
        SCOPED_TRACE(testing::Message() << "pass " << p.PassNumber);
        EXPECT_EQ(p.FormClassOption, 1);
        EXPECT_EQ(p.UseHmForHtIfAgeNotZero, 1);
        EXPECT_EQ(p.GpsVisitType, 3);
        EXPECT_EQ(p.GpsVisitTypeAlt, 4);
        EXPECT_EQ(p.SetCountToOneIfDbhGTZero, 1);
        EXPECT_EQ(p.DbhMeasurementPrecision, 1002);
        EXPECT_EQ(p.TimeOnPlot, 35);
        EXPECT_EQ(p.TimeOnPlotAlt, 12);
        EXPECT_EQ(p.PlotFreq, 3);
        EXPECT_EQ(p.BeginDateTime, 1700000000);
        EXPECT_EQ(p.EndDateTime, 1700003600);
        EXPECT_EQ(p.BeginDateTimeAlt, 1600000000);
        EXPECT_EQ(p.EndDateTimeAlt, 1600001800);
        EXPECT_EQ(p.LogsToFeetFactor, 8);
        EXPECT_EQ(p.DefaultProduct, 4);
        EXPECT_EQ(p.PlotNumber, 1);
    }
    // The texts are the run's own while the call lasts: the module copied
    // the last record's as it arrived.
    ASSERT_EQ(plotTexts->size(), plots->size());
    EXPECT_EQ(plotTexts->back().first, "north slope");
    EXPECT_EQ(plotTexts->back().second, "LPINE");

    std::set<int> kinds;
    for (const ExportTreeRecord& t : *trees) {
        const int r = t.RecordNumber - 1;
        SCOPED_TRACE(testing::Message() << "row " << r << ", kind " << t.TreeKind);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, kTrees);
        kinds.insert(t.TreeKind);
        EXPECT_EQ(t.RecType, r % 4);
        EXPECT_EQ(t.TreeCategoryA, r % 2);
        EXPECT_EQ(t.TreeCategoryB, 1 + r % 2);
        EXPECT_EQ(t.SpeciesValue, 10.0f + static_cast<float>(t.SpeciesIndex));
        // Cull, sub-merchantable and off-plot trees carry their stem's
        // inside-bark dbh as merchandised trees do: less than the dbh.
        if (t.TreeKind != 0 && t.TreeKind != 7) {
            EXPECT_GT(t.DbhInsideBark, 0.5f * t.Dbh);
            EXPECT_LT(t.DbhInsideBark, t.Dbh);
        }
    }
    // Sawtimber and pulpwood, cull, sub-merchantable, reproduction, off-plot.
    for (int kind : {1, 5, 6, 7, 8}) EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_TRUE(kinds.count(2) || kinds.count(3) || kinds.count(4));
}

// A cumulative tally of four fixed plots of 0.1 acre: the plot record gives
// the header's size times the points, once, and the pulpwood plot's own size.
TEST_F(PlotAndTreeExportRecords, CumulativeTallyPlotSizeCountsItsPointsOnce) {
    ASSERT_NE(module, nullptr) << LastModuleError();
    auto* const plots = Recorded<std::vector<ExportPlotRecord>>("RecordedPlotRecords");
    ASSERT_NE(plots, nullptr);
    auto doc = GeneratedStratum(1, kTrees);
    doc->EntryFormLayout = 5;
    doc->NumberOfPoints = 4;
    doc->DefaultPlotSize = 0.1;
    doc->DefaultPwPlotSize = 0.05;
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    doc->PlotKind = 0;
    doc->PlotSize = 0.1;
    doc->PwPlotKind = 0;
    doc->PwPlotSize = 0.05;
    ASSERT_EQ(doc->WritePlotHeader(0), 1);

    const CompiledRunFiles files = CompileRunFiles(*doc, 1);
    ASSERT_TRUE(files.Run.Compiled) << files.Run.Failure;
    ASSERT_FALSE(plots->empty());
    for (const ExportPlotRecord& p : *plots) {
        SCOPED_TRACE(testing::Message() << "pass " << p.PassNumber);
        EXPECT_NEAR(p.MainPlotSize, 0.4, 1e-12);
        EXPECT_NEAR(p.PulpwoodPlotSize, 0.05, 1e-12);
    }
}

// The initialisation's sampling block and every group's merchandising
// record carry the document's price-table switch (separate grade prices by
// tree product); the sampling block also carries the two values special
// convention 10 takes from the document, the stand's code and numeric id,
// the document's sub-merchantable plot sampling and its default minimum top
// pulpwood piece length (whatever the groups' own).
TEST_F(PlotAndTreeExportRecords, RunRecordsCarryTheDocumentsSamplingSettings) {
    ASSERT_NE(module, nullptr) << LastModuleError();
    auto* const sampling = Recorded<std::vector<ExportSamplingBlock>>("RecordedSamplingBlocks");
    auto* const merSpecs = Recorded<std::vector<ExportGroupMerSpecsBlock>>("RecordedMerSpecs");
    ASSERT_TRUE(sampling && merSpecs);
    struct Case {
        int convention;
        std::int16_t priceSwitch;
        std::int32_t code, standId;  // expected at 88 and 92
        std::uint16_t subMerchKind;
        float pieceLength;           // feet
    };
    for (const Case& c : {Case{10, 1, 9, 4711, 1, 4.0f}, Case{0, 0, 0, 0, 0, 8.5f}, Case{7, 1, 0, 0, 1, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "convention " << c.convention);
        auto doc = GeneratedStratum(1, 3);
        doc->SpecialConvention = static_cast<std::uint8_t>(c.convention);
        doc->OutputOption3 = c.priceSwitch;
        doc->CustomTractTexts[0] = "4711";
        doc->CustomTractBytes[2] = 9;
        doc->DefaultSubmerchPlotKind = c.subMerchKind;
        doc->LengthSetting = c.pieceLength;
        for (std::size_t g = 0; g < doc->GroupLength.size(); ++g) {
            doc->GroupWord[g] = 0x80;  // every group its own options and piece length
            doc->GroupLength[g] = 12.0f;
        }
        sampling->clear();
        merSpecs->clear();
        const CompiledRunFiles files = CompileRunFiles(*doc, 1);
        ASSERT_TRUE(files.Run.Compiled) << files.Run.Failure;

        ASSERT_EQ(sampling->size(), 1u);
        const ExportSamplingBlock& s = sampling->front();
        EXPECT_EQ(s.SpecialConvention, c.convention);
        EXPECT_EQ(s.PriceUnitByte, c.priceSwitch);
        EXPECT_EQ(s.ConventionValues[0], c.code);
        EXPECT_EQ(s.ConventionValues[1], c.standId);
        EXPECT_EQ(s.SubMerchSampling, c.subMerchKind);
        EXPECT_EQ(s.MinTopPulpwoodPiece, c.pieceLength);
        ASSERT_GE(merSpecs->size(), 200u);
        for (const ExportGroupMerSpecsBlock& r : *merSpecs) EXPECT_EQ(r.Bytes[329], c.priceSwitch);
    }
}

// The end of a group tells the module how many points the group sampled
// and how many carry measured trees: a double-point cruise of three volume
// points and two count points sends 5, 3 and 2, with the degrees of freedom
// and t value of its three volume points.
TEST_F(PlotAndTreeExportRecords, DoublePointGroupEndCountsAllPointsAndVolumePoints) {
    ASSERT_NE(module, nullptr) << LastModuleError();
    auto* const ends = Recorded<std::vector<ExportEndGroupRecord>>("RecordedEndGroups");
    ASSERT_TRUE(ends);

    auto doc = GeneratedStratum(5, 4);
    doc->CruiseType = 2;
    doc->PlotSize = 10.0;
    for (std::uint32_t p = 0; p < 5; ++p) {
        ASSERT_EQ(doc->ReadPlotHeader(p), 1);
        doc->PlotKind = p < 3 ? 2 : 3;
        doc->PlotSize = 10.0;
        ASSERT_EQ(doc->WritePlotHeader(p), 1);
    }
    const CompiledRunFiles files = CompileRunFiles(*doc, 1);
    ASSERT_TRUE(files.Run.Compiled) << files.Run.Failure;

    ASSERT_FALSE(ends->empty());
    for (const ExportEndGroupRecord& e : *ends) {
        SCOPED_TRACE(testing::Message() << "group " << e.GroupIndex);
        EXPECT_EQ(e.SampleCount, 5);
        EXPECT_EQ(e.MeasuredCount, 3);
        EXPECT_EQ(e.CountOnly, 2);
        EXPECT_DOUBLE_EQ(e.DegreesOfFreedom, 2.0);
        EXPECT_DOUBLE_EQ(e.ConfidencePercent, 95.0);
        EXPECT_NEAR(e.TValue, 4.2728, 1e-4);
    }
}

// The tree record's two diameter callbacks answer, during the module's tree
// call, for the tree the record holds: its stem's outside- and inside-bark
// diameters, as the tree's own profile gives them. So do they for trees
// computed on tree threads, whose calls are made later from the kept batch.
TEST_F(PlotAndTreeExportRecords, DiameterCallbacksAnswerForTheRecordsTree) {
    ASSERT_NE(module, nullptr) << LastModuleError();
    auto* const trees = Recorded<std::vector<ExportTreeRecord>>("RecordedTreeRecords");
    auto* const stems = Recorded<std::vector<std::array<float, 4>>>("RecordedStemDiameters");
    ASSERT_TRUE(trees && stems);
    auto doc = GeneratedStratum(12, kTrees);
    std::vector<std::array<float, 4>> oneThread;
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        trees->clear();
        stems->clear();
        auto calc = std::make_unique<CCruiseCalc>();
        calc->TreeThreads = threads;
        std::FILE* errors = std::tmpfile();
        int count = 0;
        CompileStratum(*doc, *calc, errors, &count, 0);
        std::fclose(errors);
        if (threads > 1) EXPECT_EQ(calc->TreeThreadsUsed, threads) << "the trees went on threads";
        ASSERT_EQ(stems->size(), trees->size());
        int checked = 0;
        for (std::size_t k = 0; k < trees->size(); ++k) {
            const ExportTreeRecord& t = (*trees)[k];
            if (t.TreeKind < 1 || t.TreeKind > 4) continue;  // merchandized trees
            const std::array<float, 4>& got = (*stems)[k];
            CCruiseCalc own;
            own.ProfileEquationNumber = t.FunctionInUse;
            own.Dbh = t.Dbh;
            own.TotalHeight = t.TotalHeight;
            own.FormClass = t.FormClassUsed;
            const float want[4] = {own.ProfileDob(4.5f), own.ProfileDib(4.5f), own.ProfileDob(17.3f),
                                   own.ProfileDib(17.3f)};
            ASSERT_GT(want[0], 0.0f);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[static_cast<std::size_t>(i)], want[i], 1e-4f) << "tree " << k << " value " << i;
            ++checked;
        }
        EXPECT_GT(checked, 20);
        if (threads == 1)
            oneThread = *stems;
        else
            EXPECT_EQ(*stems, oneThread);
    }
}

}  // namespace
