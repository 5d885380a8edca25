#include "engine/CruiseCalc.h"

#include "engine/StemProfile.h"
#include "platform/StringTable.h"

namespace {
constexpr int kMaxErrorEntries = 500;
constexpr int kEntriesPerPage = 28;
}  // namespace

void CCruiseCalc::LogTreeError(int stringId, int suppress)
{
    if (suppress != 0)
        return;
    LogTreeErrorText(stringId < 0 ? std::string() : LoadStringResource(static_cast<unsigned>(stringId)), 0);
}

void CCruiseCalc::LogTreeErrorText(const std::string& text, int suppress)
{
    if (suppress != 0 || ErrorEntryCount >= kMaxErrorEntries || !TreePassesPageCondition)
        return;
    if (ErrorFile) {
        std::fprintf(ErrorFile, "Error @ Plot %u, Page %u, Record %u\n      : %s\n", CurrentPlotNumber,
                     CurrentPageNumber, CurrentRecordNumber, text.c_str());
    }
    ++ErrorEntryCount;
    LastErrorText = text;
    if (ErrorFile && ErrorEntryCount % kEntriesPerPage == 0)
        std::fputc('\f', ErrorFile);
}

void CCruiseCalc::RefreshBarkRatioRow100()
{
    BarkRatioTable[kSpeciesBarkRatioRow] = BarkPercent > 0.0f ? BarkPercent / 100.0f : 0.0875f;
}

float CCruiseCalc::RefuseProfileFunction(const char* family, int row)
{
    const bool sameTree = RefusedPlot_ == CurrentPlotNumber && RefusedPage_ == CurrentPageNumber &&
                          RefusedRecord_ == CurrentRecordNumber && RefusedNumber_ == ProfileEquationNumber;
    if (!sameTree) {
        RefusedPlot_ = CurrentPlotNumber;
        RefusedPage_ = CurrentPageNumber;
        RefusedRecord_ = CurrentRecordNumber;
        RefusedNumber_ = ProfileEquationNumber;
        char text[200];
        std::snprintf(text, sizeof text,
                      "Profile function %d (%s, row %d) has no coefficients in this program; diameter taken as 0",
                      ProfileEquationNumber + 1, family ? family : "?", row);
        LogTreeErrorText(text, 0);
    }
    return 0.0f;
}
