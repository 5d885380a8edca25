#pragma once
// "Reassign standard column names": new desktop and hand-held names, a new
// maximum and a read-only flag for the standard columns of the tree grid
// (20) or the stump grid (15). Works on the document's standard column
// settings, which the caller marks modified after OK.
#include <string>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/StandardColumns.h"

class CSpreadGrid;

class CColumumNames : public CDialog {
public:
    static constexpr int kGridId = 1001;
    // Grid columns.
    enum { kUse = 1, kDefaultName, kNewName, kDefaultHandheld, kNewHandheld, kMinimum, kMaximum, kDefault,
           kReadOnly, kDecimals, kUnits };

    // formKind 0 standard, 1 stump; the set is the document's.
    CColumumNames(StandardColumnSet settings, int formKind, QWidget* parent = nullptr);

    SpreadOCX_To_DLL& Grid() { return m_grid; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    double CellNumber(int col, int row);
    bool MaximumLocked(int slot) const;

    StandardColumnSet m_settings;
    int m_formKind;
    int m_slots;
    const FactoryColumn* m_factory;
    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
};
