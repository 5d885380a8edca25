#pragma once
// The custom information designer: one grid row per user-defined custom
// field of a level (tract, plot, tree or stratum) with its label, data type,
// limits, defaults, list items, column width and rules. The grid edits the
// document's definition arrays through a CustomFieldDefinition view; OK
// checks every row before it writes any, and reads back only the cells that
// differ from what they showed: a cell left as shown keeps its stored value,
// and a row is brought into its type's form only when its type was changed.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/CustomFieldDefinition.h"
#include "document/commands/dialogs/CustomDialogs.h"

class CSpreadGrid;

// The eight data type names, by type code.
const std::array<std::string, 8>& CustomFieldTypeNames();

class CCustomInfoDesigner : public CDialog {
public:
    static constexpr int kGridId = 1001;
    static constexpr int kImplementId = 1699;
    enum Column : int {
        kUse = 1, kLabel, kType, kMin, kMax, kDefault, kDecimals, kViewList, kDefaultString, kMaxLength,
        kWidth, kReadOnly0, kReadOnly1, kReadOnly2, kScratch, kRequired, kNoSelection,
    };

    explicit CCustomInfoDesigner(QWidget* parent = nullptr);
    ~CCustomInfoDesigner() override;

    int m_implement = 0;
    int m_level = 0;
    CustomFieldDefinition m_fields;
    std::string* m_tractStrings = nullptr;
    double* m_tractNumbers = nullptr;
    std::uint8_t* m_tractSelections = nullptr;
    std::array<std::uint32_t, 3> m_treeMasks{};
    // Set when OK wrote a definition or tract value that differs from before.
    int m_changed = 0;

    // The list editor of a "View list" button: in the list text and the
    // longest item, out the edited text; returns the dialog result.
    std::function<int(std::string& list, int maxLength)> runListEditor;

    SpreadOCX_To_DLL& Grid() { return m_grid; }
    // The grid's data-change and button notifications (public for the tests'
    // scripted edits, which do not go through the notifications).
    void OnCellChanged(int col, int row);
    void EditListItems(int col, int row, int flag);
    void ApplyTypeRules(int row);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    int FieldCount() const;
    void SetCellState(int row, int col, bool locked);
    std::string Cell(int col, int row);
    // True when the cell's text differs from what it showed as the dialog opened.
    bool Edited(int col, int row);
    void Refuse(const std::string& message, int col, int row);

    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
    bool m_initialising = false;
    // The texts the cells showed as the dialog opened, by row and column.
    std::vector<std::array<std::string, kNoSelection + 1>> m_shown;
};

std::unique_ptr<ICustomInfoDesigner> MakeCustomInfoDesigner();
void InstallCustomInfoDesigner(bool on);
