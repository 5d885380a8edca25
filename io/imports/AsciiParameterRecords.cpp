// Tract and cruise parameter records ("/" and "~") of the ASCII cruise file.
#include <cstring>

#include "core/StringHelpers.h"
#include "core/CruiseCodes.h"
#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/AsciiNumbers.h"
#include "io/imports/AsciiReaderState.h"

namespace qvr {

namespace {

constexpr const char* kIllegalRecord = "Fatal error. Illegal cruise parameter record type.";

std::vector<std::string> BlankWords(const std::string& text) {
    std::vector<std::string> words;
    std::vector<char> word(text.size() + 1);
    const char* cursor = text.c_str();
    while (const char* after = NextBlankDelimitedWord(word.data(), word.size(), &cursor)) {
        words.emplace_back(word.data());
        cursor = after;
    }
    return words;
}

}  // namespace

int Reader::ParameterNumber() const { return static_cast<int>(AsciiToLong(FieldText(2)) & 0x7FFFFFFF); }

bool Reader::ParameterRecord(bool previous) {
    const int number = ParameterNumber();
    // A custom value entry runs to the end of the line, bars included.
    const std::string value = number == kTractCustomRecord ? TextFrom(4) : FieldText(4);
    return previous ? PreviousParameter(number, value) : CurrentParameter(number, value);
}

bool Reader::CurrentParameter(int number, const std::string& value) {
    CQuorvelDoc& d = doc_;
    PendingParameters& p = pending_;
    const auto integer = [&] { return AsciiToLong(value); };
    switch (number) {
        case 0:
            return AcceptParameterText(value) == 1;
        case 1:
            if (AcceptParameterText(value) != 1) return false;
            p.cruiseDate = value;
            return true;
        case 2: p.tractName = value; return true;
        case 3: p.cruisers = value; return true;
        case 10: p.location = value; return true;
        case 11: p.owners = value; return true;
        case 12: p.other = value; return true;
        case 4: {
            const std::string word = UpperAscii(value);
            int type = -1;
            if (word == "0" || word == "PLOT") type = 0;
            else if (word == "1" || word == "POINT") type = 1;
            else if (word == "2" || word == "DOUBLEPOINT" || word == "DOUBLE POINT") type = 2;
            else if (word == "3" || word == "STUMPPLOT" || word == "STUMP PLOT") type = 3;
            if (type < 0) {
                Report("Invalid cruise type/method.");
                return true;
            }
            if (appending_) {
                if (effectiveCruiseType_ == CruiseTypeDoublePoint && type != 2)
                    return Fatal("Fatal error. A non double sample cannot be appended to double sample.");
                if (effectiveCruiseType_ == CruiseTypeStumpPlot && type != 3)
                    return Fatal("Fatal error. A non stump cruise sample cannot be appended to a stump cruise sample.");
                if (effectiveCruiseType_ <= CruiseTypePoint && type == 2)
                    return Fatal("Fatal error. A double sample cannot be appended to a non double sample.");
            } else {
                effectiveCruiseType_ = static_cast<std::uint16_t>(type);
            }
            p.cruiseType = static_cast<std::uint16_t>(type);
            return true;
        }
        case 5: {
            double v = AsciiToDouble(value);
            d.ConvertPlotValueUnits(&v, UnitAcreHectare, 2);
            if (v <= 0.01) {
                Report("Invalid tract land area.");
                v = d.TractArea;
            }
            p.tractArea = v;
            return true;
        }
        case 6: {
            double v = AsciiToDouble(value);
            if (p.cruiseType == CruiseTypePlot || p.cruiseType == CruiseTypeStumpPlot)
                d.ConvertPlotValueUnits(&v, UnitAcreHectare, 5);
            else
                d.ConvertPlotValueUnits(&v, UnitBasalAreaPerAcre, 4);
            p.mainSize = v;
            return true;
        }
        case 7: {
            // The size is taken to single precision first and then held against the limits in double,
            // so the float nearest one third lies above the English limit and counts as a factor.
            float v = static_cast<float>(AsciiToDouble(value));
            const int kind = static_cast<double>(v) <= (fileMetric_ ? 0.22956841 : 0.33333333333)
                                 ? UnitAcreHectare
                                 : UnitBasalAreaPerAcre;
            d.ConvertPlotFloatUnits(&v, kind, 6);
            if (v < 0.000001f || v > 1000.0f) {
                ReportId(33137);
                v = d.DefaultReproPlotSize;
            }
            p.reproSize = v;
            return true;
        }
        case 8: {
            const std::string word = UpperAscii(value);
            if (word == "0" || word == "PLOT")
                p.pwCode = 0;
            else if (word == "1" || word == "POINT")
                p.pwCode = 1;
            else if (word == "2" || word == "MAIN" || word == "UNUSED")
                p.pwCode = 2;
            else
                return Fatal("Fatal error. Illegal PW type on Cruise parameter record.");
            // The main plot's kind: the file's own cruise type once read (the
            // document's when appending, whose plots it joins).
            p.pwType = p.pwCode != 2 ? p.pwCode
                                     : (effectiveCruiseType_ == CruiseTypePoint ||
                                        effectiveCruiseType_ == CruiseTypeDoublePoint)
                                           ? 1
                                           : 0;
            return true;
        }
        case 9: {
            double v = AsciiToDouble(value);
            if (p.pwType == 1)
                d.ConvertPlotValueUnits(&v, UnitBasalAreaPerAcre, 4);
            else
                d.ConvertPlotValueUnits(&v, UnitAcreHectare, 5);
            p.pwSize = v;
            return true;
        }
        case 13: p.separatePw = static_cast<std::int32_t>(integer()); return true;
        case 14: {
            double v = AsciiToDouble(value);
            d.ConvertPlotValueUnits(&v, v <= (fileMetric_ ? 0.22956841 : 0.33333333333) ? UnitAcreHectare
                                                                                         : UnitBasalAreaPerAcre,
                                    6);
            if (v < 0.000001 || v > 1000.0) {
                Report("Sub-merch plot size is out of range");
                v = d.DefaultSubmerchPlotSize;
            }
            p.submerchSize = v;
            return true;
        }
        case 15: p.useHmForHt = static_cast<std::uint16_t>(integer() & 0xFFFF); return true;
        case 16: p.formClassBark = static_cast<std::uint16_t>(integer() & 0xFFFF); return true;
        case 17: {
            const auto v = static_cast<std::int32_t>(integer());
            if (appending_ && d.CruiseType == CruiseTypeDoublePoint && d.UseTotalBaForDoubleSampling != v)
                return Fatal(
                    "Fatal error. Cannot merge double point samples collected by product with one not collected by "
                    "product.");
            p.doubleSampling = v;
            return true;
        }
        case 18: {
            auto v = static_cast<std::uint16_t>(integer() & 0xFFFF);
            p.dbhPrecision = v < 1000 ? std::uint16_t{1000} : v;
            return true;
        }
        case 19: p.specialConvention = static_cast<std::uint8_t>(integer() & 0xFF); return true;
        case 20: p.growthInterval = static_cast<std::uint16_t>(integer() & 0xFFFF); return true;
        case 21:
            p.plotCase = static_cast<std::uint16_t>(integer() & 0xFFFF);
            if (!appending_) d.PlotIdCase = static_cast<std::int16_t>(p.plotCase);
            return true;
        case 22:
            p.stratumCase = static_cast<std::uint16_t>(integer() & 0xFFFF);
            if (!appending_) d.StratumIdCase = static_cast<std::int16_t>(p.stratumCase);
            return true;
        case 34:
        case 99:
            return true;
        case 50: {
            std::string raw = Fields() >= 4 ? std::string(line_ + starts_[3], line_ + std::max(starts_[3], starts_[4] - 1))
                                            : std::string();
            return ProductCodes(value, raw);
        }
        case 51: return DescriptorBlock();
        case 52: return PolygonBlock();
        case 60: return TractCustomValue(value, false);
        case 70:
        case 80:
        case 90:
        case 100: {
            const int capacity = number == 70 ? 75 : number == 90 ? 22 : 50;
            std::uint16_t digits[75];
            if (ParseOctalDigits(value.c_str(), digits, capacity) < 0)
                return Fatal("Fatal error. Illegal custom info type parameter record.");
            return true;
        }
        case 71:
        case 81:
        case 91:
        case 101: {
            const int capacity = number == 71 ? 75 : number == 91 ? 22 : 50;
            std::uint8_t digits[75];
            if (ParseBinaryDigits(value.c_str(), digits, capacity) < 0)
                return Fatal("Fatal error. Illegal custom info defined parameter record.");
            return true;
        }
        default:
            return Fatal(kIllegalRecord);
    }
}

bool Reader::PreviousParameter(int number, const std::string& value) {
    PendingParameters& p = pending_;
    switch (number) {
        case 1: p.cruiseDateAlt = value; return true;
        case 2: p.tractNameAlt = value; return true;
        case 3: p.cruisersAlt = value; return true;
        case 10: p.locationAlt = value; return true;
        case 11: p.ownersAlt = value; return true;
        case 12: p.otherAlt = value; return true;
        case 5: {
            double v = AsciiToDouble(value);
            doc_.ConvertPlotValueUnits(&v, UnitAcreHectare, 2);
            if (v <= 0.1) {
                Report("Invalid land area.");
                v = doc_.TractAreaAlt;
            }
            p.tractAreaAlt = v;
            return true;
        }
        case 60: return TractCustomValue(value, true);
        default: return Fatal(kIllegalRecord);
    }
}

bool Reader::ProductCodes(const std::string& value, const std::string& raw) {
    std::vector<std::string> words = BlankWords(UpperAscii(value));
    // The writer pads each code to four characters without a separator, so a
    // four-character code runs into the next: read such a value by columns.
    std::string columns = raw;
    if (!columns.empty() && columns[0] == ' ') columns.erase(0, 1);
    if (words.size() < 5 && columns.size() > 16) {
        words.clear();
        for (int i = 0; i < 5; ++i) {
            const std::string column = columns.size() > std::size_t(4 * i) ? columns.substr(4 * i, 4) : std::string();
            words.push_back(UpperAscii(TrimCopyString(std::string_view(column))));
        }
    }
    for (std::size_t i = 0; i < 5; ++i) {
        if (i >= words.size()) return Fatal("Fatal error. Illegal product parameter record.");
        productCodes_[i] = words[i].substr(0, 4);
    }
    return true;
}

bool Reader::TractCustomValue(const std::string& value, bool previous) {
    const std::vector<std::string> words = BlankWords(value);
    if (words.size() < 3) return Fatal("Fatal error. Illegal custom info tract record.");
    const std::int64_t index = AsciiToLong(words[0]);
    const std::int64_t type = AsciiToLong(words[1]);
    if (index < 0 || index >= static_cast<std::int64_t>(kCustomTractFieldCapacity) || type < 0 || type > 8)
        return Fatal("Fatal error. Illegal custom info tract record.");
    std::string v = words[2];
    if (!v.empty() && v[0] == '*') v.clear();
    const std::size_t f = static_cast<std::size_t>(index);
    CQuorvelDoc& d = doc_;
    NoteCustomValue(kTractLevel, f, v);
    if (previous)
        StoreCustomEntry(static_cast<int>(type), v, d.CustomTractTexts2[f], d.CustomTractTextsAlt[f],
                         d.CustomTractValuesAlt[f], d.CustomTractBytesAlt[f]);
    else
        StoreCustomEntry(static_cast<int>(type), v, d.CustomTractTexts2[f], d.CustomTractTexts[f],
                         d.CustomTractValues[f], d.CustomTractBytes[f]);
    return true;
}

}  // namespace qvr
