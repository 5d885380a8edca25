#pragma once
// "Quorvel Standard Reports Options": the dialog in which the user chooses
// the report workbook's worksheets, groupings, units, statistics, database
// export, stratum character masks, titles and custom export module at the
// start of a run.
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "QuorvelExport/ReportOptions.h"

namespace qx {

struct ModuleState;

class CProcedureSelector : public CDialog {
public:
    // state: where the pivot question is asked and the mask options are
    // cleared and set; names: at least four grouping names.
    CProcedureSelector(ModuleState& state, const std::vector<std::string>* names, QWidget* parent = nullptr);

    // Members, each holding the report option of the same name.
    int m_BoardFootRule = 1, m_CubicUnit = 0, m_WeightUnit = 0, m_StandListerByGroup = 0;
    int m_InfoAndStats = 1, m_StandGroupProdDbh = 1, m_TractGroupProdDbh = 1, m_TractGroupProdValue = 1;
    int m_StandGroupProdValue = 1, m_TractGradeValue = 1, m_StandGradeValue = 1, m_StandGrade = 1;
    int m_TractGrade = 1, m_StandLister = 1, m_StandStats = 1, m_TractStats = 1, m_TreeSum = 1;
    int m_TractLogDistribution = 1, m_StandLogDistribution = 1, m_PivotTableData = 0;
    int m_StandClassGroupProdDbh = 0, m_TractClassGroupProdDbh = 0, m_StandClassGroupProdValue = 0;
    int m_TractClassGroupProdValue = 0, m_StandClassGroupProd = 0, m_TractClassGroupProd = 0;
    int m_Biomass = 0, m_TractRowGrade = 0, m_StandRowGrade = 0;
    int m_Uncontrolled[4] = {1, 0, 1, 0};  // the volume sheets' top-wood switches, carried unchanged
    int m_GradeTableCubicLine = 0, m_GradeTableTonsCordsLines = 0, m_GradeTableValueLine = 0;
    int m_DatabaseExportMode = 0;
    std::string m_AlternateFileName;
    int m_AppendToFixedDatabase = 1;
    int m_Masks[8] = {};  // Change 1, To 1 .. Change 4, To 4
    int m_StatisticsTargetUnit = 3;
    double m_ConfidencePercent = 95.0, m_MaximumErrorPercent = 10.0;
    int m_PrimaryReportGroup = 0, m_DualReportGroup = 1;
    const std::vector<std::string>* m_GroupingNames;
    std::string m_Title, m_Location, m_CustomModulePath;

    // The caller's copies between the options and the members.
    void FromOptions(const ReportOptions& o);
    void ToOptions(ReportOptions& o) const;

    void DoDataExchange(CDataExchange& dx) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void SelectAll(bool select);
    void AskAboutPivot();
    void EnableDualGroupingBoxes();
    ModuleState& m_state;
};

// Runs the dialog on the state's options: IDOK (the options take the
// dialog's values) or IDCANCEL (the options stay).
int RunProcedureSelector(ModuleState& s);

}  // namespace qx
