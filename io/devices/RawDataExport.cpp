#include "io/devices/RawDataExport.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "core/BasalArea.h"
#include "core/CruiseCodes.h"
#include "core/PluginRecords.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "document/model/MainFrameLink.h"
#include "document/model/PlotPages.h"
#include "document/model/PluginDataBlock.h"
#include "document/model/QuorvelDoc.h"
#include "engine/compilation/GroupPass.h"
#include "io/writers/PluginRecordFill.h"
#include "io/writers/RecordInitialisers.h"
#include "document/model/TreeRowRules.h"
#include "platform/ModuleLoader.h"

std::int32_t AuditStage = 0;

namespace {

constexpr std::int32_t kUnloadOnly = 999;
constexpr std::int32_t kBatchFirst = 1000;
constexpr std::int32_t kBatchLast = 10'000'000;
constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
constexpr const char* kDefaultModule = "QuorvelRawDataExport_x64.dll";

void* g_module = nullptr;

std::string ModuleName() {
    if (MainFrameSettings != nullptr && !MainFrameSettings->RawDataExportDll.empty())
        return MainFrameSettings->RawDataExportDll;
    return kDefaultModule;
}

void FreeRawDataModule() {
    FreeModule(g_module);
    g_module = nullptr;
}

// The original document back after a batch: loaded again from its path when
// it had one (it keeps that path name).
void ReopenDocument(CQuorvelDoc& doc, const std::string& path) {
    if (!path.empty() && doc.LoadDocumentChecked(path, 1) == 1) doc.SetPathName(path);
}

void UnloadByStage() {
    AuditStage = kUnloadOnly;
    FreeRawDataModule();
    AuditStage = 0;
}

// The plug-in's batch list, released the way the plug-in allocated it.
struct BatchList {
    char** paths = nullptr;
    int count = 0;
    ~BatchList() {
        if (paths == nullptr) return;
        for (int i = 0; i < count; ++i) delete[] paths[i];
        delete[] paths;
    }
};

// Batch documents are numbered from 0 (the last keeps its 10,000,000).
int FileIndexForStage(std::int32_t stage) {
    if (stage == 3) return 1;
    return stage >= kBatchFirst ? stage - kBatchFirst : 0;
}

// Everything one document's calls point at.
struct RawDataCall {
    PluginRecordSet records;
    RawPlotRecord plot{};
    RawTreeRecord tree{};
    RawGroupRecord group{};
    RawTerminateRecord terminate{};
    std::array<std::uint8_t, 1096> merchSpecs{};
    int merchSpecsGroup = -1;  // the group merchSpecs holds; rows of one group share it
    QvString groupName{""};
    QvString segments{""};
    std::string speciesCode, groupNameText, segmentText;
    std::string stratumId, plotId, cruiserId, stratumIdAlt, plotIdAlt, cruiserIdAlt, customData;
};

void FillPlotRecord(CQuorvelDoc& doc, RawDataCall& c, int plotIndex) {
    RawPlotRecord& p = c.plot;
    const RawDataContext context = p.Context;
    p = RawPlotRecord{};
    InitRawPlotRecord(&p);
    p.Context = context;
    for (int k = 0; k < 4; ++k) p.StratumLists[k] = &PluginData.Lists[k];
    p.Status = doc.PlotStatus;
    p.PlotIndex = p.PlotIndex2 = plotIndex;
    const auto size = [](double value, bool point) {
        return ConvertUnitsIfMetric(value, -1, point ? UnitBasalAreaPerAcre : UnitAcreHectare, ToMetric);
    };
    p.MainPlotKind = doc.PlotKind;
    p.PulpwoodPlotKind = doc.PwPlotKind;
    p.MainPlotSize = size(doc.PlotSize, doc.PlotKind != 0);
    p.PulpwoodPlotSize = doc.PwPlotKind == 2 ? p.MainPlotSize : size(doc.PwPlotSize, doc.PwPlotKind != 0);
    p.ReproPlotSize = size(doc.ReproPlotSize, false);
    p.SubMerchPlotSize = size(doc.SubmerchPlotSize, doc.SubmerchPlotSize > kPlotAreaLimit);
    p.Longitude = doc.Longitude;
    p.Latitude = doc.Latitude;
    p.LongitudeAlt = doc.LongitudeAlt;
    p.LatitudeAlt = doc.LatitudeAlt;
    c.stratumId = doc.StratumId;
    c.plotId = doc.PlotId;
    c.cruiserId = doc.CruiserId;
    c.stratumIdAlt = doc.StratumIdAlt;
    c.plotIdAlt = doc.PlotIdAlt;
    c.cruiserIdAlt = doc.CruiserIdAlt;
    c.customData = doc.CustomDataString;
    p.StratumId = c.stratumId.c_str();
    p.PlotId = c.plotId.c_str();
    p.CruiserId = c.cruiserId.c_str();
    p.StratumIdAlt = c.stratumIdAlt.c_str();
    p.PlotIdAlt = c.plotIdAlt.c_str();
    p.CruiserIdAlt = p.AltCruiserId120 = c.cruiserIdAlt.c_str();
    p.CustomData = c.customData.c_str();
    p.FormClassOption = doc.FormClassOption;
    p.UseHmForHtIfAgeNotZero = static_cast<std::uint8_t>(doc.UseHmForHtIfAgeNotZero);
    p.GrowthInterval = doc.GrowthInterval;
    p.SpecialConvention = doc.PlotSpecialConvention;
    p.HeightsAreAboveStump = doc.HeightsAreAboveStump;
    p.SetCountToOneIfDbhGTZero = doc.SetCountToOneIfDbhGTZero;
    p.DbhPrecision = static_cast<std::int16_t>(doc.DbhPrecision);
    p.PlotFrequency = doc.PlotFrequency;
    p.GpsVisitType = doc.GpsVisitType;
    p.GpsVisitTypeAlt = doc.GpsVisitTypeAlt;
    p.TimeOnPlot = doc.TimeOnPlot;
    p.TimeOnPlotAlt = doc.TimeOnPlotAlt;
    p.VisitBegin = doc.BeginTime;
    p.VisitEnd = doc.EndTime;
    p.VisitBeginAlt = doc.BeginTimeAlt;
    p.VisitEndAlt = doc.EndTimeAlt;
    p.Elevation = doc.LocationValue;
    p.ElevationAlt = doc.LocationValueAlt;
    p.LogsToFeet = doc.LogsToFeetFactor;
}

float MerchFloat(const RawDataCall& c, std::size_t offset) {
    float value = 0.0f;
    std::memcpy(&value, c.merchSpecs.data() + offset, sizeof value);
    return value;
}

void FillTreeRecord(CQuorvelDoc& doc, RawDataCall& c, int plotIndex, int page, int row) {
    RawTreeRecord& t = c.tree;
    const RawDataContext context = t.Context;
    t = RawTreeRecord{};
    InitRawTreeRecord(&t);
    t.Context = context;
    t.Group = &c.group;
    t.Plot = &c.plot;
    t.MerchSpecs = c.merchSpecs.data();
    for (int k = 0; k < 6; ++k) t.StratumLists[k] = &PluginData.Lists[k];
    t.TreeCategoryANames = c.records.FileInfo.TreeCategoryANames;
    t.TreeCategoryBNames = c.records.FileInfo.TreeCategoryBNames;
    const auto r = static_cast<std::size_t>(row);
    const bool stump = doc.CruiseType == CruiseTypeStumpPlot;
    t.PlotIndex = t.PlotIndex2 = plotIndex;
    t.Row = row;
    t.PageIndex = static_cast<std::uint8_t>(page);
    t.Minus1 = -1;
    t.HeightsAboveStump = doc.HeightsAreAboveStump;

    // The species, its group and the group's merchandising specifications.
    c.speciesCode = doc.TreeSpecies[r];
    t.SpeciesCode = c.speciesCode.c_str();
    // The data test just looked the row's species up.
    const int species = doc.CurrentSpeciesIndex == 65535 ? -1 : doc.CurrentSpeciesIndex;
    const int g = species < 0 ? 0 : doc.SpeciesGroup[static_cast<std::size_t>(species)];
    t.SpeciesIndex = species < 0 ? 0 : species;
    t.GroupIndex = g;
    c.groupNameText = species < 0 ? std::string() : doc.GroupNames[static_cast<std::size_t>(g)];
    c.groupName.Text = c.groupNameText.c_str();
    t.GroupName = c.group.GroupName = &c.groupName;
    c.group.GroupIndex = g;
    if (c.merchSpecsGroup != g) {
        c.merchSpecs.fill(0);
        GetGroupMerchSpecs(doc, c.merchSpecs.data(), g);
        c.merchSpecsGroup = g;
    }

    const float dbh = doc.TreeDbh[r];
    t.Dbh = ConvertUnitsFloatIfMetric(dbh, -1, UnitInchCentimetre, ToMetric);
    t.StoredProduct = doc.TreeProduct[r];
    t.FormClass = doc.TreeFormClass[r];
    t.HeightRecordTop = MerchFloat(c, 16);
    t.Age = doc.TreeAge[r];
    t.TotalHeight = doc.TreeHeight[r];
    t.RadialGrowth = doc.TreeRadialGrowth[r];
    t.BarkThickness = doc.TreeBarkThickness[r];
    t.Count = doc.TreeCount[r];
    if (stump) {
        t.StumpHeight = doc.TreeSawHeight[r];
        t.StumpDiameter = doc.TreePulpHeight[r];
    } else {
        t.MerchHeight = doc.TreeMerchHeight[r];
        t.SawlogHeight = doc.TreeSawHeight[r];
        t.PulpwoodHeight = doc.TreePulpHeight[r];
        t.MeasurementTop = doc.TreeTm[r];
        t.StumpHeight = doc.TreeExtraFloat1[r];
        t.Reproduction = doc.TreeRp[r];
        t.OffPlot = doc.TreeOp[r];
    }
    c.segmentText = doc.TreeSegments[r].empty() ? doc.MakeDefaultSegmentString() : doc.TreeSegments[r];
    c.segments.Text = c.segmentText.c_str();
    t.Segments = &c.segments;
    t.SegmentFirstChar = doc.TreeSegments[r].empty() ? 0 : static_cast<unsigned char>(doc.TreeSegments[r][0]);

    // Plot-size class and trees per unit area.
    const bool offPlot = !stump && doc.TreeOp[r] != 0;
    const bool reproduction = !stump && doc.TreeRp[r] != 0;
    int working = 0;
    bool unclassified = false;
    if (offPlot) {
        t.PlotSizeClass = 8;
    } else if (reproduction) {
        t.PlotSizeClass = 7;
        working = -1;
    } else if (doc.TreeProduct[r] >= 1 && doc.TreeProduct[r] <= 5) {
        t.PlotSizeClass = working = doc.TreeProduct[r];
    } else {
        working = doc.PlotSizeClass(g, dbh);
        unclassified = working < 1;
        t.PlotSizeClass = unclassified ? 6 : working;
    }
    if (working >= 1 && working <= 4) {
        const auto k = static_cast<std::size_t>(working);
        t.ClassValue120 = MerchFloat(c, 24 + 4 * (k - 1));
        t.ClassValue96 = MerchFloat(c, 80 + 4 * (k - 1));
        if (k >= 2) t.ClassValue100 = MerchFloat(c, 96 + 4 * (k - 2));
    }
    if (!offPlot) {
        const double perAcre = doc.TreeCount[r] *
                               doc.TreeExpansionFactor(dbh, working, unclassified ? 1 : 0, reproduction ? 1 : 0);
        t.TreesPerArea = ConvertUnitsIfMetric(perAcre, -1, UnitPerAcre, ToMetric);
    }
}

// The records filled and the entries called for the open document; a
// missing required entry sends nothing, without a message.
void ExportDocument(CQuorvelDoc& doc, const RawDataExportHost& host) {
    void* const init = GetModuleEntry(g_module, "QVRawDataExportInitialize");
    void* const plotEntry = GetModuleEntry(g_module, "QVRawDataExportPlotInfo");
    void* const treeEntry = GetModuleEntry(g_module, "QVRawDataExportTreeInfo");
    void* const term = GetModuleEntry(g_module, "QVRawDataExportTerminate");
    if (init == nullptr || plotEntry == nullptr || treeEntry == nullptr || term == nullptr) return;
    void* const stratum = GetModuleEntry(g_module, "QVRawDataExportStratumInfo");

    auto c = std::make_unique<RawDataCall>();
    InitPluginGroupRecord(&c->group);
    c->records.Fill(doc, FileIndexForStage(AuditStage));
    const RawDataContext context{&c->records.FileInfo, &c->records.CruiseParams, &c->records.RunOptions};
    c->plot.Context = c->tree.Context = c->group.Context = c->terminate.Context = context;

    const auto initialize = reinterpret_cast<QVRawDataExportInitializeFn>(init);
    if (initialize(&c->records.FileInfo, &c->records.CruiseParams, &c->records.RunOptions, host.application) == 1) {
        if (stratum != nullptr) EnumerateStratumInfo(doc, reinterpret_cast<QVRawDataExportStratumInfoFn>(stratum));
        const auto plotInfo = reinterpret_cast<QVRawDataExportPlotInfoFn>(plotEntry);
        const auto treeInfo = reinterpret_cast<QVRawDataExportTreeInfoFn>(treeEntry);
        for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
            if (doc.ReadPlotHeader(p) != 1) continue;
            // The shared lists hold copies of the plot's custom texts: this plot's, not the first one's.
            RefreshPlotCustomTexts(doc);
            FillPlotRecord(doc, *c, static_cast<int>(p));
            if (plotInfo(&c->plot) == -1) {
                QuietMessageBox(kRawDataUnrecoverable);
                break;
            }
            const std::array<std::uint32_t, kPageListCapacity> pages = doc.PageList;
            for (std::size_t k = 0; k < PlotPageSlots(doc); ++k) {
                if (pages[k] == kNoPage || doc.ReadTreePage(pages[k]) != 1) continue;
                for (int row = 0; row < doc.RowsPerPage; ++row) {
                    if (static_cast<std::size_t>(row) >= kTreeRowCapacity) break;
                    // A small tree of a remeasurement convention is marked so that it counts as data; the
                    // page in memory gets its own mark back, as the text writer leaves it.
                    const std::uint8_t mark = doc.TreeRecordType[static_cast<std::size_t>(row)];
                    ApplyConventionTreeStatus(doc, row, 99);
                    // Selector 2: a remeasurement's second-measurement rows count as data.
                    if (TreeRecordHasData(doc, row, 2, 1) == 1) {
                        if (doc.CustomTreeFieldsDefined != 0) RefreshTreeCustomValues(doc, row);
                        FillTreeRecord(doc, *c, static_cast<int>(p), static_cast<int>(k), row);
                        treeInfo(&c->tree);
                    }
                    doc.TreeRecordType[static_cast<std::size_t>(row)] = mark;
                }
            }
        }
        const int result = reinterpret_cast<QVRawDataExportTerminateFn>(term)(&c->terminate);
        if ((AuditStage < kUnloadOnly || AuditStage >= kBatchLast) && result < 0 && host.showOutputFile) {
            if (result == -1)
                host.showOutputFile(doc.WorkFilePath("tables.xxx"), 0, 0, 1);
            else
                host.showOutputFile(doc.WorkFilePath("error.tab"), 1, result == -5 || result == -6 ? 1 : -1,
                                    result == -5 ? 1 : result == -6 ? 0 : -1);
        }
    }
}

// The plug-in's batch list, when it keeps one. True when the batch
// ran (or was refused) and the routine is done.
bool RunBatch(CQuorvelDoc& doc, const RawDataExportHost& host) {
    void* entry = GetModuleEntry(g_module, "QVRawDataGetBatchFileList");
    if (entry == nullptr) return false;
    BatchList list;
    const int answer = reinterpret_cast<QVRawDataGetBatchFileListFn>(entry)(&list.paths, &list.count);
    if (answer != 1 || list.paths == nullptr || list.count <= 0) {
        QuietMessageBox(kRawDataBatchSetupError);
        return true;
    }
    const std::string original = doc.GetPathName();
    for (int i = 0; i < list.count; ++i) {
        const std::string path = list.paths[i] != nullptr ? list.paths[i] : "";
        if (path.empty() || !host.checkDocumentHeader || !host.checkDocumentHeader(path)) {
            QuietMessageBox("Input file " + path + "is not a valid qvd document. Correct and resubmitt.");
            UnloadByStage();
            ReopenDocument(doc, original);
            return true;
        }
    }
    for (int i = 0; i < list.count; ++i) {
        AuditStage = kBatchFirst + i + (i == list.count - 1 ? kBatchLast : 0);
        const std::string path = list.paths[i];
        if (doc.LoadDocumentChecked(path, 1) == 1) {
            doc.SetPathName(path);
            ExportRawDataToDll(doc, host);
        }
    }
    UnloadByStage();
    ReopenDocument(doc, original);
    return true;
}

}  // namespace

bool RawDataModuleLoaded() { return g_module != nullptr; }

void ExportRawDataToDll(CQuorvelDoc& doc, const RawDataExportHost& host) {
    if (AuditStage == kUnloadOnly) {
        FreeRawDataModule();
        return;
    }
    if (AuditStage <= 0 && doc.IsModified()) {
        if (host.requireDbhPrecision) host.requireDbhPrecision();
        if (host.requireSavedDocument && !host.requireSavedDocument()) return;
        if (host.requireDbhPrecision) host.requireDbhPrecision();
    }
    if (AuditStage <= 2) {
        FreeRawDataModule();
        g_module = LoadModuleByName(ModuleName());
        // Without its module the command sends nothing and says nothing.
        if (g_module == nullptr) return;
    }
    if (g_module == nullptr) return;  // a later stage of a run whose module never loaded
    if (AuditStage < kBatchFirst && RunBatch(doc, host)) return;

    ExportDocument(doc, host);

    if (AuditStage != 2 && AuditStage < kBatchFirst) FreeRawDataModule();
    if (AuditStage <= 0) doc.LaunchOutsideProgram(1, 1);
}
