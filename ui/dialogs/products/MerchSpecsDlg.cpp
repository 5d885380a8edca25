#include "ui/dialogs/products/MerchSpecsDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GroupMerchDataSet.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StumpagePrices.h"
#include "platform/NumericLocale.h"
#include "platform/StringTable.h"
#include "ui/dialogs/products/ProductCarbonDlg.h"

namespace {

constexpr unsigned kMsgHeightTop = 33038;
constexpr unsigned kMsgThresholdOrder = 33125;
constexpr unsigned kMsgTopAboveThreshold = 33127;
constexpr unsigned kMsgMaxEnd = 33128;
constexpr unsigned kMsgOneProduct = 33129;
constexpr unsigned kMsgPulpTop = 44908;
constexpr unsigned kMsgMerchLength[4] = {44909, 44910, 44911, 44912};

// The all-products carbon defaults: 28 lb/ft3 dry weight (448.52 kg/m3).
constexpr float kDefaultDryWeight = 28.0f;
constexpr float kDefaultDryWeightMetric = 448.52f;
constexpr std::array<float, 5> kDefaultPercents = {17.0f, 5.0f, 33.0f, 3.0f, 15.0f};

const std::vector<std::string> kMultipleFactors = {
    "None",       "1 log",      "1/2 log",    "1/4 log",    "1/5 log",    "1/8 log",   "1/10 log",   "1/16 log",
    "1/20 log",   "1/25 log",   "1/32 log",   "1/50 log",   "1 ht unit",  "2 ht units", "3 ht units", "4 ht units",
    "5 ht units", "6 ht units", "7 ht units", "8 ht units", "9 ht units", "10 ht units"};

const char* const kDefaultProductNames[5] = {"AutoAssign", "Pulpwood", "CSorTie", "Peeler", "Sawlog"};
const char* const kDefaultProductCodes[5] = {"AA", "PW", "CT", "PL", "SL"};

bool Metric() { return MeasurementSystem == 1; }

struct Bounds {
    float low, high;
};

// A metric range covers the English range converted, rounded outward at the
// field's decimals, so a stored English value is never refused once shown
// in metric.
Bounds RangeOf(Bounds english, Bounds metric, int kind, int decimals) {
    if (!Metric()) return english;
    const double scale = std::pow(10.0, decimals);
    const double low = std::floor(ConvertUnits(english.low, -1, kind, ToMetric) * scale) / scale;
    const double high = std::ceil(ConvertUnits(english.high, -1, kind, ToMetric) * scale) / scale;
    return {std::min(metric.low, static_cast<float>(low)), std::max(metric.high, static_cast<float>(high))};
}

// The focus-checked fields, in the order of m_accepted.
constexpr int kCheckedIds[17] = {1032, 1033, 1034, 1035, 1048, 1049, 1050, 1051, 1036,
                                 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1299};

int AcceptedSlot(int id) {
    for (int i = 0; i < 17; ++i)
        if (kCheckedIds[i] == id) return i;
    return -1;
}

std::string FormatRange(float low, float high) {
    // String 33039, written out so the compiler checks its arguments.
    CNumericLocaleScope numbers;
    char text[160];
    std::snprintf(text, sizeof text, "Please enter a number between %5.1f and %5.1f.", static_cast<double>(low),
                  static_cast<double>(high));
    return text;
}

}  // namespace

unsigned CProdDlg::HeightTopHigh() { return Metric() ? 51u : 20u; }

CProdDlg::CProdDlg(QWidget* parent) : CDialog(6008, parent) {
    setWindowTitle("Timber Product Merchandizing Specifications");
    const char* rows[] = {"Compute volumes",   "Threshold dbh...", "Pulpwood top(ob)", "Sawlog top(ob)....",
                          "Max end dia(ob)",   "Log/bolt length..", "Stump ht.",       "Wt/cubic vol (ob)",
                          "Weight/cord",       "Form class",        "Min. useable  hm", "Max merch len",
                          "Min merch len",     "Multiple factor",   "SL prod redirector", "Wt/cubic is IB"};
    const int firstIds[] = {kComputeId,  kThresholdId, kPulpTopId,   kSawTopId,  kMaxEndId,    kLengthId,
                            kStumpId,    kWtCubicId,   kWtCordId,    kFormClassId, kMinUsableId, kMaxMerchId,
                            kMinMerchId, kMultipleId,  kRedirectorId, kInsideBarkId};
    const char* heads[4] = {"Pulpwood", "C&S or Tie", "Peeler", "Sawlog"};
    const char* codes[4] = {"PW", "CT", "PL", "SL"};
    for (int p = 0; p < 4; ++p) {
        AddLabel(kNameLabelIds[p], heads[p], 80 + 55 * p, 5, 52, 9);
        AddLabel(kCodeLabelId + p, codes[p], 80 + 55 * p, 15, 52, 9);
    }
    AddLabel(-1, "Cull", 300, 5, 40, 9);
    for (int r = 0; r < 16; ++r) {
        const int y = 27 + 14 * r;
        AddLabel(r == 8 ? kWtCordLabelId : -1, rows[r], 5, y + 2, 72, 9);
        for (int p = 0; p < 4; ++p) {
            const int id = firstIds[r] + p;
            const int x = 80 + 55 * p;
            if (r == 0 || r == 15)
                AddCheck(id, "", x, y, 50, 10);
            else if (r == 13 || r == 14)
                AddCombo(id, x, y, 52, 12);
            else
                AddEdit(id, x, y, 52, 12);
        }
        if (r == 8)
            AddLabel(kWtCordNaId, "NA", 300, y + 2, 20, 9);
        else if (r == 0)
            AddCheck(1052, "", 300, y, 20, 10);
        else
            AddLabel(-1, "NA", 300, y + 2, 20, 9);
    }
    // The single values stand beside the product table, so that the dialog
    // keeps within a 1280 x 800 screen.
    constexpr int kRightX = 335;
    int y = 27;
    auto single = [&](const char* label, int id) {
        AddLabel(-1, label, kRightX, y + 2, 240, 9);
        AddEdit(id, kRightX + 245, y, 50, 12);
        y += 14;
    };
    single("Height record top diameter (must be <= to pulpwood Min top diam.(ob) )", kHeightTopId);
    single("PW in tops weight/cubicvol. (ob)", kTopsWtCubicId);
    single("Pulpwood in tops wt/cord", kTopsWtCordId);
    single("Minimum top pulpwood piece length", kMinPieceId);
    single("Stump ht", kObsoleteStumpId);
    single("Default FC", kObsoleteFormClassId);
    AddCheck(kSolidPwId, "Solid PW", kRightX, y, 60, 10);
    AddLabel(-1, "Obsolete. The Default FC, and Solid PW fields are obsolete.", kRightX + 65, y + 1, 230, 9);
    y = 27 + 14 * 16 + 4;
    EnableItems({kObsoleteStumpId, kObsoleteFormClassId, kSolidPwId, kRedirectorId, 1052}, false);
    AddCheck(kPwUsableId,
             "Pulpwood product group height are all usable pulpwood heights for all species assigned to this group "
             "for all profiles.",
             5, y, 330, 10);
    y += 12;
    AddCheck(kSlUsableId,
             "Sawlog product group height are all usable sawlog heights for all species assigned to this group for "
             "all profiles.",
             5, y, 330, 10);
    y += 14;
    const char* overrides[6] = {
        "Enable override of default compute options",
        "Compute pulpwood in tops even though standing pulpwood is not being calculated (pulpwood product class is "
        "supressed).",
        "Calculate pulpwood in top for trees assigned to a Messagve or Behre volume function for non-grade trees. "
        "Record Hm or Hs. Do not specify Hp.",
        "Calculate pulpwood in top for trees assigned to a Messagve or Behre volume function for graded trees. The "
        "stopper top must be set the Sawlog Top (SW).",
        "Calculate pulpwood in top for trees assigned to a standard profile function for non-grade trees. Record Hm "
        "or Hs. Do not specify Hp.",
        "Calculate pulpwood in top for trees assigned to a standard profile functionfor graded trees. The stopper "
        "top must be set the Sawlog Top (SW)."};
    for (int i = 0; i < 6; ++i) {
        AddCheck(kOverrideIds[i], overrides[i], 5, y, 420, 10);
        y += 12;
    }
    const char* carbon[4] = {"For PW", "For CT", "For PL", "For SL"};
    for (int p = 0; p < 4; ++p) {
        AddButton(kCarbonId + p, carbon[p], 5 + 45 * p, y + 2, 42, 14);
        OnClicked(kCarbonId + p, [this, p] { OnCarbonForProduct(p); });
    }
    AddButton(kCarbonAllId, "Set carbon data for all prods", 185, y + 2, 110, 14);
    OnClicked(kCarbonAllId, [this] { OnCarbonForAllProducts(); });
    AddButton(1, "OK", 320, y + 2, 50, 14, true);
    AddButton(2, "Cancel", 375, y + 2, 50, 14);
    for (int p = 0; p < 4; ++p) {
        OnClicked(kComputeId + p, [this, p] { OnComputeVolumesClicked(p); });
        OnDoubleClick(kComputeId + p, [this, p] { OnComputeVolumesClicked(p); });
    }
    OnClicked(kSolidPwId, [this] {
        if (UpdateData(true)) EnableItem(kSawTopId, m_solidPwCheck != 0);
    });
    for (int id : kCheckedIds) OnFocusLost(id, [this, id] { CheckField(id); });
}

void CProdDlg::LoadGroup(const GroupMerchDataSet& t, int group) {
    const std::size_t g = static_cast<std::size_t>(group);
    m_group = group;
    m_compute = {t.CalculatePulpwood[g], t.CalculateCsOrTie[g], t.CalculatePeeler[g], t.CalculateSawlog[g]};
    m_threshold = {t.PulpwoodThresholdDbh[g], t.CsOrTieThresholdDbh[g], t.PeelerThresholdDbh[g],
                   t.SawlogThresholdDbh[g]};
    m_sawTop = {t.PulpwoodMinTopDiameter[g], t.CsOrTieMinTopDiameter[g], t.PeelerMinTopDiameter[g],
                t.SawlogMinTopDiameter[g]};
    m_maxEnd = {t.PulpwoodMaxEndDiameter[g], t.CsOrTieMaxEndDiameter[g], t.PeelerMaxEndDiameter[g],
                t.SawlogMaxEndDiameter[g]};
    m_length = {t.PulpwoodBoltLength[g], t.CsOrTieLogLength[g], t.PeelerLogLength[g], t.SawlogLogLength[g]};
    for (std::size_t p = 0; p < 4; ++p) {
        m_pulpTop[p] = t.ProductTopLimits[p][g];
        m_stump[p] = t.ProductStumpHeight[p][g];
        m_wtCubic[p] = t.ProductWeightPerCubicUnit[p][g];
        m_wtCord[p] = t.ProductWeightPerCord[p][g];
        m_formClass[p] = t.ProductGirardFormClass[p][g];
    }
    m_minUsable = {t.GroupFloats1[g], t.GroupFloats2[g], t.GroupFloats3[g], t.GroupFloats4[g]};
    m_maxMerch = {t.GroupLengthLimits1[g], t.GroupLengthLimits2[g], t.GroupLengthLimits3[g], t.GroupLengthLimits4[g]};
    m_minMerch = {t.GroupLengths1[g], t.GroupLengths2[g], t.GroupLengths3[g], t.GroupLengths4[g]};
    m_multiple = {t.GroupBytes1[g], t.GroupBytes2[g], t.GroupBytes3[g], t.GroupBytes4[g]};
    m_redirector = {t.CsOrTieSubCode[g], t.PeelerSubCode[g], t.SawlogSubCode[g]};
    m_insideBarkWord = t.GroupVolumeFlags[g];
    m_overrideWord = static_cast<std::uint16_t>(t.GroupWord[g]);
    m_heightTop = t.HeightRecordTopDiameter[g];
    m_topsWtCubic = t.WeightPerCubicUnit[g];
    m_topsWtCord = t.WeightPerCord[g];
    m_minPiece = t.GroupLength[g];
    m_obsoleteStump = t.StumpHeight[g];
    m_obsoleteFormClass = t.GroupGirardFormClass[g];
    m_solidPw = t.GroupByte[g];
    m_pwUsable = t.PulpwoodHeightUsable[g];
    m_slUsable = t.SawlogHeightUsable[g];
    m_carbon[0] = {t.GroupTenths1[g], t.GroupTenths2[g], t.GroupTenths3[g], t.GroupTenths4[g]};
    m_carbon[1] = {t.GroupSmallValues1[g], t.GroupSmallValues2[g], t.GroupSmallValues3[g], t.GroupSmallValues4[g]};
    m_carbon[2] = {t.GroupSmallValues5[g], t.GroupSmallValues6[g], t.GroupSmallValues7[g], t.GroupSmallValues8[g]};
    m_carbon[3] = {t.GroupSmallValues9[g], t.GroupSmallValues10[g], t.GroupSmallValues11[g],
                   t.GroupSmallValues12[g]};
    m_carbon[4] = {t.GroupValues1[g], t.GroupValues2[g], t.GroupValues3[g], t.GroupValues4[g]};
    m_carbon[5] = {t.GroupValues5[g], t.GroupValues6[g], t.GroupValues7[g], t.GroupValues8[g]};
    m_biomassSystems = {t.GroupCodes1[g], t.GroupCodes2[g], t.GroupCodes3[g], t.GroupCodes4[g]};
    m_carbonCarried = {t.GroupCodes5[g], t.GroupCodes6[g]};
    m_carbonFlags = static_cast<std::uint16_t>(t.GroupCodes7[g]);
}

void CProdDlg::StoreGroup(GroupMerchDataSet& t) const {
    const std::size_t g = static_cast<std::size_t>(m_group);
    t.CalculatePulpwood[g] = m_compute[0];
    t.CalculateCsOrTie[g] = m_compute[1];
    t.CalculatePeeler[g] = m_compute[2];
    t.CalculateSawlog[g] = m_compute[3];
    t.PulpwoodThresholdDbh[g] = m_threshold[0];
    t.CsOrTieThresholdDbh[g] = m_threshold[1];
    t.PeelerThresholdDbh[g] = m_threshold[2];
    t.SawlogThresholdDbh[g] = m_threshold[3];
    t.PulpwoodMinTopDiameter[g] = m_sawTop[0];
    t.CsOrTieMinTopDiameter[g] = m_sawTop[1];
    t.PeelerMinTopDiameter[g] = m_sawTop[2];
    t.SawlogMinTopDiameter[g] = m_sawTop[3];
    t.PulpwoodMaxEndDiameter[g] = m_maxEnd[0];
    t.CsOrTieMaxEndDiameter[g] = m_maxEnd[1];
    t.PeelerMaxEndDiameter[g] = m_maxEnd[2];
    t.SawlogMaxEndDiameter[g] = m_maxEnd[3];
    t.PulpwoodBoltLength[g] = m_length[0];
    t.CsOrTieLogLength[g] = m_length[1];
    t.PeelerLogLength[g] = m_length[2];
    t.SawlogLogLength[g] = m_length[3];
    for (std::size_t p = 0; p < 4; ++p) {
        t.ProductTopLimits[p][g] = m_pulpTop[p];
        t.ProductStumpHeight[p][g] = m_stump[p];
        t.ProductWeightPerCubicUnit[p][g] = m_wtCubic[p];
        t.ProductWeightPerCord[p][g] = m_wtCord[p];
        t.ProductGirardFormClass[p][g] = m_formClass[p];
    }
    t.GroupFloats1[g] = m_minUsable[0];
    t.GroupFloats2[g] = m_minUsable[1];
    t.GroupFloats3[g] = m_minUsable[2];
    t.GroupFloats4[g] = m_minUsable[3];
    t.GroupLengthLimits1[g] = m_maxMerch[0];
    t.GroupLengthLimits2[g] = m_maxMerch[1];
    t.GroupLengthLimits3[g] = m_maxMerch[2];
    t.GroupLengthLimits4[g] = m_maxMerch[3];
    t.GroupLengths1[g] = m_minMerch[0];
    t.GroupLengths2[g] = m_minMerch[1];
    t.GroupLengths3[g] = m_minMerch[2];
    t.GroupLengths4[g] = m_minMerch[3];
    t.GroupBytes1[g] = m_multiple[0];
    t.GroupBytes2[g] = m_multiple[1];
    t.GroupBytes3[g] = m_multiple[2];
    t.GroupBytes4[g] = m_multiple[3];
    t.CsOrTieSubCode[g] = m_redirector[0];
    t.PeelerSubCode[g] = m_redirector[1];
    t.SawlogSubCode[g] = m_redirector[2];
    t.GroupVolumeFlags[g] = m_insideBarkWord;
    t.GroupWord[g] = static_cast<std::int16_t>(m_overrideWord);
    t.HeightRecordTopDiameter[g] = m_heightTop;
    t.WeightPerCubicUnit[g] = m_topsWtCubic;
    t.WeightPerCord[g] = m_topsWtCord;
    t.GroupLength[g] = m_minPiece;
    t.StumpHeight[g] = m_obsoleteStump;
    t.GroupGirardFormClass[g] = m_obsoleteFormClass;
    t.GroupByte[g] = m_solidPw;
    t.PulpwoodHeightUsable[g] = m_pwUsable;
    t.SawlogHeightUsable[g] = m_slUsable;
    float* carbon[6][4] = {
        {&t.GroupTenths1[g], &t.GroupTenths2[g], &t.GroupTenths3[g], &t.GroupTenths4[g]},
        {&t.GroupSmallValues1[g], &t.GroupSmallValues2[g], &t.GroupSmallValues3[g], &t.GroupSmallValues4[g]},
        {&t.GroupSmallValues5[g], &t.GroupSmallValues6[g], &t.GroupSmallValues7[g], &t.GroupSmallValues8[g]},
        {&t.GroupSmallValues9[g], &t.GroupSmallValues10[g], &t.GroupSmallValues11[g], &t.GroupSmallValues12[g]},
        {&t.GroupValues1[g], &t.GroupValues2[g], &t.GroupValues3[g], &t.GroupValues4[g]},
        {&t.GroupValues5[g], &t.GroupValues6[g], &t.GroupValues7[g], &t.GroupValues8[g]}};
    for (std::size_t k = 0; k < 6; ++k)
        for (std::size_t p = 0; p < 4; ++p) *carbon[k][p] = m_carbon[k][p];
    t.GroupCodes1[g] = m_biomassSystems[0];
    t.GroupCodes2[g] = m_biomassSystems[1];
    t.GroupCodes3[g] = m_biomassSystems[2];
    t.GroupCodes4[g] = m_biomassSystems[3];
    t.GroupCodes5[g] = m_carbonCarried[0];
    t.GroupCodes6[g] = m_carbonCarried[1];
    t.GroupCodes7[g] = static_cast<std::int16_t>(m_carbonFlags);
}

void CProdDlg::DoDataExchange(CDataExchange& dx) {
    const bool metric = Metric();
    for (int p = 0; p < 4; ++p) {
        const std::size_t i = static_cast<std::size_t>(p);
        dx.Check(kComputeId + p, m_compute[i]);
        dx.Float(kThresholdId + p, m_threshold[i]);
        dx.Float(kPulpTopId + p, m_pulpTop[i]);
        dx.Float(kSawTopId + p, m_sawTop[i]);
        dx.Float(kMaxEndId + p, m_maxEnd[i]);
        const Bounds lengthEnglish = p == 1 ? Bounds{8.0f, 32.0f} : Bounds{4.0f, 32.0f};
        const Bounds lengthMetric = p == 1 ? Bounds{22.0f, 99.0f} : p == 3 ? Bounds{10.0f, 98.0f} : Bounds{10.0f, 99.0f};
        const Bounds length = RangeOf(lengthEnglish, lengthMetric, UnitFootDecimetre, 1);
        dx.Float(kLengthId + p, m_length[i], length.low, length.high);
        if (p == 0) {
            dx.Float(kStumpId, m_stump[0]);
        } else {
            const Bounds stump = RangeOf({0.0f, 1.5f}, {0.0f, 5.0f}, UnitFootDecimetre, 1);
            dx.Float(kStumpId + p, m_stump[i], stump.low, stump.high);
        }
        const Bounds cubic = RangeOf({30.0f, 100.0f}, {450.0f, 1600.0f}, UnitPoundPerCubicFoot, 2);
        dx.Float(kWtCubicId + p, m_wtCubic[i], cubic.low, cubic.high);
        const Bounds cord = RangeOf({2000.0f, 10000.0f}, {900.0f, 4550.0f}, UnitPoundKilogram, 1);
        dx.Float(kWtCordId + p, m_wtCord[i], cord.low, cord.high);
        const unsigned fcHigh = p == 0 || p == 3 ? 100u : 99u;
        unsigned formClass = static_cast<unsigned>(m_formClassShown[i]);
        dx.UInt(kFormClassId + p, formClass, 60u, fcHigh);
        m_formClassShown[i] = static_cast<int>(formClass);
        const Bounds usable = RangeOf({0.0f, 100.0f}, {0.0f, 100.0f}, UnitFootDecimetre, 0);
        unsigned minUsable = static_cast<unsigned>(m_minUsableShown[i]);
        dx.UInt(kMinUsableId + p, minUsable, static_cast<unsigned>(usable.low), static_cast<unsigned>(usable.high));
        m_minUsableShown[i] = static_cast<int>(minUsable);
        dx.Float(kMaxMerchId + p, m_maxMerch[i], metric ? 24.4f : 8.0f, metric ? 3.1e10f : 1e10f);
        dx.Float(kMinMerchId + p, m_minMerch[i], 0.0f, metric ? 197.0f : 64.0f);
        dx.ComboIndex(kMultipleId + p, m_multipleIndex[i]);
        if (p > 0) dx.ComboIndex(kRedirectorId + p, m_redirectorIndex[i - 1]);
        dx.Check(kInsideBarkId + p, m_insideBark[i]);
    }
    dx.Float(kHeightTopId, m_heightTop);
    const Bounds cubic = RangeOf({30.0f, 100.0f}, {450.0f, 1600.0f}, UnitPoundPerCubicFoot, 2);
    dx.Float(kTopsWtCubicId, m_topsWtCubic, cubic.low, cubic.high);
    const Bounds cord = RangeOf({2000.0f, 10000.0f}, {900.0f, 4550.0f}, UnitPoundKilogram, 1);
    dx.Float(kTopsWtCordId, m_topsWtCord, cord.low, cord.high);
    dx.Float(kMinPieceId, m_minPiece, 0.0f, metric ? 197.0f : 64.0f);
    const Bounds stump = RangeOf({0.2f, 1.5f}, {0.6f, 5.0f}, UnitFootDecimetre, 1);
    dx.Float(kObsoleteStumpId, m_obsoleteStump, stump.low, stump.high);
    unsigned obsoleteFc = static_cast<unsigned>(m_obsoleteFormClassShown);
    dx.UInt(kObsoleteFormClassId, obsoleteFc, 60u, 99u);
    m_obsoleteFormClassShown = static_cast<int>(obsoleteFc);
    dx.Check(kSolidPwId, m_solidPwCheck);
    dx.Check(kPwUsableId, m_pwUsableCheck);
    dx.Check(kSlUsableId, m_slUsableCheck);
    for (std::size_t i = 0; i < 6; ++i) dx.Check(kOverrideIds[i], m_override[i]);
}

void CProdDlg::ToDisplayUnits() {
    if (!Metric()) return;
    auto conv = [this](float& v, int kind, int decimals) { v = m_memo.ToMetric(&v, v, decimals, kind); };
    for (std::size_t p = 0; p < 4; ++p) {
        for (float* v : {&m_threshold[p], &m_pulpTop[p], &m_sawTop[p], &m_maxEnd[p]}) conv(*v, UnitInchCentimetre, 1);
        for (float* v : {&m_length[p], &m_stump[p], &m_maxMerch[p], &m_minMerch[p]}) conv(*v, UnitFootDecimetre, 1);
        conv(m_minUsable[p], UnitFootDecimetre, 0);
        conv(m_wtCord[p], UnitPoundKilogram, 1);
        conv(m_wtCubic[p], UnitPoundPerCubicFoot, 2);
        conv(m_carbon[0][p], UnitPoundPerCubicFoot, 2);
    }
    conv(m_heightTop, UnitInchCentimetre, 1);
    for (float* v : {&m_minPiece, &m_obsoleteStump}) conv(*v, UnitFootDecimetre, 1);
    conv(m_topsWtCord, UnitPoundKilogram, 1);
    conv(m_topsWtCubic, UnitPoundPerCubicFoot, 2);
    // Rounding may break the order of the diameters: restore it.
    for (std::size_t p = 0; p < 4; ++p) m_pulpTop[p] = std::max(m_pulpTop[p], m_heightTop);
    m_sawTop[0] = m_pulpTop[0];
    for (std::size_t p = 1; p < 4; ++p) m_sawTop[p] = std::max(m_sawTop[p], m_pulpTop[p]);
}

void CProdDlg::ToStoredUnits() {
    if (!Metric()) return;
    auto back = [this](float& v, int kind) { v = m_memo.ToEnglish(&v, v, kind); };
    for (std::size_t p = 0; p < 4; ++p) {
        for (float* v : {&m_threshold[p], &m_pulpTop[p], &m_maxEnd[p]}) back(*v, UnitInchCentimetre);
        if (p > 0) back(m_sawTop[p], UnitInchCentimetre);
        for (float* v : {&m_length[p], &m_stump[p], &m_maxMerch[p], &m_minMerch[p], &m_minUsable[p]})
            back(*v, UnitFootDecimetre);
        back(m_wtCord[p], UnitPoundKilogram);
        back(m_wtCubic[p], UnitPoundPerCubicFoot);
        back(m_carbon[0][p], UnitPoundPerCubicFoot);
    }
    m_sawTop[0] = m_pulpTop[0];
    back(m_heightTop, UnitInchCentimetre);
    for (float* v : {&m_minPiece, &m_obsoleteStump}) back(*v, UnitFootDecimetre);
    back(m_topsWtCord, UnitPoundKilogram);
    back(m_topsWtCubic, UnitPoundPerCubicFoot);
}

bool CProdDlg::OnInitDialog() {
    for (int p = 0; p < 4; ++p) SetListItems(kMultipleId + p, kMultipleFactors);
    ToDisplayUnits();
    for (std::size_t p = 0; p < 4; ++p) {
        m_insideBark[p] = (m_insideBarkWord >> (3 - p)) & 1u;
        m_formClassShown[p] = static_cast<int>(static_cast<std::uint16_t>(std::trunc(m_formClass[p])));
        m_minUsableShown[p] = static_cast<int>(static_cast<std::uint16_t>(std::trunc(m_minUsable[p])));
        m_multipleIndex[p] = m_multiple[p] < kMultipleFactors.size() ? m_multiple[p] : -1;
    }
    m_obsoleteFormClassShown = static_cast<int>(static_cast<std::uint16_t>(std::trunc(m_obsoleteFormClass)));
    for (std::size_t k = 0; k < 3; ++k) {
        const int stored = m_redirector[k];
        m_redirectorIndex[k] = stored < 4 ? 0 : stored - 3 <= 10 ? stored - 3 : -1;
    }
    m_solidPwCheck = m_solidPw;
    m_pwUsableCheck = m_pwUsable;
    m_slUsableCheck = m_slUsable;
    EnableItem(kSawTopId, m_solidPw != 0);
    m_sawTop[0] = m_pulpTop[0];

    // Grade codes and product labels: the group's own, a blank one the default.
    const std::size_t g = static_cast<std::size_t>(m_group);
    std::array<std::string, 10> gradeDefaults;
    std::array<std::string, 5> codeDefaults, nameDefaults;
    for (std::size_t i = 0; i < 5; ++i) {
        codeDefaults[i] = m_document ? m_document->ProductCodes[i] : kDefaultProductCodes[i];
        nameDefaults[i] = m_document ? m_document->ProductNames[i] : kDefaultProductNames[i];
    }
    for (std::size_t i = 0; i < 10; ++i) gradeDefaults[i] = m_document ? m_document->GradeCodes[i] : std::string();
    std::string groupName;
    if (m_document) {
        SplitTabbedFields(10, gradeDefaults.data(), m_document->GroupTexts7[g], m_gradeCodes.data(), 1);
        SplitTabbedFields(5, codeDefaults.data(), m_document->GroupTexts5[g], m_codes.data(), 1);
        const CQuorvelDoc& d = *m_document;
        FillFieldTextsWithDefaults(5, nameDefaults.data(), d.GroupTexts1[g], d.GroupTexts2[g], d.GroupTexts3[g],
                                   d.GroupTexts4[g], m_names.data(), 1);
        groupName = m_document->GroupNames[g];
    } else {
        m_gradeCodes = gradeDefaults;
        m_codes = codeDefaults;
        m_names = nameDefaults;
    }
    SetListItems(kRedirectorId, {"PW"});
    std::vector<std::string> saw = {"SW"};
    saw.insert(saw.end(), m_gradeCodes.begin(), m_gradeCodes.end());
    for (int p = 1; p < 4; ++p) SetListItems(kRedirectorId + p, saw);
    for (int p = 0; p < 4; ++p) {
        SetItemText(kCodeLabelId + p, m_codes[static_cast<std::size_t>(p) + 1]);
        SetItemText(kNameLabelIds[p], m_names[static_cast<std::size_t>(p) + 1]);
    }
    char title[256];
    std::snprintf(title, sizeof title, "%s %s %s", "Species Group", groupName.c_str(),
                  "Timber Product Merchandizing Specifications");
    setWindowTitle(QString::fromStdString(title));
    for (std::size_t i = 0; i < 6; ++i) m_override[i] = (m_overrideWord >> kOverrideBits[i]) & 1u;
    if (SuppressEnglishVUs == 1)
        ShowItems({kWtCordLabelId, kWtCordId, kWtCordId + 1, kWtCordId + 2, kWtCordId + 3, kWtCordNaId}, false);
    UpdateData(false);
    for (int i = 0; i < 17; ++i) m_accepted[static_cast<std::size_t>(i)] = *FieldValue(kCheckedIds[i]);
    return true;
}

float* CProdDlg::FieldValue(int id) {
    if (id >= kThresholdId && id < kThresholdId + 4) return &m_threshold[static_cast<std::size_t>(id - kThresholdId)];
    if (id >= kPulpTopId && id < kPulpTopId + 4) return &m_pulpTop[static_cast<std::size_t>(id - kPulpTopId)];
    if (id >= kSawTopId && id < kSawTopId + 4) return &m_sawTop[static_cast<std::size_t>(id - kSawTopId)];
    if (id >= kMaxEndId && id < kMaxEndId + 4) return &m_maxEnd[static_cast<std::size_t>(id - kMaxEndId)];
    return &m_heightTop;
}

bool CProdDlg::IsCheckedField(int id) const { return AcceptedSlot(id) >= 0; }

bool CProdDlg::Fail(int id, const std::string& message) {
    QuietMessageBox(message);
    *FieldValue(id) = m_accepted[static_cast<std::size_t>(AcceptedSlot(id))];
    UpdateData(false);
    FocusItem(id);
    return false;
}

bool CProdDlg::CheckField(int id) {
    if (!IsCheckedField(id)) return true;
    if (IsCancelHeld()) {
        if (id == kPulpTopId) {
            m_sawTop[0] = m_pulpTop[0];
            UpdateData(false);
        }
        return true;
    }
    if (!UpdateData(true)) return false;
    const bool metric = Metric();
    auto message = [](unsigned stringId) { return LoadStringResource(stringId); };
    auto range = [&](float v, float lowE, float highE, float lowM, float highM) {
        const float low = metric ? lowM : lowE, high = metric ? highM : highE;
        return v < low || v > high ? FormatRange(low, high) : std::string();
    };
    std::string failure;
    if (id >= kThresholdId && id < kThresholdId + 4) {
        const int p = id - kThresholdId;
        const std::size_t i = static_cast<std::size_t>(p);
        const float v = m_threshold[i];
        failure = p == 0 ? range(v, 0.1f, 30.5f, 0.25f, 80.0f) : range(v, 3.6f, 30.5f, 7.0f, 80.0f);
        if (failure.empty() && ((p > 0 && v < m_threshold[i - 1]) || (p < 3 && v > m_threshold[i + 1])))
            failure = message(kMsgThresholdOrder);
        const float top = p == 0 ? (m_solidPwCheck != 0 ? m_sawTop[0] : m_pulpTop[0]) : m_sawTop[i];
        if (failure.empty() && v < top) failure = message(kMsgTopAboveThreshold);
        if (failure.empty() && v > m_maxEnd[i]) failure = message(kMsgMaxEnd);
    } else if (id >= kPulpTopId && id < kPulpTopId + 4) {
        const std::size_t i = static_cast<std::size_t>(id - kPulpTopId);
        const float v = m_pulpTop[i];
        failure = range(v, 0.0f, 30.5f, 0.0f, 80.0f);
        if (failure.empty() && i > 0 && v > m_sawTop[i]) failure = message(kMsgPulpTop);
        if (failure.empty() && v > m_threshold[i]) failure = message(kMsgTopAboveThreshold);
        if (failure.empty() && v < m_heightTop) failure = message(kMsgHeightTop);
    } else if (id >= kSawTopId && id < kSawTopId + 4) {
        const int p = id - kSawTopId;
        const std::size_t i = static_cast<std::size_t>(p);
        const float v = m_sawTop[i];
        failure = p == 0   ? range(v, 1.6f, 30.5f, 4.06f, 80.0f)
                  : p == 1 ? range(v, 2.6f, 35.0f, 6.6f, 90.0f)
                           : range(v, 2.6f, 30.5f, 6.6f, 80.0f);
        if (failure.empty() && v > m_threshold[i]) failure = message(kMsgTopAboveThreshold);
    } else if (id >= kMaxEndId && id < kMaxEndId + 4) {
        const std::size_t i = static_cast<std::size_t>(id - kMaxEndId);
        const float v = m_maxEnd[i];
        failure = range(v, 8.0f, 99.9f, 20.3f, 255.0f);
        if (failure.empty() && v < m_threshold[i]) failure = message(kMsgMaxEnd);
    } else {
        if (m_heightTop < 0.0f || m_heightTop > static_cast<float>(HeightTopHigh())) {
            // String 33040.
            char text[160];
            std::snprintf(text, sizeof text, "Please enter a number between %u and %u.", 0u, HeightTopHigh());
            failure = text;
        }
        for (std::size_t p = 0; failure.empty() && p < 4; ++p)
            if (m_heightTop > m_pulpTop[p]) failure = message(kMsgHeightTop);
    }
    if (!failure.empty()) return Fail(id, failure);
    m_accepted[static_cast<std::size_t>(AcceptedSlot(id))] = *FieldValue(id);
    if (id == kPulpTopId) {
        m_sawTop[0] = m_pulpTop[0];
        UpdateData(false);
    }
    return true;
}

void CProdDlg::OnComputeVolumesClicked(int product) {
    if (!UpdateData(true)) return;
    if (m_compute[0] == 0 && m_compute[1] == 0 && m_compute[2] == 0 && m_compute[3] == 0) {
        QuietMessageBoxId(kMsgOneProduct);
        m_compute[static_cast<std::size_t>(product)] = 1;
        UpdateData(false);
        FocusItem(kComputeId + product);
    }
}

void CProdDlg::OnCarbonForProduct(int product) {
    // Carbon arrays run sawlog first; the dialog's products pulpwood first.
    const std::size_t c = static_cast<std::size_t>(3 - product);
    CProductCarbon dlg(this);
    dlg.m_product = product;
    dlg.m_numberLabel = std::to_string(product + 1);
    dlg.m_productName = m_names[static_cast<std::size_t>(product) + 1];
    dlg.m_productCode = m_codes[static_cast<std::size_t>(product) + 1];
    dlg.m_flags = m_carbonFlags;
    dlg.m_dryWeight = m_carbon[0][c];
    dlg.m_rootPercent = m_carbon[1][c];
    dlg.m_stumpPercent = m_carbon[2][c];
    dlg.m_branchesPercent = m_carbon[3][c];
    dlg.m_foliagePercent = m_carbon[4][c];
    dlg.m_stemBarkPercent = m_carbon[5][c];
    dlg.m_biomassSystem = m_biomassSystems[c];
    if (dlg.DoModal() != static_cast<int>(IDOK)) return;
    m_carbon[0][c] = dlg.m_dryWeight;
    m_carbon[1][c] = dlg.m_rootPercent;
    m_carbon[2][c] = dlg.m_stumpPercent;
    m_carbon[3][c] = dlg.m_branchesPercent;
    m_carbon[4][c] = dlg.m_foliagePercent;
    m_carbon[5][c] = dlg.m_stemBarkPercent;
    m_biomassSystems[c] = static_cast<std::int16_t>(dlg.m_biomassSystem);
    const int bit = CProductCarbon::ProductBit(product);
    m_carbonFlags = static_cast<std::uint16_t>(dlg.m_insideBark ? (m_carbonFlags | (1u << bit))
                                                                : (m_carbonFlags & ~(1u << bit)));
}

void CProdDlg::OnCarbonForAllProducts() {
    CProductCarbon dlg(this);
    dlg.m_product = CProductCarbon::kAllProducts;
    dlg.m_productName = "All Products";
    dlg.m_numberLabel = "*";
    dlg.m_productCode = "All";
    dlg.m_flags = m_carbonFlags;
    dlg.m_dryWeight = Metric() ? kDefaultDryWeightMetric : kDefaultDryWeight;
    dlg.m_rootPercent = kDefaultPercents[0];
    dlg.m_stumpPercent = kDefaultPercents[1];
    dlg.m_branchesPercent = kDefaultPercents[2];
    dlg.m_foliagePercent = kDefaultPercents[3];
    dlg.m_stemBarkPercent = kDefaultPercents[4];
    dlg.m_biomassSystem = 0;
    if (dlg.DoModal() != static_cast<int>(IDOK)) return;
    const float values[6] = {dlg.m_dryWeight,      dlg.m_rootPercent,     dlg.m_stumpPercent,
                             dlg.m_branchesPercent, dlg.m_foliagePercent, dlg.m_stemBarkPercent};
    for (std::size_t k = 0; k < 6; ++k) m_carbon[k].fill(values[k]);
    m_biomassSystems.fill(static_cast<std::int16_t>(dlg.m_biomassSystem));
    m_carbonFlags = static_cast<std::uint16_t>(dlg.m_insideBark ? (m_carbonFlags | 0xFu) : (m_carbonFlags & ~0xFu));
}

void CProdDlg::OnOK() {
    // Enter, or OK before the focused field was left: its check first.
    const int focused = FocusedItem();
    if (IsCheckedField(focused) && !CheckField(focused)) return;
    if (!UpdateData(true)) return;
    for (std::size_t p = 0; p < 4; ++p) {
        if (static_cast<float>(m_minUsableShown[p]) >= m_maxMerch[p]) {
            QuietMessageBoxId(kMsgMerchLength[p]);
            FocusItem(kMaxMerchId + static_cast<int>(p));
            return;
        }
    }
    m_insideBarkWord = static_cast<std::uint16_t>((m_insideBark[3] ? 1u : 0u) | (m_insideBark[2] ? 2u : 0u) |
                                                  (m_insideBark[1] ? 4u : 0u) | (m_insideBark[0] ? 8u : 0u));
    for (std::size_t i = 0; i < 6; ++i) {
        const unsigned bit = 1u << kOverrideBits[i];
        m_overrideWord = static_cast<std::uint16_t>(m_override[i] ? (m_overrideWord | bit) : (m_overrideWord & ~bit));
    }
    // Fields shown as whole numbers store the number shown.
    for (std::size_t p = 0; p < 4; ++p) {
        m_minUsable[p] = static_cast<float>(m_minUsableShown[p]);
        m_formClass[p] = static_cast<float>(m_formClassShown[p]);
    }
    m_obsoleteFormClass = static_cast<float>(m_obsoleteFormClassShown);
    m_sawTop[0] = m_pulpTop[0];
    for (std::size_t p = 0; p < 4; ++p)
        if (m_multipleIndex[p] >= 0) m_multiple[p] = static_cast<std::uint8_t>(m_multipleIndex[p]);
    for (std::size_t k = 0; k < 3; ++k) {
        const int index = m_redirectorIndex[k];
        if (index == 0) m_redirector[k] = 0;
        if (index > 0) m_redirector[k] = static_cast<std::uint8_t>(index + 3);
    }
    m_solidPw = static_cast<std::uint8_t>(m_solidPwCheck);
    m_pwUsable = static_cast<std::uint8_t>(m_pwUsableCheck);
    m_slUsable = static_cast<std::uint8_t>(m_slUsableCheck);
    ToStoredUnits();
    EndDialog(static_cast<int>(IDOK));
}

int RunGroupSpecsDialog(CQuorvelDoc* doc, GroupMerchDataSet& tables, int group) {
    CProdDlg dlg;
    dlg.m_document = doc;
    dlg.LoadGroup(tables, group);
    if (dlg.DoModal() != static_cast<int>(IDOK)) return static_cast<int>(IDCANCEL);
    dlg.StoreGroup(tables);
    return static_cast<int>(IDOK);
}
