#include "ui/dialogs/volumes/DefectManagerDlg.h"

#include "core/QuietMessageBox.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/DefaultDefectTable.h"
#include "document/model/GridVocabulary.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/dialogs/volumes/DefectTableDlg.h"

namespace {

class ManagerClicks : public ISpreadNotify {
public:
    explicit ManagerClicks(CVolumeDefectEditMgr* manager) : manager_(manager) {}
    void ButtonClicked(HSPREAD, int col, int row) override { manager_->OnButtonCell(col, row); }

private:
    CVolumeDefectEditMgr* manager_;
};

}  // namespace

CVolumeDefectEditMgr::CVolumeDefectEditMgr(QWidget* parent) : CDialog(251, parent) {
    SetEnterDoesNothing(true);
    SetEscapeDoesNothing(true);
    setWindowTitle("Defect table manager");
    AddCheck(kImplementId,
             "Implement tree defect allocation procedure. Check this box or your tree defect percentages will not "
             "be allocated!!!!",
             7, 5, 330, 18);
    AddCheck(kStraightPercentId,
             "Apply defect as a straight percentage and ignore the defect allocation tables. You still must have the "
             "Implement box checked or no defect percent will be applied.",
             7, 24, 330, 18);
    control_ = new CSpreadGrid;
    AddControl(kGridId, control_);
    control_->setGeometry(MapDialogRect(7, 46, 330, 160));
    AddButton(kOkId, "OK", 230, 210, 50, 14, true);
    AddButton(kCancelId, "Cancel", 287, 210, 50, 14);
    OnClicked(kOkId, [this] { OnOkButton(); });
    OnClicked(kCancelId, [this] { EndDialog(static_cast<int>(IDCANCEL)); });
    SSSetNotify(control_, new ManagerClicks(this));
}

CVolumeDefectEditMgr::~CVolumeDefectEditMgr() {
    ISpreadNotify* notify = control_->Notify();
    SSSetNotify(control_, nullptr);
    delete notify;
}

void CVolumeDefectEditMgr::DoDataExchange(CDataExchange& dx) {
    dx.Check(kImplementId, implement_);
    dx.Check(kStraightPercentId, straightPercent_);
}

void CVolumeDefectEditMgr::ShowGroupRow(int row, bool hasTable) {
    grid_.SetCol(2);
    grid_.SetRow(row);
    grid_.SetButtonCell(hasTable ? "Edit Defect Table" : "Create Defect Table");
    grid_.SetCol(3);
    grid_.SetButtonCell(hasTable ? "Delete Defect Table" : "Not Applicable");
    grid_.SetLock(hasTable ? 0 : 1);
}

bool CVolumeDefectEditMgr::OnInitDialog() {
    opening_ = true;
    LoadGridLayoutFile(control_, GridLayoutFilePath("IDD_VOLUME_DEFECT_EDIT_MGR.ss6"));
    grid_.AttachControl(control_);
    // Each box shows its own bit; the other bits of the word stay as they are.
    implement_ = options & 1u;
    straightPercent_ = (options >> 1) & 1u;
    SetGridColumnHeaders(grid_, VolumeDefectEditMgrGridTitles);
    grid_.SetMaxRows(kGroups + 1);
    grid_.SetCellTextAt(1, 1, "Default Table");
    grid_.SetCol(2);
    grid_.SetRow(1);
    grid_.SetButtonCell("Edit Defect Table");
    grid_.SetCol(3);
    grid_.SetButtonCell("Not Applicable");
    for (int g = 0; g < kGroups; ++g) {
        grid_.SetCellTextAt(1, g + 2, groupNames != nullptr ? groupNames[g] : std::string());
        ShowGroupRow(g + 2, groupTables != nullptr && !groupTables[g].empty());
    }
    UpdateData(false);
    opening_ = false;
    return true;
}

int CVolumeDefectEditMgr::RunTableEditor(const std::string& title, DefectWords& table) {
    CDefectTable editor(this);
    editor.tableName = title;
    editor.table = &table;
    return runTable ? runTable(editor) : editor.DoModal();
}

void CVolumeDefectEditMgr::OnButtonCell(int col, int row) {
    if (opening_ || row < 1 || row > kGroups + 1 || (col != 2 && col != 3)) return;
    if (row == 1) {
        if (col == 2 && defaultTable != nullptr) RunTableEditor("Default", *defaultTable);
        return;
    }
    if (groupTables == nullptr) return;
    const int g = row - 2;
    DefectWords& table = groupTables[g];
    if (col == 2) {
        const bool created = table.empty();
        if (created) {
            const int fill =
                QuietMessageBox("Fill with default values?", MB_YESNO, IDYES) == static_cast<int>(IDYES) ? 1 : 0;
            FillDefaultDefectTable(0, 7, table, fill);
        }
        const int result = RunTableEditor(groupNames != nullptr ? groupNames[g] : std::string(), table);
        if (result == static_cast<int>(IDOK)) {
            ShowGroupRow(row, true);
        } else if (created) {
            table.clear();
        }
        return;
    }
    if (table.empty()) return;  // "Not Applicable"
    if (QuietMessageBox("Are you sure?", MB_OKCANCEL) != static_cast<int>(IDOK)) return;
    table.clear();
    ShowGroupRow(row, false);
}

void CVolumeDefectEditMgr::OnOkButton() {
    if (!UpdateData(true)) return;
    options = static_cast<std::uint16_t>((options & ~3u) | ((straightPercent_ & 1) << 1) | (implement_ & 1));
    EndDialog(static_cast<int>(IDOK));
}

int RunDefectTableManager(const std::string* groupNames, DefectWords& defaultTable, DefectWords* groupTables,
                          std::uint16_t& options) {
    CVolumeDefectEditMgr manager;
    manager.groupNames = groupNames;
    manager.defaultTable = &defaultTable;
    manager.groupTables = groupTables;
    manager.options = options;
    if (manager.DoModal() == static_cast<int>(IDOK)) options = manager.options;
    return 1;
}
