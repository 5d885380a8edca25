#include "ui/dialogs/growth/GrowthYieldDlgs.h"

#include <cmath>
#include <cstdio>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/dialogs/GrowthDialogs.h"
#include "document/model/GridVocabulary.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/dialogs/volumes/DefectTableDlg.h"

namespace {

constexpr float kRowRemovalMax = 66.7f;
const std::vector<std::string> kThinKinds = {"Row thin",
                                             "Selective thin",
                                             "Row-selective thin",
                                             "Diameter limit thin",
                                             "Row-diameter limit thin",
                                             "Diameter limit-selective thin"};
const std::vector<std::string> kHmChoices = {
    "Estimate measurement height (hm) from the pulpwood, or sawlog height and top limits",
    "Use the measurement height regressions or the custom measurement height dll"};
const std::vector<std::string> kAdjustmentChoices = {
    "Reduce the merchantable height if it does not meet the merchantable top diameter limit",
    "Do not adjust merchantable heights to the top diamter limit"};

bool Metric() { return MeasurementSystem == 1; }

void FloatIn(CDataExchange& dx, int id, float& value, double lo, double hi, int kind) {
    const ShownRange r = ShownRangeOf(lo, hi, kind);
    dx.Float(id, value, static_cast<float>(r.lo), static_cast<float>(r.hi));
}

// Adds a label and an edit on one line; returns the next line's y.
int Field(CDialog& d, int id, const char* label, int x, int y, int labelWidth = 140) {
    d.AddLabel(-1, label, x, y + 2, labelWidth, 9);
    d.AddEdit(id, x + labelWidth + 3, y, 45, 12);
    return y + 15;
}

void OkCancel(CDialog& d, int x, int y) {
    d.AddButton(1, "OK", x, y, 50, 14, true);
    d.AddButton(2, "Cancel", x + 55, y, 50, 14);
}

}  // namespace

ShownRange ShownRangeOf(double lo, double hi, int kind) {
    if (!Metric() || kind == UnitNone) return {lo, hi};
    return {std::floor(ConvertUnits(lo, -1, kind, ToMetric)), std::ceil(ConvertUnits(hi, -1, kind, ToMetric))};
}

// ---------------------------------------------------------------------------
// Thin levels

CRwthnDlg::CRwthnDlg(QWidget* parent) : CDialog(301, parent) {
    setWindowTitle("Row  Thin Level");
    Field(*this, 1020, "% Row removal", 7, 7, 50);
    OkCancel(*this, 7, 24);
}
void CRwthnDlg::DoDataExchange(CDataExchange& dx) { dx.Float(1020, rowRemoval, 10.0f, kRowRemovalMax); }

CSlthnDlg::CSlthnDlg(QWidget* parent) : CDialog(300, parent) {
    setWindowTitle("Selective  Thin Level");
    Field(*this, 1021, "Residual BA", 7, 7, 50);
    OkCancel(*this, 7, 24);
}
void CSlthnDlg::DoDataExchange(CDataExchange& dx) {
    FloatIn(dx, 1021, residualBasalArea, 40, 125, UnitBasalAreaPerAcre);
}

CRsthnDlg::CRsthnDlg(QWidget* parent) : CDialog(302, parent) {
    setWindowTitle("Row - Selective Thin Levels");
    const int y = Field(*this, 1021, "Residual BA", 7, 7, 50);
    Field(*this, 1020, "% Row removal", 7, y, 50);
    OkCancel(*this, 7, 40);
}
void CRsthnDlg::DoDataExchange(CDataExchange& dx) {
    FloatIn(dx, 1021, residualBasalArea, 30, 125, UnitBasalAreaPerAcre);
    dx.Float(1020, rowRemoval, 10.0f, kRowRemovalMax);
}

CRdthnDlg::CRdthnDlg(QWidget* parent) : CDialog(114, parent) {
    setWindowTitle("Row - Diameter Limit Thin Levels");
    const int y = Field(*this, 1022, "Diameter limit", 7, 7, 50);
    Field(*this, 1020, "% Row removal", 7, y, 50);
    OkCancel(*this, 7, 40);
}
void CRdthnDlg::DoDataExchange(CDataExchange& dx) {
    FloatIn(dx, 1022, diameterLimit, 4, 25, UnitInchCentimetre);
    dx.Float(1020, rowRemoval, 10.0f, kRowRemovalMax);
}

// ---------------------------------------------------------------------------
// One operation

CMgtDlg::CMgtDlg(QWidget* parent) : CDialog(303, parent) {
    setWindowTitle("Define Mangement Regime (Operation ) ");
    AddCheck(kApplyId, "Apply operation", 7, 7, 100, 10);
    Field(*this, kAgeId, "Operation  age", 7, 22, 100);
    AddLabel(-1, "Management operation selection", 7, 41, 110, 9);
    AddCombo(kKindId, 120, 39, 120, 12);
    AddButton(kSetLevelId, "Set level", 7, 58, 60, 14);
    OkCancel(*this, 135, 78);
    OnClicked(kSetLevelId, [this] { OnSetLevel(); });
    OnDoubleClick(kSetLevelId, [this] { OnSetLevel(); });
    OnSelectionChanged(kKindId, [this] { OnSetLevel(); });
    OnFocusLost(kKindId, [this] {
        if (!IsCancelHeld()) UpdateData(true);
    });
}

bool CMgtDlg::OnInitDialog() {
    SetListItems(kKindId, kThinKinds);
    UpdateData(false);
    return true;
}

void CMgtDlg::DoDataExchange(CDataExchange& dx) {
    dx.Check(kApplyId, apply);
    dx.Int(kAgeId, age, 7, 37);
    dx.ComboIndex(kKindId, kind);
}

template <class Dialog, class Load, class Store>
void CMgtDlg::RunLevel(Load load, Store store) {
    Dialog level;
    load(level);
    const int result = runLevel ? runLevel(level) : level.DoModal();
    if (result == static_cast<int>(IDOK)) store(level);
}

void CMgtDlg::OnSetLevel() {
    if (!UpdateData(true) || kind < 0) return;
    switch (kind) {
    case 0:
        RunLevel<CRwthnDlg>([&](CRwthnDlg& d) { d.rowRemoval = rowRemoval; },
                            [&](CRwthnDlg& d) { rowRemoval = d.rowRemoval; });
        break;
    case 1:
        RunLevel<CSlthnDlg>([&](CSlthnDlg& d) { d.residualBasalArea = residualBasalArea; },
                            [&](CSlthnDlg& d) { residualBasalArea = d.residualBasalArea; });
        break;
    case 2:
        RunLevel<CRsthnDlg>(
            [&](CRsthnDlg& d) {
                d.residualBasalArea = residualBasalArea;
                d.rowRemoval = rowRemoval;
            },
            [&](CRsthnDlg& d) {
                residualBasalArea = d.residualBasalArea;
                rowRemoval = d.rowRemoval;
            });
        break;
    case 3:
        RunLevel<CDcthnDlg>([&](CDcthnDlg& d) { d.diameterLimit = diameterLimit; },
                            [&](CDcthnDlg& d) { diameterLimit = d.diameterLimit; });
        break;
    case 4:
        RunLevel<CRdthnDlg>(
            [&](CRdthnDlg& d) {
                d.diameterLimit = diameterLimit;
                d.rowRemoval = rowRemoval;
            },
            [&](CRdthnDlg& d) {
                diameterLimit = d.diameterLimit;
                rowRemoval = d.rowRemoval;
            });
        break;
    default:
        RunLevel<CDsthnDlg>(
            [&](CDsthnDlg& d) {
                d.diameterLimit = diameterLimit;
                d.residualBasalArea = residualBasalArea;
            },
            [&](CDsthnDlg& d) {
                diameterLimit = d.diameterLimit;
                residualBasalArea = d.residualBasalArea;
            });
        break;
    }
}

// ---------------------------------------------------------------------------
// The regime list

std::string FormatRegimeLine(const GyMgtRegime& r) {
    char values[128];
    const char* row = "Row% Removal:";
    const char* ba = "Residual BA.:";
    const char* dbh = "Dbh limit...:";
    switch (r.kind) {
    case 1: std::snprintf(values, sizeof values, "%s %5.1f , ", ba, r.residualBasalArea); break;
    case 2: std::snprintf(values, sizeof values, "%s %5.1f, %s %5.1f, ", row, r.rowRemoval, ba, r.residualBasalArea); break;
    case 3: std::snprintf(values, sizeof values, "%s %5.1f  , ", dbh, r.diameterLimit); break;
    case 4: std::snprintf(values, sizeof values, "%s %5.1f, %s %5.1f, ", row, r.rowRemoval, dbh, r.diameterLimit); break;
    case 5:
        std::snprintf(values, sizeof values, "%s %5.1f, %s %5.1f, ", ba, r.residualBasalArea, dbh, r.diameterLimit);
        break;
    default: std::snprintf(values, sizeof values, "%s %5.1f  , ", row, r.rowRemoval); break;
    }
    char age[16];
    if (r.age != 0) std::snprintf(age, sizeof age, "% 3d, ", static_cast<unsigned>(r.age));
    else std::snprintf(age, sizeof age, "  NA, ");
    return std::string(r.apply != 0 ? "Enabled." : "Disabled") + ", " + "Age" + ":" + age + values + "HW Removal..:" +
           (r.hardwoodRemoval != 0 ? "Yes" : "No");
}

namespace {

class RegimeButtons : public ISpreadNotify {
public:
    explicit RegimeButtons(CGrowthAndYieldManagement* dialog) : dialog_(dialog) {}
    void ButtonClicked(HSPREAD, int col, int row) override { dialog_->EditRegime(col, row); }

private:
    CGrowthAndYieldManagement* dialog_;
};

}  // namespace

CGrowthAndYieldManagement::CGrowthAndYieldManagement(QWidget* parent) : CDialog(299, parent) {
    setWindowTitle("Growth and yield management regime");
    control_ = new CSpreadGrid;
    AddControl(kGridId, control_);
    control_->setGeometry(MapDialogRect(7, 7, 380, 170));
    OkCancel(*this, 282, 182);
    SSSetNotify(control_, new RegimeButtons(this));
}

CGrowthAndYieldManagement::~CGrowthAndYieldManagement() {
    ISpreadNotify* notify = control_->Notify();
    SSSetNotify(control_, nullptr);
    delete notify;
}

bool CGrowthAndYieldManagement::OnInitDialog() {
    grid_.AttachControl(control_);
    GridWndSetMaxRows(control_, 12);
    GridWndSetMaxCols(control_, 2);
    GridWndSetColWidth(control_, 1, 12);
    GridWndSetColWidth(control_, 2, 73);
    grid_.SetCellTextAt(1, 0, "Edit");
    grid_.SetCellTextAt(2, 0, "Magagement regime");
    // Twelve lines fit the box, so the list shows no scroll bars; the buttons
    // stay in view and the read-only lines stand out in light yellow.
    GridWndSetBool(control_, SSB_HORZSCROLLBAR, 0);
    GridWndSetBool(control_, SSB_VERTSCROLLBAR, 0);
    GridWndSetFreeze(control_, 1, 0);
    GridWndSetBackColorStyle(control_, 1);
    own_ = regimes != nullptr ? *regimes : std::vector<GyMgtRegime>{};
    for (int row = 1; row <= 12; ++row) {
        grid_.SetCol(2);
        grid_.SetRow(row);
        grid_.SetEditCell(128);
        grid_.SetLock(1);
    }
    SS_CELLTYPE modify{};
    GridWndSetTypeButton(control_, &modify, 0, "Modify", nullptr, 0, nullptr, 0, 0, 1, nullptr);
    GridWndSetCellTypeRange(control_, 1, 1, 1, 12, &modify);
    SSCOLORREF lockBack = 0, lockFore = 0;
    GridWndGetLockColor(control_, &lockBack, &lockFore);
    GridWndSetLockColor(control_, 0xC0FFFF, lockFore);
    GridWndSetBool(control_, SSB_PROTECT, 1);
    GridWndSetLockRange(control_, 2, 1, 2, 12, 1);
    for (std::size_t i = 0; i < own_.size() && i < 12; ++i)
        grid_.SetCellTextAt(2, static_cast<int>(i) + 1, FormatRegimeLine(own_[i]));
    return true;
}

void CGrowthAndYieldManagement::EditRegime(int col, int row) {
    if (col != 1 || row < 1 || row > static_cast<int>(own_.size())) return;
    GyMgtRegime& r = own_[static_cast<std::size_t>(row - 1)];
    CMgtDlg dialog(this);
    dialog.apply = r.apply;
    dialog.age = r.age;
    dialog.kind = r.kind;
    dialog.rowRemoval = r.rowRemoval;
    dialog.residualBasalArea = r.residualBasalArea;
    dialog.treesPerAcre = r.treesPerAcre;
    dialog.diameterLimit = r.diameterLimit;
    if ((runOperation ? runOperation(dialog) : dialog.DoModal()) != static_cast<int>(IDOK)) return;
    r.apply = static_cast<std::uint16_t>(dialog.apply);
    r.age = static_cast<std::uint16_t>(dialog.age);
    r.kind = static_cast<std::uint16_t>(dialog.kind);
    r.rowRemoval = dialog.rowRemoval;
    r.residualBasalArea = dialog.residualBasalArea;
    r.treesPerAcre = dialog.treesPerAcre;
    r.diameterLimit = dialog.diameterLimit;
    grid_.SetCellTextAt(2, row, FormatRegimeLine(r));
}

void CGrowthAndYieldManagement::OnOK() {
    if (regimes != nullptr)
        for (std::size_t i = 0; i < regimes->size() && i < own_.size(); ++i) (*regimes)[i] = own_[i];
    EndDialog(static_cast<int>(IDOK));
}

// ---------------------------------------------------------------------------
// Settings

namespace {

// The converted fields of the settings: member, decimals shown, kind.
struct ConvertedField {
    double FvsGySettings::*field;
    int decimals;
    int kind;
};
const ConvertedField kConverted[] = {
    {&FvsGySettings::defaultSiteIndex, 2, UnitFootMetre},   {&FvsGySettings::plantedRowSpacing, 2, UnitFootMetre},
    {&FvsGySettings::plantedTreeSpacing, 2, UnitFootMetre}, {&FvsGySettings::baBeforeThin, 3, UnitBasalAreaPerAcre},
    {&FvsGySettings::treesBeforeThin, 3, UnitPerAcre},      {&FvsGySettings::baAfterThin, 3, UnitBasalAreaPerAcre},
    {&FvsGySettings::treesAfterThin, 3, UnitPerAcre},       {&FvsGySettings::meanDbhBeforeThin, 4, UnitInchCentimetre},
    {&FvsGySettings::meanDbhAfterThin, 4, UnitInchCentimetre},
};

// The converted fields of a management regime, with their kinds.
const struct {
    float GyMgtRegime::*field;
    int kind;
} kRegimeConverted[] = {{&GyMgtRegime::otherDiameter, UnitInchCentimetre},
                        {&GyMgtRegime::diameterLimit, UnitInchCentimetre},
                        {&GyMgtRegime::residualBasalArea, UnitBasalAreaPerAcre},
                        {&GyMgtRegime::treesPerAcre, UnitPerAcre}};

void ConvertRegime(GyMgtRegime& r, int decimals, int direction) {
    for (const auto& f : kRegimeConverted) r.*f.field = ConvertUnitsFloat(r.*f.field, decimals, f.kind, direction);
}

}  // namespace

CGrowthAndYieldParams::CGrowthAndYieldParams(QWidget* parent) : CDialog(297, parent) {
    setWindowTitle("Growth and yield settings");
    AddLabel(-1, "Growth and yield model.........", 7, 9, 140, 9);
    AddCombo(1942, 150, 7, 105, 12);
    AddLabel(-1, "Survival model for selected GY model", 7, 24, 140, 9);
    AddCombo(1958, 150, 22, 105, 12);
    int y = Field(*this, 1944, "Default current age...............", 7, 39);
    y = Field(*this, 1943, "Default site index..................", 7, y);
    y = Field(*this, 1945, "Default percent hardwood......", 7, y);
    y = Field(*this, 1946, "Distance between planted rows", 7, y);
    y = Field(*this, 1947, "Distance between planted trees", 7, y);
    AddGroupBox(-1, "Managed stand settings", 265, 2, 270, 190);
    AddCheck(1941, "Apply the thinned model to grow this stand", 270, 12, 250, 10);
    int m = Field(*this, 1948, "Age of last thin........................", 270, 25);
    AddCheck(1939, "Switch to no thin model", 270, m, 100, 10);
    AddEdit(1929, 375, m - 2, 30, 12);
    AddLabel(-1, "years after thinning age.", 410, m, 100, 9);
    m += 15;
    m = Field(*this, 1949, "Basal area before thin..............", 270, m);
    m = Field(*this, 1950, "No. of trees  before thin...........", 270, m);
    m = Field(*this, 1957, "Arithmetic mean dbh  before thin", 270, m);
    AddGroupBox(-1, "After thinning settings", 268, m, 264, 80);
    AddCheck(1940,
             "Use current basal area, numbers trees, and arithmetic mean dbh for after thin basal area, numbers of "
             "trees and arithmetic mean dbh",
             272, m + 10, 255, 18);
    m = Field(*this, 1951, "Basal area after thin............", 272, m + 30);
    m = Field(*this, 1952, "No. of trees  after thin.........", 272, m);
    Field(*this, 1961, "Arithmetic mean dbh  after thin", 272, m);
    y += 5;
    AddGroupBox(-1, "Missing data fill in options for stand table projection", 4, y, 258, 100);
    AddLabel(-1, "Filll in growth and yield model", 9, y + 12, 140, 9);
    AddCombo(1953, 150, y + 10, 105, 12);
    AddLabel(-1, "SI and HD of dom (codom) model", 9, y + 27, 140, 9);
    AddCombo(1959, 150, y + 25, 105, 12);
    AddCheck(1954, "Calculate survival proability (not a fill in)", 9, y + 42, 240, 10);
    AddCheck(1956, "Fill in missing dbh growth", 9, y + 55, 240, 10);
    AddCheck(1955, "Fill in missing Hm (current and future)", 9, y + 68, 240, 10);
    AddButton(kRegimeButtonId, "Establish management regime for stand of this type", 7, 250, 200, 14);
    OkCancel(*this, 425, 250);
    OnClicked(kRegimeButtonId, [this] { OnRegimes(); });
}

bool CGrowthAndYieldParams::OnInitDialog() {
    if (settings != nullptr) shown = *settings;
    if (Metric()) {
        // Each field remembers the stored value it shows (core/DisplayUnitMemo.h).
        for (const ConvertedField& f : kConverted) memo_.ShowMetric(shown.*f.field, f.decimals, f.kind);
        for (int i = 0; i < FvsGySettings::GyExtraDoubleCount; ++i)
            memo_.ShowMetric(shown.gyExtraDoubles[static_cast<std::size_t>(i)], 2, i < 4 ? UnitInchCentimetre : UnitNone);
    }
    ownRegimes = regimes != nullptr ? *regimes : std::vector<GyMgtRegime>{};
    if (Metric())
        for (GyMgtRegime& r : ownRegimes) ConvertRegime(r, 1, ToMetric);
    shownRegimes_ = ownRegimes;
    SetListItems(1942, {});
    SetListItems(1958, {});
    SetListItems(1953, {"Stand table projection"});
    SetListItems(1959, {"Stand table projection"});
    UpdateData(false);
    return true;
}

void CGrowthAndYieldParams::DoDataExchange(CDataExchange& dx) {
    FvsGySettings& s = shown;
    dx.ComboIndex(1942, s.gyModel);
    dx.ComboIndex(1953, s.fillInGyModel);
    dx.ComboIndex(1958, s.survivalModel);
    dx.ComboIndex(1959, s.siHdModel);
    dx.Check(1941, s.applyThinnedModel);
    dx.Check(1939, s.switchToNoThinModel);
    dx.Check(1954, s.calcSurvivalProbability);
    dx.Check(1956, s.fillMissingDbhGrowth);
    dx.Check(1955, s.fillMissingHm);
    dx.Check(1940, s.useCurrentStandAfterThin);
    dx.Int(1944, s.defaultCurrentAge, 10, 100);
    dx.Int(1948, s.ageOfLastThin, 10, 100);
    dx.Int(1929, s.yearsAfterThinningAge, 1, 30);
    dx.Double(1945, s.defaultPercentHardwood, 0, 33);
    const struct {
        int id;
        double* value;
        double lo, hi;
        int kind;
    } ranged[] = {
        {1943, &s.defaultSiteIndex, 5, 175, UnitFootMetre}, {1946, &s.plantedRowSpacing, 2, 25, UnitFootMetre},
        {1947, &s.plantedTreeSpacing, 2, 25, UnitFootMetre}, {1949, &s.baBeforeThin, 0, 500, UnitBasalAreaPerAcre},
        {1950, &s.treesBeforeThin, 0, 5000, UnitPerAcre},    {1951, &s.baAfterThin, 0, 500, UnitBasalAreaPerAcre},
        {1952, &s.treesAfterThin, 0, 5000, UnitPerAcre},     {1957, &s.meanDbhBeforeThin, 0, 250, UnitInchCentimetre},
        {1961, &s.meanDbhAfterThin, 0, 250, UnitInchCentimetre},
    };
    for (const auto& f : ranged) {
        const ShownRange r = ShownRangeOf(f.lo, f.hi, f.kind);
        dx.Double(f.id, *f.value, r.lo, r.hi);
    }
}

void CGrowthAndYieldParams::OnRegimes() {
    CGrowthAndYieldManagement list(this);
    list.regimes = &ownRegimes;
    if (runRegimes) runRegimes(list);
    else list.DoModal();
}

void CGrowthAndYieldParams::OnOK() {
    if (!UpdateData(true)) return;
    FvsGySettings english = shown;
    if (Metric()) {
        for (const ConvertedField& f : kConverted)
            english.*f.field = memo_.ToEnglish(&(shown.*f.field), english.*f.field, f.kind);
        for (int i = 0; i < FvsGySettings::GyExtraDoubleCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            english.gyExtraDoubles[at] = memo_.ToEnglish(&shown.gyExtraDoubles[at], english.gyExtraDoubles[at],
                                                         i < 4 ? UnitInchCentimetre : UnitNone);
        }
    }
    if (settings != nullptr) *settings = english;
    if (regimes != nullptr)
        for (std::size_t i = 0; i < regimes->size() && i < ownRegimes.size(); ++i) {
            GyMgtRegime r = ownRegimes[i];
            if (Metric()) {
                // A value left as shown keeps the stored one.
                const bool wasShown = i < shownRegimes_.size();
                for (const auto& f : kRegimeConverted) {
                    const float typed = ConvertUnitsFloat(r.*f.field, -1, f.kind, ToEnglish);
                    r.*f.field = wasShown ? KeptOrRead(r.*f.field, shownRegimes_[i].*f.field, (*regimes)[i].*f.field,
                                                       [typed](float) { return typed; })
                                          : typed;
                }
            }
            (*regimes)[i] = r;
        }
    EndDialog(static_cast<int>(IDOK));
}

// ---------------------------------------------------------------------------
// Species map

namespace {

const std::array<std::vector<std::string>, 5> kModelSpecies = {{
    {"Loblolly", "Hardwood"},
    {"Loblolly", "Hardwood"},
    {"Longleaf"},
    {"Slash"},
    {"Red oak", "White oak", "Sweetgum", "Hickory", "Other commercial", "Non commercial"},
}};

std::string Tabbed(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& item : items) list += item + "\t";
    if (!list.empty()) list.pop_back();
    return list;
}

}  // namespace

CSpeciesToGYSpecies::CSpeciesToGYSpecies(QWidget* parent) : CDialog(298, parent) {
    setWindowTitle("Quorvel species to growth and yield model species ");
    control_ = new CSpreadGrid;
    AddControl(kGridId, control_);
    control_->setGeometry(MapDialogRect(7, 7, 450, 180));
    OkCancel(*this, 352, 192);
}

bool CSpeciesToGYSpecies::OnInitDialog() {
    if (!LoadGridLayoutFile(control_, GridLayoutFilePath("GrowthAndYieldModelSpeciesAsg.ss6"))) {
        EndDialog(static_cast<int>(IDCANCEL));
        return true;
    }
    grid_.AttachControl(control_);
    grid_.SetMaxRows(FvsGySettings::GroupCount);
    // 200 rows need the vertical scroll bar, whatever the layout file says.
    GridWndSetBool(control_, SSB_VERTSCROLLBAR, 1);
    for (int row = 1; row <= FvsGySettings::GroupCount; ++row) {
        const auto j = static_cast<std::size_t>(row - 1);
        const std::string label = (groupNames != nullptr ? groupNames[j] : std::string()) + "/" +
                                  (speciesCodes != nullptr ? speciesCodes[j] : std::string());
        for (int col = 1; col <= 2; ++col) {
            grid_.SetCol(col);
            grid_.SetRow(row);
            grid_.SetEditCell(30);
            grid_.SetText(label);
        }
        for (int m = 1; m <= 5; ++m) {
            grid_.SetCol(m + 2);
            grid_.SetComboCell(Tabbed(kModelSpecies[static_cast<std::size_t>(m - 1)]));
            if (settings != nullptr) grid_.SetValueInt(settings->groupCodes[j][static_cast<std::size_t>(m)]);
        }
    }
    return true;
}

void CSpeciesToGYSpecies::OnOK() {
    if (settings != nullptr)
        for (int row = 1; row <= FvsGySettings::GroupCount; ++row)
            for (int m = 1; m <= 5; ++m) {
                grid_.SetCol(m + 2);
                grid_.SetRow(row);
                const int index = grid_.GetValueInt();
                settings->groupCodes[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(m)] =
                    static_cast<std::int16_t>(index < 0 ? 0 : index & 0xFF);
            }
    EndDialog(static_cast<int>(IDOK));
}

// ---------------------------------------------------------------------------
// Growth and height options

CGrowthOptions::CGrowthOptions(QWidget* parent) : CDialog(169, parent) {
    setWindowTitle("Growth procedure options");
    AddLabel(-1, "Desired growth projection interval......:", 7, 9, 140, 9);
    AddEdit(1030, 150, 7, 30, 12);
    AddLabel(-1, "(years)", 185, 9, 30, 9);
    AddLabel(-1, "Increment core measurement interval:", 7, 24, 140, 9);
    AddEdit(1186, 150, 22, 30, 12);
    AddLabel(-1, "(years)", 185, 24, 30, 9);
    AddCheck(1605, "Grow the stand backwards. This is a non recommended risky procedure.", 7, 40, 260, 10);
    OkCancel(*this, 160, 56);
}

void CGrowthOptions::DoDataExchange(CDataExchange& dx) {
    dx.Int(1186, incrementCoreInterval, 1, 100);
    dx.Int(1030, growthInterval, 1, 100);
    dx.Check(1605, growBackwards);
}

CHeightCalcOptions::CHeightCalcOptions(QWidget* parent) : CDialog(286, parent) {
    setWindowTitle("Height calculation options");
    AddButton(kSetAllHmId, "Set all groups to the missing measurement height (hm) default procedure", 7, 5, 300, 14);
    AddLabel(-1, "Default missing measurement height (tm) procedure", 7, 23, 200, 9);
    AddCombo(kHmDefaultId, 7, 33, 400, 12);
    AddButton(kSetAllAdjustmentId,
              "Set all groups to the merchantable height to merchantable top diameter default procedure", 7, 50, 340,
              14);
    AddLabel(-1, "Default merchantable height adjustment to merchantable top diameter procedure", 7, 68, 300, 9);
    AddCombo(kAdjustmentDefaultId, 7, 78, 400, 12);
    control_ = new CSpreadGrid;
    AddControl(kGridId, control_);
    control_->setGeometry(MapDialogRect(7, 96, 450, 150));
    OkCancel(*this, 352, 252);
    OnClicked(kSetAllHmId, [this] { OnSetAll(2); });
    OnClicked(kSetAllAdjustmentId, [this] { OnSetAll(3); });
}

bool CHeightCalcOptions::OnInitDialog() {
    // The dialog goes on without its layout: the grid is built below.
    LoadGridLayoutFile(control_, GridLayoutFilePath("IDD_HEIGHT_CALC_OPTIONS.ss6"));
    grid_.AttachControl(control_);
    grid_.SetMaxCols(3);
    grid_.SetMaxRows(kGroups);
    SetGridColumnHeaders(grid_, HeightCalcOptionsGridTitles);
    SetListItems(kHmDefaultId, kHmChoices);
    SetListItems(kAdjustmentDefaultId, kAdjustmentChoices);
    const std::string hmList = "Estimate hm from the pulpwood or sawlog height\tUse the hm regressions or the custom hm dll";
    const std::string adjustmentList =
        "Reduce mh if it does not meet the diameter limit\tDo not adjust mh to the top diamter limit";
    for (int row = 1; row <= kGroups; ++row) {
        const auto g = static_cast<std::size_t>(row - 1);
        grid_.SetRow(row);
        grid_.SetCol(1);
        grid_.SetText(groupNames != nullptr ? groupNames[g] : std::string());
        grid_.SetLock(1);
        grid_.SetCol(2);
        grid_.SetComboCell(hmList);
        if (hmProcedures != nullptr) grid_.SetValueInt(hmProcedures[g]);
        grid_.SetCol(3);
        grid_.SetComboCell(adjustmentList);
        if (adjustments != nullptr) grid_.SetValueInt(adjustments[g]);
    }
    UpdateData(false);
    return true;
}

void CHeightCalcOptions::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(kAdjustmentDefaultId, defaultAdjustment);
    dx.ComboIndex(kHmDefaultId, defaultHm);
}

void CHeightCalcOptions::OnSetAll(int column) {
    if (!UpdateData(true)) return;
    const int value = column == 2 ? defaultHm : defaultAdjustment;
    if (value < 0) return;
    for (int row = 1; row <= kGroups; ++row) {
        grid_.SetCol(column);
        grid_.SetRow(row);
        grid_.SetValueInt(value);
    }
}

void CHeightCalcOptions::OnOK() {
    if (!UpdateData(true)) return;
    for (int row = 1; row <= kGroups; ++row) {
        const auto g = static_cast<std::size_t>(row - 1);
        std::uint8_t* targets[] = {hmProcedures, adjustments};
        for (int k = 0; k < 2; ++k) {
            grid_.SetCol(2 + k);
            grid_.SetRow(row);
            const int index = grid_.GetValueInt();
            // A cell without a choice keeps the group's stored value.
            if (targets[k] != nullptr && index >= 0) targets[k][g] = static_cast<std::uint8_t>(index);
        }
    }
    EndDialog(static_cast<int>(IDOK));
}

namespace {

class HeightCalcOptionsCommand : public IHeightCalcOptions {
public:
    int DoModal() override {
        CHeightCalcOptions dialog;
        dialog.defaultHm = defaultHm;
        dialog.defaultAdjustment = defaultAdjustment;
        dialog.hmProcedures = hmProcedures;
        dialog.adjustments = adjustments;
        dialog.groupNames = groupNames;
        const int result = dialog.DoModal();
        if (result == static_cast<int>(IDOK)) {
            defaultHm = dialog.defaultHm;
            defaultAdjustment = dialog.defaultAdjustment;
        }
        return result;
    }
};

class GrowthOptionsCommand : public IGrowthOptions {
public:
    int DoModal() override {
        CGrowthOptions dialog;
        dialog.growthInterval = growthInterval;
        dialog.incrementCoreInterval = incrementCoreInterval;
        dialog.growBackwards = growBackwards;
        const int result = dialog.DoModal();
        if (result == static_cast<int>(IDOK)) {
            growthInterval = dialog.growthInterval;
            incrementCoreInterval = dialog.incrementCoreInterval;
            growBackwards = dialog.growBackwards;
        }
        return result;
    }
};

}  // namespace

std::unique_ptr<IHeightCalcOptions> MakeHeightCalcOptions() { return std::make_unique<HeightCalcOptionsCommand>(); }
std::unique_ptr<IGrowthOptions> MakeGrowthOptions() { return std::make_unique<GrowthOptionsCommand>(); }
