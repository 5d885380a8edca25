#include "engine/MissingHeights.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/CruiseCodes.h"
#include "engine/CruiseCalc.h"
#include "engine/merchandizing/GrowthMerchandizer.h"
#include "engine/profiles/ProfilePlugin.h"
#include "engine/profiles/StemProfile.h"
#include "engine/profiles/UserProfiles.h"

namespace {

constexpr float kMinimumPredictedHeight = 6.5f;

bool ValidGroup(int g) { return g >= 0 && g < CCruiseCalc::kGroups; }

void PutDouble(ProfileHeightRequest& r, int offset, double v) { std::memcpy(r.Bytes + offset, &v, sizeof v); }
void PutInt(ProfileHeightRequest& r, int offset, std::int32_t v) { std::memcpy(r.Bytes + offset, &v, sizeof v); }

bool HasSegmentPattern(const std::string& s) { return !s.empty() && static_cast<unsigned char>(s[0]) != 0; }
bool SegmentPatternInEffect(const std::string& s) { return !s.empty() && static_cast<unsigned char>(s[0]) == 1; }

}  // namespace

int ProfileKindOf(int number)
{
    if (number >= 0 && number < kProfileCatalogueSize)
        return ProfileCatalogue.ProfileKind[number];
    if (number >= kProfileCatalogueSize && number < kFirstUserProfile)
        return ProfileCatalogue.ProfileKind[kFallbackProfileNumber];
    return -1;
}

bool IsFormClassFunction(int number)
{
    if (number >= kFirstUserProfile && number < kFirstUserVolume) {
        const int row = number - kFirstUserProfile;
        if (!IsUserProfileRow(row))
            return false;
        return UserFormClassFlag(std::abs(UserProfileTable[row].UserProfileFormNumber)) == 1;
    }
    const int kind = ProfileKindOf(number);
    return kind == 2 || kind == 4;
}

void PrepareProfileHeightRequest(ProfileHeightRequest& request)
{
    std::memset(request.Bytes, 0, sizeof request.Bytes);
    for (int offset = 296; offset <= 312; offset += 4)
        PutInt(request, offset, -1);
}

void FillProfileHeightRequest(CCruiseCalc& c, ProfileHeightRequest& r)
{
    PutDouble(r, 0, c.Dbh);
    const double block[16] = {c.StandAllMeanDbh,   c.StandAllQmd,   c.MeanTotalHeight, 0.0,
                              c.MeanAge,           c.StandSiteIndex, c.StandAllTrees,  c.StandAllBasalArea,
                              c.StandMerchMeanDbh, c.StandMerchQmd, c.MeanTotalHeight, 0.0,
                              c.MeanAge,           c.StandSiteIndex, c.StandMerchTrees, c.StandMerchBasalArea};
    for (int i = 0; i < 16; ++i) {
        PutDouble(r, 8 + 8 * i, block[i]);
        PutDouble(r, 136 + 8 * i, block[i]);
    }
    PutInt(r, 296, c.TreeGroup);
    PutInt(r, 300, c.TreeSpeciesIndex);
    PutInt(r, 304, c.ProfileEquationNumber);
    PutInt(r, 308, PlugInProfileCount);
    PutInt(r, 312, kFirstPlugInProfile);
    PutInt(r, 316, c.SpecialConvention);
    if (c.SpecialConvention == SpecialConvention10) {
        // The stratum's code byte; the numeric stand id is the compilation's to add.
        PutInt(r, 328, c.StratumCodeByte);
    }
}

float CCruiseCalc::PredictTreeHeight(float top, float& topOut, int& notFitted)
{
    const double D = Dbh;
    const int g = TreeGroup;
    notFitted = 1;
    double a = 100.0, B = 4.0, P = 1.0;
    bool chosen = false;
    bool polynomial = false;
    if (ValidGroup(g)) {
        a = HeightModel[g][0];
        B = -HeightModel[g][1];
        if (HeightModelState[g] == 3) {
            chosen = true;
            notFitted = 0;
        }
        if (GroupUsesProductHeights[g]) {
            if (ProductCategory <= ProductPulpwood && PulpwoodHeightModelState[g] == 3) {
                a = PulpwoodHeightModel[g][0];
                B = -PulpwoodHeightModel[g][1];
                chosen = true;
                notFitted = 0;
            } else if (ProductCategory >= ProductSmallSawlog && SawlogHeightModelState[g] == 3) {
                a = SawlogHeightModel[g][0];
                B = -SawlogHeightModel[g][1];
                chosen = true;
                notFitted = 0;
            }
        }
    }
    topOut = top;
    if (notFitted == 1) {
        const LocalModelRow* row = LocalModelOverrides == 1 ? LocalHeightModelTables.Find(TreeSpeciesIndex, g) : nullptr;
        if (row) {
            a = row->A;
            B = row->B;
            P = row->Power;
            polynomial = row->Polynomial != 0;
            topOut = row->Top;
            chosen = true;
        } else if (SpeciesHeightModel[0] != 0.0) {
            a = SpeciesHeightModel[0];
            B = SpeciesHeightModel[1];
            P = SpeciesHeightModel[2];
            chosen = true;
        }
    }

    if (D > 0.0 && !chosen) {
        // The plug-in, the custom module and the growth-simulator
        // merchandizer are asked in turn; the first answer above 6.5 ft wins.
        const bool plugIn = StemProfilePlugIn.QVProfileHm != nullptr;
        if (plugIn || CustomProcedureHTEntry) {
            ProfileHeightRequest request;
            PrepareProfileHeightRequest(request);
            FillProfileHeightRequest(*this, request);
            SetConvention10IdsForHeightRequest(&request);
            if (plugIn) {
                const float h = StemProfilePlugIn.QVProfileHm(ProfileSpeciesIndex(), Dbh, SawlogHeight, PulpwoodHeight,
                                                              top, SawlogTop, PulpwoodTop, request.Bytes);
                if (std::isfinite(h) && h > kMinimumPredictedHeight)
                    return h;
            }
            if (CustomProcedureHTEntry) {
                const float h = CustomProcedureHTEntry(-1, SpecialConvention, request.Bytes);
                if (std::isfinite(h) && h > kMinimumPredictedHeight)
                    return h;
            }
        }
        if (SpecialConvention == SpecialConvention22 && GrowthSimMerchandizer.calcWeiskittelHeight) {
            const int s = FvsNeSpeciesIndex(ProfileEquationNumber);
            if (s >= 0) {
                double metres = 0.0;
                int status = -1;
                GrowthSimMerchandizer.calcWeiskittelHeight(s, kInchesToCentimetres * D, 14.0, 100.0, 10.0, 1.0,
                                                           &metres, &status);
                const double h = metres * kMetresToFeet;
                if (status == 0 && std::isfinite(h) && h > kMinimumPredictedHeight)
                    return static_cast<float>(h);
            }
        }
    }

    double h = 0.0;
    if (D > 0.0) {
        if (polynomial) {
            h = a + (B + P * D) * D;
            if (!(h >= 0.0))
                h = 0.0;
            if (h > 255.0)
                h = 255.0;
        } else {
            h = a * std::exp(-B / std::pow(D, P));
        }
    }
    if (!std::isfinite(h) || h < kMinimumPredictedHeight)
        h = kMinimumPredictedHeight;
    return static_cast<float>(h);
}

float CCruiseCalc::PredictFormClass(int category)
{
    const int g = TreeGroup;
    const bool inside = FormClassModelBasis == 1;
    double d = 80.0, c = 0.0, e = 1.0;
    if (ValidGroup(g)) {
        const float* model = inside ? FormClassModelIb[g] : FormClassModelOb[g];
        d = std::exp(static_cast<double>(model[0]));
        c = -model[1];
        const unsigned char state = inside ? FormClassModelStateIb[g] : FormClassModelStateOb[g];
        if (state == 2) {
            d = DefaultFormClass[category >= 1 && category <= 4 ? category : 0];
            const LocalModelRow* row =
                LocalModelOverrides == 1 ? LocalFormClassModelTables.Find(TreeSpeciesIndex, g) : nullptr;
            if (row) {
                d = row->A;
                c = row->B;
                e = row->Power;
            } else {
                c = 0.0;
                e = 1.0;
                if (SpeciesFormClassModel[0] != 0.0) {
                    d = SpeciesFormClassModel[0];
                    c = SpeciesFormClassModel[1];
                    e = SpeciesFormClassModel[2];
                }
            }
        }
    }
    double fc = d;
    if (Dbh > 0.0f)
        fc = d * std::exp(-c / std::pow(static_cast<double>(Dbh), e));
    if (!(fc >= 33.33))  // NaN included
        fc = 33.33;
    if (fc > 98.5)
        fc = 98.5;
    PredictedFormClass = static_cast<float>(fc);
    return PredictedFormClass;
}

void CCruiseCalc::ReconcileTreeHeights(int first)
{
    if (ProductCategory == ProductCull)
        return;
    const int n = ProfileEquationNumber;
    const bool usable = ProductCategory == ProductPulpwood ? PulpwoodHeightsUsable != 0 : SawlogHeightsUsable != 0;
    const bool mesavage = (n >= 0 && n < kFirstUserProfile && ProfileKindOf(n) == 4) || (n < kFirstUserVolume && usable);
    float& Hm = MerchHeight;
    float& Hs = SawlogHeight;
    float& Hp = PulpwoodHeight;

    if (!mesavage) {
        if (Hm > 0.0f) {
            if (Hp > Hm)
                Hp = Hm;
            if (Hp > 0.0f && Hp < Hs)
                Hs = Hp;
            if (Hs > Hm)
                Hs = Hp = Hm;
        } else {
            if (Hp > 0.0f && Hp < Hs)
                Hs = Hp;
            const float Tm = MeasurementTop;
            if (!(Tm != 0.0f && Tm != HeightRecordTop)) {
                if (Hp > 0.0f && HeightRecordTop == PulpwoodTop)
                    Hm = Hp;
                else if (Hs > 0.0f && HeightRecordTop == SawlogTop)
                    Hm = Hs;
            }
        }
        return;
    }

    if (Hs > 0.0f) {
        Hm = Hs;
        if (Hp > 0.0f && Hp < Hs)
            Hp = Hs;
    } else if (Hm > 0.0f) {
        if (HasSawlogSection == 1) {
            if (Hs > Hm)
                Hs = Hm;
        } else if (Hp > Hm) {
            Hp = Hm;
        }
        if (Hs > Hp)
            Hs = Hp;
    } else if (Hp > 0.0f) {
        Hm = Hs = Hp;
        if (!HasSegmentPattern(CurrentSegmentString))
            ProductCategory = 1;
    }
    if (first == 1 && Hp > 0.0f && Hp < Hm) {
        LogTreeError(44906, 0);
        Hp = 0.0f;
    }
    if (Hm < 8.0f && first == 1 && !SegmentPatternInEffect(CurrentSegmentString)) {
        if (CruiseType != CruiseTypeStumpPlot)
            LogTreeError(44907, 0);
        const int g = TreeGroup;
        if (ValidGroup(g) && Dbh > 0.0f) {
            auto model = [&](const float ab[2]) {
                const double h = ab[0] * std::exp(ab[1] / static_cast<double>(Dbh));
                if (std::isfinite(h))
                    Hm = static_cast<float>(h);
            };
            if (HeightModelState[g] != 2)
                model(HeightModel[g]);
            if (ProductCategory == ProductPulpwood && PulpwoodHeightModelState[g] != 2)
                model(PulpwoodHeightModel[g]);
            if (ProductCategory > ProductPulpwood && SawlogHeightModelState[g] != 2)
                model(SawlogHeightModel[g]);
        }
    }
}

void CCruiseCalc::SolveHeightsFromTop()
{
    const float T = HeightSolveTop;
    const int n = ProfileEquationNumber;
    const int kind = ProfileKindOf(n);
    if (n >= 0 && n < kFirstUserProfile && (kind == 3 || kind == 4)) {
        if (T >= 5.0f) {
            MerchTop = 4.0f;
            ProfileHeight = SolveProfileHeight(T, ProfileHeight);
        }
        return;
    }
    if (T > 0.0f) {
        float h = MerchHeight;
        if (IsFormClassFunction(n) && MerchHeight < 8.0f) {
            h = 8.0f;
            LogTreeError(33072, 0);
        }
        TotalHeight = SolveTotalHeight(T, h);
    }
}

void CCruiseCalc::SolveHeightsFromFormClass()
{
    const int n = ProfileEquationNumber;
    if (n >= kFirstUserVolume)
        return;
    int kind = ProfileKindOf(n);
    if (n >= 0 && n < kFirstUserProfile && kind == 4)
        return;
    if (n >= kFirstUserProfile)
        kind = IsFormClassFunction(n) ? 3 : 1;
    const float fc = FormClass;
    if (kind == 2) {
        TotalHeight = ProfileHeight = SolveTotalHeightFromFormClass(0.86f * fc, 32.5f, MerchHeight);
    } else if (kind == 1) {
        TotalHeight = ProfileHeight = SolveTotalHeightFromFormClass(fc, 17.3f, MerchHeight);
    } else {
        MerchTop = 4.0f;
        ProfileHeight = TotalHeight = SolveProfileHeightFromFormClass(fc, 17.3f, MerchHeight);
    }
}
