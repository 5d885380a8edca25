#pragma once
// Two grid dialogs about a cruise's standard (non-custom) information: the
// labels of the five tract and five plot fields with their required marks,
// and the plot security report (how each plot record came about), which can
// be saved as a workbook or printed.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/commands/dialogs/CustomDialogs.h"

class CSpreadGrid;

class CSetRequiredFields : public CDialog {
public:
    static constexpr int kGridId = 1001;

    explicit CSetRequiredFields(QWidget* parent = nullptr);

    std::uint32_t m_requiredMask = 0;
    std::array<std::string, 5>* m_tractLabels = nullptr;
    std::array<std::string, 5>* m_plotLabels = nullptr;

    SpreadOCX_To_DLL& Grid() { return m_grid; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
};

class CSecurityReportDlg : public CDialog {
public:
    enum : int { kGridId = 1001, kQuitId = 1870, kSaveId = 1898, kPrintId = 1899 };

    explicit CSecurityReportDlg(QWidget* parent = nullptr);

    std::string m_documentRoot;
    int m_plotCount = 0;
    std::function<void(int)> m_readPlot;
    const std::string* m_plotId = nullptr;
    const std::int32_t* m_status = nullptr;
    const std::int16_t* m_timeOnPlot = nullptr;
    const std::uint8_t* m_gpsVisitType = nullptr;
    const std::string* m_cruiser = nullptr;

    SpreadOCX_To_DLL& Grid() { return m_grid; }

protected:
    bool OnInitDialog() override;

private:
    void OnSaveExcel();

    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
};

std::unique_ptr<ISetRequiredFields> MakeSetRequiredFields();
std::unique_ptr<ISecurityReportDlg> MakeSecurityReportDlg();
void InstallStandardFieldDialogs(bool on);
