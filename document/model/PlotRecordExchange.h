#pragma once
// Plot records of way-point and shape-file exchange: one StratumPlotSizes
// per plot or way point. Building them from the document's plots, filling
// them from the document's default plot sizes, the icon tag of SOLO stratum
// texts, their unit conversion, and creating plots from a way-point list.
//
// Names the exchange files use, on the record:
//   PlotFlags      unarchivedByte1 (0x40 inactive, 0x80 not visited)
//   present byte   unarchivedByte2 (0 deleted)
//   STDPRD slots   mainSlotKind/mainSlotSize: St, Pw, Sm, Rp
//   working set    nestedSlotKind/nestedSlotSize/nestedDbhLimit
//   DBHLMT, ENHPRD dbhLimitSlot*, enhancedSlot*: Rp, Sm, Pw, StS, StM, StL, StClLA, StLB
//   DefPrdNo, DefFreq, LogsToFt, DefSpcCode, AssignType
//                  defaultProduct, plotFrequency, logsToFeet, defaultSpecies, assignmentType
#include "document/model/StratumPlotSizes.h"

#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

// The tolerance, in degrees, within which two records are the same place.
inline constexpr double kWaypointMatchDistance = 5.6e-5;

// Status bits of PlotFlags.
inline constexpr std::uint8_t kPlotFlagInactive = 0x40;
inline constexpr std::uint8_t kPlotFlagNotVisited = 0x80;

inline std::uint8_t& PlotFlagsOf(StratumPlotSizes& r) { return r.unarchivedByte1; }
inline std::uint8_t PlotFlagsOf(const StratumPlotSizes& r) { return r.unarchivedByte1; }
inline std::uint8_t& PresentByteOf(StratumPlotSizes& r) { return r.unarchivedByte2; }
inline std::uint8_t PresentByteOf(const StratumPlotSizes& r) { return r.unarchivedByte2; }

// Indexes of the STDPRD slots in mainSlotKind / mainSlotSize.
enum MainSlot { kMainSt = 0, kMainPw = 1, kMainSm = 2, kMainRp = 3 };

// The record of the current plot fields. The assignment is taken unchanged,
// and a dbh-limit or enhanced-product plot also gets that set's slots from
// its working set, so applying the record to a plot gives the plot back.
// LogsToFt holds the plot's logs factor / 10, the unit a plot made from the
// record multiplies by ten.
void CurrentPlotToRecord(const CQuorvelDoc& doc, StratumPlotSizes& record);
// One record per plot, in plot order; returns the number of plots. The
// document's current plot fields end holding the last plot.
int CollectPlotRecords(CQuorvelDoc& doc, std::vector<StratumPlotSizes>& list);
// Fills the record's status, STDPRD slots, defaults and working set from
// the document's default record of its assignment (enhanced above 2).
void CopyDefaultsToPlotRecord(const CQuorvelDoc& doc, StratumPlotSizes& record);

// Copies the record's plot parameters into the current plot fields.
void ApplyStratumPlotSizes(CQuorvelDoc& doc, const StratumPlotSizes& record);
// Copies a record field by field into the current plot fields, the inverse
// of CurrentPlotToRecord: defaults, status, STDPRD sizes and kinds, ids,
// the working set and, with position above 0, the position. The record's
// version becomes 2; with apply 0 or less nothing else happens.
void ApplyPlotRecord(CQuorvelDoc& doc, StratumPlotSizes& record, int apply, int position);
// Index of the first plot whose stratum and plot ids (as program and as
// SOLO ids) and position match the given ones at any distance, -1 when none
// does. The current plot fields end holding the last plot read.
int FindPlotByIds(CQuorvelDoc& doc, const std::string& stratumId, const std::string& plotId,
                  const std::string& soloPlotId, double latitude, double longitude);
// Appends a plot for every way point of the list that matches no existing
// plot (within kWaypointMatchDistance); without a list, plots with new-plot
// defaults up to `targetCount`. A way point without a stratum id matches the
// plot of its plot id at its place whatever that plot's stratum, and its
// plot's stratum is the Unknown word; a way point without a plot id makes no
// plot and is counted in *withoutPlotId when given. notVisited 1 marks each
// new plot not visited. Returns the number of plots added.
int CreatePlotsFromWaypoints(CQuorvelDoc& doc, int targetCount, const std::vector<StratumPlotSizes>* list,
                             int notVisited, int* withoutPlotId = nullptr);

// Empty identifiers of a record read or written for exchange: each of the
// program's ids and its SOLO twin takes the other; then the stratum and
// cruiser ids left empty become "UA" and the plot ids the record's number
// (from 1) as five digits.
void FillEmptyIdentifiers(StratumPlotSizes& record, std::size_t index);

// One plot-size slot as the exchange files carry it; limit is null for
// slots without a dbh limit.
struct ExchangeSlot {
    double* size;
    std::uint8_t* kind;
    float* limit;
};
// The slots of the record's assignment in file order (Rp, Sm, Pw, St(S),
// StM, StL, StClLA, StLB): the four STDPRD slots, the eight DBHLMT slots with
// their limits or the first seven ENHPRD slots; none for other assignments.
std::vector<ExchangeSlot> ExchangeSlotsOf(StratumPlotSizes& record);

// Splits an icon tag off a SOLO stratum text: "Stand1<ICON = 9>" leaves
// "Stand1" and returns "9"; a text without "<" keeps its text and gives "9".
std::string SplitIconSuffix(std::string& text);

// Converts the 28 size slots (basal-area factors for POINT slots, areas for
// the rest) between English and metric; the dbh limits and the elevation
// only while the program runs in metric. Nothing in English without force.
void ConvertPlotRecordUnits(StratumPlotSizes& record, int force);
void ConvertPlotRecordUnitsToEnglish(StratumPlotSizes& record, int force);
// A row a file marks as metric: every value (sizes, dbh limits, elevation)
// to English (toEnglish 1) or the record's values to metric (0), whatever
// system the program runs in, so the row keeps no metric number.
void ConvertMetricRowUnits(StratumPlotSizes& record, int toEnglish);

// A plot's logs-to-feet factor (tenths of a foot) of a record's feet per
// log, to the nearest tenth.
std::int64_t PlotLogsFactor(double feetPerLog);

// Words of the exchange files for the record's codes.
extern const char* const kAssignTypeWords[4];  // DEFAULT STDPRD DBHLMT ENHPRD
extern const char* const kPlotTypeWords[3];    // VOLUME COUNT ANCILLARY
extern const char* const kSizeKindWords[4];    // PLOT POINT VOLUME COUNT
// The word of a code; codes outside the table give the table's first word.
const char* CodeWord(const char* const* words, int count, int code);
// The index of an exact (case-sensitive) word in the table; 0 when none.
int CodeOfWord(const char* const* words, int count, const std::string& word);
