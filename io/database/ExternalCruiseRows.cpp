#include "io/database/ExternalCruiseRows.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/BitFields.h"
#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/TreeSegmentString.h"
#include "platform/NumericLocale.h"
#include "reports/CustomFieldValueFormat.h"

namespace {

struct NamedKind {
    const char* name;
    int kind;
};

// A table's standard names and kinds as the parallel lists the name lookup takes.
struct KindColumns {
    std::vector<std::string> names;
    std::vector<int> kinds;
};

KindColumns ColumnsFrom(const std::vector<NamedKind>& list) {
    KindColumns columns;
    for (const NamedKind& k : list) {
        columns.names.emplace_back(k.name);
        columns.kinds.push_back(k.kind);
    }
    return columns;
}

const KindColumns& KindsOf(ExchangeTable table) {
    static const KindColumns meta = ColumnsFrom({
        {"FILENO", 0}, {"GUID", 1}, {"DOCPATH", 2}, {"TEMPLATEPATH", 3}, {"TEMPLATEID", 4}});
    static const KindColumns tract = ColumnsFrom({
        {"FILENO", -1},     {"MEASURESYS", 0},  {"TRACT", 1},       {"LOCATION", 2},    {"OWNER", 3},
        {"CRUISER", 4},     {"OTHERINFO", 5},   {"CRUISEDATE", 6},  {"CRUISETYPE", 7},  {"LANDAREA", 8},
        {"CASESENPIDS", 9}, {"CASESENSIDS", 10}, {"MEASURETYPE", 11}, {"RECTYPE", 12}});
    static const KindColumns strata = ColumnsFrom({
        {"FILENO", -1}, {"STRATUM", 0}, {"ACRES", 1}, {"STATUS", 2}, {"CACRES", 3}});
    static const KindColumns plots = ColumnsFrom({
        {"FILENO", -1},    {"PLOTNO", -2},    {"PLOTID", 0},      {"STRATUMID", 1},  {"CRUISER", 2},
        {"LATITUDE", 3},   {"LONGITUDE", 4},  {"ELEVATION", 5},   {"STPLOTSZ", 6},   {"STPLOTTYPE", 7},
        {"PWPLOTSZ", 8},   {"PWPLOTTYPE", 9}, {"SMPLOTSZ", 10},   {"RPPLOTSZ", 11},  {"DELETED", 12},
        {"ACTIVE", 13},    {"VISITED", 14},   {"RECTYPE", 15},    {"SCONV", 16},     {"FCOPT", 17},
        {"ICYRS", 18},     {"DPREC", 19},     {"HTBASE", 20},     {"HM2HT", 21}});
    static const KindColumns trees = [] {
        std::vector<NamedKind> list = {{"FILENO", -1}, {"PLOTNO", -2}, {"TREENO", -3}, {"STTOP", -4}, {"PWTOP", -5}};
        static const char* standard[] = {"SPC", "COUNT", "DBH", "HM",  "HS",  "HP",  "TM",  "FC",
                                         "PN",  "PNORI", "AGE", "HT",  "RG",  "SBT", "RP",  "OP",
                                         "PO",  "TCA",   "TCB", "DEF", "SHT", "SDM", "RECTYPE", "GSHT",
                                         "GSTOPTOP", "GBRKTOP"};
        for (int i = 0; i < 26; ++i) list.push_back({standard[i], i});
        KindColumns columns = ColumnsFrom(list);
        const std::pair<const char*, int> series[] = {{"GRD", 26}, {"GLN", 46}, {"GDF", 66}, {"GDT", 87}, {"GST", 107}};
        for (const auto& [prefix, first] : series)
            for (int k = 1; k <= 20; ++k) {
                char name[8];
                std::snprintf(name, sizeof name, "%s%02d", prefix, k);
                columns.names.emplace_back(name);
                columns.kinds.push_back(first + k - 1);
            }
        columns.names.emplace_back("GSTATUS");
        columns.kinds.push_back(86);
        return columns;
    }();
    switch (table) {
    case ExchangeTable::Meta: return meta;
    case ExchangeTable::Tract: return tract;
    case ExchangeTable::Strata: return strata;
    case ExchangeTable::Plots: return plots;
    default: return trees;
    }
}

int CustomCapacity(ExchangeTable table) { return table == ExchangeTable::Tract ? 75 : 50; }

// Tree standard kinds.
enum TreeKind {
    tSpc, tCount, tDbh, tHm, tHs, tHp, tTm, tFc, tPn, tPnOri, tAge, tHt, tRg, tSbt, tRp, tOp, tPo, tTca, tTcb,
    tDef, tSht, tSdm, tRecType, tGsht, tGstopTop, tGbrkTop,
    tGrd = 26, tGln = 46, tGdf = 66, tGstatus = 86, tGdt = 87, tGst = 107,
};

long Integer(const std::string& text) { return std::atol(text.c_str()); }
// Numbers in the exchange rows always carry a decimal point, whatever the
// user's locale says.
double Floating(const std::string& text) { return StrtodC(text.c_str(), nullptr); }
float Single(const std::string& text) { return static_cast<float>(Floating(text)); }

double ToEnglishIf(bool metric, double value, int kind) {
    return metric ? ConvertUnits(value, -1, kind, ToEnglish) : value;
}
float ToEnglishIfF(bool metric, float value, int kind) {
    return metric ? ConvertUnitsFloat(value, -1, kind, ToEnglish) : value;
}

std::string Cut(const std::string& value, int n) {
    std::string text = value;
    TruncateTrimmed(text, n);
    return text;
}

// Identifiers of plots: cut to 20 first, then blanks, commas and bars go.
std::string PlotIdentifier(const std::string& value) {
    std::string text = Cut(value, 20);
    RemoveBlanksCommasBars(text);
    return text;
}

// Stratum names: blanks, commas and bars go first, then the cut to 20.
std::string StratumName(const std::string& value) {
    std::string text = value;
    RemoveBlanksCommasBars(text);
    TruncateTrimmed(text, 20);
    return text;
}

void ParseCustom(const std::string& value, CustomFieldLevel level, int fieldNumber) {
    int field = fieldNumber;
    ParseCustomFieldValue(value, level, field);
}

CustomFieldLevel TractLevel(CQuorvelDoc& d) {
    return {d.CustomTractTexts.data(), d.CustomTractValues.data(), d.CustomTractBytes.data(),
            d.CustomTractFieldTypes.data(), d.CustomTractTexts2.data(), d.CustomTractDefaultTexts.data(),
            d.CustomTractDefaultValues.data(), d.CustomTractDefaultBytes.data(),
            static_cast<int>(kCustomTractFieldCapacity)};
}
CustomFieldLevel StratumLevel(CQuorvelDoc& d) {
    return {d.CustomStratumTexts.data(), d.CustomStratumValues.data(), d.CustomStratumBytes.data(),
            d.CustomStratumFieldTypes.data(), d.CustomStratumTexts2.data(), d.CustomStratumDefaultTexts.data(),
            d.CustomStratumDefaultValues.data(), d.CustomStratumDefaultBytes.data(),
            static_cast<int>(kCustomStratumFieldCapacity)};
}
CustomFieldLevel PlotLevel(CQuorvelDoc& d) {
    return {d.CustomPlotTexts.data(), d.CustomPlotValues.data(), d.CustomPlotBytes.data(),
            d.CustomPlotFieldTypes.data(), d.CustomPlotTexts2.data(), d.CustomPlotDefaultTexts.data(),
            d.CustomPlotDefaultValues.data(), d.CustomPlotDefaultBytes.data(),
            static_cast<int>(kCustomPlotFieldCapacity)};
}

// A plot type from its text by the cruise type; -1 leaves the type as it is.
// Outside a double-point cruise a main plot may still be a volume or count
// point: a stratum sampled by double points, as the export writes it.
int PlotTypeOf(const std::string& value, int cruiseType, bool mainPlot) {
    const std::string text = UpperAscii(TrimWhiteSpace(value));
    if (cruiseType != CruiseTypeDoublePoint) {
        if (text == "PLOT" || text == "0") return 0;
        if (text == "POINT" || text == "1") return 1;
        if (mainPlot && (text == "VOLUME" || text == "2")) return 2;
        if (mainPlot && (text == "COUNT" || text == "3")) return 3;
        return -1;
    }
    if (text == "VOLUME" || text == "0" || text == "1" || text == "2") return 2;
    if (text == "COUNT" || text == "3") return 3;
    return -1;
}

// A segment value read as an unsigned word: negative values are held at 0
// rather than wrapping into large lengths, grades and defects.
unsigned ClampedWord(const std::string& text) {
    const long v = Integer(text);
    if (v <= 0) return 0;
    return static_cast<unsigned>(v) & 0xFFFFu;
}

}  // namespace

int StandardColumnKind(ExchangeTable table, const std::string& name) {
    const KindColumns& columns = KindsOf(table);
    int kind = 0;
    if (LookupValueByName(static_cast<int>(columns.names.size()), TrimWhiteSpace(name), columns.names.data(),
                          columns.kinds.data(), kind) < 0)
        return kUnknownMetaColumn;
    return kind;
}

bool BuildImportColumnMap(ExchangeTable table, const std::vector<std::string>& names, std::vector<int>& kinds) {
    kinds.clear();
    for (const std::string& name : names) {
        int kind = StandardColumnKind(table, name);
        if (kind == kUnknownMetaColumn && table != ExchangeTable::Meta) {
            std::string text = name;
            const int id = ParseCustomColumnId(text, CustomCapacity(table));
            if (id < 0) return false;
            kind = id;  // 999 + n
        }
        kinds.push_back(kind);
    }
    return true;
}

int GetColumnFlag(int index, const std::vector<std::uint8_t>& flags) {
    if (index < 0 || static_cast<std::size_t>(index) >= flags.size()) return 0;
    return flags[static_cast<std::size_t>(index)];
}

int ClearColumnFlags(std::vector<std::uint8_t>& flags) {
    for (std::uint8_t& f : flags) f = 0;
    return static_cast<int>(flags.size());
}

ImportRowContext::ImportRowContext(CQuorvelDoc& d, bool isMetric) : doc(d), metric(isMetric) {
    stumpHeightLimit = metric ? 74.5 : 24.5;
    lengthCap = metric ? 302 : 99;
    breakTopCap = metric ? 254 : 100;
}

void ApplyTractRow(ImportRowContext& context, const ImportRow& row) {
    CQuorvelDoc& d = context.doc;
    for (std::size_t c = 0; c < row.kinds.size() && c < row.values.size(); ++c) {
        const std::string& v = row.values[c];
        const int kind = row.kinds[c];
        switch (kind) {
        case 1: d.TractId = Cut(v, 80); break;
        case 2: d.TractLocation = Cut(v, 80); break;
        case 3: d.TractOwners = Cut(v, 80); break;
        case 4: d.Cruisers = Cut(v, 80); break;
        case 5: d.OtherTractInfo = Cut(v, 80); break;
        case 6: d.CruiseDate = Cut(v, 10); break;
        case 8: d.TractArea = ToEnglishIf(context.metric, Floating(v), UnitAcreHectare); break;
        default:
            if (kind > kCustomColumnKindBase) ParseCustom(v, TractLevel(d), kind - kCustomColumnKindBase);
            break;
        }
    }
}

void ApplyStratumRow(ImportRowContext& context, const ImportRow& row) {
    CQuorvelDoc& d = context.doc;
    double area = 1.0;
    int status = 99;
    std::string& name = context.stratumName;
    int record = -1;          // the stratum record STATUS found or added
    for (std::size_t c = 0; c < row.kinds.size() && c < row.values.size(); ++c) {
        const std::string& v = row.values[c];
        const int kind = row.kinds[c];
        switch (kind) {
        case 0:
            name = StratumName(v);
            CQuorvelDoc::FindOrAddStratum(d.StratumNames, name.empty() ? kUnknownWord : name, d.StratumAreas, -1.0);
            break;
        case 1: {
            const double acres = ToEnglishIf(context.metric, Floating(v), UnitAcreHectare);
            CQuorvelDoc::FindOrAddStratum(d.StratumNames, name.empty() ? kUnknownWord : name, d.StratumAreas, acres);
            break;
        }
        case 2: {
            status = static_cast<std::int16_t>(Integer(v) & 0xFFFF);
            if (d.CustomStratumFieldsDefined == 0 || status == 99) break;
            for (int s = 0; s < d.StratumRecordCount; ++s) {
                if (d.ReadStratumRecord(static_cast<std::uint32_t>(s), 1) != 1) continue;
                std::string recordName = d.StratumId;
                NormalizeCodeCase(d.StratumIdCase, recordName, 1);
                RemoveBlanksCommasBars(recordName);
                if (recordName == name) {
                    d.ReadStratumRecord(static_cast<std::uint32_t>(s), 0);
                    record = s;
                    break;
                }
            }
            if (record < 0) {
                d.ResetStratumRecord();
                d.StratumId = name;
                record = d.StratumRecordCount;
                d.StratumStatus = static_cast<std::int16_t>(status);
                d.StratumAcres = area;
                d.WriteStratumRecord(static_cast<std::uint32_t>(record), 0);
                ++d.StratumRecordCount;
            }
            d.StratumStatus = static_cast<std::int16_t>(status);
            d.StratumAcres = area;
            break;
        }
        case 3:
            area = ToEnglishIf(context.metric, Floating(v), UnitAcreHectare);
            d.StratumAcres = area;
            break;
        default:
            if (kind > kCustomColumnKindBase) ParseCustom(v, StratumLevel(d), kind - kCustomColumnKindBase);
            break;
        }
    }
    // A record that STATUS found or added keeps what the rest of the row gave
    // it (status, area, custom values), whether or not the row had custom columns.
    if (record >= 0) d.WriteStratumRecord(static_cast<std::uint32_t>(record), 0);
}

void ApplyPlotRow(ImportRowContext& context, const ImportRow& row) {
    CQuorvelDoc& d = context.doc;
    d.InitNewPlotHeader(2);
    if (d.PwPlotKind >= 2) {
        d.PwPlotKind = static_cast<std::int16_t>(d.PlotKind);
        d.PwPlotSize = d.PlotSize;
    }
    bool stSized = false, pwSized = false, hasStType = false, hasPwType = false;
    for (std::size_t c = 0; c < row.kinds.size() && c < row.values.size(); ++c) {
        const std::string& v = row.values[c];
        const int kind = row.kinds[c];
        const bool missing = GetColumnFlag(static_cast<int>(c), row.missing) != 0;
        switch (kind) {
        case 0: d.PlotId = PlotIdentifier(v); break;
        case 1: d.StratumId = PlotIdentifier(v); break;
        case 2: d.CruiserId = PlotIdentifier(v); break;
        case 3: d.Latitude = Floating(v); break;
        case 4: d.Longitude = Floating(v); break;
        case 5: d.LocationValue = Floating(v); break;
        case 6:
            if (Floating(v) > 0.0) d.PlotSize = Floating(v), stSized = true;
            break;
        case 7: {
            hasStType = true;
            const int type = missing ? -1 : PlotTypeOf(v, d.CruiseType, true);
            if (type >= 0) d.PlotKind = static_cast<std::uint16_t>(type);
            break;
        }
        case 8:
            if (Floating(v) > 0.0) d.PwPlotSize = Floating(v), pwSized = true;
            break;
        case 9: {
            hasPwType = true;
            const int type = missing ? -1 : PlotTypeOf(v, d.CruiseType, false);
            if (type >= 0) d.PwPlotKind = static_cast<std::int16_t>(type);
            break;
        }
        case 10: {
            const double size = Floating(v);
            if (size > 0.0)
                d.SubmerchPlotSize = !context.metric ? size
                                     : size <= 0.22956841 ? ConvertUnits(size, -1, UnitAcreHectare, ToEnglish)
                                                          : ConvertUnits(size, -1, UnitBasalAreaPerAcre, ToEnglish);
            break;
        }
        case 11: {
            const double size = Floating(v);
            if (size > 0.0) d.ReproPlotSize = static_cast<float>(ToEnglishIf(context.metric, size, UnitAcreHectare));
            break;
        }
        case 12: d.PlotStatus = Integer(v) == 0 ? 1 : 0; break;
        case 13:
            if (Integer(v) >= 1)
                d.GpsVisitType = static_cast<std::uint8_t>(d.GpsVisitType & ~0x40);
            else
                d.GpsVisitType = static_cast<std::uint8_t>(d.GpsVisitType | 0x40);
            break;
        case 14:
            if (Integer(v) != 0)
                d.GpsVisitType = static_cast<std::uint8_t>(d.GpsVisitType & 0x6f);
            else
                d.GpsVisitType = static_cast<std::uint8_t>(d.GpsVisitType | 0x80);
            break;
        case 16: d.PlotSpecialConvention = static_cast<std::uint8_t>(Integer(v)); break;
        case 17: d.FormClassOption = static_cast<std::uint8_t>(Integer(v)); break;
        case 18: d.GrowthInterval = static_cast<std::uint8_t>(Integer(v)); break;
        case 19: {
            // The exchange rows carry the chosen precision without its 1000.
            const long precision = Integer(v);
            d.DbhMeasurementPrecision = static_cast<std::uint16_t>(precision >= 0 && precision < 1000 ? precision + 1000 : precision);
            break;
        }
        case 20: d.HeightsAreAboveStump = static_cast<std::uint8_t>(Integer(v)); break;
        case 21: d.UseHmForHtIfAgeNotZero = static_cast<std::uint8_t>(Integer(v)); break;
        default:
            if (kind > kCustomColumnKindBase) ParseCustom(v, PlotLevel(d), kind - kCustomColumnKindBase);
            break;
        }
    }
    if (!context.metric) return;
    if (stSized && hasStType)
        d.PlotSize = ConvertUnits(d.PlotSize, -1, d.PlotKind != 0 ? UnitBasalAreaPerAcre : UnitAcreHectare, ToEnglish);
    if (pwSized && hasPwType)
        d.PwPlotSize = ConvertUnits(d.PwPlotSize, -1, d.PwPlotKind != 0 ? UnitBasalAreaPerAcre : UnitAcreHectare, ToEnglish);
}

void ApplyTreeRow(ImportRowContext& context, const ImportRow& row, int rowIndex) {
    CQuorvelDoc& d = context.doc;
    const std::size_t r = static_cast<std::size_t>(rowIndex);
    const bool metric = context.metric;
    const bool trespass = d.CruiseType == CruiseTypeStumpPlot;
    ImportedSegments seg;
    for (std::size_t c = 0; c < row.kinds.size() && c < row.values.size(); ++c) {
        const std::string& v = row.values[c];
        const int kind = row.kinds[c];
        if (kind >= tGrd && kind < tGrd + 20) {
            seg.grade[kind - tGrd] = static_cast<int>(ClampedWord(v));
            continue;
        }
        if (kind >= tGln && kind < tGln + 20) {
            const double length = Floating(v);
            if (length > 0.0) seg.lengthSum += length;
            seg.length[kind - tGln] = std::min(ClampedWord(v), context.lengthCap);
            continue;
        }
        if (kind >= tGdf && kind < tGdf + 20) {
            seg.defect[kind - tGdf] = static_cast<int>(ClampedWord(v));
            continue;
        }
        if (kind >= tGdt && kind < tGdt + 20) {
            seg.defectType[kind - tGdt] = static_cast<int>(ClampedWord(v) & 0xFF);
            continue;
        }
        if (kind >= tGst && kind < tGst + 20) {
            seg.sortCode[kind - tGst] = static_cast<int>(ClampedWord(v) & 0xFF);
            continue;
        }
        switch (kind) {
        case tSpc: d.TreeSpecies[r] = v; break;
        case tCount: d.TreeCount[r] = static_cast<std::int16_t>(Integer(v) & 0xFFFF); break;
        case tDbh: d.TreeDbh[r] = ToEnglishIfF(metric, Single(v), UnitInchCentimetre); break;
        case tHm: d.TreeMerchHeight[r] = ToEnglishIfF(metric, Single(v), UnitFootDecimetre); break;
        case tHs:
            if (!trespass) d.TreeSawHeight[r] = ToEnglishIfF(metric, Single(v), UnitFootDecimetre);
            break;
        case tHp:
            if (!trespass) d.TreePulpHeight[r] = ToEnglishIfF(metric, Single(v), UnitFootDecimetre);
            break;
        case tTm: d.TreeTm[r] = d.TreeExtraDiameter[r] = ToEnglishIfF(metric, Single(v), UnitInchCentimetre); break;
        case tFc: d.TreeFormClass[r] = Single(v); break;
        case tPn: {
            const long pn = Integer(v);
            if (pn <= 5) {
                d.TreeProduct[r] = static_cast<std::uint16_t>(pn);
            } else {
                d.TreeProduct[r] = 0;
                if (pn == 7)
                    d.TreeRp[r] = 1;
                else if (pn == 8)
                    d.TreeOp[r] = 1;
                else
                    d.TreePo[r] = 1;
            }
            break;
        }
        case tPnOri: {
            const long pn = Integer(v);
            d.TreeProduct[r] = static_cast<std::uint16_t>(pn <= 5 ? pn : 0);
            break;
        }
        case tAge: d.TreeAge[r] = static_cast<std::int16_t>(Integer(v) & 0xFFFF); break;
        case tHt: d.TreeHeight[r] = ToEnglishIfF(metric, Single(v), UnitFootDecimetre); break;
        case tRg: d.TreeRadialGrowth[r] = ToEnglishIfF(metric, Single(v), UnitInchCentimetre); break;
        case tSbt: d.TreeBarkThickness[r] = ToEnglishIfF(metric, Single(v), UnitInchCentimetre); break;
        case tRp: d.TreeRp[r] = static_cast<std::int32_t>(Integer(v)); break;
        case tOp: d.TreeOp[r] = static_cast<std::int32_t>(Integer(v)); break;
        case tPo: d.TreePo[r] = static_cast<std::uint8_t>(Integer(v)); break;
        case tTca: d.TreeCategoryA[r] = static_cast<std::uint8_t>(Integer(v)); break;
        case tTcb: d.TreeCategoryB[r] = static_cast<std::uint8_t>(Integer(v)); break;
        case tDef: d.TreeDefect[r] = static_cast<std::uint8_t>(Integer(v)); break;
        case tSht:
            if (trespass)
                d.TreeSawHeight[r] = ToEnglishIfF(metric, Single(v), UnitFootDecimetre);
            else
                d.TreeExtraFloat1[r] = ToEnglishIfF(metric, Single(v), UnitFootDecimetre);
            break;
        case tSdm:
            if (trespass) d.TreePulpHeight[r] = ToEnglishIfF(metric, Single(v), UnitInchCentimetre);
            break;
        case tGsht: {
            double stump = Floating(v);
            if (stump < 0.0 || stump > context.stumpHeightLimit) stump = 0.0;
            seg.stumpHeight = ToEnglishIfF(metric, static_cast<float>(stump), UnitFootDecimetre);
            break;
        }
        case tGstopTop: seg.stopTop = static_cast<int>(ClampedWord(v)); break;
        case tGbrkTop: {
            const unsigned top = std::min(ClampedWord(v), context.breakTopCap);
            seg.breakTop = ToEnglishIfF(metric, static_cast<float>(top), UnitInchCentimetre);
            break;
        }
        case tGstatus: seg.format = static_cast<int>(ClampedWord(v)); break;
        default:
            if (kind > kCustomColumnKindBase && kind - kCustomColumnKindBase <= static_cast<int>(kCustomTreeFieldCapacity)) {
                std::array<std::string, kCustomTreeFieldCapacity> texts;
                std::array<double, kCustomTreeFieldCapacity> numbers{};
                std::array<std::uint8_t, kCustomTreeFieldCapacity> codes{};
                for (std::size_t f = 0; f < kCustomTreeFieldCapacity; ++f) {
                    texts[f] = d.CustomTreeTexts[f][r];
                    numbers[f] = d.CustomTreeValues[f][r];
                    codes[f] = d.CustomTreeBytes2[f][r];
                }
                CustomFieldLevel level{texts.data(), numbers.data(), codes.data(), d.CustomTreeFieldTypes.data(),
                                       d.CustomTreeTexts2.data(), d.CustomTreeDefaultTexts.data(),
                                       d.CustomTreeDefaultValues.data(), d.CustomTreeDefaultBytes.data(),
                                       static_cast<int>(kCustomTreeFieldCapacity)};
                const int n = kind - kCustomColumnKindBase;
                int field = n;
                if (ParseCustomFieldValue(v, level, field) == 1 && field >= 1) {
                    const std::size_t f = static_cast<std::size_t>(field - 1);
                    d.CustomTreeTexts[f][r] = texts[f];
                    d.CustomTreeValues[f][r] = numbers[f];
                    d.CustomTreeBytes2[f][r] = codes[f];
                }
            }
            break;
        }
    }
    BuildImportedSegmentString(context, seg, rowIndex);
}

void BuildImportedSegmentString(ImportRowContext& context, const ImportedSegments& segments, int rowIndex) {
    if (segments.lengthSum <= 0.0) return;
    CQuorvelDoc& d = context.doc;
    std::string s = d.MakeDefaultSegmentString();
    if (s.size() < kSegmentStringLength) s.resize(kSegmentStringLength, '\0');
    for (int i = 0; i < kSegmentCount; ++i) {
        const std::size_t at = kSegmentStart + kSegmentBytes * static_cast<std::size_t>(i);
        std::int32_t gradeByte = segments.grade[i];
        PackByteCodeInt(&gradeByte, static_cast<unsigned>(segments.defectType[i]));
        s[at] = static_cast<char>(gradeByte & 0xFF);
    }
    s[1] = static_cast<char>(segments.stopTop & 0xFF);
    PackFloatIntoString(2, segments.breakTop, s);
    PackFloatIntoString(10, segments.stumpHeight, s);
    for (int i = 0; i < kSegmentCount; ++i) {
        const std::size_t at = kSegmentStart + kSegmentBytes * static_cast<std::size_t>(i);
        float length = static_cast<float>(segments.length[i]);
        // Whole feet, the nearest: an 8 ft log written as 24 dm comes back
        // as 8 ft, not the 7 that cutting 7.87 would give.
        if (context.metric) length = std::floor(ConvertUnitsFloat(length, -1, UnitFootDecimetre, ToEnglish) + 0.5f);
        PackFloatCode(&length, static_cast<unsigned>(segments.sortCode[i]));
        PackFloatIntoString(static_cast<int>(at + 1), length, s);
        s[at + 5] = static_cast<char>(segments.defect[i] & 0xFF);
    }
    s[0] = static_cast<char>(segments.format & 0xFF);
    if (context.metric) ConvertSegmentStringUnits(s, MeasurementSystem, 1);
    d.TreeSegments[static_cast<std::size_t>(rowIndex)] = s;
}
