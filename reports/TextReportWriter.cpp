#include "reports/TextReportWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "core/TextFields.h"
#include "document/model/CustomReportDesign.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "reports/CompilationReport.h"
#include "reports/DbhClassTables.h"
#include "reports/ExecutiveSummary.h"
#include "reports/ReportOutput.h"
#include "reports/TreeAverageTable.h"

namespace {

std::string Trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

template <std::size_t N>
std::string Entry(const std::array<std::string, N>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < N ? list[static_cast<std::size_t>(i)] : std::string();
}

void SetProductClassLabel(ReportContext& ctx, std::size_t i, const std::string& name) {
    ctx.ProductClassLabel[i] = PadStringToWidth(name, 12, '.');
    ctx.ProductClassColumnName[i] = PadStringToWidth(name, 10, ' ');
}

// The labels of the run: product class names padded with periods to 12
// and with blanks to 10, the default grade names padded with blanks to 10.
void FillLabels(const CQuorvelDoc& doc, ReportContext& ctx) {
    for (std::size_t i = 0; i < ctx.ProductClassLabel.size(); ++i)
        SetProductClassLabel(ctx, i, Trimmed(Entry(doc.ProductNames, static_cast<int>(i))));
    for (std::size_t i = 0; i < ctx.GradeColumnName.size(); ++i)
        ctx.GradeColumnName[i] = PadStringToWidth(Trimmed(Entry(doc.GradeNames, static_cast<int>(i))), 10, ' ');
}

}  // namespace

void ApplyGroupNames(ReportContext& ctx, const std::string (&productNames)[4], const std::string& gradeNames) {
    for (std::size_t c = 0; c < 4; ++c) {
        const std::string name = Trimmed(productNames[c]);
        if (!name.empty()) SetProductClassLabel(ctx, c + 1, name);
    }
    std::vector<std::string> grades;
    SplitTabbedText(gradeNames, grades);
    for (std::size_t k = 0; k < grades.size() && k < ctx.GradeColumnName.size(); ++k) {
        std::string name;
        for (char ch : grades[k])
            if (ch != ' ') name += ch;
        if (!name.empty()) ctx.GradeColumnName[k] = PadStringToWidth(name, 10, ' ');
    }
}

namespace {

// The labels of one group's tables: the run's labels, with the group's own
// product class and grade names where it has them.
void FillGroupLabels(const CQuorvelDoc& doc, int g, ReportContext& ctx) {
    FillLabels(doc, ctx);
    if (g < 0 || static_cast<std::size_t>(g) >= doc.GroupTexts1.size()) return;
    const std::size_t i = static_cast<std::size_t>(g);
    const std::string names[4] = {doc.GroupTexts1[i], doc.GroupTexts2[i], doc.GroupTexts3[i], doc.GroupTexts4[i]};
    ApplyGroupNames(ctx, names, doc.GroupTexts6[i]);
}

// The report settings of the document.
void FillReportOptions(const CQuorvelDoc& doc, ReportContext& ctx) {
    ctx.TractName = doc.TractId;
    ctx.VolumeSuppressionMask = doc.SuppressionWord;
    // Stumpage value tables need appraised values.
    ctx.ValueAppraisal = RunValueAppraisal(doc);
    ctx.PrintEachStratum = 0;
    ctx.PrintReproductionReport = doc.PrintReproductionReport;
    ctx.PrintSubMerchantableReport = doc.PrintSubmerchReport;
    ctx.PrintCullTreeTables = doc.PrintCullTreeStandTables;
    ctx.PrintTreeLengthTables = doc.PrintTreeLengthsByProduct;
    // Spreadsheet and classic styles: total volumes, per-area volumes, total
    // stumpage values, per-area stumpage values.
    ctx.PrintTotalVolumeRows = doc.SheetStyleDbhTables[0];
    ctx.PrintUnitAreaVolumeRows = doc.SheetStyleDbhTables[1];
    ctx.PrintTotalValueRows = doc.SheetStyleDbhTables[2];
    ctx.PrintUnitAreaValueRows = doc.SheetStyleDbhTables[3];
    ctx.PrintTotalProductClassTables = doc.ClassicStyleDbhTables[0];
    ctx.PrintUnitAreaProductClassTables = doc.ClassicStyleDbhTables[1];
    ctx.PrintTotalValueTable = doc.ClassicStyleDbhTables[2];
    ctx.PrintUnitAreaValueTable = doc.ClassicStyleDbhTables[3];
    for (std::size_t k = 0; k < ctx.VolumeUnitTable.size(); ++k) {
        ctx.VolumeUnitTable[k].Print = doc.PrintTable[k];
        ctx.VolumeUnitTable[k].SawlogUnit = static_cast<std::int16_t>(doc.TableSawVolumeUnit[k]);
        ctx.VolumeUnitTable[k].PulpwoodUnit = static_cast<std::int16_t>(doc.TablePulpVolumeUnit[k]);
    }
}

}  // namespace

CruiseInformation MakeCruiseInformation(const CQuorvelDoc& doc, const CCruiseCalc& calc) {
    CruiseInformation info;
    info.CruiseDate = doc.CruiseDate;
    // The plots of the run carry their size (basal area factor of a point
    // cruise); the cruise parameters' size stands in when none was read.
    info.PlotSize = calc.PlotSize > 0.0f ? calc.PlotSize : doc.DefaultPlotSize;
    // A cruise of mixed sizes (factors) names them, or their range.
    const int kept = static_cast<int>(std::size(calc.PlotSizesRead));
    if (calc.PlotSizesSeen > kept) {
        info.MixedPlotSizes = {calc.SmallestPlotSizeRead, calc.LargestPlotSizeRead};
        info.MixedPlotSizeRange = true;
    } else if (calc.PlotSizesSeen > 1) {
        info.MixedPlotSizes.assign(calc.PlotSizesRead, calc.PlotSizesRead + calc.PlotSizesSeen);
    }
    info.CumulativeDataEntry = calc.DataEntryFormIndex == calc.CumulativeFormIndex;
    info.ExpansionPlotArea = info.PlotSize;
    if (info.CumulativeDataEntry && calc.PlotKind == 0)
        info.ExpansionPlotArea = info.PlotSize * std::max(calc.CumulativeTallyPlotCount, 1);
    info.SeparatePulpwoodPlot = doc.UseSeparatePwPlot != 0;
    info.PulpwoodPlotType = doc.DefaultPwPlotKind;
    info.PulpwoodPlotSize = doc.DefaultPwPlotSize;
    info.ReproPlotSize = calc.ReproPlotSize > 0.0f ? calc.ReproPlotSize : doc.DefaultReproPlotSize;
    info.ReproPlotCount = doc.ReproPlotCount;
    info.FormClassInsideBark = doc.FormClassIsInsideBark != 0;
    info.StratumPlotCount = std::max(calc.CumulativeTallyPlotCount, 1);
    info.PlotsRead = calc.NumberOfPlots;
    info.VolumePointsRead = calc.VolumePointTotal;
    info.CountPointsRead = calc.CountPointTotal;
    info.Cruisers = doc.Cruisers;
    info.TractLocation = doc.TractLocation;
    info.TractOwners = doc.TractOwners;
    info.OtherTractInfo = doc.OtherTractInfo;
    info.CustomFieldsInUse = doc.CustomTractFieldsDefined != 0;
    if (info.CustomFieldsInUse) {
        for (std::size_t i = 0; i < doc.CustomTractFieldNames.size(); ++i) {
            CustomFieldEntry field;
            field.Name = doc.CustomTractFieldNames[i];
            field.Print = doc.CustomTractFieldInUse[i] != 0;
            field.StoredType = doc.CustomTractFieldTypes[i] & 0xFF;
            field.Decimals = doc.CustomTractDecimals[i];
            field.Number = doc.CustomTractValues[i];
            field.Text = doc.CustomTractTexts[i];
            field.ListIndex = doc.CustomTractBytes[i];
            info.CustomFields.push_back(std::move(field));
        }
    }
    info.PrintSiteIndexReport = doc.PrintSiteIndexReport != 0 && !calc.OptionalReportsSuppressed;
    SiteIndexSummary& site = info.SiteIndex;
    site.Status = calc.SiteIndexStatus;
    site.SpeciesCode = calc.SiteIndexSpeciesCode;
    site.SpeciesName = calc.SiteIndexSpeciesName;
    site.BaseAge = calc.SiteIndexBaseAge;
    site.SiteTreeCount = calc.SiteTreeCount;
    if (calc.SiteTreeCount > 0.0f) {
        // The site index estimate has left the site trees' means in the sums.
        site.AverageAge = calc.SiteTreeAgeSum;
        site.AverageHeight = calc.SiteTreeHeightSum;
    }
    site.Estimate = calc.SiteIndex;
    return info;
}

MerchandisingSpecs MakeMerchandisingSpecs(const CQuorvelDoc& doc, int g) {
    MerchandisingSpecs specs;
    if (g < 0 || g >= static_cast<int>(doc.CalculatePulpwood.size())) return specs;
    const std::size_t i = static_cast<std::size_t>(g);
    // Product classes 1 to 4: pulpwood, chip-n-saw or tie, peeler, sawlog.
    const int enabled[4] = {doc.CalculatePulpwood[i], doc.CalculateCsOrTie[i], doc.CalculatePeeler[i],
                            doc.CalculateSawlog[i]};
    const float threshold[4] = {doc.PulpwoodThresholdDbh[i], doc.CsOrTieThresholdDbh[i], doc.PeelerThresholdDbh[i],
                                doc.SawlogThresholdDbh[i]};
    const float top[4] = {doc.PulpwoodMinTopDiameter[i], doc.CsOrTieMinTopDiameter[i], doc.PeelerMinTopDiameter[i],
                          doc.SawlogMinTopDiameter[i]};
    const float length[4] = {doc.PulpwoodBoltLength[i], doc.CsOrTieLogLength[i], doc.PeelerLogLength[i],
                             doc.SawlogLogLength[i]};
    const float maxEnd[4] = {doc.PulpwoodMaxEndDiameter[i], doc.CsOrTieMaxEndDiameter[i],
                             doc.PeelerMaxEndDiameter[i], doc.SawlogMaxEndDiameter[i]};
    const float price[4] = {doc.PulpwoodPrice[i], doc.CsOrTiePrice[i], doc.PeelerPrice[i], doc.SawlogPrice[i]};
    const int unit[4] = {doc.PulpwoodPriceUnit[i], doc.CsOrTiePriceUnit[i], doc.PeelerPriceUnit[i],
                         doc.SawlogPriceUnit[i]};
    for (int c = 0; c < 4; ++c) {
        specs.Enabled[c] = enabled[c] & 1;
        specs.MinimumDbh[c] = threshold[c];
        specs.TopDiameter[c] = top[c];
        specs.LogLength[c] = length[c];
        specs.MaxEndDiameter[c] = maxEnd[c];
        specs.StumpagePrice[c] = price[c];
        specs.PriceUnitCode[c] = unit[c];
        specs.ValueUnitName[c] = Trimmed(Entry(doc.PriceUnitNames, unit[c])).substr(0, 35);
    }
    specs.MeasurementTopDiameter = doc.HeightRecordTopDiameter[i];
    return specs;
}

TextReportWriter::TextReportWriter(const ReportSuppressions& suppressions)
    : stats_(std::make_unique<ReportStatistics>()), base_(suppressions), run_(suppressions) {
    ctx_.Stats = stats_.get();
}

TextReportWriter::~TextReportWriter() = default;

void TextReportWriter::BeginStratum(CQuorvelDoc& doc, CCruiseCalc& calc) {
    run_ = base_;
    FillLabels(doc, ctx_);
    runProductLabels_ = ctx_.ProductClassLabel;
    runProductColumns_ = ctx_.ProductClassColumnName;
    runGradeColumns_ = ctx_.GradeColumnName;
    FillReportOptions(doc, ctx_);
    // The grade reports as the compilation took them.
    ctx_.PrintGradeVolumeByProduct = calc.PrintGradeVolumeByProduct;
    ctx_.PrintUnitAreaGradeReport = calc.PrintUnitAreaGradeReport;
    ctx_.PrintTotalTractGradeReport = calc.PrintTotalTractGradeReport;
    FillReportContext(calc, ctx_);
    ctx_.GrowthProjectionRun = calc.ProjectionRun;
    ctx_.GrowBackwards = calc.ProjectBackward;
    ctx_.TableCounter = 0;
    logDistribution_ = doc.PrintLogDistributionTable != 0;
    heightRegressionTable_ = doc.PrintHeightRegressionCoefficients != 0;
    ctx_.LogRunError = [&calc](const std::string& text) { calc.LogRunError(text, 0); };
    composite_.MinDbh = static_cast<int>(doc.CompositeTableMinDbh);
    composite_.MaxDbh = static_cast<int>(doc.CompositeTableMaxDbh);
    // The run's class settings: the document's, or the tree average
    // procedure's when it overrides them.
    ctx_.OddDbhClasses = calc.OddClassesForEvenWidth;
    composite_.ClassWidthIndex = calc.DbhClassWidthIndex;
    composite_.OddMidpoints = calc.OddClassesForEvenWidth;
    composite_.PrintMask = doc.SuppressionWord;
    composite_.DbhClassCount = calc.DbhClassCount;
    suppressMessages_ = doc.SuppressMessages;
    documentPath_ = doc.GetPathName();
    LoadCustomReports(doc, calc);
    oddMidpoints_ = calc.OddClassesForEvenWidth;
    if (calc.OptionalReportsSuppressed) {
        // A run for the growth simulator or a batch export: the statistics
        // tables without their sampling errors, sample sizes and raw
        // statistics, and none of the optional tables.
        run_.SampErrorSuppression = run_.SampSizeSuppression = run_.RawStatsSuppression = 1;
        run_.ExecSumSuppression = run_.OnePageExecSum = 0;
        logDistribution_ = heightRegressionTable_ = false;
        ctx_.PrintTreeLengthTables = ctx_.PrintReproductionReport = ctx_.PrintSubMerchantableReport = 0;
        ctx_.PrintCullTreeTables = 0;
        ctx_.PrintTotalVolumeRows = ctx_.PrintUnitAreaVolumeRows = ctx_.PrintTotalValueRows = 0;
        ctx_.PrintUnitAreaValueRows = ctx_.PrintTotalProductClassTables = ctx_.PrintUnitAreaProductClassTables = 0;
        ctx_.PrintTotalValueTable = ctx_.PrintUnitAreaValueTable = 0;
        ctx_.PrintGradeVolumeByProduct = ctx_.PrintUnitAreaGradeReport = ctx_.PrintTotalTractGradeReport = 0;
        for (VolumeUnitTableEntry& e : ctx_.VolumeUnitTable) e.Print = 0;
    }
    if (calc.Settings.HiddenServerRun()) {
        // Nobody reads a hidden server run's report beyond its volumes.
        run_.SampErrorSuppression = run_.SampSizeSuppression = run_.RawStatsSuppression = 1;
        run_.ExecSumSuppression = run_.MerSpecSuppression = 1;
        logDistribution_ = heightRegressionTable_ = false;
        ctx_.PrintTreeLengthTables = ctx_.PrintReproductionReport = ctx_.PrintSubMerchantableReport = 0;
        ctx_.PrintCullTreeTables = 0;
        for (VolumeUnitTableEntry& e : ctx_.VolumeUnitTable) e.Print = 0;
    }
    // A stratum of a tract that prints every stratum opens its tables with
    // its own line of the identification table, so each stratum's pages say
    // which stratum they are.
    if (calc.TractRunStratum != 0 && calc.PrintEachStratum == 1) {
        StratumIdentification row;
        row.PathName = stratumSource_.empty() ? doc.GetPathName() : stratumSource_;
        row.TractName = calc.StratumName;
        row.CruiseDate = doc.CruiseDate;
        row.LandArea = calc.LandArea;
        WriteStratifiedTractIdTable(ctx_, -1, nullptr);
        WriteStratifiedTractIdTable(ctx_, calc.StratumIndex, &row);
        ReportPrintf(ctx_.ReportFile, "\f\n");
    }
}

void TextReportWriter::LoadCustomReports(CQuorvelDoc& doc, CCruiseCalc& calc) {
    doc_ = &doc;
    custom_ = std::make_unique<CustomReports>([&calc](const std::string& text) { calc.LogRunError(text, 0); },
                                              updaterModule_);
    CustomReportSettings& s = custom_->Settings;
    s.CustomReportsOn = calc.CustomReportsOn;
    s.CustomValueColumns = calc.CustomValueColumns;
    s.CustomErrorReport = calc.CustomErrorReport;
    s.CustomDbhTableScope = calc.CustomDbhTableScope;
    s.CustomDbhTablesOn = calc.CustomDbhTablesOn;
    for (int k = 0; k < 2; ++k) {
        s.CustomHeadingLines[static_cast<std::size_t>(k)] = CustomReportHeaderLines(doc)[k];
        s.CustomFootnoteLines[static_cast<std::size_t>(k)] = CustomReportFooterLines(doc)[k];
    }
    for (std::size_t i = 0; i < kCustomReportLines && i < doc.ReportDefinitionNames.size(); ++i) {
        CustomReportLine& line = custom_->Lines[i];
        line.Title = doc.ReportDefinitionNames[i];
        line.Group = static_cast<std::uint16_t>(doc.ReportDefinitionKinds[i]);
        line.GroupRanges = Trimmed(doc.ReportDefinitionLabels[i]);
        line.Variable = doc.ReportDefinitionBytes1[i];
        line.Category = doc.ReportDefinitionBytes2[i];
        line.DbhTableFlag = doc.ReportDefinitionWords[i];
        line.Destination = doc.ReportDefinitionTextsA[i];
        line.FieldList = doc.ReportDefinitionTextsB[i];
    }
    CustomReportTract& t = custom_->Tract;
    const ::CruiseInformation info = MakeCruiseInformation(doc, calc);
    t.SiteIndexSpeciesCode = calc.SiteIndexSpeciesCode;
    t.SiteIndexSpeciesName = calc.SiteIndexSpeciesName;
    t.CruiseDate = doc.CruiseDate;
    t.Cruisers = doc.Cruisers;
    t.TractName = doc.TractId;
    t.TractLocation = doc.TractLocation;
    t.OtherTractInfo = doc.OtherTractInfo;
    t.TractOwner = doc.TractOwners;
    t.TemplateId = doc.DescriptorDataFormat.empty() ? std::string("GENERIC") : doc.DescriptorDataFormat;
    t.CustomFieldsInUse = info.CustomFieldsInUse;
    t.CustomFields = info.CustomFields;
    ExternalUpdateTract& u = t.Update;
    u.RunId = std::to_string(static_cast<unsigned>(doc.SpecialConvention));
    u.ReportConnection = doc.GetReportDatabaseConnectString();
    u.TractName = doc.TractId;
    u.StringOid1 = doc.StringOid1;
    u.StringOid2 = doc.StringOid2;
    u.IntegerOid1 = doc.PlotEntryOption1;
    u.IntegerOid2 = doc.PlotEntryOption2;
    u.TractNameForOid1 = (doc.SplitOptions & 2u) != 0;
    custom_->AllocCustomReportBuffers();
}

void TextReportWriter::AddCustomGroup(const CCruiseCalc& calc, int group) {
    if (!custom_ || custom_->Settings.CustomReportsOn == 0) return;
    CustomGroupResults r;
    r.Stats = stats_.get();
    r.CurrentGroup = group;
    r.DbhClassCount = calc.DbhClassCount;
    const bool cumulative = calc.DataEntryFormIndex == calc.CumulativeFormIndex;
    r.SubMerchDataExist = calc.SubMerchPlotCount > 0 || !cumulative;
    r.ReproDataExist = calc.ReproPlotCount > 0 || !cumulative;
    if (calc.SiteTreeCount > 0.0f) {
        r.SiteTreeAge = calc.SiteTreeAgeSum;
        r.SiteTreeHeight = calc.SiteTreeHeightSum;
    }
    r.SiteIndex = calc.SiteIndex;
    r.SiteIndexStatus = calc.SiteIndexStatus;
    r.SiteIndexBaseAge = calc.SiteIndexBaseAge;
    r.Metric = calc.Settings.Metric();
    custom_->WriteCustomReports(r);
}

void TextReportWriter::EndCustomReports(const CCruiseCalc& calc, double landArea) {
    if (!custom_ || custom_->Settings.CustomReportsOn == 0) return;
    FillReportContext(calc, ctx_);
    ctx_.LandArea = landArea;
    custom_->UpdateExternalDatabase(ctx_);
    // The run clears the dbh flag of the mean dbh lines in the design itself.
    if (doc_ != nullptr)
        for (std::size_t i = 0; i < kCustomReportLines && i < doc_->ReportDefinitionWords.size(); ++i)
            doc_->ReportDefinitionWords[i] = custom_->Lines[i].DbhTableFlag;
    custom_->FreeCustomReportBuffers();
}

void TextReportWriter::AddTreeAverages(const CCruiseCalc& calc) {
    if (treeAverages_ == nullptr) return;
    treeAverages_->DbhClassTally = stats_->DbhClassTally;
    treeAverages_->StratumMeans = stats_->StratumMeans;
    // The tallied trees of the group (of the tract in its tables).
    treeAverages_->SampleTreeCounts = calc.ClassProductCounts;
    treeAverages_->GroupName = calc.SpeciesGroupName;
    treeAverages_->WriteGroupAverages(calc.DbhClassWidthIndex, oddMidpoints_);
    treeAverages_->LandArea = ctx_.LandArea;
}

void TextReportWriter::BeginStratifiedCustomReports(const CCruiseCalc& calc) {
    if (!custom_) return;
    // The design of the last stratum document, under the tract's own switch.
    CustomReportSettings& s = custom_->Settings;
    s.CustomReportsOn = calc.CustomReportsOn;
    s.CustomValueColumns = calc.CustomValueColumns;
    s.CustomErrorReport = calc.CustomErrorReport;
    s.CustomDbhTableScope = calc.CustomDbhTableScope;
    s.CustomDbhTablesOn = calc.CustomDbhTablesOn;
    custom_->AllocCustomReportBuffers();
}

void TextReportWriter::StratifiedCustomReportGroup(const CCruiseCalc& calc, int group) {
    AddCustomGroup(calc, group);
}

void TextReportWriter::StratifiedCustomReports(const CCruiseCalc& calc) { EndCustomReports(calc, calc.TractArea); }

void TextReportWriter::CruiseInformation(CQuorvelDoc& doc, CCruiseCalc& calc) {
    FillReportContext(calc, ctx_);
    if (ctx_.TractRunStratum != 0 && ctx_.PrintEachStratum != 1) return;
    WriteCruiseInformation(ctx_, MakeCruiseInformation(doc, calc));
}

void TextReportWriter::GroupTables(CQuorvelDoc& doc, CCruiseCalc& calc, int g, int passIndex) {
    if (ctx_.TractRunStratum != 0 && ctx_.PrintEachStratum != 1) return;
    FillReportContext(calc, ctx_);
    FillReportStatistics(calc, *stats_);
    // The combined run's trees keep their own groups' specifications, so
    // its single group has none to print.
    if (calc.CombineGroupsRun == 0) {
        FillGroupLabels(doc, g, ctx_);
        if (run_.MerSpecSuppression == 0) WriteMerchandisingSpecs(ctx_, MakeMerchandisingSpecs(doc, g));
    }

    if (calc.PlotCount < 3.0) {
        // Too few samples for sampling errors: said once, on the first pass
        // of an ordinary run.
        if (passIndex == 1 && ctx_.TractRunStratum == 0 && run_.SampErrorSuppression == 0 &&
            doc.SuppressMessages == 0) {
            ++fewSamplesMessages_;
            QuietMessageBox(
                "Fewer then 3 plots/points have been measured. Sampling errors and required sample sizes will not "
                "be printed");
        }
        if (run_.ExecSumSuppression == 0) WriteExecutiveSummary(ctx_, 0, 0, 0, run_.OnePageExecSum);
        WriteGradeVolumeSummary(ctx_, 0, 0, 0, 1);
    } else {
        const int errors = run_.SampErrorSuppression == 0 ? 1 : 0;
        const int sizes = run_.SampSizeSuppression == 0 ? 1 : 0;
        const int raw = run_.RawStatsSuppression == 0 ? 1 : 0;
        if (run_.ExecSumSuppression == 0) WriteExecutiveSummary(ctx_, errors, sizes, raw, run_.OnePageExecSum);
        WriteGradeVolumeSummary(ctx_, errors, sizes, raw, 1);
    }
    if (ctx_.TractRunStratum == 0) AddTreeAverages(calc);
    if (ctx_.CruiseMethod <= 3) WriteDbhClassTables(ctx_, logDistribution_);
    AddCustomGroup(calc, g);
    // The group's own names label its tables only.
    if (calc.CombineGroupsRun == 0) FillLabels(doc, ctx_);
}

void TextReportWriter::CompositeStandTables(const CCruiseCalc& calc, double landArea, const std::string& path,
                                            bool wholeTract) {
    if (calc.SharedTempFile == nullptr) return;
    composite_.LandArea = landArea;
    const auto& counts = calc.EnabledProductClassCounts[wholeTract ? CCruiseCalc::kLifeProductCounts
                                                                   : CCruiseCalc::kStratumProductCounts];
    for (int c = 0; c < 4; ++c) composite_.ProductGroupCounts[c] = counts[c];
    // The untitled forms of the file go to Txt_Output, which is made ready
    // before every write whichever form this one takes.
    std::error_code made;
    if (!DocumentRoot.empty()) std::filesystem::create_directories(DocumentRoot + "/Txt_Output", made);
    const UserFileResult written = WriteCompositeStandTables(calc.SharedTempFile, composite_, path);
    if (!written.Ok()) {
        if (suppressMessages_ == 0) ShowWriteFailure(written, kMsgCompositeFileNotCreated, kMsgCompositeFileNotCreated);
        return;
    }
    if (suppressMessages_ == 0)
        QuietMessageBox(
            "The species composite stand tables have been placed in the ascii text file \n\n  " + path +
            "\n\nReformat the tables in your word processor, or spread sheet program as required. Quorvel cannot "
            "print the tables because the width of the output can exceed the standard print format width. The file "
            "is designed to be easily imported into a spread sheet, so it looks a bit strange Import the file into "
            "the spread sheet as a space delimited ascii text file.");
}

void TextReportWriter::EndStratum(CQuorvelDoc& /*doc*/, CCruiseCalc& calc) {
    // An ordinary run's composite tables; a tract run writes the tract's.
    if (ctx_.TractRunStratum == 0)
        CompositeStandTables(calc, calc.LandArea,
                             CompositeStandTablePath(documentPath_, false, DocumentRoot + "/Txt_Output"));
    if (ctx_.TractRunStratum == 0 || ctx_.PrintEachStratum == 1) EndCustomReports(calc, calc.LandArea);
    if (!heightRegressionTable_ || (ctx_.TractRunStratum != 0 && ctx_.PrintEachStratum != 1)) return;
    std::vector<HeightRegressionRow> rows;
    // Only the groups whose check pass gave height samples: the fits mark
    // every other group as not estimable, too.
    auto sampled = [](const std::vector<CCruiseCalc::RegressionSums>& sums, int g) {
        return static_cast<std::size_t>(g) < sums.size() && sums[static_cast<std::size_t>(g)].N > 0.0;
    };
    for (int g = 0; g < CCruiseCalc::kGroups; ++g) {
        if (!sampled(calc.HeightSums, g) && !sampled(calc.PulpwoodHeightSums, g) &&
            !sampled(calc.SawlogHeightSums, g))
            continue;
        const unsigned char states[3] = {calc.HeightModelState[g], calc.PulpwoodHeightModelState[g],
                                         calc.SawlogHeightModelState[g]};
        HeightRegressionRow row;
        row.GroupName = calc.GroupNames[g];
        const float(*models[3])[2] = {calc.HeightModel, calc.PulpwoodHeightModel, calc.SawlogHeightModel};
        for (int k = 0; k < 3; ++k) {
            row.Fitted[k] = states[k] == 3;
            row.A[k] = models[k][g][0];
            row.B[k] = models[k][g][1];
        }
        rows.push_back(std::move(row));
    }
    WriteHeightRegressionTable(ctx_, rows);
}
