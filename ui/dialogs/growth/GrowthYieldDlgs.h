#pragma once
// Growth and yield setup: the settings and the model species map of the
// document's growth simulator settings, the management regime list with its
// operation and thin-level dialogs, the growth run options and the height
// calculation options. Values are kept in English units; a metric program
// shows them converted and checks them against the English ranges converted
// to metric, widened to whole units.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DisplayUnitMemo.h"
#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/FvsGySettings.h"

class CSpreadGrid;
class IHeightCalcOptions;
class IGrowthOptions;

// A range in English units shown in the program's units: in a metric program
// converted by `kind` and widened to whole units.
struct ShownRange {
    double lo, hi;
};
ShownRange ShownRangeOf(double lo, double hi, int kind);

// ---- thin levels ----

// "Row  Thin Level": % row removal 10 .. 66.7.
class CRwthnDlg : public CDialog {
public:
    explicit CRwthnDlg(QWidget* parent = nullptr);
    float rowRemoval = 0.0f;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// "Selective  Thin Level": residual basal area 40 .. 125.
class CSlthnDlg : public CDialog {
public:
    explicit CSlthnDlg(QWidget* parent = nullptr);
    float residualBasalArea = 0.0f;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// "Row - Selective Thin Levels": residual basal area 30 .. 125, % row removal 10 .. 66.7.
class CRsthnDlg : public CDialog {
public:
    explicit CRsthnDlg(QWidget* parent = nullptr);
    float residualBasalArea = 0.0f;
    float rowRemoval = 0.0f;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// "Row - Diameter Limit Thin Levels": diameter limit 4 .. 25, % row removal 10 .. 66.7.
class CRdthnDlg : public CDialog {
public:
    explicit CRdthnDlg(QWidget* parent = nullptr);
    float diameterLimit = 0.0f;
    float rowRemoval = 0.0f;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// ---- one operation ----

// "Define Mangement Regime (Operation ) ": whether the operation applies, its
// age 7 .. 37 and its kind of thinning, whose levels "Set level" edits.
class CMgtDlg : public CDialog {
public:
    static constexpr int kApplyId = 1014;
    static constexpr int kAgeId = 1016;
    static constexpr int kSetLevelId = 1017;
    static constexpr int kKindId = 1019;

    explicit CMgtDlg(QWidget* parent = nullptr);

    int apply = 0;
    int age = 0;
    int kind = -1;
    float rowRemoval = 0.0f;
    float residualBasalArea = 0.0f;
    float treesPerAcre = 0.0f;
    float diameterLimit = 0.0f;

    // Runs a level dialog (tests replace it; default: modal).
    std::function<int(CDialog&)> runLevel;

    // Reads and checks the values, then opens the selected kind's level dialog.
    void OnSetLevel();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    template <class Dialog, class Load, class Store>
    void RunLevel(Load load, Store store);
};

// ---- the regime list ----

// The line that shows a regime in the list.
std::string FormatRegimeLine(const GyMgtRegime& regime);

// "Growth and yield management regime": the twelve operations, one line and
// one "Modify" button each, edited on an own copy; OK copies it back.
class CGrowthAndYieldManagement : public CDialog {
public:
    static constexpr int kGridId = 1001;

    explicit CGrowthAndYieldManagement(QWidget* parent = nullptr);
    ~CGrowthAndYieldManagement() override;

    std::vector<GyMgtRegime>* regimes = nullptr;
    std::function<int(CMgtDlg&)> runOperation;

    SpreadOCX_To_DLL& Grid() { return grid_; }
    const std::vector<GyMgtRegime>& OwnList() const { return own_; }
    // A press on the cell of column `col`, row `row`.
    void EditRegime(int col, int row);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CSpreadGrid* control_;
    SpreadOCX_To_DLL grid_;
    std::vector<GyMgtRegime> own_;
};

// ---- settings and species map ----

// "Growth and yield settings": the growth-and-yield block of the settings and
// an own copy of the regimes; OK writes both back.
class CGrowthAndYieldParams : public CDialog {
public:
    static constexpr int kRegimeButtonId = 1870;

    explicit CGrowthAndYieldParams(QWidget* parent = nullptr);

    FvsGySettings* settings = nullptr;
    std::vector<GyMgtRegime>* regimes = nullptr;
    std::function<int(CGrowthAndYieldManagement&)> runRegimes;

    // The values as the dialog holds them (shown units).
    FvsGySettings shown{};
    std::vector<GyMgtRegime> ownRegimes;

    void OnRegimes();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    DisplayUnitMemo memo_;
    std::vector<GyMgtRegime> shownRegimes_;  // the regimes as first shown
};

// "Quorvel species to growth and yield model species": each species code's
// model species for the five growth and yield models.
class CSpeciesToGYSpecies : public CDialog {
public:
    static constexpr int kGridId = 1001;

    explicit CSpeciesToGYSpecies(QWidget* parent = nullptr);

    FvsGySettings* settings = nullptr;
    const std::string* speciesCodes = nullptr;  // 200
    const std::string* groupNames = nullptr;    // 200, the group of each code

    SpreadOCX_To_DLL& Grid() { return grid_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CSpreadGrid* control_;
    SpreadOCX_To_DLL grid_;
};

// ---- growth and height options ----

// "Growth procedure options": the intervals of a growth run, 1 .. 100 years.
class CGrowthOptions : public CDialog {
public:
    explicit CGrowthOptions(QWidget* parent = nullptr);
    int incrementCoreInterval = 0;
    int growthInterval = 0;
    int growBackwards = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// "Height calculation options": the default and per-group missing
// measurement height procedure and merchantable height adjustment.
class CHeightCalcOptions : public CDialog {
public:
    static constexpr int kSetAllHmId = 1870;
    static constexpr int kSetAllAdjustmentId = 1871;
    static constexpr int kHmDefaultId = 1886;
    static constexpr int kAdjustmentDefaultId = 1887;
    static constexpr int kGridId = 1001;
    static constexpr int kGroups = 200;

    explicit CHeightCalcOptions(QWidget* parent = nullptr);

    int defaultAdjustment = 0;
    int defaultHm = 0;
    std::uint8_t* hmProcedures = nullptr;   // 200
    std::uint8_t* adjustments = nullptr;    // 200
    const std::string* groupNames = nullptr;

    SpreadOCX_To_DLL& Grid() { return grid_; }
    void OnSetAll(int column);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    CSpreadGrid* control_;
    SpreadOCX_To_DLL grid_;
};

std::unique_ptr<IHeightCalcOptions> MakeHeightCalcOptions();
std::unique_ptr<IGrowthOptions> MakeGrowthOptions();
