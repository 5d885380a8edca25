#include "QuorvelExport/ProcedureSelector.h"

#include <QWidget>

#include <iterator>

#include "QuorvelExport/ModuleHooks.h"
#include "QuorvelExport/ModuleState.h"

namespace qx {

namespace {

const int kReportBoxes[25] = {1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1032, 1019, 1041, 1037, 1038,
                              1039, 1042, 1040, 1052, 1054, 1055, 1056, 1058, 1059, 1062, 1064, 1063};
const std::vector<int> kDualGroupingBoxes = {1052, 1054, 1055, 1056, 1058, 1059};
// The order of the tab key: the controls' order in the dialog's template,
// which is not the order of their places on screen.
const int kTabOrder[] = {1024, 1051, 1025, 1008, 1009, 1023, 1010, 1043, 1044, 1045, 1046, 1011, 1039, 1038, 1012,
                         1013, 1015, 1014, 1016, 1017, 1032, 1018, 1019, 1041, 1037, 1042, 1040, 1049, 1050, 1047,
                         1048, 1020, 1021, 1022, 1031, 1026, 1027, 1029, 1033, 1035, 1028, 1030, 1034, 1036, 1,
                         2,    1052, 1054, 1055, 1056, 1058, 1059, 1057, 1060, 1061, 1062, 1063, 1064};
constexpr const char* kPivotQuestion =
    "The pivot table requres about a GB of free memory. If you have a tablet or a cumputer that does not have at "
    "least 1 GB of memory this procedure will fail.Remove the pivot table check?";

}  // namespace

CProcedureSelector::CProcedureSelector(ModuleState& state, const std::vector<std::string>* names, QWidget* parent)
    : CDialog(1001, parent), m_GroupingNames(names), m_state(state) {
    setWindowTitle(QStringLiteral("Quorvel Standard Reports Options"));
    setFixedSize(MapDialogRect(0, 0, 458, 302).size());
    AddGroupBox(0, "General settings", 7, 5, 196, 154);
    AddLabel(0, "Primary report group", 15, 21, 72, 8);
    AddCombo(1024, 92, 17, 100, 152);
    AddLabel(1053, "Dual reporting group", 15, 38, 71, 8);
    AddCombo(1051, 92, 34, 100, 152);
    AddLabel(0, "Alternate file name", 15, 56, 73, 8);
    AddEdit(1025, 92, 52, 100, 14);
    AddLabel(0, "Board feet rule", 15, 74, 73, 8);
    AddCombo(1008, 92, 70, 100, 152);
    AddLabel(0, "Cubic unit measure", 15, 91, 73, 8);
    AddCombo(1009, 92, 87, 100, 92);
    AddLabel(0, "Weight  unit", 15, 108, 74, 8);
    AddCombo(1023, 92, 104, 100, 144);
    AddLabel(0, "Statistics target unit", 15, 125, 73, 8);
    AddCombo(1010, 92, 121, 100, 152);
    AddLabel(0, "% confidence", 15, 144, 48, 8);
    AddEdit(1043, 65, 138, 25, 14);
    AddLabel(0, "% maximum error", 96, 144, 56, 8);
    AddEdit(1044, 156, 138, 25, 14);
    AddButton(1045, "Select all reports", 6, 164, 66, 14);
    AddButton(1046, "Unselect all reports", 73, 164, 66, 14);
    AddCheck(1062, "Biomass Report", 142, 166, 64, 10);
    AddGroupBox(0, "Exports", 209, 5, 109, 92);
    AddRadio(1020, "No database export", 218, 19, 76, 10, true);
    AddRadio(1021, "Export to named database", 218, 33, 91, 10);
    AddRadio(1022, "Export to fixed database", 218, 47, 87, 10);
    AddRadio(1031, "Export to KXR database", 218, 62, 87, 10);
    AddCheck(1026, "Append to fixed database", 218, 82, 89, 10);
    AddGroupBox(0, "Stratum reassignment", 327, 5, 125, 92);
    AddLabel(0, "Stratum character mask changes:", 336, 17, 110, 8);
    const int maskRows[4] = {27, 44, 61, 77}, labelRows[4] = {31, 48, 65, 81};
    const int changeIds[4] = {1027, 1029, 1033, 1035}, toIds[4] = {1028, 1030, 1034, 1036};
    for (int i = 0; i < 4; ++i) {
        AddLabel(0, "Change", 338, labelRows[i], 25, 8);
        AddCombo(changeIds[i], 365, maskRows[i], 30, 89);
        AddLabel(0, "To", i < 2 ? 398 : 399, labelRows[i], 10, 8);
        AddCombo(toIds[i], 412, maskRows[i], 30, 157);
    }
    AddLabel(0, "Custom database export dll pathname", 209, 100, 142, 8);
    AddEdit(1050, 209, 109, 244, 14);
    AddLabel(0, "Tract/Report title/identification:", 209, 127, 98, 8);
    AddEdit(1047, 209, 137, 245, 14);
    AddLabel(0, "Tract location information:", 210, 154, 100, 8);
    AddEdit(1048, 209, 163, 245, 14);
    AddGroupBox(0, "Available reports", 1, 182, 444, 100);
    struct Box {
        int id;
        const char* text;
        int x, y, width;
    };
    const Box boxes[] = {
        {1011, "Cruise Info and Stats", 10, 196, 77},  {1015, "Stand Group Prod Value", 111, 196, 91},
        {1014, "Tract Group Prod Value", 225, 196, 88}, {1039, "Stand Log Distribution", 340, 195, 82},
        {1037, "Tree Sum", 10, 208, 71},                {1012, "Stand Group Prod Dbh", 111, 208, 87},
        {1013, "Tract Group Prod Dbh", 225, 208, 89},   {1016, "Stand Grade", 340, 208, 54},
        {1040, "Pivot Table Data", 10, 220, 67},        {1058, "Stand Class Group Prod", 111, 220, 88},
        {1059, "Tract Class Group Prod", 225, 220, 101}, {1032, "Stand Grade Value", 340, 220, 73},
        {1042, "Stand Lister", 10, 233, 51},            {1052, "Stand Class Group Prod Dbh", 111, 233, 109},
        {1054, "Tract Class Group Prod Dbh", 225, 233, 96}, {1038, "Tract Log Distribution", 340, 233, 79},
        {1055, "Stand Class Group Prod Value", 111, 245, 105}, {1056, "Tract Class Group Prod Value", 225, 245, 101},
        {1017, "Tract Grade", 340, 245, 75},            {1019, "Stand Stats", 111, 258, 71},
        {1041, "Tract Stats", 225, 258, 63},            {1018, "Tract Grade Value", 340, 258, 71},
        {1064, "Stand Row Grade", 225, 270, 104},       {1063, "Tract Row Grade", 340, 270, 93},
    };
    for (const Box& b : boxes) AddCheck(b.id, b.text, b.x, b.y, b.width, b.id == 1039 ? 11 : 10);
    AddGroupBox(0, "Stand lister option", 10, 247, 97, 31);
    AddCheck(1049, "Do Stand Lister by group", 15, 260, 90, 10);
    AddButton(1, "OK", 7, 285, 50, 14);
    AddButton(2, "Cancel", 400, 285, 50, 14);
    AddCheck(1060, "Add tons and cord lines to grade table", 65, 289, 125, 10);
    AddCheck(1057, "Add cubic line to grade table", 194, 289, 98, 10);
    AddCheck(1061, "Add value line to grade table", 297, 289, 98, 10);

    SetListItems(1024, {"Primary (FULL)", " Grouping A", "Grouping B", "Grouping C"});
    SetListItems(1051, {"Primary (FULL)", " Grouping A", "Grouping B", "Grouping C"});
    SetListItems(1008, {std::begin(kBoardFootRuleItems), std::end(kBoardFootRuleItems)});
    SetListItems(1009, {"CFVOB", "CFVIB"});
    SetListItems(1023, {"Tons", "Cords"});
    SetListItems(1010, {"TPA ", "BA", "Int-1/4", "Doyle", "Scribner", "CFVOB", "CFVIB", "Tons", "Cords", "Dollars"});
    const std::vector<std::string> change = {"NC", "?", "$", "+", "-", "_", "\"", "'", "`",
                                             ".",  "[", "]", "{", "}", "(", ")", "\\"};
    const std::vector<std::string> to = {"NC", "Sp", ",", "|", "+", ":", "*", "%", "/", "@",
                                         "#",  "&",  "^", "!", "<", ">", "=", "~", ";"};
    for (int i = 0; i < 4; ++i) {
        SetListItems(changeIds[i], change);
        SetListItems(toIds[i], to);
    }
    for (std::size_t k = 1; k < std::size(kTabOrder); ++k)
        QWidget::setTabOrder(GetDlgItem(kTabOrder[k - 1]), GetDlgItem(kTabOrder[k]));
    OnClicked(1045, [this] { SelectAll(true); });
    OnClicked(1046, [this] { SelectAll(false); });
    OnClicked(1040, [this] {
        if (UpdateData(true) && m_PivotTableData) AskAboutPivot();
    });
    OnSelectionChanged(1024, [this] {
        if (UpdateData(true)) EnableDualGroupingBoxes();
    });
}

void CProcedureSelector::FromOptions(const ReportOptions& o) {
    m_BoardFootRule = o.BoardFootRule;
    m_CubicUnit = o.CubicUnit;
    m_WeightUnit = o.WeightUnit;
    m_StandListerByGroup = o.StandListerByGroup;
    m_InfoAndStats = o.ReportInfoAndStats;
    m_StandGroupProdDbh = o.ReportStandGroupProdDbh;
    m_TractGroupProdDbh = o.ReportTractGroupProdDbh;
    m_TractGroupProdValue = o.ReportTractGroupProdValue;
    m_StandGroupProdValue = o.ReportStandGroupProdValue;
    m_TractGradeValue = o.ReportTractGradeValue;
    m_StandGradeValue = o.ReportStandGradeValue;
    m_StandGrade = o.ReportStandGrade;
    m_TractGrade = o.ReportTractGrade;
    m_StandLister = o.ReportStandLister;
    m_StandStats = o.ReportStandStats;
    m_TractStats = o.ReportTractStats;
    m_TreeSum = o.ReportTreeSum;
    m_TractLogDistribution = o.ReportTractLogDistribution;
    m_StandLogDistribution = o.ReportStandLogDistribution;
    m_PivotTableData = o.ReportPivotTableData;
    m_StandClassGroupProdDbh = o.ReportStandClassGroupProdDbh;
    m_TractClassGroupProdDbh = o.ReportTractClassGroupProdDbh;
    m_StandClassGroupProdValue = o.ReportStandClassGroupProdValue;
    m_TractClassGroupProdValue = o.ReportTractClassGroupProdValue;
    m_StandClassGroupProd = o.ReportStandClassGroupProd;
    m_TractClassGroupProd = o.ReportTractClassGroupProd;
    m_Biomass = o.ReportBiomass;
    m_TractRowGrade = o.ReportTractRowGrade;
    m_StandRowGrade = o.ReportStandRowGrade;
    m_Uncontrolled[0] = o.ExcludeTopFromTreeWeight;
    m_Uncontrolled[1] = o.ExcludeTopFromTreeVolume;
    m_Uncontrolled[2] = o.ExcludeTopFromUnitValue;
    m_Uncontrolled[3] = o.ExcludeTopFromTotalValue;
    m_GradeTableCubicLine = o.GradeTableCubicLine;
    m_GradeTableTonsCordsLines = o.GradeTableTonsCordsLines;
    m_GradeTableValueLine = o.GradeTableValueLine;
    m_DatabaseExportMode = o.DatabaseExportMode;
    m_AppendToFixedDatabase = o.AppendToFixedDatabase;
    m_StatisticsTargetUnit = o.StatisticsTargetUnit;
    m_ConfidencePercent = o.ConfidencePercent;
    m_MaximumErrorPercent = o.MaximumErrorPercent;
    m_PrimaryReportGroup = o.PrimaryReportGroup;
    m_DualReportGroup = o.DualReportGroup;
    m_Title = o.ReportTitle;
    m_Location = o.ReportLocation;
    m_CustomModulePath = o.CustomExportModulePath;
}

void CProcedureSelector::ToOptions(ReportOptions& o) const {
    o.BoardFootRule = m_BoardFootRule;
    o.CubicUnit = m_CubicUnit;
    o.WeightUnit = m_WeightUnit;
    o.StandListerByGroup = m_StandListerByGroup;
    o.ReportInfoAndStats = m_InfoAndStats;
    o.ReportStandGroupProdDbh = m_StandGroupProdDbh;
    o.ReportTractGroupProdDbh = m_TractGroupProdDbh;
    o.ReportTractGroupProdValue = m_TractGroupProdValue;
    o.ReportStandGroupProdValue = m_StandGroupProdValue;
    o.ReportTractGradeValue = m_TractGradeValue;
    o.ReportStandGradeValue = m_StandGradeValue;
    o.ReportStandGrade = m_StandGrade;
    o.ReportTractGrade = m_TractGrade;
    o.ReportStandLister = m_StandLister;
    o.ReportStandStats = m_StandStats;
    o.ReportTractStats = m_TractStats;
    o.ReportTreeSum = m_TreeSum;
    o.ReportTractLogDistribution = m_TractLogDistribution;
    o.ReportStandLogDistribution = m_StandLogDistribution;
    o.ReportPivotTableData = m_PivotTableData;
    o.ReportStandClassGroupProdDbh = m_StandClassGroupProdDbh;
    o.ReportTractClassGroupProdDbh = m_TractClassGroupProdDbh;
    o.ReportStandClassGroupProdValue = m_StandClassGroupProdValue;
    o.ReportTractClassGroupProdValue = m_TractClassGroupProdValue;
    o.ReportStandClassGroupProd = m_StandClassGroupProd;
    o.ReportTractClassGroupProd = m_TractClassGroupProd;
    o.ReportBiomass = m_Biomass;
    o.ReportTractRowGrade = m_TractRowGrade;
    o.ReportStandRowGrade = m_StandRowGrade;
    o.ExcludeTopFromTreeWeight = m_Uncontrolled[0];
    o.ExcludeTopFromTreeVolume = m_Uncontrolled[1];
    o.ExcludeTopFromUnitValue = m_Uncontrolled[2];
    o.ExcludeTopFromTotalValue = m_Uncontrolled[3];
    o.GradeTableCubicLine = m_GradeTableCubicLine;
    o.GradeTableTonsCordsLines = m_GradeTableTonsCordsLines;
    o.GradeTableValueLine = m_GradeTableValueLine;
    o.DatabaseExportMode = m_DatabaseExportMode;
    o.AlternateFileName = m_AlternateFileName;
    o.AppendToFixedDatabase = m_AppendToFixedDatabase;
    o.StatisticsTargetUnit = m_StatisticsTargetUnit;
    o.ConfidencePercent = m_ConfidencePercent;
    o.MaximumErrorPercent = m_MaximumErrorPercent;
    o.PrimaryReportGroup = m_PrimaryReportGroup;
    o.DualReportGroup = m_DualReportGroup;
    o.ReportTitle = m_Title;
    o.ReportLocation = m_Location;
    o.CustomExportModulePath = m_CustomModulePath;
}

void CProcedureSelector::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(1008, m_BoardFootRule);
    dx.ComboIndex(1009, m_CubicUnit);
    dx.ComboIndex(1023, m_WeightUnit);
    dx.Check(1049, m_StandListerByGroup);
    struct Flag {
        int id;
        int* member;
    };
    const Flag flags[] = {{1011, &m_InfoAndStats},         {1012, &m_StandGroupProdDbh},
                          {1013, &m_TractGroupProdDbh},    {1014, &m_TractGroupProdValue},
                          {1015, &m_StandGroupProdValue},  {1016, &m_StandGrade},
                          {1017, &m_TractGrade},           {1018, &m_TractGradeValue},
                          {1032, &m_StandGradeValue},      {1019, &m_StandStats},
                          {1041, &m_TractStats},           {1037, &m_TreeSum},
                          {1038, &m_TractLogDistribution}, {1039, &m_StandLogDistribution},
                          {1042, &m_StandLister},          {1040, &m_PivotTableData},
                          {1052, &m_StandClassGroupProdDbh}, {1054, &m_TractClassGroupProdDbh},
                          {1056, &m_TractClassGroupProdValue}, {1055, &m_StandClassGroupProdValue},
                          {1059, &m_TractClassGroupProd},  {1058, &m_StandClassGroupProd},
                          {1062, &m_Biomass},              {1063, &m_TractRowGrade},
                          {1064, &m_StandRowGrade},        {1057, &m_GradeTableCubicLine},
                          {1060, &m_GradeTableTonsCordsLines}, {1061, &m_GradeTableValueLine}};
    for (const Flag& f : flags) dx.Check(f.id, *f.member);
    dx.Radio(1020, m_DatabaseExportMode);
    dx.Text(1025, m_AlternateFileName);
    dx.Check(1026, m_AppendToFixedDatabase);
    const int maskIds[8] = {1027, 1028, 1029, 1030, 1033, 1034, 1035, 1036};
    for (int i = 0; i < 8; ++i) dx.ComboIndex(maskIds[i], m_Masks[i]);
    dx.ComboIndex(1010, m_StatisticsTargetUnit);
    dx.Double(1043, m_ConfidencePercent, 50.0, 99.9);
    dx.Double(1044, m_MaximumErrorPercent, 0.5, 100.0);
    dx.ComboIndex(1024, m_PrimaryReportGroup);
    dx.ComboIndex(1051, m_DualReportGroup);
    dx.Text(1048, m_Location, 128);
    dx.Text(1047, m_Title, 128);
    dx.Text(1050, m_CustomModulePath, 255);
}

bool CProcedureSelector::OnInitDialog() {
    // Whenever the dialog is shown no stored mask stays in force: only the pairs chosen now apply.
    for (int i = 0; i < 10; ++i) m_state.Options.StratumMaskChange[i] = m_state.Options.StratumMaskTo[i] = 0;
    const std::vector<std::string>& names = *m_GroupingNames;
    SetListItems(1024, {names[0], names[1], names[2], names[3]});
    SetListItems(1051, {names[1], names[2], names[3]});
    --m_DualReportGroup;
    if (m_PrimaryReportGroup != 0) EnableItems(kDualGroupingBoxes, false);
    UpdateData(false);
    FocusItem(1024);
    return false;
}

void CProcedureSelector::OnOK() {
    if (!UpdateData(true)) return;
    for (int i = 0; i < 4; ++i) {
        m_state.Options.StratumMaskChange[i] = m_Masks[2 * i];
        m_state.Options.StratumMaskTo[i] = m_Masks[2 * i + 1];
    }
    ++m_DualReportGroup;
    EndDialog(static_cast<int>(IDOK));
}

void CProcedureSelector::SelectAll(bool select) {
    for (int id : kReportBoxes) SetCheck(id, select ? 1 : 0);
    UpdateData(true);
    if (select) AskAboutPivot();
}

void CProcedureSelector::AskAboutPivot() {
    if (ModuleMessage(m_state, kPivotQuestion, MB_YESNO) == static_cast<int>(IDYES)) {
        m_PivotTableData = 0;
        UpdateData(false);
    }
}

void CProcedureSelector::EnableDualGroupingBoxes() { EnableItems(kDualGroupingBoxes, m_PrimaryReportGroup == 0); }

int RunProcedureSelector(ModuleState& s) {
    // Without a screen nobody could answer: the stored options stand.
    if (!InteractiveScreen()) return static_cast<int>(IDOK);
    CProcedureSelector dialog(s, &s.Names.GroupingNames);
    dialog.FromOptions(s.Options);
    const int result = dialog.DoModal();
    if (result == static_cast<int>(IDOK)) dialog.ToOptions(s.Options);
    return result;
}

}  // namespace qx
