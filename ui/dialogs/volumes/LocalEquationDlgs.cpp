#include "ui/dialogs/volumes/LocalEquationDlgs.h"

#include <array>
#include <tuple>

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/KeptValues.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/dialogs/VolumeDialogs.h"
#include "document/model/GridVocabulary.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"

namespace {

using K = LocalEquationKind;

// Inclusive bounds of a, b and c: [coefficient][min, max].
using Bounds = std::array<std::array<double, 2>, 3>;
constexpr Bounds kOpen = {{{-9999999, 9999999}, {-9999999, 9999999}, {-9999999, 9999999}}};

struct KindInfo {
    // Grid.
    unsigned gridTemplate;
    const char* gridCaption;
    const char* layout;
    int gridWidth;
    const std::string* headers;
    int headerCount;
    const char* furtherHeader;  // column 7 when the kind has a further value
    std::array<int, 3> decimals;  // of a, b and c
    bool powerMessages;
    bool checkModelZeroOnly;
    Bounds gridEnglish, gridMetric;
    // Coefficient dialog.
    unsigned coeTemplate;
    const char* coeCaption;
    std::array<int, 3> coefficientIds;
    int modelId;
    int useId;
    const char* useText;
    const char* modelCaption;
    const char* equation;
    Bounds english, metric;
    std::vector<std::string> models;
    // The grid's model list where it reads otherwise than the coefficient dialog's.
    std::vector<std::string> gridModels = {};
};

const KindInfo& InfoOf(K kind) {
    static const KindInfo kInfo[] = {
        {219, "Stump diameter to dbh functions defined at the species code level",
         "IDD_LOCAL_STUMP_DIAMETER_SPC_OR_GRP_SS.ss6", 456, LocalStumpDiaToDbhGridTitles.data(), 7, nullptr,
         {5, 5, 5}, true, true, {{{-5, 5}, {-2.5, 2.5}, {-1, 2.5}}},
         {{{-16, 16}, {-18, 18}, {-1, 2.5}}}, 180, "Stump diameter to dbh function coefficients", {1384, 1385, 1386},
         1383, 1387, "Use equation to predict dbh from stump diameter", "Power stump diameter to dbh prediction model:",
         "dbh = a + b * s^c", {{{-5, 5}, {-2.5, 2.5}, {-1, 2.5}}}, {{{-16, 16}, {-18, 18}, {-1, 2.5}}},
         {"Power dia."}},
        {220, "Local form class functions defined at the species code level",
         "IDD_LOCAL_STUMP_FORM_CLASS_SPC_OR_GRP_SS.ss6", 456, LocalStumpFormClassGridTitles.data(), 8, "O",
         {3, 5, 5}, false, false, {{{25, 100}, {0, 15}, {0, 2.5}}}, {{{25, 100}, {0, 12}, {0, 2.5}}},
         181, "Form class function coefficients", {1388, 1389, 1390}, 1391, 1394, "Use the FC equation to predict FC",
         "Reciprical dbh FC prediction model:", "FC = a * e^(-b / D^c)", {{{25, 100}, {0, 15}, {0, 2.5}}},
         {{{25, 100}, {0, 200}, {0, 3.5}}}, {"Recip. dbh"}, {"Recip dbh"}},
        {217, "Local growth functions defined at the species code level", "IDD_LOCAL_STUMP_GROWTH_SPC_OR_GRP_SS.ss6",
         456, LocalStumpGrowthHeightGridTitles.data(), 8, "Years", {3, 5, 5}, true, false,
         {{{-15, 15}, {-1, 2.5}, {1, 30}}}, {{{-40, 40}, {-8, 12}, {1, 30}}}, 175,
         "Dbh growth function coefficient entry/edit", {1193, 1194, 1195}, 1261, 1262,
         "Use equation to predict dbh growth.", "Power dbh growth prediction model:", "dbh growth = a + b * D^c",
         {{{-15, 15}, {-1, 2.5}, {-1, 2.5}}}, {{{-40, 40}, {-1, 2.5}, {-8, 18}}}, {"Power dbh"}},
        {218, "Local height functions defined at the species code level", "IDD_LOCAL_STUMP_HEIGHT_SPC_OR_GRP_SS.ss6",
         520, LocalStumpGrowthHeightGridTitles.data(), 8, "Top", {5, 5, 5}, false, true,
         {{{25, 250}, {0.5, 15}, {0.25, 2.5}}}, {{{70, 775}, {0.5, 400}, {0.25, 3.5}}}, 158,
         "Height function coefficient entry/edit", {1189, 1190, 1191}, 1259, 1260,
         "Use the define equation to predict height", "Reciprical dbh height prediction model:",
         "ht_top = a * e^(-b / D^c)", {{{25, 250}, {0.5, 15}, {0.25, 2.5}}}, {{{70, 775}, {0.5, 400}, {0.25, 3.5}}},
         {"Recip. dbh", "2nd ord. poly"}},
        {221, "Stump diameter to stump height functions defined at the species code level",
         "IDD_LOCAL_STUMP_SD2SHT_SPC_OR_GRP_SS.ss6", 456, LocalStumpSd2ShtGridTitles.data(), 7, nullptr,
         {3, 5, 5}, false, false, {{{0.25, 15}, {0, 10.5}, {0, 2.5}}},
         {{{0.5, 50}, {0, 110}, {0, 2.5}}}, 184, "Stump diameter to stump height coefficients", {1515, 1516, 1517},
         1519, 1518, "Use equation to predict dbh from stump diameter",
         "Reciprocal stump diameter to stump height prediction model:", "stump height = a * e^(-b / s^c)",
         {{{0.25, 15}, {0, 10.5}, {0, 2.5}}}, {{{0.5, 50}, {0, 110}, {0, 2.5}}}, {"Recip. dia."}},
    };
    return kInfo[static_cast<int>(kind)];
}

bool Metric() { return MeasurementSystem == 1; }

// The bounds of a model: the height kind's polynomial takes any value.
const Bounds& BoundsOf(const KindInfo& info, K kind, int model, bool grid) {
    if (kind == K::Height && model == 1) return kOpen;
    if (grid) return Metric() ? info.gridMetric : info.gridEnglish;
    return Metric() ? info.metric : info.english;
}

double TopMaximum() { return Metric() ? 40.0 : 15.0; }

ModelCoefficientConverter ConverterOf(K kind, int model) {
    switch (kind) {
    case K::StumpToDbh:
    case K::Growth: return ConvertInchPowerModel;
    case K::FormClass: return ConvertDbhPowerCoefficient;
    case K::Height: return model == 0 ? ConvertFeetTermAndDbhPower : ConvertQuadraticDbhModel;
    case K::StumpToStumpHeight: break;
    }
    return ConvertFeetTermAndDbhPower;
}

std::string Fixed(double value, int decimals) {
    char text[96];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The grid's message for coefficient a, b or c (shown with 0, 1 or 2 decimals).
std::string RangeMessage(char coefficient, bool power, int decimals, double lo, double hi) {
    return std::string("The ") + coefficient + " coefficients for the " + (power ? "power" : "reciprocal") +
           " model must be between " + Fixed(lo, decimals) + ", and " + Fixed(hi, decimals) + ".";
}

class RowButtons : public ISpreadNotify {
public:
    explicit RowButtons(CLocalEquationGridDlg* dialog) : dialog_(dialog) {}
    void ButtonClicked(HSPREAD, int col, int row) override {
        if (col == 2) dialog_->OnRowButton(row);
    }

private:
    CLocalEquationGridDlg* dialog_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Coefficient dialogs

CLocalCoefficientDlg::CLocalCoefficientDlg(LocalEquationKind kind, QWidget* parent)
    : CDialog(InfoOf(kind).coeTemplate, parent), kind_(kind) {
    const KindInfo& info = InfoOf(kind);
    setWindowTitle(info.coeCaption);
    AddEdit(kRowCaptionId, 7, 5, 200, 12);
    EnableItem(kRowCaptionId, false);
    // Only the height dialog, with two models to choose from, names its list.
    if (kind == K::Height) AddLabel(-1, "Model", 7, 22, 40, 9);
    AddCombo(info.modelId, 50, 20, 90, 12);
    const char* labels[] = {"a coefficient", "b coefficient", "c coefficient"};
    for (int k = 0; k < 3; ++k) {
        AddLabel(-1, labels[k], 7, 39 + 16 * k, 60, 9);
        AddEdit(info.coefficientIds[static_cast<std::size_t>(k)], 70, 37 + 16 * k, 70, 12);
    }
    AddLabel(-1, info.modelCaption, 150, 22, 160, 9);
    AddLabel(-1, info.equation, 150, 33, 160, 9);
    if (kind == K::Height) {
        AddLabel(-1, "2nd order polynomial", 150, 48, 160, 9);
        AddLabel(-1, "ht_top = a + b * D + c * D^2", 150, 59, 160, 9);
    }
    int y = 90;
    if (kind == K::FormClass) {
        AddGroupBox(-1, "Form class type", 7, y, 150, 26);
        AddRadio(1392, "O.B Form Class", 12, y + 11, 65, 10, true);
        AddRadio(1393, "I.B Form Class", 82, y + 11, 65, 10);
        y += 30;
    } else if (kind == K::Growth) {
        AddLabel(-1,
                 "Number of growth years represented in the diameter growth estimate. Enter 1 if the growth "
                 "estimate has been annualized.",
                 7, y, 240, 18);
        AddEdit(1257, 250, y + 2, 30, 12);
        y += 24;
    } else if (kind == K::Height) {
        AddLabel(-1,
                 "Top dia.(o.b.) at the height ht. This top dia. must be less than the merch. ht Ihm) meas. top for "
                 "the group.",
                 7, y, 240, 18);
        AddEdit(1192, 250, y + 2, 30, 12);
        y += 24;
    }
    AddCheck(info.useId, info.useText, 7, y, 240, 10);
    AddButton(1, "OK", 200, y + 16, 50, 14, true);
    AddButton(2, "Cancel", 255, y + 16, 50, 14);
}

int CLocalCoefficientDlg::AId() const { return InfoOf(kind_).coefficientIds[0]; }
int CLocalCoefficientDlg::ModelId() const { return InfoOf(kind_).modelId; }
int CLocalCoefficientDlg::UseId() const { return InfoOf(kind_).useId; }
int CLocalCoefficientDlg::FurtherId() const {
    return kind_ == K::FormClass ? 1392 : kind_ == K::Growth ? 1257 : kind_ == K::Height ? 1192 : 0;
}

bool CLocalCoefficientDlg::OnInitDialog() {
    FillComboBoxFromList(*this, ModelId(), InfoOf(kind_).models);
    UpdateData(false);
    return true;
}

void CLocalCoefficientDlg::DoDataExchange(CDataExchange& dx) {
    const KindInfo& info = InfoOf(kind_);
    // The bounds follow the model chosen when the values are taken.
    dx.ComboIndex(info.modelId, model);
    const Bounds& bounds = BoundsOf(info, kind_, model, false);
    double* values[] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        const auto& bound = bounds[static_cast<std::size_t>(k)];
        dx.Double(info.coefficientIds[static_cast<std::size_t>(k)], *values[k], bound[0], bound[1]);
    }
    if (kind_ == K::FormClass) dx.Radio(1392, further);
    if (kind_ == K::Growth) dx.Int(1257, further, 1, 30);
    if (kind_ == K::Height) dx.Int(1192, further, 0, static_cast<int>(TopMaximum()));
    dx.Check(info.useId, use);
    dx.Text(kRowCaptionId, rowCaption);
}

// ---------------------------------------------------------------------------
// Grids

CLocalEquationGridDlg::CLocalEquationGridDlg(LocalEquationKind kind, QWidget* parent)
    : CDialog(InfoOf(kind).gridTemplate, parent), kind_(kind) {
    const KindInfo& info = InfoOf(kind);
    SetEnterDoesNothing(true);
    SetEscapeDoesNothing(true);
    setWindowTitle(info.gridCaption);
    const int width = info.gridWidth;
    control_ = new CSpreadGrid;
    AddControl(kGridId, control_);
    control_->setGeometry(MapDialogRect(5, 5, width - 10, 200));
    AddButton(kCancelId, "Cancel", 7, 212, 50, 14);
    AddLabel(-1, "Quorvel will not use the equation unless the check box in the U column is checked.", 70, 214,
             width - 140, 12);
    AddButton(kOkId, "OK", width - 57, 212, 50, 14);
    OnClicked(kOkId, [this] { OnOkButton(); });
    OnClicked(kCancelId, [this] { EndDialog(static_cast<int>(IDCANCEL)); });
    SSSetNotify(control_, new RowButtons(this));
}

CLocalEquationGridDlg::~CLocalEquationGridDlg() {
    ISpreadNotify* notify = control_->Notify();
    SSSetNotify(control_, nullptr);
    delete notify;
}

void CLocalEquationGridDlg::ConvertRow(int i, int decimals, int direction) {
    const auto n = static_cast<std::size_t>(i);
    ConverterOf(kind_, model[n])(&a[n], &b[n], &c[n], decimals, direction);
}

bool CLocalEquationGridDlg::OnInitDialog() {
    const KindInfo& info = InfoOf(kind_);
    filling_ = true;
    LoadGridLayoutFile(control_, GridLayoutFilePath(info.layout));
    grid_.AttachControl(control_);
    for (int i = 0; i < kRows; ++i) {
        const auto n = static_cast<std::size_t>(i);
        given_[n] = {a[n], b[n], c[n], model[n], further[n], topDiameter[n]};
        if (Metric()) ConvertRow(i, 5, ToMetric);
        if (kind_ == K::Height) {
            if (Metric()) topDiameter[n] = ConvertUnitsFloatIfMetric(topDiameter[n], 0, UnitInchCentimetre, ToMetric);
            further[n] = static_cast<std::uint8_t>(static_cast<int>(topDiameter[n]));
        }
    }
    levelWord_ = level == 1 ? "Group" : "Species";
    std::vector<std::string> headers(info.headers, info.headers + info.headerCount);
    if (info.furtherHeader != nullptr) headers[6] = info.furtherHeader;
    headers[0] = levelWord_ + " name";
    SetGridColumnHeaders(grid_, headers.data(), static_cast<int>(headers.size()));
    grid_.SetScrollBars(2);
    grid_.SetMaxRows(kRows);
    std::string list;
    for (const std::string& m : info.gridModels.empty() ? info.models : info.gridModels) list += m + "\t";
    if (!list.empty()) list.pop_back();
    for (int row = 1; row <= kRows; ++row) {
        grid_.SetCol(3);
        grid_.SetRow(row);
        grid_.SetComboCell(list);
    }
    for (int row = 1; row <= kRows; ++row) WriteRow(row);
    for (int row = 1; row <= kRows; ++row) {
        ReadRow(row);
        const auto n = static_cast<std::size_t>(row - 1);
        shown_[n] = {a[n], b[n], c[n], model[n], further[n], 0.0f};
    }
    filling_ = false;
    return true;
}

void CLocalEquationGridDlg::WriteRow(int row) {
    const KindInfo& info = InfoOf(kind_);
    const auto n = static_cast<std::size_t>(row - 1);
    const Bounds& bounds = BoundsOf(info, kind_, model[n], true);
    grid_.SetCellTextAt(1, row, names[n]);
    grid_.SetCol(2);
    grid_.SetRow(row);
    char caption[64];
    std::snprintf(caption, sizeof caption, "%s %3d coe.", levelWord_.c_str(), row);
    grid_.SetButtonCell(caption);
    grid_.SetCol(3);
    if (model[n] >= 0) grid_.SetValueInt(model[n]);
    else grid_.SetText("");
    CNumericLocaleScope numbers;
    const double values[] = {a[n], b[n], c[n]};
    for (int k = 0; k < 3; ++k) {
        grid_.SetCol(4 + k);
        grid_.SetTypeNumberMin(bounds[static_cast<std::size_t>(k)][0]);
        grid_.SetTypeNumberMax(bounds[static_cast<std::size_t>(k)][1]);
        grid_.SetText(Fixed(values[k], info.decimals[static_cast<std::size_t>(k)]));
    }
    int col = 7;
    if (info.furtherHeader != nullptr) {
        grid_.SetCol(col++);
        if (kind_ == K::Height) {
            grid_.SetTypeNumberMin(0);
            grid_.SetTypeNumberMax(TopMaximum());
        }
        grid_.SetText(std::to_string(further[n]));
    }
    grid_.SetCol(col);
    grid_.SetText(std::to_string(use[n]));
}

void CLocalEquationGridDlg::ReadRow(int row) {
    const KindInfo& info = InfoOf(kind_);
    const auto n = static_cast<std::size_t>(row - 1);
    grid_.SetRow(row);
    grid_.SetCol(3);
    model[n] = grid_.GetValueInt();
    CNumericLocaleScope numbers;
    double* values[] = {&a[n], &b[n], &c[n]};
    for (int k = 0; k < 3; ++k) {
        grid_.SetCol(4 + k);
        *values[k] = StrtodC(grid_.GetText().c_str(), nullptr);
    }
    int col = 7;
    if (info.furtherHeader != nullptr) {
        grid_.SetCol(col++);
        // The years and the top diameter are bytes; the cells hold 0-255.
        further[n] = std::atoi(grid_.GetText().c_str()) & 0xFF;
    }
    grid_.SetCol(col);
    use[n] = std::atoi(grid_.GetText().c_str());
}

void CLocalEquationGridDlg::OnRowButton(int row) {
    if (filling_ || row < 1 || row > kRows) return;
    filling_ = true;
    ReadRow(row);
    const auto n = static_cast<std::size_t>(row - 1);
    CLocalCoefficientDlg dialog(kind_, this);
    dialog.rowCaption = (level == 1 ? "Group: " : "Species: ") + names[n];
    dialog.a = a[n];
    dialog.b = b[n];
    dialog.c = c[n];
    dialog.model = model[n];
    dialog.use = use[n];
    dialog.further = kind_ == K::FormClass ? (further[n] == 1 ? 0 : 1) : further[n];
    const int result = runCoefficients ? runCoefficients(dialog) : dialog.DoModal();
    if (result == static_cast<int>(IDOK)) {
        a[n] = dialog.a;
        b[n] = dialog.b;
        c[n] = dialog.c;
        model[n] = dialog.model;
        use[n] = dialog.use;
        further[n] = kind_ == K::FormClass ? (dialog.further == 0 ? 1 : 0) : dialog.further;
        if (kind_ == K::Height) topDiameter[n] = static_cast<float>(further[n]);
    }
    WriteRow(row);
    filling_ = false;
}

void CLocalEquationGridDlg::OnOkButton() {
    const KindInfo& info = InfoOf(kind_);
    for (int row = 1; row <= kRows; ++row) {
        ReadRow(row);
        const auto n = static_cast<std::size_t>(row - 1);
        const bool check = !info.checkModelZeroOnly || model[n] == 0;
        if (check) {
            const Bounds& bounds = BoundsOf(info, kind_, 0, true);
            const double values[] = {a[n], b[n], c[n]};
            for (int k = 0; k < 3; ++k) {
                const auto& bound = bounds[static_cast<std::size_t>(k)];
                if (values[k] < bound[0] || values[k] > bound[1]) {
                    QuietMessageBox(RangeMessage(static_cast<char>('a' + k), info.powerMessages, k, bound[0], bound[1]));
                    return;
                }
            }
        }
        if (kind_ == K::Height && (further[n] < 0 || further[n] > TopMaximum())) {
            QuietMessageBox("The top height for the reciprocal model must be between 0, and " +
                            Fixed(TopMaximum(), 0) + ".");
            return;
        }
    }
    for (int i = 0; i < kRows; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const RowValues& shown = shown_[n];
        const RowValues& given = given_[n];
        // A row's values left as shown keep what was given; typed ones are
        // taken (and converted) as typed.
        if (kind_ == K::Height)
            topDiameter[n] = KeptOrRead(further[n], shown.further, given.top, [this](int typed) {
                return ConvertUnitsFloatIfMetric(static_cast<float>(typed), -1, UnitInchCentimetre, ToEnglish);
            });
        using Coefficients = std::array<double, 3>;
        const Coefficients kept = KeptOrRead(
            std::make_tuple(a[n], b[n], c[n], model[n]), std::make_tuple(shown.a, shown.b, shown.c, shown.model),
            Coefficients{given.a, given.b, given.c}, [&](const auto&) {
                if (Metric()) ConvertRow(i, -1, ToEnglish);
                return Coefficients{a[n], b[n], c[n]};
            });
        a[n] = kept[0], b[n] = kept[1], c[n] = kept[2];
    }
    EndDialog(static_cast<int>(IDOK));
}

// ---------------------------------------------------------------------------

namespace {

// The document's editor: the rows in, the grid, the rows back on OK. The
// settings are model, further value and use flag; the height editor's top
// diameter travels as its float.
class LocalEquationCommand : public ILocalEquationEditor {
public:
    explicit LocalEquationCommand(K kind) : kind_(kind) {}
    int DoModal() override {
        CLocalEquationGridDlg dialog(kind_, nullptr);
        dialog.level = level;
        dialog.mode = mode;
        for (std::size_t i = 0; i < kRows; ++i) {
            dialog.names[i] = labels[i];
            dialog.a[i] = coefficients[0][i];
            dialog.b[i] = coefficients[1][i];
            dialog.c[i] = coefficients[2][i];
            dialog.model[i] = settings[0][i];
            dialog.further[i] = settings[1][i];
            dialog.use[i] = settings[2][i];
            dialog.topDiameter[i] = floatSetting[i];
        }
        const int result = dialog.DoModal();
        if (result != static_cast<int>(IDOK)) return result;
        for (std::size_t i = 0; i < kRows; ++i) {
            coefficients[0][i] = dialog.a[i];
            coefficients[1][i] = dialog.b[i];
            coefficients[2][i] = dialog.c[i];
            settings[0][i] = dialog.model[i] & 0xFF;
            settings[1][i] = kind_ == K::Height ? settings[1][i] : dialog.further[i] & 0xFF;
            settings[2][i] = dialog.use[i] & 0xFF;
            floatSetting[i] = dialog.topDiameter[i];
        }
        return result;
    }

private:
    K kind_;
};

}  // namespace

std::unique_ptr<ILocalEquationEditor> MakeLocalEquationEditor(LocalEquationKind kind) {
    return std::make_unique<LocalEquationCommand>(kind);
}
