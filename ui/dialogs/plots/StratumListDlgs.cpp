#include "ui/dialogs/plots/StratumListDlgs.h"

#include <QListWidget>

#include <algorithm>

#include "core/ListHelpers.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "document/model/QuorvelDoc.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/dialogs/plots/PlotHeaderRewrite.h"

namespace {

constexpr const char* kUnknown = "Unknown";

std::string CleanedName(std::string text) {
    RemoveBlanksCommasBars(text);
    RemoveControlCharacters(text);
    return text;
}

}  // namespace

// ---- stratum list -------------------------------------------------------

CEditStratumPlotList::CEditStratumPlotList(QWidget* parent) : CDialog(201, parent) {
    SetEnterDoesNothing(true);  // only the dialog's own buttons close it
    setWindowTitle("Stratum list edit");
    list_ = new QListWidget;
    list_->setSortingEnabled(true);
    AddControl(kListId, list_);
    list_->setGeometry(MapDialogRect(62, 7, 53, 75));
    AddEdit(kNewItemId, 7, 7, 50, 12);
    AddButton(kAddId, "Add item-->", 7, 22, 50, 14);
    AddButton(kDeleteId, " Delete\nselected\n   item", 7, 40, 50, 28);
    AddButton(kOkId, "OK", 7, 88, 50, 14, true);
    AddButton(2, "Cancel", 65, 88, 50, 14);
    OnClicked(kAddId, [this] { OnAddItem(); });
    OnClicked(kDeleteId, [this] { OnDeleteItem(); });
    OnClicked(kOkId, [this] { OnStratumListOk(); });
}

void CEditStratumPlotList::DoDataExchange(CDataExchange& dx) { dx.Text(kNewItemId, newItem, 20); }

std::string CEditStratumPlotList::Normalized(std::string name) const {
    NormalizeCodeCase(stratumCase, name, 1);
    return name;
}

bool CEditStratumPlotList::IsUnknown(const std::string& name) const {
    const char* list[] = {kUnknown};
    return IsNotInStringList(1, list, name.c_str(), stratumCase == 1 ? 1 : 0) == 0;
}

std::vector<std::string> CEditStratumPlotList::Items() const {
    std::vector<std::string> items;
    for (int i = 0; i < list_->count(); ++i) items.push_back(list_->item(i)->text().toStdString());
    return items;
}

void CEditStratumPlotList::SetItems(std::vector<std::string> items) {
    list_->clear();
    for (const std::string& s : items) list_->addItem(QString::fromStdString(s));
}

bool CEditStratumPlotList::OnInitDialog() {
    std::vector<std::string> items;
    if (names != nullptr)
        for (const std::string& n : *names) items.push_back(n == kUnknown ? n : Normalized(n));
    SetItems(items);
    UpdateData(false);
    return true;
}

void CEditStratumPlotList::OnAddItem() {
    newItem = GetItemText(kNewItemId);
    const std::string name = Normalized(CleanedName(newItem));
    std::vector<std::string> items = Items();
    if (!name.empty() && !IsUnknown(name) && std::find(items.begin(), items.end(), name) == items.end()) {
        list_->addItem(QString::fromStdString(name));
        auto it = std::find(pendingDeletions_.begin(), pendingDeletions_.end(), name);
        if (it != pendingDeletions_.end()) pendingDeletions_.erase(it);
    }
    newItem.clear();
    SetItemText(kNewItemId, "");
}

void CEditStratumPlotList::OnDeleteItem() {
    const int row = list_->currentRow();
    if (row < 0) return;
    const std::string name = list_->item(row)->text().toStdString();
    if (IsUnknown(name)) return;
    delete list_->takeItem(row);
    if (std::find(pendingDeletions_.begin(), pendingDeletions_.end(), name) == pendingDeletions_.end())
        pendingDeletions_.push_back(name);
}

void CEditStratumPlotList::OnStratumListOk() {
    if (!UpdateData(true)) return;
    if (names == nullptr || areas == nullptr) {
        EndDialog(static_cast<int>(IDOK));
        return;
    }
    areas->resize(names->size(), 1.0);
    // The list shows names under the case rule, so the document's names are
    // matched under the same rule: a stored "north" is the listed "NORTH".
    auto findName = [&](const std::string& item) {
        for (std::size_t i = 0; i < names->size(); ++i)
            if (Normalized((*names)[i]) == item) return static_cast<int>(i);
        return -1;
    };
    for (const std::string& gone : pendingDeletions_) {
        const int at = findName(gone);
        if (at < 0) continue;
        names->erase(names->begin() + at);
        areas->erase(areas->begin() + at);
    }
    for (std::string item : Items()) {
        if (findName(item) >= 0) continue;
        RemoveBlanksCommasBars(item);
        names->push_back(item);
        areas->push_back(1.0);
    }
    EndDialog(static_cast<int>(IDOK));
}

// ---- reassignment ---------------------------------------------------------

namespace {

class ReassignNotify : public ISpreadNotify {
public:
    explicit ReassignNotify(CReassignStratumNames* dialog) : dialog_(dialog) {}
    void DataChange(HSPREAD, int col, int row) override { dialog_->OnGridChange(col, row); }

private:
    CReassignStratumNames* dialog_;
};

}  // namespace

CReassignStratumNames::CReassignStratumNames(QWidget* parent) : CDialog(207, parent) {
    setWindowTitle("Reassign stratum names and plot ids");
    AddCheck(kAutomaticId, "Automatically reassign all stratum of the same name on change of name of any", 7, 5,
             400, 10);
    gridControl_ = new CSpreadGrid;
    AddControl(kGridId, gridControl_);
    gridControl_->setGeometry(MapDialogRect(7, 18, 432, 168));
    AddButton(kOkId, "OK", 330, 190, 50, 14, true);
    AddButton(2, "Cancel", 389, 190, 50, 14);
    OnClicked(kOkId, [this] { OnReassignOk(); });
    SSSetNotify(gridControl_, new ReassignNotify(this));
}

CReassignStratumNames::~CReassignStratumNames() {
    ISpreadNotify* notify = gridControl_->Notify();
    SSSetNotify(gridControl_, nullptr);
    delete notify;
}

void CReassignStratumNames::DoDataExchange(CDataExchange& dx) { dx.Check(kAutomaticId, automatic); }

std::string CReassignStratumNames::Cell(int col, int row) {
    grid_.SetCol(col);
    grid_.SetRow(row);
    return grid_.GetText();
}

void CReassignStratumNames::SetCell(int col, int row, const std::string& text) {
    grid_.SetCol(col);
    grid_.SetRow(row);
    grid_.SetText(text);
}

bool CReassignStratumNames::OnInitDialog() {
    if (plotCount == 0 || document == nullptr) {
        EndDialog(static_cast<int>(IDCANCEL));
        return true;
    }
    initialising_ = 1;
    LoadGridLayoutFile(gridControl_, GridLayoutFilePath("IDD_REASSIGN_STRATA_NAMES.ss6"));
    grid_.AttachControl(gridControl_);
    grid_.SetMaxCols(static_cast<int>(ReassignStratumNamesGridTitles.size()));
    SetGridColumnHeaders(grid_, ReassignStratumNamesGridTitles);
    grid_.SetMaxRows(static_cast<int>(plotCount));
    grid_.SetStartingNumbers(1, 1);
    std::string list;
    for (const std::string& n : document->StratumNames) list += n + "\t";
    grid_.SetCol(4);
    grid_.SetRow(-1);
    grid_.SetComboList(list, 1, 10, 20);
    grid_.SetScrollBars(2);
    for (std::uint32_t i = 0; i < plotCount; ++i) {
        document->ReadPlotHeader(i);
        const int row = static_cast<int>(i) + 1;
        SetCell(1, row, std::to_string(row));
        SetCell(2, row, document->PlotId);
        SetCell(3, row, document->StratumId);
        SetCell(4, row, document->StratumId);
    }
    UpdateData(false);
    initialising_ = 0;
    return true;
}

void CReassignStratumNames::OnGridChange(int col, int row) {
    if (initialising_ != 0 || !UpdateData(true)) return;
    if (automatic == 0 || col != 4 || row < 1) return;
    const std::string oldStratum = Cell(3, row);
    const std::string newStratum = Cell(4, row);
    initialising_ = 1;  // our own writes are no user changes
    for (int r = 1; r <= static_cast<int>(plotCount); ++r)
        if (Cell(3, r) == oldStratum) SetCell(4, r, newStratum);
    initialising_ = 0;
}

void CReassignStratumNames::OnReassignOk() {
    // A plot whose header could not be read or written keeps the dialog open;
    // the plots written before it leave the document changed.
    bool begun = false;
    const bool saved = RewritePlotHeaders(*document, plotCount, [&](std::uint32_t i) {
        begun = true;
        const int row = static_cast<int>(i) + 1;
        std::string id = Cell(2, row);
        std::string stratum = Cell(4, row);
        RemoveBlanksCommasBars(id);
        RemoveBlanksCommasBars(stratum);
        document->PlotId = id.empty() ? kUnknown : id;
        document->StratumId = stratum.empty() ? kUnknown : stratum;
        NormalizeCodeCase(document->StratumIdCase, document->StratumId, 1);
        if (UpperAscii(document->StratumId) != "UNKNOWN")
            CQuorvelDoc::FindOrAddStratum(document->StratumNames, document->StratumId, document->StratumAreas, -1.0);
    });
    if (saved)
        EndDialog(static_cast<int>(IDOK));
    else if (begun)
        document->SetModifiedFlag();
}
