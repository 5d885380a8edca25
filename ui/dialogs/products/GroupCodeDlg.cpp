#include "ui/dialogs/products/GroupCodeDlg.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "core/QuietMessageBox.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/dialogs/ProductDialogs.h"
#include "document/model/GridVocabulary.h"
#include "document/model/GroupMerchDataSet.h"
#include "platform/grid/SpreadGrid.h"

namespace {

// The tops price of every product is kept in the pulpwood entry of the
// per-product arrays.
constexpr std::size_t kPulpwoodProduct = 3;
constexpr int kPulpwoodUnitBase = 3;
constexpr int kPulpwoodUnits = 5;
constexpr int kUnits = 8;

int PulpwoodPosition(int code) {
    const int position = code - kPulpwoodUnitBase;
    return position >= 0 && position < kPulpwoodUnits ? position : -1;
}
int UnitPosition(int code) { return code >= 0 && code < kUnits ? code : -1; }

// A position the dialog could not show comes back -1: the stored code stays.
template <typename T>
void StorePulpwoodUnit(T& stored, int position) {
    if (position >= 0 && position < kPulpwoodUnits) stored = static_cast<T>(position + kPulpwoodUnitBase);
}
template <typename T>
void StoreUnit(T& stored, int position) {
    if (position >= 0 && position < kUnits) stored = static_cast<T>(position);
}

class GroupCodeEvents : public ISpreadNotify {
public:
    explicit GroupCodeEvents(CGroupCodeSS* dialog) : dialog_(dialog) {}
    void ButtonClicked(HSPREAD, int col, int row) override { dialog_->OnGridButton(col, row); }

private:
    CGroupCodeSS* dialog_;
};

}  // namespace

GroupPriceDialogFn& GroupPriceDialog() {
    static GroupPriceDialogFn dialog;
    return dialog;
}

GroupSpecsDialogFn& GroupSpecsDialog() {
    static GroupSpecsDialogFn dialog;
    return dialog;
}

GroupPriceRequest MakeGroupPriceRequest(const GroupMerchDataSet& t, int group, int byProduct) {
    const std::size_t g = static_cast<std::size_t>(group);
    GroupPriceRequest r;
    r.group = group;
    r.byProduct = byProduct == 1 ? 1 : 0;
    r.averagePrices = {t.SawlogPrice[g], t.PeelerPrice[g], t.CsOrTiePrice[g], t.PulpwoodPrice[g]};
    r.averageUnits = {UnitPosition(t.SawlogPriceUnit[g]), UnitPosition(t.PeelerPriceUnit[g]),
                      UnitPosition(t.CsOrTiePriceUnit[g]), PulpwoodPosition(t.PulpwoodPriceUnit[g])};
    r.topsPrice = t.ProductPrices2[kPulpwoodProduct][g];
    r.topsUnit = PulpwoodPosition(t.ProductPriceUnits2[kPulpwoodProduct][g]);
    for (std::size_t k = 0; k < 10; ++k) {
        if (r.byProduct == 1) {
            r.gradePrices[0][k] = t.PriceTableA[k + 10][g];
            r.gradeUnits[0][k] = UnitPosition(t.PriceTableAUnits[k + 10][g]);
            r.gradePrices[1][k] = t.PriceTableB[k][g];
            r.gradeUnits[1][k] = UnitPosition(t.PriceTableBUnits[k][g]);
            r.gradePrices[2][k] = t.PriceTableB[k + 10][g];
            r.gradeUnits[2][k] = UnitPosition(t.PriceTableBUnits[k + 10][g]);
        } else {
            r.gradePrices[0][k] = t.PriceTableA[k][g];
            r.gradeUnits[0][k] = UnitPosition(t.PriceTableAUnits[k][g]);
        }
    }
    return r;
}

void StoreGroupPriceRequest(const GroupPriceRequest& r, GroupMerchDataSet& t) {
    const std::size_t g = static_cast<std::size_t>(r.group);
    t.SawlogPrice[g] = r.averagePrices[0];
    t.PeelerPrice[g] = r.averagePrices[1];
    t.CsOrTiePrice[g] = r.averagePrices[2];
    t.PulpwoodPrice[g] = r.averagePrices[3];
    StoreUnit(t.SawlogPriceUnit[g], r.averageUnits[0]);
    StoreUnit(t.PeelerPriceUnit[g], r.averageUnits[1]);
    StoreUnit(t.CsOrTiePriceUnit[g], r.averageUnits[2]);
    StorePulpwoodUnit(t.PulpwoodPriceUnit[g], r.averageUnits[3]);
    // One tops price and unit for all four products, put there when the
    // user changed the one the dialog shows (the pulpwood product's); left
    // as it was, each product keeps its own stored price and unit.
    const bool topsChanged =
        std::bit_cast<std::uint32_t>(t.ProductPrices2[kPulpwoodProduct][g]) != std::bit_cast<std::uint32_t>(r.topsPrice) ||
        PulpwoodPosition(t.ProductPriceUnits2[kPulpwoodProduct][g]) != r.topsUnit;
    for (std::size_t p = 0; topsChanged && p < kMerchProductCount; ++p) {
        t.ProductPrices2[p][g] = r.topsPrice;
        StorePulpwoodUnit(t.ProductPriceUnits2[p][g], r.topsUnit);
    }
    for (std::size_t k = 0; k < 10; ++k) {
        if (r.byProduct == 1) {
            t.PriceTableA[k + 10][g] = r.gradePrices[0][k];
            StoreUnit(t.PriceTableAUnits[k + 10][g], r.gradeUnits[0][k]);
            t.PriceTableB[k][g] = r.gradePrices[1][k];
            StoreUnit(t.PriceTableBUnits[k][g], r.gradeUnits[1][k]);
            t.PriceTableB[k + 10][g] = r.gradePrices[2][k];
            StoreUnit(t.PriceTableBUnits[k + 10][g], r.gradeUnits[2][k]);
        } else {
            t.PriceTableA[k][g] = r.gradePrices[0][k];
            StoreUnit(t.PriceTableAUnits[k][g], r.gradeUnits[0][k]);
        }
    }
}

CGroupCodeSS::CGroupCodeSS(QWidget* parent) : CDialog(215, parent) {
    setWindowTitle("Group Names, Merchandising Specifications, and Stumpage Prices");
    m_control = new CSpreadGrid;
    AddControl(kGridId, m_control);
    m_control->setGeometry(MapDialogRect(7, 7, 322, 220));
    AddLabel(-1,
             "Enter a Group name.\n\nClick on the adjacent\n\n    Group n Specs\n\nbutton to define the\n"
             "merchandising specs\nfor the group.\n\nClick on the adjacent\n\n    Group n Prices\n\nbutton to "
             "establish\nstumpage prices for\nthe group.",
             337, 7, 90, 190);
    AddButton(kOkId, "OK", 337, 200, 45, 14);
    AddButton(kCancelId, "Cancel", 384, 200, 45, 14);
    SetEnterDoesNothing(true);
    SetEscapeDoesNothing(true);
    OnClicked(kOkId, [this] { OnOkButton(); });
    OnClicked(kCancelId, [this] { EndDialog(static_cast<int>(IDCANCEL)); });
    SSSetNotify(m_control, new GroupCodeEvents(this));
}

CGroupCodeSS::~CGroupCodeSS() {
    ISpreadNotify* notify = m_control->Notify();
    SSSetNotify(m_control, nullptr);
    delete notify;
}

bool CGroupCodeSS::OnInitDialog() {
    m_initializing = 1;
    LoadGridLayoutFile(m_control, GridLayoutFilePath("IDD_GROUP_CODE_SS.ss6"));
    m_grid.AttachControl(m_control);
    SetGridColumnHeaders(m_grid, GroupCodeGridTitles);
    // The box is wide enough for the three columns: the list scrolls down only.
    m_grid.SetScrollBars(2);
    m_grid.SetMaxRows(static_cast<int>(kGroupCapacity));
    m_grid.SetStartingNumbers(0, 1);
    for (int g = 0; g < static_cast<int>(kGroupCapacity); ++g) {
        char caption[32];
        m_grid.SetRow(g + 1);
        m_grid.SetCol(1);
        m_grid.SetText(m_groupNames[static_cast<std::size_t>(g)]);
        m_grid.SetCol(2);
        std::snprintf(caption, sizeof caption, "Group %3d specs.", g + 1);
        m_grid.SetButtonCell(caption);
        m_grid.SetCol(3);
        std::snprintf(caption, sizeof caption, "Group %3d prices.", g + 1);
        m_grid.SetButtonCell(caption);
    }
    m_initializing = 0;
    return true;
}

void CGroupCodeSS::OnGridButton(int col, int row) {
    if (m_initializing == 1 || row < 1 || row > static_cast<int>(kGroupCapacity)) return;
    if (m_grid.GetCellTypeKind(0, col, row) != kCellButton) return;
    if (col == 2) EditGroupSpecs(row - 1);
    if (col == 3) EditGroupPrices(row - 1);
}

void CGroupCodeSS::EditGroupSpecs(int group) {
    const GroupSpecsDialogFn& dialog = GroupSpecsDialog();
    if (!dialog || m_tables == nullptr) return;
    if (dialog(m_document, *m_tables, group) == static_cast<int>(IDOK) && m_document != nullptr)
        m_document->SetModifiedFlag();
}

void CGroupCodeSS::EditGroupPrices(int group) {
    const GroupPriceDialogFn& dialog = GroupPriceDialog();
    if (!dialog || m_tables == nullptr) return;
    GroupPriceRequest request = MakeGroupPriceRequest(*m_tables, group, m_priceLayout);
    request.document = m_document;
    if (dialog(request) != static_cast<int>(IDOK)) return;
    if (m_document != nullptr) m_document->SetModifiedFlag();
    StoreGroupPriceRequest(request, *m_tables);
}

void CGroupCodeSS::OnOkButton() {
    UpdateData(true);
    for (int g = 0; g < static_cast<int>(kGroupCapacity); ++g) {
        m_grid.SetCol(1);
        m_grid.SetRow(g + 1);
        m_groupNames[static_cast<std::size_t>(g)] = m_grid.GetText();
    }
    EndDialog(static_cast<int>(IDOK));
}

// ---- the command's side --------------------------------------------------------

namespace {

class GroupCodeCommand : public IGroupCodeSS {
public:
    int DoModal() override {
        CGroupCodeSS dlg;
        dlg.m_document = document;
        dlg.m_priceLayout = keepSeparateGradePricesByProduct;
        dlg.m_groupNames = groupNames;
        dlg.m_tables = data.get();
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) groupNames = dlg.m_groupNames;
        return result;
    }
};

}  // namespace

void InstallGroupCodeDialog() {
    ProductDialogs().CGroupCodeSS = [] { return std::make_unique<GroupCodeCommand>(); };
}
