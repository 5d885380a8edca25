// Reset of the cruise document to an empty cruise.
#include <string>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "document/model/BuiltinFunctions.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"

namespace {

constexpr const char* kUnknownWord = "Unknown";

// English values of the unit-dependent defaults, and the round metric values
// that a metric user gets (stored converted to English without rounding).
constexpr double kPlotSizeAcres[4] = {0.2, 0.1, 0.05, 0.01};
constexpr double kPlotSizeHectares[4] = {0.075, 0.0375, 0.01875, 0.00375};
constexpr float kNestedLimitsInches[8] = {0, 0, 4.6f, 7.6f, 8.6f, 15.6f, 15.6f, 15.6f};
constexpr float kNestedLimitsCentimetres[8] = {0, 0, 11.6f, 19.6f, 22.6f, 39.6f, 39.6f, 39.6f};

}  // namespace

void CQuorvelDoc::ResetDocumentDefaults(int recreateFiles) {
    const bool recreate = recreateFiles == 1;
    const bool metric = MeasurementSystem == 1;

    // Current plot and stratum state.
    RedirectShortSawlogToPulpwood = 0;
    SplitCustomField = 0;
    NestedSizeCount = 0;
    GpsVisitType = 0;
    PreservedSettingsBlock = PreservedSettingsRecord{};
    PreservedSettingsBlock.NumbersA = {0xFFFF, 0, 0, 0xFFFF};
    PreservedSettingsBlock.NumbersB = {0xFFFF, 0, 0, 0x10002, 0x10004, 0, 0, 0, 0, 0};

    // Extra tree and plot values kept from the last loaded file belong to it.
    TreeExtrasByPage.clear();
    PlotExtrasByPlot.clear();

    // 2-3. Tract polygon and descriptor table.
    TractPolygon.clear();
    DescriptorHeader =
        "Login\tPassword\tOwner\tProperty\tForest\tCompartment\tTract\tStand\tTemplateID\t"
        "Directives\tActions\tDataFormat\t";
    DescriptorRows.fill(std::string(12, '\t'));
    DescriptorDataFormat = "GENERIC";

    // Default log lengths, also for the quick-grade codes.
    DefaultLogLengthFeet = 16.0f;
    DefaultLogLengthDecimetres = 50.0f;
    if (!workingCopy_) {
        QuickGradeLogLengthFeet = DefaultLogLengthFeet;
        QuickGradeLogLengthDecimetres = DefaultLogLengthDecimetres;
    }

    // Batch job state; SuppressMessages belongs to the running batch.
    BatchJobText1.clear();
    BatchJobText2.clear();
    BatchJobText3.clear();
    BatchJobText4.clear();
    BatchJobText5.clear();
    BatchJobNumber = static_cast<std::int16_t>(0x8000);
    BatchJobWord = 0;

    // Entry options.
    CustomDataWritePos = 0;
    DefaultSetCountToOne = 0;
    DefaultHeightsAreAboveStump = 0;
    RequiredInputFields = 0;
    PlotIdCase = 0;
    StratumIdCase = 0;
    NewPlotClearsIdentity = 1;
    PrintLogDistributionTable = 0;
    MissingHeightProcedure = 0;
    MerchHeightAdjustment = 0;
    PrintHeightRegressionCoefficients = 0;
    CubicVolumeRule = 0;
    BoardFootRule = 0;
    ScribnerApproximation = 0;
    CubicBoltLength = 4.0f;

    // Computation and unit state.
    SawlogTrimDisposition = 0;
    TemplatePath.clear();
    NoMarginalTotalAdjustment = 0;
    UseHmForHtIfTop0 = 1;
    SouthernDoyle = 1;
    DefectOptions = 0;
    ConvertingUnits = 0;
    CountryCode = 0;
    SuppressEnglishVolumeUnits = SuppressEnglishVUs;
    SourceUnitSystem = MeasurementSystem;
    StratumAcres = 0.0;
    StratumAcresAlt = 0.0;
    RemoveStrataListOnNew = 0;

    // 7, 9. Run files; a stratification run keeps the files of the run, and
    // a working copy has none.
    bool runFilesFailed = false;
    if (recreate && MultiDocumentRun == 0 && !workingCopy_) {
        RunFileFlags = {0, 0};
        runFilesFailed = CreateRunFiles() != 1;
    }

    // Report and save state.
    RunSetting = -1;
    OddDbhClassMidpoints = 0;
    ReportWord = 0;
    OddDbhClassLowerBound = 0;
    EvenDbhClassLowerBound = 0;
    PlotTallies.fill(0);
    PrintTreeLengthsByProduct = 0;
    TreeFieldDesignerOptions = {0, 0, 0};
    RecordTypesInUse = 0;
    SaveFilter = 0;
    DoValueAppraisal = 0;

    // Layouts and capacities.
    EntryFormLayout = 0;
    OnePlotFormLayout = 5;
    GroupCapacity = kGroupCapacity;
    TreeProductCodeCount = kTreeProductCodeCount;
    ProductCapacity = kProductCapacity;
    SiteIndexFunctionCapacity = kSiteIndexFunctionCapacity;
    SpeciesCodeCapacity = kSpeciesCodeCapacity;
    PageListCapacity = kPageListCapacity;
    PagesPerPlot = kPagesPerPlot;
    RowsPerPage = kDefaultRowsPerPage;
    FunctionCapacity = kFunctionCapacity;
    ReportDefinitionCapacity = kReportDefinitionCapacity;
    CustomReportListCounts = {2, 2};

    // 12-13. Fresh scratch files and the record sizes. A scratch file that
    // cannot be made leaves the document without open scratch files, so the
    // record operations refuse instead of writing nowhere.
    // OpenScratchFiles reports its own failure.
    bool scratchFailed = false;
    if (recreate) {
        scratchFailed = OpenScratchFiles() != 1;
        ScratchFilesOpen = scratchFailed ? 0 : 1;
        // The stratum records went with the emptied file.
        StratumRecordCount = 0;
    }
    NextPageNumber = 0;
    ComputeRecordSizes();

    // Header tags.
    AcceptedKindTags = {kTagEZQV, kTagEZME, kTagEZEN, kTagCVME, kTagCVEN};
    FileKindTag = metric ? kTagEZME : kTagEZEN;
    VersionTags = {kTagQV08,
                   MakeDocumentTag("QV01"),
                   MakeDocumentTag("QV02"),
                   MakeDocumentTag("QV03"),
                   MakeDocumentTag("QV04"),
                   MakeDocumentTag("QV05"),
                   MakeDocumentTag("QV06"),
                   MakeDocumentTag("QV07")};
    AcceptedVariantTags = {kTagOHAa, MakeDocumentTag("OHAb"), MakeDocumentTag("OHAx"),
                           MakeDocumentTag("OHAy")};
    VariantTag = kTagOHAa;
    DataLevel = 10;
    SettingsLevel = 3;
    DocumentSignature = "OHA Havrel Quorvel Document Version 1.00";

    // Tract and alternate measurement.
    CruiseDate.clear();
    Cruisers.clear();
    TractArea = 1.0;
    OtherTractInfo.clear();
    TractLocation.clear();
    TractId.clear();
    TractOwners.clear();
    StringOid1.clear();
    StringOid2.clear();
    PlotEntryOption1 = 0;
    PlotEntryOption2 = 0;
    AlternateMeasurement = 0;
    AuditorName.clear();
    AltTractText1.clear();
    AltTractInt = 0;
    AltTractText2.clear();
    CruiseDateAlt.clear();
    CruisersAlt.clear();
    TractAreaAlt = 1.0;
    OtherTractInfoAlt.clear();
    TractLocationAlt.clear();
    TractIdAlt.clear();
    TractOwnersAlt.clear();
    AltTractExtraText1.clear();
    AltTractExtraText2.clear();
    AltTractExtraText3.clear();
    CruiserId.clear();
    PlotExtraText4.clear();
    CruiserIdAlt.clear();
    AltExtraText2.clear();
    LatitudeAlt = 0.0;
    LongitudeAlt = 0.0;
    AltExtraText3.clear();
    PlotIdAlt = kUnknownWord;
    AltExtraText1.clear();
    AltExtraInt = 1;
    AltExtraText4.clear();
    StratumIdAlt = kUnknownWord;

    // Cruise parameters.
    ConfidencePercent = 95;
    VolumeByteLow = 1;
    VolumeByteHigh = 0;
    VolumeSwitchA = 1;
    VolumeSwitchB = 1;
    VolumeSwitch = 0;
    PrintCompositeStandTables = 0;
    PrintCullTreeStandTables = 0;
    NumberOfPoints = 0;
    CruiseType = 0;
    OptionFlagA = 1;
    DefaultSpecies = "1";
    DefaultTreeCount = 1;
    DefaultProduct = 0;
    ReproPlotCount = 0;
    SubmerchPlotCount = 0;
    DefaultGrowthInterval = 10;
    // A growth run's intervals start anew with every document.
    GrowthProjectionInterval = 10;
    IncrementCoreInterval = 10;

    // Site index and plot counts.
    SiteIndexSpecies = "1";
    SiteIndexOption = 1;
    SiteIndexAge = 50;
    SiteIndexFunction = 1;
    PlotCount = 0;
    PagesInUse = 0;

    // Report file, custom fields and site-index coefficients.
    ReportOptionYes = 'Y';
    ReportFileName = "TABLES.XXX";
    SheetStyleDbhTables.fill(0);
    ClassicStyleDbhTables.fill(0);
    VolumePointCost = 4.0f;
    CountPointCost = 1.0f;
    DocumentByte = static_cast<std::uint8_t>(MeasurementSystem);
    SpecialConvention = 0;
    CustomTractFieldsDefined = 0;
    CustomPlotFieldsDefined = 0;
    CustomTreeFieldsDefined = 0;
    CustomStratumFieldsDefined = 0;
    LogsToFeetEnabled = 1;
    SiteIndexB = 6.32f;
    SiteIndexC = 1.0f;
    SiteIndexD = 1.0f;
    ExpandedSiteIndexCoefficients.fill(0.0f);
    ExpandedSiteIndexCoefficient6 = 0.0f;
    UseExpandedSiteIndex = 0;
    ExpandedSiteIndexForm = 0;
    ReportHalfLogLengths = 1;

    // Unit-dependent defaults: round numbers in the user's system.
    if (metric) {
        DbhClassWidthIndex = 1;
        DefaultPlotSize = ConvertUnits(kPlotSizeHectares[0], -1, UnitAcreHectare, ToEnglish);
        DefaultPwPlotSize = ConvertUnits(kPlotSizeHectares[1], -1, UnitAcreHectare, ToEnglish);
        DefaultSubmerchPlotSize =
            ConvertUnits(kPlotSizeHectares[2], -1, UnitAcreHectare, ToEnglish);
        DefaultReproPlotSize = ConvertUnitsFloat(static_cast<float>(kPlotSizeHectares[3]), -1,
                                                 UnitAcreHectare, ToEnglish);
        CompositeTableMaxDbh = 75.0f;
        CompositeTableMinDbh = 10.0f;
        LogLengthClassWidth = ConvertUnitsFloat(50.0f, -1, UnitFootDecimetre, ToEnglish);
        TableSawVolumeUnit = {1, 0, 2, 1};
        TablePulpVolumeUnit = {1, 0, 2, 1};
        for (std::size_t i = 0; i < kNestedSizeCapacity; ++i)
            DefaultNestedSizeLimits[i] =
                ConvertUnitsFloat(kNestedLimitsCentimetres[i], -1, UnitInchCentimetre, ToEnglish);
    } else {
        DbhClassWidthIndex = 0;
        DefaultPlotSize = kPlotSizeAcres[0];
        DefaultPwPlotSize = kPlotSizeAcres[1];
        DefaultSubmerchPlotSize = kPlotSizeAcres[2];
        DefaultReproPlotSize = static_cast<float>(kPlotSizeAcres[3]);
        CompositeTableMaxDbh = 30.0f;
        CompositeTableMinDbh = 4.0f;
        LogLengthClassWidth = 16.0f;
        TableSawVolumeUnit = {0, 4, 5, 2};
        TablePulpVolumeUnit = {0, 0, 3, 2};
        for (std::size_t i = 0; i < kNestedSizeCapacity; ++i)
            DefaultNestedSizeLimits[i] = kNestedLimitsInches[i];
    }

    // The dbh-limit set takes the limits; the point rule follows the cruise type.
    DbhLimitPlotSizes.nestedDbhLimit = DefaultNestedSizeLimits;
    PointSizeRule = IsPointCruise() ? 1 : 0;

    // Default tables, then both settings copies.
    InitDocumentTables();
    NewDocumentUnknownStratum = {MeasurementSystem, StratumAreas.front(), StratumPlotSizeList.front()};
    SaveDocumentSettings(0);
    SaveSessionSettings(0);

    // Names of the user volume functions and the imported profiles: tables
    // of the program, which a working copy leaves as they are (other copies
    // and compilations read them meanwhile).
    if (!workingCopy_) {
        LoadProfileStore(*this);
        ScanVolumeEquationNames(*this);
        ScanVolumeTableNames(*this);
        ScanVolumeRatioEquationNames(*this);
        ScanVolumeTariffNames(*this);
    }

    // Say once when the Work folder would not take the run files (a scratch
    // file failure has been reported already); the document still works.
    if (runFilesFailed && !scratchFailed && SuppressMessages == 0)
        QuietMessageBox("The run files of this cruise could not be created in the folder\n" +
                        std::string(BaseFolder.data()) + "/Work");
}
