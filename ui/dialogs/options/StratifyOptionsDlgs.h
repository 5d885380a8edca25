#pragma once
// The stratified tract reports' dialogs: "Stratification report options"
// (the program's 53 stratification options), "Stratification growth
// procedure options" (the four growth projection options) and "QVD file
// stratification options" (how the listed documents become strata).
#include <array>
#include <functional>
#include <memory>

#include "core/gui/DialogBase.h"
#include "document/settings/StratifyOptions.h"

class IStratifyOptions;
class IStratifyGrowthOptions;

class CStratifyOptions : public CDialog {
public:
    enum { IDD = 170, IDC_CONFIDENCE = 1331, IDC_ALLOWABLE_ERROR = 1038, IDC_DBH_INTERVAL = 1639,
           IDC_MAX_DBH = 1640, IDC_MIN_DBH = 1641, IDC_COMPOSITE = 1642, IDC_ODD_MIDPOINTS = 1786,
           IDC_NO_COMBINED = 1800, IDC_EACH_STRATUM = 1799, IDC_LOG_WIDTH = 1889, IDC_SUPPRESS_US = 1904,
           IDC_GROWTH_TYPE = 1936, IDC_YEARS = 1186, IDC_END_YEAR = 1937, IDC_VOLUMES_TO_PRINT = 1548,
           IDC_CLASSIC_TOTAL_VOLUMES = 1088, IDC_CLASSIC_AREA_VOLUMES = 1102 };
    // Classic tables 1 to 4: print switch, saw-timber unit, pulpwood unit.
    static constexpr std::array<int, 4> kPrintTableIds{1060, 1063, 1072, 1075};
    static constexpr std::array<int, 4> kSawUnitIds{1061, 1064, 1073, 1076};
    static constexpr std::array<int, 4> kPulpUnitIds{1062, 1065, 1074, 1077};

    explicit CStratifyOptions(QWidget* parent = nullptr);

    // In and out: the options in their stored form (the log length class
    // width in feet).
    StratifyOptionSet m_options;
    // "Select Volumes to Print": edits the mask with the suppression state;
    // true on OK. Empty: the button does nothing.
    std::function<bool(std::uint32_t& mask, int suppressUs)> selectVolumes;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnEachStratumClicked();

    std::array<int, kStratifyFieldCount> m_values{};
    float m_logWidth = 16.0f;  // shown units inside the dialog
    int m_dbhLimit;
    float m_logWidthLimit;
};

class CStratifyGrowthOptions : public CDialog {
public:
    enum { IDD = 139, IDC_GROWTH_TYPE = 1936, IDC_YEARS = 1186, IDC_END_YEAR = 1937, IDC_BACKWARDS = 1605 };
    explicit CStratifyGrowthOptions(QWidget* parent = nullptr);

    int m_type = 0;
    int m_years = 5;
    int m_endYear = 2020;
    int m_backwards = 0;

    // The four options to and from the program's option set.
    void CopyFrom(const StratifyOptionSet& options);
    void CopyTo(StratifyOptionSet& options) const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

class CAutoStratify : public CDialog {
public:
    enum { IDD = 390, IDC_SPLIT_DOCUMENTS = 2043, IDC_DOCUMENT_PER_STRATUM = 2044, IDC_TRACT_AREA = 1957 };
    explicit CAutoStratify(QWidget* parent = nullptr);

    int m_choice = 0;  // 0 split documents into their strata, 1 one stratum per document
    int m_useTractArea = 1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

std::unique_ptr<IStratifyOptions> MakeStratifyOptions();
std::unique_ptr<IStratifyGrowthOptions> MakeStratifyGrowthOptions();
