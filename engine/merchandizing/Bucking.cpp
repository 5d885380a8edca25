#include "engine/merchandizing/Bucking.h"

#include <algorithm>
#include <cmath>

#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "engine/CruiseCalc.h"
#include "engine/profiles/StemProfile.h"

bool IsGroupProductCategory(int group, int category, int overrideCategory) {
    if (category < 2) return false;
    const int tested = overrideCategory >= 0 ? overrideCategory : category;
    switch (group) {
    case 0: case 10: case 11:
        return tested == 4;
    case 1: case 2: case 7: case 8: case 13:
        return false;
    default:
        return tested == 3;
    }
}

bool IsVolumeFunctionProfile(int n) {
    return n >= 0 && n < kFirstUserProfile && n < kProfileCatalogueSize && ProfileCatalogue.ProfileKind[n] == 4;
}

float VolumeProfileBarkFactor(CCruiseCalc& calc) {
    const int row = calc.ProfileSpeciesIndex();
    float r;
    if (row == kSpeciesBarkRatioRow)
        r = calc.BarkPercent > 0.0f ? calc.BarkPercent / 100.0f : 0.0875f;
    else if (row >= 0 && row < kBarkRatioRows)
        r = calc.BarkRatios[row];
    else
        r = 0.0875f;
    const float f = 1.0f / (1.0f + r);
    return f >= 1.0f ? 0.92f : f;
}

void SettleSawlogTrim(int disposition, int pulpwoodInTops, double& logOb, double& logIb, double& logLength,
                      double& trimOb, double& trimIb, double& trimLength) {
    const bool intoLogs = disposition == 2 || disposition == 3;
    const bool keptApart = disposition == 1 || disposition == 3;
    if (intoLogs) {
        logOb += trimOb;
        logIb += trimIb;
        logLength += trimLength;
    }
    if (!keptApart || pulpwoodInTops == 0) trimOb = trimIb = trimLength = 0.0;
}

void ClearBuckingResults(CCruiseCalc& c) {
    c.TreeTotalCubicOb = c.TreeTotalCubicIb = 0.0;
    c.TreePulpCubicOb = c.TreePulpCubicIb = c.TreeSawCubicOb = c.TreeSawCubicIb = 0.0;
    c.TreeInternational = c.TreeDoyle = c.TreeScribner = 0.0;
    c.TreePulpWeight = c.TreeSawWeight = 0.0;
    c.TreePulpCubicObDefect = c.TreePulpCubicIbDefect = c.TreeSawCubicObDefect = c.TreeSawCubicIbDefect = 0.0;
    c.TreeInternationalDefect = c.TreeDoyleDefect = c.TreeScribnerDefect = 0.0;
    c.TreePulpWeightDefect = c.TreeSawWeightDefect = 0.0;
    c.TreePulpLength = c.TreeSawLength = 0.0;
    c.TreeLogs.clear();
    c.TreeLogsUnscaled.clear();
}

void CCruiseCalc::SetProductLimits(float /*pulpwoodTop*/, float smallTop, float mediumTop, float largeTop) {
    switch (ProductCategory) {
    case 1:
        PulpwoodTop = ProductPulpwoodTop[0];
        SawlogTop = 9999.9f;
        NominalLogLength = ProductNominalLogLength[3];
        MaxEndDiameter = ProductMaxEndDiameter[3];
        HasSawlogSection = 0;
        break;
    case 2:
    case 3:
    case 4: {
        const int k = ProductCategory;
        PulpwoodTop = ProductPulpwoodTop[k - 1];
        SawlogTop = k == 2 ? smallTop : k == 3 ? mediumTop : largeTop;
        NominalLogLength = ProductNominalLogLength[4 - k];
        MaxEndDiameter = ProductMaxEndDiameter[4 - k];
        HasSawlogSection = 1;
        break;
    }
    default:
        PulpwoodTop = SawlogTop = NominalLogLength = MaxEndDiameter = 9999.9f;
        HasSawlogSection = 0;
        break;
    }
}

namespace {

// Shortens a length to whole steps of the step code; a step that is not
// positive (no nominal length) leaves it as it is.
float StepLength(float length, int stepCode, float nominal) {
    if (stepCode == 0) return length;
    const float s = LogLengthStep(stepCode, nominal);
    if (!(s > 0.0f)) return length;
    return s * std::floor(length / s);
}

}  // namespace

void CCruiseCalc::BuckStandard(int heightsOnly) {
    const bool type4 = IsVolumeFunctionProfile(ProfileEquationNumber);
    bool firstPass = true;
    bool rh = false;
    float bottom = 0.0f, d0 = 0.0f, dHm = 0.0f;
    float lastMerch = 0.0f;
    int segmentNumber = 1;

    for (;;) {
        // Fresh results; recorded heights are used where the product's setting
        // (or a volume-function profile) asks for them.
        ClearBuckingResults(*this);
        rh = type4 || (ProductCategory == ProductPulpwood ? PulpwoodHeightsUsable != 0 : SawlogHeightsUsable != 0);

        // Heights recorded above the stump are made heights above the ground,
        // once.
        if (firstPass && ProfileEquationNumber < kFirstUserProfile && (type4 || rh || MerchHeightsAboveStump)) {
            if (MerchHeight > 0.0f) MerchHeight += StumpHeightUsed;
            if (PulpwoodHeight > 0.0f) PulpwoodHeight += StumpHeightUsed;
            if (SawlogHeight > 0.0f) SawlogHeight += StumpHeightUsed;
        }
        firstPass = false;
        const float hm = MerchHeight, hs = SawlogHeight, hp = PulpwoodHeight;

        // The bucked heights start as the recorded ones; the merchantable
        // height is never below the pulpwood height.
        BuckedMerchHeight = hm;
        BuckedSawlogHeight = hs;
        BuckedPulpwoodHeight = std::max(hp, hs);
        if (BuckedPulpwoodHeight > BuckedMerchHeight) BuckedMerchHeight = BuckedPulpwoodHeight;

        // Too small to buck.
        if (ProductThresholdDbh[0] > Dbh || hm - StumpHeightUsed < 6.0f) return;

        // The stump piece.
        bottom = StumpHeightUsed;
        LogRecord.Init(ProductCategory, 102, 0, 0, StumpHeightUsed, 1.0, -1, 0);
        {
            const float di = StemDib(bottom), dob = StemDob(bottom);
            LogRecord.TopDib = LogRecord.ButtDib = LogRecord.MidDib = di;
            LogRecord.TopDob = LogRecord.ButtDob = LogRecord.MidDob = dob;
        }
        TreeLogs.push_back(LogRecord);
        if (SpecialConvention == SpecialConvention28) TreeLogsUnscaled.push_back(LogRecord);
        segmentNumber = 1;

        // A butt thicker than the product allows: bucking starts where the stem
        // has thinned to the largest end diameter.
        d0 = StemDob(bottom);
        dHm = StemDob(hm);
        if (d0 > MaxEndDiameter) {
            if (dHm > MaxEndDiameter) return;
            bottom = HeightToTopDiameter(MaxEndDiameter, bottom, hm);
            d0 = StemDob(bottom);
        }
        lastMerch = bottom;

        // Whether the top above the sawlogs is kept as pulpwood.
        if (ProductCategory == ProductPulpwood)
            PulpwoodInTops = ProductEnabled[0];
        else if (PulpwoodInTopsOptions[4] == 1 || ProductEnabled[0] != 0)
            PulpwoodInTops = rh ? PulpwoodInTopsOptions[0] : PulpwoodInTopsOptions[2];
        else
            PulpwoodInTops = 0;

        // The merchantable section: from the butt to the sawlog (or
        // merchantable) height, within the product's length limits.
        const bool pulpTree = ProductCategory == ProductPulpwood;
        const bool exists = (d0 > SawlogTop && HasSawlogSection == 1) || rh ||
                            (HasSawlogSection == 1 && MerchHeightAdjustment == 1);
        float top = bottom;
        float length = 0.0f;
        if (exists) {
            if (rh)
                top = hs > 0.0f ? hs : hm;
            else if (dHm >= SawlogTop)
                top = hs > 0.0f && hm > hs ? hs : hm;
            else if (MerchHeightAdjustment == 1)
                top = hs > 0.0f ? hs : HeightToTopDiameter(SawlogTop, bottom, hm);
            else {
                top = HeightToTopDiameter(SawlogTop, bottom, hm);
                if (hs > 0.0f && top > hs) top = hs;
            }
            if (!rh && bottom > top) top = HeightToTopDiameter(SawlogTop, bottom, hm);
            if (top < bottom) top = bottom;
            length = top - bottom;
            if (length > MaxMerchLength) {
                length = MaxMerchLength;
                top = bottom + length;
            }
            if (LengthStepCode != 0) {
                length = StepLength(length, LengthStepCode, NominalLogLength);
                top = bottom + length;
            }
            if (Settings.Metric())
                MinLogLength = std::max(MinLogLength, NominalLogLength / 5.0f);
            else
                MinLogLength = std::max(MinLogLength, std::max(1.0f, NominalLogLength / 4.0f - StumpHeightUsed - 0.01f));
        }

        // A merchantable section is cut into logs.
        if (exists && length >= MinLogLength) {
            const int productClass = pulpTree ? 0 : SawlogProductClass(ProductCategory, TreeGroup);
            if (pulpTree)
                BuckedPulpwoodHeight = top;
            else
                BuckedSawlogHeight = top;
            double intl = 0, co = 0, ci = 0, len = 0, tco = 0, tci = 0, tlen = 0;
            int count = 0;
            if (!heightsOnly) {
                const bool byTable = (ProductCategory > ProductPulpwood && SpecialConvention == SpecialConvention3) ||
                                     (SpecialConvention == SpecialConvention7 && !IsGroupProductCategory(TreeGroup, ProductCategory, -1));
                if (byTable)
                    CutLogsByLengthTable(1.0, 0, productClass, bottom, top, intl, co, ci, len, count, tco, tci, tlen, 0, 1);
                else
                    CutLogsByNominalLength(1.0, 0, productClass, bottom, top, intl, co, ci, len, count, tco, tci, tlen,
                                           0, 1, 0.0, 0, 0);
                segmentNumber = 2;
            }
            lastMerch = top;
            if (pulpTree) {
                TreePulpLength += len;
                tco = tci = tlen = 0.0;
            } else {
                SettleSawlogTrim(TrimDisposition, PulpwoodInTops, co, ci, len, tco, tci, tlen);
                TreePulpLength += tlen;
                TreeSawLength += len;
            }
            TreeSawCubicOb = co;
            TreeSawCubicIb = ci;
            TreePulpCubicOb = tco;
            TreePulpCubicIb = tci;
            bottom = top;
            d0 = StemDob(bottom);
            if (pulpTree && DefectPercent > 0) {
                ApplyProductDefect(1);
                TreeSawCubicOb += TreePulpCubicOb;
                TreeSawCubicIb += TreePulpCubicIb;
                TreePulpCubicOb = TreePulpCubicIb = 0.0;
            }
            break;
        }

        // No section, or a short one: a sawlog tree may be redirected to
        // pulpwood and bucked again.
        if (pulpTree && exists) BuckedPulpwoodHeight = 0.0f;
        BuckedSawlogHeight = 0.0f;
        if (pulpTree) break;
        if (!RedirectShortSawlog) {
            LogTreeErrorText("Could not calculate sawlog volume. Merchantable length less than required minimum.", 0);
            break;
        }
        ProductCategory = 1;
        SetProductLimits(ProductTopDiameter[3], ProductTopDiameter[2], ProductTopDiameter[1], ProductTopDiameter[0]);
        MinUsableMerchHeight = ProductMinUsableMerchHeight[0];
        MaxMerchLength = ProductMaxMerchLength[0];
        MinLogLength = ProductMinLogLength[0];
        LengthStepCode = ProductLengthStepCode[0];
        HasSawlogSection = 0;
    }

    const bool pulpTree = ProductCategory == ProductPulpwood;
    // A sawlog tree's defect is applied once its section is cut.
    if (!pulpTree && DefectPercent > 0) ApplyProductDefect(1);

    float barkFactor = 0.0f;
    // The top pulpwood piece [bottom, p].
    auto topPiece = [&](float p, bool pulpTreeLongEnough) {
        const double trimOb = TreePulpCubicOb, trimIb = TreePulpCubicIb;
        double co = 0.0, ci = 0.0;
        if (!heightsOnly) {
            ComputeTopwoodCubic(bottom, p, barkFactor);
            co = TreePulpCubicOb;
            ci = TreePulpCubicIb;
        }
        const bool merch = p - bottom >= MinTopPulpwoodPiece || pulpTreeLongEnough;
        if (merch) {
            lastMerch = p;
            BuckedPulpwoodHeight = p;
        }
        LogRecord.Init(ProductCategory, merch ? 0 : 100, 0, 0, 0.0, 1.0, merch ? 1 : 2, segmentNumber);
        LogRecord.TopDib = StemDib(p);
        LogRecord.TopDob = StemDob(p);
        LogRecord.ButtDib = StemDib(bottom);
        LogRecord.ButtDob = StemDob(bottom);
        LogRecord.MidDib = StemDib((bottom + p) / 2.0f);
        LogRecord.MidDob = StemDob((bottom + p) / 2.0f);
        LogRecord.Length = p - bottom;
        LogRecord.PulpCubicOb = co;
        LogRecord.PulpCubicIb = ci;
        TreeLogs.push_back(LogRecord);
        if (SpecialConvention == SpecialConvention28) TreeLogsUnscaled.push_back(LogRecord);
        if (merch) {
            TreePulpLength += p - bottom;
            TreePulpCubicOb = co + trimOb;
            TreePulpCubicIb = ci + trimIb;
        } else {
            TreePulpCubicOb = trimOb;
            TreePulpCubicIb = trimIb;
        }
    };
    // Totals, and the topwood above the last merchantable height.
    auto totals = [&]() {
        TreeTotalCubicOb = TreeSawCubicOb + TreePulpCubicOb;
        TreeTotalCubicIb = TreeSawCubicIb + TreePulpCubicIb;
        if (TotalHeight > lastMerch && !heightsOnly) {
            double co, ci;
            CubicVolumeBetweenHeights(lastMerch, TotalHeight, co, ci, barkFactor, 0.0f);
            TreeTotalCubicOb += co;
            TreeTotalCubicIb += ci;
        }
    };
    auto raiseBucked = [&]() {
        if (BuckedSawlogHeight > BuckedPulpwoodHeight) BuckedPulpwoodHeight = BuckedSawlogHeight;
        if (BuckedPulpwoodHeight > BuckedMerchHeight) BuckedMerchHeight = BuckedPulpwoodHeight;
    };

    if (rh) {
        // The top under recorded heights; a volume-function profile is
        // measured with profile 3 for its top.
        const float savedTotal = TotalHeight, savedProfile = ProfileHeight;
        const int savedNumber = ProfileEquationNumber;
        if (type4) {
            // Only a top kept as pulpwood takes its inside-bark diameters from
            // the outside ones by the species' bark ratio (read on the tree's
            // own profile); otherwise the profile's inside-bark diameters serve.
            if (PulpwoodInTops == 1) barkFactor = VolumeProfileBarkFactor(*this);
            ProfileEquationNumber = kFallbackProfileNumber;
        }
        if (PulpwoodInTops == 1) {
            if (!pulpTree) {
                BuckedPulpwoodHeight = BuckedSawlogHeight;
                float limit = PulpwoodTop;
                if (MeasurementTop > limit) limit = MeasurementTop;
                if (d0 > limit || MerchHeightAdjustment == 1) {
                    if (type4) TotalHeight = SolveTotalHeight(d0, bottom);
                    if (TotalHeight > bottom) {
                        float p = HeightToTopDiameter(limit, bottom, TotalHeight);
                        const float hm = MerchHeight, hp = PulpwoodHeight;
                        if (hp >= hm) {
                            if (MerchHeightAdjustment == 0) {
                                if (hp >= bottom && p > hp) p = hp;
                            } else {
                                p = hp > bottom ? std::min(hp, TotalHeight) : bottom;
                            }
                        }
                        BuckedPulpwoodHeight = bottom;
                        if (p > bottom) topPiece(p, false);
                    }
                }
            } else if (type4) {
                TotalHeight = SolveTotalHeight(d0, bottom);
            }
        } else {
            BuckedPulpwoodHeight = BuckedSawlogHeight;
            TreePulpCubicOb = TreePulpCubicIb = 0.0;
            TreePulpLength = 0.0;
            if (type4) TotalHeight = SolveTotalHeight(d0, bottom);
        }
        raiseBucked();
        totals();
        if (heightsOnly && !(RecordedTotalHeight > 0.0f)) RecordedTotalHeight = TotalHeight;
        ProfileEquationNumber = savedNumber;
        TotalHeight = savedTotal;
        ProfileHeight = savedProfile;
        return;
    }

    // The top for standard profiles.
    if (PulpwoodInTops == 1 && (d0 > PulpwoodTop || MerchHeightAdjustment == 1)) {
        const float hm = MerchHeight, hp = PulpwoodHeight;
        float p;
        if (dHm >= PulpwoodTop)
            p = hp > 0.0f && hm > hp ? hp : hm;
        else if (MerchHeightAdjustment == 1)
            p = hp > 0.0f ? hp : HeightToTopDiameter(PulpwoodTop, bottom, hm);
        else {
            p = HeightToTopDiameter(PulpwoodTop, bottom, hm);
            if (hp > 0.0f && p > hp) p = hp;
        }
        if (bottom > p) {
            p = HeightToTopDiameter(SawlogTop, bottom, hm);
            if (p < bottom) p = bottom;
        }
        float length = p - bottom;
        if (length > MaxMerchLength) {
            length = MaxMerchLength;
            p = bottom + length;
        }
        const float pulpNominal = ProductNominalLogLength[3];
        if (LengthStepCode != 0) {
            length = StepLength(length, LengthStepCode, pulpNominal);
            p = bottom + length;
        }
        MinLogLength = std::max(MinLogLength, pulpNominal / (Settings.Metric() ? 5.0f : 4.0f));
        BuckedPulpwoodHeight = bottom;
        if (length > 0.0f) {
            topPiece(p, pulpTree && length >= MinLogLength);
            bottom = p;
        }
    } else {
        BuckedPulpwoodHeight = BuckedSawlogHeight;
    }
    if (PulpwoodInTops == 0) {
        TreePulpCubicOb = TreePulpCubicIb = 0.0;
        TreePulpLength = 0.0;
    }
    raiseBucked();
    // Pieces a pass before already deducted keep their single deduction
    // (ApplyProductDefect passes over them).
    if (pulpTree && DefectPercent > 0) ApplyProductDefect(1);
    totals();
}
