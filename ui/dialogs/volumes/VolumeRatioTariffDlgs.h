#pragma once
// The editors of the ratio equation store (template 246) and the tariff
// store (template 247). Like the volume equation editor, each shows one
// entry in its own units (an entry without data takes the program's), writes
// straight into the open Work copy and keeps the records it wrote, so the
// command copies only those back to the shared store.
#include <memory>
#include <string>
#include <vector>

#include "core/gui/SpreadWrapper.h"
#include "document/stores/TariffStore.h"
#include "document/stores/VolumeEquationStore.h"
#include "ui/dialogs/volumes/StoreEntryEditDlg.h"

class CSpreadGrid;
class IVolumeStoreEditor;

class CVolumeRatioEquationEdit : public CStoreEntryEdit {
public:
    static constexpr int kRatioId = 1550;
    static constexpr int kFormClassTypeId = 1552;
    static constexpr int kMetricId = 1678;
    static constexpr int kResetId = 1794;
    static constexpr int kBaseGridId = 1779;
    static constexpr int kRatioGridId = 1002;
    // Grid columns.
    static constexpr int kModelColumn = 7;
    static constexpr int kHeightColumn = 8;  // base grid
    static constexpr int kRatioTypeColumn = 8;  // ratio grid
    static constexpr int kValidityColumn = 9;

    explicit CVolumeRatioEquationEdit(QWidget* parent = nullptr);

    double barkRatio = 1.075;
    int formClassTypeIndex = 0;

    SpreadOCX_To_DLL& BaseGrid() { return base_; }
    SpreadOCX_To_DLL& RatioGrid() { return ratio_; }

    void ShowEntry(int k) override;
    // Writes entry k from the grids (clear: the six equations empty). False on a write failure.
    bool WriteEntry(int k, bool clear = false);
    void OnResetEquations();
    // The validity of base row `row` changed: the ratio grid's row follows.
    void OnBaseValidityChanged(int row);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    int StoreEntry(int k, bool clear) override { return WriteEntry(k, clear) ? 1 : -1; }
    std::vector<std::string> TitleNames() const override;
    std::vector<SpreadOCX_To_DLL*> EntryGrids() override { return {&base_, &ratio_}; }

private:
    CSpreadGrid* baseControl_;
    CSpreadGrid* ratioControl_;
    SpreadOCX_To_DLL base_;
    SpreadOCX_To_DLL ratio_;
    bool opening_ = false;
    double reserved_ = 0.0;
};

class CVolumeTariffTableEdit : public CStoreEntryEdit {
public:
    static constexpr int kDefinedId = 1781;
    static constexpr int kTopGridId = 1002;
    static constexpr int kTariffGridId = 1001;

    explicit CVolumeTariffTableEdit(QWidget* parent = nullptr);

    int defined = 0;
    double topMaximum = 12.0;

    SpreadOCX_To_DLL& TopGrid() { return tops_; }
    SpreadOCX_To_DLL& TariffGrid() { return tariffs_; }

    void ShowEntry(int k) override;
    // Writes entry k from the grids: 1 written, 0 refused by a top check
    // (nothing written), -1 the store failed.
    int WriteEntry(int k);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    int StoreEntry(int k, bool) override { return WriteEntry(k); }
    std::vector<std::string> TitleNames() const override;
    std::vector<SpreadOCX_To_DLL*> EntryGrids() override { return {&tops_, &tariffs_}; }

private:
    CSpreadGrid* topControl_;
    CSpreadGrid* tariffControl_;
    SpreadOCX_To_DLL tops_;
    SpreadOCX_To_DLL tariffs_;
    VolumeTariffRecord loaded_;
};

std::unique_ptr<IVolumeStoreEditor> MakeVolumeRatioEquationEdit();
std::unique_ptr<IVolumeStoreEditor> MakeVolumeTariffTableEdit();
