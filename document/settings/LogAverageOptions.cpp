#include "document/settings/LogAverageOptions.h"

#include <cstdlib>

namespace {

using Field = std::uint8_t LogAverageOptionSet::*;

// Text position -> field; the field order differs in positions 0 to 2, 4 to 6, 10 and 11.
constexpr Field kPositions[kLogAverageOptionCount] = {
    &LogAverageOptionSet::PulpwoodProductUnits,
    &LogAverageOptionSet::ChipNSawUnits,
    &LogAverageOptionSet::PeelerUnits,
    &LogAverageOptionSet::SawlogUnits,
    &LogAverageOptionSet::PulpwoodUnits,
    &LogAverageOptionSet::AllSawlogUnits,
    &LogAverageOptionSet::OutputFileType,
    &LogAverageOptionSet::ByDbhClass,
    &LogAverageOptionSet::ByProductClass,
    &LogAverageOptionSet::AllClassesLine,
    &LogAverageOptionSet::MinDbhClassIndex,
    &LogAverageOptionSet::MaxDbhClassIndex,
    &LogAverageOptionSet::SeparateTopwoodPulpwood,
    &LogAverageOptionSet::AggregateAboveMax,
    &LogAverageOptionSet::AggregateBelowMin,
    &LogAverageOptionSet::SkipZeroVolumeClasses,
    &LogAverageOptionSet::ProcedureOption16,
    &LogAverageOptionSet::ProcedureOption17,
    &LogAverageOptionSet::AggregateTopPulpwood,
    &LogAverageOptionSet::SmoothVolumes,
    &LogAverageOptionSet::EstimateMissingVolumes,
    &LogAverageOptionSet::WorkbookOption21,
    &LogAverageOptionSet::OddRoundupIndex,
    &LogAverageOptionSet::EvenRoundupIndex,
    &LogAverageOptionSet::DbhClassWidthIndex,
    &LogAverageOptionSet::OddTwoUnitMidpoints,
    &LogAverageOptionSet::OverrideDocumentClassSettings,
    &LogAverageOptionSet::UseContractorCounts,
};

constexpr int kClassWidthPosition = 24;

}  // namespace

const char* LogAverageOptionsValueName(bool metric) {
    return metric ? "LogAverageOptionsMetric" : "LogAverageOptions";
}

const char* DefaultLogAverageOptionsText(bool metric) {
    return metric ? "0 0 0 0 0 0 0 1 1 1 9 73 1 1 0 0 0 0 0 1 1 0 0 0 1 0 0 0"
                  : "0 1 1 1 0 1 0 1 1 1 3 49 1 1 0 0 0 0 0 1 1 0 0 0 0 0 0 0";
}

std::uint8_t& LogAverageOptionAt(LogAverageOptionSet& set, int position) { return set.*kPositions[position]; }

LogAverageOptionSet ParseLogAverageOptions(const std::string& text, bool metric) {
    LogAverageOptionSet set;
    std::size_t pos = 0;
    for (int i = 0; i < kLogAverageOptionCount; ++i) {
        const std::size_t blank = text.find(' ', pos);
        const std::string token = text.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
        // Decimal digits after an optional sign; anything else reads as 0.
        const long value = std::strtol(token.c_str(), nullptr, 10);
        LogAverageOptionAt(set, i) = static_cast<std::uint8_t>(value & 0xFF);
        pos = blank == std::string::npos ? text.size() : blank + 1;
    }
    std::uint8_t& width = LogAverageOptionAt(set, kClassWidthPosition);
    if (!metric && width > 1) width = width >= 3 ? 1 : 0;
    return set;
}

std::string FormatLogAverageOptions(const LogAverageOptionSet& set) {
    std::string text;
    for (int i = 0; i < kLogAverageOptionCount; ++i) {
        text += std::to_string(static_cast<unsigned>(set.*kPositions[i]));
        text += ' ';
    }
    return text;
}
