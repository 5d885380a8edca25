// Dispatch of profile function numbers to the families that evaluate them.
#include "engine/StemProfile.h"

#include <array>
#include <cmath>

#include "engine/CruiseCalc.h"
#include "engine/ProfileFamilyMath.h"
#include "engine/UserProfiles.h"

namespace {

enum class Family : unsigned char {
    Arctangent,
    ArctangentPowerBark,
    TopAnchored,
    FormClassSegmented,
    PiecewiseQuadratic,
    ConeCorrection,
    PowerProfile,
    Logarithmic,
    MesavageFunction,
    MesavageTable,
    Behre32,
    Behre16,
    VariableExponent,
    ArcsineExponent,
    SegmentedPolynomial,
    FormExponent,
    SegmentedPolynomialDbh,
    SegmentedPolynomialFormClass,
    ReverseSegmented,
    ReverseSegmentedDbh,
    ReverseSegmentedFormClass,
    MetricVariableExponent,
    SpecialMesavage,
    SpecialProfile,
    SpecialFormClassProfile,
};

struct Route {
    Family family;
    short row;
};

struct RouteRange {
    int first, last;
    Family family;
    int firstRow;   // row of `first`; rows follow the numbers
    bool fixedRow;  // every number of the range takes firstRow
};

constexpr RouteRange kRanges[] = {
    {0, 8, Family::Arctangent, 0, false},
    {9, 10, Family::ArctangentPowerBark, 0, false},
    {11, 26, Family::TopAnchored, 0, false},
    {27, 84, Family::FormClassSegmented, 0, false},
    {85, 85, Family::PiecewiseQuadratic, 0, true},
    {86, 90, Family::ConeCorrection, 0, false},
    {91, 91, Family::PowerProfile, 0, true},
    {92, 93, Family::Logarithmic, 0, false},
    {94, 99, Family::MesavageFunction, 0, false},
    {100, 105, Family::MesavageTable, 0, false},
    {106, 111, Family::Behre32, 0, false},
    {112, 117, Family::Behre16, 0, false},
    {118, 118, Family::MesavageFunction, kSpeciesBarkRatioRow, true},
    {119, 119, Family::MesavageTable, kSpeciesBarkRatioRow, true},
    {120, 120, Family::Behre32, kSpeciesBarkRatioRow, true},
    {121, 121, Family::Behre16, kSpeciesBarkRatioRow, true},
    {122, 125, Family::VariableExponent, 0, false},
    {126, 132, Family::ArcsineExponent, 0, false},
    {133, 133, Family::SegmentedPolynomial, 0, true},
    {134, 140, Family::FormExponent, 0, false},
    {141, 141, Family::SegmentedPolynomialDbh, 0, true},
    {142, 142, Family::SegmentedPolynomialFormClass, 0, true},
    {143, 143, Family::ReverseSegmented, 0, true},
    {144, 144, Family::ReverseSegmentedDbh, 0, true},
    {145, 145, Family::ReverseSegmentedFormClass, 0, true},
    {146, 157, Family::FormClassSegmented, 58, false},
    {158, 193, Family::MetricVariableExponent, 0, false},
    {194, 220, Family::FormClassSegmented, 70, false},
    {221, 244, Family::MetricVariableExponent, 36, false},
    {245, 245, Family::SpecialMesavage, 0, true},
    {246, 246, Family::SpecialProfile, 0, true},
    {247, 247, Family::SpecialFormClassProfile, 0, true},
};

constexpr std::array<Route, kBuiltInProfileCount> MakeRoutes()
{
    std::array<Route, kBuiltInProfileCount> routes{};
    for (const RouteRange& r : kRanges)
        for (int n = r.first; n <= r.last; ++n)
            routes[n] = Route{r.family, static_cast<short>(r.fixedRow ? r.firstRow : r.firstRow + (n - r.first))};
    return routes;
}

constexpr std::array<Route, kBuiltInProfileCount> kRoutes = MakeRoutes();

bool IsBuiltIn(int n)
{
    return n >= 0 && n < kBuiltInProfileCount;
}

bool IsUserNumber(int n)
{
    return n >= kFirstUserProfile && n < kFirstUserVolume;
}

// The user row of a user number, with its switches set; -1 when the number
// addresses no row of the table (it is then served like an invalid form).
int SelectUserRow(int n, int& form)
{
    const int k = n - kFirstUserProfile;
    form = SelectUserProfileRow(k);
    return form < 0 ? -1 : k;
}

}  // namespace

float CCruiseCalc::ProfileDob(float height)
{
    UserProfileSquareRootSwitch = 0;
    int n = ProfileEquationNumber;
    if (n >= kFirstUserProfile) {
        int form = 0;
        const int k = IsUserNumber(n) ? SelectUserRow(n, form) : -1;
        if (k >= 0 && UserProfileFormHasEvaluator(form))
            return profile_math::Finite0(UserProfileDob(k, height));
        return ArctangentDob(0, height);
    }
    if (n >= kFirstPlugInProfile) {
        float d = 0.0f;
        if (PlugInProfileDiameter(false, n - kFirstPlugInProfile, Dbh, TotalHeight, height, d))
            return profile_math::Finite0(d);
        ProfileEquationNumber = n = kFallbackProfileNumber;
    }
    if (!IsBuiltIn(n))
        return ArctangentDob(0, height);
    const Route r = kRoutes[n];
    switch (r.family) {
    case Family::Arctangent: return ArctangentDob(r.row, height);
    case Family::ArctangentPowerBark: return ArctangentPowerBarkDob(r.row, height);
    case Family::TopAnchored: return TopAnchoredDob(r.row, height);
    case Family::FormClassSegmented: return FormClassSegmentedDob(r.row, height);
    case Family::PiecewiseQuadratic: return PiecewiseQuadraticDob(height);
    case Family::ConeCorrection: return ConeCorrectionDob(r.row, height);
    case Family::PowerProfile: return PowerProfileDob(height);
    case Family::Logarithmic: return LogarithmicDob(r.row, height);
    case Family::MesavageFunction: return MesavageFunctionDob(r.row, height);
    case Family::MesavageTable: return MesavageTableDob(r.row, height);
    case Family::Behre32: return Behre32Dob(r.row, height);
    case Family::Behre16: return Behre16Dob(r.row, height);
    case Family::VariableExponent: return VariableExponentDob(r.row, height);
    case Family::ArcsineExponent: return ArcsineExponentDob(r.row, height);
    case Family::SegmentedPolynomial: return SegmentedPolynomialDob(r.row, height);
    case Family::FormExponent: return FormExponentDob(r.row, height);
    case Family::SegmentedPolynomialDbh: return SegmentedPolynomialDbhDob(r.row, height);
    case Family::SegmentedPolynomialFormClass: return SegmentedPolynomialFormClassDob(r.row, height);
    case Family::ReverseSegmented: return ReverseSegmentedDob(r.row, height);
    case Family::ReverseSegmentedDbh: return ReverseSegmentedDbhDob(r.row, height);
    case Family::ReverseSegmentedFormClass: return ReverseSegmentedFormClassDob(r.row, height);
    case Family::MetricVariableExponent: return MetricVariableExponentDob(r.row, height);
    case Family::SpecialMesavage: return SpecialMesavageDob(r.row, height);
    case Family::SpecialProfile: return SpecialProfileDob(r.row, height);
    case Family::SpecialFormClassProfile: return SpecialFormClassProfileDob(r.row, height);
    }
    return 0.0f;
}

float CCruiseCalc::ProfileDib(float height)
{
    UserProfileSquareRootSwitch = 0;
    int n = ProfileEquationNumber;
    if (n >= kFirstUserProfile) {
        int form = 0;
        const int k = IsUserNumber(n) ? SelectUserRow(n, form) : -1;
        if (k >= 0 && UserProfileFormHasEvaluator(form))
            return profile_math::Finite0(UserProfileDib(k, height));
        return ArctangentDib(0, height);
    }
    if (n >= kFirstPlugInProfile) {
        float d = 0.0f;
        if (PlugInProfileDiameter(true, n - kFirstPlugInProfile, Dbh, TotalHeight, height, d))
            return profile_math::Finite0(d);
        ProfileEquationNumber = n = kFallbackProfileNumber;
    }
    if (!IsBuiltIn(n))
        return ArctangentDib(0, height);
    const Route r = kRoutes[n];
    switch (r.family) {
    case Family::Arctangent: return ArctangentDib(r.row, height);
    case Family::ArctangentPowerBark: return ArctangentPowerBarkDib(r.row, height);
    case Family::TopAnchored: return TopAnchoredDib(r.row, height);
    case Family::FormClassSegmented: return FormClassSegmentedDib(r.row, height);
    case Family::PiecewiseQuadratic: return PiecewiseQuadraticDib(height);
    case Family::ConeCorrection: return ConeCorrectionDib(r.row, height);
    case Family::PowerProfile: return PowerProfileDib(height);
    case Family::Logarithmic: return LogarithmicDib(r.row, height);
    case Family::MesavageFunction: return MesavageFunctionDib(r.row, height);
    case Family::MesavageTable: return MesavageTableDib(r.row, height);
    case Family::Behre32: return Behre32Dib(r.row, height);
    case Family::Behre16: return Behre16Dib(r.row, height);
    case Family::VariableExponent: return VariableExponentDib(r.row, height);
    case Family::ArcsineExponent: return ArcsineExponentDib(r.row, height);
    case Family::SegmentedPolynomial: return SegmentedPolynomialDib(r.row, height);
    case Family::FormExponent: return FormExponentDib(r.row, height);
    case Family::SegmentedPolynomialDbh: return SegmentedPolynomialDbhDib(r.row, height);
    case Family::SegmentedPolynomialFormClass: return SegmentedPolynomialFormClassDib(r.row, height);
    case Family::ReverseSegmented: return ReverseSegmentedDib(r.row, height);
    case Family::ReverseSegmentedDbh: return ReverseSegmentedDbhDib(r.row, height);
    case Family::ReverseSegmentedFormClass: return ReverseSegmentedFormClassDib(r.row, height);
    case Family::MetricVariableExponent: return MetricVariableExponentDib(r.row, height);
    case Family::SpecialMesavage: return SpecialMesavageDib(r.row, height);
    case Family::SpecialProfile: return SpecialProfileDib(r.row, height);
    case Family::SpecialFormClassProfile: return SpecialFormClassProfileDib(r.row, height);
    }
    return 0.0f;
}

float CCruiseCalc::ProfileDbhib()
{
    UserProfileSquareRootSwitch = 0;
    const int n = ProfileEquationNumber;
    float d = 0.0f;
    if (IsBuiltIn(n)) {
        const Route r = kRoutes[n];
        switch (r.family) {
        case Family::Arctangent: d = ArctangentDbhib(r.row); break;
        case Family::ArctangentPowerBark: d = ArctangentPowerBarkDbhib(r.row); break;
        case Family::TopAnchored: d = TopAnchoredDbhib(r.row); break;
        case Family::FormClassSegmented: d = FormClassSegmentedDbhib(r.row); break;
        case Family::PiecewiseQuadratic: d = PiecewiseQuadraticDbhib(); break;
        case Family::ConeCorrection: d = ConeCorrectionDbhib(r.row); break;
        case Family::PowerProfile: d = PowerProfileDbhib(); break;
        case Family::Logarithmic: d = LogarithmicDbhib(r.row); break;
        case Family::MesavageFunction:
        case Family::MesavageTable:
        case Family::Behre32:
        case Family::Behre16: d = BarkRatioDbhib(r.row); break;
        case Family::VariableExponent: d = VariableExponentDbhib(r.row); break;
        case Family::ArcsineExponent: d = ArcsineExponentDbhib(r.row); break;
        case Family::SegmentedPolynomial:
        case Family::SegmentedPolynomialDbh:
        case Family::SegmentedPolynomialFormClass: d = SegmentedPolynomialDbhib(r.row); break;
        case Family::FormExponent: d = FormExponentDbhib(r.row); break;
        case Family::ReverseSegmented:
        case Family::ReverseSegmentedDbh:
        case Family::ReverseSegmentedFormClass: d = ReverseSegmentedDbhib(r.row); break;
        case Family::MetricVariableExponent: d = MetricVariableExponentDbhib(r.row); break;
        case Family::SpecialMesavage: d = SpecialMesavageDbhib(r.row); break;
        case Family::SpecialProfile: d = SpecialProfileDbhib(r.row); break;
        case Family::SpecialFormClassProfile: d = SpecialFormClassProfileDbhib(r.row); break;
        }
    } else if (n >= kFirstUserProfile) {
        int form = 0;
        const int k = IsUserNumber(n) ? SelectUserRow(n, form) : -1;
        d = k >= 0 && UserProfileFormHasDbhib(form) ? UserProfileDbhib(k) : ArctangentDbhib(0);
    } else {
        // Plug-in and negative numbers: the plug-in is not asked.
        d = ArctangentDbhib(0);
    }
    return d > 0.0f && std::isfinite(d) ? d : 0.0f;
}

int CCruiseCalc::ProfileSpeciesIndex()
{
    UserProfileSquareRootSwitch = 0;
    const int n = ProfileEquationNumber;
    if (n >= kFirstUserVolume)
        return 0;
    if (n >= kFirstUserProfile) {
        int form = 0;
        const int k = SelectUserRow(n, form);
        return k >= 0 ? k : 0;
    }
    if (n >= kFirstPlugInProfile) {
        const int i = n - kFirstPlugInProfile;
        return i < PlugInProfileCount ? i : 0;
    }
    return IsBuiltIn(n) ? kRoutes[n].row : 0;
}

static float ConvertFormClassBasis(CCruiseCalc& c, float fc, bool toInsideBark)
{
    if (c.ProfileEquationNumber >= kFirstUserVolume)
        return fc;
    const float d = c.ProfileDbhib();
    if (!(d >= 1.0f) || !(c.Dbh > d) || !(c.Dbh >= 0.5f))
        return fc;
    float r = toInsideBark ? c.Dbh * fc / d : d * fc / c.Dbh;
    if (r > 98.0f)
        r = 98.0f;
    if (r < 65.0f)
        r = 65.0f;
    return r;
}

float CCruiseCalc::FormClassToInsideBarkBasis(float formClass)
{
    return ConvertFormClassBasis(*this, formClass, true);
}

float CCruiseCalc::FormClassToOutsideBarkBasis(float formClass)
{
    return ConvertFormClassBasis(*this, formClass, false);
}
