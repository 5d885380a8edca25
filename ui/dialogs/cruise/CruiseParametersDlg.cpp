#include "ui/dialogs/cruise/CruiseParametersDlg.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"

namespace {

// Stored English sizes above a third of an acre are basal-area factors; a
// metric value the user typed is classed by the metric rule instead.
constexpr double kEnglishAreaLimit = 0.33333333333;
constexpr double kMetricAreaLimit = 0.22956841;

constexpr unsigned kMsgBafEnglish = 33112;
constexpr unsigned kMsgPlotSize = 33113;
constexpr unsigned kMsgSampledArea = 33115;
constexpr unsigned kMsgFewReproPlots = 33116;
constexpr unsigned kMsgFewPoints = 33117;
constexpr unsigned kMsgDoublePoint = 33077;
constexpr unsigned kMsgDoublePointOnePlot = 33084;
constexpr unsigned kMsgOnePlotDoublePoint = 33085;

constexpr const char* kFormClassReminder =
    "The default form class is based on diameter outside bark at 17.3 feet. Verify that the form class diameter "
    "calculation basis/assumption (inside or outside bark) is correctly set?";

const std::vector<std::string> kLayouts = {
    "Plot by plot . Trees per page = 20 and pages per plot = 50.",
    "Plot by plot . Trees per page = 40 and pages per plot = 50.",
    "Plot by plot . Trees per page = 60 and pages per plot = 50.",
    "Plot by plot . Trees per page = 80 and pages per plot = 50.",
    "Plot by plot . Trees per page = 100 and pages per plot = 50.",
    "One  plot. Use for cumulative tallied data. Not for point samples.",
    "Plot by plot . Trees per page = 150 and pages per plot = 50.",
    "Plot by plot . Trees per page = 200 and pages per plot = 50.",
};

const std::vector<std::string> kSiteForms = {
    "Reciprocal age",     "Reciprocal 1/2 power age", "Reciprocal 3/2 power age", "Reciprocal p power age",
    "Chapman - Richards", "2nd order reciprocal age polynomial", "FASTLOB Form"};

std::vector<std::string> BaseAges() {
    std::vector<std::string> ages = {"25"};
    for (int age = 50; age <= 125; age += 5) ages.push_back(std::to_string(age));
    return ages;
}

// "%<width>.6f" in the C locale.
std::string FormatSize(int width, double value) {
    CNumericLocaleScope numbers;
    char text[64];
    std::snprintf(text, sizeof text, "%*.6f", width, value);
    return text;
}

bool IsPointMethod(int method) { return method == 1 || method == 2; }

}  // namespace

CCruisDlg::CCruisDlg(QWidget* parent) : CDialog(141, parent) {
    setWindowTitle("Currently Active Cruise Parameters");
    AddLabel(-1, "Cruise data entry form", 7, 7, 90, 9);
    AddCombo(kLayoutId, 100, 5, 240, 12);
    AddLabel(-1, "Cruise method", 7, 23, 90, 9);
    AddCombo(kMethodId, 100, 21, 70, 12);
    AddLabel(kSizeLabelId, "Plot size........", 7, 39, 90, 9);
    AddEdit(kPlotSizeId, 100, 37, 70, 12);
    AddLabel(kUnitsLabelId, "Not applicable...", 180, 39, 90, 9);
    AddEdit(kSampleUnitsId, 270, 37, 70, 12);
    AddCheck(kUsePulpPlotId, "Use different plot size for pulpwood", 7, 54, 160, 10);
    AddLabel(-1, "Pulpwood plot type", 7, 69, 90, 9);
    AddCombo(kPulpTypeId, 100, 67, 70, 12);
    AddLabel(kPulpSizeLabelId, "Plot size........", 180, 69, 90, 9);
    AddEdit(kPulpSizeId, 270, 67, 70, 12);
    AddLabel(-1, "Repro plot size", 7, 85, 90, 9);
    m_reproControl = new CSpreadGrid;
    AddControl(kReproGridId, m_reproControl);
    m_reproControl->setGeometry(MapDialogRect(100, 83, 70, 13));
    AddLabel(-1, "No. repro plots...", 180, 85, 90, 9);
    AddEdit(kReproPlotsId, 270, 83, 70, 12);
    AddLabel(-1, "Submerch plot size", 7, 101, 90, 9);
    m_submerchControl = new CSpreadGrid;
    AddControl(kSubmerchGridId, m_submerchControl);
    m_submerchControl->setGeometry(MapDialogRect(100, 99, 70, 13));
    AddLabel(-1, "No. submerch plots", 180, 101, 90, 9);
    AddEdit(kSubmerchPlotsId, 270, 99, 70, 12);
    AddLabel(-1, "Default species code", 7, 117, 90, 9);
    AddEdit(kSpeciesId, 100, 115, 70, 12);
    AddLabel(-1, "Default frequency......", 180, 117, 90, 9);
    AddEdit(kFrequencyId, 270, 115, 70, 12);
    AddLabel(-1, "Default tree product..", 7, 133, 90, 9);
    AddCombo(kProductId, 100, 131, 70, 12);
    AddLabel(-1, "Confidence %...", 180, 133, 90, 9);
    AddEdit(kConfidenceId, 270, 131, 70, 12);
    AddLabel(-1, "Growth interval", 7, 149, 90, 9);
    AddEdit(kGrowthId, 100, 147, 70, 12);
    AddCheck(kAppraisalId, "Do value apprasial....", 180, 148, 160, 10);
    AddLabel(-1, "Dbh measurement precision", 7, 165, 90, 9);
    AddCombo(kDbhPrecisionId, 100, 163, 70, 12);
    AddLabel(-1, "Cost of volume point", 7, 181, 90, 9);
    AddEdit(kVolumeCostId, 100, 179, 70, 12);
    AddLabel(-1, "Cost of count only point", 180, 181, 90, 9);
    AddEdit(kCountCostId, 270, 179, 70, 12);
    AddGroupBox(kFormClassGroupId, "", 5, 195, 337, 32);
    AddRadio(kFormClassObId, "FC = ( O.B. diameter at 17.3' )100/dbh", 10, 201, 200, 10, true);
    AddRadio(kFormClassIbId, "FC = ( I.B. diameter at 17.3' )100/dbh", 10, 213, 200, 10);
    AddLabel(-1, "Species\n  code", 7, 232, 40, 18);
    AddEdit(kSiteSpeciesId, 7, 251, 40, 12);
    AddLabel(-1, "Base\n age", 52, 232, 30, 18);
    AddCombo(kBaseAgeId, 52, 251, 35, 12);
    AddCombo(kSiteFormId, 92, 251, 120, 12);
    AddLabel(-1, "Coefficient b", 217, 232, 40, 9);
    AddEdit(kCoefBId, 217, 251, 40, 12);
    AddLabel(-1, "Coefficient c", 260, 232, 40, 9);
    AddEdit(kCoefCId, 260, 251, 40, 12);
    AddLabel(-1, "Coefficient d", 303, 232, 40, 9);
    AddEdit(kCoefDId, 303, 251, 40, 12);
    AddCheck(kUseExpandedId, "Use expanded site index functions---->", 7, 268, 150, 10);
    AddCombo(kExpandedFormId, 160, 267, 182, 12);
    static const char* const kCoefLabels[6] = {"Coefficient b/a1", "Coefficient c/a2", "Coefficient d/a3",
                                               "Coefficient e/a4", "Coefficient f/a5", "Coefficient g/a6"};
    for (int i = 0; i < 6; ++i) {
        AddLabel(-1, kCoefLabels[i], 7 + 56 * i, 283, 54, 9);
        AddEdit(kExpandedCoef1Id + i, 7 + 56 * i, 293, 50, 12);
    }
    AddButton(1, "OK", 240, 312, 50, 14, true);
    AddButton(2, "Cancel", 293, 312, 50, 14);

    OnFocusLost(kMethodId, [this] { OnMethodFocusLost(); });
    OnSelectionEnded(kMethodId, [this] { OnMethodSelected(); });
    OnFocusLost(kLayoutId, [this] { OnLayoutFocusLost(); });
    auto labels = [this] {
        if (IsCancelHeld() || !UpdateData(true)) return;
        UpdateSizeLabels();
    };
    OnSelectionEnded(kLayoutId, labels);
    OnSelectionEnded(kPulpTypeId, labels);
    OnFocusLost(kPulpTypeId, labels);
    OnDoubleClick(1, [this] { OnOK(); });
}

CCruisDlg::~CCruisDlg() = default;

void CCruisDlg::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(kLayoutId, m_layout);
    dx.ComboIndex(kMethodId, m_method);
    dx.Double(kPlotSizeId, m_plotSize);
    dx.Text(kSpeciesId, m_defaultSpecies, 5);
    dx.UInt(kFrequencyId, m_defaultFrequency, 0, 9999);
    dx.Int(kGrowthId, m_growthInterval, 5, 30);
    dx.UInt(kSampleUnitsId, m_sampleUnits, 0, 32000);
    dx.ComboIndex(kProductId, m_defaultProduct);
    dx.UInt(kConfidenceId, m_confidence, 50, 99);
    dx.UInt(kReproPlotsId, m_reproPlots, 0, 32000);
    dx.Check(kAppraisalId, m_valueAppraisal);
    dx.UInt(kSubmerchPlotsId, m_submerchPlots, 0, 32000);
    dx.ComboIndex(kDbhPrecisionId, m_dbhPrecision);
    dx.Check(kUsePulpPlotId, m_usePulpPlot);
    dx.ComboIndex(kPulpTypeId, m_pulpPlotType);
    dx.Double(kPulpSizeId, m_pulpPlotSize);
    dx.Float(kVolumeCostId, m_volumePointCost, 0.1f, 1000000.0f);
    dx.Float(kCountCostId, m_countPointCost, 0.1f, 1000000.0f);
    dx.Radio(kFormClassObId, m_formClassBasis);
    dx.Text(kSiteSpeciesId, m_siteSpecies, 5);
    dx.ComboIndex(kBaseAgeId, m_baseAge);
    dx.ComboIndex(kSiteFormId, m_siteForm);
    dx.Float(kCoefBId, m_siteCoefB);
    dx.Float(kCoefCId, m_siteCoefC);
    dx.Float(kCoefDId, m_siteCoefD);
    dx.Check(kUseExpandedId, m_useExpandedSite);
    dx.ComboIndex(kExpandedFormId, m_expandedForm);
    for (int i = 0; i < 6; ++i) dx.Float(kExpandedCoef1Id + i, m_expandedCoef[static_cast<std::size_t>(i)]);
    if (dx.m_bSaveAndValidate && !dx.Failed()) KeepUnlistedIndexes();
}

void CCruisDlg::KeepUnlistedIndexes() {
    int* indexes[] = {&m_layout,       &m_method,  &m_defaultProduct, &m_dbhPrecision,
                      &m_pulpPlotType, &m_baseAge, &m_siteForm,       &m_expandedForm};
    for (std::size_t i = 0; i < std::size(indexes); ++i)
        if (*indexes[i] < 0) *indexes[i] = m_storedIndexes[i];
    m_dbhPrecision =
        KeptOrRead(m_dbhPrecision, m_storedIndexes[3], m_keptDbhPrecision, [](int chosen) { return chosen; });
}

bool CCruisDlg::PulpSizeIsBaf() const {
    // Type 2 (no separate pulpwood plot) holds a size of the main plot's kind.
    return m_pulpPlotType == 1 || (m_pulpPlotType == 2 && IsPointMethod(m_method));
}

void CCruisDlg::ToDisplayUnits() {
    if (MeasurementSystem != 1) return;
    const bool point = IsPointMethod(m_method);
    m_plotSize = ConvertUnits(m_plotSize, point ? 4 : 5, point ? UnitBasalAreaPerAcre : UnitAcreHectare, ToMetric);
    auto small = [](float& v) {
        const bool baf = v > kEnglishAreaLimit;
        v = ConvertUnitsFloat(v, baf ? 4 : 5, baf ? UnitBasalAreaPerAcre : UnitAcreHectare, ToMetric);
    };
    small(m_submerchPlotSize);
    small(m_reproPlotSize);
    const bool pulpBaf = PulpSizeIsBaf();
    m_pulpPlotSize =
        ConvertUnits(m_pulpPlotSize, pulpBaf ? 4 : 5, pulpBaf ? UnitBasalAreaPerAcre : UnitAcreHectare, ToMetric);
}

void CCruisDlg::ToStoredUnits() {
    const bool metric = MeasurementSystem == 1;
    auto size = [metric](double v, bool baf) {
        return metric ? ConvertUnits(v, -1, baf ? UnitBasalAreaPerAcre : UnitAcreHectare, ToEnglish) : v;
    };
    m_plotSize = KeptUnlessChanged(kPlotSizeId, size(m_plotSize, IsPointMethod(m_method)));
    m_pulpPlotSize = KeptUnlessChanged(kPulpSizeId, size(m_pulpPlotSize, PulpSizeIsBaf()));
    // The small plots are typed in their grid cells; a metric value is classed by the metric rule.
    auto small = [metric](SpreadOCX_To_DLL& grid, const std::string& shown, float stored) {
        grid.SetCol(1);
        grid.SetRow(1);
        return KeptOrRead(grid.GetText(), shown, stored, [metric](const std::string& text) {
            CNumericLocaleScope numbers;
            const float typed = static_cast<float>(StrtodC(text.c_str(), nullptr));
            if (!metric) return typed;
            return ConvertUnitsFloat(typed, -1, typed > kMetricAreaLimit ? UnitBasalAreaPerAcre : UnitAcreHectare,
                                     ToEnglish);
        });
    };
    m_submerchPlotSize = small(m_submerchGrid, m_submerchShown, m_submerchStored);
    m_reproPlotSize = small(m_reproGrid, m_reproShown, m_reproStored);
}

std::string CCruisDlg::CellText(SpreadOCX_To_DLL& grid) {
    grid.SetCol(1);
    grid.SetRow(1);
    return grid.GetText();
}

bool CCruisDlg::OnInitDialog() {
    m_openedMethod = m_method;
    m_reproStored = m_reproPlotSize;
    m_submerchStored = m_submerchPlotSize;
    const double storedPlotSize = m_plotSize, storedPulpSize = m_pulpPlotSize;
    ToDisplayUnits();
    m_submerchGrid.AttachControl(m_submerchControl);
    m_reproGrid.AttachControl(m_reproControl);
    for (SpreadOCX_To_DLL* grid : {&m_submerchGrid, &m_reproGrid}) {
        HSPREAD h = grid->GridWindow();
        SSSetMaxCols(h, 1);
        SSSetMaxRows(h, 1);
        for (short option : {SSB_SHOWCOLHEADERS, SSB_SHOWROWHEADERS, SSB_HORZSCROLLBAR, SSB_VERTSCROLLBAR})
            SSSetBool(h, option, 0);
        SSSetColWidth(h, 1, 12);
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetLock(0);
        h->SetFieldLook();
    }

    const bool metric = MeasurementSystem == 1;
    // A set precision the English list cannot show keeps its stored index
    // unless another is picked; an unset one (negative) is not a value to
    // keep: it shows "0.1" and OK takes that.
    m_keptDbhPrecision = std::max(m_dbhPrecision, 0);
    std::vector<std::string> precisions = {"0.1", "One", "Two"};
    if (metric) {
        for (const char* p : {"Three", "Four", "Five"}) precisions.push_back(p);
    } else if (m_dbhPrecision == 3) {
        m_dbhPrecision = 1;
    } else if (m_dbhPrecision >= 4) {
        m_dbhPrecision = 2;
    }
    if (m_dbhPrecision < 0) m_dbhPrecision = 0;
    // The product combo has five entries; any other stored product is auto-assign.
    if (m_defaultProduct < 0 || m_defaultProduct > 4) m_defaultProduct = 0;
    m_storedIndexes = {m_layout,       m_method,  m_defaultProduct, m_dbhPrecision,
                       m_pulpPlotType, m_baseAge, m_siteForm,       m_expandedForm};

    SetListItems(kDbhPrecisionId, precisions);
    SetListItems(kLayoutId, kLayouts);
    SetListItems(kMethodId, {"Plot", "Point", "Dbl Point", "Stump Cruise"});
    SetListItems(kSiteFormId, kSiteForms);
    SetListItems(kExpandedFormId, {"ChapmanRichards Md 2 FS NC-128", "ChapmanRichards Md 1 FS NC-128"});
    SetListItems(kPulpTypeId, {"Plot", "Point"});
    SetListItems(kBaseAgeId, BaseAges());
    SetListItems(kProductId, std::vector<std::string>(m_productNames.begin(), m_productNames.end()));

    m_reproShown = FormatSize(7, m_reproPlotSize);
    m_submerchShown = FormatSize(9, m_submerchPlotSize);
    m_reproGrid.SetText(m_reproShown);
    m_submerchGrid.SetText(m_submerchShown);
    m_reproShown = CellText(m_reproGrid);
    m_submerchShown = CellText(m_submerchGrid);

    if (m_layoutEditable == 0) EnableItem(kLayoutId, false);
    UpdateSizeLabels();
    if (m_totalBaDoubleSample == 1 && m_method == 2) {
        m_usePulpPlot = 0;
        EnableItem(kUsePulpPlotId, false);
    }
    UpdateData(false);
    RememberShown(kPlotSizeId, storedPlotSize);
    RememberShown(kPulpSizeId, storedPulpSize);
    if (m_locked == 1) {
        EnableItems({kBaseAgeId, kConfidenceId, kMethodId, kPlotSizeId, kPulpSizeId, kReproGridId, kSiteSpeciesId,
                     kPulpTypeId, kSubmerchGridId, kGrowthId, kUsePulpPlotId, kCoefBId, kDbhPrecisionId, kCoefCId,
                     kCoefDId, kSiteFormId, kLayoutId, kAppraisalId, kFormClassObId, kFormClassIbId,
                     kExpandedCoef1Id, kExpandedCoef1Id + 1, kExpandedCoef1Id + 2, kExpandedCoef1Id + 3,
                     kExpandedCoef1Id + 4, kExpandedCoef1Id + 5, kUseExpandedId, kExpandedFormId, kSampleUnitsId},
                    false);
    }
    if (SuppressEnglishVUs == 1) ShowItems({kFormClassObId, kFormClassIbId, kFormClassGroupId}, false);
    return true;
}

void CCruisDlg::UpdateSizeLabels() {
    const bool onePlot = m_layout == m_onePlotLayout;
    if (IsPointMethod(m_method)) {
        SetItemText(kSizeLabelId, "BAF............");
        SetItemText(kUnitsLabelId, onePlot ? "Number of points" : "Not applicable...");
    } else {
        SetItemText(kSizeLabelId, "Plot size........");
        SetItemText(kUnitsLabelId, onePlot ? "Number of plots " : "Not applicable...");
    }
    // Locked settings keep the sample units disabled.
    const bool enable = onePlot && m_locked != 1;
    EnableItems({kUnitsLabelId, kSampleUnitsId}, enable);
    SetItemText(kPulpSizeLabelId, PulpSizeIsBaf() ? "BAF............" : "Plot size........");
}

void CCruisDlg::OnMethodFocusLost() {
    if (IsCancelHeld() || !UpdateData(true)) return;
    if (m_method == 2) {
        if (m_layout == m_onePlotLayout) {
            m_method = 1;
            UpdateData(false);
            QuietMessageBoxId(kMsgDoublePointOnePlot);
            FocusItem(kMethodId);
        } else {
            QuietMessageBoxId(kMsgDoublePoint);
        }
    }
    UpdateSizeLabels();
}

bool CCruisDlg::RefuseActiveMethodChange(int oldMethod) {
    if (m_activeCruise == 0 || m_method == oldMethod) return false;
    const char* message = nullptr;
    if (oldMethod == 3)
        message = "An active stump cruise cannot change to another cruise method.";
    else if (oldMethod == 2)
        message = "An active double point cruise cannot change to another cruise method.";
    else if (m_method == 3)
        message = "An active cruise cannot changed to a stump cruise.";
    else if (m_method == 2)
        message = "You cannot change an active cruise to double point.";
    if (message == nullptr) return false;
    QuietMessageBox(message);
    m_method = oldMethod;
    UpdateData(false);
    FocusItem(kMethodId);
    return true;
}

void CCruisDlg::SyncPulpPlotCheck() {
    if (m_totalBaDoubleSample == 1 && m_method == 2) {
        m_usePulpPlot = 0;
        UpdateData(false);
        EnableItem(kUsePulpPlotId, false);
    } else if (m_locked != 1) {
        EnableItem(kUsePulpPlotId, true);
    }
}

void CCruisDlg::OnMethodSelected() {
    const int oldMethod = m_method;
    if (!UpdateData(true)) return;
    RefuseActiveMethodChange(oldMethod);
    SyncPulpPlotCheck();
    UpdateSizeLabels();
}

void CCruisDlg::OnLayoutFocusLost() {
    if (IsCancelHeld() || !UpdateData(true)) return;
    if (m_layout == m_onePlotLayout && m_method == 2) {
        m_layout = 0;
        UpdateData(false);
        UpdateSizeLabels();
        QuietMessageBoxId(kMsgOnePlotDoublePoint);
        FocusItem(kLayoutId);
        return;
    }
    UpdateSizeLabels();
}

void CCruisDlg::OnOK() {
    const double shownPlotSize = m_plotSize;
    const double shownPulpSize = m_pulpPlotSize;
    if (!UpdateData(true)) return;
    const bool metric = MeasurementSystem == 1;
    // The combo handlers may not have run (OK straight from the list), so the
    // method rules are checked again against the method the dialog opened with.
    if (RefuseActiveMethodChange(m_openedMethod)) return;
    if (m_method == 2 && m_layout == m_onePlotLayout) {
        QuietMessageBoxId(kMsgOnePlotDoublePoint);
        FocusItem(kLayoutId);
        return;
    }
    const double ratio = static_cast<double>(m_volumePointCost) / static_cast<double>(m_countPointCost);
    if (ratio < 1.0 || ratio > 25.0) {
        QuietMessageBox("The ratio of volmume to count only cost must be between 1 and 25.");
        FocusItem(kVolumeCostId);
        return;
    }
    if (m_method == 3 && m_pulpPlotType == 1) {
        QuietMessageBox("The pulpwood plot type must plot for a stump cruise.");
        FocusItem(kPulpTypeId);
        return;
    }
    const bool onePlot = m_layout == m_onePlotLayout;
    const double bafHigh = metric ? 30.0 : 60.0;
    if (IsPointMethod(m_method)) {
        if (m_plotSize < 0.0001 || m_plotSize > bafHigh) {
            m_plotSize = shownPlotSize;
            UpdateData(false);
            if (metric)
                QuietMessageBox("BAF is out of range. Enter a BAF between 0.5 and 30.");
            else
                QuietMessageBoxId(kMsgBafEnglish);
            FocusItem(kPlotSizeId);
            return;
        }
        if (onePlot) {
            if (m_sampleUnits == 0) {
                QuietMessageBoxId(kMsgSampledArea);
                FocusItem(kSampleUnitsId);
                return;
            }
            if (m_sampleUnits < 30) QuietMessageBoxId(kMsgFewPoints);
        }
        if (m_method == 2 && m_pulpPlotType == 0) {
            QuietMessageBox("The pulpwood plot type must be point for double point sampling.");
            FocusItem(kPulpTypeId);
            return;
        }
    } else if (onePlot) {
        if (m_sampleUnits == 0) {
            QuietMessageBoxId(kMsgSampledArea);
            FocusItem(kSampleUnitsId);
            return;
        }
        if (m_reproPlots < 30 || m_submerchPlots < 30) QuietMessageBoxId(kMsgFewReproPlots);
    } else if (!metric && (m_plotSize > 0.5 || m_plotSize < 0.05)) {
        QuietMessageBoxId(kMsgPlotSize);
    }
    if (m_pulpPlotType == 1 && (m_pulpPlotSize < 0.0001 || m_pulpPlotSize > bafHigh)) {
        m_pulpPlotSize = shownPulpSize;
        UpdateData(false);
        QuietMessageBox(metric ? "Pulpwood BAF is out of range. Enter a BAF between 0.0001 and 30."
                               : "Pulpwood BAF is out of range. Enter a BAF between 0.0001 and 60.");
        FocusItem(kPulpSizeId);
        return;
    }
    if (m_formClassReminded == 0 && SuppressEnglishVUs != 1) {
        m_formClassReminded = 1;
        if (QuietMessageBox(kFormClassReminder, MB_YESNO, IDNO) == static_cast<int>(IDYES)) {
            FocusItem(kFormClassObId);
            return;
        }
    }
    ToStoredUnits();
    EndDialog(static_cast<int>(IDOK));
}

// ---- the command's side --------------------------------------------------------

namespace {

class CruiseParametersCommand : public ICruisDlg {
public:
    int DoModal() override {
        CCruisDlg dlg;
        dlg.m_locked = isLocked;
        dlg.m_layoutEditable = noPlots;
        dlg.m_activeCruise = plotRecordCount;
        dlg.m_onePlotLayout = singlePlotLayout;
        dlg.m_totalBaDoubleSample = useTotalBaInDoubleSampleRegressions;
        dlg.m_productNames = productDescriptors;
        dlg.m_layout = entryFormLayout;
        dlg.m_method = cruiseType;
        dlg.m_defaultSpecies = defaultSpeciesCode;
        dlg.m_plotSize = plotSize;
        dlg.m_defaultFrequency = static_cast<unsigned>(defaultTreeCount);
        dlg.m_growthInterval = growthInterval;
        dlg.m_sampleUnits = static_cast<unsigned>(sampleUnitCount);
        dlg.m_defaultProduct = defaultProduct;
        dlg.m_confidence = static_cast<unsigned>(confidencePercent);
        dlg.m_valueAppraisal = doValueAppraisal;
        dlg.m_reproPlots = static_cast<unsigned>(reproPlotCount);
        dlg.m_submerchPlots = static_cast<unsigned>(submerchPlotCount);
        dlg.m_reproPlotSize = reproPlotSize;
        dlg.m_submerchPlotSize = submerchPlotSize;
        dlg.m_dbhPrecision = dbhPrecisionIndex;
        dlg.m_formClassBasis = formClassOption;
        dlg.m_pulpPlotType = pulpwoodPlotType;
        dlg.m_pulpPlotSize = pulpwoodPlotSize;
        dlg.m_usePulpPlot = usesSeparatePulpwoodSize;
        dlg.m_volumePointCost = volumePointCost;
        dlg.m_countPointCost = countPointCost;
        dlg.m_siteSpecies = siteIndexSpeciesCode;
        dlg.m_baseAge = siteIndexBaseAgeIndex;
        dlg.m_siteForm = siteIndexForm;
        dlg.m_siteCoefB = siteIndexCoefficients[0];
        dlg.m_siteCoefC = siteIndexCoefficients[1];
        dlg.m_siteCoefD = siteIndexCoefficients[2];
        dlg.m_useExpandedSite = useExpandedSiteIndex;
        dlg.m_expandedForm = expandedSiteIndexForm;
        dlg.m_expandedCoef = expandedSiteIndexCoefficients;
        const int result = dlg.DoModal();
        if (result != static_cast<int>(IDOK)) return result;
        entryFormLayout = dlg.m_layout;
        cruiseType = dlg.m_method;
        defaultSpeciesCode = dlg.m_defaultSpecies;
        plotSize = dlg.m_plotSize;
        defaultTreeCount = static_cast<int>(dlg.m_defaultFrequency);
        growthInterval = dlg.m_growthInterval;
        sampleUnitCount = static_cast<int>(dlg.m_sampleUnits);
        defaultProduct = dlg.m_defaultProduct;
        confidencePercent = static_cast<int>(dlg.m_confidence);
        doValueAppraisal = dlg.m_valueAppraisal;
        reproPlotCount = static_cast<int>(dlg.m_reproPlots);
        submerchPlotCount = static_cast<int>(dlg.m_submerchPlots);
        reproPlotSize = dlg.m_reproPlotSize;
        submerchPlotSize = dlg.m_submerchPlotSize;
        dbhPrecisionIndex = dlg.m_dbhPrecision;
        formClassOption = dlg.m_formClassBasis;
        pulpwoodPlotType = dlg.m_pulpPlotType;
        pulpwoodPlotSize = dlg.m_pulpPlotSize;
        usesSeparatePulpwoodSize = dlg.m_usePulpPlot;
        volumePointCost = dlg.m_volumePointCost;
        countPointCost = dlg.m_countPointCost;
        siteIndexSpeciesCode = dlg.m_siteSpecies;
        siteIndexBaseAgeIndex = dlg.m_baseAge;
        siteIndexForm = dlg.m_siteForm;
        siteIndexCoefficients = {dlg.m_siteCoefB, dlg.m_siteCoefC, dlg.m_siteCoefD};
        useExpandedSiteIndex = dlg.m_useExpandedSite;
        expandedSiteIndexForm = dlg.m_expandedForm;
        expandedSiteIndexCoefficients = dlg.m_expandedCoef;
        return result;
    }
};

}  // namespace

void InstallCruiseParametersDialog() {
    CruiseDialogs().CCruisDlg = [] { return std::make_unique<CruiseParametersCommand>(); };
}
