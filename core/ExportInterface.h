#pragma once
// The records the compilation hands to the report-workbook module and to the
// export modules it forwards to, and the twelve entry points that take them.
// This header is the whole interface between the program and those modules:
// it depends on nothing but the standard library, and the modules include
// nothing else of the program. Every record has its exact wire size and every
// named field its fixed byte offset (checked below); bytes that no field names
// are reserved and stay zero. 64-bit little-endian layout.
//
// Texts: a text is the address of NUL-terminated 8-bit characters; a text
// handle is the address of a QvString, whose only member is that address; a
// string array is the address of the first of consecutive QvStrings. A log
// list is a QvLogList of TreeLogDataDistribution records of 312 bytes.
#include <array>
#include <cstddef>
#include <cstdint>

extern "C" {

// One pointer-wide string object.
struct QvString {
    const char* Text;
};
using QvText = const char*;
using QvTextHandle = const QvString*;
using QvStringArray = const QvString*;

// An array of log records: element address and element count.
struct QvLogList {
    void* Data;
    std::int64_t Count;
};

// The two profile diameter services whose addresses the tree record carries:
// height in feet to diameter in inches, of the current tree's stem profile.
using QvProfileDiameterFn = float (*)(float height);

// ---------------------------------------------------------------------------
// First argument of QVExportInitialize.
struct ExportInitBlock {
    std::int32_t FileIndex;                 // at byte 0x000: index of the input document in the run
    std::uint8_t Reserved004[4];
    QvText DocumentPath;                    // at byte 0x008
    std::uint16_t RemeasurementKind;        // at byte 0x010
    std::uint16_t DocumentValueS2;          // at byte 0x012
    std::uint8_t Reserved014[4];
    double TractArea;                       // at byte 0x018: acres (hectares, 4 decimals, in metric)
    QvText TractTexts[6];                   // at byte 0x020: name, date, cruisers, location, owner, other
    std::uint8_t Reserved050[24];
    QvText SecondTractTexts[6];             // at byte 0x068: the remeasurement or audit side
    std::uint8_t Reserved098[24];
    void* ReportFile;                       // at byte 0x0b0: (null: the streams stay with the program)
    void* ErrorFile;                        // at byte 0x0b8
    QvText DataFolder;                      // at byte 0x0c0
    QvText ProgramFolder;                   // at byte 0x0c8
    std::uint8_t DbhClassWidthIndex;        // at byte 0x0d0: class width less 1
    std::uint8_t DbhMeasPrecision;          // at byte 0x0d1
    std::uint8_t OddClassRoundup;           // at byte 0x0d2
    std::uint8_t EvenClassRoundup;          // at byte 0x0d3
    std::uint8_t MetricBytes[2];            // at byte 0x0d4
    std::uint8_t LogTallySwitch;            // at byte 0x0d6
    std::uint8_t CreateTreeAverageFile;     // at byte 0x0d7
    std::uint8_t RunMode;                   // at byte 0x0d8: 0 interactive, 1 server hidden, 2 server visible
    std::uint8_t DocumentByteE7;            // at byte 0x0d9
    std::uint8_t BatchSequence;             // at byte 0x0da: 0 interactive, 1 first, 2 later batch document
    std::uint8_t Reserved0db[5];
    std::uint8_t Reserved0e0[120];          // at byte 0x0e0
    QvStringArray TreeCategoryANames;       // at byte 0x158
    QvStringArray TreeCategoryBNames;       // at byte 0x160
    QvText NamingDocumentPath;              // at byte 0x168: template name, else the document path
    QvText DatabaseConnection;              // at byte 0x170: database export fields, rewritten for
    std::int64_t DatabaseReserved1;         // at byte 0x178:   the database-export module
    std::int64_t DatabaseReserved2;         // at byte 0x180
    QvText DatabaseTargetPath;              // at byte 0x188
    std::uint8_t Reserved190[8];
    QvText TemplateIdentification;          // at byte 0x198: the header label of the volume sheets
    QvText GroupingNames;                   // at byte 0x1a0: TAB-separated, at least four
    std::uint8_t Reserved1a8[24];
    std::int64_t Reserved1c0;               // at byte 0x1c0
    const std::uint16_t* PrimaryFunctions;  // at byte 0x1c8: per species code
    const std::uint16_t* SecondaryFunctions;// 0x1d0 per species code, 0xFFFF none
    const std::uint16_t* SpeciesGroups;     // at byte 0x1d8: per species code
    QvStringArray SpeciesNames;             // at byte 0x1e0
    QvStringArray SpeciesCodes;             // at byte 0x1e8
    QvStringArray GroupNames;               // at byte 0x1f0: 201 entries: 200 groups and all groups
    QvStringArray ProductClassTexts;        // at byte 0x1f8: 11 default product names
    const void* DocumentTables[11];         // at byte 0x200: X3..X13 (grade lists at 0x228..0x248)
    const void* ListRecords[4];             // at byte 0x258: tract, stratum, plot, tree list records
    std::uint8_t Reserved278[8];
    const void* CapacityRecord;             // at byte 0x280
    const void* FileInfoRecord;             // at byte 0x288: ExportFileInfoRecord
    QvTextHandle DocumentHandles[5];        // at byte 0x290: C5..C9
    std::uint8_t Reserved2b8[16];
    const void* GroupingTables[11];         // at byte 0x2c8: X14..X24 (grouping names, maps, sizes)
    const void* DocumentTables2[4];         // at byte 0x320: X25..X28
    std::int32_t SiteIndexSpeciesIndex;     // at byte 0x340: -1 none
    std::int32_t SiteIndexForm;             // at byte 0x344
    std::int32_t SiteIndexBaseAge;          // at byte 0x348
    std::uint8_t Reserved34c[4];
    QvText SiteIndexSpeciesCode;            // at byte 0x350
    QvText SiteIndexSpeciesName;            // at byte 0x358
    float SiteIndex;                        // at byte 0x360: 0 at initialisation
    float SiteIndexCoefficients[3];         // at byte 0x364
    std::uint8_t Reserved370[128];          // at byte 0x370
    const void* EngineValues[17];           // at byte 0x3f0: E11..E27
    std::int32_t ReportLabelValues1[8];     // at byte 0x478
    QvText ReportLabelTexts1[11];           // at byte 0x498
    std::int32_t ReportLabelValues2[8];     // at byte 0x4f0
    QvText ReportLabelTexts2[15];           // at byte 0x510
};

// Second argument of QVExportInitialize. The import and raw-data export
// modules get the same 464 bytes as PluginCruiseParams (core/PluginRecords.h),
// whose layout differs from this one between bytes 104 and 183.
struct ExportSamplingBlock {
    std::int32_t MeasurementSystem;         // at byte 0x000: 1 metric
    std::int32_t CruiseType;                // at byte 0x004: 0 plot, 1 point, 2 double point, 3 stump plot
    double MainPlotSize;                    // at byte 0x008: acres or basal-area factor
    double PulpwoodPlotSize;                // at byte 0x010
    double ReproPlotSize;                   // at byte 0x018
    double SubMerchPlotSize;                // at byte 0x020: at most 1/3: acres, else a factor
    std::int32_t MainIsPoint;               // at byte 0x028
    std::int32_t PulpwoodIsPoint;           // at byte 0x02c
    std::int32_t SubMerchSampling;          // at byte 0x030: 0 plot, 1 point
    std::int32_t SeparatePulpwoodPlot;      // at byte 0x034
    std::int32_t GrowthInterval;            // at byte 0x038
    std::int32_t SubMerchPlotCount;         // at byte 0x03c
    std::int32_t ReproPlotCount;            // at byte 0x040
    std::int32_t FormClassInsideBark;       // at byte 0x044
    std::int32_t DataEntryFormIndex;        // at byte 0x048: equal to 0x04c: a cumulative tally
    std::int32_t CumulativeFormIndex;       // at byte 0x04c
    std::int32_t PointCount;                // at byte 0x050: number of sample plots or points
    std::uint8_t SpecialConvention;         // at byte 0x054
    std::uint8_t Reserved055[3];
    std::int32_t ConventionValues[2];       // at byte 0x058
    std::uint8_t DocumentS6;                // at byte 0x060
    std::uint8_t DatabaseAppendMode;        // at byte 0x061: 3: append to the fixed database
    std::uint8_t DatabaseReserved[2];       // at byte 0x062
    std::uint8_t DatabaseTarget;            // at byte 0x064: 255 fixed, 254 named database
    std::uint8_t CubicRule;                 // at byte 0x065
    std::uint8_t DocumentS8;                // at byte 0x066
    std::uint8_t DocumentS9;                // at byte 0x067
    float ConfidencePercent;                // at byte 0x068
    float CubicSectionLength;               // at byte 0x06c
    float MinTopPulpwoodPiece;              // at byte 0x070
    float EngineE46;                        // at byte 0x074
    std::uint8_t Reserved078[24];
    std::uint8_t EngineBytes[3];            // at byte 0x090: E47..E49
    std::uint8_t PriceUnitByte;             // at byte 0x093
    std::uint8_t EngineE51;                 // at byte 0x094
    std::uint8_t PlotIdCase;                // at byte 0x095
    std::uint8_t StratumIdCase;             // at byte 0x096
    std::uint8_t Reserved097[17];
    std::uint8_t DocumentE54;               // at byte 0x0a8
    std::uint8_t DocumentE55;               // at byte 0x0a9
    std::uint8_t SlotKinds[8];              // at byte 0x0aa: nonzero: a plot size
    std::uint8_t Reserved0b2[6];
    double Slots[8];                        // at byte 0x0b8
    float SlotDbhLimits[8];                 // at byte 0x0f8
    std::uint8_t Reserved118[184];
};

// Third argument of QVExportInitialize.
struct ExportReportLevelBlock {
    std::int32_t ReportLevel;               // at byte 0x000: 1 strata, 0 tract
    std::uint8_t Reserved004[8];
    std::int32_t CombineAllGroups;          // at byte 0x00c
    std::int32_t GroupByCategoryA;          // at byte 0x010
    std::int32_t GroupByCategoryB;          // at byte 0x014
    std::int32_t GrowthRun;                 // at byte 0x018
    std::int32_t GrowthInterval;            // at byte 0x01c
    std::int32_t ValueAppraisal;            // at byte 0x020
    std::int32_t VolumeSuppressionMask;     // at byte 0x024
    std::uint8_t EngineE56;                 // at byte 0x028
    std::uint8_t DocumentE57;               // at byte 0x029
    std::uint8_t Reserved02a[374];
};

struct ExportFileInfoRecord {
    QvTextHandle Identity0;                 // at byte 0
    QvTextHandle ExportModuleName;          // at byte 8
    std::uint16_t Word16;                   // at byte 16: 0x8000 at construction
    std::uint8_t Reserved18[6];
    QvTextHandle Identity3;                 // at byte 24
    QvTextHandle Identity4;                 // at byte 32
    QvTextHandle Identity5;                 // at byte 40
    std::uint16_t Word48;                   // at byte 48
    std::uint8_t Reserved50[2];
    std::int32_t Value52;                   // at byte 52
};

// Argument of QVExportStartGroup.
struct ExportGroupRecord {
    std::int32_t GroupIndex;                // at byte 0x000: 0..199, 200 combined pass, -1 all groups and species
    std::uint8_t Reserved004[4];
    QvText GroupName;                       // at byte 0x008
    std::uint8_t Reserved010[128];
    ExportInitBlock* Init;                  // at byte 0x090
    ExportSamplingBlock* Sampling;          // at byte 0x098
    ExportReportLevelBlock* ReportLevel;    // at byte 0x0a0
    std::uint8_t Reserved0a8[192];
};

// Argument of QVExportGroupMerSpecs: the group's merchandising specifications
// in the layout the group setup writes them (group index at 0, the group's
// name as a text handle at 8).
struct ExportGroupMerSpecsBlock {
    static constexpr std::size_t kSize = 992;
    std::array<std::uint8_t, kSize> Bytes{};
};

// Argument of QVExportGroupChange.
struct ExportGroupChangeRecord {
    std::int32_t GroupIndex;                // at byte 0x000: group whose settings now apply
    std::uint8_t Reserved004[4];
    QvTextHandle GroupName;                 // at byte 0x008
    std::uint8_t Reserved010[128];
    ExportGroupMerSpecsBlock* MerSpecs;     // at byte 0x090
    ExportInitBlock* Init;                  // at byte 0x098
    ExportSamplingBlock* Sampling;          // at byte 0x0a0
    ExportReportLevelBlock* ReportLevel;    // at byte 0x0a8
    std::uint8_t Reserved0b0[192];
};

// Argument of QVExportPlotInfo.
struct ExportPlotRecord {
    std::int32_t Reserved000;               // at byte 0x000: always 0
    std::int32_t PlotIndex;                 // at byte 0x004: running index in the pass
    std::int32_t GroupIndex;                // at byte 0x008: of the last group change
    std::uint8_t Reserved00c[4];
    QvTextHandle GroupName;                 // at byte 0x010
    std::int32_t PassNumber;                // at byte 0x018: 0 check pass, g+1 compute pass
    std::int32_t PlotKind;                  // at byte 0x01c: 0 fixed, 1 point, 2 volume, 3 count point
    std::int32_t PulpwoodPlotType;          // at byte 0x020: 0 plot, 1 point, 2 the main plot
    std::int32_t SubMerchSampling;          // at byte 0x024
    double MainPlotSize;                    // at byte 0x028
    double PulpwoodPlotSize;                // at byte 0x030
    double ReproPlotSize;                   // at byte 0x038
    double SubMerchPlotSize;                // at byte 0x040
    std::uint8_t Reserved048[16];
    double Longitude;                       // at byte 0x058
    double Latitude;                        // at byte 0x060
    QvText StratumId;                       // at byte 0x068
    QvText PlotId;                          // at byte 0x070
    QvText CruiserId;                       // at byte 0x078
    std::uint8_t Reserved080[16];
    double LongitudeAlt;                    // at byte 0x090
    double LatitudeAlt;                     // at byte 0x098
    QvText StratumIdAlt;                    // at byte 0x0a0
    QvText PlotIdAlt;                       // at byte 0x0a8
    QvText CruiserIdAlt;                    // at byte 0x0b0
    std::uint8_t FormClassOption;           // at byte 0x0b8
    std::uint8_t UseHmForHtIfAgeNotZero;    // at byte 0x0b9
    std::uint8_t GrowthInterval;            // at byte 0x0ba
    std::uint8_t SpecialConvention;         // at byte 0x0bb
    std::uint8_t GpsVisitType;              // at byte 0x0bc
    std::uint8_t GpsVisitTypeAlt;           // at byte 0x0bd
    std::uint8_t HeightsAreAboveStump;      // at byte 0x0be
    std::uint8_t SetCountToOneIfDbhGTZero;  // at byte 0x0bf
    std::uint16_t DbhMeasurementPrecision;  // at byte 0x0c0
    std::uint16_t TimeOnPlot;               // at byte 0x0c2
    std::uint16_t TimeOnPlotAlt;            // at byte 0x0c4
    std::uint16_t Status;                   // at byte 0x0c6
    std::int32_t PlotNumber;                // at byte 0x0c8: 1-based position in the document
    std::int32_t ActivePlotIndex;           // at byte 0x0cc
    std::uint8_t Reserved0d0[4];
    std::int32_t PlotFreq;                  // at byte 0x0d4
    QvText CustomDataString;                // at byte 0x0d8
    std::uint8_t Reserved0e0[40];
    std::int64_t BeginDateTime;             // at byte 0x108
    std::int64_t EndDateTime;               // at byte 0x110
    std::int64_t BeginDateTimeAlt;          // at byte 0x118
    std::int64_t EndDateTimeAlt;            // at byte 0x120
    std::uint8_t Reserved128[72];
    ExportInitBlock* Init;                  // at byte 0x170
    ExportSamplingBlock* Sampling;          // at byte 0x178
    ExportReportLevelBlock* ReportLevel;    // at byte 0x180
    ExportGroupRecord* Group;               // at byte 0x188
    const void* PlotList;                   // at byte 0x190
    const void* SecondPlotList;             // at byte 0x198
    std::uint8_t Reserved1a0[208];
    std::uint8_t SlotSwitch;                // at byte 0x270
    std::uint8_t SlotKinds[8];              // at byte 0x271
    std::uint8_t Reserved279[7];
    double Slots[8];                        // at byte 0x280
    float SlotDbhLimits[8];                 // at byte 0x2c0
    std::int16_t LogsToFeetFactor;          // at byte 0x2e0
    std::uint16_t DefaultProduct;           // at byte 0x2e2
    std::uint8_t Reserved2e4[4];
    QvText DefaultSpecies;                  // at byte 0x2e8
};

// Argument of QVExportTreeVolume.
struct ExportTreeRecord {
    std::int32_t PlotIndex;                 // at byte 0x000
    std::int32_t TreeNumber;                // at byte 0x004: among the computed trees of the plot, from 1
    float FormClassEntered;                 // at byte 0x008
    float DbhInsideBark;                    // at byte 0x00c
    std::int32_t PlotNumber;                // at byte 0x010
    std::int32_t RecordNumber;              // at byte 0x014
    std::int32_t PageNumber;                // at byte 0x018
    std::uint8_t Reserved01c[4];
    std::int32_t SpeciesIndex;              // at byte 0x020: tree code: negative skips the tree
    std::uint8_t Reserved024[4];
    QvText SpeciesCode;                     // at byte 0x028
    QvStringArray SpeciesNames;             // at byte 0x030
    std::int32_t GroupIndex;                // at byte 0x038
    std::uint8_t Reserved03c[4];
    QvTextHandle GroupName;                 // at byte 0x040
    std::int32_t TreeKind;                  // at byte 0x048: product category 1..4; 5 cull, 6 submerch, 7 repro, 8 off-plot
    std::int32_t CompiledCategory;          // at byte 0x04c
    float Dbh;                              // at byte 0x050
    float MerchHeight;                      // at byte 0x054: as used
    float SawlogHeight;                     // at byte 0x058
    float PulpwoodHeight;                   // at byte 0x05c
    float FormClassUsed;                    // at byte 0x060
    float MerchHeightEntered;               // at byte 0x064
    float SawlogHeightEntered;              // at byte 0x068
    float PulpwoodHeightEntered;            // at byte 0x06c
    float FormClassRow;                     // at byte 0x070
    std::int32_t FurtherMeasurement;        // at byte 0x074
    float MeasurementTop;                   // at byte 0x078: Tm
    float HeightRecordTop;                  // at byte 0x07c
    float ProductDiameter;                  // at byte 0x080
    float SawlogMinTop;                     // at byte 0x084
    float MerchTop;                         // at byte 0x088
    float Age;                              // at byte 0x08c
    float TotalHeight;                      // at byte 0x090
    float RadialGrowth;                     // at byte 0x094
    float BarkThickness;                    // at byte 0x098
    float StumpHeightUsed;                  // at byte 0x09c
    float StumpHeightColumn;                // at byte 0x0a0
    float StumpDiameter;                    // at byte 0x0a4
    std::int32_t TreeCount;                 // at byte 0x0a8
    std::uint8_t Reserved0ac[4];
    double TreeShare;                       // at byte 0x0b0
    double ExpansionFactor;                 // at byte 0x0b8: trees per acre (per hectare in metric)
    std::int32_t Reproduction;              // at byte 0x0c0
    std::int32_t SubMerchantable;           // at byte 0x0c4
    std::int32_t OffPlot;                   // at byte 0x0c8: the module lists such a tree only
    std::int32_t Cull;                      // at byte 0x0cc
    std::int32_t Graded;                    // at byte 0x0d0
    std::uint8_t Reserved0d4[4];
    const char* SegmentText;                // at byte 0x0d8
    std::uint8_t PulpwoodOnly;              // at byte 0x0e0: Po: 0 standard, 1 only, 2 super pulpwood
    std::uint8_t RecType;                   // at byte 0x0e1
    std::uint8_t TreeByteTB3;               // at byte 0x0e2
    std::uint8_t Defect;                    // at byte 0x0e3
    std::uint8_t Reserved0e4[4];
    float TreeValueTV1;                     // at byte 0x0e8
    float TreeHeightTH2;                    // at byte 0x0ec
    std::uint16_t PrimaryFunction;          // at byte 0x0f0
    std::uint16_t SecondaryFunction;        // at byte 0x0f2
    std::uint16_t FunctionInUse;            // at byte 0x0f4
    std::uint8_t FunctionKinds;             // at byte 0x0f6
    std::uint8_t Reserved0f7;
    float SpeciesValue;                     // at byte 0x0f8
    std::uint8_t Reserved0fc[4];
    QvProfileDiameterFn ProfileDob;         // at byte 0x100
    QvProfileDiameterFn ProfileDib;         // at byte 0x108
    std::uint8_t Reserved110[64];
    float BuckedMerchHeight;                // at byte 0x150
    float BuckedSawlogHeight;               // at byte 0x154
    float BuckedPulpwoodHeight;             // at byte 0x158
    float MerchLength1;                     // at byte 0x15c
    float MerchLength2;                     // at byte 0x160
    std::uint8_t TreeCategoryA;             // at byte 0x164
    std::uint8_t DbhClass;                  // at byte 0x165
    std::uint8_t TreeCategoryB;             // at byte 0x166
    std::uint8_t Reserved167;
    std::uint8_t EngineBytes[2];            // at byte 0x168
    std::uint8_t TurnedCull;                // at byte 0x16a: 5 when the computation culled the tree
    std::uint8_t HeightsAreAboveStump;      // at byte 0x16b
    std::uint8_t TreeByteTB9;               // at byte 0x16c
    std::uint8_t Reserved16d[123];
    const void* TreeBlockA1;                // at byte 0x1e8
    QvLogList* SecondLogList;               // at byte 0x1f0
    std::uint8_t Reserved1f8[40];
    double* WeightInput;                    // at byte 0x220: 22 per-acre weight and biomass values
    QvStringArray TreeCategoryANames;       // at byte 0x228
    QvStringArray TreeCategoryBNames;       // at byte 0x230
    double* PlugInCruiseValues;             // at byte 0x238: [20]
    double* SecondGradeTable;               // at byte 0x240: [16][11]
    QvLogList* LogList;                     // at byte 0x248
    double* CruiseValues;                   // at byte 0x250: [20] by value unit
    double* GradeTable;                     // at byte 0x258: [16][11]
    ExportInitBlock* Init;                  // at byte 0x260
    ExportSamplingBlock* Sampling;          // at byte 0x268
    ExportReportLevelBlock* ReportLevel;    // at byte 0x270
    ExportGroupChangeRecord* GroupChange;   // at byte 0x278
    ExportPlotRecord* Plot;                 // at byte 0x280
    ExportGroupMerSpecsBlock* MerSpecs;     // at byte 0x288
    const void* ListRecords[6];             // at byte 0x290: plot, 2nd plot, stratum, 2nd stratum, tree, 2nd tree
    std::uint8_t Reserved2c0[192];
};

// Argument of QVExportPlotVolumes.
struct ExportPlotTotalsRecord {
    std::int32_t PlotIndex;                 // at byte 0x000
    std::int32_t GroupIndex;                // at byte 0x004
    QvText GroupName;                       // at byte 0x008
    std::int32_t TreeCount;                 // at byte 0x010
    std::uint8_t Reserved014[4];
    const std::int32_t* CategoryTreeCounts; // at byte 0x018: four: product categories 1..4
    std::uint8_t Reserved020[8];
    std::int32_t PlotNumber;                // at byte 0x028
    std::uint8_t Reserved02c[236];
    const double* PlotTally;                // at byte 0x118: [5][20]
    const double* PlotGradeTally;           // at byte 0x120: [16][11][5]
    std::uint8_t Reserved128[16];
    ExportInitBlock* Init;                  // at byte 0x138
    ExportSamplingBlock* Sampling;          // at byte 0x140
    ExportReportLevelBlock* ReportLevel;    // at byte 0x148
    ExportGroupRecord* Group;               // at byte 0x150
    ExportGroupChangeRecord* GroupChange;   // at byte 0x158
    ExportPlotRecord* Plot;                 // at byte 0x160
    const void* ListRecords[4];             // at byte 0x168
    const void* ZeroBlock224;               // at byte 0x188
    std::uint8_t Reserved190[200];
};

// Argument of QVExportEndGroup.
struct ExportEndGroupRecord {
    std::int32_t GroupIndex;                // at byte 0x000
    std::uint8_t Reserved004[4];
    QvText GroupName;                       // at byte 0x008
    std::int32_t SampleCount;               // at byte 0x010
    std::int32_t MeasuredCount;             // at byte 0x014
    std::int32_t CountOnly;                 // at byte 0x018
    std::uint8_t Reserved01c[4];
    double DegreesOfFreedom;                // at byte 0x020
    double ConfidencePercent;               // at byte 0x028
    double TValue;                          // at byte 0x030
    std::uint8_t Reserved038[128];
    const void* LogTally;                   // at byte 0x0b8: null when not allocated
    std::uint8_t Reserved0c0[8];
    const void* SampleTreeCounts;           // at byte 0x0c8
    const void* DbhClassHeights;            // at byte 0x0d0
    const void* StratumMeans;               // at byte 0x0d8: [5][20]
    const void* StratumGradeMeans;          // at byte 0x0e0
    const void* DbhClassTally;              // at byte 0x0e8
    const void* DbhGradeTally;              // at byte 0x0f0
    const void* ReproCountTally;            // at byte 0x0f8
    std::uint8_t Reserved100[8];
    const void* DbhClassHeights2;           // at byte 0x108
    const void* SubMerchTally;              // at byte 0x110
    std::uint8_t Reserved118[8];
    const void* CullTally;                  // at byte 0x120
    std::uint8_t Reserved128[8];
    const void* StratumErrorPercent;        // at byte 0x130
    const void* StratumCvPercent;           // at byte 0x138
    const void* StratumSd;                  // at byte 0x140
    const void* StratumGradeErrorPercent;   // at byte 0x148
    const void* StratumGradeCvPercent;      // at byte 0x150
    const void* StratumGradeSd;             // at byte 0x158
    ExportInitBlock* Init;                  // at byte 0x160
    ExportSamplingBlock* Sampling;          // at byte 0x168
    ExportReportLevelBlock* ReportLevel;    // at byte 0x170
    ExportGroupRecord* Group;               // at byte 0x178
    const void* ZeroBlock280;               // at byte 0x180
    const void* StratumCovariance;          // at byte 0x188
    const void* StratumMeanCovariance;      // at byte 0x190
    const void* StratumDbhSums;             // at byte 0x198
    const void* DbhLengthTally;             // at byte 0x1a0
    std::uint8_t Reserved1a8[184];
};

// Argument of QVExportEndStratumGroup: 8 more bytes in front (the tract
// area), no context addresses.
struct ExportEndStratumGroupRecord {
    std::int32_t GroupIndex;                // at byte 0x000
    std::uint8_t Reserved004[4];
    QvText GroupName;                       // at byte 0x008
    double TractArea;                       // at byte 0x010
    std::int32_t SampleCount;               // at byte 0x018
    std::int32_t MeasuredCount;             // at byte 0x01c
    std::int32_t CountOnly;                 // at byte 0x020
    std::uint8_t Reserved024[4];
    double DegreesOfFreedom;                // at byte 0x028
    double ConfidencePercent;               // at byte 0x030
    double TValue;                          // at byte 0x038
    std::uint8_t Reserved040[128];
    const void* LogTally;                   // at byte 0x0c0
    std::uint8_t Reserved0c8[8];
    const void* SampleTreeCounts;           // at byte 0x0d0
    const void* DbhClassHeights;            // at byte 0x0d8
    const void* StratumMeans;               // at byte 0x0e0
    const void* StratumGradeMeans;          // at byte 0x0e8
    const void* DbhClassTally;              // at byte 0x0f0
    const void* DbhGradeTally;              // at byte 0x0f8
    const void* ReproCountTally;            // at byte 0x100
    std::uint8_t Reserved108[8];
    const void* DbhClassHeights2;           // at byte 0x110
    const void* SubMerchTally;              // at byte 0x118
    std::uint8_t Reserved120[8];
    const void* CullTally;                  // at byte 0x128
    std::uint8_t Reserved130[8];
    const void* StratumErrorPercent;        // at byte 0x138
    const void* StratumCvPercent;           // at byte 0x140
    const void* StratumSd;                  // at byte 0x148
    const void* StratumGradeErrorPercent;   // at byte 0x150
    const void* StratumGradeCvPercent;      // at byte 0x158
    const void* StratumGradeSd;             // at byte 0x160
    const void* ZeroBlock280;               // at byte 0x168
    const void* StratumCovariance;          // at byte 0x170
    const void* StratumMeanCovariance;      // at byte 0x178
    const void* StratumDbhSums;             // at byte 0x180
    const void* DbhLengthTally;             // at byte 0x188
    std::uint8_t Reserved190[184];
};

// The site-index results of a document (reached through the terminate record).
struct ExportStandInfoRecord {
    std::int32_t HasSiteIndex;              // at byte 0x000
    std::uint8_t Reserved004[4];
    QvText SpeciesCode;                     // at byte 0x008
    QvText SpeciesName;                     // at byte 0x010
    std::int32_t SiteTreeCount;             // at byte 0x018: count + 0.1, truncated
    std::int32_t BaseAge;                   // at byte 0x01c
    float AverageAge;                       // at byte 0x020, site trees' mean age
    float AverageHeight;                    // at byte 0x024, site trees' mean height (feet)
    float SiteIndex;                        // at byte 0x028
    std::uint8_t Reserved02c[196];
};

// Argument of QVExportTerminateFL and QVExportTerminate.
struct ExportTerminateRecord {
    std::uint8_t Reserved000[168];
    ExportStandInfoRecord* StandInfo;       // at byte 0x0a8
    ExportInitBlock* Init;                  // at byte 0x0b0
    ExportSamplingBlock* Sampling;          // at byte 0x0b8
    ExportReportLevelBlock* ReportLevel;    // at byte 0x0c0
    std::uint8_t Reserved0c8[192];
};

// Argument of QVExportStratumInfo (a program-wide record).
struct StratumInfoRecord {
    std::int32_t DocumentIndex;             // at byte 0x000
    std::int32_t CallNumber;                // at byte 0x004: from 0
    std::int32_t ListPosition;              // at byte 0x008: -1 not in the list
    std::int32_t DocumentValueS1;           // at byte 0x00c
    QvTextHandle StratumName;               // at byte 0x010
    double Area;                            // at byte 0x018: (hectares, 2 decimals, in metric)
    QvTextHandle SecondStratumName;         // at byte 0x020
    double SecondArea;                      // at byte 0x028
    std::int32_t LastFlag;                  // at byte 0x030: 1: a listed stratum no record names
    std::uint16_t RemeasurementKind;        // at byte 0x034
    std::uint16_t DocumentValueS2;          // at byte 0x036
    std::int32_t MeasurementSystem;         // at byte 0x038
    std::uint8_t Reserved03c[132];
    QvStringArray StratumNames;             // at byte 0x0c0
    const double* StratumAreas;             // at byte 0x0c8
    const void* StratumListRecord;          // at byte 0x0d0
    const void* SecondStratumListRecord;    // at byte 0x0d8
    std::uint8_t Reserved0e0[24];
    const void* StratumPlotSizes;           // at byte 0x0f8
    const void* DefaultPlotSizes;           // at byte 0x100
};

// One custom-field list record of the plug-in data block.
struct CustomFieldListRecord {
    std::uint16_t Count;                    // at byte 0: fields defined
    std::uint8_t Reserved2[2];
    std::int32_t Capacity;                  // 4: 75, 50 or 22
    std::uint16_t RemeasurementKind;        // at byte 8
    std::uint8_t Reserved10[2];
    std::int32_t DocumentValueS2;           // at byte 12
    std::int32_t TreeValues[3];             // at byte 16: tree-level record only
    std::uint8_t Reserved28[116];
    const void* Areas[20];                  // at byte 144
};

// The twelve entry points, exported by these names.
using QVExportInitializeFn = int (*)(ExportInitBlock*, ExportSamplingBlock*, ExportReportLevelBlock*);
using QVExportStartGroupFn = int (*)(ExportGroupRecord*);
using QVExportPlotInfoFn = int (*)(ExportPlotRecord*);
using QVExportTreeVolumeFn = int (*)(ExportTreeRecord*);
using QVExportPlotVolumesFn = int (*)(ExportPlotTotalsRecord*);
using QVExportEndGroupFn = int (*)(ExportEndGroupRecord*);
using QVExportTerminateFn = int (*)(ExportTerminateRecord*);
using QVExportGroupChangeFn = int (*)(ExportGroupChangeRecord*);
using QVExportEndStratumGroupFn = int (*)(ExportEndStratumGroupRecord*);
using QVExportGroupMerSpecsFn = int (*)(ExportGroupMerSpecsBlock*);
using QVExportStratumInfoFn = int (*)(StratumInfoRecord*);
using QVExportTerminateFLFn = int (*)(ExportTerminateRecord*);

}  // extern "C"

// The entry names in binding order.
inline constexpr const char* kExportEntryNames[12] = {
    "QVExportInitialize", "QVExportStartGroup",      "QVExportPlotInfo",      "QVExportTreeVolume",
    "QVExportPlotVolumes", "QVExportEndGroup",       "QVExportTerminate",     "QVExportGroupChange",
    "QVExportEndStratumGroup", "QVExportGroupMerSpecs", "QVExportStratumInfo", "QVExportTerminateFL"};

// The twelve entries of one module, each null when the module lacks it.
struct ExportEntryTable {
    QVExportInitializeFn Initialize = nullptr;
    QVExportStartGroupFn StartGroup = nullptr;
    QVExportPlotInfoFn PlotInfo = nullptr;
    QVExportTreeVolumeFn TreeVolume = nullptr;
    QVExportPlotVolumesFn PlotVolumes = nullptr;
    QVExportEndGroupFn EndGroup = nullptr;
    QVExportTerminateFn Terminate = nullptr;
    QVExportGroupChangeFn GroupChange = nullptr;
    QVExportEndStratumGroupFn EndStratumGroup = nullptr;
    QVExportGroupMerSpecsFn GroupMerSpecs = nullptr;
    QVExportStratumInfoFn StratumInfo = nullptr;
    QVExportTerminateFLFn TerminateFL = nullptr;

    // Looks every name up with lookup(name) and stores the result.
    template <class Lookup>
    void Resolve(Lookup lookup)
    {
        Initialize = reinterpret_cast<QVExportInitializeFn>(lookup(kExportEntryNames[0]));
        StartGroup = reinterpret_cast<QVExportStartGroupFn>(lookup(kExportEntryNames[1]));
        PlotInfo = reinterpret_cast<QVExportPlotInfoFn>(lookup(kExportEntryNames[2]));
        TreeVolume = reinterpret_cast<QVExportTreeVolumeFn>(lookup(kExportEntryNames[3]));
        PlotVolumes = reinterpret_cast<QVExportPlotVolumesFn>(lookup(kExportEntryNames[4]));
        EndGroup = reinterpret_cast<QVExportEndGroupFn>(lookup(kExportEntryNames[5]));
        Terminate = reinterpret_cast<QVExportTerminateFn>(lookup(kExportEntryNames[6]));
        GroupChange = reinterpret_cast<QVExportGroupChangeFn>(lookup(kExportEntryNames[7]));
        EndStratumGroup = reinterpret_cast<QVExportEndStratumGroupFn>(lookup(kExportEntryNames[8]));
        GroupMerSpecs = reinterpret_cast<QVExportGroupMerSpecsFn>(lookup(kExportEntryNames[9]));
        StratumInfo = reinterpret_cast<QVExportStratumInfoFn>(lookup(kExportEntryNames[10]));
        TerminateFL = reinterpret_cast<QVExportTerminateFLFn>(lookup(kExportEntryNames[11]));
    }
};

// ---- Sizes and offsets ----
static_assert(sizeof(QvString) == 8 && sizeof(QvLogList) == 16);
static_assert(sizeof(ExportInitBlock) == 1416);
static_assert(offsetof(ExportInitBlock, DocumentPath) == 0x008 && offsetof(ExportInitBlock, TractArea) == 0x018);
static_assert(offsetof(ExportInitBlock, TractTexts) == 0x020 && offsetof(ExportInitBlock, SecondTractTexts) == 0x068);
static_assert(offsetof(ExportInitBlock, ReportFile) == 0x0b0 && offsetof(ExportInitBlock, ProgramFolder) == 0x0c8);
static_assert(offsetof(ExportInitBlock, DbhClassWidthIndex) == 0x0d0 && offsetof(ExportInitBlock, RunMode) == 0x0d8);
static_assert(offsetof(ExportInitBlock, BatchSequence) == 0x0da && offsetof(ExportInitBlock, Reserved0e0) == 0x0e0);
static_assert(offsetof(ExportInitBlock, TreeCategoryANames) == 0x158 && offsetof(ExportInitBlock, NamingDocumentPath) == 0x168);
static_assert(offsetof(ExportInitBlock, DatabaseConnection) == 0x170 && offsetof(ExportInitBlock, DatabaseTargetPath) == 0x188);
static_assert(offsetof(ExportInitBlock, TemplateIdentification) == 0x198 && offsetof(ExportInitBlock, GroupingNames) == 0x1a0);
static_assert(offsetof(ExportInitBlock, Reserved1c0) == 0x1c0 && offsetof(ExportInitBlock, PrimaryFunctions) == 0x1c8);
static_assert(offsetof(ExportInitBlock, SpeciesNames) == 0x1e0 && offsetof(ExportInitBlock, GroupNames) == 0x1f0);
static_assert(offsetof(ExportInitBlock, ProductClassTexts) == 0x1f8 && offsetof(ExportInitBlock, DocumentTables) == 0x200);
static_assert(offsetof(ExportInitBlock, ListRecords) == 0x258 && offsetof(ExportInitBlock, CapacityRecord) == 0x280);
static_assert(offsetof(ExportInitBlock, FileInfoRecord) == 0x288 && offsetof(ExportInitBlock, DocumentHandles) == 0x290);
static_assert(offsetof(ExportInitBlock, GroupingTables) == 0x2c8 && offsetof(ExportInitBlock, DocumentTables2) == 0x320);
static_assert(offsetof(ExportInitBlock, SiteIndexSpeciesIndex) == 0x340 && offsetof(ExportInitBlock, SiteIndexSpeciesName) == 0x358);
static_assert(offsetof(ExportInitBlock, SiteIndex) == 0x360 && offsetof(ExportInitBlock, Reserved370) == 0x370);
static_assert(offsetof(ExportInitBlock, EngineValues) == 0x3f0 && offsetof(ExportInitBlock, ReportLabelValues1) == 0x478);
static_assert(offsetof(ExportInitBlock, ReportLabelTexts1) == 0x498 && offsetof(ExportInitBlock, ReportLabelValues2) == 0x4f0);
static_assert(offsetof(ExportInitBlock, ReportLabelTexts2) == 0x510);

static_assert(sizeof(ExportSamplingBlock) == 464);
static_assert(offsetof(ExportSamplingBlock, MainPlotSize) == 0x008 && offsetof(ExportSamplingBlock, SubMerchPlotSize) == 0x020);
static_assert(offsetof(ExportSamplingBlock, MainIsPoint) == 0x028 && offsetof(ExportSamplingBlock, SubMerchPlotCount) == 0x03c);
static_assert(offsetof(ExportSamplingBlock, ReproPlotCount) == 0x040 && offsetof(ExportSamplingBlock, DataEntryFormIndex) == 0x048);
static_assert(offsetof(ExportSamplingBlock, CumulativeFormIndex) == 0x04c && offsetof(ExportSamplingBlock, PointCount) == 0x050);
static_assert(offsetof(ExportSamplingBlock, SpecialConvention) == 0x054 && offsetof(ExportSamplingBlock, ConventionValues) == 0x058);
static_assert(offsetof(ExportSamplingBlock, DocumentS6) == 0x060 && offsetof(ExportSamplingBlock, DatabaseAppendMode) == 0x061);
static_assert(offsetof(ExportSamplingBlock, DatabaseTarget) == 0x064 && offsetof(ExportSamplingBlock, CubicRule) == 0x065);
static_assert(offsetof(ExportSamplingBlock, ConfidencePercent) == 0x068 && offsetof(ExportSamplingBlock, EngineE46) == 0x074);
static_assert(offsetof(ExportSamplingBlock, EngineBytes) == 0x090 && offsetof(ExportSamplingBlock, StratumIdCase) == 0x096);
static_assert(offsetof(ExportSamplingBlock, DocumentE54) == 0x0a8 && offsetof(ExportSamplingBlock, SlotKinds) == 0x0aa);
static_assert(offsetof(ExportSamplingBlock, Slots) == 0x0b8 && offsetof(ExportSamplingBlock, SlotDbhLimits) == 0x0f8);

static_assert(sizeof(ExportReportLevelBlock) == 416);
static_assert(offsetof(ExportReportLevelBlock, CombineAllGroups) == 0x00c && offsetof(ExportReportLevelBlock, GrowthRun) == 0x018);
static_assert(offsetof(ExportReportLevelBlock, VolumeSuppressionMask) == 0x024 && offsetof(ExportReportLevelBlock, EngineE56) == 0x028);

static_assert(sizeof(ExportFileInfoRecord) == 56 && offsetof(ExportFileInfoRecord, Word16) == 16);
static_assert(offsetof(ExportFileInfoRecord, Word48) == 48 && offsetof(ExportFileInfoRecord, Value52) == 52);

static_assert(sizeof(ExportGroupRecord) == 360 && offsetof(ExportGroupRecord, GroupName) == 0x008);
static_assert(offsetof(ExportGroupRecord, Init) == 0x090 && offsetof(ExportGroupRecord, ReportLevel) == 0x0a0);
static_assert(sizeof(ExportGroupMerSpecsBlock) == 992);
static_assert(sizeof(ExportGroupChangeRecord) == 368 && offsetof(ExportGroupChangeRecord, GroupName) == 0x008);
static_assert(offsetof(ExportGroupChangeRecord, MerSpecs) == 0x090 && offsetof(ExportGroupChangeRecord, ReportLevel) == 0x0a8);

static_assert(sizeof(ExportPlotRecord) == 752);
static_assert(offsetof(ExportPlotRecord, PlotIndex) == 0x004 && offsetof(ExportPlotRecord, GroupName) == 0x010);
static_assert(offsetof(ExportPlotRecord, PassNumber) == 0x018 && offsetof(ExportPlotRecord, PlotKind) == 0x01c);
static_assert(offsetof(ExportPlotRecord, PulpwoodPlotType) == 0x020 && offsetof(ExportPlotRecord, MainPlotSize) == 0x028);
static_assert(offsetof(ExportPlotRecord, SubMerchPlotSize) == 0x040 && offsetof(ExportPlotRecord, Longitude) == 0x058);
static_assert(offsetof(ExportPlotRecord, Latitude) == 0x060 && offsetof(ExportPlotRecord, StratumId) == 0x068);
static_assert(offsetof(ExportPlotRecord, PlotId) == 0x070 && offsetof(ExportPlotRecord, LongitudeAlt) == 0x090);
static_assert(offsetof(ExportPlotRecord, StratumIdAlt) == 0x0a0 && offsetof(ExportPlotRecord, CruiserIdAlt) == 0x0b0);
static_assert(offsetof(ExportPlotRecord, FormClassOption) == 0x0b8 && offsetof(ExportPlotRecord, HeightsAreAboveStump) == 0x0be);
static_assert(offsetof(ExportPlotRecord, DbhMeasurementPrecision) == 0x0c0 && offsetof(ExportPlotRecord, Status) == 0x0c6);
static_assert(offsetof(ExportPlotRecord, PlotNumber) == 0x0c8 && offsetof(ExportPlotRecord, ActivePlotIndex) == 0x0cc);
static_assert(offsetof(ExportPlotRecord, PlotFreq) == 0x0d4 && offsetof(ExportPlotRecord, CustomDataString) == 0x0d8);
static_assert(offsetof(ExportPlotRecord, BeginDateTime) == 0x108 && offsetof(ExportPlotRecord, EndDateTimeAlt) == 0x120);
static_assert(offsetof(ExportPlotRecord, Init) == 0x170 && offsetof(ExportPlotRecord, Group) == 0x188);
static_assert(offsetof(ExportPlotRecord, PlotList) == 0x190 && offsetof(ExportPlotRecord, SlotSwitch) == 0x270);
static_assert(offsetof(ExportPlotRecord, Slots) == 0x280 && offsetof(ExportPlotRecord, SlotDbhLimits) == 0x2c0);
static_assert(offsetof(ExportPlotRecord, LogsToFeetFactor) == 0x2e0 && offsetof(ExportPlotRecord, DefaultSpecies) == 0x2e8);

static_assert(sizeof(ExportTreeRecord) == 896);
static_assert(offsetof(ExportTreeRecord, FormClassEntered) == 0x008 && offsetof(ExportTreeRecord, PlotNumber) == 0x010);
static_assert(offsetof(ExportTreeRecord, SpeciesIndex) == 0x020 && offsetof(ExportTreeRecord, SpeciesCode) == 0x028);
static_assert(offsetof(ExportTreeRecord, GroupIndex) == 0x038 && offsetof(ExportTreeRecord, GroupName) == 0x040);
static_assert(offsetof(ExportTreeRecord, TreeKind) == 0x048 && offsetof(ExportTreeRecord, Dbh) == 0x050);
static_assert(offsetof(ExportTreeRecord, MerchHeightEntered) == 0x064 && offsetof(ExportTreeRecord, FormClassRow) == 0x070);
static_assert(offsetof(ExportTreeRecord, MeasurementTop) == 0x078 && offsetof(ExportTreeRecord, Age) == 0x08c);
static_assert(offsetof(ExportTreeRecord, TotalHeight) == 0x090 && offsetof(ExportTreeRecord, TreeCount) == 0x0a8);
static_assert(offsetof(ExportTreeRecord, TreeShare) == 0x0b0 && offsetof(ExportTreeRecord, ExpansionFactor) == 0x0b8);
static_assert(offsetof(ExportTreeRecord, Reproduction) == 0x0c0 && offsetof(ExportTreeRecord, Cull) == 0x0cc);
static_assert(offsetof(ExportTreeRecord, Graded) == 0x0d0 && offsetof(ExportTreeRecord, SegmentText) == 0x0d8);
static_assert(offsetof(ExportTreeRecord, PulpwoodOnly) == 0x0e0 && offsetof(ExportTreeRecord, Defect) == 0x0e3);
static_assert(offsetof(ExportTreeRecord, TreeValueTV1) == 0x0e8 && offsetof(ExportTreeRecord, PrimaryFunction) == 0x0f0);
static_assert(offsetof(ExportTreeRecord, FunctionInUse) == 0x0f4 && offsetof(ExportTreeRecord, FunctionKinds) == 0x0f6);
static_assert(offsetof(ExportTreeRecord, SpeciesValue) == 0x0f8 && offsetof(ExportTreeRecord, ProfileDob) == 0x100);
static_assert(offsetof(ExportTreeRecord, ProfileDib) == 0x108 && offsetof(ExportTreeRecord, BuckedMerchHeight) == 0x150);
static_assert(offsetof(ExportTreeRecord, MerchLength2) == 0x160 && offsetof(ExportTreeRecord, TreeCategoryA) == 0x164);
static_assert(offsetof(ExportTreeRecord, DbhClass) == 0x165 && offsetof(ExportTreeRecord, TreeCategoryB) == 0x166);
static_assert(offsetof(ExportTreeRecord, EngineBytes) == 0x168 && offsetof(ExportTreeRecord, TreeByteTB9) == 0x16c);
static_assert(offsetof(ExportTreeRecord, TreeBlockA1) == 0x1e8 && offsetof(ExportTreeRecord, SecondLogList) == 0x1f0);
static_assert(offsetof(ExportTreeRecord, WeightInput) == 0x220 && offsetof(ExportTreeRecord, TreeCategoryANames) == 0x228);
static_assert(offsetof(ExportTreeRecord, PlugInCruiseValues) == 0x238 && offsetof(ExportTreeRecord, SecondGradeTable) == 0x240);
static_assert(offsetof(ExportTreeRecord, LogList) == 0x248 && offsetof(ExportTreeRecord, CruiseValues) == 0x250);
static_assert(offsetof(ExportTreeRecord, GradeTable) == 0x258 && offsetof(ExportTreeRecord, Init) == 0x260);
static_assert(offsetof(ExportTreeRecord, GroupChange) == 0x278 && offsetof(ExportTreeRecord, MerSpecs) == 0x288);
static_assert(offsetof(ExportTreeRecord, ListRecords) == 0x290);

static_assert(sizeof(ExportPlotTotalsRecord) == 600);
static_assert(offsetof(ExportPlotTotalsRecord, GroupName) == 0x008 && offsetof(ExportPlotTotalsRecord, TreeCount) == 0x010);
static_assert(offsetof(ExportPlotTotalsRecord, CategoryTreeCounts) == 0x018 && offsetof(ExportPlotTotalsRecord, PlotNumber) == 0x028);
static_assert(offsetof(ExportPlotTotalsRecord, PlotTally) == 0x118 && offsetof(ExportPlotTotalsRecord, PlotGradeTally) == 0x120);
static_assert(offsetof(ExportPlotTotalsRecord, Init) == 0x138 && offsetof(ExportPlotTotalsRecord, Plot) == 0x160);
static_assert(offsetof(ExportPlotTotalsRecord, ListRecords) == 0x168 && offsetof(ExportPlotTotalsRecord, ZeroBlock224) == 0x188);

static_assert(sizeof(ExportEndGroupRecord) == 608);
static_assert(offsetof(ExportEndGroupRecord, SampleCount) == 0x010 && offsetof(ExportEndGroupRecord, DegreesOfFreedom) == 0x020);
static_assert(offsetof(ExportEndGroupRecord, TValue) == 0x030 && offsetof(ExportEndGroupRecord, LogTally) == 0x0b8);
static_assert(offsetof(ExportEndGroupRecord, SampleTreeCounts) == 0x0c8 && offsetof(ExportEndGroupRecord, StratumMeans) == 0x0d8);
static_assert(offsetof(ExportEndGroupRecord, ReproCountTally) == 0x0f8 && offsetof(ExportEndGroupRecord, DbhClassHeights2) == 0x108);
static_assert(offsetof(ExportEndGroupRecord, SubMerchTally) == 0x110 && offsetof(ExportEndGroupRecord, CullTally) == 0x120);
static_assert(offsetof(ExportEndGroupRecord, StratumErrorPercent) == 0x130 && offsetof(ExportEndGroupRecord, StratumGradeSd) == 0x158);
static_assert(offsetof(ExportEndGroupRecord, Init) == 0x160 && offsetof(ExportEndGroupRecord, Group) == 0x178);
static_assert(offsetof(ExportEndGroupRecord, ZeroBlock280) == 0x180 && offsetof(ExportEndGroupRecord, DbhLengthTally) == 0x1a0);

static_assert(sizeof(ExportEndStratumGroupRecord) == 584);
static_assert(offsetof(ExportEndStratumGroupRecord, TractArea) == 0x010 && offsetof(ExportEndStratumGroupRecord, SampleCount) == 0x018);
static_assert(offsetof(ExportEndStratumGroupRecord, TValue) == 0x038 && offsetof(ExportEndStratumGroupRecord, LogTally) == 0x0c0);
static_assert(offsetof(ExportEndStratumGroupRecord, ReproCountTally) == 0x100 && offsetof(ExportEndStratumGroupRecord, CullTally) == 0x128);
static_assert(offsetof(ExportEndStratumGroupRecord, ZeroBlock280) == 0x168 && offsetof(ExportEndStratumGroupRecord, DbhLengthTally) == 0x188);

static_assert(sizeof(ExportStandInfoRecord) == 240 && offsetof(ExportStandInfoRecord, SiteTreeCount) == 0x018);
static_assert(offsetof(ExportStandInfoRecord, SiteIndex) == 0x028);
static_assert(sizeof(ExportTerminateRecord) == 392 && offsetof(ExportTerminateRecord, StandInfo) == 0x0a8);
static_assert(offsetof(ExportTerminateRecord, ReportLevel) == 0x0c0);

static_assert(sizeof(StratumInfoRecord) == 264 && offsetof(StratumInfoRecord, StratumName) == 0x010);
static_assert(offsetof(StratumInfoRecord, SecondStratumName) == 0x020 && offsetof(StratumInfoRecord, LastFlag) == 0x030);
static_assert(offsetof(StratumInfoRecord, MeasurementSystem) == 0x038 && offsetof(StratumInfoRecord, StratumNames) == 0x0c0);
static_assert(offsetof(StratumInfoRecord, StratumPlotSizes) == 0x0f8 && offsetof(StratumInfoRecord, DefaultPlotSizes) == 0x100);
static_assert(sizeof(CustomFieldListRecord) == 304 && offsetof(CustomFieldListRecord, Areas) == 144);
