#pragma once
// The tree (log) average dialogs: "Tree/Log average volume procedure setup"
// edits the 28 tree average options; "Tree averages" lists the rows a run
// wrote, saves them as delimited text or a workbook through the grid, and
// hands them to the outside workbook module.
#include <array>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/MainFrameLink.h"

class CSpreadGrid;
class TreeAverageTable;

inline constexpr const char* kMsgClassRangeTooNarrow =
    "Minmum dbh class must be less than the maximum dbh class by at least two units.";
inline constexpr const char* kMsgClassRangeOdd = "Minimum, and Maximum dbh must be odd for odd dbh classes.";
inline constexpr const char* kMsgClassRangeEven = "Minimum, and Maximum dbh must be even for even dbh classes.";
inline constexpr const char* kMsgTreeAverageSaved = "The path to the tree average file is ";
inline constexpr const char* kMsgTreeAverageNotSaved = "The tree average file could not be created.";
inline constexpr const char* kTreeAverageModule = "QVLogAverageToExcelExportPro_x64.dll";

class CLogAverageSetup : public CDialog {
public:
    enum {
        IDD = 243,
        IDC_BY_PRODUCT = 1741, IDC_SEPARATE_STANDING = 1748, IDC_BY_DBH = 1749,
        IDC_PULPWOOD_UNITS = 1758, IDC_SAWLOG_UNITS = 1759,
        IDC_PRODUCT_PULPWOOD = 1760, IDC_PRODUCT_CHIPNSAW = 1761, IDC_PRODUCT_PEELER = 1762, IDC_PRODUCT_SAWLOG = 1763,
        IDC_TOP_PULPWOOD = 1771, IDC_CONTRACTOR_COUNTS = 1790,
        IDC_FILE_COMMA = 1754, IDC_FILE_SPACE = 1755, IDC_FILE_TAB = 1756, IDC_FILE_WORKBOOK = 1757,
        IDC_MIN_CLASS = 1765, IDC_MAX_CLASS = 1766, IDC_CLASS_WIDTH = 1782, IDC_ODD_ROUNDUP = 1783,
        IDC_EVEN_ROUNDUP = 1784, IDC_ODD_MIDPOINTS = 1786, IDC_OVERRIDE = 1787,
        IDC_AGGREGATE_BELOW = 1750, IDC_AGGREGATE_ABOVE = 1751, IDC_ALL_CLASSES = 1752, IDC_NO_ZERO = 1768,
        IDC_ESTIMATE = 1775, IDC_TALLY_WEIGHTED = 1777, IDC_SMOOTH = 1774,
        IDC_OK = 1000, IDC_CANCEL = 1001,
    };

    explicit CLogAverageSetup(QWidget* parent = nullptr);
    ~CLogAverageSetup() override;

    // The options by position into the members, and back.
    void FromOptions(const LogAverageOptionSet& options);
    void ToOptions(LogAverageOptionSet& options) const;

    int m_chipNSawUnits = 0, m_peelerUnits = 0, m_pulpwoodProductUnits = 0, m_sawlogUnits = 0;
    int m_outputFileType = 0, m_pulpwoodUnits = 0, m_allSawlogUnits = 0;
    int m_byDbhClass = 0, m_byProductClass = 0, m_allClassesLine = 0;
    int m_maxClass = 0, m_minClass = 0;
    int m_separateStanding = 0, m_aggregateAbove = 0, m_aggregateBelow = 0, m_noZeroClasses = 0;
    int m_reserved16 = 0, m_reserved17 = 0;
    int m_topPulpwood = 0, m_smoothing = 0, m_estimating = 0, m_tallyWeighted = 0;
    int m_oddRoundup = 0, m_evenRoundup = 0, m_classWidth = 0, m_oddMidpoints = 0, m_override = 0;
    int m_contractorCounts = 0;

    void EnableControls();
    // Shows the message, focuses the minimum class and answers false when
    // the class range does not suit the class width.
    bool ValidateDbhClassRange();
    void OnOkButton();

    static std::vector<std::string> SawlogUnitNames();
    static std::vector<std::string> PulpwoodUnitNames();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    bool metric_ = false;
    bool shortUnits_ = false;
};

// The column headings of a row layout ('A' to 'E'): "Species", "Dbh", then
// the volume, tally and trees-per-unit-area headings.
std::vector<std::string> TreeAverageHeadings(char layoutKind);

class CLogAverageSSTable : public CDialog {
public:
    enum {
        IDD = 245, IDC_GRID = 1001, IDC_FILE_TYPE = 1769, IDC_SAVE_HEADERS = 1772, IDC_SAVE = 1770,
        IDC_EXPORT = 1773, IDC_COMPLETE_EXPORT = 1776, IDC_OK = 1647, IDC_CANCEL = 1648,
    };

    // table: the run's accumulator; documentPath names the default file.
    CLogAverageSSTable(TreeAverageTable& table, const LogAverageOptionSet& options, const std::string& documentPath,
                       QWidget* parent = nullptr);
    ~CLogAverageSSTable() override;

    int m_fileType = 0;
    int m_saveHeaders = 1;
    std::string BaseName() const { return baseName_; }
    std::string DefaultPath() const;
    const std::vector<std::string>& Headings() const { return headings_; }
    SpreadOCX_To_DLL& Grid() { return grid_; }

    void OnFileTypeChanged();
    // Saves to the window title's path; true when the file was written.
    bool OnSaveTable();
    // 0 "Export to Excel", 1 "Do complete export to Excel".
    void ExportToWorkbook(int kind, const std::string& module = kTreeAverageModule);
    void FillGrid();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    TreeAverageTable& table_;
    LogAverageOptionSet options_;
    std::string documentPath_;
    std::string baseName_;
    CSpreadGrid* gridControl_ = nullptr;
    SpreadOCX_To_DLL grid_;
    std::vector<std::string> headings_;
};

class CMainFrameSettings;
class CQuorvelDoc;

// "Log/Tree average setup": the main frame's options into the dialog and,
// on OK, back, saved, with the document marked modified. Returns the
// dialog's result.
int RunLogAverageSetup(CMainFrameSettings& settings, CQuorvelDoc* doc);
// The "Tree averages" dialog at the end of a run.
void ShowTreeAverages(TreeAverageTable& table, const LogAverageOptionSet& options, const std::string& documentPath);
