#pragma once
// What a compilation's text report prints: "Output, Display, and Computation
// Options" (the report options with the display and computation settings),
// "Report settings" (the report options with the log distribution table)
// and "Select volume variables to print", the check-box grid both open to
// edit the volumes-to-print mask.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/QuietMessageBox.h"
#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/commands/dialogs/OptionDialogs.h"

class CSpreadGrid;

// Cords and the three board-foot rules, which a metric user rarely prints.
inline constexpr std::uint32_t kEnglishVolumeUnitsMask = 0x23c40u;
bool IsEnglishVolumeUnit(int variable);

// The stand table dbh limits as the report option dialogs show them: an
// unusable pair is brought back to a sensible English or metric range.
void CorrectStandTableDbhLimits(int& minDbh, int& maxDbh, bool metric, int upperLimit);

// The table choices checked before a report option dialog closes.
struct StandTableChoice {
    int classicTotalVolumes = 0;     // 1088
    int classicUnitAreaVolumes = 0;  // 1102
    std::array<std::int32_t, 4> printTable{};
    int minDbh = 0;
    int maxDbh = 0;
    int classWidthIndex = 0;
    int composite = 0;
    int oddMidpoints = 0;
};
// The refusal message (empty when the choice is fine) and the control that
// gets the focus (0: none). The two dialogs word the class-width refusal
// differently, so the caller gives it.
std::string CheckStandTableChoice(const StandTableChoice& choice, const std::string& classWidthMessage,
                                  int& focusId);

class CVolumesToPrint : public CDialog {
public:
    static constexpr int kGridId = 1001;
    static constexpr int kOkId = 1000;

    explicit CVolumesToPrint(QWidget* parent = nullptr);

    std::uint32_t m_mask = 0;
    int m_suppressEnglish = 0;

    SpreadOCX_To_DLL& Grid() { return m_grid; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {}

private:
    void OnOkButton();

    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
};

// The values of the output options dialog are those the document command
// exchanges (IOutDlg); the dialog edits a copy.
struct OutDlgValues : IOutDlg {
    int DoModal() override { return static_cast<int>(IDCANCEL); }
};

class COutDlg : public CDialog {
public:
    enum : int {
        kCharsPerUnit = 1093, kNewInterface = 1092, kOnePageExecSum = 1098, kSuppressExecSum = 1529,
        kSubmerch = 1606, kCullTables = 1646, kUnitAreaGrade = 1562, kTotalTractGrade = 1563,
        kTreeLengths = 1651, kSiteIndex = 1593, kReproduction = 1592, kTallyOnNew = 1652, kTallyOnEdit = 1653,
        kTallyClassWidth = 1715, kComposite = 1642, kMinDbh = 1641, kMaxDbh = 1640, kClassWidth = 1639,
        kOddMidpoints = 1786, kUseHm = 1801, kNoMarginal = 1830, kSouthernDoyle = 1806, kTotalBa = 1708,
        kAboveStump = 1923, kTrim = 1859, kConvention = 1693, kOddBound = 1778, kEvenBound = 1779,
        kLogsToFeet = 1709, kAutoCustomInfo = 1780, kVolumes = 1548, kAdvancedTally = 1864,
        kErrorSuppression = 1094, kSampErrorSuppression = 1096, kSampSizeSuppression = 1099,
        kRawStatsSuppression = 1100, kMerSpecSuppression = 1095, kEmptyDbhClsSuppression = 1097,
    };
    static constexpr std::array<int, 4> kSheetStyleIds{1087, 1089, 1090, 1091};
    static constexpr std::array<int, 4> kClassicStyleIds{1088, 1102, 1101, 1103};
    static constexpr std::array<int, 4> kSawUnitIds{1061, 1064, 1073, 1076};
    static constexpr std::array<int, 4> kPulpUnitIds{1062, 1065, 1074, 1077};
    static constexpr std::array<int, 4> kPrintTableIds{1060, 1063, 1072, 1075};

    explicit COutDlg(QWidget* parent = nullptr);

    OutDlgValues m;
    int m_upperDbhLimit;

    // The two buttons' dialogs; tests replace them.
    std::function<int(CVolumesToPrint&)> runVolumes;
    std::function<void()> runAdvancedTally;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void ApplyEnabling();
    void OnConventionChosen();
};

struct NewOutDlgValues : INewOutDlg {
    int DoModal() override { return static_cast<int>(IDCANCEL); }
};

class CNewOutDlg : public CDialog {
public:
    enum : int { kLogWidth = 1889, kHalfLogs = 1888, kLogTable = 1890, kRegression = 1885 };

    explicit CNewOutDlg(QWidget* parent = nullptr);

    NewOutDlgValues m;
    int m_upperDbhLimit;
    float m_upperLogWidth;

    std::function<int(CVolumesToPrint&)> runVolumes;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
};

// The factories of the document commands' dialogs, and their installation.
std::unique_ptr<IOutDlg> MakeOutDlg();
std::unique_ptr<INewOutDlg> MakeNewOutDlg();
void InstallOutputOptionsDialogs(bool on);
