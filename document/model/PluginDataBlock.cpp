#include "document/model/PluginDataBlock.h"

#include <algorithm>

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/model/PlotRecordExchange.h"
#include "document/model/QuorvelDoc.h"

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

// The definition arrays of each level, in the document's order, and the
// value areas of the current plot and stratum.
void PointListsAtDocument(PluginDataBlock& b, const CQuorvelDoc& d) {
    CustomFieldListRecord* l = b.Lists;
    const void* tract[20] = {b.TractTexts[0].Assign(d.CustomTractFieldNames), d.CustomTractFieldTypes.data(),
                             b.TractTexts[1].Assign(d.CustomTractTexts),      b.TractTexts[2].Assign(d.CustomTractTexts2),
                             b.TractTexts[3].Assign(d.CustomTractDefaultTexts), d.CustomTractFlags1.data(),
                             d.CustomTractValues.data(),       d.CustomTractNumbers1.data(),
                             d.CustomTractNumbers2.data(),     d.CustomTractDefaultValues.data(),
                             d.CustomTractDecimals.data(),     d.CustomTractFlags2.data(),
                             d.CustomTractFieldInUse.data(),   d.CustomTractWords1.data(),
                             d.CustomTractWords2.data(),       d.CustomTractDefaultBytes.data(),
                             d.CustomTractBytes.data(),
                             // the tract's second side
                             b.TractTexts[4].Assign(d.CustomTractTextsAlt), d.CustomTractValuesAlt.data(),
                             d.CustomTractBytesAlt.data()};
    std::copy(std::begin(tract), std::end(tract), l[0].Areas);
    const void* plot[14] = {b.PlotTexts[0].Assign(d.CustomPlotFieldNames), d.CustomPlotFieldTypes.data(),
                            b.PlotTexts[1].Assign(d.CustomPlotTexts2),     b.PlotTexts[2].Assign(d.CustomPlotDefaultTexts),
                            d.CustomPlotFlags1.data(),      d.CustomPlotNumbers1.data(),
                            d.CustomPlotNumbers2.data(),    d.CustomPlotDefaultValues.data(),
                            d.CustomPlotFieldDecimals.data(), d.CustomPlotFlags2.data(),
                            d.CustomPlotFieldInUse.data(),  d.CustomPlotWords1.data(),
                            d.CustomPlotWords2.data(),      d.CustomPlotDefaultBytes.data()};
    std::copy(std::begin(plot), std::end(plot), l[1].Areas);
    const void* tree[14] = {b.TreeTexts[0].Assign(d.CustomTreeFieldNames), d.CustomTreeFieldTypes.data(),
                            b.TreeTexts[1].Assign(d.CustomTreeTexts2),     b.TreeTexts[2].Assign(d.CustomTreeDefaultTexts),
                            d.CustomTreeFlags1.data(),      d.CustomTreeNumbers1.data(),
                            d.CustomTreeNumbers2.data(),    d.CustomTreeDefaultValues.data(),
                            d.CustomTreeDecimals.data(),    d.CustomTreeFlags2.data(),
                            d.CustomTreeFieldInUse.data(),  d.CustomTreeWords1.data(),
                            d.CustomTreeWords2.data(),      d.CustomTreeDefaultBytes.data()};
    std::copy(std::begin(tree), std::end(tree), l[2].Areas);
    for (int k = 0; k < 3; ++k) l[2].TreeValues[k] = d.TreeFieldDesignerOptions[static_cast<std::size_t>(k)];
    const void* stratum[14] = {b.StratumTexts[0].Assign(d.CustomStratumLabels), d.CustomStratumFieldTypes.data(),
                               b.StratumTexts[1].Assign(d.CustomStratumTexts2),
                               b.StratumTexts[2].Assign(d.CustomStratumDefaultTexts),
                               d.CustomStratumFlags1.data(),     d.CustomStratumNumbers1.data(),
                               d.CustomStratumNumbers2.data(),   d.CustomStratumDefaultValues.data(),
                               d.CustomStratumDecimals.data(),   d.CustomStratumFlags2.data(),
                               d.CustomStratumFieldInUse.data(), d.CustomStratumWords1.data(),
                               d.CustomStratumWords2.data(),     d.CustomStratumDefaultBytes.data()};
    std::copy(std::begin(stratum), std::end(stratum), l[3].Areas);
    RefreshPlotCustomTexts(d);
    const void* plotValues[6] = {b.PlotValueTexts[0].Handles.data(), d.CustomPlotValues.data(),
                                 d.CustomPlotBytes.data(),           b.PlotValueTexts[1].Handles.data(),
                                 d.CustomPlotValuesAlt.data(),       d.CustomPlotBytesAlt.data()};
    std::copy(std::begin(plotValues), std::end(plotValues), l[4].Areas);
    b.TreeValueTexts.Assign(std::vector<std::string>(22));
    const void* treeValues[4] = {b.TreeValues, b.TreeValueTexts.Handles.data(), b.TreeBytes1, b.TreeBytes2};
    std::copy(std::begin(treeValues), std::end(treeValues), l[5].Areas);
    RefreshStratumCustomTexts(d);
    const void* stratumValues[6] = {b.StratumValueTexts[0].Handles.data(), d.CustomStratumValues.data(),
                                    d.CustomStratumBytes.data(),           b.StratumValueTexts[1].Handles.data(),
                                    d.CustomStratumValuesAlt.data(),       d.CustomStratumBytesAlt.data()};
    std::copy(std::begin(stratumValues), std::end(stratumValues), l[6].Areas);
}

}  // namespace

void RefreshPlotCustomTexts(const CQuorvelDoc& doc) {
    PluginData.PlotValueTexts[0].Assign(doc.CustomPlotTexts);
    PluginData.PlotValueTexts[1].Assign(doc.CustomPlotTextsAlt);
}

void RefreshStratumCustomTexts(const CQuorvelDoc& doc) {
    PluginData.StratumValueTexts[0].Assign(doc.CustomStratumTexts);
    PluginData.StratumValueTexts[1].Assign(doc.CustomStratumTextsAlt);
}

void RefreshTreeCustomValues(const CQuorvelDoc& doc, int r) {
    PluginDataBlock& b = PluginData;
    if (r < 0 || static_cast<std::size_t>(r) >= kTreeRowCapacity) return;
    const std::size_t i = static_cast<std::size_t>(r);
    // Without custom tree fields the rows hold nothing of their own.
    const bool defined = doc.CustomTreeFieldsDefined != 0;
    constexpr std::size_t kFields = std::min<std::size_t>(kCustomTreeFieldCapacity, 22);
    // The texts and their handles walked side by side: every tree of a run
    // comes here, and finding each text in its list anew cost more than
    // the copying.
    auto text = b.TreeValueTexts.Texts.begin();
    QvString* handle = b.TreeValueTexts.Handles.data();
    if (!defined) {
        std::fill_n(b.TreeValues, kFields, 0.0);
        std::fill_n(b.TreeBytes1, kFields, std::uint8_t{0});
        std::fill_n(b.TreeBytes2, kFields, std::uint8_t{0});
        for (std::size_t k = 0; k < kFields; ++k, ++text, ++handle) {
            text->clear();
            handle->Text = text->c_str();
        }
        return;
    }
    for (std::size_t k = 0; k < kFields; ++k, ++text, ++handle) {
        b.TreeValues[k] = doc.CustomTreeValues[k][i];
        *text = doc.CustomTreeTexts[k][i];
        handle->Text = text->c_str();
        b.TreeBytes1[k] = doc.CustomTreeBytes1[k][i];
        b.TreeBytes2[k] = doc.CustomTreeBytes2[k][i];
    }
}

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
    PointListsAtDocument(b, doc);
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
            RefreshStratumCustomTexts(doc);
            callback(&b.StratumInfo);
        }
    }
    doc.ResetStratumRecord();
    for (std::size_t j = 0; j < n; ++j) {
        if (used[j]) continue;
        b.StratumNameText = b.SecondStratumNameText = doc.StratumNames[j];
        doc.StratumId = doc.StratumIdAlt = doc.StratumNames[j];
        Fill(b, call++, static_cast<int>(j), areaOf(j), 1);
        RefreshStratumCustomTexts(doc);
        callback(&b.StratumInfo);
    }
}
