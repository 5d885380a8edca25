#include "ui/dialogs/options/CustomReportDesignDlg.h"

#include <optional>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/GroupRangeList.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "document/model/QuorvelDoc.h"
#include "platform/grid/SpreadGrid.h"
#include "reports/CustomFieldValueFormat.h"
#include "ui/dialogs/products/CodeEditorDlgs.h"
#include "ui/dialogs/custom/CustomListDlgs.h"

static_assert(CCustomReportDesign::kAggregations == kProductAggregationCount);

namespace {

constexpr int kIdOk = static_cast<int>(IDOK);
constexpr int kGroups = 200;
constexpr int kDatabaseTextLength = 512;
constexpr int kFieldCount = 12;
constexpr int kFirstHiddenField = 19;  // the four key columns stay out of sight
// The report variables counted in cords and board feet.
constexpr int kEnglishVariables[] = {6, 10, 11, 12, 13, 17};
constexpr int kMeanDbhVariable = 2;

bool IsEnglishVariable(int variable) {
    for (int v : kEnglishVariables)
        if (v == variable) return true;
    return false;
}

std::string JoinTabbed(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& item : items) list += (list.empty() ? "" : "\t") + item;
    return list;
}

class ReportDesignEvents : public ISpreadNotify {
public:
    explicit ReportDesignEvents(CCustomReportDesign* dialog) : dialog_(dialog) {}
    bool LeaveCell(HSPREAD, int col, int row, int newCol, int newRow) override {
        return dialog_->OnGridLeaveCell(col, row, newCol, newRow) != 0;
    }
    void ButtonClicked(HSPREAD, int col, int row) override { dialog_->OnGridButton(col, row); }

private:
    CCustomReportDesign* dialog_;
};

}  // namespace

CCustomReportDesign::CCustomReportDesign(QWidget* parent) : CDialog(185, parent) {
    setWindowTitle("Custom executive summary report designer");
    m_gridControl = new CSpreadGrid;
    AddControl(kGridId, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(7, 7, 606, 190));
    AddGroupBox(-1, "Report header lines", 7, 202, 300, 46);
    AddEdit(kHeader1Id, 12, 214, 290, 12);
    AddEdit(kHeader2Id, 12, 230, 290, 12);
    AddGroupBox(-2, "Report footer lines", 313, 202, 300, 46);
    AddEdit(kFooter1Id, 318, 214, 290, 12);
    AddEdit(kFooter2Id, 318, 230, 290, 12);
    AddCheck(kPrintReportId, "Print report", 7, 254, 180, 10);
    AddCheck(kErrorTableId, "Print sampling (%) error table", 7, 266, 180, 10);
    AddCheck(kValuesId, "Print associated value ($) ", 7, 278, 180, 10);
    AddCheck(kDbhClassLinesId, "Print column d checked lines by dbh class", 7, 290, 180, 10);
    AddRadio(kBothAreasId, "Both unit area and total tract", 195, 254, 150, 10, true);
    AddRadio(kTractOnlyId, "Total tract only", 195, 266, 150, 10);
    AddRadio(kUnitAreaOnlyId, "Unit area only", 195, 278, 150, 10);
    AddButton(kDatabaseId, "Establish database system connection for table column updates", 353, 254, 260, 14);
    AddButton(kOkId, "OK", 508, 288, 50, 14, true);
    AddButton(2, "Cancel", 563, 288, 50, 14);
    SSSetNotify(m_gridControl, new ReportDesignEvents(this));
    OnClicked(kOkId, [this] { OnSave(); });
    OnClicked(kDatabaseId, [this] {
        if (runDatabaseConnection) runDatabaseConnection();
    });
    runGroupSelector = [this](std::string& selection) {
        CCustomMultiSelectDlg selector(this);
        selector.m_groupNames = m_groupNames;
        selector.m_selection = selection;
        const int result = selector.DoModal();
        if (result == kIdOk) selection = selector.m_selection;
        return result;
    };
    runStringEditor = [this](std::string& text, int maxLength) {
        CEditStringGeneral editor(this);
        editor.text = text;
        editor.maxLength = maxLength;
        const int result = editor.DoModal();
        if (result == kIdOk) text = editor.text;
        return result;
    };
    runDatabaseConnection = [this] {
        if (m_document != nullptr) m_document->OnDynamicCustomReportDatabaseUpdate();
    };
}

CCustomReportDesign::~CCustomReportDesign() {
    ISpreadNotify* notify = m_gridControl->Notify();
    SSSetNotify(m_gridControl, nullptr);
    delete notify;
}

void CCustomReportDesign::DoDataExchange(CDataExchange& dx) {
    dx.Check(kPrintReportId, m_printReport);
    dx.Check(kErrorTableId, m_printErrorTable);
    dx.Check(kValuesId, m_printValues);
    dx.Radio(kBothAreasId, m_areaBasis);
    dx.Check(kDbhClassLinesId, m_dbhClassLines);
    dx.Text(kHeader1Id, m_header1, kHeadingLength);
    dx.Text(kHeader2Id, m_header2, kHeadingLength);
    dx.Text(kFooter1Id, m_footer1, kHeadingLength);
    dx.Text(kFooter2Id, m_footer2, kHeadingLength);
}

std::string CCustomReportDesign::Text(int col, int row) {
    m_grid.SetCol(col);
    m_grid.SetRow(row);
    return m_grid.GetText();
}

void CCustomReportDesign::SetText(int col, int row, const std::string& text) {
    m_grid.SetCol(col);
    m_grid.SetRow(row);
    m_grid.SetText(text);
}

std::string CCustomReportDesign::GroupCaption(int group) const {
    char number[16];
    std::snprintf(number, sizeof number, "%3ld. ", static_cast<long>(group) + 1);
    const bool named = m_groupNames != nullptr && group >= 0 && group < kGroups;
    return number + (named ? m_groupNames[group] : std::string());
}

int CCustomReportDesign::GroupOfCaption(const std::string& caption) const {
    if (m_groupNames == nullptr) return 0;
    const std::string name = caption.size() > 5 ? caption.substr(5) : std::string();
    return VocabularyIndex(m_groupNames, kGroups, name);
}

void CCustomReportDesign::RefillGroup(int row) {
    SetText(kGroup, row, GroupCaption(m_groups[static_cast<std::size_t>(row - 1)]));
}

bool CCustomReportDesign::OnInitDialog() {
    m_initialising = true;
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_CUSTOM_REPORT_DESIGN.ss6"));
    m_grid.AttachControl(m_gridControl);

    m_aggregations = m_document != nullptr ? RewriteProductAggregationNames(AggregationSourceOf(*m_document))
                                           : ProductAggregationNames;
    // The cord and board-foot variables stay offered while a line uses one.
    m_englishHidden = SuppressEnglishVUs != 0;
    if (m_lines.variable != nullptr)
        for (int i = 0; i < kLines && m_englishHidden; ++i)
            if (IsEnglishVariable(m_lines.variable[i])) m_englishHidden = false;

    SetGridColumnHeaders(m_grid, CustomReportDesignGridTitles);
    m_grid.SetMaxRows(kLines);
    m_grid.SetStartingNumbers(1, 1);

    std::vector<std::string> groups, variables;
    for (int g = 0; g < kGroups; ++g) groups.push_back(GroupCaption(g));
    for (int v = 0; v < static_cast<int>(kReportVariableCount); ++v)
        if (!m_englishHidden || !IsEnglishVariable(v)) variables.push_back(ReportVariableNames[static_cast<std::size_t>(v)]);
    const std::vector<std::string> titles(CustomReportLineKindNames.begin(), CustomReportLineKindNames.end());
    const std::vector<std::string> aggregations(m_aggregations.begin(), m_aggregations.end());
    const struct {
        int col;
        const std::vector<std::string>* items;
        int editable;
    } combos[] = {{kTitle, &titles, 1}, {kGroup, &groups, 0}, {kVariable, &variables, 0},
                  {kAggregation, &aggregations, 0}};
    for (const auto& c : combos) {
        m_grid.SetCol(c.col);
        m_grid.SetRow(1);
        m_grid.SetCol2(c.col);
        m_grid.SetRow2(kLines);
        m_grid.SetBlockMode(1);
        m_grid.SetCellTypeByKind(17, JoinTabbed(*c.items).c_str(), 64, c.editable);
        m_grid.SetBlockMode(0);
    }
    m_grid.SetScrollBars(3);

    for (int row = 1; row <= kLines && m_lines.title != nullptr; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        SetText(kTitle, row, TrimWhiteSpace(m_lines.title[i]));
        m_groups[i] = static_cast<std::uint16_t>(m_lines.group[i]);
        const std::string ranges = TrimWhiteSpace(m_lines.groupRanges[i]);
        SetText(kGroup, row, ranges.empty() ? GroupCaption(m_groups[i]) : std::string());
        SetText(kGroupRanges, row, ranges);
        const int variable = m_lines.variable[i];
        SetText(kVariable, row,
                variable < static_cast<int>(kReportVariableCount) ? ReportVariableNames[static_cast<std::size_t>(variable)]
                                                                  : std::string());
        const int aggregation = m_lines.aggregation[i];
        SetText(kAggregation, row,
                aggregation < static_cast<int>(kProductAggregationCount)
                    ? m_aggregations[static_cast<std::size_t>(aggregation)]
                    : std::string());
        SetText(kDbhClass, row, m_lines.dbhClass[i] != 0 ? "1" : "0");
        CustomReportDestination destination;
        SplitCustomReportLine(m_lines.destination[i], m_lines.fieldList[i], destination);
        SetText(kDatabase, row, destination.Database);
        SetText(kTable, row, destination.Table);
        for (int k = 0; k < kFieldCount; ++k) SetText(kFirstField + k, row, destination.Fields[k]);
    }
    for (int col = kFirstHiddenField; col <= kColumns; ++col) {
        m_grid.SetCol(col);
        m_grid.SetColHidden(1);
    }

    m_grid.SetCol(kGroupButton);
    m_grid.SetRow(1);
    m_grid.SetCol2(kGroupButton);
    m_grid.SetRow2(kLines);
    m_grid.SetBlockMode(1);
    m_grid.SetButtonCell("MSG");
    m_grid.SetBlockMode(0);
    UpdateData(false);
    m_initialising = false;
    return true;
}

int CCustomReportDesign::OnGridLeaveCell(int col, int row, int, int) {
    if (m_initialising || row < 1 || row > kLines || IsCancelHeld()) return 0;
    if (col == kGroup) {
        if (!TrimWhiteSpace(Text(kGroupRanges, row)).empty()) {
            SetText(kGroup, row, "");
        } else {
            const std::string caption = Text(kGroup, row);
            if (!caption.empty()) {
                const int group = GroupOfCaption(caption);
                m_groups[static_cast<std::size_t>(row - 1)] = static_cast<std::uint16_t>(group);
                SetText(kGroup, row, GroupCaption(group));
            }
        }
    } else if (col == kGroupRanges) {
        const std::string ranges = TrimWhiteSpace(Text(kGroupRanges, row));
        if (!ranges.empty()) {
            std::vector<std::uint16_t> starts, ends;
            if (ParseGroupRangeList(ranges, starts, ends) != kGroupRangeOk) {
                if (m_firstError) {
                    QuietMessageBox(kIllegalSelection);
                    m_firstError = false;
                } else {
                    QApplication::beep();
                }
                return 1;
            }
            SetText(kGroup, row, "");
        } else if (Text(kGroup, row).empty()) {
            RefillGroup(row);
        }
    }
    m_firstError = true;
    return 0;
}

void CCustomReportDesign::OnGridButton(int col, int row) {
    if (m_initialising || row < 1 || row > kLines) return;
    if (col != kGroupButton && col != kDatabaseButton) return;
    SS_CELLTYPE type;
    if (!GridGetCellType(m_gridControl, col, row, &type) || type.Type != SS_TYPE_BUTTON) return;
    if (col == kGroupButton) {
        std::string selection = TrimWhiteSpace(Text(kGroupRanges, row));
        if (!runGroupSelector || runGroupSelector(selection) != kIdOk) return;
        SetText(kGroupRanges, row, selection);
        if (!selection.empty())
            SetText(kGroup, row, "");
        else if (Text(kGroup, row).empty())
            RefillGroup(row);
    } else {
        std::string text = Text(kDatabase, row);
        if (runStringEditor && runStringEditor(text, kDatabaseTextLength) == kIdOk) SetText(kDatabase, row, text);
    }
}

void CCustomReportDesign::OnSave() {
    if (!m_firstError) return;
    // The cell being edited has not been left yet: check it as a move would.
    const int activeCol = m_grid.GetActiveCol(), activeRow = m_grid.GetActiveRow();
    if (OnGridLeaveCell(activeCol, activeRow, activeCol, activeRow) != 0) {
        m_grid.GoToCell(activeCol, activeRow);
        return;
    }
    // The dialog's own fields are checked before a line is written, so a
    // refused heading followed by Cancel leaves the lines as they were.
    if (!UpdateData(true)) return;
    if (m_areaBasis < 0) m_areaBasis = 0;

    for (int row = 1; row <= kLines && m_lines.title != nullptr; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        std::string title = TrimWhiteSpace(Text(kTitle, row));
        if (title.size() > kTitleLength) title.resize(kTitleLength);
        m_lines.title[i] = title;
        const std::string caption = Text(kGroup, row);
        if (!caption.empty()) m_lines.group[i] = static_cast<std::int16_t>(GroupOfCaption(caption));
        m_lines.groupRanges[i] = TrimWhiteSpace(Text(kGroupRanges, row));
        const int variable = VocabularyIndex(ReportVariableNames, Text(kVariable, row));
        m_lines.variable[i] = static_cast<std::uint8_t>(variable);
        m_lines.aggregation[i] = static_cast<std::uint8_t>(VocabularyIndex(m_aggregations, Text(kAggregation, row)));
        const bool dbhClass = std::atoi(Text(kDbhClass, row).c_str()) != 0 && CustomReportLineKind(title) == 0 &&
                              variable != kMeanDbhVariable;
        m_lines.dbhClass[i] = static_cast<std::int16_t>(dbhClass ? 1 : 0);
        // A destination left as it was shown keeps its stored texts (an
        // unused line's are empty, not a bare separator).
        CustomReportDestination stored;
        SplitCustomReportLine(m_lines.destination[i], m_lines.fieldList[i], stored);
        bool asShown = stored.Database == Text(kDatabase, row) && stored.Table == Text(kTable, row);
        for (int k = 0; k < kFieldCount && asShown; ++k) asShown = stored.Fields[k] == Text(kFirstField + k, row);
        if (asShown) continue;
        m_lines.destination[i] = Text(kDatabase, row) + "|" + Text(kTable, row);
        std::string fields;
        for (int k = 0; k < kFieldCount; ++k) fields += (k == 0 ? "" : "|") + Text(kFirstField + k, row);
        m_lines.fieldList[i] = fields;
    }
    EndDialog(kIdOk);
}

namespace {

class CustomReportDesignCommand : public ICustomReportDesign {
public:
    int DoModal() override {
        CCustomReportDesign dialog;
        dialog.m_document = document;
        dialog.m_printReport = printReport;
        dialog.m_printErrorTable = printErrorTable;
        dialog.m_printValues = printValues;
        dialog.m_areaBasis = areaBasis;
        dialog.m_dbhClassLines = dbhClassLines;
        dialog.m_header1 = headerLines[0];
        dialog.m_header2 = headerLines[1];
        dialog.m_footer1 = footerLines[0];
        dialog.m_footer2 = footerLines[1];
        dialog.m_groupNames = groupNames;
        dialog.m_lines = lines;
        // The database connection button edits the document's connection at
        // once; the designer's Cancel takes that back with the rest.
        std::optional<ReportOdbcConnectionSettings> connection;
        const bool wasModified = document != nullptr && document->IsModified();
        if (document != nullptr) connection = document->ReportDbSettings;
        const int result = dialog.DoModal();
        if (result != kIdOk && connection) {
            document->ReportDbSettings = *connection;
            document->SetModifiedFlag(wasModified);
        }
        if (result == kIdOk) {
            printReport = dialog.m_printReport;
            printErrorTable = dialog.m_printErrorTable;
            printValues = dialog.m_printValues;
            areaBasis = dialog.m_areaBasis;
            dbhClassLines = dialog.m_dbhClassLines;
            headerLines = {dialog.m_header1, dialog.m_header2};
            footerLines = {dialog.m_footer1, dialog.m_footer2};
        }
        return result;
    }
};

}  // namespace

std::unique_ptr<ICustomReportDesign> MakeCustomReportDesign() { return std::make_unique<CustomReportDesignCommand>(); }

void InstallCustomReportDesign(bool on) {
    OptionDialogs().CCustomReportDesign =
        on ? std::function<std::unique_ptr<ICustomReportDesign>()>(MakeCustomReportDesign) : nullptr;
}
