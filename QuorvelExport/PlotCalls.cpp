#include "QuorvelExport/PlotCalls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "QuorvelExport/TreeAccumulation.h"

namespace qx {

namespace {

const char* const kCruiseMethodNames[4] = {"Plot", "Point", "Double point", "Trespass"};

void SetWord(char (&word)[6], const char* text) {
    std::memset(word, 0, sizeof word);
    std::memcpy(word, text, std::min(std::strlen(text), sizeof word - 1));
}

int HistogramIndex(double value, double step) {
    const double index = std::floor(value / step + 0.5);
    return index < 0.0 ? 0 : index > 999.0 ? 999 : static_cast<int>(index);
}

int HighestUsed(const int (&histogram)[1000]) {
    for (int k = 999; k >= 0; --k)
        if (histogram[k] > 0) return k;
    return 0;
}

// The sizes (factors) a histogram holds, when more than one: each with
// `decimals` decimals joined by " / ", or the range "a to b" of more than four.
std::string MixedValues(const int (&histogram)[1000], double step, int decimals) {
    std::vector<int> used;
    for (int k = 0; k < 1000; ++k)
        if (histogram[k] > 0) used.push_back(k);
    if (used.size() < 2) return {};
    const bool range = used.size() > 4;
    if (range) used = {used.front(), used.back()};
    std::string text;
    for (std::size_t i = 0; i < used.size(); ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%.*lf", decimals, used[i] * step);
        if (i > 0) text += range ? " to " : " / ";
        text += value;
    }
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void SettleSampling(ModuleState& s) {
    StandTractInventorySummaryGeneral& stand = *s.StandInventorySummary;
    if (stand.SecondaryPlotCount <= 0.0) stand.SecondaryPlotCount = s.StandPlotCount;
    if (stand.ReproductionPlotCount <= 0.0) stand.ReproductionPlotCount = s.StandPlotCount;
    // What follows reads only the plot sizes counted in the first pass: the
    // first plot call of the later passes settles it for all of them.
    if (s.SamplingSettled) return;
    s.SamplingSettled = true;
    int index = 0, method = 0;
    double step = 0.01;
    if (s.PointPlotCount < s.FixedPlotCount) {
        index = HighestUsed(s.PlotSizeHistogram);
        s.MixedSamplingValues = MixedValues(s.PlotSizeHistogram, step, 3);
    } else {
        index = HighestUsed(s.BafHistogram);
        step = 0.05;
        method = 1;
        s.MixedSamplingValues = MixedValues(s.BafHistogram, step, 1);
    }
    if (s.CruiseMethod == 0 || s.CruiseMethod == 1) s.CruiseMethod = method;
    s.SamplingValue = index * step;
    const int m = std::clamp(s.CruiseMethod, 0, 3);
    s.CruiseMethodName = kCruiseMethodNames[m];
    std::strncpy(s.StandHeader.CruiseMethodName, kCruiseMethodNames[m], sizeof s.StandHeader.CruiseMethodName - 1);
    char text[64];
    std::snprintf(text, sizeof text, m == 1 || m == 2 ? "BAF = %.1lf" : "Ps = %.3lf", s.SamplingValue);
    s.SamplingText = s.MixedSamplingValues.empty() ? text : (m == 1 || m == 2 ? "BAF = " : "Ps = ") + s.MixedSamplingValues;
    s.SampleWord = m == 0 || m == 3 ? "Plot" : "Point";
}

void CountPlot(ModuleState& s, const ExportPlotRecord& plot) {
    if (KeepsTreeRows(s)) {
        EnsureRowSpace(s);
        WritePlotRow(s, plot.PlotIndex, s.TreeRows[static_cast<std::size_t>(s.CurrentTreeRow)]);
        ++s.TreeRowCount;
        s.CurrentTreeRow = s.TreeRowCount;
    }
    s.SamplingSettled = false;
    if (plot.PlotKind == 1) {
        ++s.PointPlotCount;
        ++s.BafHistogram[HistogramIndex(plot.MainPlotSize, 0.05)];
    } else {
        ++s.FixedPlotCount;
        ++s.PlotSizeHistogram[HistogramIndex(plot.MainPlotSize, 0.01)];
    }
    const std::string name = Upper(s.PlotStratumName);
    if (plot.StratumId != nullptr && !name.empty() && name != "UNKNOWN") {
        // A document whose plots name several strata is compiled as one
        // tract: the stand is the tract, not the last plot's stratum.
        if (s.StandStratum.empty())
            s.StandStratum = s.PlotStratumName;
        else if (s.PlotStratumName != s.StandStratum)
            s.StandStrataMixed = true;
        s.StandName = s.StandStrataMixed && !s.TractName.empty() ? s.TractName : s.PlotStratumName;
        std::memset(s.StandHeader.StandName, 0, sizeof s.StandHeader.StandName);
        std::strncpy(s.StandHeader.StandName, s.StandName.c_str(), sizeof s.StandHeader.StandName - 1);
    }
    const auto index = static_cast<std::size_t>(s.StandPlotCount);
    if (s.PlotInventorySummaries.size() <= index) s.PlotInventorySummaries.resize(index + 1);
    s.PlotInventorySummaries[index] = PlotMeans();
    s.StandPlotCount += 1.0;
    ++s.RunPlotTotal;
}

}  // namespace

void RecordPlot(ModuleState& s, const ExportPlotRecord& plot) {
    s.CurrentPlotPart = 0;  // the rows after the call take its values
    s.PlotStratumName = plot.StratumId != nullptr ? plot.StratumId : "";
    s.PlotIdentifier = plot.PlotId != nullptr ? plot.PlotId : "";
    s.PlotCoordinates[0] = plot.Longitude;
    s.PlotCoordinates[1] = plot.Latitude;
    s.PlotCodeBytes[0] = plot.FormClassOption;
    s.PlotCodeBytes[1] = plot.GrowthInterval;
    s.PlotCodeBytes[2] = plot.SpecialConvention;
    s.PlotCodeBytes[3] = plot.HeightsAreAboveStump;
    SetWord(s.MainSampleWord, plot.PlotKind != 0 ? "Point" : "Plot");
    // The pulpwood may be sampled on plots of its own kind: its word names them, not the main sample.
    SetWord(s.PulpwoodSampleWord, plot.PulpwoodPlotType == 0   ? "Plot"
                                  : plot.PulpwoodPlotType >= 2 ? s.MainSampleWord
                                                               : "Point");
    SetWord(s.SecondarySampleWord, plot.SubMerchPlotSize > 1.0 / 3.0 ? "Point" : s.MainSampleWord);
    SetWord(s.ReproSampleWord, "Plot");
    s.PlotValues[0] = plot.MainPlotSize;
    s.PlotValues[1] = plot.PulpwoodPlotSize;
    s.PlotValues[2] = plot.ReproPlotSize;
    s.PlotValues[3] = plot.SubMerchPlotSize;
    if (plot.PassNumber != 0)
        SettleSampling(s);
    else
        CountPlot(s, plot);
}

void MakeGroupCurrent(ModuleState& s, int group) {
    if (group >= 0 && group < 200) s.CurrentPrimaryGroup = s.PrimaryGroupMap[group];
}

}  // namespace qx
