#pragma once
// "Dbh limit plot sizes": eight size classes (kind, plot size or BAF, dbh
// limit) edited in a grid, in the dbh-limit view (0) or the enhanced product
// view (1, one class per product, limits hidden). The caller fills the
// arrays in English units and reads them back after IDOK, in the units it
// handed in. A caller that already shows metric values (the plot's
// parameters) sets valuesInDisplayUnits so they are not converted again.
#include <array>
#include <string>
#include <cstdint>

#include "core/KeptValues.h"
#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"

class CSpreadGrid;

class CDbhLimitPlotSizes : public CDialog {
public:
    static constexpr int kGridId = 1934;
    static constexpr int kImplementId = 1935;
    static constexpr int kClasses = 8;

    explicit CDbhLimitPlotSizes(QWidget* parent = nullptr);

    int implement = 0;
    int checkBoxEnabled = 1;
    int lock = 0;
    int cruiseType = 0;
    int view = 0;  // 0 dbh limit, 1 enhanced product
    int valuesInDisplayUnits = 0;
    std::array<std::uint8_t, kClasses> kinds{};  // 0 plot, else point
    std::array<double, kClasses> sizes{};
    std::array<float, kClasses> dbhLimits{};

    SpreadOCX_To_DLL& Grid() { return grid_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    bool Converts() const;
    void ConvertToMetric();
    void ConvertToEnglish();

    CSpreadGrid* gridControl_;
    SpreadOCX_To_DLL grid_;
    // What the grid showed and the values behind it, so that a cell left as
    // shown keeps its stored value rather than its rounded text.
    // Keyed by grid column * 100 + row; a size's form is its text and its kind.
    ShownForms<int> shown_;
};
