// Dispatch of profile function numbers to the families that evaluate them.
#include "engine/profiles/StemProfile.h"

#include <array>
#include <cmath>

#include "engine/CruiseCalc.h"
#include "engine/profiles/ProfileFamilyMath.h"
#include "engine/profiles/ProfileTables.h"
#include "engine/profiles/UserProfiles.h"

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

// Families whose diameters depend on nothing but the function number, the
// dbh, the total height, the form class and the height asked for, and that
// change nothing while they are evaluated: their diameters can be kept for
// the tree. A form-class row without coefficients logs its refusal once per
// tree, so it is evaluated each time as before.
bool FamilyIsPure(Route r)
{
    const auto formClassRowComplete = [](int row) { return ThreeSegmentRowHasCoefficients(row); };
    switch (r.family) {
    case Family::Arctangent:
    case Family::ArctangentPowerBark:
    case Family::PiecewiseQuadratic:
    case Family::ConeCorrection:
    case Family::PowerProfile:
    case Family::Logarithmic:
    case Family::FormExponent:
    case Family::SpecialProfile:
        return true;
    case Family::FormClassSegmented:
        return formClassRowComplete(r.row);
    case Family::SpecialFormClassProfile:
        return formClassRowComplete(23);
    default:
        return false;
    }
}

std::array<bool, kBuiltInProfileCount> MakePureNumbers()
{
    std::array<bool, kBuiltInProfileCount> pure{};
    for (int n = 0; n < kBuiltInProfileCount; ++n)
        pure[static_cast<std::size_t>(n)] = FamilyIsPure(kRoutes[static_cast<std::size_t>(n)]);
    return pure;
}

const std::array<bool, kBuiltInProfileCount> kPureNumbers = MakePureNumbers();

bool IsUserNumber(int n)
{
    return n >= kFirstUserProfile && n < kFirstUserVolume;
}

// The user row of a user number, with its switches set; -1 when the number
// addresses no row of the table (it is then served like an invalid form).
int SelectUserRow(CCruiseCalc& c, int n, int& form)
{
    const int k = n - kFirstUserProfile;
    form = SelectUserProfileRow(k, c.UserSwitches);
    return form < 0 ? -1 : k;
}

// The diameters a stem profile gives.
enum class Diameter : unsigned char {
    OutsideBark,      // at a height on the stem
    InsideBark,       // at a height on the stem
    InsideBarkAtDbh,  // at breast height; the height is not used
};

// One family's routine for one diameter, with the row and the height passed
// uniformly; a routine that takes no row or no height ignores them.
using FamilyRoutine = float (*)(CCruiseCalc&, int row, float height);

template <float (CCruiseCalc::*F)(int, float)>
float AtRowAndHeight(CCruiseCalc& c, int row, float h)
{
    return (c.*F)(row, h);
}

template <float (CCruiseCalc::*F)(float)>
float AtHeight(CCruiseCalc& c, int, float h)
{
    return (c.*F)(h);
}

template <float (CCruiseCalc::*F)(int)>
float AtRow(CCruiseCalc& c, int row, float)
{
    return (c.*F)(row);
}

template <float (CCruiseCalc::*F)()>
float Unparameterized(CCruiseCalc& c, int, float)
{
    return (c.*F)();
}

struct FamilyRoutines {
    FamilyRoutine dob, dib, dbhib;

    FamilyRoutine For(Diameter which) const
    {
        switch (which) {
        case Diameter::OutsideBark: return dob;
        case Diameter::InsideBark: return dib;
        case Diameter::InsideBarkAtDbh: return dbhib;
        }
        return dob;
    }
};

using C = CCruiseCalc;

FamilyRoutines RoutinesOf(Family family)
{
    switch (family) {
    case Family::Arctangent:
        return {AtRowAndHeight<&C::ArctangentDob>, AtRowAndHeight<&C::ArctangentDib>, AtRow<&C::ArctangentDbhib>};
    case Family::ArctangentPowerBark:
        return {AtRowAndHeight<&C::ArctangentPowerBarkDob>, AtRowAndHeight<&C::ArctangentPowerBarkDib>,
                AtRow<&C::ArctangentPowerBarkDbhib>};
    case Family::TopAnchored:
        return {AtRowAndHeight<&C::TopAnchoredDob>, AtRowAndHeight<&C::TopAnchoredDib>, AtRow<&C::TopAnchoredDbhib>};
    case Family::FormClassSegmented:
        return {AtRowAndHeight<&C::FormClassSegmentedDob>, AtRowAndHeight<&C::FormClassSegmentedDib>,
                AtRow<&C::FormClassSegmentedDbhib>};
    case Family::PiecewiseQuadratic:
        return {AtHeight<&C::PiecewiseQuadraticDob>, AtHeight<&C::PiecewiseQuadraticDib>,
                Unparameterized<&C::PiecewiseQuadraticDbhib>};
    case Family::ConeCorrection:
        return {AtRowAndHeight<&C::ConeCorrectionDob>, AtRowAndHeight<&C::ConeCorrectionDib>,
                AtRow<&C::ConeCorrectionDbhib>};
    case Family::PowerProfile:
        return {AtHeight<&C::PowerProfileDob>, AtHeight<&C::PowerProfileDib>, Unparameterized<&C::PowerProfileDbhib>};
    case Family::Logarithmic:
        return {AtRowAndHeight<&C::LogarithmicDob>, AtRowAndHeight<&C::LogarithmicDib>, AtRow<&C::LogarithmicDbhib>};
    // The Mesavage and Behre functions share the bark-ratio dbh.
    case Family::MesavageFunction:
        return {AtRowAndHeight<&C::MesavageFunctionDob>, AtRowAndHeight<&C::MesavageFunctionDib>,
                AtRow<&C::BarkRatioDbhib>};
    case Family::MesavageTable:
        return {AtRowAndHeight<&C::MesavageTableDob>, AtRowAndHeight<&C::MesavageTableDib>, AtRow<&C::BarkRatioDbhib>};
    case Family::Behre32:
        return {AtRowAndHeight<&C::Behre32Dob>, AtRowAndHeight<&C::Behre32Dib>, AtRow<&C::BarkRatioDbhib>};
    case Family::Behre16:
        return {AtRowAndHeight<&C::Behre16Dob>, AtRowAndHeight<&C::Behre16Dib>, AtRow<&C::BarkRatioDbhib>};
    case Family::VariableExponent:
        return {AtRowAndHeight<&C::VariableExponentDob>, AtRowAndHeight<&C::VariableExponentDib>,
                AtRow<&C::VariableExponentDbhib>};
    case Family::ArcsineExponent:
        return {AtRowAndHeight<&C::ArcsineExponentDob>, AtRowAndHeight<&C::ArcsineExponentDib>,
                AtRow<&C::ArcsineExponentDbhib>};
    // The three segmented polynomials, and likewise the three reverse ones,
    // share one inside-bark dbh.
    case Family::SegmentedPolynomial:
        return {AtRowAndHeight<&C::SegmentedPolynomialDob>, AtRowAndHeight<&C::SegmentedPolynomialDib>,
                AtRow<&C::SegmentedPolynomialDbhib>};
    case Family::SegmentedPolynomialDbh:
        return {AtRowAndHeight<&C::SegmentedPolynomialDbhDob>, AtRowAndHeight<&C::SegmentedPolynomialDbhDib>,
                AtRow<&C::SegmentedPolynomialDbhib>};
    case Family::SegmentedPolynomialFormClass:
        return {AtRowAndHeight<&C::SegmentedPolynomialFormClassDob>,
                AtRowAndHeight<&C::SegmentedPolynomialFormClassDib>, AtRow<&C::SegmentedPolynomialDbhib>};
    case Family::FormExponent:
        return {AtRowAndHeight<&C::FormExponentDob>, AtRowAndHeight<&C::FormExponentDib>, AtRow<&C::FormExponentDbhib>};
    case Family::ReverseSegmented:
        return {AtRowAndHeight<&C::ReverseSegmentedDob>, AtRowAndHeight<&C::ReverseSegmentedDib>,
                AtRow<&C::ReverseSegmentedDbhib>};
    case Family::ReverseSegmentedDbh:
        return {AtRowAndHeight<&C::ReverseSegmentedDbhDob>, AtRowAndHeight<&C::ReverseSegmentedDbhDib>,
                AtRow<&C::ReverseSegmentedDbhib>};
    case Family::ReverseSegmentedFormClass:
        return {AtRowAndHeight<&C::ReverseSegmentedFormClassDob>, AtRowAndHeight<&C::ReverseSegmentedFormClassDib>,
                AtRow<&C::ReverseSegmentedDbhib>};
    case Family::MetricVariableExponent:
        return {AtRowAndHeight<&C::MetricVariableExponentDob>, AtRowAndHeight<&C::MetricVariableExponentDib>,
                AtRow<&C::MetricVariableExponentDbhib>};
    case Family::SpecialMesavage:
        return {AtRowAndHeight<&C::SpecialMesavageDob>, AtRowAndHeight<&C::SpecialMesavageDib>,
                AtRow<&C::SpecialMesavageDbhib>};
    case Family::SpecialProfile:
        return {AtRowAndHeight<&C::SpecialProfileDob>, AtRowAndHeight<&C::SpecialProfileDib>,
                AtRow<&C::SpecialProfileDbhib>};
    case Family::SpecialFormClassProfile:
        return {AtRowAndHeight<&C::SpecialFormClassProfileDob>, AtRowAndHeight<&C::SpecialFormClassProfileDib>,
                AtRow<&C::SpecialFormClassProfileDbhib>};
    }
    return RoutinesOf(Family::Arctangent);
}

float UserDiameter(CCruiseCalc& c, Diameter which, int row, float height)
{
    switch (which) {
    case Diameter::OutsideBark: return profile_math::Finite0(c.UserProfileDob(row, height));
    case Diameter::InsideBark: return profile_math::Finite0(c.UserProfileDib(row, height));
    case Diameter::InsideBarkAtDbh: return c.UserProfileDbhib(row);
    }
    return 0.0f;
}

// From the current function number to a diameter. Along the stem a plug-in
// number that the plug-in cannot serve becomes the fallback number for the
// rest of the tree; the dbh is never asked of the plug-in. User rows without
// a routine for the diameter, and numbers outside every table, take the first
// arctangent row.
float ProfileDiameter(CCruiseCalc& c, Diameter which, float height)
{
    c.UserSwitches.SquareRoot = 0;
    int n = c.ProfileEquationNumber;
    const bool alongStem = which != Diameter::InsideBarkAtDbh;
    const Route firstArctangent{Family::Arctangent, 0};
    if (n >= kFirstUserProfile) {
        int form = 0;
        const int k = IsUserNumber(n) ? SelectUserRow(c, n, form) : -1;
        if (k >= 0 && (alongStem ? UserProfileFormHasEvaluator(form) : UserProfileFormHasDbhib(form)))
            return UserDiameter(c, which, k, height);
        return RoutinesOf(firstArctangent.family).For(which)(c, firstArctangent.row, height);
    }
    if (alongStem && n >= kFirstPlugInProfile) {
        float d = 0.0f;
        if (PlugInProfileDiameter(which == Diameter::InsideBark, n - kFirstPlugInProfile, c.Dbh, c.TotalHeight,
                                  height, d))
            return profile_math::Finite0(d);
        c.ProfileEquationNumber = n = kFallbackProfileNumber;
    }
    const Route r = IsBuiltIn(n) ? kRoutes[n] : firstArctangent;
    return RoutinesOf(r.family).For(which)(c, r.row, height);
}

}  // namespace

bool BuiltInProfileHasCoefficients(int n)
{
    if (!IsBuiltIn(n))
        return true;
    const Route r = kRoutes[static_cast<std::size_t>(n)];
    return r.family != Family::FormClassSegmented || ThreeSegmentRowHasCoefficients(r.row);
}

bool BuiltInProfileHasOutsideBarkCoefficients(int n)
{
    if (!IsBuiltIn(n))
        return true;
    const Route r = kRoutes[static_cast<std::size_t>(n)];
    if (r.family != Family::FormClassSegmented)
        return true;
    if (r.row < 0 || r.row >= kThreeSegmentRows)
        return false;
    return ThreeSegmentObTable[r.row].shape.present || ThreeSegmentRowHasCoefficients(r.row);
}

bool ProfileIsInsideBarkFit(int n)
{
    if (!IsBuiltIn(n))
        return false;
    const Route r = kRoutes[static_cast<std::size_t>(n)];
    return r.family == Family::FormClassSegmented && r.row >= 0 && r.row < kThreeSegmentRows &&
           ThreeSegmentIbTable[r.row].fit == ThreeSegmentFit::InsideBarkTotalHeight;
}

// A diameter along the stem of a tree other than the one the memory holds:
// a family whose diameters can be kept makes the tree the memory's, with
// its routine chosen as ProfileDiameter would route the number; any other
// is evaluated each time.
float CCruiseCalc::MemoizedProfileDiameter(bool insideBark, float height)
{
    const int n = ProfileEquationNumber;
    if (!IsBuiltIn(n) || !kPureNumbers[static_cast<std::size_t>(n)])
        return ProfileDiameter(*this, insideBark ? Diameter::InsideBark : Diameter::OutsideBark, height);
    StemMemo_.Use(StemProfileInputs{n, Dbh, TotalHeight, FormClass});
    const Route r = kRoutes[static_cast<std::size_t>(n)];
    const FamilyRoutines routines = RoutinesOf(r.family);
    TreeDobRoutine_ = routines.dob;
    TreeDibRoutine_ = routines.dib;
    TreeRoutineRow_ = r.row;
    TreeArctangent_.on = false;
    if ((r.family == Family::Arctangent || r.family == Family::ArctangentPowerBark) &&
        !profile_math::IsDegenerateTree(Dbh, TotalHeight))
        PrepareArctangentStem(r.row, r.family == Family::ArctangentPowerBark);
    return ProfileAlongStem(insideBark, height);
}

float CCruiseCalc::ProfileDobUnkept(float height)
{
    return ProfileDiameter(*this, Diameter::OutsideBark, height);
}

float CCruiseCalc::KeepNewDiameter(bool insideBark, float height, StemDiameterMemo::Slot& slot, bool withOtherSide)
{
    // An arctangent stem with both sides under way: a height new to both
    // that both will be asked for is evaluated for both at once.
    if (withOtherSide && TreeArctangent_.on && TreeArctangent_.ready[0] && TreeArctangent_.ready[1] &&
        height > 0.0f && height < TotalHeight) {
        StemDiameterMemo::Slot* places[2];
        StemMemo_.AtBoth(height, places);
        const int side = insideBark ? 1 : 0;
        if (!StemMemo_.Holds(*places[1 - side], height)) {
            double both[2];
            profile_math::ArctangentPairAtHeight(TreeArctangent_.constants, TreeArctangent_.exponent, TotalHeight,
                                                 height, both);
            const float d[2] = {profile_math::Finite0(both[0]), profile_math::Finite0(both[1])};
            StemMemo_.Fill(*places[0], height, d[0]);
            StemMemo_.Fill(*places[1], height, d[1]);
            return d[side];
        }
    }
    const float d = TreeArctangent_.on ? ArctangentAlongStem(insideBark, height)
                                       : (insideBark ? TreeDibRoutine_ : TreeDobRoutine_)(*this, TreeRoutineRow_, height);
    StemMemo_.Fill(slot, height, d);
    return d;
}

bool CCruiseCalc::ClosedFormHeightOfDob(float d, double& height)
{
    const int n = ProfileEquationNumber;
    if (StemOverride || !IsBuiltIn(n))
        return false;
    const Route r = kRoutes[static_cast<std::size_t>(n)];
    if (r.family == Family::Arctangent || r.family == Family::ArctangentPowerBark)
        return ArctangentHeightOfDob(r.row, r.family == Family::ArctangentPowerBark, d, height);
    return false;
}

float CCruiseCalc::ProfileDbhib()
{
    const float d = ProfileDiameter(*this, Diameter::InsideBarkAtDbh, 0.0f);
    return d > 0.0f && std::isfinite(d) ? d : 0.0f;
}

int CCruiseCalc::ProfileSpeciesIndex()
{
    UserSwitches.SquareRoot = 0;
    const int n = ProfileEquationNumber;
    if (n >= kFirstUserVolume)
        return 0;
    if (n >= kFirstUserProfile) {
        int form = 0;
        const int k = SelectUserRow(*this, n, form);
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
