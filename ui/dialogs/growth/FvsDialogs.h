#pragma once
// The growth-simulator (FVS) dialogs: the stand parameters of one settings
// record ("FVS Growth and Yield Parameters"), the map of the document's
// species codes to FVS codes, the build's two choices, and the adapter of
// the stratum choice.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/FvsGySettings.h"

class CSpreadGrid;

class CFVS_SpeciesMap : public CDialog {
public:
    enum { IDD = 6004, IDC_GRID = 1001 };
    explicit CFVS_SpeciesMap(QWidget* parent = nullptr);

    const std::vector<std::string>* m_speciesCodes = nullptr;
    std::array<std::string, FvsGySettings::GroupCount>* m_fvsCodes = nullptr;
    int m_rows = 0;  // rows shown: up to the last entry with a code
    SpreadOCX_To_DLL& Grid() { return grid_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CSpreadGrid* control_ = nullptr;
    SpreadOCX_To_DLL grid_;
};

class CFVS_Input : public CDialog {
public:
    enum {
        IDD = 388, IDC_VARIANT = 1965, IDC_STAND_ID = 1929, IDC_INSTRUCTIONS = 2084, IDC_SPECIES_MAP = 2028,
        IDC_EDIT_KEYWORDS = 2046, IDC_EDIT_GROUPS = 2074, IDC_VIEW_VARIANT = 1870, IDC_VIEW_VARIANT_REF = 1871,
        IDC_VIEW_KEYWORD_REF = 2070, IDC_VIEW_DBS_GUIDE = 2041, IDC_VIEW_ESSENTIAL = 2060, IDC_VIEW_FFE = 2071,
        IDC_WEB_SITE = 2042, IDC_ACRES = 2073, IDC_PHOTO_CODE = 2081, IDC_FUEL_LITTER = 2082
    };
    static const int kHardFuelIds[9];
    static const int kSoftFuelIds[9];

    explicit CFVS_Input(QWidget* parent = nullptr);

    FvsGySettings* m_record = nullptr;
    std::vector<std::string> m_speciesCodes;

    // Working values of the controls.
    int m_variantIndex = -1;
    std::string m_standId = "Quorvel assigned";
    std::string m_variant = "ak";
    std::string m_standKeywords, m_standGroups, m_plotKeywords, m_plotGroups;
    int m_invYear = 0, m_location = 0, m_forest = 0, m_region = 0, m_district = 0, m_compartment = 0;
    double m_latitude = 0, m_longitude = 0, m_elevation = 0;
    int m_age = 0;
    std::string m_siteSpecies;
    float m_siteIndex = 0;
    int m_model = 0;
    double m_acres = 0, m_brkDbh = 11.0;
    std::string m_pvCode, m_ecoRegion;
    int m_pvRefCode = 0;
    double m_maxBa = 0, m_maxSdi = 0, m_slope = 0, m_aspect = 0;
    int m_physioRegion = 0, m_forestType = 0, m_fuelModel = 0, m_photoRef = 0;
    std::string m_photoCode;
    double m_litter = 0, m_duff = 0;
    double m_hard[9] = {}, m_soft[9] = {};
    std::array<std::string, FvsGySettings::GroupCount> m_fvsCodes;

    // Runs the species map and the keyword editor; tests replace them.
    std::function<bool(CFVS_Input&)> runSpeciesMap;
    std::function<bool(CFVS_Input&, int groupsMode, std::string& standText, std::string& plotText)> runTextEditor;
    // Opens a reference document or the web page; tests replace it.
    std::function<void(const std::string&)> openTarget;

    // The path of a reference document below the program folder.
    static std::string ReferencePath(const std::string& document);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void OpenReference(const std::string& document);
    void EditTexts(int groupsMode);
};

class CFVS_AppendPlot : public CDialog {
public:
    enum { IDD = 429, IDC_APPEND = 1957, IDC_PLOT_TABLE = 1958 };
    explicit CFVS_AppendPlot(QWidget* parent = nullptr);
    int m_append = 0;
    int m_plotTable = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// Installs (or removes) the factories of the FVS dialogs and the progress
// window of the FVS runs.
void InstallFvsDialogs(bool on);
