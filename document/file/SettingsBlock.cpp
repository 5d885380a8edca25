// Blocks 2 to 4 of the document file: the preamble, the document settings
// with the packed flags word that carries the file's two levels, and the
// elements gated by those levels.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/ProgramGlobals.h"
#include "core/CruiseCodes.h"
#include "document/model/BuiltinFunctions.h"
#include "document/model/LoadRepairs.h"
#include "document/file/StoredPasswords.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "core/StringHelpers.h"
#include "platform/Archive.h"

namespace {

[[noreturn]] void Corrupt(const char* what) {
    throw CArchiveException(CArchiveException::badSchema, what);
}

// A count read from the file must fit the table it fills.
void CheckCount(std::uint64_t count, std::uint64_t capacity, const char* what) {
    if (count > capacity) Corrupt(what);
}

// A list of n elements of at least minBytes each cannot be longer than the rest of the stream.
void CheckListLength(const CArchive& ar, std::uint64_t count, std::uint64_t minBytes, const char* what) {
    if (count > ar.RemainingBytes() / minBytes) Corrupt(what);
}

void XOdbcHead(CArchive& ar, OdbcConnectionSettings& s) {
    Transfer(ar, s.DatabaseSystem);
    Transfer(ar, s.Enabled);
    Transfer(ar, s.FullString);
    Transfer(ar, s.UseDsn);
    Transfer(ar, s.Port);
    Transfer(ar, s.LoginType);
    Transfer(ar, s.Reserved1);
    Transfer(ar, s.Reserved2);
    Transfer(ar, s.ReservedText);
    Transfer(ar, s.User);
    // The password itself lives in a private file; the document keeps its reference.
    std::string stored;
    if (ar.IsStoring()) stored = StoredPasswordText(s);
    Transfer(ar, stored);
    for (std::string* t : {&s.Server, &s.Database, &s.Dsn, &s.Driver}) Transfer(ar, *t);
    Transfer(ar, s.ReservedTexts);
    // Resolved once the connection it belongs to is known.
    if (!ar.IsStoring()) {
        RestoreFullConnectionString(s);
        RestorePasswordText(s, stored);
    }
}

// Metric basal-area factors above this value (in English units) are plot areas.
constexpr double kBafThreshold = 1.0 / 3.0;
constexpr double kBafThresholdMetricSource = 0.22956841;

// Element 14: orders 1-2, masks 1-4, orders 3-4, cycle settings 1-8.
template <class S>
void XColumnSettings(CArchive& ar, S& s) {
    Transfer(ar, s.QVColumnOrder);
    Transfer(ar, s.QVSCColumnOrder);
    for (std::uint32_t* v : {&s.QVColumns, &s.QVSCColumns, &s.QVColumns2, &s.QVSCColumns2}) Transfer(ar, *v);
    Transfer(ar, s.QVColumnOrderSMPCYL);
    Transfer(ar, s.QVColumnOrderDBLCYL);
    for (std::uint32_t* v : {&s.QVColumnsSMPCYL, &s.QVColumnsDBLCYL, &s.QVColumnsSMPCYL2,
                             &s.QVColumnsDBLCYL2, &s.QVSMPCYL, &s.QVDBLCYL, &s.QVDoSMPCYL, &s.QVDoDBLCYL})
        Transfer(ar, *v);
}

// Custom field definition entry of the 50 stratum fields.
void XCustomStratumEntry(CArchive& ar, CQuorvelDoc& d, std::size_t i) {
    Transfer(ar, d.CustomStratumLabels[i]);
    Transfer(ar, d.CustomStratumFieldTypes[i]);
    Transfer(ar, d.CustomStratumTexts2[i]);
    Transfer(ar, d.CustomStratumDefaultTexts[i]);
    Transfer(ar, d.CustomStratumFlags1[i]);
    Transfer(ar, d.CustomStratumNumbers1[i]);
    Transfer(ar, d.CustomStratumNumbers2[i]);
    Transfer(ar, d.CustomStratumDefaultValues[i]);
    Transfer(ar, d.CustomStratumDecimals[i]);
    Transfer(ar, d.CustomStratumFlags2[i]);
    Transfer(ar, d.CustomStratumFieldInUse[i]);
    Transfer(ar, d.CustomStratumWords1[i]);
    Transfer(ar, d.CustomStratumWords2[i]);
    Transfer(ar, d.CustomStratumDefaultBytes[i]);
}

// The stratum name rule of the split documents: the first stratum whose
// normalised name equals the split value.
double SplitStratumArea(const CQuorvelDoc& d) {
    for (std::size_t i = 0; i < d.StratumNames.size() && i < d.StratumAreas.size(); ++i) {
        std::string name = d.StratumNames[i];
        NormalizeCodeCase(d.StratumIdCase, name, 2);
        if (name == d.SplitValue)
            return d.StratumAreas[i];
    }
    return d.TractArea;
}

}  // namespace

void CQuorvelDoc::SerializeSettingsBlock(CArchive& ar) {
    const bool storing = ar.IsStoring();
    const bool legacy = !storing && IsLegacyKindLoad();

    // ---- block 2: preamble ----
    if (!legacy) {
        Transfer(ar, SouthernDoyle);
        Transfer(ar, UseHmForHtIfTop0);
        if (storing && TemplatePath.empty()) TemplatePath = GetPathName();
        Transfer(ar, TemplatePath);

        std::uint16_t textCount = kTreeCategoryCapacity;
        Transfer(ar, textCount);
        CheckCount(textCount, kTreeCategoryCapacity, "document text count");
        for (std::uint16_t i = 0; i < textCount; ++i) Transfer(ar, TreeCategoryBNames[i]);

        std::uint16_t trimWord = static_cast<std::uint16_t>((SawlogTrimDisposition & 0x0F) | (1u << 4));
        Transfer(ar, trimWord);
        if (!storing) {
            SawlogTrimDisposition = trimWord & 0x0F;
            FileLayout.GrowthStratumDataFlag = static_cast<std::uint8_t>((trimWord >> 4) & 0x0F);
        }

        std::uint16_t stratumWord = static_cast<std::uint16_t>((CustomStratumFieldsDefined != 0 ? 1 : 0) |
                                                               (RemoveStrataListOnNew != 0 ? 2 : 0));
        Transfer(ar, stratumWord);
        if (!storing) {
            CustomStratumFieldsDefined = stratumWord & 1;
            RemoveStrataListOnNew = (stratumWord >> 1) & 1;
        }
        FileLayout.CustomStratumCount = 0;
        if (CustomStratumFieldsDefined) {
            std::uint16_t n = kCustomStratumFieldCapacity;
            Transfer(ar, n);
            CheckCount(n, kCustomStratumFieldCapacity, "custom stratum definition count");
            for (std::uint16_t i = 0; i < n; ++i) XCustomStratumEntry(ar, *this, i);
            // Fields the file does not define carry no values in it.
            if (!storing)
                for (std::size_t i = n; i < kCustomStratumFieldCapacity; ++i) CustomStratumFieldInUse[i] = 0;
            FileLayout.CustomStratumCount = n;
        }

        Transfer(ar, LengthSetting);
        std::uint16_t volumeRulePresent = 1;
        Transfer(ar, volumeRulePresent);
        if (volumeRulePresent != 0) {
            std::uint16_t ruleWord = static_cast<std::uint16_t>((CubicVolumeRule & 0xFF) |
                                                                ((BoardFootRule & 0x3F) << 8) |
                                                                ((ScribnerApproximation & 0x3) << 14));
            Transfer(ar, ruleWord);
            if (!storing) {
                CubicVolumeRule = static_cast<std::int16_t>(ruleWord & 0xFF);
                BoardFootRule = static_cast<std::int16_t>((ruleWord >> 8) & 0x3F);
                ScribnerApproximation = static_cast<std::int16_t>((ruleWord >> 14) & 0x3);
            }
            Transfer(ar, CubicBoltLength);
        }

        std::uint32_t displayStore = (MainFrameSettings != nullptr && DisplayStore == 1) ? 1 : 0;
        Transfer(ar, displayStore);
        if (displayStore == 1) {
            if (storing) {
                XColumnSettings(ar, *MainFrameSettings);
            } else {
                // Without a main window the stored settings are read and dropped.
                MainFrameDocumentSettings scratch;
                XColumnSettings(ar, MainFrameSettings != nullptr ? *MainFrameSettings : scratch);
            }
        }

        Transfer(ar, PrintHeightRegressionCoefficients);
        Transfer(ar, MissingHeightProcedure);
        Transfer(ar, MerchHeightAdjustment);
        Transfer(ar, PlotIdCase);
        Transfer(ar, StratumIdCase);
        Transfer(ar, RequiredInputFields);

        std::uint16_t labelCounts = (5u << 8) | 5u;
        Transfer(ar, labelCounts);
        const unsigned tractLabels = labelCounts >> 8, plotLabels = labelCounts & 0xFF;
        CheckCount(tractLabels, TractFieldLabels.size(), "tract label count");
        CheckCount(plotLabels, PlotFieldLabels.size(), "plot label count");
        for (unsigned i = 0; i < tractLabels; ++i) Transfer(ar, TractFieldLabels[i]);
        for (unsigned i = 0; i < plotLabels; ++i) Transfer(ar, PlotFieldLabels[i]);

        Transfer(ar, DefaultHeightsAreAboveStump);
        Transfer(ar, DefaultSetCountToOne);
        for (int i = 0; i < 2; ++i) {
            std::uint16_t reserved = 0;
            Transfer(ar, reserved);
        }
        Transfer(ar, DefaultLogLengthFeet);
        Transfer(ar, DefaultLogLengthDecimetres);
        if (!storing) {
            if (DefaultLogLengthFeet < 2.0f) DefaultLogLengthFeet = 16.0f;
            if (DefaultLogLengthDecimetres < 6.0f) DefaultLogLengthDecimetres = 50.0f;
            if (!IsWorkingCopy()) {
                QuickGradeLogLengthFeet = DefaultLogLengthFeet;
                QuickGradeLogLengthDecimetres = DefaultLogLengthDecimetres;
            }
        }
        Transfer(ar, RedirectShortSawlogToPulpwood);

        std::uint16_t groupCount = 2;
        Transfer(ar, groupCount);
        if (groupCount >= 1) {
            XOdbcHead(ar, ExportDbSettings);
            XOdbcHead(ar, ReportDbSettings);
            Transfer(ar, ReportDbSettings.MoreReservedTexts);
        }
        if (groupCount >= 2) XOdbcHead(ar, ImportDbSettings);
        for (int i = 0; i < 32; ++i) {
            std::uint16_t reserved = 0;
            Transfer(ar, reserved);
        }
        Transfer(ar, SplitOptions);
    }

    // ---- block 3: document settings ----
    Transfer(ar, EntryFormLayout);
    std::uint16_t groupDimension = kGroupCapacity;
    Transfer(ar, groupDimension);
    CheckCount(groupDimension, kGroupCapacity, "species-group dimension");
    FileLayout.GroupCount = groupDimension;

    std::array<std::uint16_t, 10> dims{static_cast<std::uint16_t>(kGroupCapacity), PageListCapacity,
                                       PagesPerPlot, RowsPerPage,
                                       static_cast<std::uint16_t>(kFunctionCapacity), PlotRecordSize,
                                       static_cast<std::uint16_t>(kProductCapacity), 6, 5, 0};
    Transfer(ar, dims);
    if (!storing) {
        CheckCount(dims[0], kSpeciesCodeCapacity, "species-code dimension");
        CheckCount(dims[1], kPageListCapacity, "page list dimension");
        CheckCount(dims[2], dims[1], "page slots per plot");
        CheckCount(dims[3], kTreeRowCapacity, "rows per page");
        CheckCount(dims[4], kFunctionCapacity, "function dimension");
        CheckCount(dims[6], kProductCapacity, "product dimension");
        CheckCount(dims[7], kSiteIndexFunctionCapacity, "site index dimension");
        if (dims[3] == 0) Corrupt("rows per page");
        PageListCapacity = dims[1];
        PagesPerPlot = dims[2];
        RowsPerPage = dims[3];
        ComputeRecordSizes();
    }
    FileLayout.Dims = dims;

    double tractArea = TractArea;
    if (storing && SaveFilter == 1 && SplitByPerson <= 0) {
        if (SplitAreaRule == 1)
            tractArea = std::floor(100.0 * SplitFraction * TractArea + 0.5) / 100.0;
        else if (SplitKind == 0 && SplitAreaRule >= 0)
            tractArea = SplitStratumArea(*this);
    }
    Transfer(ar, tractArea);
    if (!storing) TractArea = tractArea;
    Transfer(ar, CruiseDate);
    std::string cruisers = Cruisers;
    if (storing && SaveFilter == 3 && StoreSettingsOnly == 0)
        cruisers = AuditorName.empty() ? std::string("Auditor") : AuditorName;
    Transfer(ar, cruisers);
    if (!storing) Cruisers = cruisers;
    Transfer(ar, OtherTractInfo);
    Transfer(ar, TractLocation);
    Transfer(ar, TractId);
    Transfer(ar, TractOwners);
    Transfer(ar, DefaultPlotSize);
    Transfer(ar, CruiseOptionWord);
    Transfer(ar, CruiseType);
    Transfer(ar, ConfidencePercent);
    Transfer(ar, DefaultSpecies);
    Transfer(ar, DefaultTreeCount);
    Transfer(ar, DefaultProduct);
    if (!storing && LoadedVersionAtMost(VersionTags[7]) && DefaultProduct > 4) DefaultProduct = 0;
    Transfer(ar, DefaultReproPlotSize);
    Transfer(ar, DefaultGrowthInterval);
    Transfer(ar, SiteIndexFunction);
    Transfer(ar, SiteIndexB);
    Transfer(ar, SiteIndexC);
    Transfer(ar, SiteIndexD);
    Transfer(ar, SiteIndexSpecies);
    Transfer(ar, SiteIndexOption);
    Transfer(ar, SiteIndexAge);

    // Counts: zero in a template, scaled in a filtered store.
    std::uint16_t reproCount = ReproPlotCount, points = NumberOfPoints;
    std::uint32_t plotCount = PlotCount;
    std::uint16_t pagesInUse = static_cast<std::uint16_t>(PagesInUse);
    std::uint32_t nextPage = NextPageNumber;
    if (storing) {
        if (StoreSettingsOnly == 1) {
            reproCount = points = pagesInUse = 0;
            plotCount = nextPage = 0;
        } else if (SaveFilter >= 1 && SaveFilter <= 3) {
            reproCount = static_cast<std::uint16_t>(SplitFraction * ReproPlotCount + 0.5);
            points = static_cast<std::uint16_t>(SplitFraction * NumberOfPoints + 0.5);
            plotCount = static_cast<std::uint32_t>(SplitPlotCount);
        } else if (VisitedOnlySave != 0) {
            plotCount = static_cast<std::uint32_t>(PlotSaveFilterCount);
        }
    }
    Transfer(ar, reproCount);
    Transfer(ar, points);
    Transfer(ar, plotCount);
    Transfer(ar, pagesInUse);
    Transfer(ar, nextPage);
    FileLayout.PlotCount = plotCount;
    if (!storing) {
        ReproPlotCount = reproCount;
        NumberOfPoints = points;
        PlotCount = plotCount;
        PagesInUse = static_cast<std::int16_t>(pagesInUse);
        NextPageNumber = nextPage;

        ReproSizeIsBaf = DefaultReproPlotSize > kBafThreshold ? 1 : 0;
        if (ConvertingUnits == 1) {
            ConvertFloatFieldUnits(&LengthSetting, 1, 1);
            ConvertFieldUnits(&TractArea, 4, 2);
            if (CruiseType == CruiseTypePoint || CruiseType == CruiseTypeDoublePoint)
                ConvertFieldUnits(&DefaultPlotSize, 8, 4);
            else
                ConvertFieldUnits(&DefaultPlotSize, 4, 5);
            const double threshold = SourceUnitSystem == 1 ? kBafThresholdMetricSource : kBafThreshold;
            ReproSizeIsBaf = DefaultReproPlotSize > threshold ? 1 : 0;
            ConvertFloatFieldUnits(&DefaultReproPlotSize, ReproSizeIsBaf ? 8 : 4, 8);
        }
    }

    Transfer(ar, DbhPrecision);
    if (!storing) {
        if (DbhPrecision < 999) DbhPrecision = 999;
        if (MeasurementSystem != 1) {
            if (DbhPrecision == 1003)
                DbhPrecision = 1001;
            else if (DbhPrecision > 1003)
                DbhPrecision = 1002;
        }
    }
    std::uint16_t dbhOption = DoValueAppraisal & 1;
    Transfer(ar, dbhOption);
    if (!storing) {
        DoValueAppraisal = dbhOption & 1;
        FileLayout.ByteCountedTexts = (dbhOption >> 2) & 1;
    }

    // Word k carries the spreadsheet and classic dbh-class options of the
    // stumpage tables first (total, per unit area), then of the volume
    // tables, beside Table k's print option, pulpwood unit and saw-timber unit.
    constexpr std::size_t kDbhOptionOfWord[4] = {2, 3, 0, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t dbh = kDbhOptionOfWord[i];
        std::uint16_t w = PackOutputOptionWord(SheetStyleDbhTables[dbh] & 1, ClassicStyleDbhTables[dbh] & 1,
                                               PrintTable[i] & 1, TablePulpVolumeUnit[i] & 15,
                                               TableSawVolumeUnit[i] & 15);
        Transfer(ar, w);
        if (!storing) {
            std::int16_t pulpUnit = 0, sawUnit = 0;
            UnpackOutputOptionWord(w, &SheetStyleDbhTables[dbh], &ClassicStyleDbhTables[dbh], &PrintTable[i],
                                   &pulpUnit, &sawUnit);
            TablePulpVolumeUnit[i] = static_cast<std::uint16_t>(pulpUnit);
            TableSawVolumeUnit[i] = static_cast<std::uint16_t>(sawUnit);
        }
    }

    std::uint16_t flags = static_cast<std::uint16_t>(
        (OptionFlagA & 1) | ((FormClassIsInsideBark & 1) << 1) | ((PrintReproductionReport & 1) << 2) |
        ((PrintSubmerchReport & 1) << 3) | ((PrintSiteIndexReport & 1) << 4) |
        ((SettingsLevel & 7) << 5) | ((DataLevel & 0xFF) << 8));
    Transfer(ar, flags);
    if (!storing) {
        OptionFlagA = flags & 1;
        FormClassIsInsideBark = (flags >> 1) & 1;
        PrintReproductionReport = (flags >> 2) & 1;
        PrintSubmerchReport = (flags >> 3) & 1;
        PrintSiteIndexReport = (flags >> 4) & 1;
        SettingsLevel = (flags >> 5) & 7;
        DataLevel = (flags >> 8) & 0xFF;
    }

    // ---- block 4: elements of the later levels ----
    if (DataLevel >= 10) {
        std::uint16_t formatWord = 1;
        FvsSettings.Serialize(ar, formatWord, FvsKeywordStore, false, true);
        for (int i = 0; i < 121; ++i) {
            std::uint16_t reserved = 0;
            Transfer(ar, reserved);
        }
        Transfer(ar, PlotEntryOption1);
        Transfer(ar, PlotEntryOption2);

        std::uint32_t n = static_cast<std::uint32_t>(WaypointPlotSizeList.size());
        Transfer(ar, n);
        if (storing) {
            for (StratumPlotSizes& r : WaypointPlotSizeList) r.Serialize(ar);
        } else {
            CheckListLength(ar, n, 1, "way-point plot size count");
            WaypointPlotSizeList.clear();
            for (std::uint32_t i = 0; i < n; ++i) {
                StratumPlotSizes r;
                r.Serialize(ar);
                r.ConvertUnits(MeasurementSystem, SourceUnitSystem, ConvertingUnits);
                WaypointPlotSizeList.push_back(std::move(r));
            }
        }

        std::uint16_t rows = FvsGySettings::GroupCount, columns = FvsGySettings::GroupCodeCount;
        Transfer(ar, rows);
        Transfer(ar, columns);
        CheckCount(rows, FvsGySettings::GroupCount, "group code rows");
        CheckCount(columns, FvsGySettings::GroupCodeCount, "group code columns");
        for (std::uint16_t r = 0; r < rows; ++r)
            for (std::uint16_t c = 0; c < columns; ++c) Transfer(ar, FvsSettings.groupCodes[r][c]);
    }

    if (SettingsLevel >= 1) {
        Transfer(ar, DefaultNestedSizeCount);
        Transfer(ar, DefaultNestedSizeIsBaf);
        Transfer(ar, DefaultNestedSizes);
        Transfer(ar, DefaultNestedSizeLimits);
        if (!storing && ConvertingUnits == 1) {
            for (std::size_t i = 0; i < kNestedSizeCapacity; ++i) {
                ConvertFieldUnits(&DefaultNestedSizes[i], DefaultNestedSizeIsBaf[i] ? 8 : 4, 8);
                ConvertFloatFieldUnits(&DefaultNestedSizeLimits[i], 0, 2);
            }
        }
    }

    if (SettingsLevel >= 2) SerializeSettingsLevel2(ar);
}

void CQuorvelDoc::SerializeSettingsLevel2(CArchive& ar) {
    const bool storing = ar.IsStoring();
    std::array<std::uint16_t, 8> dims{5, static_cast<std::uint16_t>(kGroupCapacity), 75, 50, 50, 22,
                                      static_cast<std::uint16_t>(kExpandedSiteIndexFunctionCount),
                                      static_cast<std::uint16_t>(kExpandedSiteIndexCoefficientCount)};
    Transfer(ar, dims);
    CheckCount(dims[1], kGroupCapacity, "grouping group count");
    CheckCount(dims[6], kExpandedSiteIndexFunctionCount, "site index function count");
    CheckCount(dims[7], kExpandedSiteIndexCoefficientCount, "site index coefficient count");

    Transfer(ar, NestedSizeOption);
    PreservedSettingsRecord& p = PreservedSettingsBlock;
    SettingsCopyBlock& s = SessionSettingsCopy;
    Transfer(ar, p.Word);
    Transfer(ar, p.TextsA);
    Transfer(ar, p.NumbersA);
    Transfer(ar, p.TextsB);
    Transfer(ar, p.NumbersB);
    Transfer(ar, s.FxColsRC);
    Transfer(ar, s.FxColsSC);

    Transfer(ar, s.NestedSizeIsBaf);
    Transfer(ar, s.NestedSizes);
    Transfer(ar, s.NestedSizeLimits);
    Transfer(ar, s.NestedSizeCount);
    Transfer(ar, s.NestedSizeOption);
    Transfer(ar, s.SubmerchPlotKind);
    Transfer(ar, s.ReproSizeIsBaf);
    Transfer(ar, s.PlotSize);
    Transfer(ar, s.PwPlotSize);
    Transfer(ar, s.ReproPlotSize);
    Transfer(ar, s.SubmerchPlotSize);
    Transfer(ar, s.PwPlotKind);
    Transfer(ar, s.CruiseType);
    Transfer(ar, s.Product);
    Transfer(ar, s.TreeCount);
    Transfer(ar, s.UseSeparatePwPlot);
    Transfer(ar, s.Species);
    XColumnSettings(ar, s);

    if (!storing && ConvertingUnits == 1) {
        for (std::size_t i = 0; i < s.NestedSizes.size(); ++i) {
            ConvertFieldUnits(&s.NestedSizes[i], s.NestedSizeIsBaf[i] ? 8 : 4, 8);
            ConvertFloatFieldUnits(&s.NestedSizeLimits[i], 0, 2);
        }
        if (s.CruiseType == CruiseTypePoint || s.CruiseType == CruiseTypeDoublePoint)
            ConvertFieldUnits(&s.PlotSize, 8, 4);
        else
            ConvertFieldUnits(&s.PlotSize, 4, 5);
        if (s.PwPlotKind != 0)
            ConvertFieldUnits(&s.PwPlotSize, 8, 4);
        else
            ConvertFieldUnits(&s.PwPlotSize, 4, 5);
        const double threshold = SourceUnitSystem == 1 ? kBafThresholdMetricSource : kBafThreshold;
        if (s.ReproPlotSize > threshold) s.ReproSizeIsBaf = 1;
        if (s.SubmerchPlotSize > threshold) s.SubmerchPlotKind = 1;
        ConvertFieldUnits(&s.ReproPlotSize, s.ReproSizeIsBaf == 1 ? 8 : 4, 8);
        ConvertFieldUnits(&s.SubmerchPlotSize, s.SubmerchPlotKind == 1 ? 8 : 4, 8);
    }

    Transfer(ar, PointSizeRule);

    std::uint32_t n = static_cast<std::uint32_t>(StratumPlotSizeList.size());
    Transfer(ar, n);
    if (storing) {
        for (StratumPlotSizes& r : StratumPlotSizeList) r.Serialize(ar);
    } else {
        CheckListLength(ar, n, 1, "stratum plot size count");
        StratumPlotSizeList.clear();
        for (std::uint32_t i = 0; i < n; ++i) {
            StratumPlotSizes r;
            r.Serialize(ar);
            // Records older than version 1 are upgraded; newer ones keep
            // their version so that no field is dropped at the next store.
            if (r.version < 1) r.version = 1;
            r.ConvertUnits(MeasurementSystem, SourceUnitSystem, ConvertingUnits);
            StratumPlotSizeList.push_back(std::move(r));
        }
    }

    DbhLimitPlotSizes.Serialize(ar);
    if (DbhLimitPlotSizes.version > 0) {
        EnhancedProductPlotSizes.Serialize(ar);
        if (!storing) EnhancedProductPlotSizes.ConvertUnits(MeasurementSystem, SourceUnitSystem, ConvertingUnits);
    }
    if (!storing) {
        if (DbhLimitPlotSizes.version < 1) DbhLimitPlotSizes.version = 1;
        DbhLimitPlotSizes.ConvertUnits(MeasurementSystem, SourceUnitSystem, ConvertingUnits);
    }

    Transfer(ar, PlotSizeListName);
    std::uint32_t names = static_cast<std::uint32_t>(PlotSizeNames.size());
    Transfer(ar, names);
    if (storing) {
        for (std::string& t : PlotSizeNames) ar << t;
    } else {
        CheckListLength(ar, names, 1, "plot size name count");
        PlotSizeNames.assign(names, std::string());
        for (std::string& t : PlotSizeNames) ar >> t;
    }

    std::uint16_t listLength = kGroupingNameCapacity, optionCount = 5;
    Transfer(ar, listLength);
    Transfer(ar, optionCount);
    CheckCount(listLength, kGroupingNameCapacity, "grouping name count");
    CheckCount(optionCount, ComputeOptionWords.size(), "compute option count");
    for (std::uint16_t i = 0; i < optionCount; ++i) Transfer(ar, ComputeOptionWords[i]);
    for (auto* list : {&GroupingNamesA, &GroupingNamesB, &GroupingNamesC, &GroupingNamesD, &GroupingNamesE})
        for (std::uint16_t i = 0; i < listLength; ++i) Transfer(ar, (*list)[i]);
    for (std::uint16_t g = 0; g < dims[1]; ++g)
        for (auto* list : {&GroupingOfGroupA, &GroupingOfGroupB, &GroupingOfGroupC, &GroupingOfGroupD,
                           &GroupingOfGroupE})
            Transfer(ar, (*list)[g]);

    if (storing) {
        SiteIndexFunctionCodes1[0] = static_cast<std::int16_t>(UseExpandedSiteIndex & 0xFFFF);
        SiteIndexFunctionCodes2[0] = ExpandedSiteIndexForm;
        SiteIndexFunctionCoefficients[0] = ExpandedSiteIndexCoefficients;
        SiteIndexFunctionCoefficients[1][0] = ExpandedSiteIndexCoefficient6;
    }
    for (std::uint16_t e = 0; e < dims[6]; ++e) {
        Transfer(ar, ExpandedSiteIndexFunctionNames[e]);
        Transfer(ar, SiteIndexFunctionCodes1[e]);
        Transfer(ar, SiteIndexFunctionCodes2[e]);
        for (std::uint16_t f = 0; f < dims[7]; ++f) Transfer(ar, SiteIndexFunctionCoefficients[e][f]);
        if (!storing && e == 0) {
            UseExpandedSiteIndex = static_cast<std::uint16_t>(SiteIndexFunctionCodes1[0]);
            ExpandedSiteIndexForm = SiteIndexFunctionCodes2[0];
            ExpandedSiteIndexCoefficients = SiteIndexFunctionCoefficients[0];
        }
        if (!storing && e == 1) ExpandedSiteIndexCoefficient6 = SiteIndexFunctionCoefficients[1][0];
    }
}
