#include "engine/TreeCompute.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <string>

#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/BasalArea.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/ExpansionFactors.h"
#include "engine/compilation/StandTallies.h"
#include "engine/merchandizing/GrowthMerchandizer.h"
#include "engine/MissingHeights.h"
#include "engine/profiles/ProfilePlugin.h"
#include "engine/profiles/StemProfile.h"
#include "engine/TreeHandOffs.h"
#include "engine/TreeValidation.h"

namespace {

constexpr unsigned short kNoSawlogFunction = 65535;


bool Finite(float v) { return std::isfinite(v); }

bool ValidGroup(int g) { return g >= 0 && g < CCruiseCalc::kGroups; }

// Byte-wise comparison of the species code with a bound, as the codes are
// ordered in the species-code table.
bool CodeInRange(const char code[8], const char* low, const char* high)
{
    char text[9] = {};
    std::memcpy(text, code, 8);
    return std::strcmp(text, low) >= 0 && std::strcmp(text, high) < 0;
}

bool IsMesavageType(int number) { return number >= 0 && number < kFirstUserProfile && ProfileKindOf(number) == 4; }

// Special convention 1 keeps only the program's own form-class functions; a
// plug-in function is replaced whatever kind the plug-in gave it.
bool IsBuiltInMesavageType(int number) { return number < kFirstPlugInProfile && IsMesavageType(number); }

}  // namespace

// One tree through the compute pass; keeps what the steps hand each other.
class TreeDriver {
public:
    explicit TreeDriver(CCruiseCalc& calc) : c(calc) {}
    void ComputeVolumes();

private:
    CCruiseCalc& c;
    bool graded = false;
    bool gradedOnFallback = false;  // a graded tree named a volume function
    bool usableHeight = false;
    int ingrowth = 0;
    double weight = 1.0;
    int predictionFlag = 1;
    int patternResult = -1;     // what the tally receives
    int patternFromGrade = -1;  // what the plug-in and bucking receive
    float gradeHeight = 0.0f, gradeTop = 0.0f;
    bool treeDataSent = false;
    // The plug-in's records: each is filled whole before the plug-in reads
    // it (the tree data by its first fill, or zeroed when none was sent; the
    // request by its fill), so neither is cleared for a tree without them.
    ProfileTreeData treeData;
    ProfileVolumeRequest request;

    float Predict()
    {
        int flag = 1;
        const float h = c.PredictTreeHeight(c.MerchTop, c.HeightSolveTop, flag);
        predictionFlag = flag;
        return h;
    }

    void ProductTops()
    {
        c.SetProductLimits(c.ProductTopDiameter[3], c.ProductTopDiameter[2], c.ProductTopDiameter[1],
                           c.ProductTopDiameter[0]);
    }

    void ConvertRecordedFormClass()
    {
        if (c.RecordedFormClass > 0.0f && c.FormClassModelBasis != c.FormClassMeasurement)
            c.FormClass = c.FormClassMeasurement == 1 ? c.FormClassToOutsideBarkBasis(c.FormClass)
                                                      : c.FormClassToInsideBarkBasis(c.FormClass);
    }

    void TallyAsCull()
    {
        c.TreeIsCull = 1;
        c.TreeStatusCode = 5;
        if (FvsBuildMode != 0)
            WriteFvsTreeInit(c);
        else
            c.TallyTree(1.0, 0, 0, 0, 0, -1);
    }

    void Convention1();
    void PulpwoodHeightOnly();
    void Projection();
    void Pass(int pass);
    void VolumeFunctionTree();
    void ProfileTree();
    void MeasuredHeightPath();
    void SolveFromRecordedHeight(float productTop, int overrideMessage, int belowLimitMessage);
};

void TreeDriver::ComputeVolumes()
{
    // Start the tree as one pass at the recorded dbh and full weight.
    c.MeasuredDbh = c.Dbh;
    c.PassCount = 1;
    c.PassDbh[0] = c.PassDbh[1] = c.Dbh;
    c.PassWeight[0] = c.PassWeight[1] = 1.0;
    c.TreeStatusCode = 0;
    c.TallyAdd(c.ComputedTreeCount, static_cast<int>(c.TreeCount));
    if (c.SpecialConvention == SpecialConvention11 && c.TreeCustomFlag2 > 0)
        c.ProductCategory = 5;

    // Set the product limits of the assigned category. A cull tree ends here,
    // tallied as cull when it has a dbh.
    const int assigned = c.ProductCategory;
    c.ProductCategory = c.AssignProductCategory(assigned, 0);
    ProductTops();
    c.ProductCategory = assigned;
    const int d = c.AssignProductCategory(assigned, 1);
    c.MerchTop = c.HeightRecordTop;
    if (d == 5)
        c.ProductCategory = 5;
    if (c.ProductCategory == ProductCull) {
        if (c.Dbh > 0.0f)
            TallyAsCull();
        return;
    }

    // Special convention 1 picks the functions and the heights by the range of
    // the species code, with a predicted form class where none was recorded.
    if (c.SpecialConvention == SpecialConvention1) {
        const float keptFormClass = c.FormClass;
        c.MeasurementTop = 0.0f;
        if (c.FormClass <= 0.0f && c.Dbh > 0.0f)
            c.FormClass = c.PredictFormClass(d);
        Convention1();
        c.FormClass = keptFormClass;
    }

    // A tree whose segment string holds a grade pattern is graded. A volume
    // function cannot grade: a graded tree on one is logged and merchandized
    // with the fallback profile instead.
    graded = !c.CurrentSegmentString.empty() && static_cast<unsigned char>(c.CurrentSegmentString[0]) == 1;
    if (graded && c.ProfileEquationNumber >= kFirstUserVolume) {
        c.LogTreeError(44905, 0);
        gradedOnFallback = true;
    }

    // Whether a height was measured to the height-record top: the merchantable
    // height, or a pulpwood or sawlog height standing in for it.
    const bool atRecordTop = c.MeasurementTop == 0.0f || c.MeasurementTop == c.HeightRecordTop;
    if (c.MerchHeight >= 4.5f && atRecordTop) {
        usableHeight = true;
    } else if (c.PulpwoodHeight >= 4.5f && c.HeightRecordTop == c.PulpwoodTop && atRecordTop) {
        usableHeight = true;
        c.MerchHeight = c.PulpwoodHeight;
    } else if (c.SawlogHeight >= 4.5f && c.HeightRecordTop == c.SawlogTop && atRecordTop) {
        usableHeight = true;
        c.MerchHeight = c.PulpwoodHeight = c.SawlogHeight;
    }

    // A projection run moves the tree to its projected dbh, possibly split
    // into two weighted passes.
    if (c.ProjectionRun == 1)
        Projection();

    // Merchandize each pass from the same recorded values.
    const float keptFormClass = c.FormClass, keptTop = c.MeasurementTop;
    const float keptHm = c.MerchHeight, keptHs = c.SawlogHeight, keptHp = c.PulpwoodHeight;
    const int keptCategory = c.ProductCategory;
    for (int pass = 0; pass < c.PassCount; ++pass) {
        c.FormClass = keptFormClass;
        c.MeasurementTop = keptTop;
        c.ProductCategory = keptCategory;
        c.MerchHeight = keptHm;
        c.SawlogHeight = keptHs;
        c.PulpwoodHeight = keptHp;
        Pass(pass);
    }
}

void TreeDriver::Convention1()
{
    const bool kind4Assigned = IsBuiltInMesavageType(c.AssignedEquationNumber);
    const bool hasSawlogFunction = c.SawlogEquationNumber != kNoSawlogFunction;
    const bool kind4Sawlog = hasSawlogFunction && IsBuiltInMesavageType(c.SawlogEquationNumber);
    const int g = c.TreeGroup;
    if (CodeInRange(c.TreeSpeciesCode, "100", "200")) {
        if (c.MerchHeight > 0.0f) {
            if (c.SawlogHeight > 0.0f || c.PulpwoodHeight > 0.0f) {
                if (c.AssignedEquationNumber >= kFirstUserVolume)
                    c.AssignedEquationNumber = kFallbackProfileNumber;
                if (hasSawlogFunction && c.SawlogEquationNumber >= kFirstUserVolume)
                    c.SawlogEquationNumber = kFallbackProfileNumber;
            }
        } else {
            if (!kind4Assigned)
                c.AssignedEquationNumber = 97;
            if (hasSawlogFunction && !kind4Sawlog)
                c.SawlogEquationNumber = 97;
            if (c.SawlogHeight > 0.0f)
                c.MerchHeight = c.SawlogHeight;
            else if (c.PulpwoodHeight > 0.0f)
                PulpwoodHeightOnly();
        }
        if (c.MerchHeight < 8.0f) {
            if (ValidGroup(g))
                c.GroupUsesProductHeights[g] = 0;
            c.MerchHeight = Predict();
        }
    } else if (CodeInRange(c.TreeSpeciesCode, "200", "600")) {
        if (!kind4Assigned)
            c.AssignedEquationNumber = 96;
        if (hasSawlogFunction && !kind4Sawlog)
            c.SawlogEquationNumber = 96;
        if (c.MerchHeight > 0.0f && !(c.SawlogHeight > 0.0f))
            c.SawlogHeight = c.MerchHeight;
        if (c.SawlogHeight > 0.0f)
            c.MerchHeight = c.SawlogHeight;
        else if (c.PulpwoodHeight > 0.0f)
            PulpwoodHeightOnly();
        if (c.MerchHeight < 8.0f) {
            if (ValidGroup(g))
                c.GroupUsesProductHeights[g] = 1;
            c.MerchHeight = Predict();
        }
    }
}

void TreeDriver::PulpwoodHeightOnly()
{
    const int k = c.AssignProductCategory(c.ProductCategory, 0);
    c.ProfileEquationNumber =
        (k > 1 && c.SawlogEquationNumber != kNoSawlogFunction) ? c.SawlogEquationNumber : c.AssignedEquationNumber;
    if (k > 1) {
        ConvertRecordedFormClass();
        if (c.FormClassMeasurement == 1)
            c.FormClass = c.FormClassToInsideBarkBasis(c.FormClass);
        c.MerchHeight = c.PulpwoodHeight;
        c.SawlogHeight = c.HeightToTopDiameter(c.SawlogTop, c.StumpHeightUsed, c.MerchHeight);
    }
}

void TreeDriver::Projection()
{
    ingrowth = c.AssignProductCategory(c.ProductCategory, 1) < 1 ? 1 : 0;
    if (!(c.Dbh > 0.0f))
        return;
    float supplied = -1.0f;
    double weightFactor = 1.0;
    if (c.GrowthProcedureEntry) {
        const std::int32_t group = c.TreeGroup, species = c.TreeSpeciesIndex;
        const double dbh = c.Dbh;
        std::memcpy(c.GrowthProcedureRequest + 28, &group, 4);
        std::memcpy(c.GrowthProcedureRequest + 32, &species, 4);
        std::memcpy(c.GrowthProcedureRequest + 40, &dbh, 8);
        if (c.GrowthProcedureEntry(1, c.SpecialConvention, c.GrowthProcedureRequest, c.GrowthProcedureReply) == 1) {
            double v = 0.0;
            if (c.GrowthProcedureReply[1]) {
                std::memcpy(&v, c.GrowthProcedureReply + 8, 8);
                supplied = static_cast<float>(v);
            }
            if (c.GrowthProcedureReply[5]) {
                std::memcpy(&v, c.GrowthProcedureReply + 40, 8);
                if (std::isfinite(v))
                    weightFactor = v;
            }
        }
    }
    c.ProjectedDbh = c.ProjectDbh(supplied);
    const double k = c.Settings.Metric() ? 2.54 : 1.0;
    const double D = c.Dbh * k, E = c.ProjectedDbh * k;
    const double W = c.ProjectionClassSpread - 1000.0;
    const bool spread = c.ProjectionClassSpread > 1000;
    double dbh[2] = {D, D};
    double w[2] = {1.0, 1.0};
    bool changed = false;
    if (c.ProjectBackward == 0 && E > D) {
        changed = true;
        if (!spread) {
            dbh[0] = E;
        } else {
            const double t = (E - D) / W, n = std::floor(t), f = t - n;
            dbh[0] = D + W * n;
            w[0] = 1.0 - f;
            dbh[1] = D + W * (n + 1.0);
            w[1] = f;
            c.PassCount = 2;
        }
    } else if (c.ProjectBackward != 0 && D > E) {
        changed = true;
        if (!spread) {
            dbh[0] = E;
        } else {
            const double t = (D - E) / W, n = std::floor(t), f = t - n;
            dbh[0] = D - W * n;
            w[0] = 1.0 - f;
            dbh[1] = D - W * (n + 1.0);
            w[1] = f;
            for (double& x : dbh)
                if (x < 1.0)
                    x = 0.0;
            c.PassCount = 2;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (changed)
            c.PassDbh[i] = static_cast<float>(c.Settings.Metric() ? dbh[i] * 0.3937008 : dbh[i]);
        c.PassWeight[i] = w[i] * weightFactor;
    }
}

void TreeDriver::Pass(int pass)
{
    const bool first = pass == 0;
    // Start the pass at its dbh and weight, with no pieces and no plug-in
    // records yet.
    c.TreeStatusCode = 0;
    c.Dbh = c.PassDbh[pass];
    weight = c.PassWeight[pass];
    int d = c.AssignProductCategory(c.ProductCategory, 1);
    c.TreeLogs.clear();
    c.TreeLogsUnscaled.clear();
    patternResult = patternFromGrade = -1;
    treeDataSent = false;

    // The function of the pass: the species' sawlog function for a sawlog
    // category when it has one, else its assigned function.
    if (gradedOnFallback)
        c.ProfileEquationNumber = kFallbackProfileNumber;
    else
        c.ProfileEquationNumber = (c.AssignProductCategory(c.ProductCategory, 0) > 1 &&
                                   c.SawlogEquationNumber != kNoSawlogFunction)
                                      ? c.SawlogEquationNumber
                                      : c.AssignedEquationNumber;
    if (c.SawlogEquationNumber != kNoSawlogFunction && ValidGroup(c.TreeGroup))
        c.GroupUsesProductHeights[c.TreeGroup] = 1;

    // A tree below the pulpwood category is sub-merchantable on plot kinds up
    // to 2, except on stump-plot cruises.
    const bool subMerch = c.PlotKind <= 2 && c.CruiseType != CruiseTypeStumpPlot && d < 1;
    if (subMerch)
        c.TreeIsSubMerch = 1;

    // Form class: predicted when none was recorded, else brought to the
    // model's basis; profiles take it on the inside-bark basis when form
    // class is measured inside bark.
    if (c.FormClass <= 0.0f && c.Dbh > 0.0f)
        c.FormClass = c.PredictFormClass(d);
    else
        ConvertRecordedFormClass();
    if (c.FormClassMeasurement == 1 && c.ProfileEquationNumber < kFirstUserVolume)
        c.FormClass = c.FormClassToInsideBarkBasis(c.FormClass);

    // Category of the pass. A tree put above its default category is logged
    // once; in a projection run the category follows the projected tree.
    const int c0 = c.ProductCategory;
    const int categoryBefore = c0;
    d = c.AssignProductCategory(c0, 1);
    c.ProductCategory = c.AssignProductCategory(c0, 0);
    if (first && (c0 > d || (c.PulpwoodOnly && c0 > 1)) && !(c.ProjectionRun == 1 && c.ProjectBackward == 1))
        c.LogTreeError(33062, 0);
    if (c.ProjectionRun == 1) {
        if (c.ProjectBackward == 0 && d > c.ProductCategory)
            c.ProductCategory = d;
        if (c.PulpwoodOnly && c.ProductCategory > ProductPulpwood && categoryBefore <= 1)
            c.ProductCategory = 1;
    }
    const int k = c.ProductCategory;

    // Stump height, and the length limits of the category (none outside the
    // merchantable categories 1 to 4).
    c.StumpHeightUsed = c.TreeStumpHeight();
    if (k >= 1 && k <= 4) {
        c.MinUsableMerchHeight = c.ProductMinUsableMerchHeight[k - 1];
        c.MaxMerchLength = c.ProductMaxMerchLength[k - 1];
        c.MinLogLength = c.ProductMinLogLength[k - 1];
        c.LengthStepCode = c.ProductLengthStepCode[k - 1];
    } else {
        c.MinUsableMerchHeight = 0.0f;
        c.MaxMerchLength = 1e10f;
        c.MinLogLength = 0.0f;
        c.LengthStepCode = 0;
    }

    // A plug-in profile function is handed the tree's data before its heights
    // are solved.
    const int n = c.ProfileEquationNumber;
    if (PlugInProfileCount >= 1 && n >= kFirstPlugInProfile && n < kFirstUserProfile &&
        n - kFirstPlugInProfile < PlugInProfileCount && StemProfilePlugIn.QVProfileSetTreeData) {
        ProductTops();
        c.FillProfileTreeData(treeData, 1, c.ExportGroupMerSpecsRecord);
        c.SetConvention10IdsForProfileTree(&treeData);
        c.SendProfileTreeData(treeData);
        treeDataSent = true;
    }

    // A tree without a merchantable category ends the pass, tallied as
    // sub-merchantable when it is one.
    if (k < 1 || k > 4) {
        if (subMerch)
            c.TallySubMerchantableTree(c.Dbh, weight);
        return;
    }

    // Count the tree by category and dbh class in the first pass, and again
    // when its height was measured.
    int cls = c.DbhClass(-1);
    if (cls > 129)
        cls = 129;
    if (first) {
        c.TallyAdd(c.ProductTreeCount[k - 1], static_cast<int>(c.TreeCount));
        c.TallyAdd(c.ClassProductCounts[cls][k - 1][0], c.TreeCount);
        if (usableHeight)
            c.TallyAdd(c.ClassProductCounts[cls][k - 1][1], c.TreeCount);
    }
    ProductTops();

    // A graded tree takes its measurement top from its grade pattern.
    if (graded) {
        float stump = 0.0f;
        const int r = c.ReadQuickGradePattern(gradeHeight, gradeTop, stump);
        c.MeasurementTopOut = c.MeasurementTop;
        if (r == 0)
            c.MeasurementTop = c.PulpwoodTop;
        else if (r == 1)
            c.MeasurementTop = c.SawlogTop;
        else if (r == 2)
            c.MeasurementTop = c.MerchTop;
        else if (r == 3)
            c.MeasurementTop = gradeTop;
        if (c.SpecialConvention != SpecialConvention28)
            c.MeasurementTopOut = c.MeasurementTop;
        patternResult = patternFromGrade = r;
    }

    // In a projection run a fitted height model moves the measured heights
    // to those of the projected dbh.
    if (c.ProjectionRun == 1) {
        if (k <= 1)
            c.SawlogHeight = 0.0f;
        const int g = c.TreeGroup;
        const bool fitted = ValidGroup(g) && (c.HeightModelState[g] == 3 || (k == 1 && c.PulpwoodHeightModelState[g] == 3) ||
                                              (k >= 2 && k <= 4 && c.GroupUsesProductHeights[g] && c.SawlogHeightModelState[g] == 3));
        if (!graded && usableHeight && fitted) {
            const float h = Predict();
            if ((c.ProjectBackward == 0 && h > c.MerchHeight) || (c.ProjectBackward != 0 && h < c.MerchHeight)) {
                if (c.SawlogHeight == c.MerchHeight)
                    c.SawlogHeight = h;
                if (c.PulpwoodHeight == c.MerchHeight)
                    c.PulpwoodHeight = h;
                c.MerchHeight = h;
            }
        }
    }

    // Bring the heights into order; a top diameter above the dbh is an error.
    c.ReconcileTreeHeights(first ? 1 : 0);
    if (c.MeasurementTop > c.Dbh)
        c.LogTreeError(33076, 0);

    // Volume functions give the volumes at once; profiles are merchandized
    // along the stem.
    if (c.ProfileEquationNumber >= kFirstUserVolume)
        VolumeFunctionTree();
    else
        ProfileTree();
}

void TreeDriver::VolumeFunctionTree()
{
    float& Hm = c.MerchHeight;
    float& Hs = c.SawlogHeight;
    float& Hp = c.PulpwoodHeight;
    if (Hm <= 0.0f) {
        Hm = Predict();
        if (Hp > Hm)
            Hm = Hp;
        else if (Hs > Hm)
            Hm = Hs;
    }
    if (Hp > Hm)
        Hp = Hm;
    if (Hs > Hm)
        Hs = Hm;
    if (Hp > 0.0f && Hp < Hs)
        Hs = Hp;
    int n = c.ProfileEquationNumber;
    if (n < 3000) {
        if (c.ProductCategory == ProductPulpwood) {
            if (Hp <= 0.0f) {
                Hp = Hm;
                if (Hs <= 0.0f)
                    Hs = Hm;
            }
        } else if (Hs <= 0.0f) {
            Hs = Hp;
            if (Hs <= 0.0f)
                Hs = Hm;
        }
        if (Hs > Hp) {
            Hp = Hm;
            if (Hs > Hp)
                Hs = Hp;
        }
    }
    if (c.StumpHeightUsed > Hm) {
        Hm = Predict();
        Hs = Hp = Hm;
    }
    if (Hm < kShortestMerchHeight || Hm < c.MinUsableMerchHeight) {
        c.ProductCategory = 5;
        TallyAsCull();
        return;
    }
    if (FvsBuildMode != 0) {
        WriteFvsTreeInit(c);
        return;
    }

    // The function's record; read only when the tree names another one.
    if (n >= 3000 && n < 4000) {
        if (!StemProfilePlugIn.QVProfileVolumeEQTBLVolumes || n - 2999 > PlugInVolumeCount) {
            n = c.ProfileEquationNumber = kFirstUserVolume;
            if (!c.VolumeFunctionLoaded(n))
                c.LoadVolumeFunction(n);
        }
    } else if (n >= 4000 && n < 5000) {
        c.LoadedVolumeFunction = n;
    } else if (!c.VolumeFunctionLoaded(n)) {
        c.LoadVolumeFunction(n);
    }

    // Form-class basis of the equation.
    auto rebase = [&](double r, unsigned short insideBark) {
        if (!(r > 0.0) || !std::isfinite(r))
            return;
        if (c.RecordedFormClass > 0.0f && c.FormClassModelBasis != c.FormClassMeasurement)
            c.FormClass = static_cast<float>(c.FormClassMeasurement == 1 ? c.FormClass / r : c.FormClass * r);
        if (c.FormClassMeasurement == 1 && insideBark == 0)
            c.FormClass = static_cast<float>(c.FormClass * r);
        else if (c.FormClassMeasurement != 1 && insideBark == 1)
            c.FormClass = static_cast<float>(c.FormClass / r);
    };
    if (n < 4000)
        rebase(c.VolumeEquationBarkRatio, c.VolumeEquationInsideBark);
    else if (n >= 5000 && n < 6000)
        rebase(c.RatioBarkRatio, c.RatioInsideBark);

    double cubicOb = 0.0, cubicIb = 0.0;
    c.ComputeVolumeFunctionVolumes(cubicOb, cubicIb);
    c.TallyTree(weight, cubicOb, cubicIb, graded ? 1 : 0, ingrowth, patternResult);
}

void TreeDriver::SolveFromRecordedHeight(float productTop, int overrideMessage, int belowLimitMessage)
{
    if (c.MeasurementTop == 0.0f || c.MeasurementTop == productTop) {
        c.MerchTop = productTop;
        if (productTop != c.HeightRecordTop)
            c.LogTreeError(overrideMessage, c.ErrorSuppression);
    } else {
        c.MerchTop = c.MeasurementTop;
    }
    c.HeightSolveTop = c.MerchTop;
    if (productTop > c.HeightSolveTop)
        c.LogTreeError(belowLimitMessage, 0);
}

void TreeDriver::MeasuredHeightPath()
{
    float& Hm = c.MerchHeight;
    float& Hs = c.SawlogHeight;
    float& Hp = c.PulpwoodHeight;
    if (c.ProductCategory == ProductPulpwood && Hs > 0.0f) {
        if (Hp == 0.0f)
            Hp = Hs;
        Hs = 0.0f;
    }
    if (c.SpecialConvention == SpecialConvention28 && graded) {
        Hm = gradeHeight;
        patternResult = 3;
        if (c.MeasurementTop <= 20.0f) {
            gradeTop = c.MeasurementTop < 6.0f ? 6.0f : c.MeasurementTop;
        } else {
            if (c.FormClass <= 0.5f)
                c.FormClass = 0.9f;
            gradeTop = c.MeasurementTop > 100.0f ? c.Dbh * c.FormClass : c.Dbh * c.FormClass * c.MeasurementTop / 100.0f;
        }
    }
    if (c.PredictMissingMerchHeight || c.SpecialConvention == SpecialConvention10) {
        if (graded) {
            Hm = gradeHeight;
        } else if (c.StumpHeightUsed >= Hm) {
            Hm = Predict();
            if (Hs > Hm)
                Hm = Hs;
            if (Hp > Hm)
                Hm = Hp;
        }
    }
    auto takeGradeHeight = [&]() {
        if (graded && gradeHeight >= Hm) {
            c.TotalHeight = c.ProfileHeight = Hm = gradeHeight;
            c.HeightSolveTop = gradeTop;
        }
    };
    if (Hm > 0.0f) {
        c.MerchTop = (c.MeasurementTop == 0.0f || c.MeasurementTop == c.HeightRecordTop) ? c.HeightRecordTop
                                                                                        : c.MeasurementTop;
        c.TotalHeight = c.ProfileHeight = Hm;
        c.HeightSolveTop = c.MerchTop;
        takeGradeHeight();
        c.SolveHeightsFromTop();
    } else if (Hp > 0.0f) {
        SolveFromRecordedHeight(c.PulpwoodTop, 33063, 33059);
        c.TotalHeight = c.ProfileHeight = Hm = Hp;
        takeGradeHeight();
        c.SolveHeightsFromTop();
    } else if (Hs > 0.0f) {
        SolveFromRecordedHeight(c.SawlogTop, 33065, 33060);
        c.TotalHeight = c.ProfileHeight = Hm = Hs;
        takeGradeHeight();
        c.SolveHeightsFromTop();
        if (!graded && !(Hp > 0.0f)) {
            if (c.ProductEnabled[0] == 1) {
                c.LogTreeError(33061, c.ErrorSuppression);
                if (c.HeightSolveTop > c.PulpwoodTop) {
                    Hp = Hm = c.HeightToTopDiameter(c.PulpwoodTop, Hm, c.TotalHeight);
                    if (ProfileKindOf(c.ProfileEquationNumber) != 3)
                        c.MerchTop = c.PulpwoodTop;
                }
            } else {
                Hp = Hs;
            }
        }
    } else {
        if (graded && gradeHeight >= Hm) {
            c.TotalHeight = c.ProfileHeight = Hm = gradeHeight;
            c.HeightSolveTop = gradeTop;
        } else {
            c.MerchTop = c.HeightRecordTop;
            Hm = Predict();
            c.TotalHeight = c.ProfileHeight = Hm;
        }
        c.SolveHeightsFromTop();
    }
}

void TreeDriver::ProfileTree()
{
    const int n = c.ProfileEquationNumber;
    const int k = c.ProductCategory;
    bool measured = !IsMesavageType(n) && !(k == 1 && c.PulpwoodHeightsUsable) && !(k != 1 && c.SawlogHeightsUsable);
    if (graded && n < kFirstUserProfile && !IsMesavageType(n) && patternFromGrade != 2)
        measured = true;

    if (measured) {
        MeasuredHeightPath();
    } else if (c.CruiseType == CruiseTypeStumpPlot) {
        c.MerchTop = c.HeightRecordTop;
        c.MerchHeight = Predict();
        c.SawlogHeight = c.PulpwoodHeight = c.ProfileHeight = c.TotalHeight = c.MerchHeight;
        if (!IsMesavageType(n))
            c.SolveHeightsFromFormClass();
    } else {
        c.HeightSolveTop = c.MeasurementTop;
        if (graded) {
            c.MerchHeight = gradeHeight;
            if (patternResult == 3 && gradeTop > 0.0f)
                c.HeightSolveTop = gradeTop;
        } else {
            c.MeasurementTopOut = c.HeightSolveTop > 0.0f ? c.HeightSolveTop : c.MerchTop;
        }
        c.ProfileHeight = c.TotalHeight = c.MerchHeight;
        if (IsMesavageType(n)) {
            const float T = c.HeightSolveTop;
            if (T >= 5.0f && T != c.HeightRecordTop && T > c.HeightRecordTop && c.MerchHeight > 7.5f)
                c.TotalHeight = c.ProfileHeight = c.SolveBoundedTotalHeight(T, c.MerchHeight);
        } else {
            c.SolveHeightsFromFormClass();
        }
    }

    // A stem too short to merchandize: a sawlog tree long enough for pulpwood
    // may become a pulpwood tree, any other is tallied as cull.
    if (c.MerchHeight < kShortestMerchHeight || c.MerchHeight < c.MinUsableMerchHeight) {
        if (k >= 2 && k <= 4 && c.RedirectShortSawlog && c.MerchHeight >= c.ProductMinUsableMerchHeight[0]) {
            c.ProductCategory = 1;
            ProductTops();
            c.MinUsableMerchHeight = c.ProductMinUsableMerchHeight[0];
            c.MaxMerchLength = c.ProductMaxMerchLength[0];
            c.MinLogLength = c.ProductMinLogLength[0];
            c.LengthStepCode = c.ProductLengthStepCode[0];
            c.HasSawlogSection = 0;
        } else {
            c.ProductCategory = 5;
            TallyAsCull();
            return;
        }
    }
    // The profile reaches at least to the merchantable height.
    if (c.ProfileHeight < c.MerchHeight)
        c.ProfileHeight = c.MerchHeight;

    // The plug-in may merchandize the tree itself.
    if (treeDataSent) {
        c.FillProfileTreeData(treeData, 2, c.ExportGroupMerSpecsRecord);
        c.SetConvention10IdsForProfileTree(&treeData);
        c.SendProfileTreeData(treeData);
    }
    if (StemProfilePlugIn.QVProfileGetVolumes) {
        // The tree's result blocks of its export record, in the record's
        // order: the plug-in's cruise values, the second grade table, the
        // cruise values and the grade table.
        StandTallyTables& t = *c.Tally;
        void* const exportBlocks[4] = {t.PlugInCruiseValues, c.TreeGradeVolumes, t.TreeCruiseValues,
                                       t.TreeGradeTable};
        if (!treeDataSent)
            std::memset(&treeData, 0, sizeof treeData);
        c.FillProfileVolumeRequest(request, treeData, predictionFlag, exportBlocks);
        c.SetConvention10IdsForProfileVolumes(&request);
        if (c.PlugInMerchandizeTree(treeData, c.CurrentSegmentString, request)) {
            if (FvsBuildMode != 0)
                WriteFvsTreeInit(c);
            else
                c.TallyTree(weight, 0, 0, graded ? 1 : 0, ingrowth, patternResult);
            return;
        }
    }

    // Buck the stem into pieces, by its grade pattern or by the standard rules.
    const int cat = c.ProductCategory;
    const bool gradedBucking =
        graded || (c.SpecialConvention == SpecialConvention22 && GrowthSimMerchandizer.Module != nullptr) ||
        (c.SpecialConvention == SpecialConvention29 && cat >= 2 && cat <= 4 && c.TreeSpeciesIndex >= 1 && c.TreeSpeciesIndex <= 3 &&
         c.Dbh >= 10.0f && c.MerchHeight >= 50.0f);
    if (FvsBuildMode != 0) {
        const int keptEnabled = c.ProductEnabled[0];
        const unsigned short kept0 = c.PulpwoodInTopsOptions[0], kept4 = c.PulpwoodInTopsOptions[4];
        const float keptTotal = c.RecordedTotalHeight;
        c.ProductEnabled[0] = 1;
        c.PulpwoodInTopsOptions[0] = 1;
        c.PulpwoodInTopsOptions[4] = 1;
        if (gradedBucking)
            c.BuckBySegmentPattern(patternFromGrade, 1);
        else
            c.BuckStandard(1);
        WriteFvsTreeInit(c);
        c.RecordedTotalHeight = keptTotal;
        c.ProductEnabled[0] = keptEnabled;
        c.PulpwoodInTopsOptions[0] = kept0;
        c.PulpwoodInTopsOptions[4] = kept4;
        return;
    }
    if (gradedBucking)
        c.BuckBySegmentPattern(patternFromGrade, 0);
    else
        c.BuckStandard(0);
    c.TallyTree(weight, 0, 0, graded ? 1 : 0, ingrowth, patternResult);
}

// ---- Members ----

void CCruiseCalc::ComputeTreeVolumes()
{
    TreeDriver(*this).ComputeVolumes();
}

namespace {

// Reproduction tallied by its dbh class.
void TallyReproduction(CCruiseCalc& c)
{
    const double k = c.Settings.Metric() ? 2.54 : 1.0;
    double x = std::floor(k * c.Dbh + 0.49);
    if (!std::isfinite(x) || x < 0.0)
        x = 0.0;
    int limit = c.ReproClassLimit < 1 ? 1 : c.ReproClassLimit;
    if (limit > 25)
        limit = 25;
    const int cls = x > limit - 1 ? limit - 1 : static_cast<int>(x);
    const double area = c.PlotSizeMode != 0 ? c.ClassPlotSize[0] : c.ReproPlotSize;
    double factor = 0.0;
    if (area > 0.0 && std::isfinite(area))
        factor = c.TreeCount / area;
    else
        c.LogTreeErrorText("Reproduction plot size is not positive: expansion factor set to 0.", 0);
    c.TallyAdd(c.ReproClassTally[cls], factor);
    c.ExportTreeVolume(factor, 1.0, 0, cls, 0);
}

}  // namespace

void CCruiseCalc::ComputeTree()
{
    TreeStatusCode = 0;
    // A tree starts with no logs, weights, plug-in tables or stump of its
    // own and at its group's top: a reproduction, off-plot or cull tree,
    // which computes none of them, hands the export module nothing of the
    // tree before it.
    StumpHeightUsed = 0.0f;
    MerchTop = HeightRecordTop;
    TreeLogs.clear();
    TreeLogsUnscaled.clear();
    std::fill(std::begin(TreeWeightValues), std::end(TreeWeightValues), 0.0);
    std::fill(std::begin(Tally->PlugInCruiseValues), std::end(Tally->PlugInCruiseValues), 0.0);
    std::memset(TreeGradeVolumes, 0, sizeof TreeGradeVolumes);
    // A row whose numbers cannot be computed with would spoil every sum it reached.
    if (!Finite(Dbh) || !Finite(MerchHeight) || !Finite(SawlogHeight) || !Finite(PulpwoodHeight) ||
        !Finite(FormClass) || !Finite(MeasurementTop) || !Finite(StumpDiameter)) {
        LogTreeErrorText(kNotANumberText, 0);
        return;
    }
    const bool heights = MerchHeight > 0.0f || SawlogHeight > 0.0f || PulpwoodHeight > 0.0f;
    if (IsReproduction == 1 && IsOffPlot == 1) {
        if (MerchHeight <= 0.0f && RadialGrowth <= 0.0f && BarkThickness <= 0.0f && MeasurementTop <= 0.0f) {
            IsOffPlot = 0;
            TallyReproduction(*this);
        } else {
            IsReproduction = 0;
            ExportTreeVolume(0, 1.0, 0, 0, 0);
        }
        return;
    }
    if (IsReproduction == 1) {
        if (heights || MeasurementTop > 0.0f) {
            if (Dbh <= 0.0f && PlotKind > 2)
                return;
            IsReproduction = 0;
            ProductCategory = 0;
            ComputeTreeVolumes();
        } else {
            TallyReproduction(*this);
        }
        return;
    }
    if (IsOffPlot == 0 && PlotKind == 3) {
        if (DoubleSampleTotalBa) {
            if (TreeCount == 0)
                return;
            ProductCategory = 2;
        } else {
            if (ProductCategory == ProductCull)
                return;
            if (Dbh > 0.0f && ProductCategory == ProductNone)
                ProductCategory = DefaultProductCategory(ProductThresholdDbh[0], ProductThresholdDbh[1],
                                                         ProductThresholdDbh[2], ProductThresholdDbh[3]);
            if (ProductCategory < ProductPulpwood)
                return;
        }
        TallyTree(1.0, 0, 0, 0, 0, -1);
        return;
    }
    if (IsOffPlot == 0) {
        if (CruiseType == CruiseTypeStumpPlot && !(Dbh > 0.0f))
            Dbh = PredictDbhFromStump();
        if (Dbh > 0.0f) {
            if (CruiseType != CruiseTypeDoublePoint && TreeCount == 0 && ZeroCountAsOne)
                TreeCount = 1;
            ComputeTreeVolumes();
        } else if (CruiseType != CruiseTypeDoublePoint && PlotReproductionCount == 0 && TreeCount != 0) {
            ExportTreeVolume(SubMerchPlotSize, 1.0, 0, 0, 1);
        }
        return;
    }
    ExportTreeVolume(0, 1.0, 0, 0, 0);
}

void CCruiseCalc::TallySubMerchantableTree(float dbh, double weight)
{
    double F = 0.0;
    if (PlotSizeMode == 0) {
        const double s = SubMerchPlotSize;
        if (s <= kPlotAreaLimit) {
            if (s > 0.0)
                F = weight * TreeCount / s;
            else
                LogTreeErrorText("Plot size is not positive: expansion factor set to 0.", 0);
        } else if (dbh > 0.0f) {
            F = weight * TreeCount * s * kBasalAreaDivisor / (static_cast<double>(dbh) * dbh);
        } else {
            LogTreeErrorText("Point sample tree without a positive dbh: expansion factor set to 0.", 0);
        }
    } else if (PlotSizeMode == 2) {
        F = weight * ExpansionFactorByDbhSlot(1);
    } else {
        F = weight * ExpansionFactorByProductSlot(1, 1);
    }
    if (!std::isfinite(F))
        F = 0.0;

    int cls = ComputeClassIndex(Settings.Metric(), -99, SubMerchClassLimit, Settings.Metric() ? 2 : 1, 0, dbh);
    if (cls > 64)
        cls = 64;
    TallyAdd(SubMerchClassTally[cls][0], F);
    TallyAdd(SubMerchClassTally[cls][1], kTreeRecordBasalAreaFactor * F * dbh * dbh);
    TreeIsSubMerch = 1;

    float h = TotalHeight > 0.0f ? TotalHeight
              : MerchHeight > 0.0f ? MerchHeight
              : PulpwoodHeight > 0.0f ? PulpwoodHeight
                                      : SawlogHeight;
    if (!(h >= 10.0f)) {
        if (Dbh >= 1.0f)
            h = static_cast<float>(100.0 * std::exp(-2.5 / Dbh));
        if (!(h >= 10.0f))
            h = 10.0f;
    }
    MerchHeight = h;

    if (FvsBuildMode != 0) {
        if (!FvsBuildPlotTable)
            WriteFvsTreeInit(*this);
        return;
    }
    for (double& v : TreeWeightValues)
        v = 0.0;
    TreeWeightValues[0] = F;
    TreeWeightValues[1] = kTreeRecordBasalAreaFactor * Dbh * Dbh;
    if (Dbh >= 1.0f) {
        const float keptTotal = TotalHeight;
        const int keptNumber = ProfileEquationNumber;
        TotalHeight = h;
        ProfileEquationNumber = kFallbackProfileNumber;
        CubicVolumeBetweenHeights(0.5f, h, TreeTotalCubicOb, TreeTotalCubicIb, 0.0f, 0.0f);
        TotalHeight = keptTotal;
        ProfileEquationNumber = keptNumber;
        TreeWeightValues[11] = TreeTotalCubicOb;
        TreeWeightValues[12] = TreeTotalCubicIb;
        ComputeTreeWeights(6);
    }
    ExportTreeVolume(F, 1.0, 0, cls, 0);
}
