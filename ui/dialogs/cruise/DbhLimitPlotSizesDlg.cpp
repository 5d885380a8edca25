#include "ui/dialogs/cruise/DbhLimitPlotSizesDlg.h"

#include <QLabel>
#include <QCheckBox>

#include <cstdio>
#include <cstdlib>

#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "core/gui/GridWindowHelpers.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"

namespace {

constexpr const char* kLayoutFile = "CDbhLimitPlotSizes.ss6";
const char* const kProductClasses[CDbhLimitPlotSizes::kClasses] = {
    "Reproduction", "Sub-merch", "Pulpwood", "Small SL", "Medium SL", "Large SL", "Cull", ""};

}  // namespace

CDbhLimitPlotSizes::CDbhLimitPlotSizes(QWidget* parent) : CDialog(295, parent) {
    setWindowTitle("Dbh limit plot sizes");
    AddCheck(kImplementId, "Implement dbh limit plot size change", 7, 5, 200, 10);
    gridControl_ = new CSpreadGrid;
    AddControl(kGridId, gridControl_);
    gridControl_->setGeometry(MapDialogRect(7, 18, 323, 100));
    AddLabel(-1,
             "WARNING. Dbh limit plot size switching is not avaiLable for double point or timber trespass "
             "cruises!!!!!!!",
             7, 122, 200, 18)
        ->setWordWrap(true);
    AddButton(1, "OK", 220, 124, 50, 14, true);
    AddButton(2, "Cancel", 277, 124, 50, 14);
}

void CDbhLimitPlotSizes::DoDataExchange(CDataExchange& dx) { dx.Check(kImplementId, implement); }

bool CDbhLimitPlotSizes::Converts() const { return MeasurementSystem == 1 && valuesInDisplayUnits == 0; }

void CDbhLimitPlotSizes::ConvertToMetric() {
    for (int i = 0; i < kClasses; ++i) {
        sizes[i] = ConvertUnits(sizes[i], 8, kinds[i] == 0 ? UnitAcreHectare : UnitBasalAreaPerAcre, ToMetric);
        dbhLimits[i] = ConvertUnitsFloat(dbhLimits[i], 2, UnitInchCentimetre, ToMetric);
    }
}

void CDbhLimitPlotSizes::ConvertToEnglish() {
    for (int i = 0; i < kClasses; ++i) {
        sizes[i] = ConvertUnits(sizes[i], -1, kinds[i] == 0 ? UnitAcreHectare : UnitBasalAreaPerAcre, ToEnglish);
        dbhLimits[i] = ConvertUnitsFloat(dbhLimits[i], -1, UnitInchCentimetre, ToEnglish);
    }
}

bool CDbhLimitPlotSizes::OnInitDialog() {
    CNumericLocaleScope numbers;
    EnableItem(kImplementId, checkBoxEnabled != 0);
    if (cruiseType > CruiseTypePoint && view == 0) {
        QuietMessageBox("Dbh limit plot size switching cannot be used with double point or timber trespass cruises.",
                        MB_OK);
        implement = 0;
        EnableItem(kImplementId, false);
    }
    if (!LoadGridLayoutFile(gridControl_, GridLayoutFilePath(kLayoutFile))) {
        // Without its layout the grid has no columns to edit.
        EndDialog(static_cast<int>(IDCANCEL));
        return true;
    }
    grid_.AttachControl(gridControl_);
    if (view == 1) {
        SetItemText(kImplementId, "Implement enhanced product plot size change");
        setWindowTitle("Enhanced product plots sizes");
        grid_.SetRow(8);
        grid_.SetRowHidden(1);
        grid_.SetCol(4);
        grid_.SetColHidden(1);
        for (int i = 0; i < kClasses; ++i) {
            grid_.SetCol(1);
            grid_.SetRow(i + 1);
            grid_.SetText(kProductClasses[i]);
        }
    }
    const std::array<double, kClasses> storedSizes = sizes;
    const std::array<float, kClasses> storedLimits = dbhLimits;
    if (Converts()) ConvertToMetric();
    for (int i = 0; i < kClasses; ++i) {
        char text[64];
        grid_.SetRow(i + 1);
        grid_.SetCol(2);
        std::snprintf(text, sizeof text, "%.8lf", sizes[i]);
        grid_.SetText(text);
        const std::string sizeText = grid_.GetText();
        grid_.SetCol(3);
        grid_.SetText(kinds[i] == 0 ? "Plot" : "Point");
        shown_.Remember(200 + i + 1, sizeText + '\t' + grid_.GetText(), storedSizes[i]);
        grid_.SetCol(4);
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(dbhLimits[i]));
        grid_.SetText(text);
        shown_.Remember(400 + i + 1, grid_.GetText(), storedLimits[i]);
        grid_.SetCol(5);
        grid_.SetText("1");
    }
    UpdateData(false);
    if (lock != 0) EnableItems({kImplementId, kGridId, 1}, false);
    return true;
}

void CDbhLimitPlotSizes::OnOK() {
    if (!UpdateData(true)) return;
    std::array<std::string, kClasses> sizeForms, limitForms;
    for (int i = 0; i < kClasses; ++i) {
        grid_.SetRow(i + 1);
        grid_.SetCol(2);
        const std::string sizeText = grid_.GetText();
        const double size = StrtodC(sizeText.c_str(), nullptr);
        if (size <= 0.0) {
            QuietMessageBox("Plotsize must be greater than 0", MB_OK);
            return;
        }
        sizes[i] = size;
        grid_.SetCol(3);
        const std::string kindText = grid_.GetText();
        kinds[i] = kindText == "Plot" ? 0 : 1;
        sizeForms[i] = sizeText + '\t' + kindText;
        limitForms[i] = shown_.Shown(400 + i + 1);
        if (view == 0) {
            grid_.SetCol(4);
            limitForms[i] = grid_.GetText();
            dbhLimits[i] = static_cast<float>(StrtodC(limitForms[i].c_str(), nullptr));
            if (i > 0 && dbhLimits[i] < dbhLimits[i - 1]) {
                QuietMessageBox("Dbh limits must be in ascending order.", MB_OK);
                return;
            }
        }
    }
    if (Converts()) ConvertToEnglish();
    // A size or limit left as shown keeps its stored value rather than its rounded text's.
    for (int i = 0; i < kClasses; ++i) {
        sizes[i] = shown_.Kept(200 + i + 1, sizeForms[i], sizes[i]);
        dbhLimits[i] = shown_.Kept(400 + i + 1, limitForms[i], dbhLimits[i]);
    }
    EndDialog(static_cast<int>(IDOK));
}
