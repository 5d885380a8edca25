#include "ui/dialogs/options/StratifyOptionsDlgs.h"

#include <QApplication>

#include <string>
#include <utility>
#include <vector>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "ui/dialogs/options/OutputOptionsDlgs.h"

namespace {

// Check boxes and the option each one sets.
constexpr std::pair<int, int> kChecks[] = {
    {1091, StratSpreadsheetAreaValues}, {1090, StratSpreadsheetTotalValues}, {1332, StratDoValueAppraisal},
    {1089, StratSpreadsheetAreaVolumes}, {1087, StratSpreadsheetTotalVolumes}, {1060, StratPrintTable1},
    {1063, StratPrintTable2}, {1072, StratPrintTable3}, {1075, StratPrintTable4},
    {1103, StratClassicAreaValues}, {1101, StratClassicTotalValues}, {1102, StratClassicAreaVolumes},
    {1088, StratClassicTotalVolumes}, {1562, StratPrintUnitAreaGradeVolumes}, {1563, StratPrintTotalGradeVolumes},
    {1564, StratGradeVolumeByProduct}, {1592, StratPrintReproductionReport}, {1594, StratPrintSubmerchReport},
    {1593, StratPrintSiteIndexReport}, {1528, StratPrintCustomReport}, {1642, StratPrintCompositeStandTables},
    {1646, StratPrintCullTreeStandTables}, {1651, StratPrintTreeLengths}, {1565, StratGradeVolumeByDbh},
    {1566, StratGradeVolumeByProductAndDbh}, {1786, StratEvenDbhMidpointsOdd}, {1800, StratNoCombinedReport},
    {1799, StratResultsForEachStratum}, {1806, StratSouthernDoyle}, {1865, StratAreasEstimatedFromSample},
    {1885, StratPrintHeightRegressions}, {1888, StratHalfLogLengths}, {1890, StratPrintLogDistribution},
    {1904, StratSuppressUsVolumeUnits}, {1605, StratGrowBackwards},
};

const char* CheckCaption(int id) {
    switch (id) {
    case 1091: case 1103: return "Print unit area stumpage values by dbh class";
    case 1090: case 1101: return "Print total tract stumpage values by dbh class";
    case 1332: return "Do value appraisal ";
    case 1089: case 1102: return "Print unit area volumes by dbh class";
    case 1087: case 1088: return "Print total tract volumes by dbh class";
    case 1060: return "Print Table 1";
    case 1063: return "Print Table 2";
    case 1072: return "Print Table 3";
    case 1075: return "Print Table 4";
    case 1562: return "Print  unit area grade volumes";
    case 1563: return "Print total tract grade volumes";
    case 1564: return "Print grade volume by product";
    case 1592: return "Print reproduction report";
    case 1594: return "Print sub-merch dbh report";
    case 1593: return "Print site index report";
    case 1528: return "Print custom report based on last qvd file in stratum file list";
    case 1642: return "Print species composite stand stock table reports";
    case 1646: return "Print cull tree stand tables";
    case 1651: return "Print tree lengths by product, and dbh";
    case 1565: return "Print grade volume by dbh class";
    case 1566: return "Print grade volume by product and dbh class";
    case 1786: return "Make even unit dbh class midpoints odd numbers";
    case 1800: return "Do not print combined report.";
    case 1799: return "Print results for each strata";
    case 1806: return "Use the Southern Doyle convention";
    case 1865: return "Assume post stratification Land areas are estimated from sample";
    case 1885: return "Print height regression coefficients";
    case 1888: return "Report half log lengths";
    case 1890: return "Print log distribution table";
    case 1904: return "Suppress US volume units";
    case 1605: return "Grow backwards. Applies to growth interval only.";
    default: return "";
    }
}

const std::vector<std::string> kGrowthTypes{"Grow stand a number of years", "Grow stand to a specified year"};

}  // namespace

CStratifyOptions::CStratifyOptions(QWidget* parent)
    : CDialog(IDD, parent),
      m_dbhLimit(MeasurementSystem == 1 ? 130 : 50),
      m_logWidthLimit(MeasurementSystem == 1 ? 195.0f : 64.0f) {
    setWindowTitle("Stratification report options");
    AddLabel(-1, "Percent confidence", 7, 9, 70, 8);
    AddEdit(IDC_CONFIDENCE, 80, 7, 30, 12);
    AddLabel(-2, "Percent allowable error", 120, 9, 80, 8);
    AddEdit(IDC_ALLOWABLE_ERROR, 205, 7, 30, 12);
    int y = 25;
    for (std::size_t i = 0; i < std::size(kChecks); ++i) {
        const int id = kChecks[i].first;
        const int column = static_cast<int>(i % 2);
        AddCheck(id, CheckCaption(id), 7 + column * 255, y, 250, 10);
        if (column == 1) y += 12;
    }
    y += 16;
    for (std::size_t t = 0; t < 4; ++t) {
        const std::string label = "Table " + std::to_string(t + 1) + " (saw-timber, pulpwood)";
        AddLabel(-10 - static_cast<int>(t), label, 7 + static_cast<int>(t) * 127, y, 125, 8);
        AddCombo(kSawUnitIds[t], 7 + static_cast<int>(t) * 127, y + 10, 60, 12);
        AddCombo(kPulpUnitIds[t], 69 + static_cast<int>(t) * 127, y + 10, 60, 12);
    }
    y += 28;
    AddLabel(-3, "Stand table report dbh class interval width", 7, y + 2, 150, 8);
    AddCombo(IDC_DBH_INTERVAL, 160, y, 50, 12);
    AddLabel(-4, "Stand table report maximum dbh", 255, y + 2, 130, 8);
    AddEdit(IDC_MAX_DBH, 390, y, 30, 12);
    y += 16;
    AddLabel(-5, "Stand table report minimum dbh", 255, y + 2, 130, 8);
    AddEdit(IDC_MIN_DBH, 390, y, 30, 12);
    AddLabel(-6, "Log length class width", 7, y + 2, 90, 8);
    AddEdit(IDC_LOG_WIDTH, 100, y, 40, 12);
    y += 16;
    AddLabel(-7, "Type", 7, y + 2, 25, 8);
    AddCombo(IDC_GROWTH_TYPE, 35, y, 130, 12);
    AddLabel(-8, "Years", 172, y + 2, 25, 8);
    AddEdit(IDC_YEARS, 200, y, 30, 12);
    AddLabel(-9, "End year", 240, y + 2, 35, 8);
    AddEdit(IDC_END_YEAR, 278, y, 40, 12);
    y += 18;
    AddButton(IDC_VOLUMES_TO_PRINT, "Select Volumes to Print", 7, y, 100, 14);
    AddButton(1, "OK", 400, y, 50, 14, true);
    AddButton(2, "Cancel", 455, y, 50, 14);
    OnClicked(IDC_EACH_STRATUM, [this] { OnEachStratumClicked(); });
    OnClicked(IDC_VOLUMES_TO_PRINT, [this] {
        if (!selectVolumes) return;
        std::uint32_t mask = m_options[StratSuppressedVolumeMask];
        if (selectVolumes(mask, GetCheck(IDC_SUPPRESS_US) == 1 ? 1 : 0)) m_options[StratSuppressedVolumeMask] = mask;
    });
}

void CStratifyOptions::DoDataExchange(CDataExchange& dx) {
    auto v = [this](int field) -> int& { return m_values[static_cast<std::size_t>(field)]; };
    for (const auto& [id, field] : kChecks) dx.Check(id, v(field));
    dx.Int(IDC_CONFIDENCE, v(StratConfidencePercent), 50, 99);
    dx.Int(IDC_ALLOWABLE_ERROR, v(StratAllowableErrorPercent), 1, 50);
    for (std::size_t t = 0; t < 4; ++t) {
        dx.ComboIndex(kSawUnitIds[t], v(StratTable1SawtimberUnit + static_cast<int>(t)));
        dx.ComboIndex(kPulpUnitIds[t], v(StratTable1PulpwoodUnit + static_cast<int>(t)));
    }
    dx.ComboIndex(IDC_DBH_INTERVAL, v(StratDbhClassWidth));
    dx.Int(IDC_MAX_DBH, v(StratMaxDbh), 1, m_dbhLimit);
    dx.Int(IDC_MIN_DBH, v(StratMinDbh), 1, m_dbhLimit);
    dx.Float(IDC_LOG_WIDTH, m_logWidth, 1.0f, m_logWidthLimit);
    dx.ComboIndex(IDC_GROWTH_TYPE, v(StratGrowthProjectionType));
    dx.Int(IDC_YEARS, v(StratYearsToGrow), 1, 100);
    dx.Int(IDC_END_YEAR, v(StratGrowToYear), 1980, 5000);
}

bool CStratifyOptions::OnInitDialog() {
    for (std::size_t f = 0; f < m_values.size(); ++f) m_values[f] = static_cast<int>(m_options.Fields[f]);
    auto v = [this](int field) -> int& { return m_values[static_cast<std::size_t>(field)]; };
    const bool metric = MeasurementSystem == 1;
    if (!metric) {
        int& interval = v(StratDbhClassWidth);
        if (interval == 2) interval = 0;
        else if (interval > 2) interval = 1;
        SetListItems(IDC_DBH_INTERVAL, {"One", "Two"});
    } else {
        SetListItems(IDC_DBH_INTERVAL, {"One", "Two", "Three", "Four", "Five"});
    }
    SetListItems(IDC_GROWTH_TYPE, kGrowthTypes);
    for (std::size_t t = 0; t < 4; ++t) {
        int& saw = v(StratTable1SawtimberUnit + static_cast<int>(t));
        int& pulp = v(StratTable1PulpwoodUnit + static_cast<int>(t));
        if (metric && saw > 2) saw = 2;
        if (metric && pulp > 2) pulp = 2;
        SetListItems(kSawUnitIds[t], {"Cv (o.b.)", "Cv (i.b.)", "Gr tons (o.b)", "Wt cords", "Int-1/4", "Doyle",
                                      "Scribner", "Trees", "Basal Area"});
        SetListItems(kPulpUnitIds[t], {"Cv (o.b.)", "Cv (i.b.)", "Gr tons (o.b)", "Wt cords", "Trees", "Basal Area"});
    }
    CorrectStandTableDbhLimits(v(StratMinDbh), v(StratMaxDbh), metric, m_dbhLimit);
    if (v(StratResultsForEachStratum) == 0) {
        v(StratNoCombinedReport) = 0;
        EnableItem(IDC_NO_COMBINED, false);
    }
    m_logWidth = m_options.LogLengthClassWidth;
    if (metric) m_logWidth = ConvertUnitsFloat(m_logWidth, 1, UnitFootDecimetre, ToMetric);
    UpdateData(false);
    RememberShown(IDC_LOG_WIDTH, m_options.LogLengthClassWidth);
    return true;
}

void CStratifyOptions::OnEachStratumClicked() {
    if (!UpdateData(true)) return;
    const bool each = m_values[StratResultsForEachStratum] != 0;
    if (!each) m_values[StratNoCombinedReport] = 0;
    EnableItem(IDC_NO_COMBINED, each);
    UpdateData(false);
}

void CStratifyOptions::OnOK() {
    if (!UpdateData(true)) return;
    auto v = [this](int field) -> int& { return m_values[static_cast<std::size_t>(field)]; };
    std::uint32_t mask = m_options[StratSuppressedVolumeMask];
    if (v(StratSuppressUsVolumeUnits) == 1) mask |= kUsVolumeUnitRows;
    m_options[StratSuppressedVolumeMask] = mask;
    const bool classic = v(StratClassicAreaVolumes) == 1 || v(StratClassicTotalVolumes) == 1;
    const bool anyTable =
        v(StratPrintTable1) == 1 || v(StratPrintTable2) == 1 || v(StratPrintTable3) == 1 || v(StratPrintTable4) == 1;
    if (classic && !anyTable) {
        QuietMessageBox(
            "If you opt to print a classic volume table you must opt to print at least on of the four tables.");
        return;
    }
    const int minDbh = v(StratMinDbh), maxDbh = v(StratMaxDbh);
    if (maxDbh - minDbh < 2) {
        QuietMessageBox("Minmum dbh class must be less than the maximum dbh class by at least two units.");
        FocusItem(IDC_MIN_DBH);
        return;
    }
    if (v(StratPrintCompositeStandTables) == 1) {
        const bool odd = v(StratEvenDbhMidpointsOdd) == 1;
        const bool parityOk = odd ? (minDbh % 2 == 1 && maxDbh % 2 == 1) : (minDbh % 2 == 0 && maxDbh % 2 == 0);
        if (!parityOk) {
            QuietMessageBox(odd ? "Minimum, and Maximum dbh must be odd for odd two inch dbh classes."
                                : "Minimum, and Maximum dbh must be even for even two inch dbh classes.");
            FocusItem(IDC_MIN_DBH);
            return;
        }
    }
    for (std::size_t f = 0; f < m_values.size(); ++f)
        if (static_cast<int>(f) != StratSuppressedVolumeMask) m_options.Fields[f] = static_cast<std::uint32_t>(m_values[f]);
    // A width left as shown keeps its stored feet; only a typed one is converted.
    m_options.LogLengthClassWidth = KeptUnlessChanged(
        IDC_LOG_WIDTH,
        MeasurementSystem == 1 ? ConvertUnitsFloat(m_logWidth, -1, UnitFootDecimetre, ToEnglish) : m_logWidth);
    EndDialog(static_cast<int>(IDOK));
}

CStratifyGrowthOptions::CStratifyGrowthOptions(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Stratification growth procedure options");
    AddLabel(-1, "Type", 7, 9, 30, 8);
    AddCombo(IDC_GROWTH_TYPE, 40, 7, 130, 12);
    AddLabel(-2, "Years to grow", 7, 27, 60, 8);
    AddEdit(IDC_YEARS, 70, 25, 30, 12);
    AddLabel(-3, "End year", 110, 27, 35, 8);
    AddEdit(IDC_END_YEAR, 150, 25, 40, 12);
    AddCheck(IDC_BACKWARDS, "Grow backwards. Applies to growth interval only.", 7, 43, 190, 10);
    AddButton(1, "OK", 85, 60, 50, 14, true);
    AddButton(2, "Cancel", 140, 60, 50, 14);
}

void CStratifyGrowthOptions::CopyFrom(const StratifyOptionSet& options) {
    m_type = static_cast<int>(options[StratGrowthProjectionType]);
    m_years = static_cast<int>(options[StratYearsToGrow]);
    m_endYear = static_cast<int>(options[StratGrowToYear]);
    m_backwards = static_cast<int>(options[StratGrowBackwards]);
}

void CStratifyGrowthOptions::CopyTo(StratifyOptionSet& options) const {
    options[StratGrowthProjectionType] = static_cast<std::uint32_t>(m_type);
    options[StratYearsToGrow] = static_cast<std::uint32_t>(m_years);
    options[StratGrowToYear] = static_cast<std::uint32_t>(m_endYear);
    options[StratGrowBackwards] = static_cast<std::uint32_t>(m_backwards);
}

bool CStratifyGrowthOptions::OnInitDialog() {
    SetListItems(IDC_GROWTH_TYPE, kGrowthTypes);
    UpdateData(false);
    return true;
}

void CStratifyGrowthOptions::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(IDC_GROWTH_TYPE, m_type);
    dx.Int(IDC_YEARS, m_years, 1, 100);
    dx.Int(IDC_END_YEAR, m_endYear, 1980, 5000);
    dx.Check(IDC_BACKWARDS, m_backwards);
}

CAutoStratify::CAutoStratify(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("QVD file stratification options");
    AddRadio(IDC_SPLIT_DOCUMENTS,
             "Break qvds in the strata file list into distinct strata and assign land areas to the strata from the "
             "strata land area list in each input qvd. This procedure assumes the land area list in each qvd is "
             "correct land area for every stratum found in the qvd.",
             7, 7, 300, 30, true);
    AddRadio(IDC_DOCUMENT_PER_STRATUM,
             "Treat each qvd in the input list as a stratum using the tract acres set in the qvd file as the "
             "stratum's land area. This procedure is not recommended as it can lead to significant bias and "
             "reduced precision of values estimated.",
             7, 40, 300, 30);
    AddCheck(IDC_TRACT_AREA, "Use tract land area for qvd files having only one stratum. ", 7, 75, 300, 10);
    AddButton(1, "OK", 200, 92, 50, 14, true);
    AddButton(2, "Cancel", 257, 92, 50, 14);
}

bool CAutoStratify::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CAutoStratify::DoDataExchange(CDataExchange& dx) {
    dx.Radio(IDC_SPLIT_DOCUMENTS, m_choice);
    dx.Check(IDC_TRACT_AREA, m_useTractArea);
}

namespace {

class StratifyOptionsCommand : public IStratifyOptions {
public:
    int DoModal() override {
        CStratifyOptions dlg(QApplication::activeWindow());
        dlg.m_options = options;
        dlg.selectVolumes = [](std::uint32_t& mask, int suppressUs) {
            CVolumesToPrint volumes(QApplication::activeWindow());
            volumes.m_mask = mask;
            volumes.m_suppressEnglish = suppressUs;
            if (volumes.DoModal() != static_cast<int>(IDOK)) return false;
            mask = volumes.m_mask;
            return true;
        };
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) options = dlg.m_options;
        return result;
    }
};

class StratifyGrowthOptionsCommand : public IStratifyGrowthOptions {
public:
    int DoModal() override {
        CStratifyGrowthOptions dlg(QApplication::activeWindow());
        dlg.m_type = type;
        dlg.m_years = years;
        dlg.m_endYear = endYear;
        dlg.m_backwards = backwards;
        const int result = dlg.DoModal();
        if (result == static_cast<int>(IDOK)) {
            type = dlg.m_type;
            years = dlg.m_years;
            endYear = dlg.m_endYear;
            backwards = dlg.m_backwards;
        }
        return result;
    }
};

}  // namespace

std::unique_ptr<IStratifyOptions> MakeStratifyOptions() { return std::make_unique<StratifyOptionsCommand>(); }
std::unique_ptr<IStratifyGrowthOptions> MakeStratifyGrowthOptions() {
    return std::make_unique<StratifyGrowthOptionsCommand>();
}
