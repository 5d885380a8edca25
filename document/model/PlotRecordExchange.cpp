#include "document/model/PlotRecordExchange.h"

#include "core/CruiseCodes.h"
#include "core/ListHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/model/PlotLocationMatching.h"
#include "document/model/QuorvelDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

const char* const kAssignTypeWords[4] = {"DEFAULT", "STDPRD", "DBHLMT", "ENHPRD"};
const char* const kPlotTypeWords[3] = {"VOLUME", "COUNT", "ANCILLARY"};
const char* const kSizeKindWords[4] = {"PLOT", "POINT", "VOLUME", "COUNT"};

std::int64_t PlotLogsFactor(double feetPerLog) {
    const double tenths = std::round(10.0 * feetPerLog);
    if (!(tenths > -1e15)) return -1;
    return tenths >= 1e15 ? static_cast<std::int64_t>(1e15) : static_cast<std::int64_t>(tenths);
}

const char* CodeWord(const char* const* words, int count, int code) {
    return code >= 0 && code < count ? words[code] : words[0];
}

int CodeOfWord(const char* const* words, int count, const std::string& word) {
    // Letter case counts; a word in no entry maps to the first.
    return FindStringInList(count, words, word.c_str(), 0);
}

void CurrentPlotToRecord(const CQuorvelDoc& doc, StratumPlotSizes& r) {
    r.version = 2;
    PlotFlagsOf(r) = doc.GpsVisitType;
    PresentByteOf(r) = static_cast<std::uint8_t>(doc.PlotStatus);
    r.mainSlotKind[kMainSt] = static_cast<std::uint8_t>(doc.PlotKind);
    r.mainSlotKind[kMainPw] = static_cast<std::uint8_t>(doc.PwPlotKind);
    r.mainSlotKind[kMainSm] = static_cast<std::uint8_t>(doc.SubmerchPlotKind);
    r.mainSlotKind[kMainRp] = 0;
    r.useSeparatePwPlot = 0;
    r.defaultProduct = static_cast<std::uint8_t>(doc.PlotDefaultProduct);
    r.plotFrequency = doc.PlotFrequency;
    // The record holds feet per log, the plot ten times that: a factor of
    // 16.5 ft stays 16.5 until a layout of whole feet takes it.
    r.logsToFeet = doc.LogsToFeetFactor / 10.0;
    r.mainSlotSize[kMainSt] = doc.PlotSize;
    r.mainSlotSize[kMainPw] = doc.PwPlotSize;
    r.mainSlotSize[kMainSm] = doc.SubmerchPlotSize;
    r.mainSlotSize[kMainRp] = doc.ReproPlotSize;
    r.latitude = doc.Latitude;
    r.longitude = doc.Longitude;
    r.elevation = doc.LocationValue;
    r.stratumName = doc.StratumId;
    r.plotId = doc.PlotId;
    r.cruiserId = doc.CruiserId;
    r.defaultSpecies = doc.PlotDefaultSpecies;
    r.assignmentType = doc.NestedSizeCount;
    for (std::size_t i = 0; i < StratumPlotSizes::SwitchedSlotCount; ++i) {
        r.nestedSlotKind[i] = doc.NestedSizeIsBaf[i];
        r.nestedSlotSize[i] = doc.NestedSizes[i];
        r.nestedDbhLimit[i] = doc.NestedSizeLimits[i];
    }
    // The writers take a dbh-limit or enhanced plot's sizes from that set.
    if (r.assignmentType == 2) {
        r.dbhLimitSlotKind = r.nestedSlotKind;
        r.dbhLimitSlotSize = r.nestedSlotSize;
        r.dbhLimitSlotLimit = r.nestedDbhLimit;
    } else if (r.assignmentType == 3) {
        r.enhancedSlotKind = r.nestedSlotKind;
        r.enhancedSlotSize = r.nestedSlotSize;
    }
    if (doc.PwPlotKind == 2)
        r.mainSlotKind[kMainPw] = r.mainSlotKind[kMainSt];
    else
        r.useSeparatePwPlot = 1;
}

int CollectPlotRecords(CQuorvelDoc& doc, std::vector<StratumPlotSizes>& list) {
    list.clear();
    list.resize(doc.PlotCount);
    for (std::uint32_t i = 0; i < doc.PlotCount; ++i) {
        doc.ReadPlotHeader(i);
        CurrentPlotToRecord(doc, list[i]);
    }
    return static_cast<int>(doc.PlotCount);
}

void CopyDefaultsToPlotRecord(const CQuorvelDoc& doc, StratumPlotSizes& r) {
    const StratumPlotSizes& d = r.assignmentType > 2 ? doc.EnhancedProductPlotSizes : doc.DbhLimitPlotSizes;
    r.version = 2;
    PlotFlagsOf(r) = PlotFlagsOf(d);
    PresentByteOf(r) = PresentByteOf(d);
    r.mainSlotKind = d.mainSlotKind;
    r.mainSlotSize = d.mainSlotSize;
    r.useSeparatePwPlot = d.useSeparatePwPlot;
    r.defaultProduct = d.defaultProduct;
    r.plotFrequency = d.plotFrequency;
    r.logsToFeet = d.logsToFeet;
    r.defaultSpecies = d.defaultSpecies;
    r.nestedSlotKind = d.nestedSlotKind;
    r.nestedSlotSize = d.nestedSlotSize;
    r.nestedDbhLimit = d.nestedDbhLimit;
}

void ApplyPlotRecord(CQuorvelDoc& doc, StratumPlotSizes& r, int apply, int position) {
    r.version = 2;
    if (apply <= 0) return;
    doc.PlotDefaultProduct = r.defaultProduct;
    doc.PlotDefaultSpecies = r.defaultSpecies;
    if (position > 0) {
        doc.Latitude = r.latitude;
        doc.Longitude = r.longitude;
        doc.LocationValue = r.elevation;
    }
    doc.GpsVisitType = PlotFlagsOf(r);
    doc.PlotStatus = PresentByteOf(r);
    doc.PlotKind = r.mainSlotKind[kMainSt];
    doc.PwPlotKind = r.mainSlotKind[kMainPw];
    doc.SubmerchPlotKind = r.mainSlotKind[kMainSm];
    doc.PlotFrequency = r.plotFrequency;
    // The record carries feet per log, the plot ten times that (CurrentPlotToRecord).
    doc.LogsToFeetFactor = static_cast<std::int16_t>(PlotLogsFactor(r.logsToFeet));
    doc.PlotSize = r.mainSlotSize[kMainSt];
    doc.PwPlotSize = r.mainSlotSize[kMainPw];
    doc.SubmerchPlotSize = static_cast<float>(r.mainSlotSize[kMainSm]);
    doc.ReproPlotSize = static_cast<float>(r.mainSlotSize[kMainRp]);
    doc.StratumId = r.stratumName;
    doc.PlotId = r.plotId;
    doc.CruiserId = r.cruiserId;
    for (std::size_t i = 0; i < StratumPlotSizes::SwitchedSlotCount; ++i) {
        doc.NestedSizeIsBaf[i] = r.nestedSlotKind[i];
        doc.NestedSizes[i] = r.nestedSlotSize[i];
        doc.NestedSizeLimits[i] = r.nestedDbhLimit[i];
    }
}

int FindPlotByIds(CQuorvelDoc& doc, const std::string& stratumId, const std::string& plotId,
                  const std::string& soloPlotId, double latitude, double longitude) {
    StratumPlotSizes probe;
    probe.latitude = latitude;
    probe.longitude = longitude;
    probe.stratumName = stratumId;
    probe.stratumIdSolo = stratumId;
    probe.plotId = plotId;
    probe.plotIdSolo = soloPlotId;
    for (std::uint32_t i = 0; i < doc.PlotCount; ++i) {
        doc.ReadPlotHeader(i);
        StratumPlotSizes plot;
        plot.latitude = doc.Latitude;
        plot.longitude = doc.Longitude;
        plot.stratumName = doc.StratumId;
        plot.stratumIdSolo = doc.StratumId;
        plot.plotId = doc.PlotId;
        plot.plotIdSolo = doc.PlotId;
        if (PlotRecordsMatch(&doc, probe, plot, std::numeric_limits<double>::max()) == 1) return static_cast<int>(i);
    }
    return -1;
}

void ApplyStratumPlotSizes(CQuorvelDoc& doc, const StratumPlotSizes& r) {
    doc.NestedSizeCount = r.assignmentType;
    doc.Latitude = r.latitude;
    doc.Longitude = r.longitude;
    doc.LocationValue = r.elevation;
    if (!r.plotId.empty()) doc.PlotId = r.plotId;
    if (!r.stratumName.empty()) {
        doc.StratumId = r.stratumName;
        CQuorvelDoc::FindOrAddStratum(doc.StratumNames, r.stratumName, doc.StratumAreas, -1.0);
    }
    if (!r.cruiserId.empty()) doc.CruiserId = r.cruiserId;
    const std::int64_t logs = PlotLogsFactor(r.logsToFeet);
    doc.LogsToFeetFactor = logs < 0 ? static_cast<std::int16_t>(MeasurementSystem == 1 ? 0 : 10)
                                    : static_cast<std::int16_t>(logs);
    doc.PlotFrequency = r.plotFrequency;
    doc.PlotDefaultProduct = r.defaultProduct;
    doc.PlotDefaultSpecies = r.defaultSpecies;
    if (doc.NestedSizeCount == 1) {
        if (r.mainSlotSize[kMainSt] > 0) {
            doc.PlotSize = r.mainSlotSize[kMainSt];
            doc.PlotKind = r.mainSlotKind[kMainSt];
        }
        if (r.mainSlotSize[kMainPw] > 0) {
            doc.PwPlotSize = r.mainSlotSize[kMainPw];
            doc.PwPlotKind = doc.CruiseType == CruiseTypeDoublePoint ? 1 : r.mainSlotKind[kMainPw];
        }
        if (r.mainSlotSize[kMainSm] > 0) {
            doc.SubmerchPlotSize = r.mainSlotSize[kMainSm];
            doc.SubmerchPlotKind = r.mainSlotKind[kMainSm];
        }
        if (r.mainSlotSize[kMainRp] > 0) {
            doc.ReproPlotSize = static_cast<float>(r.mainSlotSize[kMainRp]);
            doc.ReproSizeIsBaf = r.mainSlotKind[kMainRp];
        }
    }
    switch (doc.CruiseType) {
    case 0:
    case 1:
        if (doc.PlotKind > 1) doc.PlotKind = 1;
        if (doc.PwPlotKind > 2) doc.PwPlotKind = 2;
        break;
    case 3:
        doc.PlotKind = 0;
        doc.PwPlotKind = 2;
        break;
    case 2:
        if (doc.PlotKind < 2) doc.PlotKind = 3;
        break;
    default:
        break;
    }
    if (doc.NestedSizeCount >= 2) {
        for (std::size_t i = 0; i < StratumPlotSizes::SwitchedSlotCount; ++i) {
            doc.NestedSizeIsBaf[i] = r.nestedSlotKind[i];
            doc.NestedSizes[i] = r.nestedSlotSize[i];
            if (doc.NestedSizeCount == 2) doc.NestedSizeLimits[i] = r.nestedDbhLimit[i];
        }
    }
}

namespace {

bool BlankId(const std::string& id) { return TrimWhiteSpace(id).empty(); }

// Stands for any stratum in the copies of the plots that way points without
// a stratum id are matched against.
constexpr const char* kAnyStratum = "*";

}  // namespace

int CreatePlotsFromWaypoints(CQuorvelDoc& doc, int targetCount, const std::vector<StratumPlotSizes>* list,
                             int notVisited, int* withoutPlotId) {
    if (withoutPlotId != nullptr) *withoutPlotId = 0;
    std::vector<StratumPlotSizes> existing;
    const std::uint32_t oldCount = doc.PlotCount;
    std::uint32_t target = targetCount > 0 ? static_cast<std::uint32_t>(targetCount) : 0;
    if (list != nullptr) {
        CollectPlotRecords(doc, existing);
        target = oldCount + static_cast<std::uint32_t>(list->size());
    }
    const PlotRecordIndex plots(&doc, existing, kWaypointMatchDistance);
    // A way point that names its plot but no stratum (a GPS's own way point)
    // is that plot when it lies at the plot's place, whatever its stratum.
    std::vector<StratumPlotSizes> anyStratum;
    std::unique_ptr<PlotRecordIndex> byPlotId;
    if (list != nullptr && std::any_of(list->begin(), list->end(), [](const StratumPlotSizes& w) {
            return BlankId(w.stratumName) && !BlankId(w.plotId);
        })) {
        anyStratum = existing;
        for (StratumPlotSizes& r : anyStratum) r.stratumName = r.stratumIdSolo = kAnyStratum;
        byPlotId = std::make_unique<PlotRecordIndex>(&doc, anyStratum, kWaypointMatchDistance);
    }
    std::uint32_t written = 0;
    doc.CurrentPlot = static_cast<std::int32_t>(oldCount);
    for (std::uint32_t i = oldCount; i < target; ++i) {
        const StratumPlotSizes* waypoint = list ? &(*list)[i - oldCount] : nullptr;
        if (waypoint != nullptr) {
            // A plot without an id cannot be told from the others, nor run.
            if (BlankId(waypoint->plotId)) {
                if (withoutPlotId != nullptr) ++*withoutPlotId;
                continue;
            }
            if (plots.FindFirst(*waypoint) >= 0) continue;
            if (byPlotId && BlankId(waypoint->stratumName)) {
                StratumPlotSizes probe = *waypoint;
                probe.stratumName = kAnyStratum;
                if (byPlotId->FindFirst(probe) >= 0) continue;
            }
        }
        ++doc.PlotTallies[2];
        doc.PagesInUse = 0;
        doc.PlotDisplayGrid = 0;
        doc.InitNewPlotHeader(0);
        if (doc.CruiseType != CruiseTypeDoublePoint) ++doc.PlotTallies[5];
        ++doc.PlotTallies[doc.PlotDisplayGrid == 1 ? 0 : 1];
        if (waypoint != nullptr) {
            // The plot is the way point's, never the plot read last.
            doc.StratumId = kUnknownWord;
            ApplyStratumPlotSizes(doc, *waypoint);
        }
        if (notVisited == 1) doc.GpsVisitType |= kPlotFlagNotVisited;
        doc.WritePlotHeader(static_cast<std::uint32_t>(doc.CurrentPlot));
        ++doc.CurrentPlot;
        ++written;
    }
    doc.PlotCount = oldCount + written;
    doc.NumberOfPoints = static_cast<std::uint16_t>(doc.PlotCount & 0xFFFF);
    return static_cast<int>(written);
}

std::vector<ExchangeSlot> ExchangeSlotsOf(StratumPlotSizes& r) {
    std::vector<ExchangeSlot> slots;
    switch (r.assignmentType) {
    case 1:
        for (int main : {kMainRp, kMainSm, kMainPw, kMainSt})
            slots.push_back({&r.mainSlotSize[main], &r.mainSlotKind[main], nullptr});
        break;
    case 2:
        for (std::size_t s = 0; s < 8; ++s)
            slots.push_back({&r.dbhLimitSlotSize[s], &r.dbhLimitSlotKind[s], &r.dbhLimitSlotLimit[s]});
        break;
    case 3:
        for (std::size_t s = 0; s < 7; ++s) slots.push_back({&r.enhancedSlotSize[s], &r.enhancedSlotKind[s], nullptr});
        break;
    default:
        break;
    }
    return slots;
}

void FillEmptyIdentifiers(StratumPlotSizes& r, std::size_t index) {
    if (r.plotId.empty()) r.plotId = r.plotIdSolo;
    if (r.plotIdSolo.empty()) r.plotIdSolo = r.plotId;
    if (r.cruiserId.empty()) r.cruiserId = r.cruiserIdSolo;
    if (r.cruiserIdSolo.empty()) r.cruiserIdSolo = r.cruiserId;
    if (r.stratumName.empty()) r.stratumName = r.stratumIdSolo;
    if (r.stratumIdSolo.empty()) r.stratumIdSolo = r.stratumName;
    for (std::string* id : {&r.stratumIdSolo, &r.stratumName, &r.cruiserId, &r.cruiserIdSolo})
        if (id->empty()) *id = "UA";
    char number[16];
    std::snprintf(number, sizeof number, "%05d", static_cast<int>(index + 1));
    if (r.plotIdSolo.empty()) r.plotIdSolo = number;
    if (r.plotId.empty()) r.plotId = number;
}

std::string SplitIconSuffix(std::string& text) {
    const std::size_t lt = text.find('<');
    if (lt == std::string::npos) return "9";
    std::string icon = text.substr(lt + 1);
    StripSpecialCharacters(icon, 1, 1);
    icon = UpperAscii(icon);
    for (std::size_t at; (at = icon.find("ICON")) != std::string::npos;) icon.erase(at, 4);
    text.erase(lt);
    return icon;
}

namespace {

// The conversion kind of a slot: basal-area factor for any point kind.
int SlotUnitKind(std::uint8_t sizeKind) { return sizeKind != 0 ? UnitBasalAreaPerAcre : UnitAcreHectare; }

void ConvertRecord(StratumPlotSizes& r, int force, int direction, int decimals, bool allValues) {
    if (MeasurementSystem == 0 && force == 0 && !allValues) return;
    auto slots = [&](std::array<double, StratumPlotSizes::SwitchedSlotCount>& sizes,
                     const std::array<std::uint8_t, StratumPlotSizes::SwitchedSlotCount>& kinds) {
        for (std::size_t i = 0; i < sizes.size(); ++i)
            sizes[i] = ConvertUnits(sizes[i], decimals, SlotUnitKind(kinds[i]), direction);
    };
    for (std::size_t i = 0; i < r.mainSlotSize.size(); ++i)
        r.mainSlotSize[i] = ConvertUnits(r.mainSlotSize[i], decimals, SlotUnitKind(r.mainSlotKind[i]), direction);
    slots(r.nestedSlotSize, r.nestedSlotKind);
    slots(r.dbhLimitSlotSize, r.dbhLimitSlotKind);
    slots(r.enhancedSlotSize, r.enhancedSlotKind);
    if (MeasurementSystem != 1 && !allValues) return;
    for (std::size_t i = 0; i < StratumPlotSizes::SwitchedSlotCount; ++i) {
        r.nestedDbhLimit[i] = ConvertUnitsFloat(r.nestedDbhLimit[i], -1, UnitInchCentimetre, direction);
        r.dbhLimitSlotLimit[i] = ConvertUnitsFloat(r.dbhLimitSlotLimit[i], -1, UnitInchCentimetre, direction);
    }
    r.elevation = ConvertUnits(r.elevation, -1, UnitFootMetre, direction);
}

}  // namespace

void ConvertPlotRecordUnits(StratumPlotSizes& record, int force) { ConvertRecord(record, force, ToMetric, 8, false); }

void ConvertPlotRecordUnitsToEnglish(StratumPlotSizes& record, int force) {
    ConvertRecord(record, force, ToEnglish, -1, false);
}

void ConvertMetricRowUnits(StratumPlotSizes& record, int toEnglish) {
    if (toEnglish == 1)
        ConvertRecord(record, 1, ToEnglish, -1, true);
    else
        ConvertRecord(record, 1, ToMetric, -1, true);
}
