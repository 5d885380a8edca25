#include "engine/profiles/ProfilePlugin.h"

#include "core/CruiseCodes.h"
#include "document/model/TreeSegmentString.h"
#include "engine/merchandizing/Bucking.h"
#include "engine/CruiseCalc.h"
#include "engine/profiles/StemProfile.h"
#include "platform/ModuleLoader.h"

#include <cmath>
#include <cstring>

StemProfilePlugInBinding StemProfilePlugIn;
thread_local CCruiseCalc* ProfileCallbackTarget = nullptr;

namespace {

template <typename T>
T Entry(void* module, const char* name) {
    return reinterpret_cast<T>(GetModuleEntry(module, name));
}

void ClearPlugInCatalogue() {
    for (int n = kFirstPlugInProfile; n < kProfileCatalogueSize; ++n) {
        ProfileCatalogue.ProfileKind[n] = 0;
        ProfileCatalogue.ProfileClassByte[n] = 0;
    }
}

std::vector<std::string> CopyNames(char* const* names, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(names[i] ? names[i] : "");
    return out;
}

}  // namespace

void UnbindStemProfilePlugIn() {
    if (StemProfilePlugIn.Module) FreeModule(StemProfilePlugIn.Module);
    StemProfilePlugIn = StemProfilePlugInBinding{};
    PlugInProfileCount = 0;
    PlugInVolumeCount = 0;
    ClearPlugInCatalogue();
}

bool BindStemProfilePlugIn(const std::string& moduleName) {
    UnbindStemProfilePlugIn();
    if (moduleName.empty()) return false;
    void* module = LoadModuleByName(moduleName);
    if (!module) return false;
    StemProfilePlugInBinding b;
    b.Module = module;
    b.QVProfileInitialize = Entry<QVProfileInitializeEntry>(module, "QVProfileInitialize");
    b.QVProfileSetTreeData = Entry<QVProfileSetTreeDataEntry>(module, "QVProfileSetTreeData");
    b.QVProfileWtFactors = Entry<QVProfileWtFactorsEntry>(module, "QVProfileWtFactors");
    b.QVProfileDobx = Entry<QVProfileDiameterEntry>(module, "QVProfileDobx");
    b.QVProfileDibx = Entry<QVProfileDiameterEntry>(module, "QVProfileDibx");
    b.QVProfileVolumeEQTBLVolumes = Entry<QVProfileVolumeEQTBLVolumesEntry>(module, "QVProfileVolumeEQTBLVolumes");
    b.QVProfileHm = Entry<QVProfileHmEntry>(module, "QVProfileHm");
    b.QVProfileSI = GetModuleEntry(module, "QVProfileSI");
    b.QVProfileGetVolumes = Entry<QVProfileGetVolumesEntry>(module, "QVProfileGetVolumes");
    if (!b.QVProfileInitialize || !b.QVProfileVolumeEQTBLVolumes) {
        FreeModule(module);
        return false;
    }

    // The name arrays hold 500 entries. A plug-in that reports more has
    // already written past them, so it is refused rather than trusted.
    std::vector<char*> profileNames(kPlugInMaxFunctions, nullptr);
    std::vector<char*> volumeNames(kPlugInMaxFunctions, nullptr);
    int profileCount = 0, volumeCount = 0;
    const int ok = b.QVProfileInitialize(&profileCount, profileNames.data(),
                                         &ProfileCatalogue.ProfileKind[kFirstPlugInProfile],
                                         &ProfileCatalogue.ProfileClassByte[kFirstPlugInProfile], &volumeCount,
                                         volumeNames.data());
    const bool countsFit = profileCount >= 0 && profileCount <= kPlugInMaxFunctions && volumeCount >= 0 &&
                           volumeCount <= kPlugInMaxFunctions;
    if (ok == 0 || !countsFit || (profileCount >= 1 && (!b.QVProfileDobx || !b.QVProfileDibx))) {
        FreeModule(module);
        ClearPlugInCatalogue();
        return false;
    }
    b.ProfileNames = CopyNames(profileNames.data(), profileCount);
    b.VolumeNames = CopyNames(volumeNames.data(), volumeCount);
    b.InitializeResult = ok;
    StemProfilePlugIn = std::move(b);
    PlugInProfileCount = profileCount;
    PlugInVolumeCount = volumeCount;
    return true;
}

bool PlugInProfileDiameter(bool insideBark, int index, float dbh, float totalHeight, float height, float& diameter) {
    const QVProfileDiameterEntry entry = insideBark ? StemProfilePlugIn.QVProfileDibx : StemProfilePlugIn.QVProfileDobx;
    if (!entry || index < 0 || index >= PlugInProfileCount) return false;
    const float d = entry(index, dbh, totalHeight, height);
    // A diameter that is not a number must not reach the tallies.
    diameter = std::isfinite(d) ? d : 0.0f;
    return true;
}

// ---- callbacks into the live computation object ----

namespace {

CCruiseCalc* Live() { return ProfileCallbackTarget; }

int CbQuickGradePattern(float* merchHeight, float* top) {
    float height = 0.0f, diameter = 0.0f, third = 0.0f;
    const int result = Live() ? Live()->ReadQuickGradePattern(height, diameter, third) : -1;
    if (merchHeight) *merchHeight = height;
    if (top) *top = diameter;
    return result;
}
float CbPredictHeight(float top, float* topOut, float* notFitted) {
    if (!Live()) return 0.0f;
    float diameter = topOut ? *topOut : 0.0f;
    int flag = 1;
    const float height = Live()->PredictTreeHeight(top, diameter, flag);
    if (topOut) *topOut = diameter;
    // The flag is a 32-bit int written where the plug-in pointed.
    if (notFitted) std::memcpy(notFitted, &flag, sizeof flag);
    return height;
}
int CbSawlogProductClass(int category, int group) { return Live() ? Live()->SawlogProductClass(category, group) : 0; }
float CbDib(float h) { return Live() ? Live()->ProfileDib(h) : 0.0f; }
float CbDob(float h) { return Live() ? Live()->ProfileDob(h) : 0.0f; }
float CbHeightToTop(float d, float a, float b) { return Live() ? Live()->HeightToTopDiameter(d, a, b) : 0.0f; }
float CbBisect(float d, float a, float b) { return Live() ? Live()->BisectHeightToDiameter(d, a, b) : 0.0f; }
float CbFindHeight(float d, float a, float b) {
    return Live() ? Live()->FindHeightOfDiameterByBisection(d, a, b) : 0.0f;
}
// Reads a float packed in a 200-character segment string; a position outside
// the string, or no string, gives 0.0.
int CbUnpackFloat(int position, float* value, const char* const* segmentText) {
    if (!value) return position + 4;
    *value = 0.0f;
    const char* text = segmentText ? *segmentText : nullptr;
    if (text && position >= 0 && position + 4 <= static_cast<int>(kSegmentStringLength))
        std::memcpy(value, text + position, sizeof(float));
    return position + 4;
}
int CbGroupCategory(int group, int category, int overrideCategory) {
    return IsGroupProductCategory(group, category, overrideCategory) ? 1 : 0;
}
int CbSpeciesIndex() { return Live() ? Live()->ProfileSpeciesIndex() : 0; }
float CbSolveTotal(float t, float m) { return Live() ? Live()->SolveTotalHeight(t, m) : 0.0f; }
float CbSolveProfile(float t, float m) { return Live() ? Live()->SolveProfileHeight(t, m) : 0.0f; }
float CbSolveFormClass(float c, float f, float m) { return Live() ? Live()->SolveTotalHeightFromFormClass(c, f, m) : 0.0f; }
float CbSolveFormClassProfile(float c, float f, float m) {
    return Live() ? Live()->SolveProfileHeightFromFormClass(c, f, m) : 0.0f;
}
double CbInternational(float bottom, float top) {
    return Live() ? Live()->InternationalQuarterInchVolume(bottom, top, 0.0f) : 0.0;
}
void CbCubic(float bottom, float top, double* ob, double* ib, float barkFactor) {
    double o = 0.0, i = 0.0;
    if (Live()) Live()->CubicVolumeBetweenHeights(bottom, top, o, i, barkFactor, 0.0f);
    if (ob) *ob = o;
    if (ib) *ib = i;
}
void CbMerchStem(float bottom, float top) {
    if (Live()) Live()->ComputeSawlogCubic(bottom, top);
}
void CbTopwood(float bottom, float top, float barkFactor) {
    if (Live()) Live()->ComputeTopwoodCubic(bottom, top, barkFactor);
}
void CbSection(float bottom, float top) {
    if (Live()) Live()->ComputeSectionCubicForPlugIn(bottom, top);
}

template <typename F>
void* Slot(F f) {
    return reinterpret_cast<void*>(f);
}

}  // namespace

void FillProfileCallbackTable(void* slots[kProfileCallbackCount]) {
    slots[ProfileCallbackQuickGradePattern] = Slot(&CbQuickGradePattern);
    slots[ProfileCallbackPredictHeight] = Slot(&CbPredictHeight);
    slots[ProfileCallbackSawlogProductClass] = Slot(&CbSawlogProductClass);
    slots[ProfileCallbackDib] = Slot(&CbDib);
    slots[ProfileCallbackDob] = Slot(&CbDob);
    slots[ProfileCallbackHeightToTopDiameter] = Slot(&CbHeightToTop);
    slots[ProfileCallbackBisectHeight] = Slot(&CbBisect);
    slots[ProfileCallbackFindHeightOfDiameter] = Slot(&CbFindHeight);
    slots[ProfileCallbackUnpackFloat] = Slot(&CbUnpackFloat);
    slots[ProfileCallbackIsGroupProductCategory] = Slot(&CbGroupCategory);
    slots[ProfileCallbackSpeciesIndex] = Slot(&CbSpeciesIndex);
    slots[ProfileCallbackSolveTotalHeight] = Slot(&CbSolveTotal);
    slots[ProfileCallbackSolveProfileHeight] = Slot(&CbSolveProfile);
    slots[ProfileCallbackSolveFormClassHeight] = Slot(&CbSolveFormClass);
    slots[ProfileCallbackSolveFormClassProfileHeight] = Slot(&CbSolveFormClassProfile);
    slots[ProfileCallbackInternationalVolume] = Slot(&CbInternational);
    slots[ProfileCallbackCubicVolume] = Slot(&CbCubic);
    slots[ProfileCallbackMerchStemCubic] = Slot(&CbMerchStem);
    slots[ProfileCallbackTopwoodCubic] = Slot(&CbTopwood);
    slots[ProfileCallbackSectionCubic] = Slot(&CbSection);
}

// ---- the records ----

void CCruiseCalc::FillProfileTreeData(ProfileTreeData& r, int phase, const void* groupMerSpecs) {
    float weightPerCubic = 0.0f, weightPerCord = 0.0f;
    const int weightBasis = GetProductWeightFactors(ProductCategory, weightPerCubic, weightPerCord);
    if (phase != 2) {
        std::memset(&r, 0, sizeof r);
        r.FunctionIndex = ProfileEquationNumber - kFirstPlugInProfile;
        r.FormClassMeasurement = FormClassMeasurement;
        r.StumpHeightUsed = StumpHeightUsed;
        r.CubicSectionLength = CubicSectionLength;
        r.CubicRule = static_cast<std::uint8_t>(CubicRule);
        r.DefaultBoardFootRule = static_cast<std::uint8_t>(DefaultBoardFootRule);
        r.TrimDisposition = static_cast<std::uint8_t>(TrimDisposition);
        r.WeightIsInsideBark = static_cast<std::uint8_t>(weightBasis);
        r.PulpwoodHeightsUsable = PulpwoodHeightsUsable;
        r.SawlogHeightsUsable = SawlogHeightsUsable;
        r.MaxMerchLength = MaxMerchLength;
        r.MinTopPulpwoodPiece = MinTopPulpwoodPiece;
        r.NominalLogLength = NominalLogLength;
        r.MaxEndDiameter = MaxEndDiameter;
        r.DefectPercent = static_cast<float>(DefectPercent);
        r.HeightRecordTop = HeightRecordTop;
        r.SiteIndexSpeciesIndex = static_cast<std::uint16_t>(SiteIndexSpeciesIndex);
        r.SiteIndexBaseAge = static_cast<std::uint16_t>(SiteIndexBaseAge);
        r.TreeSpeciesIndex = static_cast<std::uint16_t>(TreeSpeciesIndex);
        r.TreeGroup = static_cast<std::uint16_t>(TreeGroup);
        for (int i = 0; i < 3; ++i) r.SawlogProductRedirector[i] = SawlogProductRedirector[i];
        r.StumpHeightMode = static_cast<std::uint8_t>(StumpHeightMode);
        r.SouthernDoyle = static_cast<std::uint8_t>(SouthernDoyle);
        r.ProductEnabled0 = static_cast<std::uint8_t>(ProductEnabled[0]);
        static constexpr int kTopsOrder[5] = {4, 0, 2, 1, 3};
        for (int i = 0; i < 5; ++i) r.PulpwoodInTopsOptions[i] = static_cast<std::uint8_t>(PulpwoodInTopsOptions[kTopsOrder[i]]);
        for (int i = 0; i < 4; ++i) r.ProductWeightIsInsideBark[i] = ProductWeightIsInsideBark[i];
        r.MerchHeightsAboveStump = MerchHeightsAboveStump;
        r.CategoryWeightPerCubic = weightPerCubic;
        r.CategoryWeightPerCord = weightPerCord;
        r.WeightPerCubicUnit = WeightPerCubicUnit;
        r.WeightPerCord = WeightPerCord;
        r.GroupMerSpecs = groupMerSpecs;
        r.MinLogLength = MinLogLength;
        r.PredictMissingMerchHeight = PredictMissingMerchHeight;
        r.MerchHeightAdjustment = MerchHeightAdjustment;
        r.PlotSpecialConvention = PlotSpecialConvention;
    }
    // Fields of both sends (offsets 8-44, 52, 60, 76, 96, 160).
    r.Dbh = Dbh;
    r.TotalHeight = phase == 2 ? TotalHeight : 0.0f;
    r.MerchHeight = MerchHeight;
    r.SawlogHeight = SawlogHeight;
    r.PulpwoodHeight = PulpwoodHeight;
    r.PulpwoodTop = PulpwoodTop;
    r.SawlogTop = SawlogTop;
    r.MerchTop = MerchTop;
    r.MeasurementTop = MeasurementTop;
    r.FormClass = FormClass;
    r.ProductCategory = ProductCategory;
    r.BarkPercent = BarkPercent;
    r.MinUsableMerchHeight = MinUsableMerchHeight;
    r.SolveTop = phase == 2 ? HeightSolveTop : MerchTop;
    r.ProfileEquationNumber = ProfileEquationNumber;
    r.Phase = static_cast<std::uint8_t>(phase == 2 ? 2 : 1);
}

void CCruiseCalc::FillProfileVolumeRequest(ProfileVolumeRequest& q, const ProfileTreeData& t,
                                           int heightPredictionFlag, void* const exportBlocks[4]) {
    std::memset(&q, 0, sizeof q);
    q.WeightIsInsideBark = t.WeightIsInsideBark;
    q.TreeLogs = &TreeLogs;
    q.DefaultDefectTable = DefaultDefectTable;
    q.GroupDefectTables = GroupDefectTables;
    q.TreeSpeciesIndex = TreeSpeciesIndex;
    q.TreeGroup = TreeGroup;
    q.ProductCategory = ProductCategory;
    q.ProfileEquationNumber = ProfileEquationNumber;
    q.DefectPercent = DefectPercent;
    q.SpecialConvention = SpecialConvention;
    q.HeightPredictionFlag = heightPredictionFlag;
    q.PlugInProfileCount = PlugInProfileCount;
    q.CategoryWeightPerCubic = t.CategoryWeightPerCubic;
    q.CategoryWeightPerCord = t.CategoryWeightPerCord;
    q.WeightPerCubicUnit = t.WeightPerCubicUnit;
    q.WeightPerCord = t.WeightPerCord;
    // The group's record also goes with a tree for which no tree data went out.
    q.GroupMerSpecs = ExportGroupMerSpecsRecord;
    q.ProfileKind = ProfileCatalogue.ProfileKind;
    q.ProfileClassByte = ProfileCatalogue.ProfileClassByte;
    q.BarkRatioTable = BarkRatios;
    q.BuckedMerchHeight = &BuckedMerchHeight;
    q.BuckedSawlogHeight = &BuckedSawlogHeight;
    q.BuckedPulpwoodHeight = &BuckedPulpwoodHeight;
    q.RecordedMerchHeight = &RecordedMerchHeight;
    q.RecordedSawlogHeight = &RecordedSawlogHeight;
    q.RecordedPulpwoodHeight = &RecordedPulpwoodHeight;
    q.MerchHeight = &MerchHeight;
    q.SawlogHeight = &SawlogHeight;
    q.PulpwoodHeight = &PulpwoodHeight;
    q.TotalHeight = &TotalHeight;
    q.StumpHeightUsed = &StumpHeightUsed;
    q.FormClass = &FormClass;
    double* const results[24] = {
        &PlugInSectionCubicOb, &PlugInSectionCubicIb, &TreePulpCubicOb, &TreePulpCubicIb,
        &TreeSawCubicOb, &TreeSawCubicIb, &TreeInternational, &TreeDoyle,
        &TreeScribner, &TreePulpWeight, &TreeSawWeight, &PlugInSpareResults[0],
        &TreeTotalCubicOb, &TreeTotalCubicIb, &TreePulpCubicObDefect, &TreePulpCubicIbDefect,
        &TreeSawCubicObDefect, &TreeSawCubicIbDefect, &TreeInternationalDefect, &TreeDoyleDefect,
        &TreeScribnerDefect, &TreePulpWeightDefect, &TreeSawWeightDefect, &PlugInSpareResults[1],
    };
    for (int i = 0; i < 24; ++i) q.Results[i] = results[i];
    q.TreePulpLength = &TreePulpLength;
    q.TreeSawLength = &TreeSawLength;
    for (int i = 0; i < 4; ++i) q.ExportBlocks[i] = exportBlocks ? exportBlocks[i] : nullptr;
    // A pulpwood tree carries its category's factors in both pairs, a sawlog
    // tree the group's general factors in the first.
    const bool pulpwood = ProductCategory <= ProductPulpwood;
    q.PulpOrGroupWeightPerCubic = pulpwood ? t.CategoryWeightPerCubic : WeightPerCubicUnit;
    q.PulpOrGroupWeightPerCord = pulpwood ? t.CategoryWeightPerCord : WeightPerCord;
    q.CategoryWeightPerCubicD = t.CategoryWeightPerCubic;
    q.CategoryWeightPerCordD = t.CategoryWeightPerCord;
    FillProfileCallbackTable(q.Callbacks);
}

bool PlugInVolumeFunctionVolumes(CCruiseCalc& calc, int index, short flags[9], double values[9]) {
    const QVProfileVolumeEQTBLVolumesEntry entry = StemProfilePlugIn.QVProfileVolumeEQTBLVolumes;
    if (!entry || index < 0 || index >= PlugInVolumeCount) return false;
    ProfileTreeData record;
    calc.FillProfileTreeData(record, 1, calc.ExportGroupMerSpecsRecord);
    // The record names the volume function, not a profile function.
    record.FunctionIndex = index;
    record.Reserved4 = 1;
    calc.SetConvention10IdsForProfileTree(&record);
    calc.SendProfileTreeData(record);
    std::int16_t plugInFlags[9] = {};
    double plugInValues[9] = {};
    entry(plugInFlags, plugInValues);
    for (int s = 0; s < 9; ++s) {
        flags[s] = plugInFlags[s];
        values[s] = std::isfinite(plugInValues[s]) ? plugInValues[s] : 0.0;
    }
    return true;
}

void CCruiseCalc::SendProfileTreeData(ProfileTreeData& record) {
    if (StemProfilePlugIn.QVProfileSetTreeData) StemProfilePlugIn.QVProfileSetTreeData(&record);
}

bool CCruiseCalc::PlugInMerchandizeTree(ProfileTreeData& record, const std::string& segmentString,
                                        ProfileVolumeRequest& request) {
    if (!StemProfilePlugIn.QVProfileGetVolumes) return false;
    // The plug-in reads a full 200-character segment string.
    std::string segment = segmentString;
    segment.resize(kSegmentStringLength, '\0');
    CCruiseCalc* const previous = ProfileCallbackTarget;
    ProfileCallbackTarget = this;
    const int result =
        StemProfilePlugIn.QVProfileGetVolumes(&record, ExportGroupMerSpecsRecord, segment.data(), &request);
    ProfileCallbackTarget = previous;
    return result == 1 && request.ResultFlag != 0;
}
