#include "document/model/GroupMerchCopies.h"

#include <string_view>
#include <type_traits>

#include "document/model/GroupMerchDataSet.h"
#include "document/model/QuorvelDoc.h"

namespace {

// The tops price of wood in tops and graded trees is kept per product in
// the order sawlog, peeler, chip-and-saw, pulpwood; the pulpwood entry is
// the one the price dialogs show.
constexpr std::size_t kPulpwoodTops = 3;
constexpr int kPulpwoodCodeOffset = 3;

template <class T>
struct IsNested : std::false_type {};
template <class T, std::size_t N, std::size_t M>
struct IsNested<std::array<std::array<T, N>, M>> : std::true_type {};

template <class A>
void CopyEntry(A& array, std::size_t from, std::size_t to) {
    if constexpr (IsNested<A>::value) {
        for (auto& row : array) row[to] = row[from];
    } else {
        array[to] = array[from];
    }
}

constexpr std::string_view kPriceArrays[] = {
    "SawlogPrice",     "PeelerPrice",     "CsOrTiePrice",     "PulpwoodPrice", "SawlogPriceUnit",
    "PeelerPriceUnit", "CsOrTiePriceUnit", "PulpwoodPriceUnit", "ProductPrices2", "ProductPriceUnits2",
    "PriceTableA",     "PriceTableAUnits", "PriceTableB",      "PriceTableBUnits"};

constexpr bool IsPriceArray(std::string_view name) {
    for (std::string_view p : kPriceArrays)
        if (p == name) return true;
    return false;
}

// The group's height calculation options travel with the arrays of the
// group editors but are not merchandising specifications: a copy leaves
// the target's own.
constexpr std::string_view kHeightOptionArrays[] = {"GroupMissingHeightProcedure", "GroupMerchHeightAdjustment"};

constexpr bool IsSpecificationArray(std::string_view name) {
    if (IsPriceArray(name)) return false;
    for (std::string_view h : kHeightOptionArrays)
        if (h == name) return false;
    return true;
}

bool ValidGroup(int g) { return g >= 0 && g < static_cast<int>(kGroupCapacity); }

}  // namespace

template <class Holder>
StumpagePrices GroupStumpagePrices(const Holder& h, int group) {
    StumpagePrices p;
    if (!ValidGroup(group)) return p;
    const auto g = static_cast<std::size_t>(group);
    p.average = {h.CsOrTiePrice[g], h.PeelerPrice[g], h.SawlogPrice[g]};
    p.averageUnit = {h.CsOrTiePriceUnit[g], h.PeelerPriceUnit[g], h.SawlogPriceUnit[g]};
    p.pulpwoodStanding = h.PulpwoodPrice[g];
    p.pulpwoodStandingUnit = h.PulpwoodPriceUnit[g] - kPulpwoodCodeOffset;
    p.pulpwoodTops = h.ProductPrices2[kPulpwoodTops][g];
    p.pulpwoodTopsUnit = h.ProductPriceUnits2[kPulpwoodTops][g] - kPulpwoodCodeOffset;
    for (std::size_t r = 0; r < kStumpageGradeCount; ++r) {
        p.graded[r] = h.PriceTableA[r][g];
        p.gradedUnit[r] = h.PriceTableAUnits[r][g];
        p.gradedByProduct[0][r] = h.PriceTableA[r + 10][g];
        p.gradedByProductUnit[0][r] = h.PriceTableAUnits[r + 10][g];
        p.gradedByProduct[1][r] = h.PriceTableB[r][g];
        p.gradedByProductUnit[1][r] = h.PriceTableBUnits[r][g];
        p.gradedByProduct[2][r] = h.PriceTableB[r + 10][g];
        p.gradedByProductUnit[2][r] = h.PriceTableBUnits[r + 10][g];
    }
    return p;
}

template <class Holder>
void SetGroupStumpagePrices(Holder& h, int group, const StumpagePrices& p) {
    if (!ValidGroup(group)) return;
    const auto g = static_cast<std::size_t>(group);
    h.CsOrTiePrice[g] = p.average[0];
    h.PeelerPrice[g] = p.average[1];
    h.SawlogPrice[g] = p.average[2];
    h.CsOrTiePriceUnit[g] = static_cast<std::int16_t>(p.averageUnit[0]);
    h.PeelerPriceUnit[g] = static_cast<std::int16_t>(p.averageUnit[1]);
    h.SawlogPriceUnit[g] = static_cast<std::int16_t>(p.averageUnit[2]);
    h.PulpwoodPrice[g] = p.pulpwoodStanding;
    h.PulpwoodPriceUnit[g] = static_cast<std::int16_t>(p.pulpwoodStandingUnit + kPulpwoodCodeOffset);
    for (std::size_t k = 0; k < h.ProductPrices2.size(); ++k) {
        h.ProductPrices2[k][g] = p.pulpwoodTops;
        h.ProductPriceUnits2[k][g] = static_cast<std::int16_t>(p.pulpwoodTopsUnit + kPulpwoodCodeOffset);
    }
    for (std::size_t r = 0; r < kStumpageGradeCount; ++r) {
        h.PriceTableA[r][g] = p.graded[r];
        h.PriceTableAUnits[r][g] = static_cast<std::uint8_t>(p.gradedUnit[r]);
        h.PriceTableA[r + 10][g] = p.gradedByProduct[0][r];
        h.PriceTableAUnits[r + 10][g] = static_cast<std::uint8_t>(p.gradedByProductUnit[0][r]);
        h.PriceTableB[r][g] = p.gradedByProduct[1][r];
        h.PriceTableBUnits[r][g] = static_cast<std::uint8_t>(p.gradedByProductUnit[1][r]);
        h.PriceTableB[r + 10][g] = p.gradedByProduct[2][r];
        h.PriceTableBUnits[r + 10][g] = static_cast<std::uint8_t>(p.gradedByProductUnit[2][r]);
    }
}

template <class Holder>
void CopyGroupSpecifications(Holder& h, int from, int to) {
    if (!ValidGroup(from) || !ValidGroup(to) || from == to) return;
    const auto s = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
#define QV_COPY_SPEC(name) \
    if constexpr (IsSpecificationArray(#name)) CopyEntry(h.name, s, t);
    QV_GROUP_MERCH_SHARED_ARRAYS(QV_COPY_SPEC)
    QV_GROUP_MERCH_EDITOR_ONLY_ARRAYS(QV_COPY_SPEC)
#undef QV_COPY_SPEC
}

template <class Holder>
void CopyGroupPrices(Holder& h, int from, int to) {
    if (!ValidGroup(from) || !ValidGroup(to) || from == to) return;
    const auto s = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
    for (auto* a : {&h.SawlogPrice, &h.PeelerPrice, &h.CsOrTiePrice, &h.PulpwoodPrice}) CopyEntry(*a, s, t);
    for (auto* a : {&h.SawlogPriceUnit, &h.PeelerPriceUnit, &h.CsOrTiePriceUnit, &h.PulpwoodPriceUnit})
        CopyEntry(*a, s, t);
    h.ProductPrices2[kPulpwoodTops][t] = h.ProductPrices2[kPulpwoodTops][s];
    h.ProductPriceUnits2[kPulpwoodTops][t] = h.ProductPriceUnits2[kPulpwoodTops][s];
    CopyEntry(h.PriceTableA, s, t);
    CopyEntry(h.PriceTableAUnits, s, t);
    CopyEntry(h.PriceTableB, s, t);
    CopyEntry(h.PriceTableBUnits, s, t);
}

template StumpagePrices GroupStumpagePrices(const CQuorvelDoc&, int);
template StumpagePrices GroupStumpagePrices(const GroupMerchDataSet&, int);
template void SetGroupStumpagePrices(CQuorvelDoc&, int, const StumpagePrices&);
template void SetGroupStumpagePrices(GroupMerchDataSet&, int, const StumpagePrices&);
template void CopyGroupSpecifications(CQuorvelDoc&, int, int);
template void CopyGroupSpecifications(GroupMerchDataSet&, int, int);
template void CopyGroupPrices(CQuorvelDoc&, int, int);
template void CopyGroupPrices(GroupMerchDataSet&, int, int);

void CopyGroupMerchToEditor(const CQuorvelDoc& doc, GroupMerchDataSet& set, bool withEditorOnly) {
#define QV_COPY_IN(name) set.name = doc.name;
    QV_GROUP_MERCH_SHARED_ARRAYS(QV_COPY_IN)
    if (withEditorOnly) {
        QV_GROUP_MERCH_EDITOR_ONLY_ARRAYS(QV_COPY_IN)
    }
#undef QV_COPY_IN
}

void CopyGroupMerchFromEditor(const GroupMerchDataSet& set, CQuorvelDoc& doc, bool withEditorOnly) {
#define QV_COPY_OUT(name) doc.name = set.name;
    QV_GROUP_MERCH_SHARED_ARRAYS(QV_COPY_OUT)
    if (withEditorOnly) {
        QV_GROUP_MERCH_EDITOR_ONLY_ARRAYS(QV_COPY_OUT)
    }
#undef QV_COPY_OUT
}
