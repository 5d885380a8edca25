#include "ui/dialogs/volumes/VolumeEquationDlg.h"

#include <QLabel>

#include <cstdio>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/dialogs/VolumeDialogs.h"
#include "document/model/GridVocabulary.h"
#include "platform/File.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadGridModel.h"

namespace {

constexpr int kModelColumn = 7;
constexpr int kValidityColumn = 8;
const char* const kStoreFailed = "The volume equation store could not be read or written.";
// Coefficient limits (minimum, maximum) of a to e by model: power, Honer.
constexpr double kLimits[2][5][2] = {
    {{-9999, 9999}, {0, 1}, {0, 4}, {0, 4}, {0, 4}},
    {{0, 9999}, {0, 2500000}, {0, 0}, {0, 0}, {0, 0}},
};

}  // namespace

CVolumeEquationEdit::CVolumeEquationEdit(QWidget* parent)
    : CStoreEntryEdit(191, parent, kStoreFailed, "Apply edits?") {
    setWindowTitle("Edit volume equation coeffients");
    AddTitleRows(120);
    AddLabel(-1, "FC o.b to FC i. b. ratio", 240, 7, 90, 9);
    AddEdit(kRatioId, 335, 5, 40, 12);
    AddLabel(-1, "FC measurement type", 240, 22, 90, 9);
    AddCombo(kFormClassTypeId, 335, 20, 70, 40);
    AddCheck(kMetricId, "Metric system", 415, 5, 70, 10);
    EnableItem(kMetricId, false);
    control_ = new CSpreadGrid;
    AddControl(kGridId, control_);
    control_->setGeometry(MapDialogRect(7, 38, 480, 120));
    AddLabel(-1, "Power volume equation model", 7, 162, 150, 9);
    AddLabel(-1, "V = a + b * DBH^c * H^d * FC^e", 7, 172, 150, 9);
    AddLabel(-1, "Honer's volume equation model", 165, 162, 150, 9);
    AddLabel(-1, "V = DBH^2 / (a + b / H)", 165, 172, 150, 9);
    AddLabel(-1,
             "DBH = Diameter breast high\n     H = Merchantable or total height\n   FC = Girard form class\n a, b, "
             "c, d, and e = estimated parameters",
             323, 162, 164, 36);
    AddButton(kResetId, "Reset equs", 7, 205, 60, 14);
    AddButton(kApplyId, "Apply Edits", 320, 205, 55, 14);
    AddButton(kOkId, "OK", 380, 205, 50, 14);
    AddButton(2, "Cancel", 437, 205, 50, 14);
    ConnectStoreControls();
    OnClicked(kResetId, [this] { OnResetEquations(); });
}

bool CVolumeEquationEdit::OnInitDialog() {
    LoadGridLayoutFile(control_, GridLayoutFilePath("IDD_VOLUME_EQUATION.ss6"));
    grid_.AttachControl(control_);
    SetGridColumnHeaders(grid_, VolumeEquationEditGridTitles);
    control_->Sheet()->onUserChange = [this](int col, int row) {
        if (col == kModelColumn) OnModelChanged(row);
    };
    SetListItems(kFormClassTypeId, {"Outside bark", "Inside bark"});
    OpenFirstEntry();
    return true;
}

void CVolumeEquationEdit::DoDataExchange(CDataExchange& dx) {
    dx.Text(kTitleId, title, 32);
    dx.Double(kRatioId, formClassRatio, 1.025, 1.25);
    dx.ComboIndex(kFormClassTypeId, formClassTypeIndex);
    dx.Check(kMetricId, metricFlag);
}

std::vector<std::string> CVolumeEquationEdit::TitleNames() const {
    return {VolumeEquationNames.begin(), VolumeEquationNames.end()};
}

void CVolumeEquationEdit::UpdateCaption() { SetUnitsCaption("Edit volume equation coefficients"); }

void CVolumeEquationEdit::SetRowLimits(int row, int model) {
    const int m = model == 1 ? 1 : 0;
    for (int c = 0; c < kVolumeEquationCoefficients; ++c) {
        grid_.SetCol(c + 2);
        grid_.SetRow(row);
        grid_.SetTypeNumberMin(kLimits[m][c][0]);
        grid_.SetTypeNumberMax(kLimits[m][c][1]);
    }
}

void CVolumeEquationEdit::ShowEntry(int k) {
    VolumeEquationRecord record;
    if (!ReadVolumeEquationRecord(*storeFile, k, record)) {
        StoreFailure();
        return;
    }
    hideBoardFeetRows = MeasurementSystem == 1 ? SuppressEnglishVUs : 0;
    bool hasData = false;
    for (int i = 0; i < kVolumeEquationsPerRecord; ++i) {
        const VolumeEquationEntry& q = record.equations[i];
        formClassTypeIndex = q.formClassType == 1 ? 1 : 0;
        bool any = q.validity != 0;
        for (double c : q.coefficients) any = any || c > 0.0;
        if (any) {
            hasData = true;
            if (i >= 6) hideBoardFeetRows = 0;
        }
    }
    title = record.name;
    metricFlag = record.metricFlag;
    formClassRatio = record.formClassRatio;
    if (!hasData) {
        // An empty entry adopts the program's units and starts from nothing.
        record.equations = {};
        formClassRatio = 1.075;
        formClassTypeIndex = 0;
        metricFlag = MeasurementSystem == 1 ? 1 : 0;
    }
    CNumericLocaleScope numbers;
    for (int i = 0; i < kVolumeEquationsPerRecord; ++i) {
        VolumeEquationEntry q = record.equations[i];
        auto& c = q.coefficients;
        if (metricFlag == 1)
            ChangeVolumeEquationCoefficientUnits(&c[0], &c[1], &c[2], &c[3], 5, ToMetric, VolumeEquationUnitKind(i),
                                                 static_cast<std::int16_t>(q.model));
        const int row = i + 1;
        SetRowLimits(row, q.model);
        for (int j = 0; j < kVolumeEquationCoefficients; ++j) {
            char text[64];
            std::snprintf(text, sizeof text, "%-20.10lf", c[j]);
            grid_.SetCellTextAt(j + 2, row, text);
        }
        grid_.SetCellTextAt(kModelColumn, row, q.model == 1 ? "Honer" : "Power");
        grid_.SetCellTextAt(kValidityColumn, row, q.validity != 0 ? "1" : "0");
        if (i >= 6) {
            grid_.SetRow(row);
            grid_.SetRowHidden(hideBoardFeetRows);
        }
    }
    UpdateCaption();
    UpdateData(false);
}

bool CVolumeEquationEdit::WriteEntry(int k, bool clear) {
    title = TrimCopyString(title);
    SetItemText(kTitleId, title);
    VolumeEquationNames[static_cast<std::size_t>(k)] = title;
    VolumeEquationRecord record;
    record.name = title;
    record.metricFlag = static_cast<std::uint16_t>(metricFlag);
    record.formClassRatio = formClassRatio;
    CNumericLocaleScope numbers;
    for (int i = 0; i < kVolumeEquationsPerRecord && !clear; ++i) {
        VolumeEquationEntry& q = record.equations[i];
        const int row = i + 1;
        for (int j = 0; j < kVolumeEquationCoefficients; ++j) {
            grid_.SetCol(j + 2);
            grid_.SetRow(row);
            q.coefficients[j] = StrtodC(grid_.GetText().c_str(), nullptr);
        }
        grid_.SetCol(kModelColumn);
        q.model = TrimCopyString(grid_.GetText()) == "Power" ? 0 : 1;
        grid_.SetCol(kValidityColumn);
        q.validity = TrimCopyString(grid_.GetText()) == "1" ? 1 : 0;
        if (metricFlag == 1) {
            auto& c = q.coefficients;
            ChangeVolumeEquationCoefficientUnits(&c[0], &c[1], &c[2], &c[3], -1, ToEnglish, VolumeEquationUnitKind(i),
                                                 static_cast<std::int16_t>(q.model));
        }
    }
    for (VolumeEquationEntry& q : record.equations) q.formClassType = static_cast<std::uint16_t>(formClassTypeIndex);
    if (!WriteVolumeEquationRecord(*storeFile, k, record) || !storeFile->Flush()) {
        StoreFailure();
        return false;
    }
    writtenRecords.insert(k);
    return true;
}

void CVolumeEquationEdit::OnResetEquations() {
    ResetEntry([this] {
        formClassRatio = 1.075;
        formClassTypeIndex = 0;
    });
}

void CVolumeEquationEdit::OnModelChanged(int row) {
    if (row < 1 || row > kVolumeEquationsPerRecord) return;
    grid_.SetCol(kModelColumn);
    grid_.SetRow(row);
    SetRowLimits(row, TrimCopyString(grid_.GetText()) == "Honer" ? 1 : 0);
    UpdateCaption();
}

std::unique_ptr<IVolumeStoreEditor> MakeVolumeEquationEdit() {
    return std::make_unique<StoreEntryEditCommand<CVolumeEquationEdit>>();
}
