#pragma once
// The "Cruise Type Conversions" menu: changing the sampling method of the
// open cruise (point to double point, plot to point and back) and merging a
// plot cruise into one cumulative plot (a 100% tally).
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
inline constexpr const char* kMsgSaveBeforeConversion =
    "This cruise has changes that are not saved. Save them before the conversion?\n"
    "Without a save the conversion does not start.";

// Every plot becomes a volume point; pulpwood plots become points unless
// they follow the main plot. Refused while any plot or pulpwood plot is a
// fixed-area plot.
void ConvertToDoublePointSample(CQuorvelDoc& doc);
// cruiseType 0 plot or 1 point; the plot headers stay as they are.
void ChangeSamplingMethod(CQuorvelDoc& doc, int cruiseType);
// All kept plots merged into one plot of the one-plot cumulative form, read
// back from the cruise text. The document is saved first; the merged cruise
// replaces the open one only when the whole text was read.
void ConvertToSinglePlotCruise(CQuorvelDoc& doc);
