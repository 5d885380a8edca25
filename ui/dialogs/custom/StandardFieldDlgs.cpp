#include "ui/dialogs/custom/StandardFieldDlgs.h"
#include "document/commands/DocumentDialogs.h"

#include <cstdio>

#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/GridPrinting.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "document/model/Vocabulary.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"

namespace {

constexpr int kIdOk = static_cast<int>(IDOK);
constexpr int kFields = 10;
constexpr int kOneInch = 1440;  // twips

// The .xls the report was once saved as cannot be written: it goes as .xlsx.
constexpr const char kExcelFilter[] = "Excel(*.xlsx)\0*.xlsx\0\0";

std::string GridText(QWidget* grid, int col, int row) {
    std::string text;
    GridWndGetValue(grid, col, row, text);
    return text;
}

std::string BlankWhenUnknown(const std::string& text) { return text == "Unknown" ? std::string() : text; }

}  // namespace

// ---- CSetRequiredFields ----

CSetRequiredFields::CSetRequiredFields(QWidget* parent) : CDialog(291, parent) {
    setWindowTitle("Rename and make standard fields required***");
    m_gridControl = new CSpreadGrid;
    AddControl(kGridId, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(7, 7, 300, 130));
    AddLabel(-1, "***Check the fields box to make it a required field", 7, 142, 250, 8);
    AddButton(1, "OK", 7, 156, 50, 14, true);
    AddButton(2, "Cancel", 62, 156, 50, 14);
}

bool CSetRequiredFields::OnInitDialog() {
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_SET_REQUIRED_FIELDS.ss6"));
    m_grid.AttachControl(m_gridControl);
    SetGridColumnHeaders(m_grid, SetRequiredFieldsGridTitles);
    m_grid.SetMaxRows(kFields);
    for (int k = 0; k < kFields; ++k) {
        const bool tract = k < 5;
        const std::size_t i = static_cast<std::size_t>(tract ? k : k - 5);
        GridWndSetValue(m_gridControl, 2, k + 1, tract ? TractFieldVocabulary[i] : PlotFieldVocabulary[i]);
        const std::array<std::string, 5>* labels = tract ? m_tractLabels : m_plotLabels;
        GridWndSetValue(m_gridControl, 3, k + 1, labels != nullptr ? (*labels)[i] : std::string());
        GridWndSetValue(m_gridControl, 4, k + 1, ((m_requiredMask >> k) & 1u) != 0 ? "1" : "0");
    }
    return true;
}

void CSetRequiredFields::OnOK() {
    for (int k = 0; k < kFields; ++k) {
        const bool tract = k < 5;
        std::array<std::string, 5>* labels = tract ? m_tractLabels : m_plotLabels;
        if (labels != nullptr) (*labels)[static_cast<std::size_t>(tract ? k : k - 5)] =
                TrimWhiteSpace(GridText(m_gridControl, 3, k + 1));
    }
    const int rows = m_grid.GetMaxRows();
    for (int row = 1; row <= rows && row <= 32; ++row) {
        const std::uint32_t bit = 1u << (row - 1);
        if (GridText(m_gridControl, 4, row) == "1")
            m_requiredMask |= bit;
        else
            m_requiredMask &= ~bit;
    }
    EndDialog(kIdOk);
}

// ---- CSecurityReportDlg ----

CSecurityReportDlg::CSecurityReportDlg(QWidget* parent) : CDialog(289, parent) {
    setWindowTitle("Security report");
    m_gridControl = new CSpreadGrid;
    AddControl(kGridId, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(7, 7, 420, 220));
    AddButton(kQuitId, "Quit", 7, 232, 50, 14);
    AddButton(kSaveId, "Save report to an Excel .xlsx file", 62, 232, 130, 14);
    AddButton(kPrintId, "Print report", 197, 232, 60, 14);
    OnClicked(kQuitId, [this] { EndDialog(1); });
    OnClicked(kSaveId, [this] { OnSaveExcel(); });
    OnClicked(kPrintId, [this] { PrintGridWithDialog(m_grid, nullptr, "", kOneInch, kOneInch); });
}

bool CSecurityReportDlg::OnInitDialog() {
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_SECURITY_REPORT.ss6"));
    m_grid.AttachControl(m_gridControl);
    m_grid.SetMaxRows(m_plotCount + 1);
    SetGridColumnHeaders(m_grid, SecurityReportGridTitles);
    CNumericLocaleScope numbers;
    for (int i = 0; i < m_plotCount; ++i) {
        if (m_readPlot) m_readPlot(i);
        const int row = i + 2;
        char time[32];
        std::snprintf(time, sizeof time, "%.1lf",
                      m_timeOnPlot != nullptr ? static_cast<std::uint16_t>(*m_timeOnPlot) / 10.0 : 0.0);
        const int method = ShownPlotCreationMethod(m_gpsVisitType != nullptr ? *m_gpsVisitType : 0);
        GridWndSetValue(m_gridControl, 1, row, std::to_string(i + 1));
        GridWndSetValue(m_gridControl, 2, row, m_plotId != nullptr ? BlankWhenUnknown(*m_plotId) : std::string());
        GridWndSetValue(m_gridControl, 3, row, m_status != nullptr && *m_status == 1 ? "Keep" : "Deleted");
        GridWndSetValue(m_gridControl, 4, row, time);
        GridWndSetValue(m_gridControl, 5, row, PlotCreationMethodNames[static_cast<std::size_t>(method)]);
        GridWndSetValue(m_gridControl, 6, row, std::to_string(method));
        GridWndSetValue(m_gridControl, 7, row, m_cruiser != nullptr ? BlankWhenUnknown(*m_cruiser) : std::string());
    }
    return true;
}

void CSecurityReportDlg::OnSaveExcel() {
    const std::string proposed = m_documentRoot + "/Spreadsheets/SecurityRpt.xlsx";
    const std::string path =
        PromptForFileName(proposed, "Security report Excel file selection", kExcelFilter, 0, ".xlsx", 1);
    if (path.empty()) return;
    m_grid.ExportToExcel(path, "SReport", "");
}

namespace {

class SetRequiredFieldsCommand : public ISetRequiredFields {
public:
    int DoModal() override {
        CSetRequiredFields dialog;
        dialog.m_requiredMask = requiredMask;
        dialog.m_tractLabels = tractLabels;
        dialog.m_plotLabels = plotLabels;
        const int result = dialog.DoModal();
        if (result == kIdOk) requiredMask = dialog.m_requiredMask;
        return result;
    }
};

class SecurityReportCommand : public ISecurityReportDlg {
public:
    int DoModal() override {
        CSecurityReportDlg dialog;
        dialog.m_documentRoot = documentRoot;
        dialog.m_plotCount = plotCount;
        dialog.m_readPlot = readPlot;
        dialog.m_plotId = plotId;
        dialog.m_status = status;
        dialog.m_timeOnPlot = timeOnPlot;
        dialog.m_gpsVisitType = gpsVisitType;
        dialog.m_cruiser = cruiser;
        return dialog.DoModal();
    }
};

}  // namespace

std::unique_ptr<ISetRequiredFields> MakeSetRequiredFields() { return std::make_unique<SetRequiredFieldsCommand>(); }
std::unique_ptr<ISecurityReportDlg> MakeSecurityReportDlg() { return std::make_unique<SecurityReportCommand>(); }

void InstallStandardFieldDialogs(bool on) {
    DocumentDialogFactories& f = DialogFactories();
    f.CSetRequiredFields = on ? std::function<std::unique_ptr<ISetRequiredFields>()>(MakeSetRequiredFields) : nullptr;
    f.CSecurityReportDlg = on ? std::function<std::unique_ptr<ISecurityReportDlg>()>(MakeSecurityReportDlg) : nullptr;
}
