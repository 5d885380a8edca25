#include "engine/CruiseCalc.h"

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

#include "core/Parsing.h"
#include "core/ProgramGlobals.h"
#include "engine/ExportClient.h"
#include "engine/KeptForNext.h"
#include "engine/compilation/LocalRegressions.h"
#include "engine/compilation/StandTallies.h"
#include "engine/profiles/StemProfile.h"
#include "engine/TreeRecord.h"
#include "platform/StringTable.h"

// Each thread's current computation: the profile callbacks run on the
// thread of the compilation that called the plug-in.
thread_local CCruiseCalc* CurrentCruiseCalc = nullptr;

namespace {
constexpr int kMaxErrorEntries = 500;
constexpr int kEntriesPerPage = 28;
constexpr int kRunEntriesPerPage = 29;
using KeptTables = KeptForNext<std::unique_ptr<StandTallyTables>>;
using KeptRooms = KeptForNext<std::vector<unsigned char>>;
}  // namespace

static_assert(std::is_trivially_copyable_v<StandTallyTables>, "kept tables are cleared byte by byte");

std::unique_ptr<StandTallyTables, KeptTallyTables> KeptTallyTables::Made()
{
    std::unique_ptr<StandTallyTables> kept;
    if (KeptTables::Instance().Take(kept)) {
        std::memset(static_cast<void*>(kept.get()), 0, sizeof *kept);
        return std::unique_ptr<StandTallyTables, KeptTallyTables>(kept.release());
    }
    return std::unique_ptr<StandTallyTables, KeptTallyTables>(new StandTallyTables());
}

void KeptTallyTables::operator()(StandTallyTables* tables) const
{
    // Freed here when not kept.
    KeptTables::Instance().Keep(std::unique_ptr<StandTallyTables>(tables));
}

void KeptTallyTables::Free()
{
    KeptTables::Instance().Free();
    KeptRooms::Instance().Free();
}

CCruiseCalc::RecordRoom::~RecordRoom()
{
    if (Bytes.capacity() > 0)
        KeptRooms::Instance().Keep(std::move(Bytes));
}

std::vector<unsigned char>& CCruiseCalc::RecordRoom::Sized(std::size_t size)
{
    if (Bytes.capacity() == 0)
        KeptRooms::Instance().Take(Bytes);
    Bytes.resize(size);
    return Bytes;
}

CCruiseCalc::CCruiseCalc()
    : Tally(KeptTallyTables::Made()), GroupSummaries(std::make_unique<GroupSummaryRecord[]>(kGroups + 1)),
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

CCruiseCalc::CCruiseCalc(const CCruiseCalc&) = default;
CCruiseCalc& CCruiseCalc::operator=(const CCruiseCalc&) = default;

std::unique_ptr<CCruiseCalc> CCruiseCalc::TreeWorkerOf(const CCruiseCalc& main)
{
    std::unique_ptr<CCruiseCalc> worker(new CCruiseCalc(main));
    worker->MakeTreeWorkerOf(main);
    return worker;
}

void CCruiseCalc::MakeTreeWorkerOf(const CCruiseCalc& main)
{
    if (this != &main)
        *this = main;
    // Main's tally block is only named: a worker keeps its additions.
    LogTallyShared_ = true;
    // Nothing of main's files, journal, cache or hook is the worker's.
    ErrorFile = ReportFile = nullptr;
    GroupAccumulationFile = StratumSummaryFile = nullptr;
    AccumulationStore = nullptr;
    SharedTempFile = nullptr;
    SharedTempFileName.clear();
    ErrorJournal = nullptr;
    GroupSpecsCache = nullptr;
    TreeExportHook = nullptr;
    Deferred = nullptr;
    MakeExportTreeWorker(*Export, *main.Export);
    if (main.ExportGroupMerSpecsRecord == main.GroupMerSpecs.Bytes.data())
        ExportGroupMerSpecsRecord = GroupMerSpecs.Bytes.data();
}

CCruiseCalc::~CCruiseCalc()
{
    // The tract-level termination, then the module is released.
    SendExportTerminate(*this);
    if (!LogTallyShared_)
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
    EmitErrorEntry(std::move(entry), text);
}

void CCruiseCalc::EmitErrorEntry(RunErrorEntry&& entry, const std::string& text)
{
    if (Deferred) {
        TreeRecord::Put(Deferred->steps, TreeRecord::Op::Error, TreeRecord::Base::Calc, 0, 0, 0, 0,
                        static_cast<std::uint32_t>(Deferred->errors.size()), 0);
        Deferred->errors.push_back(TreeRecord::Error{std::move(entry), text});
        return;
    }
    // A kept entry meets the entry limit when it is written.
    if (entry.Tree && !ErrorJournal && ErrorEntryCount >= kMaxErrorEntries)
        return;
    LastErrorText = text;
    if (ErrorJournal) {
        ErrorJournal->push_back(std::move(entry));
        ++ErrorEntryCount;
        return;
    }
    WriteErrorEntry(ErrorFile, entry, ErrorEntryCount);
}

namespace {

template <class Cell>
Cell& CellAt(char* base, std::size_t offset)
{
    return *reinterpret_cast<Cell*>(base + offset);
}

}  // namespace

// Inline where the tallies' deferred forms use it, as every tree keeps
// dozens of steps; the stand tables, which take most of them, are asked
// first.
inline void CCruiseCalc::DeferCell(const void* cell, unsigned char& base, std::size_t& offset) const
{
    const auto at = reinterpret_cast<std::uintptr_t>(cell);
    // The cell's place from b: past the room's end when the cell lies
    // before b or beyond it.
    const auto from = [at](const void* b) { return at - reinterpret_cast<std::uintptr_t>(b); };
    if (const std::uintptr_t o = from(Tally.get()); Tally && o < sizeof(StandTallyTables)) {
        base = static_cast<unsigned char>(TreeRecord::Base::Tally);
        offset = o;
    } else if (const std::uintptr_t c = from(this); c < sizeof(CCruiseCalc)) {
        base = static_cast<unsigned char>(TreeRecord::Base::Calc);
        offset = c;
    } else if (const std::uintptr_t l = from(LogTally); LogTally && l < sizeof(LogTallyBlock)) {
        base = static_cast<unsigned char>(TreeRecord::Base::LogTally);
        offset = l;
    } else {
        std::abort();  // a tally outside the computation's tables
    }
}

namespace {

// A step keeps its cell's place in 32 bits.
static_assert(sizeof(CCruiseCalc) <= UINT32_MAX && sizeof(StandTallyTables) <= UINT32_MAX &&
              sizeof(LogTallyBlock) <= UINT32_MAX);

// A deferred step on a cell: its place in 32 bits.
void PutStep(std::vector<TreeRecord::Step>& to, TreeRecord::Op op, unsigned char base, std::uint16_t owner,
             std::uint32_t count, std::uint32_t stride, std::size_t offset, std::uint32_t first, std::int32_t value)
{
    TreeRecord::Put(to, op, static_cast<TreeRecord::Base>(base), owner, count, stride,
                    static_cast<std::uint32_t>(offset), first, value);
}

// A table whose cells a deferred tree's steps share out among owners, by
// rows that the tallies' runs of cells keep within.
struct SpreadTable {
    std::size_t begin, end;  // bytes from the base
    std::size_t row;         // bytes in a row
};

// The dbh class tables go to their owners by dbh class, so that a tree's
// additions to them all go to one owner and each owner writes whole rows of
// its own, not cache lines another owner writes beside it.
constexpr std::size_t kGradeBlock = sizeof(double) * kGradeVariables * kProductRows;
constexpr SpreadTable kSpreadTallies[] = {
    {offsetof(StandTallyTables, DbhClassTally), offsetof(StandTallyTables, DbhClassHeights),
     sizeof(StandTallyTables::DbhClassTally[0])},
    {offsetof(StandTallyTables, DbhClassHeights), offsetof(StandTallyTables, DbhLengthTally),
     sizeof(StandTallyTables::DbhClassHeights[0])},
    {offsetof(StandTallyTables, DbhLengthTally), offsetof(StandTallyTables, DbhGradeTally),
     sizeof(StandTallyTables::DbhLengthTally[0])},
    {offsetof(StandTallyTables, DbhGradeTally), offsetof(StandTallyTables, CullTally),
     sizeof(StandTallyTables::DbhGradeTally[0])},
    {offsetof(StandTallyTables, CullTally), offsetof(StandTallyTables, CullTally) + sizeof(double) * 2 * kCullClasses,
     sizeof(StandTallyTables::CullTally[0])},
};
constexpr SpreadTable kSpreadLogTally{0, sizeof(LogTallyBlock), kGradeBlock};

// The spread table a cell lies in, or null.
const SpreadTable* SpreadTableOf(unsigned char base, std::size_t offset)
{
    if (base == static_cast<unsigned char>(TreeRecord::Base::LogTally))
        return &kSpreadLogTally;
    if (base != static_cast<unsigned char>(TreeRecord::Base::Tally) || offset < kSpreadTallies[0].begin ||
        offset >= std::end(kSpreadTallies)[-1].end)
        return nullptr;
    for (const SpreadTable& table : kSpreadTallies)
        if (offset < table.end)
            return &table;
    return nullptr;
}

// Where count values lie in to for a run that adds them, after steps: the
// values of the run kept last among steps when it adds the very same
// values (a tree adds one row of values to several tables one after
// another: kept once, the record is written and read in a third of the
// bytes), else a plain copy appended, where vector::insert takes its
// general path for every run a tree keeps.
// Whether the n values are the same bits: a run is a few values, compared
// in place rather than through a library call.
bool SameBits(const double* a, const double* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t x = 0, y = 0;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y)
            return false;
    }
    return true;
}

std::uint32_t ValuesOfRun(const std::vector<TreeRecord::Step>& steps, std::vector<double>& to, const double* values,
                          std::size_t count)
{
    if (!steps.empty()) {
        const TreeRecord::Step& last = steps.back();
        if (last.op == TreeRecord::Op::AddRun && last.count == count && SameBits(to.data() + last.first, values, count))
            return last.first;
    }
    const std::size_t at = to.size();
    to.resize(at + count);
    std::memcpy(to.data() + at, values, sizeof(double) * count);
    return static_cast<std::uint32_t>(at);
}

// Who of owners applies the row a cell lies in: rows go round the owners.
std::uint16_t SpreadOwner(const SpreadTable& table, std::size_t offset, std::uint32_t owners)
{
    return static_cast<std::uint16_t>((offset - table.begin) / table.row % owners);
}

}  // namespace

void CCruiseCalc::DeferAddRun(double* cells, const double* values, int count, int stride)
{
    unsigned char base = 0;
    std::size_t offset = 0;
    DeferCell(cells, base, offset);
    TreeRecord& record = *Deferred;
    const SpreadTable* table = record.owners > 1 ? SpreadTableOf(base, offset) : nullptr;
    if (!table) {
        const std::uint32_t first = ValuesOfRun(record.steps, record.values, values, static_cast<std::size_t>(count));
        PutStep(record.steps, TreeRecord::Op::AddRun, base, 0, static_cast<std::uint32_t>(count),
                static_cast<std::uint32_t>(stride), offset, first, 0);
        return;
    }
    // The run goes to its rows' owners, cut where a row ends (runs mostly
    // lie in one row), each piece's values kept with its owner's steps.
    const std::size_t step = sizeof(double) * static_cast<std::size_t>(stride);
    const std::size_t last = offset + step * static_cast<std::size_t>(count - 1);
    for (int i = 0; i < count;) {
        const std::size_t at = offset + step * static_cast<std::size_t>(i);
        const std::size_t row = (at - table->begin) / table->row;
        const std::size_t rowEnd = table->begin + (row + 1) * table->row;
        const int j = last < rowEnd ? count : i + static_cast<int>((rowEnd - at - 1) / step) + 1;
        const auto owner = static_cast<std::uint16_t>(row % record.owners);
        TreeRecord::Part& part = record.spread[owner];
        const std::uint32_t first = ValuesOfRun(part.steps, part.values, values + i, static_cast<std::size_t>(j - i));
        PutStep(part.steps, TreeRecord::Op::AddRun, base, owner, static_cast<std::uint32_t>(j - i),
                static_cast<std::uint32_t>(stride), at, first, 0);
        i = j;
    }
}

void CCruiseCalc::DeferCellStep(int op, const void* cell, std::int32_t value, std::uint32_t first)
{
    unsigned char base = 0;
    std::size_t offset = 0;
    DeferCell(cell, base, offset);
    TreeRecord& record = *Deferred;
    const SpreadTable* table = record.owners > 1 ? SpreadTableOf(base, offset) : nullptr;
    if (!table) {
        PutStep(record.steps, static_cast<TreeRecord::Op>(op), base, 0, 0, 0, offset, first, value);
        return;
    }
    const std::uint16_t owner = SpreadOwner(*table, offset, record.owners);
    TreeRecord::Part& part = record.spread[owner];
    // A double set goes with its owner's values: TallySet kept it last in
    // the record's.
    if (static_cast<TreeRecord::Op>(op) == TreeRecord::Op::SetDouble) {
        part.values.push_back(record.values[first]);
        record.values.pop_back();
        first = static_cast<std::uint32_t>(part.values.size() - 1);
    }
    PutStep(part.steps, static_cast<TreeRecord::Op>(op), base, owner, 0, 0, offset, first, value);
}

void CCruiseCalc::TallyAdd(int& cell, int value)
{
    if (Deferred)
        DeferCellStep(static_cast<int>(TreeRecord::Op::AddInt), &cell, value, 0);
    else
        cell += value;
}

void CCruiseCalc::TallySet(int& cell, int value)
{
    if (Deferred)
        DeferCellStep(static_cast<int>(TreeRecord::Op::SetInt), &cell, value, 0);
    else
        cell = value;
}

void CCruiseCalc::TallyOr(std::uint32_t& cell, std::uint32_t bits)
{
    if (Deferred)
        DeferCellStep(static_cast<int>(TreeRecord::Op::OrBits), &cell, static_cast<std::int32_t>(bits), 0);
    else
        cell |= bits;
}

void CCruiseCalc::TallySet(double& cell, double value)
{
    if (!Deferred) {
        cell = value;
        return;
    }
    const auto first = static_cast<std::uint32_t>(Deferred->values.size());
    Deferred->values.push_back(value);
    DeferCellStep(static_cast<int>(TreeRecord::Op::SetDouble), &cell, 0, first);
}

ExportedTree& CCruiseCalc::DeferExportedTree()
{
    TreeRecord::Put(Deferred->steps, TreeRecord::Op::ExportTree, TreeRecord::Base::Calc, 0, 0, 0, 0,
                    static_cast<std::uint32_t>(Deferred->exportCount), 0);
    return Deferred->NextExport();
}

void CCruiseCalc::ApplySteps(const TreeRecord& record, bool spread, std::uint32_t owner)
{
    const std::vector<TreeRecord::Step>* kept = &record.steps;
    const double* values = record.values.data();
    if (spread) {
        const TreeRecord::Part* const part = record.SpreadOf(owner);
        if (part == nullptr)
            return;
        kept = &part->steps;
        values = part->values.data();
    }
    const TreeRecord::Step* const steps = kept->data();
    const std::size_t begin = 0, end = kept->size();
    char* const bases[] = {reinterpret_cast<char*>(this), reinterpret_cast<char*>(Tally.get()),
                           reinterpret_cast<char*>(LogTally)};
    for (std::size_t k = begin; k < end; ++k) {
        const TreeRecord::Step& step = steps[k];
        char* const base = bases[static_cast<std::size_t>(step.base)];
        switch (step.op) {
        case TreeRecord::Op::AddRun: {
            double* const cells = &CellAt<double>(base, step.offset);
            const double* const add = values + step.first;
            const std::size_t stride = step.stride;
            for (std::uint32_t i = 0; i < step.count; ++i)
                cells[i * stride] += add[i];
            break;
        }
        case TreeRecord::Op::AddInt:
            CellAt<int>(base, step.offset) += static_cast<int>(step.value);
            break;
        case TreeRecord::Op::SetInt:
            CellAt<int>(base, step.offset) = static_cast<int>(step.value);
            break;
        case TreeRecord::Op::SetDouble:
            CellAt<double>(base, step.offset) = values[step.first];
            break;
        case TreeRecord::Op::OrBits:
            CellAt<std::uint32_t>(base, step.offset) |= static_cast<std::uint32_t>(step.value);
            break;
        case TreeRecord::Op::Error: {
            const TreeRecord::Error& e = record.errors[step.first];
            RunErrorEntry entry = e.Entry;
            EmitErrorEntry(std::move(entry), e.Text);
            break;
        }
        case TreeRecord::Op::CordWeight:
            ReportCordWeightMissing();
            break;
        case TreeRecord::Op::ExportTree:
            SendExportedTree(*this, record.exports[step.first]);
            break;
        }
    }
}

void CCruiseCalc::ApplyTreeRecord(const TreeRecord& record)
{
    ApplySteps(record, false, 0);
}

void CCruiseCalc::ApplySpreadSteps(const TreeRecord& record, std::uint32_t owner)
{
    ApplySteps(record, true, owner);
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
    // A kept or deferred entry meets the entry limit when it is written.
    if (suppress != 0 || (!Deferred && !ErrorJournal && ErrorEntryCount >= kMaxErrorEntries) ||
        !TreePassesPageCondition)
        return;
    if (PagesPerPlot > 0 && CurrentPageNumber > PagesPerPlot)
        return;
    RunErrorEntry entry;
    entry.Tree = true;
    entry.Text = TreeEntryText(CurrentPlotNumber, CurrentPageNumber, CurrentRecordNumber, text);
    EmitErrorEntry(std::move(entry), text);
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
    OptionalReportsSuppressed = true;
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
