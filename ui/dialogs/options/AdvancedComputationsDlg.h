#pragma once
// "Advanced computation settings": the special convention, trim and short
// sawlog dispositions, cubic and board-foot rules, name case rules, height
// and regression switches, and the log-count factor, maximum logs and
// automatic custom dialogs of the main window. The bolt length shows in
// decimetres with metric units; a value left as shown keeps its stored
// feet, so an unchanged OK never moves it.
#include <memory>

#include "core/gui/DialogBase.h"

class IAdavncedComputations;

class CAdavncedComputations : public CDialog {
public:
    enum { IDD = 280, IDC_USE_NEW_INTERFACE = 1092, IDC_SPECIAL_CONVENTION = 1693, IDC_LOGS_TO_FEET = 1709,
           IDC_TOTAL_BA = 1708, IDC_ODD_BOUND = 1778, IDC_EVEN_BOUND = 1779, IDC_AUTO_CI_DLGS = 1780,
           IDC_HM_FOR_HT = 1801, IDC_SOUTHERN_DOYLE = 1806, IDC_TRIM = 1859, IDC_NO_MARGINAL = 1830,
           IDC_BOLT_LENGTH = 1853, IDC_CUBIC_RULE = 1852, IDC_BOARD_FOOT_RULE = 1860, IDC_SCRIBNER = 1866,
           IDC_MAX_LOGS = 1892, IDC_PLOT_ID_CASE = 1894, IDC_STRATUM_CASE = 1893, IDC_ABOVE_STUMP = 1923,
           IDC_REDIRECT_SHORT = 1972 };
    explicit CAdavncedComputations(QWidget* parent = nullptr);

    // Members in stored form but for the two that the dialog shows
    // converted: m_logsToFeet (feet per log) and m_maxLogs (logs).
    std::uint32_t m_plotCount = 0;
    int m_userInterface = 1;
    int m_specialConvention = 0;
    float m_logsToFeet = 16.0f;
    int m_useTotalBa = 0;
    int m_oddBound = 0, m_evenBound = 0;
    int m_autoCIDlgs = 1;
    int m_useHm = 1;
    int m_southernDoyle = 1;
    int m_trim = 0;
    int m_noMarginal = 0;
    float m_boltLength = 4.0f;  // feet outside the dialog
    int m_cubicRule = 0, m_boardFootRule = 0, m_scribner = 0;
    int m_maxLogs = 8;  // the setting outside the dialog
    int m_plotIdCase = 0, m_stratumCase = 0;
    int m_aboveStump = 0;
    int m_redirectShort = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnSpecialConventionChanged();
    void UpdateControlStates();

    float m_boltMin, m_boltMax, m_factorMax;
    float m_storedBolt = 4.0f;
    float m_shownBolt = 4.0f;
};

std::unique_ptr<IAdavncedComputations> MakeAdavncedComputations();
