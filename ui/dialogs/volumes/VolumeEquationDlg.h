#pragma once
// "Edit volume equation coefficients" (template 191): the nine equations of
// one entry of the volume equation store, shown in the entry's units (an
// entry without data takes the program's), written straight into the open
// Work copy. The dialog keeps the records it wrote, so the command copies
// only those back to the shared store.
#include <memory>
#include <string>
#include <vector>

#include "core/gui/SpreadWrapper.h"
#include "document/stores/VolumeEquationStore.h"
#include "ui/dialogs/volumes/StoreEntryEditDlg.h"

class CSpreadGrid;
class IVolumeStoreEditor;

class CVolumeEquationEdit : public CStoreEntryEdit {
public:
    static constexpr int kRatioId = 1550;
    static constexpr int kFormClassTypeId = 1552;
    static constexpr int kMetricId = 1678;
    static constexpr int kResetId = 1794;
    static constexpr int kGridId = 1001;

    explicit CVolumeEquationEdit(QWidget* parent = nullptr);

    double formClassRatio = 1.075;
    int formClassTypeIndex = 0;

    SpreadOCX_To_DLL& Grid() { return grid_; }

    void ShowEntry(int k) override;
    // Writes entry k from the grid (clear: the nine equations empty). False on a write failure.
    bool WriteEntry(int k, bool clear = false);
    void OnResetEquations();
    // The model of grid row `row` (1-9) changed: its coefficient limits follow.
    void OnModelChanged(int row);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    int StoreEntry(int k, bool clear) override { return WriteEntry(k, clear) ? 1 : -1; }
    std::vector<std::string> TitleNames() const override;
    std::vector<SpreadOCX_To_DLL*> EntryGrids() override { return {&grid_}; }

private:
    void SetRowLimits(int row, int model);
    void UpdateCaption();

    CSpreadGrid* control_;
    SpreadOCX_To_DLL grid_;
};

std::unique_ptr<IVolumeStoreEditor> MakeVolumeEquationEdit();
