#include "ui/dialogs/growth/FvsDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>

#include "core/ProcessLaunch.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/DocumentDialogs.h"
#include "engine/CruiseCalc.h"
#include "io/growth/FvsReportRuns.h"
#include "io/growth/FvsRows.h"
#include "io/growth/FvsVariants.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/dialogs/cruise/StrataListDlg.h"

namespace {

constexpr const char* kInstructions =
    "The qvd files to be included in the FVS database must contain only one stratum or the procedure will fail. "
    "Break each qvd into single stratum qvd files and edit each one separately. The qvd files can then be selected "
    "as stands\r\nto be included in the database using the menu path Tools->Growth and Yield->Create FVS DB. Do not "
    "recombine these into a single qvd as the FVS information will be lost!!. Keep these files separate!! FVS "
    "parameter\r\ninformation is not stored by stratum in this version of Quorvel. This restriction is required to "
    "allow Quorvel to support FVS database creation. The PlotInit table is not created in this version of Quorvel. "
    "Some post\r\nparameters editing of the ACCESS StandInit table may be required. The primary objective of  the "
    "Quorvel FVS procedure is to create the TreeInit table. The built-in ACCESS  StandInit table editor can be used "
    "to adjust\r\nthe stand used to adjust the stand parameters of each stand. It may be disirable have each stand "
    "be similar and let each stand have common stand parameters and use the ACCESS StandInit table editor to make "
    "required\r\nadjustments. If fuel information is entered, the common header procedure will not work. The ACCESS "
    "StandInit table editor should always be used to verify that Quorvel has inserted the correct stand level "
    "information.\r\nThe acres of the stand will be taken from the Quorvel tract area field unless you specifiy a "
    "value in the Acres box of this dialog.";

// The FVS web page of the Forest Service.
constexpr const char* kFvsWebPage = "https://www.fs.usda.gov/fvs/";

const char* const kSizeClasses[9] = {"0.00 - 0.25\"", "0.25 - 1.00\"", "1.00 - 3.00\"", "3.00 - 6.00\"", "6.0 - 12.0\"",
                                     "12.0 - 20.0\"", "20.0 - 35.0\"", "35.0 - 50.0\"", "> 50.0\""};

// Tenths are cut, not rounded; an acreage near the dialog's top of 1e11 has
// more tenths than the record's 32-bit field holds, so it keeps the largest
// it can rather than wrapping to a negative weight.
std::int32_t Truncated(double value) {
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

}  // namespace

// ---- species map ---------------------------------------------------------------------------

CFVS_SpeciesMap::CFVS_SpeciesMap(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("FVS to Quorvel species code map");
    control_ = new CSpreadGrid;
    AddControl(IDC_GRID, control_);
    control_->setGeometry(MapDialogRect(7, 7, 200, 220));
    AddButton(1, "OK", 7, 232, 50, 14, true);
    AddButton(2, "Cancel", 62, 232, 50, 14);
}

bool CFVS_SpeciesMap::OnInitDialog() {
    if (!LoadGridLayoutFile(control_, GridLayoutFilePath("FVS_SPECIES_MAP_2.ss8")) || !m_speciesCodes || !m_fvsCodes) {
        EndDialog(static_cast<int>(IDCANCEL));
        return true;
    }
    grid_.AttachControl(control_);
    // Each code keeps its own row (row i + 1 for entry i), so a list with
    // gaps maps every code to its own FVS code.
    m_rows = 0;
    for (std::size_t i = 0; i < m_speciesCodes->size() && i < FvsGySettings::GroupCount; ++i)
        if (!TrimWhiteSpace((*m_speciesCodes)[i]).empty()) m_rows = static_cast<int>(i) + 1;
    grid_.SetMaxRows(m_rows);
    for (int r = 1; r <= m_rows; ++r) {
        grid_.SetCellTextAt(1, r, (*m_speciesCodes)[static_cast<std::size_t>(r - 1)]);
        grid_.SetCellTextAt(2, r, (*m_fvsCodes)[static_cast<std::size_t>(r - 1)]);
    }
    return true;
}

void CFVS_SpeciesMap::OnOK() {
    for (int r = 1; r <= m_rows; ++r) {
        std::string code = grid_.GetCellTextAt(2, r);
        if (code.size() > 31) code.resize(31);
        (*m_fvsCodes)[static_cast<std::size_t>(r - 1)] = code;
    }
    EndDialog(static_cast<int>(IDOK));
}

// ---- stand parameters -----------------------------------------------------------------------

namespace {

// The fields that pass unchanged between the record and the dialog.
struct TextLink {
    std::string CFVS_Input::*dialog;
    std::string FvsGySettings::*record;
};
struct IntLink {
    int CFVS_Input::*dialog;
    std::int32_t FvsGySettings::*record;
};
const TextLink kTextLinks[] = {{&CFVS_Input::m_standKeywords, &FvsGySettings::fvsKeywords},
                               {&CFVS_Input::m_standGroups, &FvsGySettings::standGroups},
                               {&CFVS_Input::m_plotKeywords, &FvsGySettings::plotKeywords},
                               {&CFVS_Input::m_plotGroups, &FvsGySettings::plotGroups},
                               {&CFVS_Input::m_siteSpecies, &FvsGySettings::siteSpecies},
                               {&CFVS_Input::m_pvCode, &FvsGySettings::pvCode},
                               {&CFVS_Input::m_ecoRegion, &FvsGySettings::ecoRegion}};
const IntLink kIntLinks[] = {{&CFVS_Input::m_invYear, &FvsGySettings::invYear},
                             {&CFVS_Input::m_location, &FvsGySettings::location},
                             {&CFVS_Input::m_forest, &FvsGySettings::forest},
                             {&CFVS_Input::m_region, &FvsGySettings::region},
                             {&CFVS_Input::m_district, &FvsGySettings::district},
                             {&CFVS_Input::m_compartment, &FvsGySettings::compartment},
                             {&CFVS_Input::m_age, &FvsGySettings::age},
                             {&CFVS_Input::m_model, &FvsGySettings::modelType},
                             {&CFVS_Input::m_pvRefCode, &FvsGySettings::pvRefCode},
                             {&CFVS_Input::m_physioRegion, &FvsGySettings::physioRegion},
                             {&CFVS_Input::m_forestType, &FvsGySettings::forestType}};

}  // namespace

const int CFVS_Input::kHardFuelIds[9] = {2050, 2051, 2053, 2054, 2055, 2056, 2057, 2058, 2059};
const int CFVS_Input::kSoftFuelIds[9] = {2061, 2062, 2063, 2064, 2065, 2066, 2067, 2068, 2069};

std::string CFVS_Input::ReferencePath(const std::string& document) { return ProgramFolder + "/FVS/Docs/" + document; }

CFVS_Input::CFVS_Input(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("FVS Growth and Yied Parameters");
    AddGroupBox(-1, "Base Site information for the single stratum in this qvd", 5, 2, 440, 200);
    AddLabel(-2, "Select the VARIANT  and read the reference before continuing**", 10, 12, 230, 8);
    AddCombo(IDC_VARIANT, 10, 22, 230, 120);
    AddButton(IDC_VIEW_VARIANT, "View var ref", 245, 21, 60, 14);
    AddLabel(-3, "Stand Identifier**", 310, 12, 100, 8);
    AddEdit(IDC_STAND_ID, 310, 22, 120, 12)->setReadOnly(true);
    struct Field {
        int id;
        const char* label;
    };
    const Field fields[] = {{1978, "Inv Yr*"},      {2045, "Location Code*"}, {2014, "FS Region*"},  {1004, "FS Forest*"},
                            {2015, "FS District"},  {1991, "FS Comp"},        {2021, "Latitude"},    {2043, "Longitude"},
                            {2044, "Elev (ft)"},    {2020, "Stand age"},      {1184, "SI spc"},      {2022, "SI(ft)"},
                            {2072, "Model"},        {2073, "Acres"},          {2086, "Dbh Break"},   {2078, "PV code"},
                            {2076, "PV Ref Code"},  {2077, "Eco Region"},     {2026, "Max BA"},      {2027, "Max SDI"},
                            {2047, "Slope%"},       {2048, "Aspect"},         {2049, "Phy Region"},  {2052, "Forest Type"}};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const int column = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
        AddLabel(-10 - static_cast<int>(i), fields[i].label, 10 + column * 108, 42 + row * 16, 50, 8);
        AddEdit(fields[i].id, 60 + column * 108, 40 + row * 16, 50, 12);
    }
    AddLabel(-40, "OR", 60, 138, 20, 8);
    AddButton(IDC_SPECIES_MAP, "Map QVD to FVS species", 10, 150, 100, 14);
    AddButton(IDC_EDIT_KEYWORDS, "Edit Keywords", 115, 150, 70, 14);
    AddButton(IDC_EDIT_GROUPS, "Edit Group", 190, 150, 60, 14);
    AddLabel(-41, "**Changing the variant requires that you edit the QVD to FVS species codes", 10, 168, 300, 8);
    AddLabel(-42, "**The Stand Identifier (Stand_ID) will be created by Quorvel", 10, 178, 300, 8);
    AddLabel(-43, "Warning!!! The qvd contains more than one stratum. Break the qvd into separate one stratum qvds "
                  "and edit each one separately.",
             10, 188, 430, 8);

    AddGroupBox(-50, "Fuel Information for the single stratum contained in this qvd. All fuel level inputs are in "
                     "TONS PER ACRE!!!",
                5, 205, 440, 78);
    const Field fuel[] = {{2079, "Fuel Model"}, {2080, "Photo Ref"}, {2081, "Photo Code"}, {2082, "Fuel Litter"},
                          {2083, "Fuel Duff"}};
    for (std::size_t i = 0; i < std::size(fuel); ++i) {
        AddLabel(-51 - static_cast<int>(i), fuel[i].label, 10 + static_cast<int>(i) * 86, 217, 40, 8);
        AddEdit(fuel[i].id, 50 + static_cast<int>(i) * 86, 215, 40, 12);
    }
    AddLabel(-60, "Diameter Class:", 10, 235, 60, 8);
    AddLabel(-61, "Hard/Sound Fuel", 10, 250, 60, 8);
    AddLabel(-62, "Soft/Rotten Fuel", 10, 266, 60, 8);
    for (int k = 0; k < 9; ++k) {
        AddLabel(-70 - k, kSizeClasses[k], 72 + k * 41, 235, 40, 8);
        AddEdit(kHardFuelIds[k], 72 + k * 41, 248, 38, 12);
        AddEdit(kSoftFuelIds[k], 72 + k * 41, 264, 38, 12);
    }

    // The groups below the fuel table sit close, so that the dialog keeps
    // within a 1280 x 800 screen.
    AddGroupBox(-80, "Referances", 5, 286, 440, 30);
    AddButton(IDC_VIEW_VARIANT_REF, "View variant reference", 10, 296, 80, 14);
    AddButton(IDC_VIEW_KEYWORD_REF, "View Keyword Reference", 95, 296, 85, 14);
    AddButton(IDC_VIEW_DBS_GUIDE, "View DBS Users Guide", 185, 296, 80, 14);
    AddButton(IDC_VIEW_ESSENTIAL, "View Essential FVS reference", 270, 296, 100, 14);
    AddButton(IDC_VIEW_FFE, "View FFE Reference", 375, 296, 65, 14);
    AddGroupBox(-81, "General instructions and WARNINGS", 5, 318, 440, 68);
    AddLabel(-82, "!!!!Carefuly read the documentation fo the selected VARIANT to correctly fill any required site "
                  "information or alternate location fields. Not all fields are required for all Variants!!!!",
             10, 328, 430, 16);
    AddTextBox(IDC_INSTRUCTIONS, 10, 346, 430, 36, true);
    AddButton(IDC_WEB_SITE, "Go to FVS Web site", 10, 390, 80, 14);
    AddButton(1, "OK", 335, 390, 50, 14, true);
    AddButton(2, "Cancel", 390, 390, 50, 14);

    openTarget = [](const std::string& target) { OpenWithShell(target, 1); };
    runSpeciesMap = [](CFVS_Input& self) {
        CFVS_SpeciesMap map(&self);
        map.m_speciesCodes = &self.m_speciesCodes;
        map.m_fvsCodes = &self.m_fvsCodes;
        return map.DoModal() == static_cast<int>(IDOK);
    };
    runTextEditor = [](CFVS_Input&, int groupsMode, std::string& stand, std::string& plot) {
        auto& make = ProductDialogs().CEditCell;
        if (!make) return false;
        auto editor = make();
        editor->groupsMode = groupsMode;
        editor->standText = stand;
        editor->plotText = plot;
        if (editor->DoModal() != static_cast<int>(IDOK)) return false;
        stand = editor->standText;
        plot = editor->plotText;
        return true;
    };
    OnClicked(IDC_SPECIES_MAP, [this] {
        // The map writes into the record at once, whatever the dialog's end.
        if (runSpeciesMap && runSpeciesMap(*this) && m_record) m_record->groupTexts = m_fvsCodes;
    });
    OnClicked(IDC_EDIT_KEYWORDS, [this] { EditTexts(0); });
    OnClicked(IDC_EDIT_GROUPS, [this] { EditTexts(1); });
    for (int id : {IDC_VIEW_VARIANT, IDC_VIEW_VARIANT_REF})
        OnClicked(id, [this] {
            auto* list = static_cast<QComboBox*>(GetDlgItem(IDC_VARIANT));
            const int row = list ? list->currentIndex() : -1;
            if (row >= 0 && row < kFvsVariantCount)
                OpenReference(std::string("FVS") + FvsVariantCodes[row] + "_Overview.pdf");
        });
    OnClicked(IDC_VIEW_KEYWORD_REF, [this] { OpenReference("keyword.pdf"); });
    OnClicked(IDC_VIEW_DBS_GUIDE, [this] { OpenReference("DBSUserGuide.pdf"); });
    OnClicked(IDC_VIEW_ESSENTIAL, [this] { OpenReference("EssentialFVS.pdf"); });
    OnClicked(IDC_VIEW_FFE, [this] { OpenReference("FFEguide.pdf"); });
    OnClicked(IDC_WEB_SITE, [this] {
        if (openTarget) openTarget(kFvsWebPage);
    });
}

void CFVS_Input::OpenReference(const std::string& document) {
    const std::string path = ReferencePath(document);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        QuietMessageBox("The FVS reference document " + path + " is not installed.");
        return;
    }
    if (openTarget) openTarget(path);
}

void CFVS_Input::EditTexts(int groupsMode) {
    std::string& stand = groupsMode ? m_standGroups : m_standKeywords;
    std::string& plot = groupsMode ? m_plotGroups : m_plotKeywords;
    if (!runTextEditor || !runTextEditor(*this, groupsMode, stand, plot) || !m_record) return;
    (groupsMode ? m_record->standGroups : m_record->fvsKeywords) = stand;
    (groupsMode ? m_record->plotGroups : m_record->plotKeywords) = plot;
}

bool CFVS_Input::OnInitDialog() {
    std::vector<std::string> rows;
    for (int r = 0; r < kFvsVariantCount; ++r) rows.push_back(FvsVariantListText(r));
    SetListItems(IDC_VARIANT, rows);
    // No variant is chosen for the user (see FvsGySettings::variant): until
    // one is, the list asks for it rather than standing blank.
    if (auto* variants = qobject_cast<QComboBox*>(GetDlgItem(IDC_VARIANT)))
        variants->setPlaceholderText("Choose the FVS variant of the stand's region");
    SetItemText(IDC_INSTRUCTIONS, kInstructions);
    if (m_record) {
        const FvsGySettings& s = *m_record;
        m_fvsCodes = s.groupTexts;
        m_variant = s.variant;
        // A variant stored by its code alone (a settings file or database
        // written elsewhere) is shown by that code's row.
        m_variantIndex = s.variantIndex >= 0 && s.variantIndex < kFvsVariantCount ? s.variantIndex
                                                                                  : RecognizeFvsVariant(s.variant);
        for (const TextLink& t : kTextLinks) this->*t.dialog = s.*t.record;
        for (const IntLink& i : kIntLinks) this->*i.dialog = s.*i.record;
        m_latitude = s.latitude;
        m_longitude = s.longitude;
        m_elevation = s.elevation;
        m_siteIndex = s.siteIndex;
        m_acres = s.samWt / 10.0;
        m_brkDbh = s.brkDbh / 10.0;
        m_maxBa = s.maxBa / 10.0;
        m_maxSdi = s.maxSdi / 10.0;
        m_slope = s.slope;
        m_aspect = s.aspect;
        unsigned model = 0, photo = 0;
        ParseFvsFuelSettings(s.fuelData, model, photo, m_photoCode, m_litter, m_duff, m_hard, m_soft);
        m_fuelModel = static_cast<int>(model);
        m_photoRef = static_cast<int>(photo);
    }
    UpdateData(false);
    return true;
}

void CFVS_Input::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(IDC_VARIANT, m_variantIndex);
    dx.Text(IDC_STAND_ID, m_standId, 99);
    dx.Int(1978, m_invYear, 1000, 100000);
    dx.Int(2045, m_location, 0, 1000000);
    dx.Int(2014, m_region, 0, 1000000);
    dx.Int(1004, m_forest, 0, 1000000);
    dx.Int(2015, m_district, 0, 1000000);
    dx.Int(1991, m_compartment, 0, 1000000);
    dx.Double(2021, m_latitude, -90.0, 90.0);
    dx.Double(2043, m_longitude, -180.0, 180.0);
    dx.Double(2044, m_elevation, 0.0, 30000.0);
    dx.Int(2020, m_age, 0, 500);
    dx.Text(1184, m_siteSpecies, 99);
    dx.Float(2022, m_siteIndex, 0.0f, 250.0f);
    dx.Int(2072, m_model, 0, 50);
    dx.Double(2073, m_acres, 0.0, 1e11);
    dx.Double(2086, m_brkDbh, 3.0, 100.0);
    dx.Text(2078, m_pvCode, 99);
    dx.Int(2076, m_pvRefCode, 0, 9999);
    dx.Text(2077, m_ecoRegion, 99);
    dx.Double(2026, m_maxBa, 0.0, 500.0);
    dx.Double(2027, m_maxSdi, 0.0, 500.0);
    dx.Double(2047, m_slope, 0.0, 100.0);
    dx.Double(2048, m_aspect, 0.0, 360.0);
    dx.Int(2049, m_physioRegion, 0, 9999);
    dx.Int(2052, m_forestType, 0, 9999);
    dx.Int(2079, m_fuelModel, 0, 9999);
    dx.Int(2080, m_photoRef, 0, 9999);
    dx.Text(IDC_PHOTO_CODE, m_photoCode, 99);
    dx.Double(IDC_FUEL_LITTER, m_litter, 0.0, 400.0);
    dx.Double(2083, m_duff, 0.0, 400.0);
    for (int k = 0; k < 9; ++k) dx.Double(kHardFuelIds[k], m_hard[k], 0.0, 400.0);
    for (int k = 0; k < 9; ++k) dx.Double(kSoftFuelIds[k], m_soft[k], 0.0, 400.0);
}

void CFVS_Input::OnOK() {
    if (!UpdateData(true)) return;
    if (m_record) {
        FvsGySettings& s = *m_record;
        // Without a selected row the stored variant stays.
        if (m_variantIndex >= 0 && m_variantIndex < kFvsVariantCount) {
            s.variant = FvsVariantCodes[m_variantIndex];
            s.variantIndex = m_variantIndex;
        }
        for (const TextLink& t : kTextLinks) s.*t.record = this->*t.dialog;
        for (const IntLink& i : kIntLinks) s.*i.record = this->*i.dialog;
        s.latitude = m_latitude;
        s.longitude = m_longitude;
        s.elevation = static_cast<float>(m_elevation);
        s.siteIndex = m_siteIndex;
        s.samWt = Truncated(m_acres * 10.0);
        s.brkDbh = Truncated(m_brkDbh * 10.0);
        s.maxBa = Truncated(m_maxBa * 10.0);
        s.maxSdi = Truncated(m_maxSdi * 10.0);
        s.slope = static_cast<float>(m_slope);
        s.aspect = static_cast<float>(m_aspect);
        BuildFvsFuelSettings(s.fuelData, m_fuelModel, m_photoRef, m_photoCode, m_litter, m_duff, m_hard, m_soft);
        s.groupTexts = m_fvsCodes;
    }
    EndDialog(static_cast<int>(IDOK));
}

// ---- build choices --------------------------------------------------------------------------

CFVS_AppendPlot::CFVS_AppendPlot(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Select to append to accdb and/or create FVS_PlotInit table");
    AddCheck(IDC_APPEND, "Append data to the existing FVS ACCES database", 7, 7, 200, 10);
    AddCheck(IDC_PLOT_TABLE, "Create FVS_PlotInit table", 7, 21, 200, 10);
    AddButton(1, "OK", 7, 38, 50, 14, true);
    AddButton(2, "Cancel", 62, 38, 50, 14);
}

void CFVS_AppendPlot::DoDataExchange(CDataExchange& dx) {
    dx.Check(IDC_APPEND, m_append);
    dx.Check(IDC_PLOT_TABLE, m_plotTable);
}

// ---- factories ------------------------------------------------------------------------------

namespace {

class FvsInputCommand : public IFVS_Input {
public:
    int DoModal() override {
        CFVS_Input dialog;
        dialog.m_record = record;
        dialog.m_speciesCodes = speciesCodes;
        return dialog.DoModal();
    }
};

class FvsAppendPlotCommand : public IFVS_AppendPlot {
public:
    int DoModal() override {
        CFVS_AppendPlot dialog;
        dialog.m_append = append;
        dialog.m_plotTable = plotTable;
        const int result = dialog.DoModal();
        if (result == static_cast<int>(IDOK)) {
            append = dialog.m_append;
            plotTable = dialog.m_plotTable;
        }
        return result;
    }
};

class StratumSelectCommand : public IStratumSelect {
public:
    int DoModal() override {
        CStratumSelect dialog;
        dialog.m_names = &names;
        dialog.m_selected = selected;
        const int result = dialog.DoModal();
        if (result == static_cast<int>(IDOK)) selected = dialog.m_selected;
        return result;
    }
};

// A progress window with Cancel for the waiting FVS runs.
FvsRunProgress MakeProgressWindow() {
    auto window = std::make_shared<QProgressDialog>("Running FVS...", "Cancel", 0, 1);
    window->setWindowTitle("Generate FVS Reports");
    window->setMinimumDuration(0);
    return [window](int ended, int total) {
        window->setMaximum(total);
        window->setValue(ended);
        QApplication::processEvents();
        return !window->wasCanceled();
    };
}

}  // namespace

void InstallFvsDialogs(bool on) {
    DocumentDialogFactories& f = DialogFactories();
    if (!on) {
        f.CFVS_Input = nullptr;
        f.CFVS_AppendPlot = nullptr;
        f.CStratumSelect = nullptr;
        MakeFvsRunProgress = nullptr;
        return;
    }
    f.CFVS_Input = [] { return std::make_unique<FvsInputCommand>(); };
    f.CFVS_AppendPlot = [] { return std::make_unique<FvsAppendPlotCommand>(); };
    f.CStratumSelect = [] { return std::make_unique<StratumSelectCommand>(); };
    MakeFvsRunProgress = MakeProgressWindow;
}
