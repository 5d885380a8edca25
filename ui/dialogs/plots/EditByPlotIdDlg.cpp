#include "ui/dialogs/plots/EditByPlotIdDlg.h"

#include <QComboBox>

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/PlotDialogs.h"

CEditByPlotID::CEditByPlotID(QWidget* parent) : CDialog(107, parent) {
    SetEnterDoesNothing(true);  // only the dialog's own buttons close it
    setWindowTitle("Plot ID edit");
    AddLabel(-1, "Stratum ID selection/option", 7, 7, 150, 9);
    AddCombo(kStratumListId, 7, 18, 180, 12);
    AddLabel(-1, "Plot ID to edit", 7, 36, 150, 9);
    AddCombo(kPlotListId, 7, 47, 180, 12);
    AddButton(kOkId, "OK", 40, 68, 50, 14, true);
    AddButton(2, "Cancel", 100, 68, 50, 14);
    OnClicked(kOkId, [this] { OnPlotIdOk(); });
    OnSelectionEnded(kStratumListId, [this] { OnStratumSelChange(); });
}

void CEditByPlotID::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(kPlotListId, selection);
    dx.ComboIndex(kStratumListId, search.stratumFilterIndex);
}

void CEditByPlotID::FillLists() {
    int first = -1;
    if (document != nullptr) search.FindPlotsById(*document, first, 1);
    std::vector<std::string> texts;
    for (const PlotIdSearchLine& line : search.lines) texts.push_back(line.text);
    SetListItems(kPlotListId, texts);
    SetListItems(kStratumListId, search.stratumLines);
}

bool CEditByPlotID::OnInitDialog() {
    FillLists();
    selection = 0;
    search.stratumFilterIndex = 0;
    UpdateData(false);
    return true;
}

void CEditByPlotID::OnStratumSelChange() {
    if (!UpdateData(true)) return;
    const int index = search.stratumFilterIndex;
    search.stratumFilterName =
        index > 0 && index < static_cast<int>(search.stratumLines.size()) ? search.stratumLines[index] : "";
    FillLists();
    selection = 0;
    UpdateData(false);
}

void CEditByPlotID::OnPlotIdOk() {
    UpdateData(true);
    // An empty list (a stratum without listed plots) has nothing to open.
    if (selection < 0 || selection >= static_cast<int>(search.lines.size())) return;
    selection = search.lines[static_cast<std::size_t>(selection)].plotIndex;
    EndDialog(static_cast<int>(IDOK));
}

namespace {

class EditByPlotIdCommand : public IEditByPlotID {
public:
    int DoModal() override {
        CEditByPlotID dlg;
        dlg.document = document;
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) plotIndex = dlg.selection;
        return result;
    }
};

}  // namespace

void InstallEditByPlotIdFactory() {
    PlotDialogs().CEditByPlotID = [] { return std::make_unique<EditByPlotIdCommand>(); };
}
