#pragma once
// "Edit combined report group selections": the 20 titled group (or species)
// selections of combined runs, a title list above a check-box grid of the
// 200 groups or species. Applied edits go straight into the document's
// titles and masks.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/commands/dialogs/OptionDialogs.h"

class CSpreadGrid;

class CCombineReportEdit : public CDialog {
public:
    enum : int { kTitleId = 1553, kApplyId = 1554, kListId = 1555, kGroupBoxId = 1556, kGridId = 1557, kOkId = 1000 };

    explicit CCombineReportEdit(QWidget* parent = nullptr);

    int m_kind = 0;
    int m_editOnly = 1;
    int m_locked = 0;
    std::array<std::string, kNamedRunCapacity>* m_titles = nullptr;
    std::array<std::vector<std::uint32_t>, kNamedRunCapacity>* m_masks = nullptr;
    std::vector<std::string> m_rowLabels;
    int m_selection = -1;
    std::string m_newTitle;
    int m_applied = 0;

    SpreadOCX_To_DLL& Grid() { return m_grid; }
    void OnTitleChosen();
    void OnApplyEdits();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override {}

private:
    void FillTitleList(int selected);
    void ShowSelection(int k);
    int ApplyTo(int k);
    void OnOkButton();

    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
};

std::unique_ptr<ICombineReportEdit> MakeCombineReportEdit();
void InstallCombineReportEdit(bool on);
