#pragma once
// The plain records that the program hands to plug-in modules loaded by name:
// the file information, cruise parameter and run option records of the
// import, conversion and raw-data export modules, the batch job record, and
// the plot, tree, group and terminate records of the raw-data export. Like
// the report module's interface (core/ExportInterface.h), this header is all
// a plug-in needs: standard library only, exact wire sizes and fixed byte
// offsets checked below, unnamed bytes reserved and zero, 64-bit
// little-endian layout. Texts are addresses of NUL-terminated 8-bit
// characters; a text handle is the address of a QvString.
#include <cstddef>
#include <cstdint>

#include "core/ExportInterface.h"

extern "C" {

// The batch context of the document while a batch job runs; laid out as the
// report module's ExportFileInfoRecord (core/ExportInterface.h).
struct BatchJobRecord {
    QvTextHandle ConnectionText;            // at byte 0
    QvTextHandle ModuleText;                // at byte 8
    std::int16_t DatabaseNumber;            // at byte 16
    std::uint8_t Reserved18[6];
    QvTextHandle TextA;                     // at byte 24
    QvTextHandle OptionKeyword;             // at byte 32
    QvTextHandle OutputOption;              // at byte 40
    std::int16_t OptionCode;                // at byte 48
    std::uint8_t Reserved50[2];
    std::int32_t BatchFlag;                 // at byte 52
};

// Tract and document information (first record of every plug-in call).
struct PluginFileInfo {
    std::int32_t FileIndex;                 // at byte 0: position of the document in the run
    std::uint8_t Reserved4[4];
    char* DocumentPath;                     // at byte 8: 272-byte buffer
    std::int16_t AuditKind;                 // at byte 16: 0 first measurement, 1 remeasurement, 2 audit
    std::int16_t AuditKindFlag;             // at byte 18
    std::uint8_t Reserved20[4];
    double TractArea;                       // at byte 24: acres (hectares when metric)
    QvText TractTexts[6];                   // at byte 32: name, date, cruisers, location, owners, other
    QvText FreeTexts1[2];                   // at byte 80
    double AltTractArea;                    // at byte 96
    QvText AltTractTexts[6];                // at byte 104
    QvText FreeTexts2[2];                   // at byte 152
    QvTextHandle ReportFilePath;            // at byte 168: the run's report file
    QvTextHandle ErrorFilePath;             // at byte 176: the run's error file
    std::uint8_t Reserved184[16];
    char* DataFolder;                       // at byte 200: 272-byte buffer
    char* ProgramFolder;                    // at byte 208: 272-byte buffer
    std::uint8_t DbhClassWidthIndex;        // at byte 216
    std::uint8_t DbhPrecision;              // at byte 217: low byte of 1000 + choice
    std::uint8_t OddClassBound;             // at byte 218
    std::uint8_t EvenClassBound;            // at byte 219
    std::uint8_t Reserved220[132];
    const void* BatchJob;                   // at byte 352: BatchJobRecord (raw-data export: a zero block)
    char* TemplateIdentifier;               // at byte 360: 32-byte buffer
    QvText EmptyText368;                    // at byte 368
    char* StoredFileName;                   // at byte 376: 272-byte buffer (template path)
    QvText DefaultSpecies;                  // at byte 384
    std::uint8_t Reserved392[24];
    const std::uint16_t* SpeciesGroups;     // at byte 416: per species
    QvStringArray TreeCategoryANames;       // at byte 424
    QvStringArray TreeCategoryBNames;       // at byte 432
    QvStringArray SpeciesNames;             // at byte 440
    QvStringArray SpeciesCodes;             // at byte 448
    QvStringArray GroupNames;               // at byte 456
    QvStringArray ProductNames;             // at byte 464: eleven
    QvStringArray ProductCodes;             // at byte 472: eleven
    const void* GroupTables[10];            // 480..552 per-group texts and default grades
    const void* StratumLists[4];            // at byte 560: the shared list records
    std::uint8_t Reserved592[8];
    const void* Capacities;                 // at byte 600
    const void* DocumentTables[42];         // 608..936
    std::int32_t Minus1;                    // at byte 944
    std::int32_t SiteIndexForm;             // at byte 948
    std::int32_t SiteIndexBaseAge;          // at byte 952
    std::uint8_t Reserved956[4];
    QvText SiteIndexSpecies;                // at byte 960
    QvText EmptyText968;                    // at byte 968
    float Zero976;                          // at byte 976
    float SiteIndexCoefficients[3];         // at byte 980: b, c, d
    std::uint8_t Reserved992[112];
};

// The document's cruise parameters, as the import, conversion and raw-data
// export modules read them. The report module gets the same 464 bytes as
// ExportSamplingBlock (core/ExportInterface.h), filled by the computation.
// The two views have the same types at bytes 0-103 and 184-279 (a field that
// carries the same value has the same name, checked below; at 44, 80, 96, 102
// and 103 each view names what its filler puts there). Between 104 and 183
// the layouts differ: here a byte at 104 (heights above stump), the lengths
// at 112 and 116, the case rules at 153 and 154 and the slot kinds at 174;
// there a float confidence percent at 104, the lengths at 108 and 112, the
// case rules at 149 and 150 and the slot kinds at 170. Each kind of module
// reads its own view.
struct PluginCruiseParams {
    std::int32_t MeasurementSystem;         // at byte 0: 1 metric
    std::int32_t CruiseType;                // at byte 4: 0 plot, 1 point, 2 double point, 3 stump plot
    double MainPlotSize;                    // at byte 8: area or basal-area factor
    double PulpwoodPlotSize;                // at byte 16
    double ReproPlotSize;                   // at byte 24
    double SubMerchPlotSize;                // at byte 32
    std::int32_t MainIsPoint;               // at byte 40
    std::int32_t PulpwoodPlotType;          // at byte 44: 0 plot, 1 point, 2 the main plot
    std::int32_t SubMerchSampling;          // at byte 48: 0 plot, 1 basal-area factor
    std::int32_t SeparatePulpwoodPlot;      // at byte 52
    std::int32_t GrowthInterval;            // at byte 56
    std::int32_t SubMerchPlotCount;         // at byte 60
    std::int32_t ReproPlotCount;            // at byte 64
    std::int32_t FormClassInsideBark;       // at byte 68
    std::int32_t DataEntryFormIndex;        // at byte 72: 0-based
    std::int32_t CumulativeFormIndex;       // at byte 76
    std::int32_t PlotCount;                 // at byte 80
    std::uint8_t SpecialConvention;         // at byte 84
    std::uint8_t Reserved85[11];
    std::uint8_t SouthernDoyle;             // at byte 96
    std::uint8_t Reserved97[4];
    std::uint8_t CubicRule;                 // at byte 101
    std::uint8_t BoardFootRule;             // at byte 102
    std::uint8_t ScribnerFormula;           // at byte 103
    std::uint8_t HeightsAboveStump;         // at byte 104
    std::uint8_t Reserved105[7];
    float CubicSectionLength;               // at byte 112
    float MinTopPulpwoodPiece;              // at byte 116
    float LogLengthClassWidth;              // at byte 120
    std::uint8_t Reserved124[4];
    float LogsToFeet;                       // at byte 128
    float LogsToFeetMetric;                 // at byte 132
    std::uint8_t Reserved136[12];
    std::uint8_t TrimHandling;              // at byte 148
    std::uint8_t MissingHeightProcedure;    // at byte 149
    std::uint8_t MerchHeightAdjustment;     // at byte 150
    std::uint8_t PriceFormSwitch;           // at byte 151
    std::uint8_t HalfLogLengths;            // at byte 152
    std::uint8_t PlotIdCase;                // at byte 153
    std::uint8_t StratumIdCase;             // at byte 154
    std::uint8_t Reserved155[5];
    std::int32_t DefaultTreeFrequency;      // at byte 160
    std::uint8_t MaxLogs;                   // at byte 164
    std::uint8_t Reserved165[7];
    std::uint8_t PlotSizeSwitching;         // at byte 172: 0 off, 1 by dbh limit, 2 by product
    std::uint8_t SwitchingByte;             // at byte 173
    std::uint8_t SlotKinds[8];              // at byte 174: nonzero a fixed-area plot
    std::uint8_t Reserved182[2];
    double Slots[8];                        // at byte 184
    float SlotDbhLimits[8];                 // at byte 248
    std::uint8_t Reserved280[184];
};

// Run options.
struct PluginRunOptions {
    std::uint8_t Reserved0[12];
    std::int32_t GrowthInterval;            // at byte 12: desired projection, years
    std::int32_t ValueAppraisal;            // at byte 16
    std::int32_t ReportSwitches;            // at byte 20
    std::uint8_t HeightsAboveStump;         // at byte 24
    std::uint8_t CountOneWithDbh;           // at byte 25
    std::uint8_t Reserved26[190];
};

// The context records every raw-data export record points back to.
struct RawDataContext {
    PluginFileInfo* FileInfo;
    PluginCruiseParams* CruiseParams;
    PluginRunOptions* RunOptions;
};

// One plot of the raw-data export.
struct RawPlotRecord {
    std::int32_t Status;                    // at byte 0
    std::uint8_t Reserved4[4];
    std::int32_t PlotIndex;                 // at byte 8: from 0
    std::uint8_t Reserved12[4];
    std::int32_t MainPlotKind;              // at byte 16: 0 fixed area, else a factor
    std::int32_t PulpwoodPlotKind;          // at byte 20: 0 fixed area, 2 the main plot, else a factor
    std::uint8_t Reserved24[8];
    double MainPlotSize;                    // at byte 32
    double PulpwoodPlotSize;                // at byte 40
    double ReproPlotSize;                   // at byte 48
    double SubMerchPlotSize;                // at byte 56
    std::uint8_t Reserved64[16];
    double Longitude;                       // at byte 80
    double Latitude;                        // at byte 88
    QvText StratumId;                       // at byte 96
    QvText PlotId;                          // at byte 104
    QvText CruiserId;                       // at byte 112
    QvText AltCruiserId120;                 // at byte 120
    std::uint8_t Reserved128[16];
    double LongitudeAlt;                    // at byte 144
    double LatitudeAlt;                     // at byte 152
    QvText StratumIdAlt;                    // at byte 160
    QvText PlotIdAlt;                       // at byte 168
    QvText CruiserIdAlt;                    // at byte 176
    std::uint8_t FormClassOption;           // at byte 184
    std::uint8_t UseHmForHtIfAgeNotZero;    // at byte 185
    std::uint8_t GrowthInterval;            // at byte 186
    std::uint8_t SpecialConvention;         // at byte 187
    std::uint8_t HeightsAreAboveStump;      // at byte 188
    std::uint8_t SetCountToOneIfDbhGTZero;  // at byte 189
    std::uint8_t Reserved190[2];
    std::int16_t DbhPrecision;              // at byte 192
    std::uint8_t Reserved194[6];
    std::int32_t PlotIndex2;                // at byte 200
    std::uint8_t Reserved204[8];
    std::int32_t PlotFrequency;             // at byte 212
    std::uint8_t GpsVisitType;              // at byte 216
    std::uint8_t GpsVisitTypeAlt;           // at byte 217
    std::uint8_t Reserved218[6];
    std::int16_t TimeOnPlot;                // at byte 224
    std::int16_t TimeOnPlotAlt;             // at byte 226
    std::uint8_t Reserved228[4];
    QvText CustomData;                      // at byte 232
    std::uint8_t Reserved240[40];
    std::int64_t VisitBegin;                // at byte 280
    std::int64_t VisitEnd;                  // at byte 288
    std::int64_t VisitBeginAlt;             // at byte 296
    std::int64_t VisitEndAlt;               // at byte 304
    std::uint8_t Reserved312[168];
    RawDataContext Context;                 // at byte 480
    const void* StratumLists[4];            // at byte 504
    std::uint8_t Reserved536[64];
    double Elevation;                       // at byte 600
    double ElevationAlt;                    // at byte 608
    std::uint8_t Reserved616[224];
    std::int16_t LogsToFeet;                // at byte 840
    std::uint8_t Reserved842[14];
};

// The species group of a tree.
struct RawGroupRecord {
    std::int32_t GroupIndex;                // at byte 0
    std::uint8_t Reserved4[4];
    QvTextHandle GroupName;                 // at byte 8
    std::uint8_t Reserved16[136];
    RawDataContext Context;                 // at byte 152
    std::uint8_t Reserved176[192];
};

// One tree row of the raw-data export.
struct RawTreeRecord {
    std::int32_t PlotIndex;                 // at byte 0
    std::int32_t Row;                       // at byte 4: within the tree page
    std::int32_t PlotIndex2;                // at byte 8
    std::uint8_t Reserved12[4];
    std::int32_t SpeciesIndex;              // at byte 16: 0 when the code is not listed
    std::uint8_t Reserved20[4];
    QvText SpeciesCode;                     // at byte 24
    std::uint8_t Reserved32[8];
    std::int32_t GroupIndex;                // at byte 40
    std::uint8_t Reserved44[4];
    QvTextHandle GroupName;                 // at byte 48
    std::int32_t PlotSizeClass;             // at byte 56
    std::int32_t StoredProduct;             // at byte 60
    float Dbh;                              // at byte 64
    float MerchHeight;                      // at byte 68
    float SawlogHeight;                     // at byte 72
    float PulpwoodHeight;                   // at byte 76
    float FormClass;                        // at byte 80
    std::uint8_t Reserved84[4];
    float MeasurementTop;                   // at byte 88
    float HeightRecordTop;                  // at byte 92
    float ClassValue96;                     // at byte 96
    float ClassValue100;                    // at byte 100
    float Age;                              // at byte 104
    float TotalHeight;                      // at byte 108
    float RadialGrowth;                     // at byte 112
    float BarkThickness;                    // at byte 116
    float ClassValue120;                    // at byte 120
    float StumpHeight;                      // at byte 124: a stump cruise; else a further height
    float StumpDiameter;                    // at byte 128
    std::int32_t Count;                     // at byte 132
    std::uint8_t Reserved136[8];
    double TreesPerArea;                    // at byte 144
    std::int32_t Reproduction;              // at byte 152
    std::int32_t OffPlot;                   // at byte 156
    std::uint8_t Reserved160[8];
    std::int32_t SegmentFirstChar;          // at byte 168
    std::uint8_t Reserved172[4];
    QvTextHandle Segments;                  // at byte 176
    std::uint8_t Reserved184[16];
    std::int16_t SpeciesSetting1;           // at byte 200
    std::int16_t SpeciesSetting2;           // at byte 202
    std::int16_t Minus1;                    // at byte 204
    std::uint8_t Reserved206[2];
    std::uint8_t PageIndex;                 // at byte 208
    std::uint8_t Reserved209[2];
    std::uint8_t HeightsAboveStump;         // at byte 211
    std::uint8_t Reserved212[140];
    QvStringArray TreeCategoryANames;       // at byte 352
    QvStringArray TreeCategoryBNames;       // at byte 360
    std::uint8_t Reserved368[64];
    RawDataContext Context;                 // at byte 432
    RawGroupRecord* Group;                  // at byte 456
    RawPlotRecord* Plot;                    // at byte 464
    const void* MerchSpecs;                 // at byte 472: 1096 bytes
    const void* StratumLists[6];            // at byte 480
    std::uint8_t Reserved528[192];
};

// Argument of the raw-data export's terminate entry.
struct RawTerminateRecord {
    std::uint8_t Reserved0[144];
    RawDataContext Context;                 // at byte 144
    std::uint8_t Reserved168[192];
};

// The lists of the custom procedure module's general procedure: its input
// record holds a text list (the stratum names) and a value list (their land
// areas); it answers with two text lists, new texts and the texts they
// replace, paired by position. The answer's memory stays the module's.
struct QvTextList {
    const QvString* Items;
    std::int64_t Count;
};
struct QvValueList {
    const double* Values;
    std::int64_t Count;
};

// Entry points of the raw-data export module.
using QVRawDataGetBatchFileListFn = int (*)(char*** list, int* count);
using QVRawDataExportInitializeFn = int (*)(PluginFileInfo*, PluginCruiseParams*, PluginRunOptions*, void* app);
using QVRawDataExportStratumInfoFn = int (*)(StratumInfoRecord*);
using QVRawDataExportPlotInfoFn = int (*)(RawPlotRecord*);
using QVRawDataExportTreeInfoFn = int (*)(RawTreeRecord*);
using QVRawDataExportTerminateFn = int (*)(RawTerminateRecord*);

}  // extern "C"

// ---- Sizes and offsets ----
static_assert(sizeof(BatchJobRecord) == 56 && offsetof(BatchJobRecord, BatchFlag) == 52);
static_assert(sizeof(BatchJobRecord) == sizeof(ExportFileInfoRecord));
static_assert(offsetof(BatchJobRecord, DatabaseNumber) == offsetof(ExportFileInfoRecord, Word16));
static_assert(offsetof(BatchJobRecord, OptionCode) == offsetof(ExportFileInfoRecord, Word48));
static_assert(sizeof(PluginFileInfo) == 1104);
static_assert(offsetof(PluginFileInfo, DocumentPath) == 8 && offsetof(PluginFileInfo, AuditKind) == 16);
static_assert(offsetof(PluginFileInfo, TractArea) == 24 && offsetof(PluginFileInfo, TractTexts) == 32);
static_assert(offsetof(PluginFileInfo, AltTractArea) == 96 && offsetof(PluginFileInfo, AltTractTexts) == 104);
static_assert(offsetof(PluginFileInfo, ReportFilePath) == 168 && offsetof(PluginFileInfo, ErrorFilePath) == 176);
static_assert(offsetof(PluginFileInfo, DataFolder) == 200 && offsetof(PluginFileInfo, ProgramFolder) == 208);
static_assert(offsetof(PluginFileInfo, DbhPrecision) == 217 && offsetof(PluginFileInfo, BatchJob) == 352);
static_assert(offsetof(PluginFileInfo, TemplateIdentifier) == 360 && offsetof(PluginFileInfo, StoredFileName) == 376);
static_assert(offsetof(PluginFileInfo, DefaultSpecies) == 384 && offsetof(PluginFileInfo, SpeciesGroups) == 416);
static_assert(offsetof(PluginFileInfo, TreeCategoryANames) == 424 && offsetof(PluginFileInfo, SpeciesNames) == 440);
static_assert(offsetof(PluginFileInfo, ProductCodes) == 472 && offsetof(PluginFileInfo, GroupTables) == 480);
static_assert(offsetof(PluginFileInfo, StratumLists) == 560 && offsetof(PluginFileInfo, Capacities) == 600);
static_assert(offsetof(PluginFileInfo, DocumentTables) == 608 && offsetof(PluginFileInfo, Minus1) == 944);
static_assert(offsetof(PluginFileInfo, SiteIndexForm) == 948 && offsetof(PluginFileInfo, SiteIndexBaseAge) == 952);
static_assert(offsetof(PluginFileInfo, SiteIndexSpecies) == 960 && offsetof(PluginFileInfo, Zero976) == 976);
static_assert(offsetof(PluginFileInfo, SiteIndexCoefficients) == 980);
static_assert(sizeof(PluginCruiseParams) == 464);
static_assert(offsetof(PluginCruiseParams, MainPlotSize) == 8 && offsetof(PluginCruiseParams, MainIsPoint) == 40);
static_assert(offsetof(PluginCruiseParams, PlotCount) == 80 && offsetof(PluginCruiseParams, SpecialConvention) == 84);
static_assert(offsetof(PluginCruiseParams, SouthernDoyle) == 96 && offsetof(PluginCruiseParams, CubicRule) == 101);
static_assert(offsetof(PluginCruiseParams, CubicSectionLength) == 112 && offsetof(PluginCruiseParams, LogsToFeet) == 128);
static_assert(offsetof(PluginCruiseParams, TrimHandling) == 148 && offsetof(PluginCruiseParams, PlotIdCase) == 153);
static_assert(offsetof(PluginCruiseParams, DefaultTreeFrequency) == 160 && offsetof(PluginCruiseParams, MaxLogs) == 164);
static_assert(offsetof(PluginCruiseParams, PlotSizeSwitching) == 172 && offsetof(PluginCruiseParams, SlotKinds) == 174);
static_assert(offsetof(PluginCruiseParams, Slots) == 184 && offsetof(PluginCruiseParams, SlotDbhLimits) == 248);
static_assert(sizeof(PluginCruiseParams) == sizeof(ExportSamplingBlock));
#define QV_SAME_BYTES(field) offsetof(PluginCruiseParams, field) == offsetof(ExportSamplingBlock, field)
static_assert(QV_SAME_BYTES(MeasurementSystem) && QV_SAME_BYTES(CruiseType) && QV_SAME_BYTES(MainPlotSize));
static_assert(QV_SAME_BYTES(PulpwoodPlotSize) && QV_SAME_BYTES(ReproPlotSize) && QV_SAME_BYTES(SubMerchPlotSize));
static_assert(QV_SAME_BYTES(MainIsPoint) && QV_SAME_BYTES(SubMerchSampling) && QV_SAME_BYTES(SeparatePulpwoodPlot));
static_assert(QV_SAME_BYTES(GrowthInterval) && QV_SAME_BYTES(SubMerchPlotCount) && QV_SAME_BYTES(ReproPlotCount));
static_assert(QV_SAME_BYTES(FormClassInsideBark) && QV_SAME_BYTES(DataEntryFormIndex));
static_assert(QV_SAME_BYTES(CumulativeFormIndex) && QV_SAME_BYTES(SpecialConvention) && QV_SAME_BYTES(CubicRule));
static_assert(QV_SAME_BYTES(Slots) && QV_SAME_BYTES(SlotDbhLimits));
#undef QV_SAME_BYTES
static_assert(sizeof(PluginRunOptions) == 216 && offsetof(PluginRunOptions, GrowthInterval) == 12);
static_assert(offsetof(PluginRunOptions, ReportSwitches) == 20 && offsetof(PluginRunOptions, CountOneWithDbh) == 25);
static_assert(sizeof(RawPlotRecord) == 856);
static_assert(offsetof(RawPlotRecord, PlotIndex) == 8 && offsetof(RawPlotRecord, MainPlotKind) == 16);
static_assert(offsetof(RawPlotRecord, MainPlotSize) == 32 && offsetof(RawPlotRecord, Longitude) == 80);
static_assert(offsetof(RawPlotRecord, StratumId) == 96 && offsetof(RawPlotRecord, AltCruiserId120) == 120);
static_assert(offsetof(RawPlotRecord, LongitudeAlt) == 144 && offsetof(RawPlotRecord, CruiserIdAlt) == 176);
static_assert(offsetof(RawPlotRecord, FormClassOption) == 184 && offsetof(RawPlotRecord, UseHmForHtIfAgeNotZero) == 185);
static_assert(offsetof(RawPlotRecord, HeightsAreAboveStump) == 188 && offsetof(RawPlotRecord, SetCountToOneIfDbhGTZero) == 189);
static_assert(offsetof(RawPlotRecord, DbhPrecision) == 192 && offsetof(RawPlotRecord, PlotIndex2) == 200);
static_assert(offsetof(RawPlotRecord, PlotFrequency) == 212 && offsetof(RawPlotRecord, GpsVisitType) == 216);
static_assert(offsetof(RawPlotRecord, TimeOnPlot) == 224 && offsetof(RawPlotRecord, CustomData) == 232);
static_assert(offsetof(RawPlotRecord, VisitBegin) == 280 && offsetof(RawPlotRecord, VisitEndAlt) == 304);
static_assert(offsetof(RawPlotRecord, Context) == 480 && offsetof(RawPlotRecord, StratumLists) == 504);
static_assert(offsetof(RawPlotRecord, Elevation) == 600 && offsetof(RawPlotRecord, LogsToFeet) == 840);
static_assert(sizeof(RawGroupRecord) == 368 && offsetof(RawGroupRecord, Context) == 152);
static_assert(sizeof(RawTreeRecord) == 720);
static_assert(offsetof(RawTreeRecord, SpeciesIndex) == 16 && offsetof(RawTreeRecord, SpeciesCode) == 24);
static_assert(offsetof(RawTreeRecord, GroupIndex) == 40 && offsetof(RawTreeRecord, GroupName) == 48);
static_assert(offsetof(RawTreeRecord, PlotSizeClass) == 56 && offsetof(RawTreeRecord, Dbh) == 64);
static_assert(offsetof(RawTreeRecord, FormClass) == 80 && offsetof(RawTreeRecord, MeasurementTop) == 88);
static_assert(offsetof(RawTreeRecord, Age) == 104 && offsetof(RawTreeRecord, ClassValue120) == 120);
static_assert(offsetof(RawTreeRecord, StumpDiameter) == 128 && offsetof(RawTreeRecord, Count) == 132);
static_assert(offsetof(RawTreeRecord, TreesPerArea) == 144 && offsetof(RawTreeRecord, OffPlot) == 156);
static_assert(offsetof(RawTreeRecord, SegmentFirstChar) == 168 && offsetof(RawTreeRecord, Segments) == 176);
static_assert(offsetof(RawTreeRecord, SpeciesSetting1) == 200 && offsetof(RawTreeRecord, Minus1) == 204);
static_assert(offsetof(RawTreeRecord, PageIndex) == 208 && offsetof(RawTreeRecord, HeightsAboveStump) == 211);
static_assert(offsetof(RawTreeRecord, TreeCategoryANames) == 352 && offsetof(RawTreeRecord, Context) == 432);
static_assert(offsetof(RawTreeRecord, Group) == 456 && offsetof(RawTreeRecord, MerchSpecs) == 472);
static_assert(offsetof(RawTreeRecord, StratumLists) == 480);
static_assert(sizeof(RawTerminateRecord) == 360 && offsetof(RawTerminateRecord, Context) == 144);
