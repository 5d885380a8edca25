#pragma once
// "Group Names, Merchandising Specifications, and Stumpage Prices"
// (CGroupCodeSS): the 200 species groups, one grid row each, with the
// group's name and two push buttons that open its merchandising
// specifications and its stumpage prices. The group tables are the command's
// copy; a specifications or price dialog confirmed with OK commits into it at
// once and marks the document modified.
#include <array>
#include <functional>
#include <string>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/DocumentCapacities.h"

class CQuorvelDoc;
class CSpreadGrid;
struct GroupMerchDataSet;

// One group's prices as the price dialogs edit them. Unit entries are
// positions in the dialogs' unit lists: the eight-entry list for the
// sawlog, peeler and chip-and-saw averages and the graded prices, the
// five-entry pulpwood list (stored code - 3) for standing pulpwood and the
// tops; -1 when the stored code is in no list.
struct GroupPriceRequest {
    CQuorvelDoc* document = nullptr;
    int group = 0;
    int byProduct = 0;  // 1: the by-product dialog (template 194), else template 129
    // Sawlog, peeler, chip-and-saw, standing pulpwood.
    std::array<float, 4> averagePrices{};
    std::array<int, 4> averageUnits{};
    float topsPrice = 0.0f;
    int topsUnit = 0;
    // Grades 1 to 10: by product chip-and-saw, peeler, sawlog; the common
    // dialog uses row 0 only.
    std::array<std::array<float, 10>, 3> gradePrices{};
    std::array<std::array<int, 10>, 3> gradeUnits{};
};
// The price dialogs: return 1 after OK with the request holding the edits.
using GroupPriceDialogFn = std::function<int(GroupPriceRequest&)>;
GroupPriceDialogFn& GroupPriceDialog();

// The specifications dialog of one group: edits the group's entries of the
// tables in place on OK and returns 1; leaves them on Cancel.
using GroupSpecsDialogFn = std::function<int(CQuorvelDoc* doc, GroupMerchDataSet& tables, int group)>;
GroupSpecsDialogFn& GroupSpecsDialog();

// The transfer between the group tables and a price request.
GroupPriceRequest MakeGroupPriceRequest(const GroupMerchDataSet& tables, int group, int byProduct);
void StoreGroupPriceRequest(const GroupPriceRequest& request, GroupMerchDataSet& tables);

class CGroupCodeSS : public CDialog {
public:
    enum : int { kGridId = 1001, kOkId = 1647, kCancelId = 1648 };

    explicit CGroupCodeSS(QWidget* parent = nullptr);
    ~CGroupCodeSS() override;

    CQuorvelDoc* m_document = nullptr;
    int m_priceLayout = 0;  // 1: graded prices kept by tree product
    std::array<std::string, kGroupCapacity> m_groupNames;
    GroupMerchDataSet* m_tables = nullptr;

    SpreadOCX_To_DLL& Grid() { return m_grid; }
    // A press on a grid button cell (the grid's notification).
    void OnGridButton(int col, int row);
    void EditGroupSpecs(int group);
    void EditGroupPrices(int group);
    void OnOkButton();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    CSpreadGrid* m_control = nullptr;
    SpreadOCX_To_DLL m_grid;
    int m_initializing = 0;
};

// Installs the factory of the group merchandising and stumpage price commands.
void InstallGroupCodeDialog();
