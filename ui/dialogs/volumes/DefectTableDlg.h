#pragma once
// "Defect table editor": for trees of one to seven logs, the share of the
// defect that falls into each log, and the volume units the table applies
// to. The caller hands in the table (16-bit words: word 1 the units mask,
// words 45 .. 72 the distributions) and finds the new values there after
// IDOK. Enter and Escape do nothing; only the dialog's buttons close it.
//
// The two thin-level dialogs of the thinning manager are here as well.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"

class CSpreadGrid;

// The percentages of one table, [n - 1][j - 1] for log j of trees of n logs.
using DefectColumns = std::array<std::array<double, 7>, 7>;

// The first word of the distribution of trees of n logs (1 .. 7).
constexpr int DefectDistributionWord(int logs) { return 45 + logs * (logs - 1) / 2; }
// Checks every column: each value 0 .. 100 and each column summing to 100
// (within half a hundredth, so 14.3 x 6 + 14.2 passes). Empty on success,
// else the message to show.
std::string CheckDefectColumns(const DefectColumns& columns);
// Stores the columns into the table's words as rounded hundredths of a percent.
void StoreDefectColumns(const DefectColumns& columns, std::vector<std::uint16_t>& table);
// The cell text of a stored percentage word: "%.1lf" of word / 100, empty for 0.
std::string ShownDefectPercent(std::uint16_t word);

class CDefectTable : public CDialog {
public:
    static constexpr int kPercentGridId = 1001;
    static constexpr int kUnitsGridId = 1788;
    static constexpr int kOkId = 1647;
    static constexpr int kCancelId = 1648;

    explicit CDefectTable(QWidget* parent = nullptr);

    std::string tableName;
    std::vector<std::uint16_t>* table = nullptr;

    SpreadOCX_To_DLL& PercentGrid() { return percent_; }
    SpreadOCX_To_DLL& UnitsGrid() { return units_; }
    void OnDefectOk();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    CSpreadGrid* percentControl_;
    CSpreadGrid* unitsControl_;
    SpreadOCX_To_DLL percent_;
    SpreadOCX_To_DLL units_;
    int hideBoardFeetUnits_ = 0;
};

// The ranges of the thin-level values: diameter limit 4 .. 16 in and
// residual basal area 40 .. 125 ft2/ac, in metric (metric 1) the same limits
// in cm and m2/ha widened to whole units (10 .. 41 cm, 9 .. 29 m2/ha).
struct ThinLevelBounds {
    float diameterMin = 4.0f, diameterMax = 16.0f;
    float basalAreaMin = 40.0f, basalAreaMax = 125.0f;
};
ThinLevelBounds ThinLevelBoundsFor(int metric);

// "Diameter Limit Thin Level": the limit 4 .. 16 (metric: see ThinLevelBounds).
class CDcthnDlg : public CDialog {
public:
    explicit CDcthnDlg(QWidget* parent = nullptr);
    float diameterLimit = 0.0f;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// "Diameter Limit - Selection Thin Levels": the limit 4 .. 16 and the
// residual basal area 40 .. 125.
class CDsthnDlg : public CDialog {
public:
    explicit CDsthnDlg(QWidget* parent = nullptr);
    float diameterLimit = 0.0f;
    float residualBasalArea = 0.0f;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
