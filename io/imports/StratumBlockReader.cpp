#include "io/imports/StratumBlockReader.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/model/StratumPlotSizes.h"
#include "io/imports/AsciiNumbers.h"

namespace {

std::uint8_t ByteValue(const std::string& s) { return static_cast<std::uint8_t>(AsciiToLong(s) & 0xFF); }
std::int32_t IntValue(const std::string& s) { return static_cast<std::int32_t>(AsciiToLong(s)); }

// Stores value line `line` (2 = the version) of the block into its field.
void StoreLine(StratumPlotSizes& r, int line, const std::string& s, int stratumCase, int plotCase) {
    auto text = [&](std::string& field) { field = s; };
    if (line == 2) {
        r.version = ByteValue(s);
    } else if (line == 3) {
        r.stratumName = s;
        NormalizeCodeCase(static_cast<std::int16_t>(stratumCase), r.stratumName, 1);
    } else if (line == 4) {
        r.optionByte4 = ByteValue(s);
    } else if (line == 5) {
        r.cruiseType = ByteValue(s);
    } else if (line >= 6 && line <= 9) {
        r.mainSlotKind[line - 6] = ByteValue(s);
    } else if (line == 10) {
        r.useSeparatePwPlot = ByteValue(s);
    } else if (line >= 11 && line <= 18) {
        r.nestedSlotKind[line - 11] = ByteValue(s);
    } else if (line == 19) {
        r.assignmentType = ByteValue(s);
    } else if (line == 20 || line == 21) {
        text(r.auxTexts[line - 20]);
    } else if (line >= 22 && line <= 25) {
        r.mainSlotSize[line - 22] = AsciiToDouble(s);
    } else if (line >= 26 && line <= 33) {
        r.nestedSlotSize[line - 26] = AsciiToDouble(s);
    } else if (line >= 34 && line <= 41) {
        r.nestedDbhLimit[line - 34] = static_cast<float>(AsciiToDouble(s));
    } else if (line == 42) {
        text(r.defaultSpecies);
    } else if (line == 43) {
        r.defaultProduct = ByteValue(s);
    } else if (line == 44) {
        r.plotFrequency = IntValue(s);
    } else if (line >= 45 && line <= 50) {
        r.optionInts[line - 45] = IntValue(s);
    } else if (line == 51 || line == 52) {
        text(r.auxTexts[line - 49]);
    } else if (line == 53) {
        r.optionByte3 = ByteValue(s);
    } else if (line == 54) {
        r.optionFloatA = static_cast<float>(AsciiToDouble(s));
    } else if (line == 55) {
        r.optionFloatB = static_cast<float>(AsciiToDouble(s));
    } else if (line == 56) {
        r.optionByte488 = ByteValue(s);
    } else if (line >= 57 && line <= 67) {
        std::int32_t* const v[] = {&r.codeA, &r.codeE, &r.codeF, &r.codeI, &r.codeJ, &r.codeK,
                                   &r.codeL, &r.codeC, &r.codeD, &r.codeG, &r.codeH};
        *v[line - 57] = IntValue(s);
    } else if (line >= 68 && line <= 71) {
        text(r.codeTexts[line - 68]);
    } else if (line == 72) {
        r.codeM = IntValue(s);
    } else if (line == 73) {
        r.codeN = IntValue(s);
    } else if (line == 74) {
        r.plotId = s;
        NormalizeCodeCase(static_cast<std::int16_t>(plotCase), r.plotId, 1);
    } else if (line >= 75 && line <= 79) {
        std::string* const t[] = {&r.cruiserId, &r.icon, &r.plotIdSolo, &r.cruiserIdSolo, &r.stratumIdSolo};
        *t[line - 75] = s;
    } else if (line == 80) {
        r.latitude = AsciiToDouble(s);
    } else if (line == 81) {
        r.longitude = AsciiToDouble(s);
    } else if (line == 82) {
        r.elevation = AsciiToDouble(s);
    } else if (line == 83) {
        // The small bias mends values written as 2.99999; flooring (not
        // truncation toward zero) keeps the unset marker -1 as it is.
        r.logsToFeet = SaturateToInt32(std::floor(AsciiToDouble(s) + 0.0001));  // the layout's whole feet
    } else if (line == 84) {
        r.codeB = IntValue(s);
    } else if (line >= 85 && line <= 92) {
        r.dbhLimitSlotKind[line - 85] = ByteValue(s);
    } else if (line >= 93 && line <= 100) {
        r.enhancedSlotKind[line - 93] = ByteValue(s);
    } else if (line >= 101 && line <= 108) {
        r.dbhLimitSlotSize[line - 101] = AsciiToDouble(s);
    } else if (line >= 109 && line <= 116) {
        r.enhancedSlotSize[line - 109] = AsciiToDouble(s);
    } else if (line >= 117 && line <= 124) {
        r.dbhLimitSlotLimit[line - 117] = static_cast<float>(AsciiToDouble(s));
    } else if (line == 125) {
        r.plotType = ByteValue(s);
    }
}

int ExpectedLines(std::uint8_t version) {
    switch (version) {
        case 0: return 72;
        case 1: return 83;
        case 2: return 123;
        default: return 124;
    }
}

}  // namespace

int ReadStratumParameterBlock(StratumPlotSizes& record, std::FILE* file, std::uint32_t* lineCounter,
                              int programSystem, int fileMetric, int stratumCaseRule, int plotCaseRule) {
    if (file == nullptr) return 0;
    int expected = 72;
    int read = 0;
    char buffer[128];
    while (read < expected && std::fgets(buffer, sizeof buffer, file) != nullptr) {
        if (lineCounter) ++*lineCounter;
        ++read;
        // A value line longer than the buffer is read whole and refuses the
        // block: taken in pieces it would shift every later line's value.
        if (std::strchr(buffer, '\n') == nullptr && !std::feof(file)) {
            bool tooLong = false;
            for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) tooLong = tooLong || c != '\r';
            if (tooLong) return 0;
        }
        const std::string value = TrimWhiteSpace(std::string(buffer, std::strlen(buffer)));
        const int line = read + 1;
        StoreLine(record, line, value, stratumCaseRule, plotCaseRule);
        if (line == 2) expected = ExpectedLines(record.version);
    }
    if (read != 72 && read != 83 && read != 123 && read != 124) return 0;

    const auto size = [&](double& v, std::uint8_t kind) {
        RoundTripUnitPrecisionParam(programSystem, fileMetric, &v, kind == 1 ? UnitBasalAreaPerAcre : UnitAcreHectare,
                                    8, -1);
    };
    const auto limit = [&](float& v) {
        RoundTripUnitPrecisionParamFloat(programSystem, fileMetric, &v, UnitInchCentimetre, 1, -1);
    };
    for (int i = 0; i < StratumPlotSizes::MainSlotCount; ++i) size(record.mainSlotSize[i], record.mainSlotKind[i]);
    for (int i = 0; i < StratumPlotSizes::SwitchedSlotCount; ++i) {
        size(record.nestedSlotSize[i], record.nestedSlotKind[i]);
        limit(record.nestedDbhLimit[i]);
    }
    RoundTripUnitPrecisionParam(programSystem, fileMetric, &record.elevation, UnitFootMetre, 3, -1);
    if (read >= 100) {
        for (int i = 0; i < StratumPlotSizes::SwitchedSlotCount; ++i) {
            size(record.dbhLimitSlotSize[i], record.dbhLimitSlotKind[i]);
            size(record.enhancedSlotSize[i], record.enhancedSlotKind[i]);
        }
    }
    if (read >= 116) {
        for (int i = 0; i < StratumPlotSizes::SwitchedSlotCount; ++i) limit(record.dbhLimitSlotLimit[i]);
    }
    return 1;
}
