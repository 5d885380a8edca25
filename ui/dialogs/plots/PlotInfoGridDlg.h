#pragma once
// "Standard field plot level information editor": every plot header of the
// open document in one grid row (plot edit, modal; plot view, modeless and
// read-only) or every stratum of the stratum list (stratum view). In plot
// edit mode a strip above the grid changes many cells of the current column
// at once by a from/to rule, and OK checks every row before it writes every
// plot header back and marks the document modified.
#include <cstdint>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/GridVocabulary.h"

class CQuorvelDoc;
class CSpreadGrid;

// One from/to test of the change strip. kind: 0 text, 1 decimal number,
// 2 whole number, 3 editable list (texts), 4 list index; op: -1 or 0 "=",
// 1 "<", 2 "<=", 3 ">", 4 ">=" with the from value standing left. For kinds
// 1 and 2 the from/to values are given as numbers, for 4 as indexes, for 0
// and 3 as texts. Returns true and the new cell text when the cell matches.
struct FromToRule {
    int kind = 0;
    int op = -1;
    int decimals = 0;
    double fromNumber = 0.0, toNumber = 0.0;
    long long fromWhole = 0, toWhole = 0;
    std::string fromText, toText;
};
bool ApplyFromToRule(const FromToRule& rule, const std::string& cellText, std::string& newText);

class CPlotInfoSSDlg : public CDialog {
public:
    enum : int {
        kGridId = 1816, kApplyId = 1817, kOperatorId = 1813, kFromDecimalId = 1818, kFromWholeId = 1819,
        kFromTextId = 1820, kFromListTextId = 1821, kFromListIndexId = 1822, kToDecimalId = 1823,
        kToWholeId = 1824, kToTextId = 1825, kToListTextId = 1826, kToListIndexId = 1827, kChangeLabelId = 1828,
        kToLabelId = 1843, kQuitId = 1840, kPrintId = 1841, kSaveId = 1842, kFromDateId = 1870, kToDateId = 1871,
    };
    static constexpr int kStandardColumns = 17;

    explicit CPlotInfoSSDlg(QWidget* parent = nullptr);
    ~CPlotInfoSSDlg() override;

    CQuorvelDoc* document = nullptr;
    int rowCount = 0;
    int cruiseType = 0;
    std::int16_t plotIdCase = 0;
    std::int16_t stratumCase = 0;
    int viewMode = 0;
    int stratumMode = 0;

    SpreadOCX_To_DLL& Grid() { return grid_; }
    int CurrentColumn() const { return curCol_; }
    int ControlKind() const { return kind_; }

    void FillPlotRow(int plotIndex);
    void SetupFromToControls();
    int FindDateTimeColumn(int column) const;
    // The grid's leave-cell notification; true keeps the cursor.
    bool OnGridLeaveCell(int col, int row, int newCol, int newRow);
    void OnGridDblClick(int col, int row);
    void OnApplyChange();
    void OnFromDateTime();
    void OnToDateTime();
    void OnQuit();
    void OnPrintData();
    void OnSaveToFile();

    // Reads a latitude (latitude 1) or longitude text: "N 45:30:10.00",
    // "-45 30", "W180"; returns 1 and the signed angle, 0 when illegal.
    static int ParseAngleText(double& degrees, double& minutes, double& seconds, double& angle,
                              const std::string& text, int latitude);

    // Called with the modeless window's close request (Quit).
    std::function<void()> onQuit;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    std::string Cell(int col, int row);
    void SetCell(int col, int row, const std::string& text);
    // The entry of a list cell's text; stored: the entry the value had,
    // kept when its text is still the one shown (a list may repeat a text).
    int ListIndex(int col, int row, int stored = -1);
    void BuildCustomColumns(bool stratum);
    void FillStratumRows();
    // Selects item `index` of a list cell (nothing when there is no such item).
    void SelectListItem(int col, int row, int index);
    // One custom plot or stratum value in its cell, shown as the field's kind shows it.
    void ShowCustomValue(int col, int row, int kind, const std::string& text, const std::string& list,
                         std::uint8_t listIndex, double value);
    void FillColumnLists();
    bool CheckRows();
    // Writes every row into its plot header; false when a header could not
    // be read or written (the message was shown).
    bool SaveRows();
    void SaveRow(int plotIndex);
    bool EditDateTimeValue(std::string& flag, std::int64_t& value);
    bool UsedCustom(int field) const;

    CSpreadGrid* gridControl_;
    SpreadOCX_To_DLL grid_;
    int curCol_ = 1, curRow_ = 1;
    int firstCustomCol_ = kStandardColumns + 1;
    std::vector<int> dateTimeColumns_;
    // The texts the four size cells showed, so that unchanged cells keep
    // their stored values exactly in a metric program.
    std::vector<std::array<std::string, 4>> shownSizes_;
    std::vector<std::array<double, 4>> storedSizes_;
    // The latitude and longitude texts shown: an untouched one keeps the
    // stored angle to the last bit, which its rounded text would not give back.
    std::vector<std::array<std::string, 2>> shownAngles_;

    // The change strip.
    std::string fromText_, toText_, fromList_, toList_;
    int fromIndex_ = -1, toIndex_ = -1, operator_ = -1;
    double fromDecimal_ = 0.0, toDecimal_ = 0.0;
    int fromWhole_ = 0, toWhole_ = 0;
    int kind_ = 0, decimals_ = 0, maxLength_ = 20;
    double min_ = 0.0, max_ = 0.0;
    std::string fromDateFlag_ = "0", toDateFlag_ = "0";
    std::int64_t fromDate_ = 0, toDate_ = 0;
};
