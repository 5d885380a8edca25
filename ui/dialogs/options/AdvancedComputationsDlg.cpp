#include "ui/dialogs/options/AdvancedComputationsDlg.h"

#include <QApplication>
#include <QComboBox>

#include <cmath>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "ui/dialogs/plots/PlotInfoGridDlg.h"

namespace {

constexpr int kLabelBoardFoot = 1905, kLabelScribner = 1906, kLabelFactor = 1908;

}  // namespace

CAdavncedComputations::CAdavncedComputations(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Advanced computation settings");
    const bool metric = MeasurementSystem == 1;
    m_boltMin = metric ? 0.3f : 0.1f;
    m_boltMax = metric ? 100.0f : 32.0f;
    m_factorMax = metric ? 100.0f : 32.0f;

    AddCheck(IDC_USE_NEW_INTERFACE, "Use new interface", 7, 7, 90, 10);
    AddLabel(-1, "Special conventions", 7, 22, 90, 8);
    AddCombo(IDC_SPECIAL_CONVENTION, 100, 20, 140, 12);
    AddLabel(kLabelFactor, "Logs to feet factor\nEnglish system***", 7, 38, 90, 16);
    AddEdit(IDC_LOGS_TO_FEET, 100, 38, 40, 12);
    AddLabel(-2, "Maximum no. of Logs (Eng. and Metric)", 150, 40, 140, 8);
    AddEdit(IDC_MAX_LOGS, 295, 38, 30, 12);
    AddLabel(-3, "Cubic volume calculation bolt length", 7, 58, 130, 8);
    AddEdit(IDC_BOLT_LENGTH, 140, 56, 40, 12);
    AddLabel(-4, "Cubic volume calculation rule/formula", 7, 74, 130, 8);
    AddCombo(IDC_CUBIC_RULE, 140, 72, 120, 12);
    AddLabel(kLabelBoardFoot, "Reported default board foot volume rule", 7, 90, 130, 8);
    AddCombo(IDC_BOARD_FOOT_RULE, 140, 88, 120, 12);
    AddLabel(kLabelScribner, "Scribner rule approximation", 7, 106, 130, 8);
    AddCombo(IDC_SCRIBNER, 140, 104, 185, 12);
    AddLabel(-5, "Sawlog trim cubic volume, weight, and length disposition", 7, 122, 200, 8);
    AddCombo(IDC_TRIM, 7, 132, 200, 12);
    AddLabel(-6, "Plot ID case sensitivity", 7, 150, 90, 8);
    AddCombo(IDC_PLOT_ID_CASE, 100, 148, 80, 12);
    AddLabel(-7, "Stratum name case sensitivity", 7, 166, 100, 8);
    AddCombo(IDC_STRATUM_CASE, 110, 164, 80, 12);
    AddLabel(-8, "Lower decimal bound of odd dbh classes", 7, 182, 140, 8);
    AddCombo(IDC_ODD_BOUND, 150, 180, 40, 12);
    AddLabel(-9, "Lower decimal bound of even dbh classes", 7, 198, 140, 8);
    AddCombo(IDC_EVEN_BOUND, 150, 196, 40, 12);
    AddCheck(IDC_TOTAL_BA, "Use total ba in double sample regressions", 7, 214, 250, 10);
    AddCheck(IDC_AUTO_CI_DLGS,
             "Automatically do custom information dialogs on exiting the main dialog with OK button", 7, 226, 330,
             10);
    AddCheck(IDC_HM_FOR_HT, "Use Hm for total ht (ht) if meas. top == 0, and Age > 0", 7, 238, 250, 10);
    AddCheck(IDC_SOUTHERN_DOYLE, "Use the Southern Doyle convention", 7, 250, 250, 10);
    AddCheck(IDC_NO_MARGINAL,
             "Do not adjust volume tables to marginal totals for double point sample cruises", 7, 262, 330, 10);
    AddCheck(IDC_ABOVE_STUMP,
             "All merchantable heights are above stump heights (the height base is the stump)", 7, 274, 330, 10);
    AddCheck(IDC_REDIRECT_SHORT, "Redirect sawlog volume not meeting minimal length to standing pulpwood", 7,
             286, 330, 10);
    AddButton(1, "OK", 220, 302, 50, 14, true);
    AddButton(2, "Cancel", 275, 302, 50, 14);
    OnSelectionChanged(IDC_SPECIAL_CONVENTION, [this] { OnSpecialConventionChanged(); });
}

void CAdavncedComputations::DoDataExchange(CDataExchange& dx) {
    dx.Check(IDC_USE_NEW_INTERFACE, m_userInterface);
    dx.ComboIndex(IDC_SPECIAL_CONVENTION, m_specialConvention);
    dx.Float(IDC_LOGS_TO_FEET, m_logsToFeet, 0.0f, m_factorMax);
    dx.Check(IDC_TOTAL_BA, m_useTotalBa);
    dx.ComboIndex(IDC_ODD_BOUND, m_oddBound);
    dx.ComboIndex(IDC_EVEN_BOUND, m_evenBound);
    dx.Check(IDC_AUTO_CI_DLGS, m_autoCIDlgs);
    dx.Check(IDC_HM_FOR_HT, m_useHm);
    dx.Check(IDC_SOUTHERN_DOYLE, m_southernDoyle);
    dx.ComboIndex(IDC_TRIM, m_trim);
    dx.Check(IDC_NO_MARGINAL, m_noMarginal);
    dx.Float(IDC_BOLT_LENGTH, m_boltLength, m_boltMin, m_boltMax);
    dx.ComboIndex(IDC_CUBIC_RULE, m_cubicRule);
    dx.ComboIndex(IDC_BOARD_FOOT_RULE, m_boardFootRule);
    dx.ComboIndex(IDC_SCRIBNER, m_scribner);
    dx.Int(IDC_MAX_LOGS, m_maxLogs, 1, 350);
    dx.ComboIndex(IDC_PLOT_ID_CASE, m_plotIdCase);
    dx.ComboIndex(IDC_STRATUM_CASE, m_stratumCase);
    dx.Check(IDC_ABOVE_STUMP, m_aboveStump);
    dx.Check(IDC_REDIRECT_SHORT, m_redirectShort);
}

void CAdavncedComputations::UpdateControlStates() {
    const bool english = MeasurementSystem == 0;
    EnableItems({IDC_ODD_BOUND, IDC_EVEN_BOUND}, false);
    EnableItem(IDC_LOGS_TO_FEET, english);
}

bool CAdavncedComputations::OnInitDialog() {
    m_storedBolt = m_boltLength;
    if (MeasurementSystem == 1) m_boltLength = ConvertUnitsFloat(m_boltLength, 1, UnitFootDecimetre, ToMetric);
    m_shownBolt = m_boltLength;
    FillComboBoxFromList(*this, IDC_SPECIAL_CONVENTION, SpecialConventionNames());
    FillComboBoxFromList(*this, IDC_ODD_BOUND, {"0.6", "0.5", "0.7", "0.8", "0.9", "0.4", "0.3", "0.2", "0.1", "0.0"});
    FillComboBoxFromList(*this, IDC_EVEN_BOUND, {"0.1", "0.0", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"});
    const std::vector<std::string> cases{"Case sensitive", "Make upper case", "Make lower case"};
    FillComboBoxFromList(*this, IDC_PLOT_ID_CASE, cases);
    FillComboBoxFromList(*this, IDC_STRATUM_CASE, cases);
    FillComboBoxFromList(*this, IDC_CUBIC_RULE, {"Smalian's", "Newtons's", "Huber's", "Frustum of a paraboloid",
                                                  "Frustum of a cone", "Frustum of a neiloid"});
    FillComboBoxFromList(*this, IDC_BOARD_FOOT_RULE, {"Doyle", "International-1/4", "Scribner"});
    FillComboBoxFromList(*this, IDC_SCRIBNER,
                         {"V = 0.79D^2 - 2D - 4 (Bruce, 1925)", "V = 0.8(D - 1)^2 - D/2 (Grosenbaugh, 1952)"});
    FillComboBoxFromList(*this, IDC_TRIM,
                         {"Scrap", "Add to top pulpwood (PW)  category", "Keep in salwog  (SL) category",
                          "Keep in SL  and add to top PW categories"});
    EnableItem(IDC_USE_NEW_INTERFACE, false);
    m_userInterface = 1;
    UpdateControlStates();
    --m_maxLogs;
    if (SuppressEnglishVUs == 1)
        ShowItems({IDC_BOARD_FOOT_RULE, IDC_SCRIBNER, IDC_SOUTHERN_DOYLE, IDC_LOGS_TO_FEET, kLabelBoardFoot,
                   kLabelScribner, kLabelFactor},
                  false);
    UpdateData(false);
    return true;
}

void CAdavncedComputations::OnSpecialConventionChanged() {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(IDC_SPECIAL_CONVENTION));
    const int chosen = combo->currentIndex();
    if (chosen == m_specialConvention || chosen < 0) return;
    if (m_plotCount > 0 &&
        QuietMessageBox("Changing the Special convention of a document is dangerous. Contine.", MB_YESNO,
                        IDNO) != static_cast<int>(IDYES)) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(m_specialConvention);
        return;
    }
    m_specialConvention = chosen;
    UpdateControlStates();
}

void CAdavncedComputations::OnOK() {
    if (!UpdateData(true)) return;
    if (m_trim == 3)
        QuietMessageBox("Warning. Keeping trim cubic volume/weight/length in the sawlog category, and adding it to "
                        "the top pulpwood category makes sawlog, and pulpwood cubic volume, weight, and length "
                        "non-mutually exclusive.",
                        MB_OK);
    m_userInterface = 1;
    ++m_maxLogs;
    if (m_boltLength == m_shownBolt)
        m_boltLength = m_storedBolt;
    else if (MeasurementSystem == 1)
        m_boltLength = ConvertUnitsFloat(m_boltLength, -1, UnitFootDecimetre, ToEnglish);
    EndDialog(static_cast<int>(IDOK));
}

namespace {

class AdavncedComputationsCommand : public IAdavncedComputations {
public:
    int DoModal() override {
        CAdavncedComputations dlg(QApplication::activeWindow());
        dlg.m_plotCount = plotCount;
        dlg.m_userInterface = userInterface;
        dlg.m_specialConvention = specialConvention;
        dlg.m_logsToFeet = static_cast<float>(logsToFeet);
        dlg.m_useTotalBa = useTotalBaInDoubleSampleRegressions;
        dlg.m_oddBound = oddDbhClassLowerBound;
        dlg.m_evenBound = evenDbhClassLowerBound;
        dlg.m_autoCIDlgs = autoCIDlgs;
        dlg.m_useHm = useHmAsTotalHeight;
        dlg.m_southernDoyle = useSouthernDoyle;
        dlg.m_trim = trimDisposition;
        dlg.m_noMarginal = noMarginalTotalAdjustment;
        dlg.m_boltLength = boltLength;
        dlg.m_cubicRule = cubicRule;
        dlg.m_boardFootRule = boardFootRule;
        dlg.m_scribner = scribnerApproximation;
        dlg.m_maxLogs = maxLogs;
        dlg.m_plotIdCase = plotIdCase;
        dlg.m_stratumCase = stratumCase;
        dlg.m_aboveStump = heightsAboveStump;
        dlg.m_redirectShort = redirectShortSawlog;
        const int result = dlg.DoModal();
        if (result != static_cast<int>(IDOK)) return result;
        userInterface = dlg.m_userInterface;
        specialConvention = dlg.m_specialConvention;
        logsToFeet = static_cast<double>(dlg.m_logsToFeet);
        useTotalBaInDoubleSampleRegressions = dlg.m_useTotalBa;
        oddDbhClassLowerBound = dlg.m_oddBound;
        evenDbhClassLowerBound = dlg.m_evenBound;
        autoCIDlgs = dlg.m_autoCIDlgs;
        useHmAsTotalHeight = dlg.m_useHm;
        useSouthernDoyle = dlg.m_southernDoyle;
        trimDisposition = dlg.m_trim;
        noMarginalTotalAdjustment = dlg.m_noMarginal;
        boltLength = dlg.m_boltLength;
        cubicRule = dlg.m_cubicRule;
        boardFootRule = dlg.m_boardFootRule;
        scribnerApproximation = dlg.m_scribner;
        maxLogs = dlg.m_maxLogs;
        plotIdCase = dlg.m_plotIdCase;
        stratumCase = dlg.m_stratumCase;
        heightsAboveStump = dlg.m_aboveStump;
        redirectShortSawlog = dlg.m_redirectShort;
        return result;
    }
};

}  // namespace

std::unique_ptr<IAdavncedComputations> MakeAdavncedComputations() {
    return std::make_unique<AdavncedComputationsCommand>();
}
