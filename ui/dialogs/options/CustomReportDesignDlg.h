#pragma once
// The custom executive summary designer: 100 summary lines in a 22-column
// grid (title, group or group ranges, report variable, aggregation, the dbh
// class switch and the database table columns the run updates), with the
// report's heading and footnote lines and its print options. The grid edits
// the document's line arrays, which are written only when the dialog's OK
// has checked everything else.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/CustomReportDesign.h"
#include "document/commands/dialogs/OptionDialogs.h"

class CSpreadGrid;

class CCustomReportDesign : public CDialog {
public:
    enum : int {
        kGridId = 1001,
        kHeader1Id = 1523,
        kHeader2Id = 1524,
        kFooter1Id = 1525,
        kFooter2Id = 1526,
        kPrintReportId = 1528,
        kOkId = 1530,
        kErrorTableId = 1531,
        kValuesId = 1534,
        kBothAreasId = 1535,
        kTractOnlyId = 1536,
        kUnitAreaOnlyId = 1537,
        kDbhClassLinesId = 1596,
        kDatabaseId = 1870,
    };
    enum Column : int {
        kTitle = 1, kGroup, kGroupRanges, kGroupButton, kVariable, kAggregation, kDbhClass, kDatabase,
        kDatabaseButton, kTable, kFirstField,  // kFirstField .. kFirstField + 11: the twelve field columns
    };
    static constexpr int kColumns = 22;
    static constexpr int kLines = kCustomReportLineCount;
    static constexpr std::size_t kTitleLength = 25;
    static constexpr int kHeadingLength = 65;
    static constexpr std::size_t kAggregations = 111;

    static constexpr const char* kIllegalSelection =
        "Illegal multi-group selection. Unless the string is corrected or deleted, you cannot leave the cell or "
        "dialog with pressing the Cancel button.";

    explicit CCustomReportDesign(QWidget* parent = nullptr);
    ~CCustomReportDesign() override;

    // Report-level settings (copies).
    int m_printReport = 0;
    int m_printErrorTable = 0;
    int m_printValues = 0;
    int m_areaBasis = 0;
    int m_dbhClassLines = 0;
    std::string m_header1, m_header2, m_footer1, m_footer2;
    // The document, its 200 group names and its summary lines (edited in place).
    CQuorvelDoc* m_document = nullptr;
    const std::string* m_groupNames = nullptr;
    CustomReportLines m_lines;

    // The group selection of an "MSG" button, the database string editor of
    // a database button and the connection settings of button 1870; each
    // returns the dialog result and leaves the edited text on OK.
    std::function<int(std::string& selection)> runGroupSelector;
    std::function<int(std::string& text, int maxLength)> runStringEditor;
    std::function<void()> runDatabaseConnection;

    SpreadOCX_To_DLL& Grid() { return m_grid; }
    // The aggregation choices, rebuilt from the document when the dialog opens.
    const std::array<std::string, kAggregations>& AggregationNames() const { return m_aggregations; }
    bool EnglishUnitsHidden() const { return m_englishHidden; }
    // The grid's notifications (public for the tests' scripted edits): a
    // leave-cell answer of 1 keeps the cursor in the cell.
    int OnGridLeaveCell(int col, int row, int newCol, int newRow);
    void OnGridButton(int col, int row);
    // Button 1530 "OK".
    void OnSave();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // Enter does not save.
    void OnOK() override {}

private:
    std::string Text(int col, int row);
    void SetText(int col, int row, const std::string& text);
    std::string GroupCaption(int group) const;
    // The group number of a group cell's caption: its name after the
    // five-character number, looked up among the group names (0 when absent).
    int GroupOfCaption(const std::string& caption) const;
    void RefillGroup(int row);

    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
    std::array<std::uint16_t, kCustomReportLineCount> m_groups{};
    std::array<std::string, kAggregations> m_aggregations;
    bool m_initialising = false;
    bool m_firstError = true;
    bool m_englishHidden = false;
};

std::unique_ptr<ICustomReportDesign> MakeCustomReportDesign();
void InstallCustomReportDesign(bool on);
