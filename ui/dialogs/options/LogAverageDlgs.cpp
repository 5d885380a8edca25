#include "ui/dialogs/options/LogAverageDlgs.h"

#include <QApplication>
#include <QComboBox>

#include <cstdio>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/settings/MainFrameSettings.h"
#include "document/model/QuorvelDoc.h"
#include "platform/ModuleLoader.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadSheet.h"
#include "reports/TreeAverageTable.h"

namespace {

// Stored pulpwood choice (full list) to the list without cords, and back.
int ShortPulpwood(int stored) { return stored <= 1 ? 0 : stored - 1; }
int FullPulpwood(int shown) { return shown <= 0 ? 0 : shown + 1; }
// Stored sawlog choice (full list) to the list without board feet and cords.
int ShortSawlog(int stored) { return stored <= 4 ? 0 : stored - 4; }
int FullSawlog(int shown) { return shown <= 0 ? 3 : shown + 4; }

std::vector<std::string> Numbers(int count) {
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) items.push_back(std::to_string(i));
    return items;
}

}  // namespace

// ---- setup ----

std::vector<std::string> CLogAverageSetup::SawlogUnitNames() {
    return {"International -1/4\" Mbf", "Doyle Mbf", "Scribner Mbf", "Green tons ( o.b. )", "Cords", "Cunits",
            "Cubic volume ( i.b. )", "Cubic volume ( o.b. )"};
}

std::vector<std::string> CLogAverageSetup::PulpwoodUnitNames() {
    return {"Green tons ( o.b. )", "Cords", "Cunits", "Cubic volume ( i.b. )", "Cubic volume ( o.b. )"};
}

CLogAverageSetup::CLogAverageSetup(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Tree/Log average volume procedure setup");
    AddCheck(IDC_BY_PRODUCT, "Do log average volumes by product class", 7, 7, 200, 10);
    AddCheck(IDC_SEPARATE_STANDING, "Separate standing pulpwood from topwood pulpwood", 7, 19, 200, 10);
    AddCheck(IDC_BY_DBH, "Do log average by dbh class", 7, 31, 200, 10);

    AddGroupBox(-1, "Volume units", 7, 45, 200, 44);
    AddLabel(-1, "Pulpwood...............", 12, 57, 80, 10);
    AddCombo(IDC_PULPWOOD_UNITS, 95, 55, 105, 12);
    AddLabel(-1, "All sawlog products", 12, 72, 80, 10);
    AddCombo(IDC_SAWLOG_UNITS, 95, 70, 105, 12);

    AddGroupBox(-1, "By product volume units", 7, 93, 200, 74);
    const char* labels[4] = {"Pulpwood...............", "Chip'n saw..............", "Peeler.....................",
                             "Sawlog...................."};
    for (int k = 0; k < 4; ++k) {
        AddLabel(-1, labels[k], 12, 105 + 15 * k, 80, 10);
        AddCombo(IDC_PRODUCT_PULPWOOD + k, 95, 103 + 15 * k, 105, 12);
    }
    AddCheck(IDC_TOP_PULPWOOD,
             "Aggregate all top pulpwood from the products Chip and Saw, Peeler, and Sawlog into a catch all Top PW "
             "column",
             7, 171, 200, 20);
    AddCheck(IDC_CONTRACTOR_COUNTS,
             "Use contractor counts by product. Otherwise, allocate total tree count proportional to cruise sample "
             "trree count.",
             7, 193, 200, 20);
    AddGroupBox(-1, "Output file", 7, 216, 200, 56);
    AddRadio(IDC_FILE_COMMA, "Comma delimited text file", 12, 227, 180, 10, true);
    AddRadio(IDC_FILE_SPACE, "Space delimited text file", 12, 238, 180, 10);
    AddRadio(IDC_FILE_TAB, "Tab delimited text file", 12, 249, 180, 10);
    AddRadio(IDC_FILE_WORKBOOK, "Microsoft Excel workbook (.xlsx) file", 12, 260, 180, 10);

    AddLabel(-1, "Minimum dbh class", 215, 9, 80, 10);
    AddCombo(IDC_MIN_CLASS, 300, 7, 50, 12);
    AddLabel(-1, "Maximum dbh class", 215, 24, 80, 10);
    AddCombo(IDC_MAX_CLASS, 300, 22, 50, 12);
    AddLabel(-1, "Dbh class width", 215, 39, 80, 10);
    AddCombo(IDC_CLASS_WIDTH, 300, 37, 50, 12);
    // One caption for the odd (upper) and the even (lower) roundup list.
    AddLabel(-1, "Odd/Even dbh class roundup on decimal", 215, 54, 80, 32);
    AddCombo(IDC_ODD_ROUNDUP, 300, 54, 50, 12);
    AddCombo(IDC_EVEN_ROUNDUP, 300, 74, 50, 12);
    SetListItems(IDC_ODD_ROUNDUP, {"0.6", "0.5", "0.7", "0.8", "0.9", "0.4", "0.3", "0.2", "0.1", "0.0"});
    SetListItems(IDC_EVEN_ROUNDUP, {"0.1", "0.0", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"});
    AddCheck(IDC_ODD_MIDPOINTS, "Make two even unit dbh class midpoints odd numbers", 215, 95, 170, 10);
    AddCheck(IDC_OVERRIDE,
             "Override dbh class width, and roundup setting attached to qvd docs by the settings in this dialog", 215,
             107, 170, 20);
    AddCheck(IDC_AGGREGATE_BELOW, "Aggreagate volume in classes less than min dbh into the min class", 215, 129, 170,
             20);
    AddCheck(IDC_AGGREGATE_ABOVE, "Aggreagate volume in classes greater than max dbh into the max class", 215, 151,
             170, 20);
    AddCheck(IDC_ALL_CLASSES, "Add a all dbh class log average line", 215, 173, 170, 10);
    AddCheck(IDC_NO_ZERO, "Do not output zero volume dbh classes", 215, 185, 170, 10);
    AddCheck(IDC_ESTIMATE, "Estimate missing volumes between the observed min, and max dbh", 215, 197, 170, 20);
    AddCheck(IDC_TALLY_WEIGHTED,
             "For the complete Excel export, use 100% tally weighted aggregated tree volume means. The default is to "
             "use cruise TPA weighted means. All other export use TPA weighted means.",
             215, 219, 170, 30);
    AddCheck(IDC_SMOOTH, "Smooth volumes with a frequency weighted dbh squared independent variable regression", 215,
             251, 170, 20);
    AddButton(IDC_OK, "OK", 250, 276, 50, 14, true);
    AddButton(IDC_CANCEL, "Cancel", 305, 276, 50, 14);
    EnableItem(IDC_TALLY_WEIGHTED, false);
    resize(MapDialogRect(0, 0, 395, 297).size());

    OnClicked(IDC_BY_PRODUCT, [this] {
        m_byProductClass = GetCheck(IDC_BY_PRODUCT);
        EnableControls();
    });
    OnClicked(IDC_BY_DBH, [this] {
        m_byDbhClass = GetCheck(IDC_BY_DBH);
        EnableControls();
    });
    auto revalidate = [this] {
        if (!UpdateData(true)) return;
        ValidateDbhClassRange();
    };
    OnSelectionEnded(IDC_MIN_CLASS, revalidate);
    OnSelectionEnded(IDC_MAX_CLASS, revalidate);
    OnClicked(IDC_ODD_MIDPOINTS, revalidate);
    OnClicked(IDC_OK, [this] { OnOkButton(); });
    OnClicked(IDC_CANCEL, [this] { EndDialog(IDCANCEL); });
}

CLogAverageSetup::~CLogAverageSetup() = default;

void CLogAverageSetup::FromOptions(const LogAverageOptionSet& o) {
    m_pulpwoodProductUnits = o.PulpwoodProductUnits;
    m_chipNSawUnits = o.ChipNSawUnits;
    m_peelerUnits = o.PeelerUnits;
    m_sawlogUnits = o.SawlogUnits;
    m_pulpwoodUnits = o.PulpwoodUnits;
    m_allSawlogUnits = o.AllSawlogUnits;
    m_outputFileType = o.OutputFileType;
    m_byDbhClass = o.ByDbhClass;
    m_byProductClass = o.ByProductClass;
    m_allClassesLine = o.AllClassesLine;
    m_minClass = o.MinDbhClassIndex;
    m_maxClass = o.MaxDbhClassIndex;
    m_separateStanding = o.SeparateTopwoodPulpwood;
    m_aggregateAbove = o.AggregateAboveMax;
    m_aggregateBelow = o.AggregateBelowMin;
    m_noZeroClasses = o.SkipZeroVolumeClasses;
    m_reserved16 = o.ProcedureOption16;
    m_reserved17 = o.ProcedureOption17;
    m_topPulpwood = o.AggregateTopPulpwood;
    m_smoothing = o.SmoothVolumes;
    m_estimating = o.EstimateMissingVolumes;
    m_oddRoundup = o.OddRoundupIndex;
    m_evenRoundup = o.EvenRoundupIndex;
    m_classWidth = o.DbhClassWidthIndex;
    m_oddMidpoints = o.OddTwoUnitMidpoints;
    m_override = o.OverrideDocumentClassSettings;
    m_contractorCounts = o.UseContractorCounts;
}

void CLogAverageSetup::ToOptions(LogAverageOptionSet& o) const {
    auto byte = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
    o.PulpwoodProductUnits = byte(m_pulpwoodProductUnits);
    o.ChipNSawUnits = byte(m_chipNSawUnits);
    o.PeelerUnits = byte(m_peelerUnits);
    o.SawlogUnits = byte(m_sawlogUnits);
    o.PulpwoodUnits = byte(m_pulpwoodUnits);
    o.AllSawlogUnits = byte(m_allSawlogUnits);
    o.OutputFileType = byte(m_outputFileType);
    o.ByDbhClass = byte(m_byDbhClass);
    o.ByProductClass = byte(m_byProductClass);
    o.AllClassesLine = byte(m_allClassesLine);
    o.MinDbhClassIndex = byte(m_minClass);
    o.MaxDbhClassIndex = byte(m_maxClass);
    o.SeparateTopwoodPulpwood = byte(m_separateStanding);
    o.AggregateAboveMax = byte(m_aggregateAbove);
    o.AggregateBelowMin = byte(m_aggregateBelow);
    o.SkipZeroVolumeClasses = byte(m_noZeroClasses);
    o.ProcedureOption16 = byte(m_reserved16);
    o.ProcedureOption17 = byte(m_reserved17);
    o.AggregateTopPulpwood = byte(m_topPulpwood);
    o.SmoothVolumes = byte(m_smoothing);
    o.EstimateMissingVolumes = byte(m_estimating);
    o.OddRoundupIndex = byte(m_oddRoundup);
    o.EvenRoundupIndex = byte(m_evenRoundup);
    o.DbhClassWidthIndex = byte(m_classWidth);
    o.OddTwoUnitMidpoints = byte(m_oddMidpoints);
    o.OverrideDocumentClassSettings = byte(m_override);
    o.UseContractorCounts = byte(m_contractorCounts);
}

bool CLogAverageSetup::OnInitDialog() {
    metric_ = MeasurementSystem == 1;
    if (metric_) {
        SetListItems(IDC_CLASS_WIDTH, {"One", "Two", "Three", "Four", "Five"});
    } else {
        SetListItems(IDC_CLASS_WIDTH, {"One", "Two"});
        if (m_classWidth == 2) m_classWidth = 0;
        else if (m_classWidth >= 3) m_classWidth = 1;
    }
    const int bound = metric_ ? 130 : 50;
    if (m_maxClass > bound - 1) m_maxClass = bound - 1;
    if (m_minClass > m_maxClass) m_minClass = m_maxClass;

    shortUnits_ = SuppressEnglishVUs != 0;
    std::vector<std::string> pulpwood = PulpwoodUnitNames();
    std::vector<std::string> sawlog = SawlogUnitNames();
    if (shortUnits_) {
        pulpwood.erase(pulpwood.begin() + 1);            // cords
        sawlog.erase(sawlog.begin(), sawlog.begin() + 3);  // the board-foot rules
        sawlog.erase(sawlog.begin() + 1);                  // cords
        m_pulpwoodUnits = ShortPulpwood(m_pulpwoodUnits);
        m_pulpwoodProductUnits = ShortPulpwood(m_pulpwoodProductUnits);
        m_allSawlogUnits = ShortSawlog(m_allSawlogUnits);
        m_chipNSawUnits = ShortSawlog(m_chipNSawUnits);
        m_peelerUnits = ShortSawlog(m_peelerUnits);
        m_sawlogUnits = ShortSawlog(m_sawlogUnits);
    }
    SetListItems(IDC_PULPWOOD_UNITS, pulpwood);
    SetListItems(IDC_PRODUCT_PULPWOOD, pulpwood);
    for (int id : {IDC_SAWLOG_UNITS, IDC_PRODUCT_CHIPNSAW, IDC_PRODUCT_PEELER, IDC_PRODUCT_SAWLOG})
        SetListItems(id, sawlog);
    SetListItems(IDC_MIN_CLASS, Numbers(bound));
    SetListItems(IDC_MAX_CLASS, Numbers(bound));
    EnableControls();
    UpdateData(false);
    return true;
}

void CLogAverageSetup::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(IDC_PRODUCT_CHIPNSAW, m_chipNSawUnits);
    dx.ComboIndex(IDC_PRODUCT_PEELER, m_peelerUnits);
    dx.ComboIndex(IDC_PRODUCT_PULPWOOD, m_pulpwoodProductUnits);
    dx.ComboIndex(IDC_PRODUCT_SAWLOG, m_sawlogUnits);
    dx.Radio(IDC_FILE_COMMA, m_outputFileType);
    dx.ComboIndex(IDC_PULPWOOD_UNITS, m_pulpwoodUnits);
    dx.ComboIndex(IDC_SAWLOG_UNITS, m_allSawlogUnits);
    dx.Check(IDC_BY_DBH, m_byDbhClass);
    dx.Check(IDC_BY_PRODUCT, m_byProductClass);
    dx.Check(IDC_ALL_CLASSES, m_allClassesLine);
    dx.ComboIndex(IDC_MAX_CLASS, m_maxClass);
    dx.ComboIndex(IDC_MIN_CLASS, m_minClass);
    dx.Check(IDC_SEPARATE_STANDING, m_separateStanding);
    dx.Check(IDC_AGGREGATE_ABOVE, m_aggregateAbove);
    dx.Check(IDC_AGGREGATE_BELOW, m_aggregateBelow);
    dx.Check(IDC_NO_ZERO, m_noZeroClasses);
    dx.Check(IDC_TOP_PULPWOOD, m_topPulpwood);
    dx.Check(IDC_SMOOTH, m_smoothing);
    dx.Check(IDC_ESTIMATE, m_estimating);
    dx.Check(IDC_TALLY_WEIGHTED, m_tallyWeighted);
    dx.ComboIndex(IDC_CLASS_WIDTH, m_classWidth);
    dx.ComboIndex(IDC_ODD_ROUNDUP, m_oddRoundup);
    dx.ComboIndex(IDC_EVEN_ROUNDUP, m_evenRoundup);
    dx.Check(IDC_ODD_MIDPOINTS, m_oddMidpoints);
    dx.Check(IDC_OVERRIDE, m_override);
    dx.Check(IDC_CONTRACTOR_COUNTS, m_contractorCounts);
}

void CLogAverageSetup::EnableControls() {
    EnableItem(IDC_SEPARATE_STANDING, false);
    EnableItems({IDC_MIN_CLASS, IDC_MAX_CLASS, IDC_AGGREGATE_BELOW, IDC_AGGREGATE_ABOVE, IDC_ALL_CLASSES, IDC_NO_ZERO,
                 IDC_ESTIMATE, IDC_TALLY_WEIGHTED, IDC_CLASS_WIDTH, IDC_ODD_ROUNDUP, IDC_EVEN_ROUNDUP,
                 IDC_ODD_MIDPOINTS, IDC_OVERRIDE},
                m_byDbhClass != 0);
    const bool byProduct = m_byProductClass != 0;
    EnableItems({IDC_PRODUCT_PULPWOOD, IDC_PRODUCT_CHIPNSAW, IDC_PRODUCT_PEELER, IDC_PRODUCT_SAWLOG, IDC_TOP_PULPWOOD},
                byProduct);
    EnableItems({IDC_PULPWOOD_UNITS, IDC_SAWLOG_UNITS}, !byProduct);
}

bool CLogAverageSetup::ValidateDbhClassRange() {
    const int lo = m_minClass, hi = m_maxClass;
    const char* message = nullptr;
    if (hi - lo <= 1) {
        message = kMsgClassRangeTooNarrow;
    } else if (m_classWidth == 1 || m_classWidth == 3) {
        // Index i is class i + 1: odd classes sit at even indexes.
        if (m_oddMidpoints != 0) {
            if (lo % 2 != 0 || hi % 2 != 0) message = kMsgClassRangeOdd;
        } else if (lo % 2 == 0 || hi % 2 == 0) {
            message = kMsgClassRangeEven;
        }
    }
    if (message == nullptr) return true;
    QuietMessageBox(message);
    FocusItem(IDC_MIN_CLASS);
    return false;
}

void CLogAverageSetup::OnOkButton() {
    if (!UpdateData(true)) return;
    if (!ValidateDbhClassRange()) return;
    if (shortUnits_) {
        m_pulpwoodUnits = FullPulpwood(m_pulpwoodUnits);
        m_pulpwoodProductUnits = FullPulpwood(m_pulpwoodProductUnits);
        m_allSawlogUnits = FullSawlog(m_allSawlogUnits);
        m_chipNSawUnits = FullSawlog(m_chipNSawUnits);
        m_peelerUnits = FullSawlog(m_peelerUnits);
        m_sawlogUnits = FullSawlog(m_sawlogUnits);
        shortUnits_ = false;
    }
    EndDialog(IDOK);
}

// ---- the table ----

std::vector<std::string> TreeAverageHeadings(char kind) {
    std::vector<std::string> h = {"Species", "Dbh"};
    switch (kind) {
    case 'A': h.insert(h.end(), {"Standing Tree PW", "Pulpwood in Tops", "C&S/TT SW", "Peeler SW", "Sawlog SW"}); break;
    case 'B': h.insert(h.end(), {"Standing + Top PW", "C&S/TT SW", "Peeler SW", "Sawlog SW"}); break;
    case 'C':
        h.insert(h.end(), {"Standing Tree PW", "C&S/TT PW", "C&S/TT SW", "Peeler PW", "Peeler SW", "Sawlog PW",
                           "Sawlog SW"});
        break;
    case 'D': h.insert(h.end(), {"Standing Tree PW", "Sawlog PW", "Sawlog SW"}); break;
    default: h.insert(h.end(), {"Standing + Top PW", "Sawlog SW"}); break;
    }
    if (kind == 'A' || kind == 'B' || kind == 'C')
        h.insert(h.end(), {"Pulpwood Tally", "C&S/TT Tally", "Peeler Tally", "Sawlog Tally", "Pulpwood TPUA",
                           "C&S/TT TPUA", "Peeler TPUA", "Sawlog TPUA"});
    else
        h.insert(h.end(), {"Pulpwood Tally", "Sawlog Tally", "Pulpwood TPUA", "Sawlog TPUA"});
    return h;
}

CLogAverageSSTable::CLogAverageSSTable(TreeAverageTable& table, const LogAverageOptionSet& options,
                                       const std::string& documentPath, QWidget* parent)
    : CDialog(IDD, parent), table_(table), options_(options), documentPath_(documentPath) {
    setWindowTitle("Tree averages");
    gridControl_ = new CSpreadGrid;
    AddControl(IDC_GRID, gridControl_);
    gridControl_->setGeometry(MapDialogRect(7, 7, 520, 200));
    AddLabel(-1, "File type", 7, 214, 40, 10);
    AddCombo(IDC_FILE_TYPE, 50, 212, 110, 12);
    SetListItems(IDC_FILE_TYPE,
                 {"Comma delimted text", "Space delimited text", "Tab delimited text", "Microsoft Excel workbook"});
    AddCheck(IDC_SAVE_HEADERS, "Save column headers with data in text files", 170, 213, 170, 10);
    AddButton(IDC_SAVE, "Save table to the specified  file type", 7, 230, 150, 14);
    AddButton(IDC_EXPORT, "Export to Excel", 162, 230, 80, 14);
    AddButton(IDC_COMPLETE_EXPORT, "Do complete export to Excel", 247, 230, 110, 14);
    AddButton(IDC_OK, "OK", 417, 230, 50, 14, true);
    AddButton(IDC_CANCEL, "Cancel", 472, 230, 50, 14);
    resize(MapDialogRect(0, 0, 534, 252).size());
    OnSelectionEnded(IDC_FILE_TYPE, [this] { OnFileTypeChanged(); });
    OnClicked(IDC_SAVE_HEADERS, [this] {
        m_saveHeaders = GetCheck(IDC_SAVE_HEADERS);
        FillGrid();
    });
    OnClicked(IDC_SAVE, [this] { OnSaveTable(); });
    OnClicked(IDC_EXPORT, [this] { ExportToWorkbook(0); });
    OnClicked(IDC_COMPLETE_EXPORT, [this] { ExportToWorkbook(1); });
    OnClicked(IDC_OK, [this] { EndDialog(IDOK); });
    OnClicked(IDC_CANCEL, [this] { EndDialog(IDCANCEL); });

    // The document's path without its extension, then "_LTA.".
    const std::size_t slash = documentPath_.find_last_of("/\\");
    const std::size_t dot = documentPath_.rfind('.');
    const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    baseName_ = (hasDot ? documentPath_.substr(0, dot) : std::string()) + "_LTA.";
}

CLogAverageSSTable::~CLogAverageSSTable() = default;

std::string CLogAverageSSTable::DefaultPath() const { return baseName_ + (m_fileType == 3 ? "xlsx" : "txt"); }

bool CLogAverageSSTable::OnInitDialog() {
    LoadGridLayoutFile(gridControl_, GridLayoutFilePath("IDD_LOG_AVERAGE_SS_TABLE.ss6"));
    grid_.AttachControl(gridControl_);
    m_fileType = options_.OutputFileType <= 3 ? options_.OutputFileType : 0;
    static_cast<QComboBox*>(GetDlgItem(IDC_FILE_TYPE))->setCurrentIndex(m_fileType);
    SetCheck(IDC_SAVE_HEADERS, m_saveHeaders);
    EnableItem(IDC_COMPLETE_EXPORT, options_.ByDbhClass != 0);
    FillGrid();
    setWindowTitle(QString::fromStdString(DefaultPath()));
    return true;
}

void CLogAverageSSTable::FillGrid() {
    const bool byDbh = options_.ByDbhClass != 0;
    const std::vector<TreeAverageRow> rows = table_.Rows(byDbh ? 0 : 1);
    headings_ = TreeAverageHeadings(table_.LayoutKind());
    const int columns = static_cast<int>(headings_.size());
    const int volumes = table_.VolumeColumns(1);
    const int header = m_saveHeaders ? 1 : 0;
    grid_.SetMaxCols(columns);
    grid_.SetMaxRows(std::max<int>(1, static_cast<int>(rows.size())) + header);
    for (int c = 1; c <= columns; ++c) {
        grid_.SetCellTextAt(c, 0, headings_[static_cast<std::size_t>(c - 1)]);
        if (header) {
            grid_.SetCol(c);
            grid_.SetRow(1);
            grid_.SetEditCell(25);
            grid_.SetText(headings_[static_cast<std::size_t>(c - 1)]);
        }
    }
    grid_.SetCol(2);
    grid_.SetRow(-1);
    grid_.SetColHidden(byDbh ? 0 : 1);
    // The number cells read their text with a decimal point.
    CNumericLocaleScope numbers;
    char text[64];
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r) + 1 + header;
        grid_.SetCellTextAt(1, row, rows[r].Group);
        grid_.SetCellTextAt(2, row, byDbh ? std::to_string(rows[r].ClassNumber) : std::string());
        for (int v = 0; v < static_cast<int>(rows[r].Values.size()) && v + 3 <= columns; ++v) {
            const bool tally = v >= volumes && v < volumes + table_.Products(1);
            grid_.SetCol(v + 3);
            grid_.SetRow(row);
            grid_.SetCellTypeByKind(kCellNumberDecimals, nullptr, 64, 0, 99999999999999.0, -99999999999999.0,
                                    tally ? 0 : 5);
            std::snprintf(text, sizeof text, tally ? "%.0lf" : "%.5lf", rows[r].Values[static_cast<std::size_t>(v)]);
            grid_.SetText(text);
        }
    }
}

void CLogAverageSSTable::OnFileTypeChanged() {
    m_fileType = static_cast<QComboBox*>(GetDlgItem(IDC_FILE_TYPE))->currentIndex();
    setWindowTitle(QString::fromStdString(DefaultPath()));
}

bool CLogAverageSSTable::OnSaveTable() {
    const std::string path = windowTitle().toStdString();
    SSBOOL ok = 0;
    UserFileResult written;
    if (m_fileType == 3) {
        // The workbook's first row is always the headings: the kept heading
        // row of the table goes out of the grid while it is written, or the
        // sheet would show it twice.
        const bool headingRow = m_saveHeaders != 0;
        if (headingRow) {
            grid_.DeleteRows(1, 1);
            grid_.SetMaxRows(grid_.GetMaxRows() - 1);
        }
        ok = grid_.ExportToExcel(path, "Tree Average", "");
        if (headingRow) FillGrid();
    } else {
        const char* delimiter = m_fileType == 0 ? "," : m_fileType == 1 ? " " : "\t";
        // The headings, when kept, are the grid's first row: no caption line.
        ok = SSExportToTextFileAs(grid_.GridWindow(), UserFileWriter::TreeAverages, path.c_str(), "\"", delimiter,
                                  "\r\n", SS_EXPORT_FORMATTED, "", &written);
    }
    if (ok)
        QuietMessageBox(std::string(kMsgTreeAverageSaved) + path);
    else if (m_fileType == 3)
        QuietMessageBox(kMsgTreeAverageNotSaved);
    else
        ShowWriteFailure(written, kMsgTreeAverageNotSaved, kMsgTreeAverageNotSaved);
    return ok != 0;
}

void CLogAverageSSTable::ExportToWorkbook(int kind, const std::string& module) {
    void* handle = LoadModuleByName(module);
    if (handle == nullptr) return;
    const bool byDbh = options_.ByDbhClass != 0;
    std::vector<std::string> headings = headings_;
    headings.resize(40);
    const std::string program = ProgramFolder + "/Quorvel";
    if (kind == 0) {
        using Entry = void (*)(std::FILE*, int, int, int, int, const std::string*, const char*, const char*);
        if (auto entry = reinterpret_cast<Entry>(GetModuleEntry(handle, "QVLogAverageToExcelExport"))) {
            const int file = byDbh ? 0 : 1;
            entry(table_.ScratchFile(file), table_.VolumeColumns(1) + 2, static_cast<int>(table_.Rows(file).size()),
                  table_.Products(1), byDbh ? 1 : 0, headings.data(), program.c_str(), documentPath_.c_str());
        }
    } else {
        using Entry = void (*)(std::FILE*, std::FILE*, int, int, int, int, double, const std::uint8_t*, int, int,
                               const char*, const char*, void*);
        const bool byProduct = options_.ByProductClass != 0;
        const int first = byProduct ? 2 : 4;
        const std::uint8_t units[4] = {
            byProduct ? options_.PulpwoodProductUnits : options_.PulpwoodUnits,
            byProduct ? options_.ChipNSawUnits : options_.AllSawlogUnits,
            options_.PeelerUnits,
            options_.SawlogUnits,
        };
        const char* name = byProduct ? "QVLogAverageToExcelExportCP" : "QVLogAverageToExcelExportCPSHT";
        if (auto entry = reinterpret_cast<Entry>(GetModuleEntry(handle, name))) {
            entry(table_.ScratchFile(first), table_.ScratchFile(first + 1),
                  static_cast<int>(table_.Rows(first).size()), static_cast<int>(table_.Rows(first + 1).size()),
                  table_.MinClass() + 1, table_.MaxClass() + 1, table_.LandArea, units, options_.WorkbookOption21,
                  options_.UseContractorCounts, program.c_str(), documentPath_.c_str(), nullptr);
        }
    }
    FreeModule(handle);
}

int RunLogAverageSetup(CMainFrameSettings& settings, CQuorvelDoc* doc) {
    CLogAverageSetup dialog(QApplication::activeWindow());
    dialog.FromOptions(settings.LogAverageOptions);
    const int result = dialog.DoModal();
    if (result == IDOK) {
        dialog.ToOptions(settings.LogAverageOptions);
        settings.SaveLogAverageOptions();
        if (doc != nullptr) doc->SetModifiedFlag(true);
    }
    return result;
}

void ShowTreeAverages(TreeAverageTable& table, const LogAverageOptionSet& options, const std::string& documentPath) {
    CLogAverageSSTable dialog(table, options, documentPath, QApplication::activeWindow());
    dialog.DoModal();
}
