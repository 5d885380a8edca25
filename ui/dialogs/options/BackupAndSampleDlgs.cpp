#include "ui/dialogs/options/BackupAndSampleDlgs.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <algorithm>

#include "core/QuietMessageBox.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "platform/grid/SpreadGrid.h"

CBackupOptions::CBackupOptions(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Backup options");
    SetEnterDoesNothing(true);
    AddCheck(IDC_AT_PLOT_SAVE, "Save document on plot save", 7, 7, 150, 10);
    AddCheck(IDC_TIMED, "Do timed document save", 7, 21, 150, 10);
    EnableItem(IDC_TIMED, false);
    AddLabel(-1, "Time interval (minutes)", 7, 37, 90, 8);
    AddEdit(IDC_INTERVAL, 100, 35, 30, 12);
    AddButton(IDC_OK_BUTTON, "OK", 50, 55, 50, 14, true);
    AddButton(2, "Cancel", 105, 55, 50, 14);
    OnClicked(IDC_OK_BUTTON, [this] {
        if (UpdateData(true)) EndDialog(static_cast<int>(IDOK));
    });
}

bool CBackupOptions::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CBackupOptions::DoDataExchange(CDataExchange& dx) {
    dx.Check(IDC_AT_PLOT_SAVE, m_atPlotSave);
    dx.Int(IDC_INTERVAL, m_interval, 5, 60);
    dx.Check(IDC_TIMED, m_timed);
}

std::string SampleSizeGroupsHelpText() {
    const char* const lines[] = {"To estimate the number of required",
                                 "samples for a species group, check",
                                 "the group's name in the box to the left.",
                                 "Do not check any species groups, if",
                                 "sample size estimates are not needed.",
                                 "",
                                 "The required sample sizes meet the",
                                 "confidence percent, and allowable",
                                 "error percent specified in the",
                                 "Stratification Options dialog accessed ",
                                 "under the main menu item Stratify ",
                                 "by selecting the Options menu item",
                                 "",
                                 "The output volume can be high if there",
                                 "are a large number of strata, so select",
                                 "only neccessary groups."};
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

CSampleSizeGroups::CSampleSizeGroups(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Key species groups for sample size estimation");
    SetEscapeDoesNothing(true);
    m_gridControl = new CSpreadGrid;
    AddControl(IDC_GRID, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(7, 7, 150, 180));
    AddTextBox(IDC_HELP, 162, 7, 160, 180, true);
    AddButton(1, "OK", 272, 192, 50, 14, true);
}

CSampleSizeGroups::~CSampleSizeGroups() = default;

bool CSampleSizeGroups::OnInitDialog() {
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_SAMPLE_SIZE_GROUPS.ss6"));
    m_grid.AttachControl(m_gridControl);
    const int rows = m_groups ? std::min(static_cast<int>(m_groups->size()), kMaxRows) : 0;
    m_grid.SetMaxRows(rows);
    for (int i = 0; i < rows; ++i) {
        m_grid.SetCol(1);
        m_grid.SetRow(i + 1);
        m_grid.SetCheckBoxCell((*m_groups)[static_cast<std::size_t>(i)]);
        m_grid.SetText("0");
    }
    if (auto* help = qobject_cast<QPlainTextEdit*>(GetDlgItem(IDC_HELP)))
        help->setPlainText(QString::fromStdString(SampleSizeGroupsHelpText()).remove('\r'));
    // The grid takes Enter to move on; the dialog opens on OK, so that
    // Enter confirms until the user goes into the grid.
    FocusItem(1);
    return false;
}

void CSampleSizeGroups::OnOK() {
    if (m_groups) {
        // A group past the last row was not offered, so it is not a key group.
        for (int i = static_cast<int>(m_groups->size()) - 1; i >= 0; --i) {
            bool ticked = false;
            if (i < kMaxRows) {
                m_grid.SetCol(1);
                m_grid.SetRow(i + 1);
                ticked = m_grid.GetText() == "1";
            }
            if (!ticked) m_groups->erase(m_groups->begin() + i);
        }
    }
    EndDialog(static_cast<int>(IDOK));
}

// The choice is part of the run: only OK ends it.
void CSampleSizeGroups::OnCancel() {}

int AskSampleSizeGroups(std::vector<std::string>& groups) {
    CSampleSizeGroups dlg(QApplication::activeWindow());
    dlg.m_groups = &groups;
    return dlg.DoModal() == static_cast<int>(IDOK) ? 1 : 0;
}

namespace {

class BackupOptionsCommand : public IBackupOptions {
public:
    int DoModal() override {
        CBackupOptions dlg(QApplication::activeWindow());
        dlg.m_atPlotSave = atPlotSave;
        dlg.m_interval = intervalMinutes;
        dlg.m_timed = timedBackup;
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) {
            atPlotSave = dlg.m_atPlotSave;
            intervalMinutes = dlg.m_interval;
            timedBackup = dlg.m_timed;
        }
        return result;
    }
};

}  // namespace

std::unique_ptr<IBackupOptions> MakeBackupOptions() { return std::make_unique<BackupOptionsCommand>(); }
