#include "ui/dialogs/volumes/DefectTableDlg.h"

#include <QLabel>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/KeptValues.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"

namespace {

constexpr const char* kRangeMessage = "Percentage defect must range from 0 to 100";
constexpr const char* kSumMessage = "The sum of the percent defects must sum to 100 for merchantable heights.";

const std::array<std::string, 5> kUnitNames = {
    "Cubic volume outside bark, tons, cord", "Cubic volume inside bark", "International -1/4\" board feet",
    "Doyle board feet", "Scribner board feet"};

std::uint16_t Word(const std::vector<std::uint16_t>& table, int index) {
    return index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)] : 0;
}

}  // namespace

std::string CheckDefectColumns(const DefectColumns& columns) {
    for (int n = 1; n <= 7; ++n) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
            const double v = columns[n - 1][j];
            if (v < 0.0 || v > 100.0) return kRangeMessage;
            sum += v;
        }
        // Decimal percentages do not add up exactly in binary.
        if (std::fabs(sum - 100.0) > 0.005) return kSumMessage;
    }
    return {};
}

void StoreDefectColumns(const DefectColumns& columns, std::vector<std::uint16_t>& table) {
    const int last = DefectDistributionWord(7) + 7;
    if (static_cast<int>(table.size()) < last) table.resize(static_cast<std::size_t>(last), 0);
    for (int n = 1; n <= 7; ++n)
        for (int j = 0; j < n; ++j)
            table[static_cast<std::size_t>(DefectDistributionWord(n) + j)] =
                static_cast<std::uint16_t>(std::lround(columns[n - 1][j] * 100.0));
}

std::string ShownDefectPercent(std::uint16_t word) {
    if (word == 0) return {};
    CNumericLocaleScope numbers;
    char text[32];
    std::snprintf(text, sizeof text, "%.1lf", word / 100.0);
    return text;
}

CDefectTable::CDefectTable(QWidget* parent) : CDialog(253, parent) {
    SetEnterDoesNothing(true);  // only the dialog's own buttons close it
    setWindowTitle("Defect table editor");
    AddLabel(-1, "Volume units to apply the defect table to", 7, 5, 200, 9);
    unitsControl_ = new CSpreadGrid;
    AddControl(kUnitsGridId, unitsControl_);
    unitsControl_->setGeometry(MapDialogRect(7, 15, 200, 62));
    AddLabel(-1,
             "More than one volume unit can be selected. Howevrer, defect tables are applicable to only one unit, "
             "and it  not advisable to select more than one unit.",
             212, 15, 96, 60)
        ->setWordWrap(true);
    AddLabel(-1, "Defect percentage allocations for the selected volume units:", 7, 80, 250, 9);
    percentControl_ = new CSpreadGrid;
    AddControl(kPercentGridId, percentControl_);
    percentControl_->setGeometry(MapDialogRect(7, 90, 300, 82));
    AddButton(kOkId, "OK", 200, 177, 50, 14, true);
    AddButton(kCancelId, "Cancel", 257, 177, 50, 14);
    OnClicked(kOkId, [this] { OnDefectOk(); });
    OnClicked(kCancelId, [this] { EndDialog(static_cast<int>(IDCANCEL)); });
}

bool CDefectTable::OnInitDialog() {
    CNumericLocaleScope numbers;
    setWindowTitle(QString::fromStdString("Defect table editor- Editing " + tableName + " defect table"));
    LoadGridLayoutFile(unitsControl_, GridLayoutFilePath("IDD_DEFECT_TABLE_IDC_SS_VI.ss6"));
    LoadGridLayoutFile(percentControl_, GridLayoutFilePath("IDD_DEFECT_TABLE_IDC_SS.ss6"));
    units_.AttachControl(unitsControl_);
    percent_.AttachControl(percentControl_);
    SetGridColumnHeaders(units_, DefectTableGridTitles);
    const std::uint16_t mask = table != nullptr ? Word(*table, 1) : 0;
    hideBoardFeetUnits_ = SuppressEnglishVUs;
    if ((mask & 0x1c) != 0) hideBoardFeetUnits_ = 0;  // a table already in board feet shows them
    for (int i = 0; i < 5; ++i) {
        // One check box cell per unit: the unit's name is its caption.
        units_.SetCol(1);
        units_.SetRow(i + 1);
        units_.SetCheckBoxCell(kUnitNames[static_cast<std::size_t>(i)]);
        units_.SetText((mask >> i) & 1u ? "1" : "0");
        if (i >= 2) units_.SetRowHidden(hideBoardFeetUnits_);
    }
    for (int n = 1; n <= 7; ++n)
        for (int j = 1; j <= n; ++j) {
            const std::uint16_t w = table != nullptr ? Word(*table, DefectDistributionWord(n) + j - 1) : 0;
            if (w == 0) continue;
            percent_.SetCol(n + 1);
            percent_.SetRow(j);
            percent_.SetText(ShownDefectPercent(w));
        }
    return true;
}

void CDefectTable::OnDefectOk() {
    DefectColumns columns{};
    for (int n = 1; n <= 7; ++n)
        for (int j = 1; j <= n; ++j) {
            percent_.SetCol(n + 1);
            percent_.SetRow(j);
            // A percentage left as shown is the stored word's, not its one-decimal text's.
            const std::uint16_t w = table != nullptr ? Word(*table, DefectDistributionWord(n) + j - 1) : 0;
            columns[n - 1][j - 1] = KeptOrRead(percent_.GetText(), ShownDefectPercent(w), w / 100.0,
                                               [](const std::string& text) { return StrtodC(text.c_str(), nullptr); });
        }
    const std::string message = CheckDefectColumns(columns);
    if (!message.empty()) {
        QuietMessageBox(message, MB_OK);
        return;
    }
    if (table == nullptr) return;
    StoreDefectColumns(columns, *table);
    std::uint16_t mask = 0;
    for (int i = 0; i < 5; ++i) {
        units_.SetCol(1);
        units_.SetRow(i + 1);
        if (units_.GetText() == "1") mask = static_cast<std::uint16_t>(mask | (1u << i));
    }
    if (table->size() < 2) table->resize(2, 0);
    // The word's bits above the five units are not shown and stay as stored.
    (*table)[1] = static_cast<std::uint16_t>(mask | ((*table)[1] & ~0x1fu));
    EndDialog(static_cast<int>(IDOK));
}

CDcthnDlg::CDcthnDlg(QWidget* parent) : CDialog(304, parent) {
    setWindowTitle("Diameter Limit Thin Level");
    AddLabel(-1, "Diameter limit", 7, 9, 50, 9);
    AddEdit(1022, 60, 7, 40, 12);
    AddButton(1, "OK", 7, 24, 44, 14, true);
    AddButton(2, "Cancel", 56, 24, 44, 14);
}

ThinLevelBounds ThinLevelBoundsFor(int metric) {
    ThinLevelBounds b;
    if (metric != 1) return b;
    // The English limits in metric units, widened to whole units so no value
    // the English limits take is refused.
    b.diameterMin = std::floor(ConvertUnitsFloat(b.diameterMin, -1, UnitInchCentimetre, ToMetric));
    b.diameterMax = std::ceil(ConvertUnitsFloat(b.diameterMax, -1, UnitInchCentimetre, ToMetric));
    b.basalAreaMin = std::floor(ConvertUnitsFloat(b.basalAreaMin, -1, UnitBasalAreaPerAcre, ToMetric));
    b.basalAreaMax = std::ceil(ConvertUnitsFloat(b.basalAreaMax, -1, UnitBasalAreaPerAcre, ToMetric));
    return b;
}

void CDcthnDlg::DoDataExchange(CDataExchange& dx) {
    const ThinLevelBounds b = ThinLevelBoundsFor(MeasurementSystem);
    dx.Float(1022, diameterLimit, b.diameterMin, b.diameterMax);
}

CDsthnDlg::CDsthnDlg(QWidget* parent) : CDialog(115, parent) {
    setWindowTitle("Diameter Limit - Selection Thin Levels");
    AddLabel(-1, "Diameter limit", 7, 9, 50, 9);
    AddEdit(1022, 60, 7, 40, 12);
    AddLabel(-1, "Residual BA", 7, 24, 50, 9);
    AddEdit(1021, 60, 22, 40, 12);
    AddButton(1, "OK", 7, 38, 44, 14, true);
    AddButton(2, "Cancel", 56, 38, 44, 14);
}

void CDsthnDlg::DoDataExchange(CDataExchange& dx) {
    const ThinLevelBounds b = ThinLevelBoundsFor(MeasurementSystem);
    dx.Float(1022, diameterLimit, b.diameterMin, b.diameterMax);
    dx.Float(1021, residualBasalArea, b.basalAreaMin, b.basalAreaMax);
}
