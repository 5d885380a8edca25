// "&Active Cruise parameters": the cruise method, plot sizes, defaults of new
// trees, the dbh precision and the site index settings. The run check calls
// it too, until a dbh precision is set.
#include "core/QuietMessageBox.h"
#include "core/CruiseCodes.h"
#include "core/StringHelpers.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"

namespace {

constexpr const char* kSwitchingAndMethodChanged =
    "Plot size switching is enabled and the cruise method changed. Verify your plot types and sizes";
constexpr const char* kNoDbhLimitSwitching =
    "Dbh limit plot size switching cannot be used with double point or timber trespass cruises.";
constexpr const char* kNoEnhancedSwitching =
    "Enhanced product plot size switching cannot be used with timber trespass cruises.";
constexpr const char* kDefaultSpeciesMissing =
    "Default species code is not in the code list. Edit the params and correct before creating a plot.";
constexpr unsigned kMsgCountPointsOnePlot = 33070;
constexpr unsigned kMsgCountPlotsOnePlot = 33071;

// Either spreadsheet-style stumpage value table needs the value appraisal.
bool StumpageTablesSelected(const CQuorvelDoc& doc) {
    return doc.SheetStyleDbhTables[2] != 0 || doc.SheetStyleDbhTables[3] != 0;
}

// The cruise parameters the plot-size switching records follow.
struct RecordSources {
    std::uint16_t cruiseType = 0, pwKind = 0, product = 0, treeCount = 0;
    std::int32_t separatePw = 0;
    double plotSize = 0.0, pwSize = 0.0, submerchSize = 0.0;
    float reproSize = 0.0f;
    std::string species;

    static RecordSources Of(const CQuorvelDoc& doc) {
        return {doc.CruiseType,        doc.DefaultPwPlotKind,       doc.DefaultProduct,
                doc.DefaultTreeCount,  doc.UseSeparatePwPlot,       doc.DefaultPlotSize,
                doc.DefaultPwPlotSize, doc.DefaultSubmerchPlotSize, doc.DefaultReproPlotSize,
                doc.DefaultSpecies};
    }
};

// The plot-size switching records follow the cruise's own plot parameters:
// each field of a record takes the parameter it follows when the user
// changed that parameter, and keeps what it holds otherwise. The main slot
// is written with kind 0 for every cruise method, points included, as
// stored documents hold it; a reader applying the record takes a point
// cruise's main kind from the record's cruise type.
void AlignPlotSizeRecord(const RecordSources& was, const RecordSources& now, StratumPlotSizes& record) {
    if (now.cruiseType != was.cruiseType) {
        record.cruiseType = static_cast<std::uint8_t>(now.cruiseType);
        record.mainSlotKind[0] = 0;
    }
    if (now.pwKind != was.pwKind) record.mainSlotKind[1] = static_cast<std::uint8_t>(now.pwKind);
    if (now.submerchSize != was.submerchSize) record.mainSlotKind[2] = 0;
    if (now.reproSize != was.reproSize) record.mainSlotKind[3] = 0;
    if (now.separatePw != was.separatePw) record.useSeparatePwPlot = static_cast<std::uint8_t>(now.separatePw);
    if (now.plotSize != was.plotSize) record.mainSlotSize[0] = now.plotSize;
    if (now.pwSize != was.pwSize) record.mainSlotSize[1] = now.pwSize;
    if (now.submerchSize != was.submerchSize) record.mainSlotSize[2] = now.submerchSize;
    if (now.reproSize != was.reproSize) record.mainSlotSize[3] = static_cast<double>(now.reproSize);
    if (now.species != was.species) record.defaultSpecies = now.species;
    if (now.product != was.product) record.defaultProduct = static_cast<std::uint8_t>(now.product);
    if (now.treeCount != was.treeCount) record.plotFrequency = now.treeCount;
}

}  // namespace

int CQuorvelDoc::EditActiveCruiseParameters() {
    auto& factory = CruiseDialogs().CCruisDlg;
    if (!factory) return 0;
    std::unique_ptr<ICruisDlg> dialog = factory();
    if (StumpageTablesSelected(*this)) DoValueAppraisal = 1;
    ICruisDlg& d = *dialog;
    d.isLocked = SettingsLocked;
    d.noPlots = PlotCount == 0 ? 1 : 0;
    d.plotRecordCount = PlotCount;
    d.singlePlotLayout = OnePlotFormLayout;
    d.useTotalBaInDoubleSampleRegressions = UseTotalBaForDoubleSampling;
    for (std::size_t i = 0; i < d.productDescriptors.size(); ++i) d.productDescriptors[i] = ProductNames[i];
    d.entryFormLayout = EntryFormLayout;
    d.cruiseType = CruiseType;
    d.defaultSpeciesCode = DefaultSpecies;
    d.plotSize = DefaultPlotSize;
    d.defaultTreeCount = DefaultTreeCount;
    d.growthInterval = DefaultGrowthInterval;
    d.sampleUnitCount = NumberOfPoints;
    d.defaultProduct = DefaultProduct;
    d.confidencePercent = ConfidencePercent;
    d.doValueAppraisal = DoValueAppraisal;
    d.reproPlotCount = ReproPlotCount;
    d.submerchPlotCount = SubmerchPlotCount;
    d.reproPlotSize = DefaultReproPlotSize;
    d.submerchPlotSize = static_cast<float>(DefaultSubmerchPlotSize);
    d.dbhPrecisionIndex = static_cast<int>(DbhPrecision) - 1000;
    d.formClassOption = FormClassIsInsideBark;
    d.pulpwoodPlotType = DefaultPwPlotKind;
    d.pulpwoodPlotSize = DefaultPwPlotSize;
    d.usesSeparatePulpwoodSize = UseSeparatePwPlot;
    d.volumePointCost = VolumePointCost;
    d.countPointCost = CountPointCost;
    d.siteIndexSpeciesCode = SiteIndexSpecies;
    d.siteIndexBaseAgeIndex = SiteIndexOption;
    d.siteIndexForm = SiteIndexFunction;
    d.siteIndexCoefficients = {SiteIndexB, SiteIndexC, SiteIndexD};
    d.useExpandedSiteIndex = UseExpandedSiteIndex;
    d.expandedSiteIndexForm = ExpandedSiteIndexForm;
    for (std::size_t i = 0; i < ExpandedSiteIndexCoefficients.size(); ++i)
        d.expandedSiteIndexCoefficients[i] = ExpandedSiteIndexCoefficients[i];
    d.expandedSiteIndexCoefficients[5] = ExpandedSiteIndexCoefficient6;

    const std::uint16_t cruiseTypeBefore = CruiseType;
    const RecordSources sourcesBefore = RecordSources::Of(*this);
    const int result = d.DoModal();
    if (result == static_cast<int>(IDOK)) {
        SetModifiedFlag();
        // Page layout and point costs are fixed once the cruise has plots.
        if (PlotCount == 0) {
            EntryFormLayout = static_cast<std::uint16_t>(d.entryFormLayout);
            const std::uint16_t rows = RowsPerPageForLayout(EntryFormLayout);
            RowsPerPage = rows != 0 ? rows : static_cast<std::uint16_t>(kDefaultRowsPerPage);
            PagesPerPlot = static_cast<std::uint16_t>(kPagesPerPlot);
            CountPointCost = d.countPointCost;
            VolumePointCost = d.volumePointCost;
            ComputeRecordSizes();
        }
        DbhPrecision = static_cast<std::uint16_t>(d.dbhPrecisionIndex + 1000);
        FormClassIsInsideBark = static_cast<std::uint8_t>(d.formClassOption);
        DefaultPwPlotKind = static_cast<std::uint16_t>(d.pulpwoodPlotType);
        UseSeparatePwPlot = d.usesSeparatePulpwoodSize;
        DefaultPwPlotSize = d.pulpwoodPlotSize;
        DefaultPlotSize = d.plotSize;
        NumberOfPoints = static_cast<std::uint16_t>(d.sampleUnitCount);
        CruiseType = static_cast<std::uint16_t>(d.cruiseType);
        if (DefaultNestedSizeCount != 0 && CruiseType != cruiseTypeBefore) AfxMessageBox(kSwitchingAndMethodChanged);
        if (CruiseType >= CruiseTypeDoublePoint) {
            if (DefaultNestedSizeCount == 1) AfxMessageBox(kNoDbhLimitSwitching);
            if (DefaultNestedSizeCount > 1) AfxMessageBox(kNoEnhancedSwitching);
        }
        ConfidencePercent = static_cast<std::uint16_t>(d.confidencePercent);
        DefaultSpecies = d.defaultSpeciesCode;
        RemoveBlanksCommasBars(DefaultSpecies);
        DefaultTreeCount = static_cast<std::uint16_t>(d.defaultTreeCount);
        DefaultProduct = static_cast<std::uint16_t>(d.defaultProduct);
        DoValueAppraisal = d.doValueAppraisal;
        if (StumpageTablesSelected(*this)) DoValueAppraisal = 1;
        DefaultReproPlotSize = d.reproPlotSize;
        ReproPlotCount = static_cast<std::uint16_t>(d.reproPlotCount);
        // The dialog edits the size as a float: one it gives back unchanged keeps the stored double.
        if (d.submerchPlotSize != static_cast<float>(DefaultSubmerchPlotSize))
            DefaultSubmerchPlotSize = static_cast<double>(d.submerchPlotSize);
        SubmerchPlotCount = static_cast<std::int16_t>(d.submerchPlotCount);
        DefaultGrowthInterval = static_cast<std::uint16_t>(d.growthInterval);
        SiteIndexB = d.siteIndexCoefficients[0];
        SiteIndexC = d.siteIndexCoefficients[1];
        SiteIndexD = d.siteIndexCoefficients[2];
        SiteIndexSpecies = d.siteIndexSpeciesCode;
        RemoveBlanksCommasBars(SiteIndexSpecies);
        SiteIndexOption = static_cast<std::uint16_t>(d.siteIndexBaseAgeIndex);
        SiteIndexAge = SiteIndexAgeForOption(SiteIndexOption);
        SiteIndexFunction = static_cast<std::uint16_t>(d.siteIndexForm);
        UseExpandedSiteIndex = d.useExpandedSiteIndex;
        ExpandedSiteIndexForm = static_cast<std::int16_t>(d.expandedSiteIndexForm);
        for (std::size_t i = 0; i < ExpandedSiteIndexCoefficients.size(); ++i)
            ExpandedSiteIndexCoefficients[i] = d.expandedSiteIndexCoefficients[i];
        ExpandedSiteIndexCoefficient6 = d.expandedSiteIndexCoefficients[5];
        const RecordSources sourcesAfter = RecordSources::Of(*this);
        AlignPlotSizeRecord(sourcesBefore, sourcesAfter, DbhLimitPlotSizes);
        AlignPlotSizeRecord(sourcesBefore, sourcesAfter, EnhancedProductPlotSizes);
        SaveDocumentSettings(4);
        SaveSessionSettings(4);
    }

    // Whatever the dialog's end: the checks that keep plot entry possible.
    if (!IsDefaultSpeciesListed()) QuietMessageBox(kDefaultSpeciesMissing);
    if (EntryFormLayout == OnePlotFormLayout)
        QuietMessageBoxId(IsPointCruise() ? kMsgCountPointsOnePlot : kMsgCountPlotsOnePlot);
    if (CruiseType >= CruiseTypeDoublePoint && DefaultNestedSizeCount != 0) {
        QuietMessageBox(kNoDbhLimitSwitching);
        DefaultNestedSizeCount = 0;
    }
    return result;
}
