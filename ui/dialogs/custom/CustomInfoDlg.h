#pragma once
// "Custom  level information edit": the values of the user-defined custom
// fields of the tract (75), a plot (50) or a stratum (50). The caller owns
// the definition and value arrays (FieldCount entries each), points the
// members at them, runs the dialog and finds the edited values there after
// OK. Latitude/longitude, date/time and barcode values are edited in their
// own dialogs (reached through the editors below); dialog-kind fields go to
// the custom dialog module while it is bound.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "engine/ModuleBindings.h"

class CQuorvelDoc;
class CSpreadGrid;

// The value editors of the kinds edited outside the grid. Each returns 1 for
// OK; a missing editor counts as Cancel.
struct CustomInfoEditors {
    // Latitude/longitude text "%.9lf:%.9lf:%.2lf" (empty: none).
    std::function<int(std::string& text, int col, int row, bool readOnly)> latLng;
    // Date and time: in the packed value (-1 when none), out the new value,
    // or cleared true when the user deleted it.
    std::function<int(std::int64_t& value, bool& cleared, int col, int row, bool readOnly)> dateTime;
    std::function<int(std::string& text, int col, int row, bool readOnly)> barcode;
};
void SetCustomInfoEditors(const CustomInfoEditors* editors);
const CustomInfoEditors* GetCustomInfoEditors();


class CGetCustomTractPlotInfo : public CDialog {
public:
    static constexpr int kGridId = 1001;
    enum FieldType { Numeric, Character, DropList, DropDown, LatLng, Dialog, DateTime, Barcode };

    explicit CGetCustomTractPlotInfo(QWidget* parent = nullptr);
    ~CGetCustomTractPlotInfo() override;

    int FieldCount = 0;
    const std::string* FieldLabels = nullptr;
    const std::int16_t* FieldTypes = nullptr;
    const std::string* FieldLists = nullptr;
    const double* FieldMinimums = nullptr;
    const double* FieldMaximums = nullptr;
    const double* FieldDefaults = nullptr;
    const std::uint8_t* FieldDecimals = nullptr;
    const std::uint16_t* FieldFlags = nullptr;
    const std::uint8_t* FieldMaxLengths = nullptr;
    const std::uint8_t* FieldUsed = nullptr;
    std::string* FieldStrings = nullptr;
    double* FieldNumbers = nullptr;
    std::uint8_t* FieldListIndexes = nullptr;
    int ViewOnly = 0;
    // The document whose custom data file holds the dialog-kind data.
    CQuorvelDoc* Document = nullptr;

    SpreadOCX_To_DLL& Grid() { return m_grid; }
    // The field shown in a grid row (from 1), -1 for none.
    int FieldOfRow(int row) const;
    // Opens the value editor of a row's field (a click in the value column).
    void EditValue(int row);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    struct Pending {
        bool present = false;
        bool deleted = false;
        std::vector<std::uint8_t> data;
    };
    int Type(int field) const;
    bool ReadOnly(int field) const;
    std::string CellText(int row);
    void SetCell(int row, const std::string& text);
    void EditDialogField(int field, int row);

    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
    std::vector<int> m_rowField;  // field of each shown row
    std::vector<std::string> m_latLng, m_dateState, m_barcode;
    std::vector<std::int64_t> m_dateValue;
    std::vector<Pending> m_pending;
    bool m_requiredShown = false;
    int m_cancelAttempts = 0;
};

struct CustomFieldDefinition;
// Points the editor at one level's field definitions as the document keeps
// them (the caller still hands in the value arrays).
void BindCustomFieldDefinitions(CGetCustomTractPlotInfo& editor, const CustomFieldDefinition& f);
