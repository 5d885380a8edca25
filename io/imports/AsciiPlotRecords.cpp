// Plot, tree, grade and directive records of the ASCII cruise file.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/BitFields.h"
#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "document/model/PlotLocationMatching.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/TreeSegmentString.h"
#include "io/imports/AsciiNumbers.h"
#include "io/imports/AsciiReaderState.h"
#include "io/imports/StratumBlockReader.h"
#include "io/writers/AsciiCruiseWriter.h"

namespace qvr {

namespace {

int LookUp(const std::string& word, std::initializer_list<std::pair<const char*, int>> table, int missing) {
    for (const auto& [text, value] : table)
        if (word == text) return value;
    return missing;
}

int PlotKindOf(const std::string& w) {
    return LookUp(w, {{"PLOT", 0}, {"0", 0}, {"POINT", 1}, {"1", 1}, {"VOLUME", 2}, {"2", 2}, {"COUNT", 3}, {"3", 3}},
                  99);
}

int ProductWordOf(const std::string& w) {
    return LookUp(w,
                  {{"AA", 0}, {"AUTOASSIGN", 0}, {"0", 0}, {"PW", 1}, {"PULPWOOD", 1}, {"1", 1}, {"CT", 2},
                   {"CSORTIE", 2}, {"2", 2}, {"PL", 3}, {"PEELER", 3}, {"3", 3}, {"SL", 4}, {"SAWLOG", 4},
                   {"4", 4}, {"CL", 5}, {"(NONE)", 5}, {"5", 5}},
                  -1);
}

// 0 or 1, or -1 for a word that is neither.
int YesNoOf(const std::string& w) {
    return LookUp(w, {{"0", 0}, {"N", 0}, {"NO", 0}, {"", 0}, {"1", 1}, {"Y", 1}, {"YES", 1}}, -1);
}

// The threshold rule of sizes stored without a plot type: small values are areas.
int SizeKind(double value, int fileMetric) {
    return value <= (fileMetric ? 0.22956841 : 0.33333333333) ? UnitAcreHectare : UnitBasalAreaPerAcre;
}

// A basal-area factor as the file gives it, in its own units: 1.5 to 65.
bool BafInRange(double value) { return value >= 1.5 && value <= 65.0; }

// Clamps to 0..upper; true when the value had to be changed.
bool Clamp(float& v, float upper) {
    if (v < 0.0f) {
        v = 0.0f;
        return true;
    }
    if (v > upper) {
        v = upper;
        return true;
    }
    return false;
}

bool IsDigits(const std::string& s, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    return true;
}

// "MM/DD/YYYY-hh:mm:ss" as seconds since 1970 in UTC (the writer's time
// base); false for any text that is not a real date and time.
bool ParsePlotTime(const std::string& s, DocTime& out) {
    if (s.size() != 19) return false;
    if (!IsDigits(s, 0, 2) || !IsDigits(s, 3, 2) || !IsDigits(s, 6, 4) || !IsDigits(s, 11, 2) ||
        !IsDigits(s, 14, 2) || !IsDigits(s, 17, 2))
        return false;
    const auto num = [&](std::size_t at, std::size_t n) { return static_cast<int>(AsciiToLong(s.substr(at, n))); };
    const int month = num(0, 2), day = num(3, 2), year = num(6, 4);
    const int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int monthDays = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day < 1 || day > monthDays) return false;
    // Days from the civil date (proleptic Gregorian calendar).
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
    out = days * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

}  // namespace

void Reader::ResetRows() {
    doc_.ResetTreeRows(static_cast<int>(std::min<std::size_t>(doc_.RowsPerPage, kTreeRowCapacity)),
                       doc_.PlotFrequency, doc_.PlotDefaultProduct, doc_.PlotDefaultSpecies);
}

// ------------------------------------------------------------------- plots

bool Reader::PlotRecord() {
    if (row_ >= 0 && !FlushPage()) return false;
    if (doc_.EntryFormLayout == doc_.OnePlotFormLayout && plotsRead_ >= 1) return FatalId(33136);
    if (doc_.PlotCount >= limits_.plots)
        return Fatal("Fatal error. The document cannot hold more than " + std::to_string(limits_.plots) + " plots.");

    CQuorvelDoc& d = doc_;
    d.CurrentPlot = static_cast<std::int32_t>(d.PlotCount);
    ++d.PlotCount;
    d.CurrentPageSlot = 0;
    d.PagesInUse = 0;
    row_ = -1;
    treeSeen_ = false;
    treeSkipped_ = false;
    plotSeen_ = true;
    ++plotsRead_;
    d.InitNewPlotHeader(2);
    d.PageList.fill(0xFFFFFFFFu);

    const int n = Fields();
    std::string kindWord = UpperAscii(Field(1));
    if (kindWord.size() > 2 && kindWord.back() >= '0' && kindWord.back() <= '9') {
        d.PlotDisplayGrid = static_cast<std::uint16_t>(kindWord.back() - '0');
        kindWord.pop_back();
    }
    d.PlotKind = static_cast<std::uint16_t>(PlotKindOf(kindWord));

    // A plot whose kind is not the cruise method's keeps its kind: told,
    // nothing lost.
    switch (effectiveCruiseType_) {
        case 0:
            if (d.PlotKind != 0) RemarkId(33132);
            break;
        case 1:
            if (d.PlotKind != 1) RemarkId(33133);
            break;
        case 2:
            if (d.PlotKind < 2) RemarkId(33134);
            break;
        case 3:
            if (d.PlotKind != 0) Remark("Cruise method and plot type mis-match. Cruise type is Stump Plot Sampling.");
            break;
        default:
            return FatalId(33130);
    }
    d.PlotStatus = 1;

    // Main size or BAF: the range is checked on the value as the file gives
    // it (a metric file's factor in square metres per hectare); a value
    // taken from the pending parameters is already in the document's units.
    double main = Number(2);
    if (main <= 0.0) {
        main = pending_.mainSize;
    } else if (d.PlotKind != 0 && !BafInRange(main)) {
        ReportId(33138);
        main = pending_.mainSize;
    } else if (d.PlotKind != 0) {
        d.ConvertPlotValueUnits(&main, UnitBasalAreaPerAcre, 4);
    } else {
        d.ConvertPlotValueUnits(&main, UnitAcreHectare, 5);
    }
    d.PlotSize = main;

    float repro = static_cast<float>(Number(3));
    d.ConvertPlotFloatUnits(&repro, SizeKind(repro, fileMetric_), 6);
    if (repro <= 0.0f) {
        repro = pending_.reproSize;
    } else if (repro < 0.000001f || repro > 1000.0f) {
        ReportId(33137);
        repro = pending_.reproSize;
    }
    d.ReproPlotSize = repro;

    int pwField = 4, keepField = 0;
    if (n == 8) {
        double sub = Number(4);
        d.ConvertPlotValueUnits(&sub, SizeKind(sub, fileMetric_), 6);
        if (sub <= 0.0) {
            sub = pending_.submerchSize;
        } else if (sub < 0.000001 || sub > 1000.0) {
            Report("Sub-merch plot size is out of range");
            sub = pending_.submerchSize;
        }
        d.SubmerchPlotSize = sub;
        pwField = 5;
        keepField = 7;
    } else if (n == 4) {
        keepField = 4;
    } else if (n >= 6) {
        keepField = 6;
    }
    if (keepField != 0) {
        const std::string keep = UpperAscii(Field(keepField));
        if (keep == "DELETED" || keep == "DELETE" || keep == "0") d.PlotStatus = 0;
    }

    d.PwPlotSize = pending_.pwSize;
    if (pending_.separatePw != 0) {
        d.PwPlotKind = static_cast<std::int16_t>(effectiveCruiseType_ == CruiseTypeDoublePoint ? 1 : pending_.pwType);
    } else {
        d.PwPlotKind = 2;
        d.PwPlotSize = d.PlotSize;
    }
    if (effectiveCruiseType_ == CruiseTypeStumpPlot) {
        d.PwPlotKind = 2;
        d.PwPlotSize = d.PlotSize;
    }

    if (n >= 5) {
        const int type = LookUp(UpperAscii(Field(pwField)),
                                {{"PLOT", 0}, {"0", 0}, {"POINT", 1}, {"1", 1}, {"MAIN", 2}, {"2", 2}}, -1);
        if (type < 0) return Fatal("Fatal error. Unknown pulpwood plot type.");
        d.PwPlotKind = static_cast<std::int16_t>(type);
        double pw = Number(pwField + 1);
        if (type == 2 && d.PlotKind != 0) {
            pw = d.PlotSize;  // already in the document's units
        } else if (pw > 0.0 && type == 1 && !BafInRange(pw)) {
            ReportId(33138);
            pw = pending_.pwSize;
        } else if (pw > 0.0) {
            d.ConvertPlotValueUnits(&pw, type == 1 ? UnitBasalAreaPerAcre : UnitAcreHectare, type == 1 ? 4 : 5);
        }
        if (pw <= 0.0) pw = pending_.pwSize;
        d.PwPlotSize = pw;
        if (effectiveCruiseType_ == CruiseTypeDoublePoint && type == 0) {
            Report("Pulpwood plot type must be Point or Main for a double point sample cruise.");
            d.PwPlotKind = 2;
            d.PwPlotSize = d.PlotSize;
        }
        if (effectiveCruiseType_ == CruiseTypeStumpPlot && type != 2) {
            Report("Pulpwood plot type must be Main for a stump cruise.");
            d.PwPlotKind = 2;
            d.PwPlotSize = d.PlotSize;
        }
    }

    auto& t = d.PlotTallies;
    const bool counted = d.PlotKind > 2;
    if (d.PlotStatus == 0 || (d.GpsVisitType & 0x40) != 0) {
        ++t[5];
        ++t[counted ? 6 : 7];
    } else {
        ++t[0];
        ++t[counted ? 1 : 2];
        if (d.PlotDisplayGrid == 0) ++t[3];
        if (d.PlotDisplayGrid == 1) ++t[4];
    }

    if (!WriteHeader()) return false;
    ResetRows();
    return true;
}

bool Reader::PlotExtension() {
    if (!plotSeen_) return FatalId(33131);
    CQuorvelDoc& d = doc_;
    const int n = Fields();
    const auto token = [&](int t) { return Integer(t + 1); };

    const std::int64_t logs = token(1);
    if (logs != 0 && (logs < 10 || logs > 960)) return Fatal("Fatal error. Logs to feet factor is out of range.");
    d.LogsToFeetFactor = static_cast<std::int16_t>(logs);

    const auto growth = static_cast<std::uint8_t>(token(2) & 0xFF);
    if (token(2) != 0) {
        d.GrowthInterval = growth;
        d.FormClassOption = static_cast<std::uint8_t>(token(3) & 0xFF);
        d.UseHmForHtIfAgeNotZero = static_cast<std::uint8_t>(token(4) & 0xFF);
        d.PlotSpecialConvention = static_cast<std::uint8_t>(token(5) & 0xFF);
        const auto precision = static_cast<std::uint16_t>(token(6) & 0xFFFF);
        d.DbhMeasurementPrecision = precision == 999 ? d.DbhPrecision : precision;
        if (n >= 8) d.MaxLogs = static_cast<std::int16_t>(token(7) & 0xFFFF);
        if (n >= 12) {
            d.TimeOnPlot = static_cast<std::int16_t>(token(8) & 0xFFFF);
            d.TimeOnPlotAlt = static_cast<std::int16_t>(token(9) & 0xFFFF);
            d.GpsVisitType = static_cast<std::uint8_t>(token(10) & 0xFF);
            d.GpsVisitTypeAlt = static_cast<std::uint8_t>(token(11) & 0xFF);
        }
        if (n >= 13) {
            d.HeightsAreAboveStump = static_cast<std::uint8_t>(token(12) & 0xFF);
            d.PlotFrequency = static_cast<std::int32_t>(token(13) & 0xFFFFFFFF);
            d.SetCountToOneIfDbhGTZero = static_cast<std::uint8_t>(token(14) & 0xFF);
        }
        if (n >= 17) {
            DocTime* const times[] = {&d.BeginTime, &d.EndTime, &d.BeginTimeAlt, &d.EndTimeAlt};
            for (int i = 0; i < 4; ++i) {
                DocTime value = 0;
                if (!ParsePlotTime(Field(20 + i), value)) return Fatal("Fatal error. Bad date/time string.");
                *times[i] = value;
            }
        }
        if (n >= 22) {
            d.NestedSizeCount = static_cast<std::uint8_t>(token(23) & 0xFF);
            for (int i = 0; i < 8; ++i) d.NestedSizeIsBaf[i] = static_cast<std::uint8_t>(token(24 + i) & 0xFF);
            for (int i = 0; i < 8; ++i) {
                double size = Number(33 + i);
                d.ConvertPlotValueUnits(&size, d.NestedSizeIsBaf[i] != 0 ? UnitBasalAreaPerAcre : UnitAcreHectare, 10);
                d.NestedSizes[i] = size;
            }
            for (int i = 0; i < 8; ++i) {
                float limit = static_cast<float>(Number(41 + i));
                d.ConvertPlotFloatUnits(&limit, UnitInchCentimetre, 2);
                d.NestedSizeLimits[i] = limit;
            }
        }
        if (n >= 47) {
            d.PlotDefaultProduct = static_cast<std::int16_t>(token(48) & 0xFFFF);
            d.PlotDefaultSpecies = Field(50);
        }
        if (n >= 13) ResetRows();
    }
    return WriteHeader();
}

bool Reader::PlotCustomString() {
    if (!plotSeen_) return FatalId(33131);
    // The text after the first two characters of the line ("##"), trimmed.
    const std::string_view line(line_, static_cast<std::size_t>(length_));
    const std::size_t at = line.find("##");
    const std::string text = at == std::string_view::npos ? std::string() : TrimCopyString(line.substr(at + 2));
    doc_.CustomDataString = text.substr(0, 64);
    return true;
}

// ------------------------------------------------------------------- trees

bool Reader::TreeRecordIsSound() {
    const int n = Fields();
    const bool stump = effectiveCruiseType_ == CruiseTypeStumpPlot;
    const std::string where = "Plot " + std::to_string(plotsRead_) + " (" + doc_.PlotId + "), ";
    if (treeFieldCount_ == 0) treeFieldCount_ = n;
    static constexpr int kStandard[] = {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 17, 18};
    static constexpr int kStump[] = {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14};
    const auto check = [&](auto const& fields) {
        for (const int k : fields) {
            if (k > n) break;
            // An empty value of a line split at bars or commas is 0, as
            // an absent value is; only text that is not a number is a slip.
            const std::string value = Field(k);
            if (value.empty() || IsWholeNumber(value)) continue;
            Report(where + "field " + std::to_string(k) + ": \"" + value +
                   "\" is not a number. The tree record was not read.");
            return false;
        }
        return true;
    };
    if (!(stump ? check(kStump) : check(kStandard))) return false;
    // A record shorter than the file's trees is an older layout that ends
    // early, whose missing fields keep the new row's values; one whose last
    // fields do not read as those of the shorter layout lost a value in the
    // middle instead (the stump layout reads no field past the fourteenth).
    if (stump || n >= treeFieldCount_) return true;
    const auto yesNo = [&](int k) { return YesNoOf(UpperAscii(Field(k))) >= 0; };
    bool shorterShape = yesNo(14) && yesNo(15) && (n < 16 || yesNo(16));
    if (n >= 17) {
        const std::int64_t status = Integer(17);
        shorterShape = shorterShape && status >= 0 && status <= 15;
    }
    if (shorterShape) return true;
    Report(where + "tree record of " + std::to_string(n) + " fields where the file's trees have " +
           std::to_string(treeFieldCount_) + ", and its last fields are not those of a shorter record. The tree "
           "record was not read.");
    return false;
}

bool Reader::TreeRecord() {
    if (!plotSeen_) return FatalId(33131);
    treeSkipped_ = !TreeRecordIsSound();
    if (treeSkipped_) return true;
    CQuorvelDoc& d = doc_;
    const int rows = static_cast<int>(std::min<std::size_t>(d.RowsPerPage, kTreeRowCapacity));
    if (rows <= 0) return FatalId(33135);
    ++row_;
    if (row_ >= rows) {
        if (!FlushPage()) return false;
        ++d.CurrentPageSlot;
        ++d.PagesInUse;
        row_ = 0;
        ResetRows();
    }
    treeSeen_ = true;
    const std::size_t r = static_cast<std::size_t>(row_);
    const int n = Fields();

    std::string species = Field(1);
    if (UpperAscii(species) == "XXXXX") species.clear();
    if (species.size() > 5) {
        species.resize(5);
        ReportId(33139);
    }
    d.TreeSpecies[r] = species;

    const double count = Number(2);
    if (count < 0.0) {
        d.TreeCount[r] = 0;
        ReportId(33140);
    } else if (count > 9999.0) {
        d.TreeCount[r] = 9999;
        ReportId(33140);
    } else {
        d.TreeCount[r] = static_cast<std::int16_t>(std::floor(count + 0.5));
    }

    // A measured value: converted, then held to 0..upper with its message.
    const auto measure = [&](int field, int kind, int decimals, float upper, unsigned id) {
        float v = static_cast<float>(Number(field));
        if (kind >= 0) d.ConvertPlotFloatUnits(&v, kind, decimals);
        if (Clamp(v, upper)) ReportId(id);
        return v;
    };
    const auto age = [&](int field) {
        float v = static_cast<float>(Number(field));
        if (Clamp(v, 999.0f)) ReportId(33148);
        d.TreeAge[r] = static_cast<std::int16_t>(std::floor(v + 0.5f));
    };

    if (effectiveCruiseType_ == CruiseTypeStumpPlot) {
        d.TreePulpHeight[r] = measure(3, UnitInchCentimetre, 1, 99.9f, 33079);
        d.TreeSawHeight[r] = measure(4, UnitFootDecimetre, 1, 9.9f, 33080);
        const std::string product = UpperAscii(Field(5));
        const int p = ProductWordOf(product);
        d.TreeProduct[r] = static_cast<std::uint16_t>(p < 0 ? 0 : p);
        if (p < 0 && !product.empty()) ReportId(33147);
        d.TreeDbh[r] = measure(6, UnitInchCentimetre, 1, 99.9f, 33141);
        d.TreeMerchHeight[r] = measure(7, UnitFootDecimetre, 0, 999.0f, 33142);
        d.TreeFormClass[r] = measure(8, -1, 0, 99.0f, 33146);
        age(9);
        d.TreeHeight[r] = measure(10, UnitFootDecimetre, 0, 999.0f, 33149);
        d.TreeRadialGrowth[r] = measure(11, UnitInchCentimetre, 2, 9.99f, 33150);
        d.TreeBarkThickness[r] = measure(12, UnitInchCentimetre, 2, 9.9f, 33151);
        d.TreeOp[r] = SaturateToInt32(static_cast<double>(Integer(14)));
        d.TreeRp[r] = 0;
        d.TreePo[r] = 0;
        d.TreeTm[r] = d.TreeExtraDiameter[r] = 0.0f;
        return true;
    }

    d.TreeDbh[r] = measure(3, UnitInchCentimetre, 1, 99.9f, 33141);
    d.TreeMerchHeight[r] = measure(4, UnitFootDecimetre, 0, 999.0f, 33142);
    d.TreeSawHeight[r] = measure(5, UnitFootDecimetre, 0, 999.0f, 33143);
    d.TreePulpHeight[r] = measure(6, UnitFootDecimetre, 0, 999.0f, 33144);
    float tm = static_cast<float>(Number(7));
    d.ConvertPlotFloatUnits(&tm, UnitInchCentimetre, 0);
    if (Clamp(tm, 99.0f))
        ReportId(33145);
    else
        tm = std::floor(tm + 0.5f);
    d.TreeTm[r] = d.TreeExtraDiameter[r] = tm;
    d.TreeFormClass[r] = measure(8, -1, 0, 99.0f, 33146);

    const std::string product = UpperAscii(Field(9));
    int p = -1;
    for (std::size_t i = 0; i < productCodes_.size() && p < 0; ++i)
        if (!product.empty() && product == productCodes_[i]) p = static_cast<int>(i);
    if (p < 0) p = ProductWordOf(product);
    if (product == "CULL" || product == "CL") p = 5;
    if (p < 0 && !product.empty()) ReportId(33147);
    d.TreeProduct[r] = static_cast<std::uint16_t>(p < 0 ? 0 : p);

    age(10);
    d.TreeHeight[r] = measure(11, UnitFootDecimetre, 0, 999.0f, 33149);
    d.TreeRadialGrowth[r] = measure(12, UnitInchCentimetre, 2, 19.99f, 33150);
    d.TreeBarkThickness[r] = measure(13, UnitInchCentimetre, 2, 9.9f, 33151);

    const auto flag = [&](int field, auto report) {
        const int v = YesNoOf(UpperAscii(Field(field)));
        if (v < 0) report();
        return v < 0 ? 0 : v;
    };
    d.TreeRp[r] = flag(14, [&] { ReportId(33152); });
    d.TreeOp[r] = flag(15, [&] { ReportId(33153); });
    if (n >= 16) d.TreePo[r] = static_cast<std::uint8_t>(flag(16, [&] { Report("Illegal Pw only field code."); }));
    if (n >= 17) {
        // Whole numbers are checked before they are narrowed to a byte.
        const std::int64_t status = Integer(17);
        if (status < 0 || status > 15) {
            Report("Illegal tree type");
            d.TreeRecordType[r] = 0;
        } else {
            d.TreeRecordType[r] = static_cast<std::uint8_t>(status);
            if (status != 0) d.RecordTypesInUse = 1;
        }
    }
    if (n >= 18) {
        const std::int64_t defect = Integer(18);
        if (defect < 0 || defect > 99) {
            Report("Percent defect is out of range.");
            d.TreeDefect[r] = 0;
        } else {
            d.TreeDefect[r] = static_cast<std::uint8_t>(defect);
        }
    }
    return true;
}

bool Reader::TreeExtension() {
    if (treeSkipped_) return true;
    if (!treeSeen_ || row_ < 0) return Fatal("Fatal error. Extension tree record preceeds tree record.");
    const std::size_t r = static_cast<std::size_t>(row_);
    std::uint8_t categories[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const std::string token = Field(2 + i);
        const std::int64_t v = AsciiToLong(token.size() >= 4 ? token.substr(0, 3) : token);
        if (v < 0 || v > 19) return Fatal("Fatal error. Illegal tree category.");
        categories[i] = static_cast<std::uint8_t>(v);
        if (token.size() >= 4) NoteCategoryName(i, categories[i], token.substr(3));
    }
    // A negative stump height is the "none recorded" marker of the tree row.
    float stump = static_cast<float>(Number(4));
    if (stump < 0.0f) {
        stump = -1.0f;
    } else {
        doc_.ConvertPlotFloatUnits(&stump, UnitFootDecimetre, 2);
        if (stump > 9999.99f) {
            stump = 999.99f;
            ReportId(33142);
        }
    }
    doc_.TreeCategoryA[r] = categories[0];
    doc_.TreeCategoryB[r] = categories[1];
    doc_.TreeExtraFloat1[r] = stump;
    return true;
}

void Reader::NoteCategoryName(int list, unsigned category, const std::string& name) {
    const auto& names = list == 0 ? doc_.TreeCategoryANames : doc_.TreeCategoryBNames;
    std::string kept = TreeCategoryNameOnFile(names, category);
    kept.erase(std::remove(kept.begin(), kept.end(), ' '), kept.end());
    // The document keeps a category by its number: a name that its own
    // cruise text would not carry again is a renaming, told once for each.
    if (name.substr(0, 5) == kept) return;
    const char letter = list == 0 ? 'A' : 'B';
    if (!renamedCategories_.insert(std::string(1, letter) + std::to_string(category) + " " + name).second) return;
    Report("Tree category " + std::string(1, letter) + " " + std::to_string(category) + " is \"" + name +
           "\" in the file and \"" + kept + "\" in the document: its trees keep the number under the document's name.");
}

bool Reader::TreeCustomValues() {
    if (treeSkipped_) return true;
    if (row_ < 0) return Fatal("Fatal error. Custom tree info record appears before first tree on the plot.");
    const std::size_t r = static_cast<std::size_t>(row_);
    for (int k = 2; k + 2 <= Fields(); k += 3) {
        const std::int64_t index = Integer(k);
        const std::int64_t type = Integer(k + 1);
        if (index < 0 || index >= static_cast<std::int64_t>(kCustomTreeFieldCapacity) || type < 0 || type > 8)
            return Fatal("Fatal error. Illegal custom info tree record.");
        std::string value = Field(k + 2);
        if (!value.empty() && value[0] == '*') value.clear();
        const std::size_t f = static_cast<std::size_t>(index);
        NoteCustomValue(kTreeLevel, f, value);
        doc_.CustomTreeBytes1[f][r] = static_cast<std::uint8_t>(type);
        StoreCustomEntry(static_cast<int>(type), value, doc_.CustomTreeTexts2[f], doc_.CustomTreeTexts[f][r],
                         doc_.CustomTreeValues[f][r], doc_.CustomTreeBytes2[f][r]);
    }
    return true;
}

// ------------------------------------------------------------------ grades

bool Reader::GradeRecords() {
    if (!treeSkipped_ && (!treeSeen_ || row_ < 0)) return Fatal("Fatal error. Grade records preceed tree record.");
    // The grades of a refused tree are read (they may span lines) into a row
    // that gets its segment string back.
    const int row = row_;
    if (treeSkipped_ && row_ < 0) row_ = 0;
    const std::size_t r = static_cast<std::size_t>(row_);
    const std::string kept = doc_.TreeSegments[r];
    const bool read = ReadGradeRecords(Fields() - 6);
    if (treeSkipped_) doc_.TreeSegments[r] = kept;
    row_ = row;
    if (!read) {
        if (tooLong_) return FatalLongLine();
        return Fatal("Fatal error. Grade record missing, bad or out of order.");
    }
    return true;
}

bool Reader::ReadGradeRecords(int segments) {
    static const char* const kGradeNames[] = {"SW",   "PW",   "CULL", "TIP",  "LG_1", "LG_2", "LG_3",
                                              "LG_4", "LG_5", "LG_6", "LG_7", "LG_8", "LG_9", "LG10"};
    const float stumpLimit = fileMetric_ ? 74.5f : 24.5f;
    const unsigned topLimit = fileMetric_ ? 254u : 100u;
    const unsigned lengthLimit = fileMetric_ ? 302u : 99u;
    const std::size_t r = static_cast<std::size_t>(row_);

    if (Integer(2) != 1) return false;
    std::string segment = doc_.MakeDefaultSegmentString();
    if (segment.size() < kSegmentStringLength) segment.resize(kSegmentStringLength, '\0');

    // "^nn" before a word is a two-digit code; returns the code and strips it.
    const auto takeCode = [](std::string& word) {
        if (word.empty() || word[0] != '^') return 0;
        const int code = static_cast<int>(AsciiToLong(word.substr(1, 2)));
        word = word.size() > 3 ? word.substr(3) : std::string();
        return code;
    };

    for (int k = 0; k < segments; ++k) {
        std::string word = UpperAscii(Field(3 + k));
        const int code = takeCode(word);
        int grade = -1;
        for (int i = 0; i < 14 && grade < 0; ++i)
            if (word == kGradeNames[i]) grade = i;
        std::uint16_t value = static_cast<std::uint16_t>(grade & 0xFF);
        PackByteCodeUShort(&value, static_cast<unsigned>(code));
        segment[kSegmentStart + kSegmentBytes * k] = static_cast<char>(grade < 0 ? 255 : (value & 0xFF));
    }
    float stump = static_cast<float>(Number(segments + 3));
    if (stump < 0.0f || stump > stumpLimit) {
        Report("Stump height on grade record is out of range.");
        stump = 0.0f;
    }
    auto top = static_cast<std::uint16_t>(Integer(segments + 4) & 0xFFFF);
    if (top > topLimit) {
        Report("Broken/stopper on grade record is out of range.");
        top = static_cast<std::uint16_t>(topLimit);
    }
    const std::string topWord = UpperAscii(Field(segments + 5));
    const int topKind = LookUp(topWord, {{"PW", 0}, {"SW", 1}, {"HM", 2}, {"BR", 3}}, 255);
    segment[1] = static_cast<char>(topKind);
    // The segment string holds inches and feet whatever the program shows; a
    // metric file's centimetres and decimetres are converted on the way in.
    const auto fromFile = [this](float value, int kind) {
        return fileMetric_ ? ConvertUnitsFloat(value, -1, kind, ToEnglish) : value;
    };
    PackFloatIntoString(2, fromFile(static_cast<float>(top), UnitInchCentimetre), segment);
    PackFloatIntoString(10, fromFile(stump, UnitFootDecimetre), segment);
    const std::int64_t statusValue = Integer(segments + 6);
    const std::uint8_t status = (statusValue == 1 || statusValue == 100) ? static_cast<std::uint8_t>(statusValue) : 2;

    unsigned lengthSum = 0;
    for (int lineNo = 2; lineNo <= 3; ++lineNo) {
        for (;;) {
            if (!ReadLine(doc_.InputFile) || tooLong_) return false;
            SplitLine();
            if (Fields() != 0) break;
        }
        if (Fields() != segments + 2) return false;
        const std::string first = Field(1);
        if (first.empty() || first[0] != '+' || Integer(2) != lineNo) return false;
        for (int k = 0; k < segments; ++k) {
            std::string word = Field(3 + k);
            if (lineNo == 2) {
                const int code = takeCode(word);
                auto length = static_cast<std::uint16_t>(AsciiToLong(word) & 0xFFFF);
                if (length > lengthLimit) {
                    Report("Segment length out of range on grade record.");
                    length = static_cast<std::uint16_t>(lengthLimit);
                }
                lengthSum += length;
                // Whole feet, the nearest: a 16 ft log written as 49 dm comes
                // back as 16 ft, and an 8 ft one written as 24 dm as 8.
                float packed = std::floor(fromFile(static_cast<float>(length), UnitFootDecimetre) + 0.5f);
                PackFloatCode(&packed, static_cast<unsigned>(code));
                PackFloatIntoString(static_cast<int>(kSegmentStart + 1 + kSegmentBytes * k), packed, segment);
            } else {
                auto defect = static_cast<std::uint16_t>(AsciiToLong(word) & 0xFFFF);
                if (defect > 100) {
                    Report("Segment defect percent out of range on grade record.");
                    defect = 0;
                }
                segment[kSegmentStart + 5 + kSegmentBytes * k] = static_cast<char>(defect);
            }
        }
    }
    if (lengthSum > 0) segment[0] = static_cast<char>(status);
    if (unitsDiffer_) ConvertSegmentStringUnits(segment, MeasurementSystem, fileMetric_);
    doc_.TreeSegments[r] = segment;
    return true;
}

// -------------------------------------------------------------- directives

bool Reader::Directive() {
    const std::string keyword = UpperAscii(Field(2));
    const int n = Fields();
    const char* const kWrongCount = "Fatal error. Import directive statement does not have correct number of fields";
    const auto area = [&](int field) {
        double v = Number(field);
        doc_.ConvertPlotValueUnits(&v, UnitAcreHectare, 2);
        return v;
    };
    const auto stratumName = [&] {
        std::string name = Field(3).substr(0, 20);
        NormalizeCodeCase(doc_.StratumIdCase, name, 1);
        return name;
    };
    if (keyword == "SETACRESTO" || keyword == "ADDACRES") {
        if (n != 3) return Fatal(kWrongCount);
        if (keyword == "SETACRESTO")
            doc_.TractArea = area(3);
        else
            doc_.TractArea += area(3);
        return true;
    }
    if (keyword == "STRATUM") {
        if (n != 3 && n != 4) return Fatal(kWrongCount);
        const std::string name = stratumName();
        if (!haveStratumName_) {
            firstStratumName_ = name;
            haveStratumName_ = true;
        } else if (name != firstStratumName_) {
            strataAllSame_ = false;
        }
        // The writer puts each stratum's area here; keep it when there is one.
        // A document being appended to keeps the areas of the strata it has,
        // as it keeps its tract area: only STRATUMACRES changes them.
        double a = n == 4 ? area(4) : -1.0;
        if (appending_ && Strata().Find(name) >= 0) a = -1.0;
        if (!FindOrAddStratum(name, a > 0.0 ? a : -1.0)) return false;
        doc_.StratumId = name;
        return true;
    }
    if (keyword == "STRATUMACRES") {
        if (n != 4) return Fatal(kWrongCount);
        const std::string name = stratumName();
        if (!FindOrAddStratum(name, area(4))) return false;
        doc_.StratumId = name;
        return true;
    }
    return Fatal("Fatal error. Import directive is not recognized.");
}

StratumListIndex& Reader::Strata() {
    if (!strata_) strata_ = std::make_unique<StratumListIndex>(doc_.StratumNames, doc_.StratumAreas);
    return *strata_;
}

bool Reader::FindOrAddStratum(const std::string& name, double area) {
    if (Strata().FindOrAdd(name, area) >= 0) {
        if (area > 0.0) stratumAreas_.emplace_back(name.empty() ? std::string(kUnknownWord) : name, area);
        return true;
    }
    return Fatal("Fatal error. The document cannot hold more than " + std::to_string(kStratumListCapacity) +
                 " strata.");
}

bool Reader::StratumParameterBlock() {
    StratumPlotSizes& record = doc_.ImportPlotSizes;
    if (ReadStratumParameterBlock(record, doc_.InputFile, &log_.recordNumber, MeasurementSystem, fileMetric_,
                                  doc_.StratumIdCase, doc_.PlotIdCase) != 1)
        return Fatal("Fatal error. Import directive statement does not have the correct number of data fields.");
    // Records of a stratum carry no plot identity; the writer gives them the
    // current version too, so they are told from way points by that, not by
    // their version alone.
    const bool ofStratum =
        record.version <= 1 ||
        (record.plotId.empty() &&
         std::find(doc_.StratumNames.begin(), doc_.StratumNames.end(), record.stratumName) != doc_.StratumNames.end());
    if (ofStratum) {
        ReplaceOrAddPlotByName(record, doc_.StratumNames, doc_.StratumPlotSizeList, appending_ ? 1 : 0);
    } else {
        if (!locations_) locations_ = std::make_unique<PlotLocationUpdater>(doc_.WaypointPlotSizeList);
        locations_->ReplaceOrAdd(record);
    }
    return true;
}

}  // namespace qvr
