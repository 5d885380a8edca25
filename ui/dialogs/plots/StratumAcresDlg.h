#pragma once
// "Edit stratum land areas": the document's strata with their land areas,
// whether plots use them, and an action per stratum (keep, delete, delete
// with its custom stratum data); 50 empty rows take new strata. "Apply
// Changes" checks every area, applies the edits and ends the dialog with OK;
// "Done" ends it leaving the document as it is. Areas are acres, shown in
// hectares with metric units; an area left as it was shown keeps its stored
// value, so applying never lets unit rounding creep in.
#include <memory>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"

class CQuorvelDoc;
class CSpreadGrid;
class IStratumAcres;

class CStratumAcres : public CDialog {
public:
    enum { IDD = 209, IDC_GRID = 1001, IDC_APPLY = 1000, IDC_FLAG_ALL = 1412, IDC_FLAG_ALL_CUSTOM = 1848,
           IDC_FLAG_UNUSED = 2007 };
    static constexpr int kNewRows = 50;
    static constexpr std::size_t kNameChars = 20;

    explicit CStratumAcres(QWidget* parent = nullptr);
    ~CStratumAcres() override;

    CQuorvelDoc* m_document = nullptr;

    SpreadOCX_To_DLL& Grid() { return m_grid; }
    std::string Cell(int col, int row);
    void SetCell(int col, int row, const std::string& text);
    void OnApplyChanges();
    // Sets the action of every listed row whose action is open; unusedOnly
    // flags unused strata and keeps used ones.
    void FlagRows(int action, bool unusedOnly);

protected:
    bool OnInitDialog() override;
    void OnOK() override {}

private:
    std::string Normalized(std::string name) const;
    // The stored acres of an area cell; false when the text is not an area.
    bool ReadArea(int row, double storedAcres, double& acres);

    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
    int m_rows = 0;
    std::vector<std::string> m_recorded;
    std::vector<int> m_used;
    std::vector<std::string> m_shownAreas;
};

std::unique_ptr<IStratumAcres> MakeStratumAcres();
