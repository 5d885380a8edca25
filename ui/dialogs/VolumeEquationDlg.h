#pragma once
// "Edit volume equation coefficients" (template 191): the nine equations of
// one entry of the volume equation store, shown in the entry's units (an
// entry without data takes the program's), written straight into the open
// Work copy. The dialog keeps the records it wrote, so the command copies
// only those back to the shared store.
#include <memory>
#include <set>
#include <string>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/VolumeEquationStore.h"

class CFile;
class CSpreadGrid;
class IVolumeStoreEditor;

class CVolumeEquationEdit : public CDialog {
public:
    static constexpr int kTitleListId = 1549;
    static constexpr int kTitleId = 1553;
    static constexpr int kRatioId = 1550;
    static constexpr int kFormClassTypeId = 1552;
    static constexpr int kMetricId = 1678;
    static constexpr int kResetId = 1794;
    static constexpr int kApplyId = 1554;
    static constexpr int kOkId = 1000;
    static constexpr int kGridId = 1001;

    explicit CVolumeEquationEdit(QWidget* parent = nullptr);

    CFile* storeFile = nullptr;
    int selectedIndex = 0;
    std::string title;
    double formClassRatio = 1.075;
    int formClassTypeIndex = 0;
    int metricFlag = 0;
    int hideBoardFeetRows = 0;
    std::set<int> writtenRecords;
    // A read or write of the store failed (a message was shown).
    bool storeFailed = false;

    SpreadOCX_To_DLL& Grid() { return grid_; }

    void ShowEntry(int k);
    // Writes entry k from the grid (clear: the nine equations empty). False on a write failure.
    bool WriteEntry(int k, bool clear = false);
    void OnTitleChange(int newIndex);
    void OnApplyEdits();
    void OnResetEquations();
    // The model of grid row `row` (1-9) changed: its coefficient limits follow.
    void OnModelChanged(int row);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override {}

private:
    void OnOkButton();
    void SetRowLimits(int row, int model);
    void UpdateCaption();
    void FillTitleList();
    void StoreFailure();

    CSpreadGrid* control_;
    SpreadOCX_To_DLL grid_;
};

std::unique_ptr<IVolumeStoreEditor> MakeVolumeEquationEdit();
