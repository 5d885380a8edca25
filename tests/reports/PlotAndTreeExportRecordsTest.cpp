// The plot and tree records the report-workbook module receives during a
// compilation, read by a recording module: what the plot header holds, and
// for a tree of every kind (sawtimber, pulpwood, reproduction, cull,
// sub-merchantable, off-plot) its row's record type and tree categories and
// its species' value.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/GeneratedCruise.h"
#include "core/ExportInterface.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "platform/ModuleLoader.h"
#include "tests/reports/VariedStratum.h"
#include "tests/run/CompiledRunFiles.h"

namespace {

constexpr int kTrees = 12;

class PlotAndTreeExportRecords : public qvtest::ServerRunTest {};

TEST_F(PlotAndTreeExportRecords, PlotHeaderAndEveryKindOfTreeReachTheModule) {
    const std::string path = std::string(QV_EXPORT_RECORDERS) + "/recorder_full/ExportRecorder.so";
    void* module = LoadModuleByName(path);  // held, so the records outlive the run's own handle
    ASSERT_NE(module, nullptr) << LastModuleError();
    const auto plots = reinterpret_cast<std::vector<ExportPlotRecord>* (*)()>(GetModuleEntry(module, "RecordedPlotRecords"));
    const auto trees = reinterpret_cast<std::vector<ExportTreeRecord>* (*)()>(GetModuleEntry(module, "RecordedTreeRecords"));
    const auto plotTexts = reinterpret_cast<std::vector<std::pair<std::string, std::string>>* (*)()>(
        GetModuleEntry(module, "RecordedPlotTexts"));
    ASSERT_TRUE(plots && trees && plotTexts);
    MainFrameDocumentSettings settings;
    settings.ExportDll = path;
    MainFrameDocumentSettings* const kept = MainFrameSettings;
    MainFrameSettings = &settings;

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

    plots()->clear();
    plotTexts()->clear();
    trees()->clear();
    const CompiledRunFiles files = CompileRunFiles(*doc, 1);
    MainFrameSettings = kept;
    ASSERT_TRUE(files.Run.Compiled) << files.Run.Failure;

    ASSERT_FALSE(plots()->empty());
    for (const ExportPlotRecord& p : *plots()) {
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
    ASSERT_EQ(plotTexts()->size(), plots()->size());
    EXPECT_EQ(plotTexts()->back().first, "north slope");
    EXPECT_EQ(plotTexts()->back().second, "LPINE");

    std::set<int> kinds;
    for (const ExportTreeRecord& t : *trees()) {
        const int r = t.RecordNumber - 1;
        SCOPED_TRACE(testing::Message() << "row " << r << ", kind " << t.TreeKind);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, kTrees);
        kinds.insert(t.TreeKind);
        EXPECT_EQ(t.RecType, r % 4);
        EXPECT_EQ(t.TreeCategoryA, r % 2);
        EXPECT_EQ(t.TreeCategoryB, 1 + r % 2);
        EXPECT_EQ(t.SpeciesValue, 10.0f + static_cast<float>(t.SpeciesIndex));
    }
    // Sawtimber and pulpwood, cull, sub-merchantable, reproduction, off-plot.
    for (int kind : {1, 5, 6, 7, 8}) EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_TRUE(kinds.count(2) || kinds.count(3) || kinds.count(4));
    FreeModule(module);
}

}  // namespace
