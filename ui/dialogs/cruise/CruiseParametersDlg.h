#pragma once
// "Currently Active Cruise Parameters" (CCruisDlg): the cruise-wide settings
// of the open document. The opener hands every value in English units; a
// metric program shows areas and basal-area factors converted and gives back
// English units, a value the user left as shown coming back exactly as
// stored.
#include <array>
#include <string>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"

class CSpreadGrid;

class CCruisDlg : public CDialog {
public:
    enum : int {
        kLayoutId = 1319, kMethodId = 1180, kPlotSizeId = 1181, kSpeciesId = 1182, kFrequencyId = 1329,
        kGrowthId = 1186, kSampleUnitsId = 1322, kProductId = 1330, kConfidenceId = 1331, kReproPlotsId = 1324,
        kAppraisalId = 1332, kSubmerchPlotsId = 1325, kDbhPrecisionId = 1038, kUsePulpPlotId = 1049,
        kPulpTypeId = 1183, kPulpSizeId = 1185, kVolumeCostId = 1691, kCountCostId = 1690, kFormClassObId = 1047,
        kFormClassIbId = 1604, kSiteSpeciesId = 1184, kBaseAgeId = 1187, kSiteFormId = 1104, kCoefBId = 1101,
        kCoefCId = 1102, kCoefDId = 1103, kUseExpandedId = 2151, kExpandedFormId = 1105, kExpandedCoef1Id = 1109,
        kReproGridId = 1005, kSubmerchGridId = 1006, kSizeLabelId = 1334, kUnitsLabelId = 1335,
        kPulpSizeLabelId = 1051, kFormClassGroupId = 1902,
    };

    explicit CCruisDlg(QWidget* parent = nullptr);
    ~CCruisDlg() override;

    int m_layout = 0;
    int m_method = 0;
    double m_plotSize = 0.0;
    std::string m_defaultSpecies;
    unsigned m_defaultFrequency = 0;
    int m_growthInterval = 5;
    unsigned m_sampleUnits = 0;
    int m_defaultProduct = 0;
    unsigned m_confidence = 50;
    unsigned m_reproPlots = 0;
    int m_valueAppraisal = 0;
    unsigned m_submerchPlots = 0;
    int m_dbhPrecision = 0;
    int m_usePulpPlot = 0;
    int m_pulpPlotType = 0;
    double m_pulpPlotSize = 0.0;
    float m_volumePointCost = 1.0f;
    float m_countPointCost = 1.0f;
    int m_formClassBasis = 0;
    std::string m_siteSpecies;
    int m_baseAge = 0;
    int m_siteForm = 0;
    float m_siteCoefB = 0.0f, m_siteCoefC = 0.0f, m_siteCoefD = 0.0f;
    int m_useExpandedSite = 0;
    int m_expandedForm = 0;
    std::array<float, 6> m_expandedCoef{};
    float m_reproPlotSize = 0.0f;
    float m_submerchPlotSize = 0.0f;

    int m_onePlotLayout = 5;
    int m_layoutEditable = 1;
    unsigned m_activeCruise = 0;
    int m_totalBaDoubleSample = 0;
    std::array<std::string, 5> m_productNames;
    int m_locked = 0;
    int m_formClassReminded = 0;

    SpreadOCX_To_DLL& ReproGrid() { return m_reproGrid; }
    SpreadOCX_To_DLL& SubmerchGrid() { return m_submerchGrid; }

    void UpdateSizeLabels();
    void OnMethodFocusLost();
    void OnMethodSelected();
    void OnLayoutFocusLost();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Whether the pulpwood size is a basal-area factor (else an area).
    bool PulpSizeIsBaf() const;
    void ToDisplayUnits();
    void ToStoredUnits();
    // Refuses a method change of a cruise with plots; true when refused
    // (the old method is back and the combo has the focus).
    bool RefuseActiveMethodChange(int oldMethod);
    void SyncPulpPlotCheck();
    // Stored list indexes the combos cannot show come back unchanged, and so
    // does a set dbh precision the user left as shown.
    void KeepUnlistedIndexes();
    std::string CellText(SpreadOCX_To_DLL& grid);

    CSpreadGrid* m_reproControl = nullptr;
    CSpreadGrid* m_submerchControl = nullptr;
    SpreadOCX_To_DLL m_reproGrid;
    SpreadOCX_To_DLL m_submerchGrid;
    // The small plot sizes' cell texts as first shown, and the stored sizes behind them.
    std::string m_reproShown, m_submerchShown;
    float m_reproStored = 0.0f, m_submerchStored = 0.0f;
    int m_openedMethod = 0;
    std::array<int, 8> m_storedIndexes{};
    // The dbh precision OK gives back while the list still shows what it opened with.
    int m_keptDbhPrecision = 0;
};

// Installs the factory of the "Active Cruise parameters" command.
void InstallCruiseParametersDialog();
