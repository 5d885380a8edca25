#include "ui/dialogs/products/StumpagePriceDlgs.h"

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/TextFields.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/QuorvelDoc.h"

namespace {

constexpr float kPeelerAverageMax = 10000.0f;
constexpr int kPeelerAverage = 1;  // position of the peeler in the averages
constexpr int kProductLabelWidth = 15;
constexpr int kNoteId = 1700;

// The ten grade names of a group: its own list, an empty name taking the
// document's default name of that grade.
std::array<std::string, kStumpageGradeCount> GroupGradeNames(const CQuorvelDoc& doc, int group) {
    std::array<std::string, kStumpageGradeCount> names;
    const std::string line =
        group >= 0 && static_cast<std::size_t>(group) < doc.GroupTexts6.size() ? doc.GroupTexts6[group] : "";
    SplitTabbedFields(kStumpageGradeCount, doc.GradeNames.data(), line, names.data(), 1);
    return names;
}

}  // namespace

CStumpagePriceDlg::CStumpagePriceDlg(unsigned templateId, const Layout& layout, QWidget* parent)
    : CDialog(templateId, parent), layout_(layout) {}

void CStumpagePriceDlg::AddCommonControls(const std::string& topsLabel, int gradedTop) {
    AddLabel(1700 + 1, "Ave. price", 90, 4, 60, 10);
    AddLabel(1700 + 2, "Volume unit", 150, 4, 90, 10);
    // Sawlog, peeler and chip-and-saw rows from the top, then pulpwood.
    for (int row = 0; row < kStumpageProductCount; ++row) {
        const int product = kStumpageProductCount - 1 - row;  // sawlog first
        const int y = 16 + 15 * row;
        AddLabel(kProductLabelIds[product + 1], "", 7, y + 2, 80, 10);
        AddEdit(kAveragePriceIds[product], 90, y, 55, 12);
        AddCombo(kAverageUnitIds[product], 150, y, 100, 80);
    }
    AddLabel(kProductLabelIds[0], "", 7, 63, 80, 10);
    AddLabel(1700 + 3, "Standing or whole", 7, 75, 80, 10);
    AddEdit(kStandingPriceId, 90, 73, 55, 12);
    AddCombo(kStandingUnitId, 150, 73, 100, 80);
    AddLabel(1700 + 4, topsLabel, 7, 90, 80, 10);
    AddEdit(layout_.topsPriceId, 90, 88, 55, 12);
    AddCombo(layout_.topsUnitId, 150, 88, 100, 80);
    AddButton(1, "OK", 7, gradedTop + 170, 50, 14, true);
    AddButton(2, "Cancel", 65, gradedTop + 170, 50, 14);
}

std::vector<std::pair<int, int>> CStumpagePriceDlg::PriceControlIds() const {
    std::vector<std::pair<int, int>> ids;
    for (int i = 0; i < kStumpageProductCount; ++i) ids.emplace_back(kAveragePriceIds[i], kAverageUnitIds[i]);
    ids.emplace_back(kStandingPriceId, kStandingUnitId);
    ids.emplace_back(layout_.topsPriceId, layout_.topsUnitId);
    for (const auto& pair : GradedControlIds()) ids.push_back(pair);
    return ids;
}

std::string CStumpagePriceDlg::PriceForm(const std::pair<int, int>& ids) const {
    return GetItemText(ids.first) + '\t' + GetItemText(ids.second);
}

void CStumpagePriceDlg::DoDataExchange(CDataExchange& dx) {
    std::vector<StumpagePriceRef> refs = StumpagePriceRefs(prices, layout_.byProduct);
    const std::vector<std::pair<int, int>> ids = PriceControlIds();
    for (std::size_t i = 0; i < refs.size() && i < ids.size(); ++i) {
        const float maximum = i == kPeelerAverage ? kPeelerAverageMax : layout_.maxPrice;
        dx.Float(ids[i].first, *refs[i].price, 0.0f, maximum);
        dx.ComboIndex(ids[i].second, *refs[i].unit);
    }
}

bool CStumpagePriceDlg::OnInitDialog() {
    std::vector<StumpagePriceRef> refs = StumpagePriceRefs(prices, layout_.byProduct);
    std::vector<float> stored;
    for (const StumpagePriceRef& r : refs) stored.push_back(*r.price);
    reduced_ = PricesToDisplayUnits(refs, SuppressEnglishVUs);

    std::string groupName;
    std::array<std::string, 5> names;
    std::array<std::string, kStumpageGradeCount> gradeNames;
    if (document != nullptr) {
        const CQuorvelDoc& d = *document;
        const auto g = static_cast<std::size_t>(group);
        if (g < d.GroupNames.size()) {
            groupName = d.GroupNames[g];
            FillFieldTextsWithDefaults(5, d.ProductNames.data(), d.GroupTexts1[g], d.GroupTexts2[g],
                                       d.GroupTexts3[g], d.GroupTexts4[g], names.data(), 1);
        }
        gradeNames = GroupGradeNames(d, group);
    }
    setWindowTitle(QString::fromStdString("Species Group " + groupName + " Stumpage Prices by Product and Volume Unit"));
    for (std::size_t i = 0; i < kProductLabelIds.size(); ++i)
        SetItemText(kProductLabelIds[i], PadStringToWidth(names[i + 1], kProductLabelWidth, '.'));

    for (std::size_t i = 0; i < refs.size(); ++i) {
        const std::vector<std::string>& items =
            reduced_ ? ReducedUnitTexts() : (refs[i].unitSet == 1 ? PulpwoodUnitTexts() : StumpageUnitTexts());
        const int unitId = i < 3 ? kAverageUnitIds[i]
                           : i == 3 ? kStandingUnitId
                           : i == 4 ? layout_.topsUnitId
                                    : GradedControlIds()[i - 5].second;
        SetListItems(unitId, items);
        if (reduced_) *refs[i].unit = ToReducedUnit(*refs[i].unit, refs[i].unitSet);
    }
    for (int k = 0; k < kStumpageGradeCount; ++k)
        SetItemText(layout_.firstGradeLabelId + k, PadStringToWidth(gradeNames[k], layout_.gradeLabelWidth, '.'));
    UpdateData(false);
    // A price is shown with its unit: left as shown, both keep what is stored.
    const std::vector<std::pair<int, int>> ids = PriceControlIds();
    for (std::size_t i = 0; i < stored.size() && i < ids.size(); ++i) shown_.Remember(ids[i].first, PriceForm(ids[i]), stored[i]);
    return true;
}

void CStumpagePriceDlg::OnOK() {
    if (!UpdateData(true)) return;
    std::vector<StumpagePriceRef> refs = StumpagePriceRefs(prices, layout_.byProduct);
    if (reduced_)
        for (StumpagePriceRef& r : refs) *r.unit = FromReducedUnit(*r.unit, r.unitSet);
    reduced_ = 0;
    PricesToStoredUnits(refs);
    const std::vector<std::pair<int, int>> ids = PriceControlIds();
    for (std::size_t i = 0; i < refs.size() && i < ids.size(); ++i)
        *refs[i].price = shown_.Kept(ids[i].first, PriceForm(ids[i]), *refs[i].price);
    EndDialog(static_cast<int>(IDOK));
}

// ---- common graded prices -------------------------------------------------------

CPrcDlg2::CPrcDlg2(QWidget* parent)
    : CStumpagePriceDlg(129, {kTopsPriceId, kTopsUnitId, 9999999.0f, 15, kFirstGradeLabelId, false}, parent) {
    AddCommonControls("Tops or grade tree", 110);
    AddLabel(kNoteId, "Log grade prices are not specific to tree product, and thus apply to all products. Avg. "
                      "prices are product specific, and are applied to any non graded trees.",
             260, 16, 150, 60);
    for (int k = 0; k < kStumpageGradeCount; ++k) {
        const int y = 110 + 15 * k;
        AddLabel(kFirstGradeLabelId + k, "", 7, y + 2, 80, 10);
        AddEdit(kGradedPriceIds[k], 90, y, 55, 12);
        AddCombo(kGradedUnitIds[k], 150, y, 100, 80);
    }
}

std::vector<std::pair<int, int>> CPrcDlg2::GradedControlIds() const {
    std::vector<std::pair<int, int>> ids;
    for (int k = 0; k < kStumpageGradeCount; ++k) ids.emplace_back(kGradedPriceIds[k], kGradedUnitIds[k]);
    return ids;
}

// ---- graded prices by product ---------------------------------------------------

CPriceByProduct::CPriceByProduct(QWidget* parent)
    : CStumpagePriceDlg(194, {kTopsPriceId, kTopsUnitId, 100000.0f, 12, kFirstGradeLabelId, true}, parent) {
    AddCommonControls("Wood in tops or graded trees", 110);
    AddLabel(kNoteId, "One pulpwood price set is\nused for all tree products", 260, 73, 150, 20);
    AddLabel(1700 + 5, "Ungraded (Avg)", 260, 16, 100, 10);
    static const char* kHeads[kStumpageProductCount] = {"Chip'n saw", "Peeler", "Sawlog"};
    for (int p = 0; p < kStumpageProductCount; ++p) AddLabel(1710 + p, kHeads[p], 70 + 150 * p, 100, 140, 10);
    for (int k = 0; k < kStumpageGradeCount; ++k) {
        const int y = 112 + 15 * k;
        AddLabel(kFirstGradeLabelId + k, "", 7, y + 2, 60, 10);
        for (int p = 0; p < kStumpageProductCount; ++p) {
            AddEdit(kGradedPriceIds[p][k], 70 + 150 * p, y, 45, 12);
            AddCombo(kGradedUnitIds[p][k], 118 + 150 * p, y, 95, 80);
        }
    }
}

std::vector<std::pair<int, int>> CPriceByProduct::GradedControlIds() const {
    std::vector<std::pair<int, int>> ids;
    for (int p = 0; p < kStumpageProductCount; ++p)
        for (int k = 0; k < kStumpageGradeCount; ++k) ids.emplace_back(kGradedPriceIds[p][k], kGradedUnitIds[p][k]);
    return ids;
}
