#pragma once
// "Select a subset of plots to save to a qvd document": every plot of the
// open document in a grid (number, plot ID, stratum, status) with a check
// column. The caller hands in one entry per plot; at OK `selection` holds 1
// for each checked plot. The keep flags that "Select Kept Plots" and "Select
// Deleted Plots" go by are never overwritten, also not by a refused OK.
#include <cstdint>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"

class CSpreadGrid;

class CSelectPlotSubset : public CDialog {
public:
    static constexpr int kGridId = 1001;
    static constexpr int kSelectAllId = 1002;
    static constexpr int kUnselectAllId = 1003;
    static constexpr int kSelectDeletedId = 1703;
    static constexpr int kSelectKeptId = 1704;
    static constexpr int kCheckColumn = 5;

    explicit CSelectPlotSubset(QWidget* parent = nullptr);

    const std::vector<std::string>* plotIds = nullptr;
    const std::vector<std::string>* stratumIds = nullptr;
    const std::vector<std::uint8_t>* keepFlags = nullptr;
    const std::vector<std::uint8_t>* visitBytes = nullptr;
    std::vector<std::uint8_t> selection;

    SpreadOCX_To_DLL& Grid() { return grid_; }
    void OnSelectAll() { CheckRows([](std::size_t) { return true; }); }
    void OnUnselectAll() { CheckRows([](std::size_t) { return false; }); }
    void OnSelectKeptPlots();
    void OnSelectDeletedPlots();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::size_t PlotCount() const { return plotIds != nullptr ? plotIds->size() : 0; }
    template <class Rule>
    void CheckRows(Rule checked) {
        for (std::size_t i = 0; i < PlotCount(); ++i) SetCell(kCheckColumn, static_cast<int>(i) + 1, checked(i) ? "1" : "0");
    }
    void SetCell(int col, int row, const std::string& text);
    std::string Cell(int col, int row);

    CSpreadGrid* gridControl_ = nullptr;
    SpreadOCX_To_DLL grid_;
};

// Installs the document-side factory of the plot subset list.
void InstallSelectPlotSubsetFactory();
