#pragma once
// The stem-profile plug-in: an outside module that adds profile functions
// 248-999 and volume functions 3000-3999. This header holds its binding (the
// nine entries, resolved by name from a module found only in the program's
// folder or its plug-in folder), the two records the engine hands it and the
// callback table through which it reaches the live computation object.
//
// The records are an interface with an outside module: their layout is fixed
// (little-endian, 4-byte floats, 8-byte pointers) and pinned by the asserts
// below. Heights are feet, diameters inches.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCruiseCalc;

// ---- ProfileTreeData: the tree and its product settings (224 bytes) ----
struct ProfileTreeData {
    std::int32_t FunctionIndex;      // 0: ProfileEquationNumber - 248 (a volume function: number - 3000)
    std::int32_t Reserved4;          // 4: 0 (1 for a volume function)
    float Dbh;                       // at byte 8
    float TotalHeight;               // 12: 0 in the first call
    float MerchHeight;               // at byte 16
    float SawlogHeight;              // at byte 20
    float PulpwoodHeight;            // at byte 24
    float PulpwoodTop;               // at byte 28
    float SawlogTop;                 // at byte 32
    float MerchTop;                  // at byte 36
    float MeasurementTop;            // at byte 40
    float FormClass;                 // at byte 44
    std::int32_t FormClassMeasurement;  // at byte 48
    std::int32_t ProductCategory;    // at byte 52
    float StumpHeightUsed;           // at byte 56
    float BarkPercent;               // at byte 60
    float CubicSectionLength;        // at byte 64
    std::uint8_t CubicRule;          // 68: low byte
    std::uint8_t DefaultBoardFootRule;  // 69: low byte
    std::uint8_t TrimDisposition;    // 70: low byte
    std::uint8_t Reserved71;
    std::uint8_t WeightIsInsideBark; // 72: the category's weight basis
    std::uint8_t PulpwoodHeightsUsable;  // at byte 73
    std::uint8_t SawlogHeightsUsable;    // at byte 74
    std::uint8_t Phase;              // 75: 1 first call, 2 second call
    float MinUsableMerchHeight;      // at byte 76
    float MaxMerchLength;            // at byte 80
    float MinTopPulpwoodPiece;       // at byte 84
    float NominalLogLength;          // at byte 88
    float MaxEndDiameter;            // at byte 92
    float SolveTop;                  // 96: MerchTop first, HeightSolveTop second
    float DefectPercent;             // at byte 100
    float HeightRecordTop;           // at byte 104
    std::uint16_t SiteIndexSpeciesIndex;  // 108: low 16 bits
    std::uint16_t SiteIndexBaseAge;  // at byte 110
    std::uint16_t TreeSpeciesIndex;  // at byte 112
    std::uint16_t TreeGroup;         // at byte 114
    std::uint8_t SawlogProductRedirector[3];  // at byte 116
    std::uint8_t StumpHeightMode;    // 119: low byte
    std::uint8_t SouthernDoyle;      // 120: low byte
    std::uint8_t ProductEnabled0;    // 121: low byte of ProductEnabled[0]
    std::uint8_t PulpwoodInTopsOptions[5];  // 122: low bytes of options [4], [0], [2], [1], [3]
    std::uint8_t ProductWeightIsInsideBark[4];  // at byte 127
    std::uint8_t MerchHeightsAboveStump;  // at byte 131
    std::uint8_t Reserved132[4];
    float CategoryWeightPerCubic;    // 136: weight factors of the category
    float CategoryWeightPerCord;     // at byte 140
    float WeightPerCubicUnit;        // 144: the group's general factors
    float WeightPerCord;             // at byte 148
    const void* GroupMerSpecs;       // 152: the group's merchandising specification record
    std::int32_t ProfileEquationNumber;  // at byte 160
    float MinLogLength;              // at byte 164
    std::uint8_t PredictMissingMerchHeight;  // at byte 168
    std::uint8_t MerchHeightAdjustment;      // at byte 169
    std::uint16_t Convention10Code;  // 170: special convention 10 only
    std::uint16_t Convention10StandId;  // at byte 172
    std::uint16_t PlotSpecialConvention;  // at byte 174
    std::uint8_t Reserved176[48];
};

// ---- ProfileCallbackTable: operations of the live computation object ----
enum ProfileCallbackSlot : int {
    ProfileCallbackQuickGradePattern = 0,
    ProfileCallbackPredictHeight,
    ProfileCallbackSawlogProductClass,
    ProfileCallbackDib,
    ProfileCallbackDob,
    ProfileCallbackHeightToTopDiameter,
    ProfileCallbackBisectHeight,
    ProfileCallbackFindHeightOfDiameter,
    ProfileCallbackUnpackFloat,
    ProfileCallbackIsGroupProductCategory,
    ProfileCallbackSpeciesIndex,
    ProfileCallbackSolveTotalHeight,
    ProfileCallbackSolveProfileHeight,
    ProfileCallbackSolveFormClassHeight,
    ProfileCallbackSolveFormClassProfileHeight,
    ProfileCallbackInternationalVolume,
    ProfileCallbackCubicVolume,
    ProfileCallbackMerchStemCubic,
    ProfileCallbackTopwoodCubic,
    ProfileCallbackSectionCubic,
    kProfileCallbackCount
};

// The signatures a plug-in calls the slots with. Every slot is filled; the
// slots that act on the tree answer 0 (or leave their outputs at 0) when no
// computation object is live.
// Slot 0: the pattern's merchantable height and top diameter; the reader's
// third output stays with the engine.
using ProfileQuickGradePatternCallback = int (*)(float* merchHeight, float* top);
// Slot 1: the top, where to write the top diameter the height belongs to and
// where to write the 32-bit flag that no fitted group model was used.
using ProfilePredictHeightCallback = float (*)(float top, float* topOut, float* notFitted);
using ProfileSawlogProductClassCallback = int (*)(int productCategory, int group);
using ProfileDiameterCallback = float (*)(float height);
using ProfileHeightSearchCallback = float (*)(float topDiameter, float lower, float upper);
// Slot 8: the segment text is passed as a string object, the address of the
// plug-in's pointer to the 200 characters.
using ProfileUnpackFloatCallback = int (*)(int position, float* value, const char* const* segmentText);
using ProfileGroupCategoryCallback = int (*)(int group, int category, int overrideCategory);
using ProfileSpeciesIndexCallback = int (*)();
using ProfileSolveHeightCallback = float (*)(float top, float merchHeight);
using ProfileSolveFormClassCallback = float (*)(float formClass, float formClassHeight, float merchHeight);
// Slots 15 and 16 always measure without a diameter deduction.
using ProfileInternationalCallback = double (*)(float bottom, float top);
using ProfileCubicVolumeCallback = void (*)(float bottom, float top, double* outsideBark, double* insideBark,
                                           float barkFactor);
using ProfileSectionCallback = void (*)(float bottom, float top);
using ProfileTopwoodCallback = void (*)(float bottom, float top, float barkFactor);

// ---- ProfileVolumeRequest: results written back through pointers (2160 bytes) ----
struct ProfileVolumeRequest {
    std::int32_t ResultFlag;         // 0: nonzero when the plug-in merchandized the tree
    std::int32_t Reserved4;
    std::uint8_t WeightIsInsideBark; // 8: offset 72 of the tree data
    std::uint8_t Reserved9[7];
    void* TreeLogs;                  // at byte 16
    const void* DefaultDefectTable;  // at byte 24
    const void* GroupDefectTables;   // at byte 32
    std::int32_t TreeSpeciesIndex;   // at byte 40
    std::int32_t TreeGroup;          // at byte 44
    std::int32_t ProductCategory;    // at byte 48
    std::int32_t ProfileEquationNumber;  // at byte 52
    std::uint8_t DefectPercent;      // at byte 56
    std::uint8_t SpecialConvention;  // at byte 57
    std::uint8_t Reserved58[2];
    std::int32_t HeightPredictionFlag;  // 60: 1 when no fitted group model was used
    std::int32_t PlugInProfileCount; // at byte 64
    float CategoryWeightPerCubic;    // 68: offsets 136-148 of the tree data
    float CategoryWeightPerCord;     // at byte 72
    float WeightPerCubicUnit;        // at byte 76
    float WeightPerCord;             // at byte 80
    std::uint8_t Reserved84[4];
    const void* GroupMerSpecs;       // at byte 88
    unsigned char* ProfileKind;      // at byte 96
    unsigned char* ProfileClassByte; // at byte 104
    float* BarkRatioTable;           // at byte 112
    float* BuckedMerchHeight;        // at byte 120
    float* BuckedSawlogHeight;       // at byte 128
    float* BuckedPulpwoodHeight;     // at byte 136
    float* RecordedMerchHeight;      // at byte 144
    float* RecordedSawlogHeight;     // at byte 152
    float* RecordedPulpwoodHeight;   // at byte 160
    float* MerchHeight;              // at byte 168
    float* SawlogHeight;             // at byte 176
    float* PulpwoodHeight;           // at byte 184
    float* TotalHeight;              // at byte 192
    float* StumpHeightUsed;          // at byte 200
    float* FormClass;                // at byte 208
    std::uint8_t Reserved216[160];
    double* Results[24];             // 376: the tree's volume results in order
    double* TreePulpLength;          // at byte 568
    double* TreeSawLength;           // at byte 576
    // 584: the tree's result blocks of its export record: PlugInCruiseValues
    // [20], the second grade table [16][11], TreeCruiseValues [20] and
    // TreeGradeTable [16][11] (doubles). What the plug-in writes into the
    // first two reaches the export; the tally rebuilds the other two.
    void* ExportBlocks[4];
    double PulpOrGroupWeightPerCubic;  // 616: category <= 1: the category's; else the group's
    double CategoryWeightPerCubicD;  // at byte 624
    double PulpOrGroupWeightPerCord; // at byte 632
    double CategoryWeightPerCordD;   // at byte 640
    std::uint8_t Reserved648[1120];
    std::uint16_t Convention10Code;  // 1768: special convention 10 only
    std::uint16_t Convention10StandId;  // at byte 1770
    std::uint8_t Reserved1772[60];
    void* Callbacks[kProfileCallbackCount];  // at byte 1832
    std::uint8_t Reserved1992[168];
};

static_assert(sizeof(void*) == 8, "the plug-in records are laid out for 64-bit pointers");
static_assert(sizeof(ProfileTreeData) == 224);
static_assert(offsetof(ProfileTreeData, Dbh) == 8);
static_assert(offsetof(ProfileTreeData, FormClassMeasurement) == 48);
static_assert(offsetof(ProfileTreeData, CubicRule) == 68);
static_assert(offsetof(ProfileTreeData, WeightIsInsideBark) == 72);
static_assert(offsetof(ProfileTreeData, Phase) == 75);
static_assert(offsetof(ProfileTreeData, MinUsableMerchHeight) == 76);
static_assert(offsetof(ProfileTreeData, HeightRecordTop) == 104);
static_assert(offsetof(ProfileTreeData, SiteIndexSpeciesIndex) == 108);
static_assert(offsetof(ProfileTreeData, TreeGroup) == 114);
static_assert(offsetof(ProfileTreeData, SawlogProductRedirector) == 116);
static_assert(offsetof(ProfileTreeData, StumpHeightMode) == 119);
static_assert(offsetof(ProfileTreeData, PulpwoodInTopsOptions) == 122);
static_assert(offsetof(ProfileTreeData, ProductWeightIsInsideBark) == 127);
static_assert(offsetof(ProfileTreeData, MerchHeightsAboveStump) == 131);
static_assert(offsetof(ProfileTreeData, CategoryWeightPerCubic) == 136);
static_assert(offsetof(ProfileTreeData, WeightPerCord) == 148);
static_assert(offsetof(ProfileTreeData, GroupMerSpecs) == 152);
static_assert(offsetof(ProfileTreeData, ProfileEquationNumber) == 160);
static_assert(offsetof(ProfileTreeData, MinLogLength) == 164);
static_assert(offsetof(ProfileTreeData, PredictMissingMerchHeight) == 168);
static_assert(offsetof(ProfileTreeData, Convention10Code) == 170);
static_assert(offsetof(ProfileTreeData, Convention10StandId) == 172);
static_assert(offsetof(ProfileTreeData, PlotSpecialConvention) == 174);

static_assert(sizeof(ProfileVolumeRequest) == 2160);
static_assert(offsetof(ProfileVolumeRequest, WeightIsInsideBark) == 8);
static_assert(offsetof(ProfileVolumeRequest, TreeLogs) == 16);
static_assert(offsetof(ProfileVolumeRequest, GroupDefectTables) == 32);
static_assert(offsetof(ProfileVolumeRequest, TreeSpeciesIndex) == 40);
static_assert(offsetof(ProfileVolumeRequest, ProfileEquationNumber) == 52);
static_assert(offsetof(ProfileVolumeRequest, DefectPercent) == 56);
static_assert(offsetof(ProfileVolumeRequest, SpecialConvention) == 57);
static_assert(offsetof(ProfileVolumeRequest, HeightPredictionFlag) == 60);
static_assert(offsetof(ProfileVolumeRequest, PlugInProfileCount) == 64);
static_assert(offsetof(ProfileVolumeRequest, CategoryWeightPerCubic) == 68);
static_assert(offsetof(ProfileVolumeRequest, WeightPerCord) == 80);
static_assert(offsetof(ProfileVolumeRequest, GroupMerSpecs) == 88);
static_assert(offsetof(ProfileVolumeRequest, ProfileKind) == 96);
static_assert(offsetof(ProfileVolumeRequest, BarkRatioTable) == 112);
static_assert(offsetof(ProfileVolumeRequest, BuckedMerchHeight) == 120);
static_assert(offsetof(ProfileVolumeRequest, RecordedPulpwoodHeight) == 160);
static_assert(offsetof(ProfileVolumeRequest, MerchHeight) == 168);
static_assert(offsetof(ProfileVolumeRequest, FormClass) == 208);
static_assert(offsetof(ProfileVolumeRequest, Results) == 376);
static_assert(offsetof(ProfileVolumeRequest, TreePulpLength) == 568);
static_assert(offsetof(ProfileVolumeRequest, TreeSawLength) == 576);
static_assert(offsetof(ProfileVolumeRequest, ExportBlocks) == 584);
static_assert(offsetof(ProfileVolumeRequest, PulpOrGroupWeightPerCubic) == 616);
static_assert(offsetof(ProfileVolumeRequest, CategoryWeightPerCubicD) == 624);
static_assert(offsetof(ProfileVolumeRequest, PulpOrGroupWeightPerCord) == 632);
static_assert(offsetof(ProfileVolumeRequest, CategoryWeightPerCordD) == 640);
static_assert(offsetof(ProfileVolumeRequest, Convention10Code) == 1768);
static_assert(offsetof(ProfileVolumeRequest, Convention10StandId) == 1770);
static_assert(offsetof(ProfileVolumeRequest, Callbacks) == 1832);

// ---- WeightFactorRequest: the tree's weight settings (200 bytes) ----
// Zero-filled, then filled by the tally's weight step; the plug-in answers
// with four weights and may set the inside-bark flag at 71.
struct WeightFactorRequest {
    std::int32_t EquationIndex;         // 0: function number - 248, or - 3000 from 3000 on
    std::int32_t IsVolumeEquation;      // 4: 1 from function number 3000 on
    float Dbh;                          // at byte 8
    float TotalHeight;                  // 12: the recorded Hm for volume equations
    float RecordedMerchHeight;          // at byte 16
    float RecordedSawlogHeight;         // at byte 20
    float RecordedPulpwoodHeight;       // at byte 24
    float GroupDiameter;                // 28: 9999.9 when the category has none
    float SawlogTop;                    // 32: 9999.9 for product 1
    float MerchTop;                     // at byte 36
    float MeasurementTop;               // at byte 40
    float FormClass;                    // at byte 44
    std::int32_t VolumeEquationSetting; // 48: volume equations only
    std::int32_t ProductCategory;       // at byte 52
    float StumpHeightUsed;              // at byte 56
    float BarkPercent;                  // at byte 60
    float CubicSectionLength;           // at byte 64
    std::uint8_t CubicRule;             // at byte 68
    std::uint8_t DefaultBoardFootRule;  // at byte 69
    std::uint8_t TrimDisposition;       // at byte 70
    std::uint8_t WeightIsInsideBark;    // at byte 71
    std::uint8_t MerchHeightsAboveStump;  // at byte 72
    std::uint8_t Reserved73[3];
    float MinUsableMerchHeight;         // at byte 76
    float MaxMerchLength;               // at byte 80
    float BuckingLength;                // at byte 84
    float MaxEndDiameter;               // at byte 88
    float MinLogLength;                 // at byte 92
    std::uint8_t Reserved96[12];
    std::uint8_t GroupSettings[5];      // 108: [3] counts a pulpwood tree whole as pulpwood
    std::uint8_t Reserved113[3];
    float WeightPerCubic;               // 116: wcf
    float WeightPerCord;                // 120: wcd
    float TopsWeightPerCubic;           // 124: twcf
    float TopsWeightPerCord;            // 128: twcd
    std::uint8_t Reserved132[4];
    const void* GroupMerSpecs;          // 136: the group's merchandising specification record
    std::int32_t ProfileEquationNumber; // at byte 144
    std::uint16_t Convention10Code;     // 148: special convention 10 only
    std::uint16_t Convention10StandId;  // at byte 150
    std::uint8_t Reserved152[48];
};
static_assert(sizeof(WeightFactorRequest) == 200);
static_assert(offsetof(WeightFactorRequest, Dbh) == 8);
static_assert(offsetof(WeightFactorRequest, GroupDiameter) == 28);
static_assert(offsetof(WeightFactorRequest, VolumeEquationSetting) == 48);
static_assert(offsetof(WeightFactorRequest, StumpHeightUsed) == 56);
static_assert(offsetof(WeightFactorRequest, CubicRule) == 68);
static_assert(offsetof(WeightFactorRequest, WeightIsInsideBark) == 71);
static_assert(offsetof(WeightFactorRequest, MerchHeightsAboveStump) == 72);
static_assert(offsetof(WeightFactorRequest, MinUsableMerchHeight) == 76);
static_assert(offsetof(WeightFactorRequest, BuckingLength) == 84);
static_assert(offsetof(WeightFactorRequest, MinLogLength) == 92);
static_assert(offsetof(WeightFactorRequest, GroupSettings) == 108);
static_assert(offsetof(WeightFactorRequest, WeightPerCubic) == 116);
static_assert(offsetof(WeightFactorRequest, TopsWeightPerCord) == 128);
static_assert(offsetof(WeightFactorRequest, GroupMerSpecs) == 136);
static_assert(offsetof(WeightFactorRequest, ProfileEquationNumber) == 144);
static_assert(offsetof(WeightFactorRequest, Convention10Code) == 148);
static_assert(offsetof(WeightFactorRequest, Convention10StandId) == 150);

// ---- Entries of the plug-in ----
using QVProfileInitializeEntry = int (*)(int* profileCount, char** profileNames, unsigned char* profileKinds,
                                         unsigned char* profileClassBytes, int* volumeCount, char** volumeNames);
using QVProfileDiameterEntry = float (*)(int index, float dbh, float totalHeight, float height);
using QVProfileSetTreeDataEntry = void (*)(ProfileTreeData* treeData);
using QVProfileGetVolumesEntry = int (*)(ProfileTreeData* treeData, const void* groupMerSpecs,
                                         const char* segmentString, ProfileVolumeRequest* request);
using QVProfileVolumeEQTBLVolumesEntry = void (*)(std::int16_t* flags, double* values);
// Weights in pounds: pulpwood part and product per cubic foot, then per
// cord; 1 when they were set.
using QVProfileWtFactorsEntry = int (*)(WeightFactorRequest* request, double* pulpwoodPerCubic,
                                        double* productPerCubic, double* pulpwoodPerCord, double* productPerCord);
using QVProfileHmEntry = float (*)(int speciesIndex, float dbh, float sawlogHeight, float pulpwoodHeight,
                                   float top, float sawlogTop, float pulpwoodTop, void* heightRequest);

struct StemProfilePlugInBinding {
    void* Module = nullptr;
    QVProfileInitializeEntry QVProfileInitialize = nullptr;
    QVProfileSetTreeDataEntry QVProfileSetTreeData = nullptr;
    QVProfileWtFactorsEntry QVProfileWtFactors = nullptr;  // optional; called by the compilation's tally
    QVProfileDiameterEntry QVProfileDobx = nullptr;
    QVProfileDiameterEntry QVProfileDibx = nullptr;
    QVProfileVolumeEQTBLVolumesEntry QVProfileVolumeEQTBLVolumes = nullptr;
    QVProfileHmEntry QVProfileHm = nullptr;
    void* QVProfileSI = nullptr;  // called by the site-index regression
    QVProfileGetVolumesEntry QVProfileGetVolumes = nullptr;
    // Names the plug-in gave its functions (copied at binding).
    std::vector<std::string> ProfileNames;
    std::vector<std::string> VolumeNames;
    int InitializeResult = 0;  // what QVProfileInitialize answered; non-zero while bound
};

// Process-wide binding; every entry null and both counts (PlugInProfileCount,
// PlugInVolumeCount in engine/profiles/StemProfile.h) 0 while no plug-in is bound.
extern StemProfilePlugInBinding StemProfilePlugIn;

// Frees a bound plug-in, then loads the named module (looked for only in the
// program's folder and its plug-in folder, or in the folder a name with a
// folder part gives) and resolves its nine entries. A module without
// QVProfileInitialize or QVProfileVolumeEQTBLVolumes is freed. Otherwise
// QVProfileInitialize fills the counts, the names and the catalogue bytes from
// number 248 on; the module stays bound when it reports success and either
// offers no profile function or has both diameter entries; a module reporting
// more than 500 functions or equations, or fewer than none, is freed. True
// when bound.
bool BindStemProfilePlugIn(const std::string& moduleName);
// Frees the plug-in and clears its entries, counts, names and catalogue bytes.
void UnbindStemProfilePlugIn();

// The plug-in's volume function of the given index (number - 3000) for the
// current tree: a fresh tree-data record goes out first, then nine zeroed
// flags and values come back filled. False when no plug-in serves the index.
bool PlugInVolumeFunctionVolumes(CCruiseCalc& calc, int index, short flags[9], double values[9]);

// The computation object the callback table reaches while the plug-in runs.
// The callbacks carry no context, and the plug-in calls them on the thread
// that asked it for volumes: each thread has its own target, so computations
// on two threads each reach their own.
extern thread_local CCruiseCalc* ProfileCallbackTarget;
// Fills the table of callbacks of ProfileVolumeRequest, all twenty slots.
void FillProfileCallbackTable(void* slots[kProfileCallbackCount]);
