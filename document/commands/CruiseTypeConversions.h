#pragma once
// The "Cruise Type Conversions" menu: changing the sampling method of the
// open cruise (point to double point, plot to point and back) and merging a
// plot cruise into one cumulative plot (a 100% tally).
#include <cstdint>

class CQuorvelDoc;

inline constexpr int kToDoublePointCommand = 32959;
inline constexpr int kToPlotSampleCommand = 32960;
inline constexpr int kToPointSampleCommand = 32961;
inline constexpr int kToSinglePlotCruiseCommand = 40015;

inline constexpr const char* kMsgAskDoublePoint = "Are you sure you want to convert to a double point sample?";
inline constexpr const char* kMsgFixedAreaPresent =
    "Cannot convert to double point sample. Fixed area plot type is present.";
inline constexpr const char* kMsgCompleteParameters = "Make required changes to the cruise parameters and plot data.";
inline constexpr const char* kMsgCannotMergeKind =
    "Cannot merge double point sample, audit, or remeasurement cruise data.";
inline constexpr const char* kMsgScratchNotOpened = "Could not open required temporary file";
inline constexpr const char* kMsgScratchNotWritten = "Could not create teporary file.";
inline constexpr const char* kMsgConversionFailed = "Conversion failed. Old document was restored.";
inline constexpr const char* kMsgConversionDone =
    "Change tract acres, and plot sizes to match merged plot conditions. Deleted plots are not imported.";
inline constexpr const char* kMsgAskMerge =
    "Merge the %u kept plots into one cumulative plot (a 100%% tally)? Deleted plots are not imported; the saved "
    "cruise keeps every plot until you save the merged one.";
inline constexpr const char* kMsgCannotMergeSizes =
    "Cannot merge plots of different sizes into one plot: in one plot every tree takes the same plot size or "
    "basal-area factor, and some trees would lose their expansion.";
inline constexpr const char* kMsgCannotMergeSwitching =
    "Cannot merge plots that switch plot sizes by dbh limit or product into one plot.";
inline constexpr const char* kMsgCannotMergePulpwood =
    "Cannot merge plots whose pulpwood is sampled otherwise than their main plot into one plot.";
inline constexpr const char* kMsgCannotMergeCount = "Cannot merge more than 32000 plots into one plot.";
inline constexpr const char* kMsgNoKeptPlots = "There is no kept plot to merge.";
inline constexpr const char* kMsgPlotSizeNeeded =
    "No plot size was given for the plot sample: the cruise stays as it was.";
inline constexpr const char* kMsgBafNeeded =
    "No basal-area factor was given for the point sample: the cruise stays as it was.";
inline constexpr std::uint32_t kMaxMergedPlots = 32000;
inline constexpr const char* kMsgSaveBeforeConversion =
    "This cruise has changes that are not saved. Save them before the conversion?\n"
    "Without a save the conversion does not start.";

// Every plot becomes a volume point; pulpwood plots become points unless
// they follow the main plot. Refused while any plot or pulpwood plot is a
// fixed-area plot. Cancel in the parameters that follow backs it out.
void ConvertToDoublePointSample(CQuorvelDoc& doc);
// cruiseType 0 plot or 1 point; the plot headers stay as they are. The
// parameters open with the main size to be given for the new method; Cancel,
// or OK without that size, backs the change out.
void ChangeSamplingMethod(CQuorvelDoc& doc, int cruiseType);
// All kept plots merged into one plot of the one-plot cumulative form, read
// back from the cruise text, after a question. Refused, with the reason,
// when the kept plots differ in their sizes (every tree of one plot takes
// the same ones), switch sizes, or sample pulpwood otherwise than their main
// plot. The one plot stands for the plots merged (the cruise's sizes and
// counts become theirs), so every tree keeps its expansion. The document is
// saved first; the merged cruise replaces the open one only when the whole
// text was read.
void ConvertToSinglePlotCruise(CQuorvelDoc& doc);
