#include "engine/CruiseCalc.h"

#include <cstring>

#include "core/ProgramGlobals.h"
#include "engine/LocalRegressions.h"
#include "engine/StandTallies.h"
#include "engine/StemProfile.h"
#include "platform/StringTable.h"

CCruiseCalc* CurrentCruiseCalc = nullptr;

namespace {
constexpr int kMaxErrorEntries = 500;
constexpr int kEntriesPerPage = 28;
constexpr int kRunEntriesPerPage = 29;
}  // namespace

CCruiseCalc::CCruiseCalc()
    : Tally(std::make_unique<StandTallyTables>()), GroupSummaries(std::make_unique<GroupSummaryRecord[]>(kGroups + 1))
{
    CurrentCruiseCalc = this;
    ClearGrowthYieldRecords();
    MetricRun = MeasurementSystem == 1 ? 1 : 0;
    if (MetricRun) {
        DbhClassCount = 130;
        ReproClassCount = 25;
        CullClassCount = 75;
        SubMerchClassCount = 64;
    }
    LogDiameterClassCount = 24;
    LogLengthClassCount = 32;
    // The tree engine's own names for the same capacities.
    DbhClassLimit = DbhClassCount;
    ReproClassLimit = ReproClassCount;
    SubMerchClassLimit = SubMerchClassCount;
}

CCruiseCalc::~CCruiseCalc()
{
    delete[] LogTally;
    LogTally = nullptr;
    if (SharedTempFile) {
        std::fclose(SharedTempFile);
        SharedTempFile = nullptr;
        if (!SharedTempFileName.empty())
            std::remove(SharedTempFileName.c_str());
    }
    // Callbacks that arrive after the object is gone must find nothing.
    if (CurrentCruiseCalc == this)
        CurrentCruiseCalc = nullptr;
}

void CCruiseCalc::AllocateLogTally()
{
    if (!LogTally)
        LogTally = new double[kLogDiameterSlots][kLogLengthSlots][kGradeRows][kGradeVariables][kProductRows]();
}

void CCruiseCalc::LogRunError(const std::string& text, int noPageBreak)
{
    if (ErrorFile)
        std::fprintf(ErrorFile, "Error @\n      : %s\n", text.c_str());
    ++ErrorEntryCount;
    LastErrorText = text;
    if (ErrorFile && ErrorEntryCount > 0 && ErrorEntryCount % kRunEntriesPerPage == 0 && noPageBreak == 0)
        std::fputc('\f', ErrorFile);
}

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
    if (PagesPerPlot > 0 && CurrentPageNumber > PagesPerPlot)
        return;
    if (ErrorFile) {
        std::fprintf(ErrorFile, "Error @ Plot %u, Page %u, Record %u\n      : %s\n", CurrentPlotNumber,
                     CurrentPageNumber, CurrentRecordNumber, text.c_str());
    }
    ++ErrorEntryCount;
    LastErrorText = text;
    if (ErrorFile && ErrorEntryCount > 0 && ErrorEntryCount % kEntriesPerPage == 0)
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
