#pragma once
// Two small grid dialogs that edit a list held as one text: the items of a
// drop-list custom field (tab-separated) and a selection of species groups
// (a range list such as 1,3-5,7-*).
#include <cstdint>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"

class CSpreadGrid;


// The selection text of 200 check states: runs of checked groups joined by
// commas ("3-5,7"); a run of two or more reaching group 200 ends in "-*".
std::string GroupSelectionText(const std::vector<bool>& checked);

// "Custom info list box items edit".
class CCustomListEdit : public CDialog {
public:
    static constexpr int kGridId = 1001;

    explicit CCustomListEdit(QWidget* parent = nullptr);

    std::string m_listText;   // in and out: the items separated by tabs
    int m_maxItemLength = 3;  // the field's longest text

    SpreadOCX_To_DLL& Grid() { return m_grid; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::string CleanItem(std::string item) const;

    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
};

// "CustomMultiSelect": any number of the 200 species groups.
class CCustomMultiSelectDlg : public CDialog {
public:
    enum : int { kGridId = 1538, kOkId = 1000, kCancelId = 1001, kSelectAllId = 1002, kUnselectAllId = 1003 };

    explicit CCustomMultiSelectDlg(QWidget* parent = nullptr);

    const std::string* m_groupNames = nullptr;  // 200 names
    std::string m_selection;                    // in and out

    SpreadOCX_To_DLL& Grid() { return m_grid; }

protected:
    bool OnInitDialog() override;
    // Only the dialog's own buttons close it.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void SetAll(const char* value);
    void OnSelectOk();

    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
};
