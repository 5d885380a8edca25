#include "ui/dialogs/options/OutputOptionsDlgs.h"
#include "document/commands/DocumentDialogs.h"

#include <QComboBox>

#include <vector>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/dialogs/entry/PaperTallySettingsDlg.h"
#include "ui/dialogs/plots/PlotInfoGridDlg.h"

namespace {

constexpr int kIdOk = static_cast<int>(IDOK);
constexpr int kMeanDbhVariable = 2;

const std::vector<std::string> kWidths = {"One", "Two", "Three", "Four", "Five"};
const std::vector<std::string> kSawUnits = {"Cv (o.b.)", "Cv (i.b.)", "Gr tons (o.b)", "Wt cords", "Int-1/4",
                                            "Doyle",     "Scribner",  "Trees",         "Basal Area"};
const std::vector<std::string> kPulpUnits = {"Cv (o.b.)", "Cv (i.b.)", "Gr tons (o.b)", "Wt cords", "Trees",
                                             "Basal Area"};
const std::vector<std::string> kTrimNames = {"Scrap", "Add to top pulpwood (PW)  category",
                                        "Keep in salwog  (SL) category", "Keep in SL  and add to top PW categories"};
const std::vector<std::string> kOddBounds = {"0.6", "0.5", "0.7", "0.8", "0.9", "0.4", "0.3", "0.2", "0.1", "0.0"};
const std::vector<std::string> kEvenBounds = {"0.1", "0.0", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"};

constexpr const char* kClassicNeedsTable =
    "If you opt to print a classic volume table, you must opt to print at least on of the four tables.";
constexpr const char* kMustBeEven = "Minimum, and Maximum dbh must be even for even dbh classes.";
constexpr const char* kMustBeOdd = "Minimum, and Maximum dbh must be odd for odd dbh classes.";
constexpr const char* kOutDlgWidthMessage =
    "Minmum dbh class must be less than the maximum dbh class by at two dbh class widths.";
constexpr const char* kConventionQuestion = "Changing the Special convention of a document is dangerous. Contine..";
constexpr const char* kTrimWarning =
    "Warning. Keeping trim cubic volume/weight/length in the sawlog category, and adding it to the top pulpwood "
    "category makes sawlog, and pulpwood cubic volume, weight, and length non-mutually exclusive.";
constexpr const char* kNoVolume = "At least one volume must be selected for printing.";

bool IsMetric() { return MeasurementSystem == 1; }

}  // namespace

bool IsEnglishVolumeUnit(int variable) {
    return variable >= 0 && variable < 32 && ((kEnglishVolumeUnitsMask >> variable) & 1u) != 0;
}

void CorrectStandTableDbhLimits(int& minDbh, int& maxDbh, bool metric, int upperLimit) {
    if (!metric) {
        if (maxDbh > 50 || maxDbh == 0) maxDbh = 50;
        if (minDbh == 0) minDbh = 4;
        if (maxDbh - minDbh < 2) maxDbh = minDbh + 2;
        if (maxDbh > 50) {
            maxDbh = 50;
            minDbh = 4;
        }
    } else if (minDbh == 0) {
        minDbh = 10;
    }
    if (maxDbh > upperLimit) maxDbh = upperLimit;
    if (minDbh > maxDbh) minDbh = maxDbh;
}

std::string CheckStandTableChoice(const StandTableChoice& c, const std::string& classWidthMessage, int& focusId) {
    focusId = 0;
    const bool anyTable = c.printTable[0] != 0 || c.printTable[1] != 0 || c.printTable[2] != 0 || c.printTable[3] != 0;
    if ((c.classicTotalVolumes != 0 || c.classicUnitAreaVolumes != 0) && !anyTable) return kClassicNeedsTable;
    if ((c.maxDbh != 0 || c.minDbh != 0) && c.maxDbh - c.minDbh < 2 * c.classWidthIndex + 2) {
        focusId = COutDlg::kMinDbh;
        return classWidthMessage;
    }
    if (c.composite != 0) {
        const bool anyOdd = (c.maxDbh % 2) != 0 || (c.minDbh % 2) != 0;
        const bool anyEven = (c.maxDbh % 2) == 0 || (c.minDbh % 2) == 0;
        if (c.oddMidpoints == 0 && anyOdd) {
            focusId = COutDlg::kMinDbh;
            return kMustBeEven;
        }
        if (c.oddMidpoints != 0 && anyEven) {
            focusId = COutDlg::kMinDbh;
            return kMustBeOdd;
        }
    }
    return {};
}

namespace {

// The two table-style groups and their volume units, at column x.
void AddTableStyleControls(CDialog& dlg, int x) {
    dlg.AddGroupBox(-11, "Spread sheet import style stand-stock table print options", x, 7, 212, 62);
    const char* const styleTexts[4] = {"Print total tract volumes by dbh class",
                                       "Print per unit of land area volumes by dbh class",
                                       "Print total tract stumpage values by dbh class",
                                       "Print per unit of land area stumpage values by dbh class"};
    const char* const classicTexts[4] = {"Print total tract volumes by dbh class",
                                         "Print per unit of land area volumes by dbh class",
                                         "Print total tract stumpage values by dbh class",
                                         "Print per unit land area stumpage values by dbh class"};
    for (std::size_t k = 0; k < 4; ++k) {
        dlg.AddCheck(COutDlg::kSheetStyleIds[k], styleTexts[k], x + 5, 18 + static_cast<int>(k) * 12, 200, 10);
        dlg.AddCheck(COutDlg::kClassicStyleIds[k], classicTexts[k], x + 5, 83 + static_cast<int>(k) * 12, 200, 10);
    }
    dlg.AddGroupBox(-12, "Classic style stand-stock table print options", x, 72, 212, 124);
    dlg.AddGroupBox(-13, "Volume units for tables", x + 5, 132, 202, 62);
    // The unit lists are as wide as their longest unit ("Gr tons (o.b)").
    dlg.AddLabel(-14, "Table:", x + 10, 142, 24, 8);
    dlg.AddLabel(-15, "Saw-timber:", x + 35, 142, 56, 8);
    dlg.AddLabel(-16, "Pulp-wood:", x + 95, 142, 56, 8);
    dlg.AddLabel(-17, "Print option:", x + 155, 142, 50, 8);
    for (std::size_t k = 0; k < 4; ++k) {
        const int ry = 152 + static_cast<int>(k) * 10;
        dlg.AddLabel(-20 - static_cast<int>(k), std::to_string(k + 1), x + 10, ry + 1, 20, 8);
        dlg.AddCombo(COutDlg::kSawUnitIds[k], x + 35, ry, 56, 10);
        dlg.AddCombo(COutDlg::kPulpUnitIds[k], x + 95, ry, 56, 10);
        dlg.AddCheck(COutDlg::kPrintTableIds[k], "Print Table " + std::to_string(k + 1), x + 155, ry, 50, 10);
    }
    dlg.AddGroupBox(-30, "Suppression options", x, 199, 212, 84);
    const struct {
        int id;
        const char* text;
    } suppressions[] = {{COutDlg::kErrorSuppression, "Suppress noncritical error messages"},
                        {COutDlg::kSampErrorSuppression, "Suppress printing sampling errors"},
                        {COutDlg::kSampSizeSuppression, "Suppress printing required sample size estimates"},
                        {COutDlg::kRawStatsSuppression, "Suppress printing raw statistics (CV, STDs, and SEs)"},
                        {COutDlg::kMerSpecSuppression, "Suppress printing species group merchandising  specs."},
                        {COutDlg::kEmptyDbhClsSuppression, "Suppress printing empty dbh classes in stand-stock tables"}};
    int y = 209;
    for (const auto& sup : suppressions) {
        dlg.AddCheck(sup.id, sup.text, x + 5, y, 200, 10);
        y += 12;
    }
}

// The composite table group at y.
void AddCompositeControls(CDialog& dlg, int y) {
    dlg.AddGroupBox(-3, "Species composite stand table options", 7, y, 220, 62);
    dlg.AddCheck(COutDlg::kComposite, "Print species composite stand stock table reports", 12, y + 10, 210, 10);
    dlg.AddLabel(-4, "Stand table report minimum dbh", 12, y + 24, 120, 8);
    dlg.AddEdit(COutDlg::kMinDbh, 140, y + 22, 30, 12);
    dlg.AddLabel(-5, "Stand table report maximum dbh", 12, y + 38, 120, 8);
    dlg.AddEdit(COutDlg::kMaxDbh, 140, y + 36, 30, 12);
    dlg.AddLabel(-6, "Min and max stand table dbhs are for composite tables only", 12, y + 50, 210, 8);
}

void FillUnitLists(CDialog& dlg) {
    for (std::size_t k = 0; k < 4; ++k) {
        dlg.SetListItems(COutDlg::kSawUnitIds[k], kSawUnits);
        dlg.SetListItems(COutDlg::kPulpUnitIds[k], kPulpUnits);
    }
    dlg.EnableItem(COutDlg::kEmptyDbhClsSuppression, false);
}

// The report options both dialogs exchange alike.
template <typename Values>
void ExchangeReportOptions(CDataExchange& dx, Values& m, int upperDbh) {
    dx.Int(COutDlg::kCharsPerUnit, m.dispCharPerInch, 6, 14);
    dx.Check(COutDlg::kOnePageExecSum, m.onePageExecSum);
    dx.Check(COutDlg::kSuppressExecSum, m.execSumSuppression);
    dx.Check(COutDlg::kSubmerch, m.printSubmerchReport);
    dx.Check(COutDlg::kCullTables, m.printCullTreeStandTables);
    dx.Check(COutDlg::kUnitAreaGrade, m.printUnitAreaGradeReport);
    dx.Check(COutDlg::kTotalTractGrade, m.printTotalTractGradeReport);
    dx.Check(COutDlg::kTreeLengths, m.printTreeLengthsByProductAndDbh);
    dx.Check(COutDlg::kSiteIndex, m.printSiteIndexReport);
    dx.Check(COutDlg::kReproduction, m.printReproductionReport);
    for (std::size_t k = 0; k < 4; ++k) {
        int sheet = m.spreadsheetStandTableOptions[k], classic = m.classicStandTableOptions[k];
        int print = m.classicTablePrint[k];
        int saw = m.classicTableSawtimberUnits[k], pulp = m.classicTablePulpwoodUnits[k];
        dx.Check(COutDlg::kSheetStyleIds[k], sheet);
        dx.Check(COutDlg::kClassicStyleIds[k], classic);
        dx.Check(COutDlg::kPrintTableIds[k], print);
        dx.ComboIndex(COutDlg::kSawUnitIds[k], saw);
        dx.ComboIndex(COutDlg::kPulpUnitIds[k], pulp);
        m.spreadsheetStandTableOptions[k] = sheet;
        m.classicStandTableOptions[k] = classic;
        m.classicTablePrint[k] = print;
        m.classicTableSawtimberUnits[k] = static_cast<std::uint16_t>(saw);
        m.classicTablePulpwoodUnits[k] = static_cast<std::uint16_t>(pulp);
    }
    dx.Check(COutDlg::kErrorSuppression, m.errorSuppression);
    dx.Check(COutDlg::kSampErrorSuppression, m.sampErrorSuppression);
    dx.Check(COutDlg::kSampSizeSuppression, m.sampSizeSuppression);
    dx.Check(COutDlg::kRawStatsSuppression, m.rawStatsSuppression);
    dx.Check(COutDlg::kMerSpecSuppression, m.merSpecSuppression);
    dx.Check(COutDlg::kEmptyDbhClsSuppression, m.emptyDbhClsSuppression);
    dx.Check(COutDlg::kComposite, m.printCompositeStandTables);
    dx.Int(COutDlg::kMinDbh, m.standTableMinDbh, 0, upperDbh);
    dx.Int(COutDlg::kMaxDbh, m.standTableMaxDbh, 0, upperDbh);
    dx.ComboIndex(COutDlg::kClassWidth, m.standTableDbhClassWidth);
    dx.Check(COutDlg::kOddMidpoints, m.evenDbhMidpointsOdd);
}

// Shows the refusal of the table choice, if any; true when refused.
template <typename Values>
bool RefuseTableChoice(CDialog& dlg, const Values& m, const char* classWidthMessage) {
    StandTableChoice choice;
    choice.classicTotalVolumes = m.classicStandTableOptions[0];
    choice.classicUnitAreaVolumes = m.classicStandTableOptions[1];
    choice.printTable = m.classicTablePrint;
    choice.minDbh = m.standTableMinDbh;
    choice.maxDbh = m.standTableMaxDbh;
    choice.classWidthIndex = m.standTableDbhClassWidth;
    choice.composite = m.printCompositeStandTables;
    choice.oddMidpoints = m.evenDbhMidpointsOdd;
    int focus = 0;
    const std::string refusal = CheckStandTableChoice(choice, classWidthMessage, focus);
    if (refusal.empty()) return false;
    QuietMessageBox(refusal);
    if (focus != 0) dlg.FocusItem(focus);
    return true;
}

// "Select Volumes to Print": the mask comes back only on OK.
void RunVolumesButton(const std::function<int(CVolumesToPrint&)>& run, std::uint32_t& mask) {
    CVolumesToPrint volumes;
    volumes.m_mask = mask;
    volumes.m_suppressEnglish = SuppressEnglishVUs;
    if (run && run(volumes) == kIdOk) mask = volumes.m_mask;
}

}  // namespace

// ---- CVolumesToPrint ----

CVolumesToPrint::CVolumesToPrint(QWidget* parent) : CDialog(188, parent) {
    setWindowTitle("Select volume variables to print");
    m_gridControl = new CSpreadGrid;
    AddControl(kGridId, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(7, 7, 150, 200));
    AddButton(kOkId, "OK", 7, 212, 50, 14, true);
    AddButton(2, "Cancel", 62, 212, 50, 14);
    OnClicked(kOkId, [this] { OnOkButton(); });
}

bool CVolumesToPrint::OnInitDialog() {
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_VOLUMES_TO_PRINT.ss6"));
    m_grid.AttachControl(m_gridControl);
    SetGridColumnHeaders(m_grid, VolumesToPrintGridTitles);
    if (m_suppressEnglish == 1) m_mask |= kEnglishVolumeUnitsMask;
    m_grid.SetMaxRows(21);
    m_grid.SetStartingNumbers(0, 0);
    m_grid.SetCol(1);
    const auto& labels = ReportVariableNames;
    for (int i = 0; i < 21; ++i) {
        m_grid.SetRow(i + 1);
        m_grid.SetCheckBoxCell(labels[static_cast<std::size_t>(i)]);
        m_grid.SetText(((m_mask >> i) & 1u) == 0 ? "1" : "0");
        if (m_suppressEnglish == 1 && IsEnglishVolumeUnit(i)) m_grid.SetRowHidden(1);
    }
    return true;
}

void CVolumesToPrint::OnOkButton() {
    const int rows = m_grid.GetMaxRows();
    int counted = 0;
    m_grid.SetCol(1);
    // Only the rows of the grid are read back: bits above them stay as they came.
    for (int j = 0; j < rows && j < 32; ++j) {
        m_grid.SetRow(j + 1);
        const std::uint32_t bit = 1u << j;
        if (m_grid.GetText() == "1") {
            m_mask &= ~bit;
            if (j != kMeanDbhVariable) ++counted;
        } else {
            m_mask |= bit;
        }
    }
    if (counted == 0) {
        QuietMessageBox(kNoVolume);
        return;
    }
    EndDialog(kIdOk);
}

// ---- COutDlg ----

COutDlg::COutDlg(QWidget* parent) : CDialog(126, parent), m_upperDbhLimit(IsMetric() ? 130 : 50) {
    setWindowTitle("Output, Display, and Computation Options");
    // The constructor's own values; the command overwrites them all.
    m.logsToFeet = 16.0;
    m.autoCIDlgs = 1;
    m.useHmAsTotalHeight = 1;
    m.useSouthernDoyle = 1;
    m.dispCharPerInch = 0;
    m.userInterface = 0;

    // Left column: general, special reports, composite tables.
    AddLabel(-1, "Screen characters per unit", 7, 9, 100, 8);
    AddEdit(kCharsPerUnit, 110, 7, 30, 12);
    AddCheck(kNewInterface, "Use new interface", 150, 7, 80, 10);
    AddCheck(kOnePageExecSum, "Make executive summary one page", 7, 23, 150, 10);
    AddCheck(kSuppressExecSum, "Suppress executive summary", 7, 35, 150, 10);
    const struct {
        int id;
        const char* text;
    } reports[] = {{kSubmerch, "Print sub-mercahantable report"},
                   {kCullTables, "Print cull tree stand tables"},
                   {kUnitAreaGrade, "Print unit land area grade report"},
                   {kTotalTractGrade, "Print total tract grade report"},
                   {kTreeLengths, "Print tree lengths by product, and dbh"},
                   {kSiteIndex, "Print site index report"},
                   {kReproduction, "Print reproduction report"},
                   {kTallyOnNew, "Allow logs by dbh input on new plot"},
                   {kTallyOnEdit, "Allow logs by dbh input  on plot edit"}};
    int y = 49;
    for (const auto& r : reports) {
        AddCheck(r.id, r.text, 7, y, 170, 10);
        y += 12;
    }
    AddLabel(-2, "Paper tally dbh class width", 7, y + 2, 100, 8);
    AddCombo(kTallyClassWidth, 110, y, 50, 12);
    y += 16;
    AddButton(kAdvancedTally, "Advanced paper tally settings", 7, y, 120, 14);
    y += 18;
    AddCompositeControls(*this, y);
    y += 66;
    AddLabel(-7, "Dbh class interval width for stand table reports", 7, y + 2, 160, 8);
    AddCombo(kClassWidth, 170, y, 50, 12);
    AddCheck(kOddMidpoints, "Make even dbh class midpoints odd numbers", 7, y + 16, 200, 10);
    AddLabel(-8, "Lower decimal bound of odd dbh classes", 7, y + 32, 150, 8);
    AddCombo(kOddBound, 170, y + 30, 50, 12);
    AddLabel(-9, "Lower decimal bound of even dbh classes", 7, y + 46, 150, 8);
    AddCombo(kEvenBound, 170, y + 44, 50, 12);
    AddLabel(-10,
             "Do not change the decimal bound of the dbh classes from the default of 0.6 for the 1x class, or 0.1 "
             "for the 2x class unless you need to change the roundup point of a dbh because of constant value dbh "
             "recording errors.",
             7, y + 60, 220, 32);
    AddLabel(-34,
             "The reproduction, cull, and submerchantable reports will not be printed if Suppress executive summary "
             "is checked.",
             7, y + 96, 220, 16);
    AddLabel(-35, "Trim volume, and length are excluded from scaling diameter by length stock tables", 7, y + 116,
             220, 16);

    // Right column: table styles, suppressions, computation.
    const int x = 235;
    AddTableStyleControls(*this, x);
    const struct {
        int id;
        const char* text;
    } computation[] = {{kUseHm, "Use Hm for total ht (ht) if meas. top == 0, and Age > 0"},
                       {kNoMarginal, "Do not adjust volume tables to marginal totals for double point sample cruises"},
                       {kSouthernDoyle, "Use the Southern Doyle convention"},
                       {kTotalBa, "Use total ba in double sample regressions"},
                       {kAboveStump, "All merchantable heights are above stump heights (the height base is the stump)"},
                       {kAutoCustomInfo,
                        "Automatically do custom information dialogs on exiting the main dialog with OK button"}};
    y = 288;
    for (const auto& c : computation) {
        AddCheck(c.id, c.text, x, y, 212, 10);
        y += 12;
    }
    AddLabel(-31, "Sawlog trim cubic volume, weight, and length disposition", x, y + 2, 130, 16);
    AddCombo(kTrim, x + 135, y, 77, 12);
    AddLabel(-32, "Special conventions", x, y + 22, 80, 8);
    AddCombo(kConvention, x + 85, y + 20, 127, 12);
    AddLabel(-33, "Logs to feet factor\nEnglish system", x, y + 36, 80, 16);
    AddEdit(kLogsToFeet, x + 85, y + 36, 40, 12);
    AddButton(kVolumes, "Select Volumes to Print", 7, 416, 100, 14);
    AddButton(1, "OK", 340, 416, 50, 14, true);
    AddButton(2, "Cancel", 397, 416, 50, 14);
    resize(MapDialogRect(0, 0, 454, 436).size());

    runVolumes = [](CVolumesToPrint& volumes) { return volumes.DoModal(); };
    runAdvancedTally = [] {
        CPaperTallySettings advanced;
        advanced.DoModal();
    };
    OnClicked(kVolumes, [this] { RunVolumesButton(runVolumes, m.volumeSuppressionMask); });
    OnClicked(kAdvancedTally, [this] {
        if (runAdvancedTally) runAdvancedTally();
    });
    OnSelectionEnded(kConvention, [this] { OnConventionChosen(); });
}

void COutDlg::ApplyEnabling() {
    EnableItems({kNewInterface, kOddBound, kEvenBound}, false);
    EnableItem(kLogsToFeet, !IsMetric());
}

bool COutDlg::OnInitDialog() {
    ApplyEnabling();
    FillUnitLists(*this);
    SetListItems(kTrim, kTrimNames);
    SetListItems(kConvention, SpecialConventionNames());
    SetListItems(kTallyClassWidth, kWidths);
    SetListItems(kOddBound, kOddBounds);
    SetListItems(kEvenBound, kEvenBounds);
    if (IsMetric()) {
        SetListItems(kClassWidth, kWidths);
    } else {
        SetListItems(kClassWidth, {kWidths[0], kWidths[1]});
        if (m.standTableDbhClassWidth == 2) m.standTableDbhClassWidth = 0;
        if (m.standTableDbhClassWidth > 2) m.standTableDbhClassWidth = 1;
    }
    CorrectStandTableDbhLimits(m.standTableMinDbh, m.standTableMaxDbh, IsMetric(), m_upperDbhLimit);
    m.userInterface = 1;
    UpdateData(false);
    return true;
}

void COutDlg::DoDataExchange(CDataExchange& dx) {
    ExchangeReportOptions(dx, m, m_upperDbhLimit);
    dx.Check(kNewInterface, m.userInterface);
    dx.Check(kTallyOnNew, m.paperTallyOnNew);
    dx.Check(kTallyOnEdit, m.paperTallyOnEdit);
    dx.ComboIndex(kTallyClassWidth, m.paperTallyClassWidthIndex);
    dx.Check(kUseHm, m.useHmAsTotalHeight);
    dx.Check(kNoMarginal, m.noMarginalTotalAdjustment);
    dx.Check(kSouthernDoyle, m.useSouthernDoyle);
    dx.Check(kTotalBa, m.useTotalBaInDoubleSampleRegressions);
    dx.Check(kAboveStump, m.merchHeightsAboveStump);
    dx.ComboIndex(kTrim, m.trimHandling);
    dx.ComboIndex(kConvention, m.specialConvention);
    dx.ComboIndex(kOddBound, m.oddDbhClassLowerBound);
    dx.ComboIndex(kEvenBound, m.evenDbhClassLowerBound);
    dx.Double(kLogsToFeet, m.logsToFeet, 0.0, 32.0);
    dx.Check(kAutoCustomInfo, m.autoCIDlgs);
}

void COutDlg::OnConventionChosen() {
    auto* combo = static_cast<QComboBox*>(GetDlgItem(kConvention));
    const int chosen = combo->currentIndex();
    if (chosen == m.specialConvention) return;
    if (m.plotRecordCount > 0 &&
        QuietMessageBox(kConventionQuestion, MB_YESNO) != static_cast<int>(IDYES)) {
        combo->setCurrentIndex(m.specialConvention);
        return;
    }
    m.specialConvention = chosen;
    ApplyEnabling();
}

void COutDlg::OnOK() {
    if (!UpdateData(true)) return;
    m.userInterface = 1;
    SetCheck(kNewInterface, 1);
    if (RefuseTableChoice(*this, m, kOutDlgWidthMessage)) return;
    if (m.trimHandling == 3) QuietMessageBox(kTrimWarning);
    EndDialog(kIdOk);
}

// ---- CNewOutDlg ----

namespace {

constexpr const char* kNewOutDlgWidthMessage =
    "Minmum dbh class must be less than the maximum dbh class by at least two dbh class widths.";

}  // namespace

CNewOutDlg::CNewOutDlg(QWidget* parent)
    : CDialog(279, parent), m_upperDbhLimit(IsMetric() ? 130 : 50), m_upperLogWidth(IsMetric() ? 195.0f : 64.0f) {
    setWindowTitle("Report settings");
    AddGroupBox(-1, "General settings", 7, 7, 220, 78);
    AddLabel(-2, "Screen characters per unit", 12, 19, 100, 8);
    AddEdit(COutDlg::kCharsPerUnit, 120, 17, 30, 12);
    AddCheck(COutDlg::kOnePageExecSum, "Make executive summary one page", 12, 33, 200, 10);
    AddCheck(COutDlg::kSuppressExecSum, "Suppress executive summary**", 12, 45, 200, 10);
    AddCheck(COutDlg::kOddMidpoints, "Make even dbh class midpoints odd numbers", 12, 57, 200, 10);
    AddLabel(-7, "Dbh class interval width for stand table reports", 12, 71, 160, 8);
    AddCombo(COutDlg::kClassWidth, 172, 69, 50, 12);
    AddGroupBox(-8, "Special table print selection", 7, 88, 220, 108);
    const struct {
        int id;
        const char* text;
    } reports[] = {{COutDlg::kUnitAreaGrade, "Print unit land area grade report"},
                   {COutDlg::kReproduction, "Print reproduction report"},
                   {COutDlg::kTotalTractGrade, "Print total tract grade report"},
                   {COutDlg::kSubmerch, "Print sub-mercahantable report"},
                   {COutDlg::kCullTables, "Print cull tree stand tables"},
                   {COutDlg::kSiteIndex, "Print site index report"},
                   {COutDlg::kTreeLengths, "Print tree lengths by product, and dbh"},
                   {kRegression, "Print height regression coefficients"}};
    int y = 99;
    for (const auto& r : reports) {
        AddCheck(r.id, r.text, 12, y, 200, 10);
        y += 12;
    }
    AddCompositeControls(*this, 199);
    AddGroupBox(-9, "Log table distribution settings", 7, 264, 220, 48);
    AddLabel(-10, "Log length class width", 12, 276, 100, 8);
    AddEdit(kLogWidth, 120, 274, 40, 12);
    AddCheck(kHalfLogs, "Report half log lengths", 12, 288, 200, 10);
    AddCheck(kLogTable, "Print log distribution table", 12, 300, 200, 10);
    AddTableStyleControls(*this, 235);
    AddLabel(-35,
             "**The reproduction, cull, and submerchantable reports will not be printed if Suppress executive "
             "summary is checked.",
             235, 288, 212, 16);
    AddButton(COutDlg::kVolumes, "Select Volumes to Print", 7, 318, 100, 14);
    AddButton(1, "OK", 340, 318, 50, 14, true);
    AddButton(2, "Cancel", 397, 318, 50, 14);
    resize(MapDialogRect(0, 0, 454, 338).size());
    runVolumes = [](CVolumesToPrint& volumes) { return volumes.DoModal(); };
    OnClicked(COutDlg::kVolumes, [this] { RunVolumesButton(runVolumes, m.volumeSuppressionMask); });
}

bool CNewOutDlg::OnInitDialog() {
    SetListItems(COutDlg::kClassWidth, kWidths);
    FillUnitLists(*this);
    CorrectStandTableDbhLimits(m.standTableMinDbh, m.standTableMaxDbh, IsMetric(), m_upperDbhLimit);
    const float storedLogWidth = m.logLengthClassWidth;
    if (IsMetric()) m.logLengthClassWidth = ConvertUnitsFloat(m.logLengthClassWidth, 1, UnitFootDecimetre, ToMetric);
    UpdateData(false);
    RememberShown(kLogWidth, storedLogWidth);
    return true;
}

void CNewOutDlg::DoDataExchange(CDataExchange& dx) {
    ExchangeReportOptions(dx, m, m_upperDbhLimit);
    dx.Check(kRegression, m.printHeightRegressionCoefficients);
    dx.Float(kLogWidth, m.logLengthClassWidth, 1.0f, m_upperLogWidth);
    dx.Check(kHalfLogs, m.reportHalfLogLengths);
    dx.Check(kLogTable, m.printLogDistributionTable);
}

void CNewOutDlg::OnOK() {
    if (!UpdateData(true)) return;
    if (RefuseTableChoice(*this, m, kNewOutDlgWidthMessage)) return;
    // Converting the shown decimetres back would drift (16 ft shows as 48.8
    // and returns as 16.01), so a width left as shown keeps its stored feet.
    const float typed = IsMetric() ? ConvertUnitsFloat(m.logLengthClassWidth, -1, UnitFootDecimetre, ToEnglish)
                                   : m.logLengthClassWidth;
    m.logLengthClassWidth = KeptUnlessChanged(kLogWidth, typed);
    EndDialog(kIdOk);
}

namespace {

class NewOutDlgCommand : public INewOutDlg {
public:
    int DoModal() override {
        CNewOutDlg dialog;
        static_cast<INewOutDlg&>(dialog.m) = *this;
        const int result = dialog.DoModal();
        if (result == kIdOk) static_cast<INewOutDlg&>(*this) = dialog.m;
        return result;
    }
};

class OutDlgCommand : public IOutDlg {
public:
    int DoModal() override {
        COutDlg dialog;
        static_cast<IOutDlg&>(dialog.m) = *this;
        const int result = dialog.DoModal();
        if (result == kIdOk) static_cast<IOutDlg&>(*this) = dialog.m;
        return result;
    }
};

}  // namespace

std::unique_ptr<IOutDlg> MakeOutDlg() { return std::make_unique<OutDlgCommand>(); }
std::unique_ptr<INewOutDlg> MakeNewOutDlg() { return std::make_unique<NewOutDlgCommand>(); }

void InstallOutputOptionsDialogs(bool on) {
    DocumentDialogFactories& f = DialogFactories();
    if (on) {
        f.COutDlg = [] { return MakeOutDlg(); };
        f.CNewOutDlg = [] { return MakeNewOutDlg(); };
    } else {
        f.COutDlg = nullptr;
        f.CNewOutDlg = nullptr;
    }
}
