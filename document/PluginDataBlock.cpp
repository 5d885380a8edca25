#include "document/PluginDataBlock.h"

#include <algorithm>

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/PlotRecordExchange.h"
#include "document/QuorvelDoc.h"

PluginDataBlock PluginData;

namespace {

constexpr int kCapacities[7] = {75, 50, 22, 50, 50, 22, 50};

// The land area as modules receive it: hectares to 2 decimals in metric.
double ModuleArea(double acres) { return ConvertUnitsIfMetric(acres, 2, 4, 0); }

void Fill(PluginDataBlock& b, int call, int position, double area, int last) {
    StratumInfoRecord& r = b.StratumInfo;
    r.CallNumber = call;
    r.ListPosition = position;
    r.StratumName = &b.StratumName;
    r.SecondStratumName = &b.SecondStratumName;
    b.StratumName.Text = b.StratumNameText.c_str();
    b.SecondStratumName.Text = b.SecondStratumNameText.c_str();
    r.Area = r.SecondArea = area;
    r.LastFlag = last;
}

}  // namespace

PluginDataBlock* InitStratumInfoRecord(CQuorvelDoc& doc, int documentIndex) {
    PluginDataBlock& b = PluginData;
    b.StratumInfo = StratumInfoRecord{};
    b.StratumNameText.clear();
    b.SecondStratumNameText.clear();
    b.StratumName.Text = b.SecondStratumName.Text = "";
    StratumInfoRecord& r = b.StratumInfo;
    r.DocumentIndex = documentIndex;
    r.StratumName = &b.StratumName;
    r.SecondStratumName = &b.SecondStratumName;
    r.RemeasurementKind = static_cast<std::uint16_t>(std::max<int>(doc.AlternateMeasurement, 0));
    r.MeasurementSystem = MeasurementSystem == 1 ? 1 : 0;

    b.StratumNameHandles.clear();
    for (const std::string& name : doc.StratumNames) b.StratumNameHandles.push_back(QvString{name.c_str()});
    b.StratumAreas.clear();
    for (double area : doc.StratumAreas) b.StratumAreas.push_back(ModuleArea(area));
    r.StratumNames = b.StratumNameHandles.empty() ? nullptr : b.StratumNameHandles.data();
    r.StratumAreas = b.StratumAreas.empty() ? nullptr : b.StratumAreas.data();
    r.StratumListRecord = &b.Lists[3];
    r.SecondStratumListRecord = &b.Lists[6];

    // Plot sizes as the modules read them: converted in a metric run only.
    b.StratumPlotSizeCopies = doc.StratumPlotSizeList;
    for (StratumPlotSizes& record : b.StratumPlotSizeCopies) ConvertPlotRecordUnits(record, 0);
    b.DefaultPlotSizeCopy = doc.DbhLimitPlotSizes;
    ConvertPlotRecordUnits(b.DefaultPlotSizeCopy, 0);
    r.StratumPlotSizes = b.StratumPlotSizeCopies.empty() ? nullptr : b.StratumPlotSizeCopies.data();
    r.DefaultPlotSizes = &b.DefaultPlotSizeCopy;

    // Tract, plot, tree, stratum, then the second plot, tree and stratum
    // records, each with the count of its level.
    const std::int16_t counts[7] = {doc.CustomTractFieldsDefined, doc.CustomPlotFieldsDefined,
                                    doc.CustomTreeFieldsDefined,  doc.CustomStratumFieldsDefined,
                                    doc.CustomPlotFieldsDefined,  doc.CustomTreeFieldsDefined,
                                    doc.CustomStratumFieldsDefined};
    for (int k = 0; k < 7; ++k) {
        b.Lists[k] = CustomFieldListRecord{};
        b.Lists[k].Count = static_cast<std::uint16_t>(std::clamp<int>(counts[k], 0, kCapacities[k]));
        b.Lists[k].Capacity = kCapacities[k];
        b.Lists[k].RemeasurementKind = r.RemeasurementKind;
    }
    return &b;
}

void EnumerateStratumInfo(CQuorvelDoc& doc, StratumInfoCallback callback) {
    if (callback == nullptr) return;
    PluginDataBlock& b = PluginData;
    const std::size_t n = doc.StratumNames.size();
    std::vector<bool> used(n, false);
    int call = 0;
    const auto areaOf = [&](std::size_t j) { return j < doc.StratumAreas.size() ? ModuleArea(doc.StratumAreas[j]) : 0.0; };
    if (b.Lists[3].Count != 0) {
        for (std::uint32_t i = 0; i < doc.StratumRecordCount; ++i) {
            if (!doc.ReadStratumRecord(i, 0)) continue;
            b.StratumNameText = doc.StratumId;
            b.SecondStratumNameText = doc.StratumIdAlt;
            int position = -1;
            for (std::size_t j = 0; j < n; ++j)
                if (doc.StratumNames[j] == doc.StratumId) {
                    position = static_cast<int>(j);
                    used[j] = true;
                    break;
                }
            Fill(b, call++, position, position >= 0 ? areaOf(static_cast<std::size_t>(position)) : 0.0, 0);
            callback(&b.StratumInfo);
        }
    }
    doc.ResetStratumRecord();
    for (std::size_t j = 0; j < n; ++j) {
        if (used[j]) continue;
        b.StratumNameText = b.SecondStratumNameText = doc.StratumNames[j];
        doc.StratumId = doc.StratumIdAlt = doc.StratumNames[j];
        Fill(b, call++, static_cast<int>(j), areaOf(j), 1);
        callback(&b.StratumInfo);
    }
}
