#include "engine/CruiseCalc.h"

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstdio>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "core/Parsing.h"
#include "core/ProgramGlobals.h"
#include "engine/ExportClient.h"
#include "engine/compilation/LocalRegressions.h"
#include "engine/compilation/StandTallies.h"
#include "engine/profiles/StemProfile.h"
#include "platform/StringTable.h"

// Each thread's current computation: the profile callbacks run on the
// thread of the compilation that called the plug-in.
thread_local CCruiseCalc* CurrentCruiseCalc = nullptr;

namespace {
constexpr int kMaxErrorEntries = 500;
constexpr int kEntriesPerPage = 28;
constexpr int kRunEntriesPerPage = 29;
}  // namespace

CCruiseCalc::CCruiseCalc()
    : Tally(std::make_unique<StandTallyTables>()), GroupSummaries(std::make_unique<GroupSummaryRecord[]>(kGroups + 1)),
      Export(std::make_unique<ExportClientState>())
{
    CurrentCruiseCalc = this;
    static_assert(sizeof BarkRatios == sizeof BarkRatioTable);
    std::copy(std::begin(BarkRatioTable), std::end(BarkRatioTable), std::begin(BarkRatios));
    ClearGrowthYieldRecords();
    ExportGroupMerSpecsRecord = GroupMerSpecs.Bytes.data();
    MetricRun = Settings.Metric() ? 1 : 0;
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
    // The tract-level termination, then the module is released.
    SendExportTerminate(*this);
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

namespace {

// One entry into the error file: its lines, the count, and the form feed
// that ends a page of entries.
void WriteErrorEntry(std::FILE* file, const CCruiseCalc::RunErrorEntry& entry, int& count)
{
    if (file)
        std::fputs(entry.Text.c_str(), file);
    if (entry.Heading)
        return;
    ++count;
    const bool pageEnds = entry.Tree ? count % kEntriesPerPage == 0
                                     : count % kRunEntriesPerPage == 0 && !entry.NoPageBreak;
    if (file && count > 0 && pageEnds)
        std::fputc('\f', file);
}

// A tree entry's lines: where the tree sits, then the text.
std::string TreeEntryText(unsigned plot, unsigned page, unsigned record, const std::string& text)
{
    char where[96];
    std::snprintf(where, sizeof where, "Error @ Plot %u, Page %u, Record %u\n", plot, page, record);
    return std::string(where) + "      : " + std::string(text.c_str()) + "\n";
}

}  // namespace

void CCruiseCalc::WriteRunErrorEntries(const std::vector<RunErrorEntry>& entries, std::FILE* file, int& count)
{
    for (const RunErrorEntry& entry : entries) {
        if (entry.Tree && count >= kMaxErrorEntries)
            continue;
        WriteErrorEntry(file, entry, count);
    }
}

void CCruiseCalc::LogRunError(const std::string& text, int noPageBreak)
{
    RunErrorEntry entry;
    entry.NoPageBreak = noPageBreak != 0;
    entry.Text = "Error @\n      : " + std::string(text.c_str()) + "\n";
    LastErrorText = text;
    if (ErrorJournal) {
        ErrorJournal->push_back(std::move(entry));
        ++ErrorEntryCount;
        return;
    }
    WriteErrorEntry(ErrorFile, entry, ErrorEntryCount);
}

void CCruiseCalc::NoteWriteFailure(const std::string& file, int error)
{
    if (WriteFailureError != 0)
        return;
    WriteFailureFile = file;
    WriteFailureError = error != 0 ? error : EIO;
}

bool CCruiseCalc::RunFilesFailed() const
{
    return WriteFailureError != 0 || (ErrorFile && std::ferror(ErrorFile)) || (ReportFile && std::ferror(ReportFile));
}

void CCruiseCalc::LogTreeError(int stringId, int suppress)
{
    if (suppress != 0)
        return;
    LogTreeErrorText(stringId < 0 ? std::string() : LoadStringResource(static_cast<unsigned>(stringId)), 0);
}

void CCruiseCalc::LogTreeErrorText(const std::string& text, int suppress)
{
    // A kept entry meets the entry limit when it is written.
    if (suppress != 0 || (!ErrorJournal && ErrorEntryCount >= kMaxErrorEntries) || !TreePassesPageCondition)
        return;
    if (PagesPerPlot > 0 && CurrentPageNumber > PagesPerPlot)
        return;
    RunErrorEntry entry;
    entry.Tree = true;
    entry.Text = TreeEntryText(CurrentPlotNumber, CurrentPageNumber, CurrentRecordNumber, text);
    LastErrorText = text;
    if (ErrorJournal) {
        ErrorJournal->push_back(std::move(entry));
        ++ErrorEntryCount;
        return;
    }
    WriteErrorEntry(ErrorFile, entry, ErrorEntryCount);
}

void CCruiseCalc::RefreshBarkRatioRow100()
{
    BarkRatios[kSpeciesBarkRatioRow] = BarkPercent > 0.0f ? BarkPercent / 100.0f : 0.0875f;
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

void CCruiseCalc::ComputeGrowthYears()
{
    if (GrowToYear != 1)
        return;
    if (ProjectionYears < 1)
        ProjectionYears = 1;
    int year = 0, month = 0, day = 0;
    if (!ParseDateText(CruiseDateText, &year, &month, &day))
        return;
    if (month >= 1 && month <= 6)
        --year;
    const int years = std::abs(static_cast<int>(TargetYear) - year);
    ProjectionYears = static_cast<unsigned short>(years == 0 ? 1 : years);
}

void CCruiseCalc::SuppressOptionalReports()
{
    CreateTreeAverageFile = 0;
    CustomReportsOn = CustomValueColumns = CustomErrorReport = 0;
    CustomDbhTableScope = CustomDbhTablesOn = CustomReportOption5 = 0;
    PrintTreeLengthTables = PrintReproductionReport = PrintSubMerchantableReport = 0;
    PrintCullTreeTables = PrintSiteIndexReport = PrintHeightRegressionTable = 0;
    PrintUnitAreaVolumeRows = PrintUnitAreaValueRows = PrintTotalVolumeRows = PrintTotalValueRows = 0;
    PrintUnitAreaProductClassTables = PrintTotalProductClassTables = 0;
    PrintUnitAreaValueTable = PrintTotalValueTable = 0;
    for (VolumeUnitTableEntry& table : VolumeUnitTable)
        table.Print = 0;
    PrintUnitAreaGradeReport = PrintTotalTractGradeReport = PrintGradeVolumeByProduct = 0;
    GradeReportsByDbhClass = GradeReportsByProductAndDbhClass = GradeReportWord = 0;
    ErrorSuppression = 0;
    ExecSumSuppression = OnePageExecSum = 0;
    PrintEachStratum = 0;
    SampErrorSuppression = SampSizeSuppression = RawStatsSuppression = 1;
}

namespace {

// A number in the C locale whatever the user's locale; 0 when none.
double CNumber(const std::string& text)
{
    std::size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '+'))
        ++first;
    double value = 0.0;
    std::from_chars(text.data() + first, text.data() + text.size(), value);
    return value;
}

// The fields of a TAB-separated text (an empty text has one empty field).
std::vector<std::string> TabFields(const std::string& text)
{
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back().push_back(c);
    }
    return fields;
}

}  // namespace

int ParseFvsFuelSettings(const std::string& text, unsigned& fuelModel, unsigned& photoRef, std::string& photoCode,
                         double& litter, double& duff, double hardFuels[9], double softFuels[9])
{
    fuelModel = photoRef = 0;
    photoCode.clear();
    litter = duff = 0.0;
    for (int i = 0; i < 9; ++i)
        hardFuels[i] = softFuels[i] = 0.0;
    const std::vector<std::string> f = TabFields(text);
    if (f.size() != 23)
        return 0;
    fuelModel = static_cast<unsigned>(std::strtoul(f[0].c_str(), nullptr, 10));
    photoRef = static_cast<unsigned>(std::strtoul(f[1].c_str(), nullptr, 10));
    photoCode = f[2];
    litter = CNumber(f[3]);
    duff = CNumber(f[4]);
    for (int i = 0; i < 9; ++i) {
        hardFuels[i] = CNumber(f[5 + static_cast<std::size_t>(i)]);
        softFuels[i] = CNumber(f[14 + static_cast<std::size_t>(i)]);
    }
    return 1;
}

void CollapseLineBreaksToTabs(std::string& text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = '\t';
    for (std::size_t at; (at = text.find("\t\t")) != std::string::npos;)
        text.erase(at, 1);
}
