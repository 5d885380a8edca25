#pragma once
// The dialogs of "Edit Volume Tables": the grid of one table's cells
// ("Volume table entry") with its text-file import and export, and the
// choice of the text format. The grid moves between the widget and the
// Work copies through document/stores/VolumeTableGrid.h, one page at a time.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/stores/VolumeTableGrid.h"

class CFile;
class CSpreadGrid;
class IVolumeTableSetup;
class IVolumeTableSS;

// "Import format" (template 229): statistical analysis (0) or published
// table (1). An import starts with the published table chosen, an export
// ("Export format") with the statistical analysis.
class CVolumeTableImportFormat : public CDialog {
public:
    static constexpr int kStatisticalId = 1677;
    static constexpr int kPublishedId = 1048;

    explicit CVolumeTableImportFormat(QWidget* parent = nullptr);

    int format = 1;
    int exportMode = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

// The grid's cells seen through the cell interface.
class VolumeTableGridCells : public IVolumeTableCells {
public:
    explicit VolumeTableGridCells(SpreadOCX_To_DLL& grid) : grid_(grid) {}
    std::string CellText(int column, std::int64_t row) const override;
    void SetCellText(int column, std::int64_t row, const std::string& text) override;

private:
    SpreadOCX_To_DLL& grid_;
};

// "Volume table entry" (template 225).
class CVolumeTableSS : public CDialog {
public:
    static constexpr int kGridId = 1001;
    static constexpr int kImportId = 1676;
    static constexpr int kExportId = 1679;
    static constexpr int kColumnDefinitionsId = 1663;

    explicit CVolumeTableSS(QWidget* parent = nullptr);

    // Set by the command before DoModal.
    CFile* headerFile = nullptr;
    CFile* dataFile = nullptr;
    int tableNumber = 0;
    VolumeTableHeaderRecord record;
    // Set when the grid could not be filled or stored (the dialog then ends
    // with Cancel after a message).
    bool storeFailed = false;

    SpreadOCX_To_DLL& Grid() { return grid_; }
    VolumeTableGridCells& Cells() { return cells_; }
    const VolumeTableShape& Shape() const { return shape_; }

    // What opening and OK do: the layout and every row from the Work
    // copies; the rows back into them. False after a failure's message.
    bool FillGrid();
    bool StoreGrid();

    // Text files: direction 0 import, 1 export. 1 done or nothing to do, 0
    // stopped, -1 malformed import (the dialog then ends with Cancel).
    int ImportOrExportTextFile(int direction);
    // The format choice; tests replace it (default: the dialog, modal).
    std::function<int(CVolumeTableImportFormat&)> runFormat;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnImportOrExport(int direction);
    void StopWithFailure();

    CSpreadGrid* control_;
    SpreadOCX_To_DLL grid_;
    VolumeTableGridCells cells_{grid_};
    VolumeTableShape shape_;
    std::unique_ptr<VolumeTablePager> pager_;
};

// "Volume table ranges" (template 227): one table's title, axes, measure,
// valid columns and options, saved straight into the Work copy of the
// header store; a defined table's axes stay locked until it is emptied.
class CVolumeTableSetup : public CDialog {
public:
    static constexpr int kTitleListId = 1689;
    static constexpr int kTitleId = 1553;
    static constexpr int kHeightAxisId = 1664;
    static constexpr int kFormClassAxisId = 1665;
    static constexpr int kMetricId = 1678;
    static constexpr int kMeasureId = 1552;
    static constexpr int kRatioId = 1550;
    static constexpr int kFirstDbhId = 1666, kLastDbhId = 1667, kDbhWidthId = 1668;
    static constexpr int kFirstHeightId = 1669, kLastHeightId = 1670, kHeightWidthId = 1671;
    static constexpr int kFirstFormClassId = 1672, kLastFormClassId = 1673, kFormClassWidthId = 1674;
    static constexpr int kFirstColumnId = 1679;  // 1679 .. 1687: volume columns 0 .. 8
    static constexpr int kInterpolateId = 1789;
    static constexpr int kShortTreeId = 1688;
    static constexpr int kEmptyTableId = 1675;

    explicit CVolumeTableSetup(QWidget* parent = nullptr);

    // Set by the command before DoModal.
    CFile* headerFile = nullptr;
    CFile* dataFile = nullptr;
    int tableNumber = 0;
    // The table as edited (the title is `record.name`); after OK its saved definition.
    VolumeTableHeaderRecord record;
    std::array<int, 10> limits{};  // first/last dbh, first/last height, height width: low, high
    bool wrote = false;
    bool storeFailed = false;

    // Loads table t into the members and controls.
    void LoadTable(int t);
    // Saves the members as table t (mode 1 empties it first). 1 saved, 0 refused.
    int SaveTable(int t, int mode);
    // The defaults of the program's measurement system (reset 1), then the
    // limits of `system` (metric when 1).
    void ApplyDefaults(int system, int reset);
    void OnTitleChange(int newTable);
    void OnEmptyTable();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void EnableAxisControls(bool enable);
    void FillTitleList(int t);
    void Fail();

    std::string baseCaption_;
    bool boardFeetHidden_ = false;
    int heightAxis_ = 1, formClassAxis_ = 0, metric_ = 0, shortTree_ = 1, interpolate_ = 0, measure_ = 0;
    std::array<int, 9> columns_{};
};

// The factories of the document command's two dialogs.
std::unique_ptr<IVolumeTableSetup> MakeVolumeTableSetup();
std::unique_ptr<IVolumeTableSS> MakeVolumeTableSS();
// Puts the factories of the volume table, volume equation and profile
// manager dialogs in place (false: takes them out).
void InstallVolumeTableDialogs(bool install);
