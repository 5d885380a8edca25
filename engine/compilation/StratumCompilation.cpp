#include "engine/compilation/StratumCompilation.h"

#include "core/CruiseCodes.h"
#include "document/model/CustomReportDesign.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "core/WriteFailureMessage.h"
#include "core/UnitConversion.h"
#include "document/model/MainFrameLink.h"
#include "document/settings/StratifyOptions.h"
#include "document/model/PluginDataBlock.h"
#include "document/model/QuorvelDoc.h"
#include "engine/compilation/CompilationPlots.h"
#include "engine/Convention10Ids.h"
#include "engine/CruiseCalc.h"
#include "engine/ExportClient.h"
#include "engine/compilation/GroupPass.h"
#include "engine/ReportSink.h"
#include "engine/compilation/SamplingStatistics.h"
#include "engine/compilation/StandTallies.h"
#include "engine/compilation/TractStatistics.h"
#include "engine/compilation/TreesOnThreads.h"
#include "engine/merchandizing/GrowthMerchandizer.h"
#include "engine/TreeHandOffs.h"
#include "engine/profiles/StemProfile.h"
#include "platform/UserFile.h"
#include "platform/VectorRegisters.h"

namespace {

constexpr std::uint16_t kCumulativeLayout = 5;
constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
// A stratum of this many trees gives back the room the tree threads keep
// before the report module's stand end: its lists and save would take about
// as much again. A smaller one keeps it, as remaking the room (faulting in
// some 25 MB) would show in its short compile.
constexpr std::size_t kTreesGivingBackTheRoom = 50000;

std::string_view TrimmedView(std::string_view text)
{
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

std::string Trimmed(const std::string& text)
{
    return std::string(TrimmedView(text));
}

// The document's species codes by their trimmed text, each with the first
// row that has it: FindSpeciesIndex for every tree of a run without
// trimming the whole list again. A stratum's trees mostly repeat a few
// codes: the codes last found, as the rows hold them, answer first.
class SpeciesCodeIndex {
public:
    explicit SpeciesCodeIndex(const CQuorvelDoc& doc)
    {
        for (std::size_t s = 0; s < doc.SpeciesCodes.size(); ++s) {
            const std::string_view code = TrimmedView(doc.SpeciesCodes[s]);
            if (!code.empty())
                rows_.emplace(std::string(code), static_cast<int>(s));
            // A tree's copy of the code: its first bytes, the rest zeros.
            TreeCode& tree = treeCodes_.emplace_back();
            const char* text = doc.SpeciesCodes[s].c_str();
            std::memcpy(tree.data(), text, strnlen(text, tree.size()));
        }
    }
    // Writes row s's code into a tree's code as strncpy does, leaving its
    // last byte as it was.
    void CopyCode(int s, decltype(CCruiseCalc::TreeSpeciesCode)& code) const
    {
        const TreeCode& tree = treeCodes_[static_cast<std::size_t>(s)];
        std::memcpy(code, tree.data(), tree.size());
    }
    int Find(const std::string& code)
    {
        // Two places may hold a code: the one its hash names first, where
        // a new code goes, and the next, where the code it displaces goes.
        const std::size_t h = PlaceOf(code);
        Found& first = found_[h % kPlaces];
        if (first.known && first.code == code)
            return first.row;
        Found& second = found_[(h + 1) % kPlaces];
        if (second.known && second.code == code)
            return second.row;
        second = std::move(first);
        const auto it = rows_.find(TrimmedView(code));
        first.code = code;
        first.row = it == rows_.end() ? -1 : it->second;
        first.known = true;
        return first.row;
    }

private:
    // A place for the code from its first eight bytes and its length: about
    // half the work of hashing the whole string, for every tree of every
    // pass.
    static std::size_t PlaceOf(const std::string& code)
    {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, code.data(), std::min(code.size(), sizeof bytes));
        return static_cast<std::size_t>(((bytes ^ code.size()) * 0x9E3779B97F4A7C15ull) >> 56);
    }
    struct Found {
        bool known = false;
        std::string code;
        int row = -1;
    };
    static constexpr std::size_t kPlaces = 16;
    using TreeCode = std::array<char, sizeof CCruiseCalc::TreeSpeciesCode - 1>;
    std::vector<TreeCode> treeCodes_;  // by row
    std::map<std::string, int, std::less<>> rows_;
    std::array<Found, kPlaces> found_;
};

// The local equations the user typed in for species codes and groups. A
// row counts only with its use flag set; the engine takes a species code's
// row before its group's. Each kind keeps its use flag in its own byte: the
// height equations beside the top diameter in the first byte, the others in
// the second (the growth years and the outside-bark flag of form class take
// the first).
void LoadLocalEquations(const CQuorvelDoc& doc, CCruiseCalc& calc)
{
    using Row = CCruiseCalc::LocalModelRow;
    enum Kind { Height, Growth, StumpToDbh, FormClass, Kinds };
    constexpr std::size_t kSlotOf[Kinds] = {0, 1, 2, 5};
    constexpr std::size_t kSpecies = kSpeciesCodeCapacity, kGroups = kGroupCapacity;
    auto rows = std::make_shared<std::vector<Row>>(Kinds * (kSpecies + kGroups));
    bool anyInUse = false;
    const auto fill = [&](int kind, const ModelSlot& slot, Row& row) {
        const bool inUse = (kind == Height ? slot.SlotByte1 : slot.SlotByte2) != 0;
        if (!inUse) return;
        anyInUse = true;
        row.Present = 1;
        row.A = slot.A;
        row.B = slot.B;
        row.Power = slot.C;
        if (kind == Height) {
            row.Polynomial = slot.ModelType == 1 ? 1 : 0;  // "2nd ord. poly"
            row.Top = slot.SlotFloat;
        }
        if (kind == Growth) row.Period = slot.SlotByte1;  // years the equation's growth covers
    };
    CCruiseCalc::LocalModelTable* tables[Kinds] = {&calc.LocalHeightModelTables, &calc.LocalGrowthModelTables,
                                                   &calc.LocalStumpDbhModelTables, &calc.LocalFormClassModelTables};
    for (int kind = 0; kind < Kinds; ++kind) {
        Row* species = rows->data() + kind * (kSpecies + kGroups);
        Row* groups = species + kSpecies;
        for (std::size_t i = 0; i < kSpecies; ++i) fill(kind, doc.SpeciesModels[i][kSlotOf[kind]], species[i]);
        for (std::size_t g = 0; g < kGroups; ++g) fill(kind, doc.GroupModels[g][kSlotOf[kind]], groups[g]);
        *tables[kind] = {species, static_cast<int>(kSpecies), groups, static_cast<int>(kGroups)};
    }
    calc.LocalModelRowStore = std::move(rows);
    calc.LocalModelOverrides = anyInUse ? 1 : 0;
    calc.StumpModelOverrides = anyInUse ? 1 : 0;
}

// The line above a tract stratum's entries in the error file.
void WriteTractErrorHeading(const CQuorvelDoc& doc, CCruiseCalc& calc, std::FILE* errorFile)
{
    const std::string heading = "\n---------Errors for tract " + std::string(doc.TractId.c_str()) + "\n";
    if (calc.ErrorJournal) {
        CCruiseCalc::RunErrorEntry entry;
        entry.Heading = true;
        entry.Text = heading;
        calc.ErrorJournal->push_back(std::move(entry));
    } else if (errorFile) {
        std::fputs(heading.c_str(), errorFile);
    }
}

// Settings of the run that stay for the whole stratum.
void CopyRunSettings(CQuorvelDoc& doc, CCruiseCalc& calc)
{
    LoadLocalEquations(doc, calc);
    calc.CruiseType = doc.CruiseType;
    calc.SpecialConvention = doc.SpecialConvention;
    LoadConvention10Ids(doc, calc);
    // The custom procedure module is told the stratum's code byte and the
    // first name of tree category list A with every tree it assigns.
    calc.StratumCodeByte = calc.Convention10Code;
    calc.FirstTreeCategoryNameA = doc.TreeCategoryANames[0];
    calc.ConfidencePercent = doc.ConfidencePercent;
    // "Suppress noncritical error messages" of the report settings keeps
    // the noncritical tree messages out of the error file.
    calc.ErrorSuppression = MainFrameSettings != nullptr ? MainFrameSettings->ErrorSuppression : 0;
    calc.DataEntryFormIndex = doc.EntryFormLayout;
    calc.CumulativeFormIndex = kCumulativeLayout;
    if (doc.VolumePointCost > 0.0f)
        calc.VolumePointCost = doc.VolumePointCost;
    if (doc.CountPointCost > 0.0f)
        calc.CountPointCost = doc.CountPointCost;
    calc.ReproPlotCount = doc.ReproPlotCount;
    calc.SubMerchPlotCount = static_cast<unsigned short>(std::max<std::int16_t>(doc.SubmerchPlotCount, 0));
    calc.KeepDoublePointMarginals = doc.NoMarginalTotalAdjustment;
    calc.DoubleSampleTotalBa = doc.UseTotalBaForDoubleSampling;
    calc.CubicRule = static_cast<unsigned short>(doc.CubicVolumeRule);
    calc.ScribnerFormula = static_cast<unsigned short>(doc.ScribnerApproximation);
    calc.SouthernDoyle = doc.SouthernDoyle;
    calc.DefaultBoardFootRule = static_cast<unsigned short>(doc.BoardFootRule);
    if (doc.CubicBoltLength > 0.0f) {
        calc.CubicSectionLength = doc.CubicBoltLength;
        calc.CubicHalfSection = doc.CubicBoltLength / 2.0f;
    }
    calc.TrimDisposition = doc.SawlogTrimDisposition;
    calc.RedirectShortSawlog = static_cast<unsigned short>(doc.RedirectShortSawlogToPulpwood);
    // How the cruise measured form class, which volume tables, the plug-in
    // and the export records are told.
    calc.FormClassMeasurement = doc.FormClassIsInsideBark;
    calc.MerchHeightAdjustment = doc.MerchHeightAdjustment;
    // The defect tables: a group's own when it has one, else the default.
    calc.DefectOptions = doc.DefectOptions;
    calc.DefaultDefectTable = &doc.BySpeciesGroupList;
    calc.GroupDefectTables = doc.GroupWordLists.data();
    // Special convention 8 reports stand tables in two-unit dbh classes.
    if (doc.SpecialConvention == SpecialConvention8) doc.DbhClassWidthIndex = 1;
    // Special convention 7 tallies the logs by diameter and length class:
    // the run's first stratum makes the block, which lasts to the run's end
    // and goes with the group records to the export module.
    if (doc.SpecialConvention == SpecialConvention7 && calc.StratumIndex == 0) calc.AllocateLogTally();
    calc.DbhClassWidthIndex = doc.DbhClassWidthIndex;
    calc.DbhClassAdvanceCode = doc.OddDbhClassLowerBound;
    calc.EvenClassRoundup = doc.EvenDbhClassLowerBound;
    calc.OddClassesForEvenWidth = doc.OddDbhClassMidpoints == 1 ? 1 : 0;
    if (calc.TreeAverageClassOverride != 0) {
        calc.DbhClassWidthIndex = calc.TreeAverageClassWidthIndex;
        calc.DbhClassAdvanceCode = calc.TreeAverageOddRoundup;
        calc.EvenClassRoundup = calc.TreeAverageEvenRoundup;
        calc.OddClassesForEvenWidth = calc.TreeAverageOddMidpoints;
    }
    // The grade report options: the two grade tables, the tables by tree
    // product ("Print grade reports by tree product"), by product and dbh
    // class, and by dbh class.
    calc.PrintUnitAreaGradeReport = doc.PrintUnitAreaGradeReport;
    calc.PrintTotalTractGradeReport = doc.PrintTotalTractGradeReport;
    calc.PrintGradeVolumeByProduct = doc.OutputOption4 == 1 ? 1 : 0;
    calc.GradeReportsByProductAndDbhClass = static_cast<unsigned short>(doc.VolumeWord1);
    calc.GradeReportsByDbhClass = static_cast<unsigned short>(doc.VolumeWord2);
    calc.PagesPerPlot = doc.PagesPerPlot;
    calc.CruiseDateText = doc.CruiseDate;
    calc.CustomReportsOn = CustomReportPrintFlag(doc) != 0 ? 1 : 0;
    calc.CustomErrorReport = CustomReportErrorTableFlag(doc);
    calc.CustomValueColumns = CustomReportValueFlag(doc);
    calc.CustomDbhTableScope = CustomReportAreaBasis(doc);
    calc.CustomDbhTablesOn = static_cast<unsigned char>(CustomReportDbhClassLines(doc));
    calc.CustomReportOption5 = doc.CustomReportOption5;
    for (int g = 0; g < CCruiseCalc::kGroups; ++g) {
        calc.GroupNames[g] = Trimmed(doc.GroupNames[static_cast<std::size_t>(g)]);
        if (calc.GroupNames[g].empty())
            calc.GroupNames[g] = "Group " + std::to_string(g + 1);
    }
    // The tract's land area, in hectares to four decimals in a metric run.
    calc.LandArea = ConvertUnitsIfMetric(doc.TractArea, 4, 4, 0);

    // Site index settings; the equations are those of the document.
    calc.SiteIndexSpeciesIndex = FindSpeciesIndex(doc, doc.SiteIndexSpecies);
    if (calc.SiteIndexSpeciesIndex < 0) {
        calc.SiteIndexSpeciesCode.clear();
        calc.SiteIndexSpeciesName.clear();
        calc.SiteIndexFunctionCode = -1;
        calc.LogRunError("Invalid site index species code.", 0);
    } else {
        const std::size_t s = static_cast<std::size_t>(calc.SiteIndexSpeciesIndex);
        calc.SiteIndexSpeciesCode = doc.SpeciesCodes[s].substr(0, 10);
        calc.SiteIndexSpeciesName = doc.SpeciesLongNames[s].substr(0, 35);
        calc.SiteIndexFunctionCode = doc.SpeciesFunction[s];
    }
    calc.SiteIndexEquation = doc.SiteIndexFunction;
    calc.SiteIndexBaseAge = doc.SiteIndexAge;
    calc.SiteIndexC1 = doc.SiteIndexB;
    calc.SiteIndexC2 = doc.SiteIndexC;
    calc.SiteIndexC3 = doc.SiteIndexD;
    const auto& b = doc.ExpandedSiteIndexCoefficients;
    float* chapman[5] = {&calc.ChapmanRichardsB1, &calc.ChapmanRichardsB2, &calc.ChapmanRichardsB3,
                         &calc.ChapmanRichardsB4, &calc.ChapmanRichardsB5};
    for (std::size_t i = 0; i < 5 && i < b.size(); ++i)
        *chapman[i] = b[i];
    calc.ChapmanRichardsB6 = doc.ExpandedSiteIndexCoefficient6;
    calc.UseChapmanRichards = doc.UseExpandedSiteIndex;
    calc.ChapmanRichardsForm = static_cast<unsigned short>(doc.ExpandedSiteIndexForm);
    calc.SiteIndexStatus = 0;
}

// The growth projection of the run: the document's run settings; a tract
// pass growing to a target year counts the years from the cruise date.
void CopyGrowthRunSettings(const CQuorvelDoc& doc, CCruiseCalc& calc, bool tractRun)
{
    calc.ProjectionRun = doc.GrowthRun == 1 ? 1 : 0;
    calc.ProjectBackward = doc.GrowBackwards != 0 ? 1 : 0;
    calc.ProjectionYears = doc.GrowthProjectionInterval;
    calc.GrowthPeriod = doc.IncrementCoreInterval;
    if (tractRun && calc.ProjectionRun == 1)
        calc.ComputeGrowthYears();
}

// The current plot header's values.
void LoadPlot(CQuorvelDoc& doc, CCruiseCalc& calc, std::uint32_t p, int cumulativePlots)
{
    calc.CurrentPlotNumber = p + 1;
    calc.PlotKind = doc.PlotKind;
    calc.PlotSize = doc.PlotSize;
    calc.PulpwoodPlotKind = static_cast<unsigned short>(doc.PwPlotKind);
    calc.PulpwoodPlotSize = doc.PwPlotSize;
    if (doc.EntryFormLayout == kCumulativeLayout) {
        // One tally stands for several plots of the cruise parameters' size:
        // a fixed plot grows with them, a basal-area factor does not.
        calc.PlotSize = doc.PlotKind == 0 ? doc.DefaultPlotSize * cumulativePlots : doc.DefaultPlotSize;
        calc.PulpwoodPlotSize =
            doc.PwPlotKind == 0 ? doc.DefaultPwPlotSize * cumulativePlots : doc.DefaultPwPlotSize;
    }
    calc.SubMerchPlotSize = doc.SubmerchPlotSize;
    calc.ReproPlotSize = doc.ReproPlotSize;
    // A plot whose trees take their plot size by dbh range (2) or by product
    // (3) brings its eight plot-size slots and their dbh limits.
    calc.PlotSizeMode = doc.NestedSizeCount;
    for (std::size_t k = 0; k < kNestedSizeCapacity && k < std::size(calc.ClassPlotKind); ++k) {
        calc.ClassPlotKind[k] = doc.NestedSizeIsBaf[k];
        calc.ClassPlotSize[k] = doc.NestedSizes[k];
        if (k < std::size(calc.ClassPlotDbhLimit))
            calc.ClassPlotDbhLimit[k] = doc.NestedSizeLimits[k];
    }
    calc.PlotGrowthInterval = doc.GrowthInterval;
    calc.FormClassModelBasis = doc.FormClassOption;
    calc.PlotSpecialConvention = doc.PlotSpecialConvention;
    calc.DefaultTreeCount = static_cast<unsigned short>(std::max(doc.PlotFrequency, 0));
    calc.ZeroCountAsOne = doc.SetCountToOneIfDbhGTZero;
    calc.MerchHeightsAboveStump = doc.HeightsAreAboveStump;
    calc.PlotLatitude = doc.Latitude;
    calc.PlotLongitude = doc.Longitude;
}

// The row's common values into the current-tree members.
void LoadTreeRow(CQuorvelDoc& doc, CCruiseCalc& calc, int r, bool computePass, const std::string& defaultSegments)
{
    const std::size_t i = static_cast<std::size_t>(r);
    calc.Dbh = doc.TreeDbh[i];
    calc.MeasuredDbh = doc.TreeDbh[i];
    calc.MerchHeight = calc.RecordedMerchHeight = doc.TreeMerchHeight[i];
    calc.SawlogHeight = calc.RecordedSawlogHeight = doc.TreeSawHeight[i];
    calc.PulpwoodHeight = calc.RecordedPulpwoodHeight = doc.TreePulpHeight[i];
    calc.RecordedTotalHeight = doc.TreeHeight[i];
    calc.TotalHeight = doc.TreeHeight[i];
    calc.FormClass = calc.RecordedFormClass = doc.TreeFormClass[i];
    calc.TreeCount = static_cast<unsigned short>(std::max<std::int16_t>(doc.TreeCount[i], 0));
    calc.ProductCategory = doc.TreeProduct[i] > 5 ? 0 : doc.TreeProduct[i];
    calc.TreeAge = static_cast<unsigned short>(std::max<std::int16_t>(doc.TreeAge[i], 0));
    calc.RadialGrowth = doc.TreeRadialGrowth[i];
    calc.BarkThickness = doc.TreeBarkThickness[i];
    calc.PulpwoodOnly = doc.TreePo[i];
    calc.TreeCategoryA = doc.TreeCategoryA[i];
    calc.TreeCategoryB = doc.TreeCategoryB[i];
    calc.TreeRecordType = doc.TreeRecordType[i];
    calc.TreeClassCode = doc.TreeCategoryA[i];
    calc.DefectPercent = doc.TreeDefect[i];
    calc.TreeIsCull = calc.TreeIsSubMerch = 0;
    calc.ApplyConventionProductRules();
    calc.CompiledProductCategory = calc.ProductCategory;
    if (calc.CruiseType > CruiseTypeDoublePoint) {
        // Stump cruise rows: the Hs column holds the stump height, the Hp
        // column the stump diameter.
        calc.StumpHeight = doc.TreeSawHeight[i];
        calc.StumpDiameter = doc.TreePulpHeight[i];
        calc.SawlogHeight = calc.PulpwoodHeight = 0.0f;
        calc.RecordedSawlogHeight = calc.RecordedPulpwoodHeight = 0.0f;
        calc.MeasurementTop = calc.MeasurementTopExact = 0.0f;
        calc.IsReproduction = calc.IsOffPlot = 0;
        if (!computePass)
            calc.ProductCategory = 0;
    } else {
        calc.MeasurementTop = doc.TreeTm[i];
        calc.MeasurementTopExact = doc.TreeExtraDiameter[i];
        calc.IsReproduction = doc.TreeRp[i];
        calc.IsOffPlot = doc.TreeOp[i];
        calc.StumpHeight = std::max(doc.TreeExtraFloat1[i], 0.0f);
        calc.StumpDiameter = 0.0f;
    }
    // The segment string: a full one is the row's own (manual merchandising
    // when its first byte is set), else the document's default.
    const std::string& segments = doc.TreeSegments[i];
    calc.CurrentSegmentString = segments.size() >= 200 ? segments : defaultSegments;
    // The growth-simulator rows read what the bucking of this tree found,
    // never what an earlier tree left.
    if (FvsBuildMode != 0) {
        calc.SegmentPatternUsed = 0;
        calc.PatternBrokenTopDiameter = 0.0f;
    }
}

// What LoadPlot and the tree loop load into the computation, for trees
// computed on other threads (TreesOnThreads): the same values, in one place.
template <class Calc, class Visit>
void VisitPlotLoads(Calc& c, Visit&& v)
{
    v(c.CurrentPlotNumber);
    v(c.PlotKind);
    v(c.PlotSize);
    v(c.PulpwoodPlotKind);
    v(c.PulpwoodPlotSize);
    v(c.SubMerchPlotSize);
    v(c.ReproPlotSize);
    v(c.PlotSizeMode);
    v(c.ClassPlotKind);
    v(c.ClassPlotSize);
    v(c.ClassPlotDbhLimit);
    v(c.PlotGrowthInterval);
    v(c.FormClassModelBasis);
    v(c.PlotSpecialConvention);
    v(c.DefaultTreeCount);
    v(c.ZeroCountAsOne);
    v(c.MerchHeightsAboveStump);
    v(c.PlotLatitude);
    v(c.PlotLongitude);
}

template <class Calc, class Visit>
void VisitTreeLoads(Calc& c, Visit&& v)
{
    v(c.CurrentPageNumber);
    v(c.CurrentRecordNumber);
    v(c.TreeSequenceInPlot);
    v(c.TreeSpeciesIndex);
    v(c.TreeSpeciesCode);
    v(c.ProfileEquationNumber);
    v(c.AssignedEquationNumber);
    v(c.TreeGroup);
    v(c.Dbh);
    v(c.MeasuredDbh);
    v(c.MerchHeight);
    v(c.RecordedMerchHeight);
    v(c.SawlogHeight);
    v(c.RecordedSawlogHeight);
    v(c.PulpwoodHeight);
    v(c.RecordedPulpwoodHeight);
    v(c.RecordedTotalHeight);
    v(c.TotalHeight);
    v(c.FormClass);
    v(c.RecordedFormClass);
    v(c.TreeCount);
    v(c.ProductCategory);
    v(c.TreeAge);
    v(c.RadialGrowth);
    v(c.BarkThickness);
    v(c.PulpwoodOnly);
    v(c.TreeCategoryA);
    v(c.TreeCategoryB);
    v(c.TreeRecordType);
    v(c.TreeClassCode);
    v(c.DefectPercent);
    v(c.TreeIsCull);
    v(c.TreeIsSubMerch);
    v(c.CompiledProductCategory);
    v(c.StumpHeight);
    v(c.StumpDiameter);
    v(c.MeasurementTop);
    v(c.MeasurementTopExact);
    v(c.IsReproduction);
    v(c.IsOffPlot);
    v(c.CurrentSegmentString);
    v(c.SegmentPatternUsed);
    v(c.PatternBrokenTopDiameter);
}

// The bytes the values take when kept.
struct SizeLoads {
    std::size_t size = 0;
    template <class T>
    void operator()(const T&)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        size += sizeof(T);
    }
    void operator()(const std::string& text) { size += sizeof(std::size_t) + text.size(); }
    template <std::size_t N>
    void operator()(const std::array<std::string, N>& texts)
    {
        for (const std::string& text : texts)
            (*this)(text);
    }
};

struct WriteLoads {
    unsigned char* out;
    template <class T>
    void operator()(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(out, &value, sizeof value);
        out += sizeof value;
    }
    void operator()(const std::string& text)
    {
        (*this)(text.size());
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    }
    template <std::size_t N>
    void operator()(const std::array<std::string, N>& texts)
    {
        for (const std::string& text : texts)
            (*this)(text);
    }
};

// Appends what visit(visitor) shows the visitor to out, sized first and
// written in place.
template <class VisitAll>
void KeepLoads(std::vector<unsigned char>& out, VisitAll&& visit)
{
    SizeLoads size;
    visit(size);
    const std::size_t at = out.size();
    out.resize(at + size.size);
    WriteLoads write{out.data() + at};
    visit(write);
}

struct PutLoads {
    const unsigned char* in;
    template <class T>
    void operator()(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(&value, in, sizeof value);
        in += sizeof value;
    }
    void operator()(std::string& text)
    {
        std::size_t size = 0;
        (*this)(size);
        text.assign(reinterpret_cast<const char*>(in), size);
        in += size;
    }
    template <std::size_t N>
    void operator()(std::array<std::string, N>& texts)
    {
        for (std::string& text : texts)
            (*this)(text);
    }
};

struct PlotLoads {
    template <class Calc, class V>
    static void Visit(Calc& c, V& v) { VisitPlotLoads(c, v); }
};
struct TreeLoads {
    template <class Calc, class V>
    static void Visit(Calc& c, V& v) { VisitTreeLoads(c, v); }
};

template <class Loads>
void KeepLoadsOf(const CCruiseCalc& c, std::vector<unsigned char>& out)
{
    KeepLoads(out, [&c](auto& visitor) { Loads::Visit(c, visitor); });
}

template <class Loads>
const unsigned char* PutLoadsOf(CCruiseCalc& c, const unsigned char* in)
{
    PutLoads put{in};
    Loads::Visit(c, put);
    return put.in;
}

const TreesOnThreads::Loads kCompilationLoads{KeepLoadsOf<PlotLoads>, PutLoadsOf<PlotLoads>, KeepLoadsOf<TreeLoads>,
                                              PutLoadsOf<TreeLoads>};

// What the report-workbook module reads of the document while trees on
// threads are applied: the plot header its plot call sends, with the plot's
// custom values, and the tree's custom values (PluginData).
template <class Doc, class Visit>
void VisitExportPlotHeader(Doc& doc, Visit&& v)
{
    v(doc.StratumId);
    v(doc.PlotId);
    v(doc.CruiserId);
    v(doc.StratumIdAlt);
    v(doc.PlotIdAlt);
    v(doc.CruiserIdAlt);
    v(doc.Longitude);
    v(doc.Latitude);
    v(doc.LongitudeAlt);
    v(doc.LatitudeAlt);
    v(doc.HeightsAreAboveStump);
    v(doc.PlotStatus);
    v(doc.CustomPlotTexts);
    v(doc.CustomPlotTextsAlt);
    v(doc.CustomPlotValues);
    v(doc.CustomPlotBytes);
    v(doc.CustomPlotValuesAlt);
    v(doc.CustomPlotBytesAlt);
}

template <class Block, class Visit>
void VisitTreeCustomValues(Block& b, Visit&& v)
{
    v(b.TreeValues);
    for (auto& text : b.TreeValueTexts.Texts)
        v(text);
    v(b.TreeBytes1);
    v(b.TreeBytes2);
}

TreesOnThreads::Held ExportModuleHeld(CQuorvelDoc& doc, const CCruiseCalc& calc)
{
    TreesOnThreads::Held held;
    const ExportEntryTable& entries = calc.Export->Entries;
    if (entries.PlotInfo == nullptr && entries.TreeVolume == nullptr)
        return held;
    held.KeepPlot = [&doc](std::vector<unsigned char>& out) {
        KeepLoads(out, [&doc](auto& visitor) { VisitExportPlotHeader(std::as_const(doc), visitor); });
    };
    held.PutPlot = [&doc](const unsigned char* in) { VisitExportPlotHeader(doc, PutLoads{in}); };
    // Without custom tree fields every tree leaves the same empty values.
    if (entries.TreeVolume == nullptr || doc.CustomTreeFieldsDefined == 0)
        return held;
    held.KeepTree = [](std::vector<unsigned char>& out) {
        KeepLoads(out, [](auto& visitor) { VisitTreeCustomValues(std::as_const(PluginData), visitor); });
    };
    held.PutTree = [](const unsigned char* in) {
        VisitTreeCustomValues(PluginData, PutLoads{in});
        QvHandleList& texts = PluginData.TreeValueTexts;
        for (std::size_t k = 0; k < texts.Texts.size() && k < texts.Handles.size(); ++k)
            texts.Handles[k].Text = texts.Texts[k].c_str();
    };
    return held;
}

// Whether a species of the document takes its volumes from the user volume
// function stores, which the run reads through files of its own.
bool UsesVolumeFunctions(const CQuorvelDoc& doc)
{
    for (const auto number : doc.SpeciesFunction)
        if (number >= kFirstUserVolume)
            return true;
    return false;
}

// "Use Hm for total ht (ht) if meas. top == 0": with no height-record top
// for the group and no measured top, a merchantable height above the total
// height becomes the row's total height (in the page just read).
void UseMerchHeightForTotalHeight(CQuorvelDoc& doc, const CCruiseCalc& calc, int r, int group)
{
    const std::size_t i = static_cast<std::size_t>(r);
    if (!doc.UseHmForHtIfAgeNotZero || group < 0 || group >= CCruiseCalc::kGroups)
        return;
    if (doc.HeightRecordTopDiameter[static_cast<std::size_t>(group)] != 0.0f || !(doc.TreeMerchHeight[i] > 0.0f))
        return;
    const float top = calc.CruiseType > CruiseTypeDoublePoint ? 0.0f : doc.TreeTm[i];
    if (!(top > 0.0f) && doc.TreeMerchHeight[i] > doc.TreeHeight[i])
        doc.TreeHeight[i] = doc.TreeMerchHeight[i];
}

// Binds the report-workbook module and sends the run's opening calls: the
// initialisation, the strata and the 200 groups' specifications.
void StartExportRun(CQuorvelDoc& doc, CCruiseCalc& calc)
{
    const int documentIndex = calc.StratumIndex;
    // The program-wide plug-in data block belongs to the modules of a run on
    // one thread; a stratum compiled beside others binds none.
    if (!calc.SideBySide)
        InitStratumInfoRecord(doc, documentIndex);
    if (MainFrameSettings != nullptr)
        calc.Export->ModuleName = MainFrameSettings->ExportDll;
    BindExportDll(calc);
    SendExportInitialize(doc, calc, documentIndex);
    if (calc.Export->Entries.StratumInfo != nullptr)
        EnumerateStratumInfo(doc, calc.Export->Entries.StratumInfo);
    if (calc.Export->Entries.GroupMerSpecs == nullptr)
        return;
    for (int g = 0; g < CCruiseCalc::kGroups; ++g) {
        FillGroupMerSpecsRecord(doc, &calc.GroupMerSpecs, g);
        SetMerSpecsNameHandle(calc, &calc.GroupMerSpecs, g);
        SendExportGroupMerSpecs(calc, &calc.GroupMerSpecs);
    }
}

// The group's sample counts and statistics after its sampling statistics.
void SendGroupEnd(CCruiseCalc& calc)
{
    // A double-point cruise samples all its points and measures trees on
    // its volume points; the statistics rest on the volume points.
    const double n = calc.PlotCount;
    const bool doublePoint = calc.CruiseType == CruiseTypeDoublePoint;
    const double all =
        doublePoint ? static_cast<double>(calc.VolumePointTotal) + static_cast<double>(calc.CountPointTotal) : n;
    const double measured = doublePoint ? static_cast<double>(calc.VolumePointTotal) : n;
    SendExportEndGroup(calc, all, measured, n - 1.0, static_cast<double>(calc.ConfidencePercent),
                       n - 1.0 > 0.0 ? calc.TValue : 0.0);
}

}  // namespace

int FindSpeciesIndex(const CQuorvelDoc& doc, const std::string& code)
{
    const std::string wanted = Trimmed(code);
    if (wanted.empty())
        return -1;
    for (std::size_t s = 0; s < doc.SpeciesCodes.size(); ++s)
        if (Trimmed(doc.SpeciesCodes[s]) == wanted)
            return static_cast<int>(s);
    return -1;
}

bool IsBlankTreeRow(const CQuorvelDoc& doc, int row, int pointKind)
{
    const std::size_t i = static_cast<std::size_t>(row);
    const std::string& segments = doc.TreeSegments[i];
    const bool manual = segments.size() >= 200 && segments[0] != 0;
    const bool measured = doc.TreeDbh[i] > 0.0f || doc.TreeMerchHeight[i] > 0.0f || doc.TreeSawHeight[i] > 0.0f ||
                          doc.TreePulpHeight[i] > 0.0f || doc.TreeTm[i] > 0.0f || doc.TreeHeight[i] > 0.0f ||
                          doc.TreeExtraFloat1[i] > 0.0f || doc.TreeExtraDiameter[i] > 0.0f;
    const bool grown = doc.TreeAge[i] > 0 || doc.TreeRadialGrowth[i] > 0.0f || doc.TreeBarkThickness[i] > 0.0f;
    const bool flagged = doc.TreeRp[i] == 1 || doc.TreeOp[i] == 1;
    const bool counted = (pointKind == 3 && doc.TreeCount[i] > 0) || (doc.PlotFrequency == 0 && doc.TreeCount[i] > 0);
    return !(measured || grown || flagged || counted || doc.TreeDefect[i] > 0 || manual);
}

void CCruiseCalc::NotePlotSizeRead(double size)
{
    const int kept = std::min(PlotSizesSeen, static_cast<int>(std::size(PlotSizesRead)));
    for (int k = 0; k < kept; ++k)
        if (PlotSizesRead[k] == size)
            return;
    SmallestPlotSizeRead = PlotSizesSeen == 0 ? size : std::min(SmallestPlotSizeRead, size);
    LargestPlotSizeRead = PlotSizesSeen == 0 ? size : std::max(LargestPlotSizeRead, size);
    if (kept < static_cast<int>(std::size(PlotSizesRead))) {
        int at = kept;
        for (; at > 0 && PlotSizesRead[at - 1] > size; --at)
            PlotSizesRead[at] = PlotSizesRead[at - 1];
        PlotSizesRead[at] = size;
    }
    ++PlotSizesSeen;
}

void CCruiseCalc::ApplyConventionProductRules()
{
    if (SpecialConvention == SpecialConvention22) {
        if (TreeCategoryA == 1) {
            ProductCategory = 1;
            PulpwoodOnly = 1;
        } else if (TreeCategoryA == 2 || TreeCategoryA == 3) {
            ProductCategory = 5;
        }
    } else if (SpecialConvention == SpecialConvention23) {
        if (TreeCategoryA == 0)
            ProductCategory = Dbh < 12.0f ? 1 : 4;
        else if (TreeCategoryA == 1)
            ProductCategory = 1;
        if (ProductCategory == ProductPulpwood && MerchHeight < 24.0f && Dbh > 0.25f)
            MerchHeight = 85.0f * std::exp(-3.5f / Dbh);
    }
}

namespace {

// A tract pass hands the group its accumulation record (cleared when the
// tract first meets the group) and this stratum's summary record, which the
// group's statistics then write.
void AssignTractRecords(const CQuorvelDoc& doc, CCruiseCalc& calc, int g)
{
    calc.AccumulationRecordNumber = calc.StratumSummaryRecordNumber = -1;
    if (!calc.TractGroups)
        return;
    const std::string name = g >= 0 && static_cast<std::size_t>(g) < doc.GroupNames.size()
                                 ? doc.GroupNames[static_cast<std::size_t>(g)]
                                 : std::string();
    const int slot = calc.TractGroups->Find(name);
    if (slot < 0)
        return;
    bool newRecord = false;
    calc.TractGroups->AssignRecords(slot, calc.StratumIndex, calc.AccumulationRecordNumber,
                                    calc.StratumSummaryRecordNumber, newRecord);
    if (newRecord)
        calc.ClearGroupAccumulationRecord();
}

}  // namespace

std::vector<int> InsideBarkFitNumbers(const CQuorvelDoc& doc)
{
    std::vector<int> numbers;
    for (std::size_t s = 0; s < doc.SpeciesCodes.size() && s < doc.SpeciesFunction.size(); ++s) {
        const int n = doc.SpeciesFunction[s];
        if (!Trimmed(doc.SpeciesCodes[s]).empty() && ProfileIsInsideBarkFit(n) &&
            std::find(numbers.begin(), numbers.end(), n) == numbers.end())
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

namespace {

// The species whose functions are inside-bark fits get outside-bark
// diameters derived from the inside-bark ones: the run says so once for each
// function, with the first stratum that uses it.
void NoteInsideBarkFits(const CQuorvelDoc& doc, CCruiseCalc& calc)
{
    std::vector<int> numbers;
    for (const int n : InsideBarkFitNumbers(doc))
        if (!std::binary_search(calc.InsideBarkFitsNoted.begin(), calc.InsideBarkFitsNoted.end(), n))
            numbers.push_back(n);
    if (numbers.empty())
        return;
    std::string list;
    for (const int n : numbers)
        list += (list.empty() ? "" : ", ") + std::to_string(n + 1);
    calc.LogRunError("Profile function" + std::string(numbers.size() > 1 ? "s " : " ") + list +
                         " fitted inside bark only: outside-bark diameters are taken as the inside-bark diameter "
                         "times dbh / inside-bark dbh.",
                     0);
    calc.InsideBarkFitsNoted.insert(calc.InsideBarkFitsNoted.end(), numbers.begin(), numbers.end());
    std::sort(calc.InsideBarkFitsNoted.begin(), calc.InsideBarkFitsNoted.end());
}

}  // namespace

void CompileStratum(CQuorvelDoc& doc, CCruiseCalc& calc, std::FILE* errorFile, int* errorCount,
                    unsigned char tractRun, ReportSink* reports, const std::string* stratumId,
                    CompilationPlots* plots)
{
    // Special convention 22 hands part of the work to the growth-simulator
    // merchandizer; a module that cannot be loaded leaves the engine's own.
    LoadFvsNeMerchandizer(doc.SpecialConvention, 3);
    calc.ErrorFile = errorFile;
    calc.ErrorEntryCount = errorCount ? *errorCount : 0;
    calc.TractRunStratum = tractRun;
    // A stratum's errors, those of its settings too, follow its own heading.
    if (tractRun)
        WriteTractErrorHeading(doc, calc, errorFile);
    CopyRunSettings(doc, calc);
    // A stratum of a tract run prints the tables that the stratification
    // options ask for, not its document's: the report reads them from the
    // document, the grade reports from their copies here.
    if (tractRun) {
        ApplyStratifyReportOptions(StratifyOptions, doc);
        calc.PrintUnitAreaGradeReport = static_cast<unsigned short>(StratifyOptions[StratPrintUnitAreaGradeVolumes]);
        calc.PrintTotalTractGradeReport = static_cast<unsigned short>(StratifyOptions[StratPrintTotalGradeVolumes]);
        calc.PrintGradeVolumeByProduct = StratifyOptions[StratGradeVolumeByProduct] == 1 ? 1 : 0;
        calc.GradeReportsByProductAndDbhClass =
            static_cast<unsigned short>(StratifyOptions[StratGradeVolumeByProductAndDbh]);
        calc.GradeReportsByDbhClass = static_cast<unsigned short>(StratifyOptions[StratGradeVolumeByDbh]);
    }
    CopyCombinedRunSettings(doc, calc);
    CopyGrowthRunSettings(doc, calc, tractRun != 0);
    calc.TractName = doc.TractId;
    // One stratum of the document: its plots, on its own land area (a
    // stratum missing from the list keeps the tract's).
    const std::string onlyStratum = stratumId ? Trimmed(*stratumId) : std::string();
    if (!onlyStratum.empty()) {
        for (std::size_t s = 0; s < doc.StratumNames.size() && s < doc.StratumAreas.size(); ++s)
            if (Trimmed(doc.StratumNames[s]) == onlyStratum)
                calc.LandArea = ConvertUnitsIfMetric(doc.StratumAreas[s], 4, 4, 0);
        calc.StratumName = onlyStratum;
    }
    calc.ResetRunCounters();

    // A cumulative tally stands for the document's number of plots or points.
    calc.CumulativeTallyPlotCount = doc.NumberOfPoints;
    if (doc.EntryFormLayout == kCumulativeLayout && doc.NumberOfPoints == 0) {
        calc.CumulativeTallyPlotCount = 1;
        calc.LogRunError("Cumulative tally with number of plots/points is zero. Edit the cruise params and correct.",
                         0);
    }
    const int cumulativePlots = std::max(calc.CumulativeTallyPlotCount, 1);
    // A hidden server run prints no composite stand tables.
    if (calc.Settings.HiddenServerRun())
        doc.PrintCompositeStandTables = 0;
    if (tractRun) {
        calc.MergeStratumDescriptors();
    } else if (!calc.CombineGroupsRun && doc.PrintCompositeStandTables && !calc.SharedTempFile &&
               !SharedTempFilePath.empty()) {
        // The composite stand table records of the groups (a combined run has
        // one group, nothing to compose), a working file of the run; when it
        // cannot be made the tables are not written, and the run says why.
        UserFileResult opened;
        calc.SharedTempFile = OpenWorkingFile(UserFileWriter::RunScratch, SharedTempFilePath, &opened);
        if (calc.SharedTempFile)
            calc.SharedTempFileName = SharedTempFilePath;
        else if (doc.SuppressMessages == 0)
            ShowWriteFailure(opened, std::string(), std::string());
    }
    // A tract's stratum notes below its own heading.
    NoteInsideBarkFits(doc, calc);
    calc.ResetStratumAccumulators();
    std::fill(std::begin(calc.EnabledProductClassCounts[CCruiseCalc::kStratumProductCounts]),
              std::end(calc.EnabledProductClassCounts[CCruiseCalc::kStratumProductCounts]), 0);
    // A combined run's single group has no custom report of its own.
    if (calc.CombineGroupsRun)
        calc.CustomReportsOn = 0;
    // A stratum of a tract that prints no strata has no report of its own,
    // and nobody reads a hidden server run's custom summary.
    if (tractRun && calc.PrintEachStratum != 1)
        calc.CustomReportsOn = 0;
    if (calc.Settings.HiddenServerRun())
        calc.CustomReportsOn = calc.CustomValueColumns = calc.CustomErrorReport = calc.CustomDbhTablesOn = 0;
    calc.ComputedGroupSequence = -1;
    // The growth-simulator database build and the batch export for external
    // consumers take the run's volumes, not its report: nothing optional is
    // printed, no custom report updates a database.
    calc.OptionalReportsSuppressed = false;
    if ((!tractRun && FvsBuildMode != 0) || calc.Export->VolumesFile != nullptr)
        calc.SuppressOptionalReports();
    if (reports)
        reports->BeginStratum(doc, calc);

    StartExportRun(doc, calc);

    // The plots are read once for the whole run, or here for this stratum.
    std::unique_ptr<CompilationPlots> ownPlots;
    if (plots == nullptr) {
        ownPlots = std::make_unique<CompilationPlots>(doc);
        plots = ownPlots.get();
    }
    // The compute passes' trees on threads, when nothing of the run is
    // shared between them.
    const bool treesSideBySide = TreesRunSideBySide(calc, UsesVolumeFunctions(doc));
    SpeciesCodeIndex speciesRows(doc);
    const GroupMerSpecsCacheScope groupRecords(doc, calc);
    // Rows without a segment string of their own take the document's
    // default, the same for every row of the run.
    const std::string defaultSegments = doc.MakeDefaultSegmentString();
    int tracker = -1;
    int compiledPlots = 0;
    std::size_t checkedTrees = 0;
    calc.PlotSizesSeen = 0;
    const int passes = CompilePassCount(calc);
    // The set-up's library calls (settings, the modules' starts) may leave
    // the vector registers half in use: the passes, and the tree threads
    // started from this one, would run several times slower.
    platform::ClearUpperVectorHalves();
    // The compute passes' workers start beside the check pass.
    std::unique_ptr<TreesOnThreads> onThreads;
    if (treesSideBySide)
        onThreads = std::make_unique<TreesOnThreads>(calc, calc.TreeThreads, kCompilationLoads);
    // This stratum's tree pages, decoded once for all its passes as the
    // check pass meets them (read from the file beside the check pass by a
    // worker, idle until the compute passes, when the trees go on threads).
    PlotPages::RunBeside lendWorker;
    if (onThreads)
        lendWorker = [&onThreads](std::function<void()> task) { onThreads->RunBeside(std::move(task)); };
    PlotPages pages = plots->ReadPages(onlyStratum, treesSideBySide, lendWorker);
    calc.TreeThreadsUsed = 1;
    for (int j = 0; j <= passes; ++j) {
        calc.PassIndex = j;
        const int g = j - 1;
        if (j == 1) {
            calc.NumberOfPlots = compiledPlots;
            calc.TractPlotCount += compiledPlots;
            if (calc.ProjectionRun == 1) {
                calc.FitDiameterGrowthRegressions();
                calc.FitBarkRegressions();
            }
            if (calc.CruiseType == CruiseTypeStumpPlot) {
                calc.FitStumpHeightRegressions();
                calc.FitStumpToDbhRegressions();
            }
            calc.FitFormClassRegressions();
            if (calc.SiteIndexStatus == 1 || calc.SiteTreesFound)
                calc.EstimateSiteIndex();
            calc.FitHeightRegressions();
            calc.SummarizeSiteTrees();
            // The growth-and-yield module sees the stratum's fitted groups;
            // what it answers is not used.
            if (calc.ProjectionRun == 1 && calc.GrowthProcedureEntry)
                calc.GrowthProcedureEntry(0, calc.SpecialConvention, calc.GrowthYieldDescriptor,
                                          calc.GrowthYieldReply);
            if (reports)
                reports->CruiseInformation(doc, calc);
        }
        // The combined run's pass always runs: its trees are checked by
        // their own groups.
        if (j >= 1 && calc.CombineGroupsRun)
            calc.GroupHasTrees[g] = 1;
        if (j >= 1 && !calc.GroupHasTrees[g])
            continue;
        if (j >= 1) {
            ++calc.ComputedGroupSequence;
            calc.ClearGroupTallies();
            calc.ClearPlotTallies();
            calc.MinDbhClassSeen = 1 << 30;
            calc.MaxDbhClassSeen = -1;
            calc.SpeciesGroupName = calc.CombineGroupsRun ? CombinedRunGroupName(doc, calc) : calc.GroupNames[g];
            // The combined pass sends no group changes: its trees load their
            // own groups one after another.
            tracker = calc.CombineGroupsRun ? kNoGroupChangeTracker : -1;
            SetupGroupPass(doc, calc, g, &tracker);
            SetupGroupPrices(doc, calc, g);
            const std::int32_t makes[4] = {doc.CalculatePulpwood[g], doc.CalculateCsOrTie[g],
                                           doc.CalculatePeeler[g], doc.CalculateSawlog[g]};
            for (int c = 0; c < 4; ++c)
                for (auto& counts : calc.EnabledProductClassCounts)
                    counts[c] += makes[c];
            SendExportStartGroup(calc, g);
        }

        calc.PlotRecordCount = doc.PlotCount;
        calc.PlotSequence = 0;
        // A stratum too small to pay for the threads is computed on this one.
        if (j >= 1 && onThreads && calc.TreeThreadsUsed == 1 && !onThreads->PaysFor(checkedTrees))
            onThreads.reset();
        if (j >= 1 && onThreads && calc.TreeThreadsUsed == 1) {
            onThreads->Hold(ExportModuleHeld(doc, calc));
            calc.TreeThreadsUsed = calc.TreeThreads;
        }
        TreesOnThreads* const batch = j >= 1 ? onThreads.get() : nullptr;
        if (batch)
            batch->BeginPass(
                [&] {
                    calc.ClearPlotTallies();
                    SendExportPlotInfo(doc, calc);
                },
                [&] {
                    calc.AddPlotTotals();
                    SendPlotTotals(calc);
                    ++calc.PlotSequence;
                });
        // The pass's plots and trees are loaded into the reader.
        CCruiseCalc& in = batch ? batch->Reader() : calc;
        for (std::uint32_t p = 0; p < plots->Count(); ++p) {
            if (batch)
                batch->BeforePlot();
            if (!plots->Readable(p))
                continue;
            if (!plots->InUse(p)) {
                if (FvsBuildMode != 0 && FvsPlotHandOff) {
                    plots->LoadHeader(doc, p);
                    FvsPlotHandOff(in, p, kFvsPlotSkipped);
                }
                continue;
            }
            if (!onlyStratum.empty() && plots->StratumId(p) != onlyStratum)
                continue;
            plots->LoadHeader(doc, p);
            LoadPlot(doc, in, p, cumulativePlots);
            in.TreeSequenceInPlot = 0;
            if (j >= 1 && FvsBuildMode != 0 && FvsBuildPlotTable != 0 && FvsPlotHandOff)
                FvsPlotHandOff(in, p, kFvsPlotLoaded);
            if (j == 0) {
                ++compiledPlots;
                calc.NotePlotSizeRead(calc.PlotSize);
            }
            else if (!batch)
                calc.ClearPlotTallies();
            if (batch)
                batch->PlotBegin();
            else
                SendExportPlotInfo(doc, calc);
            // Keep the page list: reading pages may not disturb it, but the
            // header is read once per plot.
            const auto pageList = doc.PageList;
            // A plot's load and the module's plot calls may change the group
            // values: its first tree lays them in full.
            int laidGroup = -1;
            for (std::uint16_t k = 0; k < doc.PagesPerPlot && k < pageList.size(); ++k) {
                in.CurrentPageNumber = k + 1u;
                const std::uint32_t page = pageList[k];
                if (page == kNoPage || !pages.Load(doc, page))
                    continue;
                for (int r = 0; r < doc.RowsPerPage; ++r) {
                    in.CurrentRecordNumber = static_cast<unsigned>(r) + 1u;
                    if (IsBlankTreeRow(doc, r, in.PlotKind))
                        continue;
                    ++in.TreeSequenceInPlot;
                    const int s = speciesRows.Find(doc.TreeSpecies[static_cast<std::size_t>(r)]);
                    if (s < 0) {
                        in.LogTreeErrorText("Invalid species code. It is blank or not in the species code list.",
                                            0);
                        continue;
                    }
                    const std::size_t si = static_cast<std::size_t>(s);
                    const int group = doc.SpeciesGroup[si];
                    UseMerchHeightForTotalHeight(doc, in, r, group);
                    if (j >= 1 && !in.CombineGroupsRun && group != g)
                        continue;
                    if (j >= 1 && in.CombineGroupsRun && !CombinedRunTakesTree(doc, in, group, s))
                        continue;
                    in.TreeSpeciesIndex = s;
                    speciesRows.CopyCode(s, in.TreeSpeciesCode);
                    in.ProfileEquationNumber = in.AssignedEquationNumber = doc.SpeciesFunction[si];
                    in.TreeGroup = group;
                    in.RefreshBarkRatioRow100();
                    LoadTreeRow(doc, in, r, j >= 1, defaultSegments);
                    if (in.Export->Entries.TreeVolume != nullptr) RefreshTreeCustomValues(doc, r);
                    // The combined pass has no group of its own: each tree
                    // is merchandized and priced by its own group.
                    if (j >= 1 && in.CombineGroupsRun)
                        LoadCombinedRunTree(doc, in, group, s, &tracker);
                    if (j == 0) {
                        SetupCheckedTreeGroup(doc, calc, group, &tracker, &laidGroup);
                        AdjustConvention10Heights(doc, calc);
                        calc.CheckTree();
                        ++checkedTrees;
                        continue;
                    }
                    if (in.CruiseType > CruiseTypeDoublePoint) {
                        const float sum = in.Dbh + in.MerchHeight + in.TotalHeight + in.FormClass +
                                          in.TreeAge + in.RadialGrowth + in.BarkThickness;
                        if (!(doc.TreeOp[static_cast<std::size_t>(r)] == 1 ||
                              (sum <= 0.0f && in.StumpDiameter >= 1.0f)))
                            continue;
                    }
                    AdjustConvention10Heights(doc, in);
                    if (batch)
                        batch->Tree();
                    else
                        calc.ComputeTree();
                }
            }
            if (batch) {
                batch->PlotEnd();
            } else if (j >= 1) {
                calc.AddPlotTotals();
                SendPlotTotals(calc);
                ++calc.PlotSequence;
            } else if (calc.CruiseType == CruiseTypeDoublePoint) {
                // The check pass settles volume and count points.
                if (calc.PlotKind == 2)
                    ++calc.VolumePointTotal;
                else
                    ++calc.CountPointTotal;
                doc.PlotKind = static_cast<std::uint16_t>(calc.PlotKind);
                plots->StoreHeader(doc, p);
            }
        }
        if (batch) {
            batch->EndPass();
            // The tree threads end beside the last group's statistics.
            bool later = false;
            for (int k = j + 1; k <= passes && !later; ++k)
                later = calc.GroupHasTrees[k - 1] != 0;
            if (!later)
                batch->Finish();
        }
        if (j >= 1) {
            if (tractRun && calc.TractReportMode <= 0)
                AssignTractRecords(doc, calc, g);
            calc.ComputeStratumStatistics();
            SendGroupEnd(calc);
            if (reports)
                reports->GroupTables(doc, calc, g, j);
        }
        // A run file that lost data makes the rest of the run worthless.
        if (calc.RunFilesFailed())
            break;
    }
    // The tree threads and what they hold go before the stratum's end, whose
    // module calls write the workbook's lists.
    onThreads.reset();
    if (reports && !calc.RunFilesFailed())
        reports->EndStratum(doc, calc);
    // The report module's stand end makes its lists and sheets now: the
    // room the tree threads keep for the next compilation goes back first.
    if (calc.Export->Entries.TerminateFL != nullptr && checkedTrees >= kTreesGivingBackTheRoom)
        TreesOnThreads::GiveBackKept();
    SendExportTerminateFL(calc);
    if (errorCount)
        *errorCount = calc.ErrorEntryCount;
}
