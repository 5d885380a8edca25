#include "ui/dialogs/cruise/SelectPlotSubsetDlg.h"

#include "core/BitFields.h"
#include "core/QuietMessageBox.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/model/GridVocabulary.h"
#include "platform/grid/SpreadGrid.h"

CSelectPlotSubset::CSelectPlotSubset(QWidget* parent) : CDialog(236, parent) {
    setWindowTitle("Select a subset of plots to save to a qvd document");
    gridControl_ = new CSpreadGrid;
    AddControl(kGridId, gridControl_);
    gridControl_->setGeometry(MapDialogRect(7, 7, 330, 180));
    AddButton(kSelectAllId, "Select All", 7, 192, 60, 14);
    AddButton(kUnselectAllId, "Unselect All", 72, 192, 60, 14);
    AddButton(kSelectDeletedId, "Select Deleted Plots", 137, 192, 80, 14);
    AddButton(kSelectKeptId, "Select Kept Plots", 222, 192, 70, 14);
    AddButton(IDOK, "OK", 222, 212, 50, 14, true);
    AddButton(IDCANCEL, "Cancel", 287, 212, 50, 14);
    OnClicked(kSelectAllId, [this] { OnSelectAll(); });
    OnClicked(kUnselectAllId, [this] { OnUnselectAll(); });
    OnClicked(kSelectDeletedId, [this] { OnSelectDeletedPlots(); });
    OnClicked(kSelectKeptId, [this] { OnSelectKeptPlots(); });
}

void CSelectPlotSubset::SetCell(int col, int row, const std::string& text) {
    grid_.SetCol(col);
    grid_.SetRow(row);
    grid_.SetText(text);
}

std::string CSelectPlotSubset::Cell(int col, int row) {
    grid_.SetCol(col);
    grid_.SetRow(row);
    return grid_.GetText();
}

bool CSelectPlotSubset::OnInitDialog() {
    const std::size_t plots = PlotCount();
    selection.assign(plots, 0);
    if (plots == 0) {
        EndDialog(static_cast<int>(IDOK));
        return true;
    }
    LoadGridLayoutFile(gridControl_, GridLayoutFilePath("IDD_SUBSET_PLOTS.ss6"));
    grid_.AttachControl(gridControl_);
    SetGridColumnHeaders(grid_, SelectPlotSubsetGridTitles);
    grid_.SetMaxRows(static_cast<int>(plots));
    for (std::size_t i = 0; i < plots; ++i) {
        const int row = static_cast<int>(i) + 1;
        SetCell(1, row, std::to_string(row));
        SetCell(2, row, (*plotIds)[i]);
        SetCell(3, row, stratumIds != nullptr && i < stratumIds->size() ? (*stratumIds)[i] : std::string());
        std::string label;
        const int keep = keepFlags != nullptr && i < keepFlags->size() ? (*keepFlags)[i] : 1;
        const std::uint8_t visit = visitBytes != nullptr && i < visitBytes->size() ? (*visitBytes)[i] : 0;
        FormatPlotStatusLabel(keep, visit, &label);
        SetCell(4, row, label);
    }
    return true;
}

void CSelectPlotSubset::OnSelectKeptPlots() {
    CheckRows([this](std::size_t i) { return keepFlags != nullptr && i < keepFlags->size() && (*keepFlags)[i] == 1; });
}

void CSelectPlotSubset::OnSelectDeletedPlots() {
    CheckRows([this](std::size_t i) { return keepFlags == nullptr || i >= keepFlags->size() || (*keepFlags)[i] != 1; });
}

void CSelectPlotSubset::OnOK() {
    std::vector<std::uint8_t> chosen(PlotCount(), 0);
    int count = 0;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        chosen[i] = Cell(kCheckColumn, static_cast<int>(i) + 1) == "1" ? 1 : 0;
        count += chosen[i];
    }
    if (count == 0) {
        QuietMessageBox("At least one plot must be selected.");
        return;
    }
    selection = std::move(chosen);
    EndDialog(static_cast<int>(IDOK));
}

namespace {

class SelectPlotSubsetCommand : public ISelectPlotSubset {
public:
    int DoModal() override {
        CSelectPlotSubset dlg;
        dlg.plotIds = &plotIds;
        dlg.stratumIds = &stratumIds;
        dlg.keepFlags = &keepFlags;
        dlg.visitBytes = &visitBytes;
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) selection = dlg.selection;
        return result;
    }
};

}  // namespace

void InstallSelectPlotSubsetFactory() {
    CruiseDialogs().CSelectPlotSubset = [] { return std::make_unique<SelectPlotSubsetCommand>(); };
}
