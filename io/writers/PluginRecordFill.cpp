#include "io/writers/PluginRecordFill.h"

#include <algorithm>

#include "core/BasalArea.h"
#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/RunFiles.h"
#include "core/UnitConversion.h"
#include "document/model/MainFrameLink.h"
#include "document/model/PluginDataBlock.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/RecordReserves.h"
#include "io/writers/RecordInitialisers.h"
#include "platform/Folders.h"

namespace {

constexpr int kCumulativeForm = 5;
// The site-index table goes to the modules as one block of five values an entry.
static_assert(sizeof(CQuorvelDoc::SiteIndexFunctionCoefficients) ==
              kExpandedSiteIndexFunctionCount * kExpandedSiteIndexCoefficientCount * sizeof(float));
constexpr std::size_t kDefaultProductByte = 674;

double Area(double acres) { return ConvertUnitsIfMetric(acres, -1, UnitAcreHectare, ToMetric); }
double Baf(double factor) { return ConvertUnitsIfMetric(factor, -1, UnitBasalAreaPerAcre, ToMetric); }
float Length(float feet) { return ConvertUnitsFloatIfMetric(feet, -1, UnitFootDecimetre, ToMetric); }
float Diameter(float inches) { return ConvertUnitsFloatIfMetric(inches, -1, UnitInchCentimetre, ToMetric); }

template <typename Texts>
const QvString* Handles(std::vector<QvString>& handles, const Texts& texts) {
    handles.clear();
    for (const std::string& text : texts) handles.push_back(QvString{text.c_str()});
    return handles.empty() ? nullptr : handles.data();
}

// The program-wide path objects and the texts behind them.
struct RunPathObjects {
    std::string reportText, errorText;
    QvString report{""}, error{""};
};
RunPathObjects& RunPaths() {
    static RunPathObjects paths;
    return paths;
}

}  // namespace

const QvString* PluginReportFilePath(const CQuorvelDoc& doc) {
    RunPathObjects& p = RunPaths();
    p.reportText = doc.WorkFilePath(run_files::kReport);
    p.report.Text = p.reportText.c_str();
    return &p.report;
}

const QvString* PluginErrorFilePath(const CQuorvelDoc& doc) {
    RunPathObjects& p = RunPaths();
    p.errorText = doc.WorkFilePath(run_files::kErrors);
    p.error.Text = p.errorText.c_str();
    return &p.error;
}

const char* PluginRecordSet::Keep(const std::string& text) {
    texts_.push_back(text);
    return texts_.back().c_str();
}

void PluginRecordSet::Fill(CQuorvelDoc& doc, int fileIndex) {
    // Each initialiser, then the whole record cleared.
    InitPluginFileInfo(FileInfo) = PluginFileInfo{};
    InitPluginCruiseParams(CruiseParams) = PluginCruiseParams{};
    InitPluginRunOptions(RunOptions) = PluginRunOptions{};
    BatchJob = BatchJobRecord{};
    texts_.clear();
    InitStratumInfoRecord(doc, 0);
    FillFileInfo(doc);
    FileInfo.FileIndex = fileIndex;
    FillCruiseParams(doc);
    FillRunOptions(doc);
}

void PluginRecordSet::FillFileInfo(CQuorvelDoc& doc) {
    PluginFileInfo& f = FileInfo;
    CopyToBuffer(documentPath_, doc.GetPathName());
    CopyToBuffer(dataFolder_, std::string(doc.BaseFolder.data()));
    CopyToBuffer(programFolder_, GetProgramFolder());
    CopyToBuffer(storedFileName_, doc.TemplatePath);
    CopyToBuffer(templateId_, doc.DescriptorDataFormat.empty() ? std::string("GENERIC") : doc.DescriptorDataFormat);
    f.DocumentPath = documentPath_.data();
    f.AuditKind = static_cast<std::int16_t>(std::max<int>(doc.AlternateMeasurement, 0));
    // The 16-bit word the document keeps beside the measurement kind.
    f.AuditKindFlag = doc.SkipAlternatePlotBlock;
    f.TractArea = Area(doc.TractArea);
    const std::string* texts[6] = {&doc.TractId,       &doc.CruiseDate,  &doc.Cruisers,
                                   &doc.TractLocation, &doc.TractOwners, &doc.OtherTractInfo};
    const std::string* alt[6] = {&doc.TractIdAlt,       &doc.CruiseDateAlt,   &doc.CruisersAlt,
                                 &doc.TractLocationAlt, &doc.TractOwnersAlt, &doc.OtherTractInfoAlt};
    for (int k = 0; k < 6; ++k) {
        f.TractTexts[k] = Keep(*texts[k]);
        f.AltTractTexts[k] = Keep(*alt[k]);
    }
    f.FreeTexts1[0] = Keep(doc.AltTractText1);
    f.FreeTexts1[1] = Keep(doc.AltTractText2);
    f.FreeTexts2[0] = Keep(doc.AltTractExtraText1);
    f.FreeTexts2[1] = Keep(doc.AltTractExtraText2);
    f.AltTractArea = Area(doc.TractAreaAlt);
    f.ReportFilePath = PluginReportFilePath(doc);
    f.ErrorFilePath = PluginErrorFilePath(doc);
    f.DataFolder = dataFolder_.data();
    f.ProgramFolder = programFolder_.data();
    f.DbhClassWidthIndex = doc.DbhClassWidthIndex;
    f.DbhPrecision = static_cast<std::uint8_t>(doc.DbhPrecision & 0xFF);
    f.OddClassBound = doc.OddDbhClassLowerBound;
    f.EvenClassBound = doc.EvenDbhClassLowerBound;
    f.BatchJob = &BatchJob;
    f.TemplateIdentifier = templateId_.data();
    f.EmptyText368 = f.EmptyText968 = "";
    f.StoredFileName = storedFileName_.data();
    f.DefaultSpecies = Keep(doc.DefaultSpecies);
    speciesGroups_.assign(doc.SpeciesGroup.begin(), doc.SpeciesGroup.end());
    f.SpeciesGroups = speciesGroups_.data();
    f.TreeCategoryANames = Handles(categoryA_, doc.TreeCategoryANames);
    f.TreeCategoryBNames = Handles(categoryB_, doc.TreeCategoryBNames);
    f.SpeciesCodes = Handles(speciesCodes_, doc.SpeciesCodes);
    f.GroupNames = Handles(groupNames_, doc.GroupNames);
    f.ProductNames = Handles(productNames_, doc.ProductNames);
    f.ProductCodes = Handles(productCodes_, doc.ProductCodes);
    f.SpeciesNames = Handles(speciesNames_, doc.SpeciesLongNames);
    // The per-group texts: the group's names of products 1 to 4 (480-504),
    // the default log-grade names and codes (512, 520), then the product
    // code, grade code, grade name and grade kind lists (528-552, again at
    // 912-936) and the four texts of the end of the group block (816-840).
    const std::array<const std::array<std::string, kGroupTextCapacity>*, 12> groupTexts = {
        &doc.GroupTexts1, &doc.GroupTexts2, &doc.GroupTexts3, &doc.GroupTexts4,  &doc.GroupTexts5,  &doc.GroupTexts6,
        &doc.GroupTexts7, &doc.GroupTexts8, &doc.GroupTexts9, &doc.GroupTexts10, &doc.GroupTexts11, &doc.GroupTexts12};
    const QvString* group[12];
    for (std::size_t k = 0; k < groupTexts.size(); ++k) group[k] = Handles(groupTexts_[k], *groupTexts[k]);
    for (std::size_t k = 0; k < 4; ++k) f.GroupTables[k] = group[k];
    f.GroupTables[4] = Handles(gradeNames_, doc.GradeNames);
    f.GroupTables[5] = Handles(gradeCodes_, doc.GradeCodes);
    const QvString* lists[4] = {group[4], group[6], group[5], group[7]};
    for (std::size_t k = 0; k < 4; ++k) f.GroupTables[6 + k] = f.DocumentTables[38 + k] = lists[k];
    for (std::size_t k = 0; k < 4; ++k) f.DocumentTables[26 + k] = group[8 + k];
    // The stand descriptor's key column and three value columns (bytes
    // 608-632), then the tract polygon (640), then the names of groupings
    // A to E (688-720).
    const std::string* descriptor[4] = {&doc.DescriptorHeader, &doc.DescriptorRows[0], &doc.DescriptorRows[1],
                                        &doc.DescriptorRows[2]};
    descriptor_.clear();
    for (const std::string* text : descriptor) descriptor_.push_back(QvString{text->c_str()});
    for (std::size_t k = 0; k < 4; ++k) f.DocumentTables[k] = &descriptor_[k];
    f.DocumentTables[4] = &doc.TractPolygon;
    const std::array<const std::array<std::string, kGroupingNameCapacity>*, 5> groupings = {
        &doc.GroupingNamesA, &doc.GroupingNamesB, &doc.GroupingNamesC, &doc.GroupingNamesD, &doc.GroupingNamesE};
    const std::array<const std::array<std::int16_t, kGroupCapacity>*, 5> groupingOfGroup = {
        &doc.GroupingOfGroupA, &doc.GroupingOfGroupB, &doc.GroupingOfGroupC, &doc.GroupingOfGroupD,
        &doc.GroupingOfGroupE};
    for (std::size_t k = 0; k < groupings.size(); ++k) {
        f.DocumentTables[10 + k] = Handles(groupingNames_[k], *groupings[k]);
        f.DocumentTables[15 + k] = groupingOfGroup[k]->data();
    }
    // The groupings' sizes (768); the five expanded site-index functions as
    // coefficients, names and their two codes (776-800); the grade flags
    // (808); the pair lists (848-872); each species' stem-profile and volume
    // function (880, 888); the site-index form and function names (896, 904).
    f.DocumentTables[20] = doc.ComputeOptionWords.data();
    f.DocumentTables[21] = doc.SiteIndexFunctionCoefficients.data();
    f.DocumentTables[22] = Handles(siteIndexTableNames_, doc.ExpandedSiteIndexFunctionNames);
    f.DocumentTables[23] = doc.SiteIndexFunctionCodes1.data();
    f.DocumentTables[24] = doc.SiteIndexFunctionCodes2.data();
    f.DocumentTables[25] = Handles(gradeFlags_, doc.GradeFlags);
    const std::array<const std::array<std::string, kPairListCapacity>*, 4> pairs = {
        &doc.PairListA1, &doc.PairListA2, &doc.PairListB1, &doc.PairListB2};
    for (std::size_t k = 0; k < pairs.size(); ++k) f.DocumentTables[30 + k] = Handles(pairLists_[k], *pairs[k]);
    f.DocumentTables[34] = doc.SpeciesFunction.data();
    f.DocumentTables[35] = doc.SpeciesVolumeFunctions.data();
    f.DocumentTables[36] = Handles(siteIndexFormNames_, doc.SiteIndexFunctionNames);
    f.DocumentTables[37] = Handles(functionNames_, doc.FunctionNames);
    // The default tree product index is a byte inside the slot at 672.
    reinterpret_cast<std::uint8_t*>(&f)[kDefaultProductByte] = static_cast<std::uint8_t>(doc.DefaultProduct & 0xFF);
    for (int k = 0; k < 4; ++k) f.StratumLists[k] = &PluginData.Lists[k];
    capacities_.fill(0);
    InitPluginCapacities(capacities_.data());
    f.Capacities = capacities_.data();
    f.Minus1 = -1;
    f.SiteIndexForm = doc.SiteIndexFunction;
    f.SiteIndexBaseAge = doc.SiteIndexAge;
    f.SiteIndexSpecies = Keep(doc.SiteIndexSpecies);
    f.SiteIndexCoefficients[0] = doc.SiteIndexB;
    f.SiteIndexCoefficients[1] = doc.SiteIndexC;
    f.SiteIndexCoefficients[2] = doc.SiteIndexD;
}

void PluginRecordSet::FillCruiseParams(const CQuorvelDoc& doc) {
    PluginCruiseParams& c = CruiseParams;
    c.MeasurementSystem = MeasurementSystem == 1 ? 1 : 0;
    c.CruiseType = doc.CruiseType;
    c.MainIsPoint = doc.CruiseType == CruiseTypePoint || doc.CruiseType == CruiseTypeDoublePoint ? 1 : 0;
    c.MainPlotSize = c.MainIsPoint ? Baf(doc.DefaultPlotSize) : Area(doc.DefaultPlotSize);
    c.PulpwoodPlotType = doc.DefaultPwPlotKind;
    c.PulpwoodPlotSize = doc.DefaultPwPlotKind != 0 ? Baf(doc.DefaultPwPlotSize) : Area(doc.DefaultPwPlotSize);
    c.ReproPlotSize = Area(doc.DefaultReproPlotSize);
    c.SubMerchSampling = doc.DefaultSubmerchPlotSize > kPlotAreaLimit ? 1 : 0;
    c.SubMerchPlotSize = Area(doc.DefaultSubmerchPlotSize);
    c.SeparatePulpwoodPlot = doc.UseSeparatePwPlot;
    c.GrowthInterval = doc.DefaultGrowthInterval;
    c.SubMerchPlotCount = doc.SubmerchPlotCount;
    c.ReproPlotCount = doc.ReproPlotCount;
    c.FormClassInsideBark = doc.FormClassIsInsideBark;
    c.DataEntryFormIndex = doc.EntryFormLayout;
    c.CumulativeFormIndex = kCumulativeForm;
    c.PlotCount = static_cast<std::int32_t>(doc.PlotCount);
    c.SpecialConvention = static_cast<std::uint8_t>(doc.SpecialConvention & 0xFF);
    c.SouthernDoyle = static_cast<std::uint8_t>(doc.SouthernDoyle & 0xFF);
    c.CubicRule = static_cast<std::uint8_t>(doc.CubicVolumeRule & 0xFF);
    c.BoardFootRule = static_cast<std::uint8_t>(doc.BoardFootRule & 0xFF);
    c.ScribnerFormula = static_cast<std::uint8_t>(doc.ScribnerApproximation & 0xFF);
    c.HeightsAboveStump = doc.DefaultHeightsAreAboveStump;
    c.CubicSectionLength = Length(doc.CubicBoltLength);
    c.MissingHeightProcedure = doc.MissingHeightProcedure;
    c.MerchHeightAdjustment = doc.MerchHeightAdjustment;
    c.MinTopPulpwoodPiece = Length(doc.LengthSetting);
    c.TrimHandling = static_cast<std::uint8_t>(doc.SawlogTrimDisposition & 0xFF);
    c.PriceFormSwitch = static_cast<std::uint8_t>(doc.OutputOption3 & 0xFF);
    if (MainFrameSettings != nullptr) {
        c.LogsToFeet = static_cast<float>(MainFrameSettings->LogsToFeet);
        c.LogsToFeetMetric = static_cast<float>(MainFrameSettings->LogsToFeetMetric);
        c.MaxLogs = static_cast<std::uint8_t>(MainFrameSettings->MaxLogs & 0xFF);
    }
    c.LogLengthClassWidth = Length(doc.LogLengthClassWidth);
    c.HalfLogLengths = doc.ReportHalfLogLengths;
    c.PlotIdCase = static_cast<std::uint8_t>(doc.PlotIdCase);
    c.StratumIdCase = static_cast<std::uint8_t>(doc.StratumIdCase);
    c.DefaultTreeFrequency = doc.DefaultTreeCount;
    // The document counts switching modes from 1 (by dbh limit) and 2 (by
    // product); the record takes the same numbers.
    c.PlotSizeSwitching = doc.DefaultNestedSizeCount;
    c.SwitchingByte = doc.NestedSizeOption;
    for (std::size_t k = 0; k < 8; ++k) {
        const bool point = doc.DefaultNestedSizeIsBaf[k] != 0;
        c.SlotKinds[k] = point ? 0 : 1;
        c.Slots[k] = point ? Baf(doc.DefaultNestedSizes[k]) : Area(doc.DefaultNestedSizes[k]);
        c.SlotDbhLimits[k] = Diameter(doc.DefaultNestedSizeLimits[k]);
    }
}

void PluginRecordSet::FillRunOptions(const CQuorvelDoc& doc) {
    // The years a growth run projects, not the increment cores' interval
    // that the cruise parameters carry.
    RunOptions.GrowthInterval = doc.GrowthProjectionInterval;
    RunOptions.ValueAppraisal = doc.DoValueAppraisal;
    RunOptions.ReportSwitches = doc.ReportWord;
    RunOptions.HeightsAboveStump = doc.DefaultHeightsAreAboveStump;
    RunOptions.CountOneWithDbh = doc.DefaultSetCountToOne;
}
