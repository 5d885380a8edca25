#pragma once
// The local equation grids (one row per species code or species group) and
// the coefficient dialogs that edit one row. Five kinds share one grid and
// one coefficient dialog: stump diameter to dbh, form class, dbh growth,
// merchantable height and stump diameter to stump height. The rows come and
// go in English units; a metric program shows, edits and checks them in
// metric units.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"

class CSpreadGrid;
class ILocalEquationEditor;

enum class LocalEquationKind { StumpToDbh, FormClass, Growth, Height, StumpToStumpHeight };

// ---- coefficient dialogs ----

class CLocalCoefficientDlg : public CDialog {
public:
    static constexpr int kRowCaptionId = 1258;

    CLocalCoefficientDlg(LocalEquationKind kind, QWidget* parent);

    double a = 0.0, b = 0.0, c = 0.0;
    int model = 0;
    int use = 0;
    // Form class: the basis choice (0 outside bark, 1 inside bark); dbh
    // growth: the years; merchantable height: the top diameter.
    int further = 0;
    std::string rowCaption;

    // Control ids of this kind.
    int AId() const;
    int ModelId() const;
    int UseId() const;
    int FurtherId() const;  // 0: none

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    LocalEquationKind kind_;
};

class CStumpDiaCoeDlg : public CLocalCoefficientDlg {
public:
    explicit CStumpDiaCoeDlg(QWidget* parent = nullptr) : CLocalCoefficientDlg(LocalEquationKind::StumpToDbh, parent) {}
};
class CStumpDiaToShtCoeDlg : public CLocalCoefficientDlg {
public:
    explicit CStumpDiaToShtCoeDlg(QWidget* parent = nullptr)
        : CLocalCoefficientDlg(LocalEquationKind::StumpToStumpHeight, parent) {}
};
class CFormClassCoeDlg : public CLocalCoefficientDlg {
public:
    explicit CFormClassCoeDlg(QWidget* parent = nullptr) : CLocalCoefficientDlg(LocalEquationKind::FormClass, parent) {}
};
class CGrowthCoeDlg : public CLocalCoefficientDlg {
public:
    explicit CGrowthCoeDlg(QWidget* parent = nullptr) : CLocalCoefficientDlg(LocalEquationKind::Growth, parent) {}
};
class CHeightCoeDlg : public CLocalCoefficientDlg {
public:
    explicit CHeightCoeDlg(QWidget* parent = nullptr) : CLocalCoefficientDlg(LocalEquationKind::Height, parent) {}
};

// ---- grids ----

class CLocalEquationGridDlg : public CDialog {
public:
    static constexpr int kGridId = 1001;
    static constexpr int kOkId = 1647;
    static constexpr int kCancelId = 1648;
    static constexpr int kRows = 200;

    CLocalEquationGridDlg(LocalEquationKind kind, QWidget* parent);
    ~CLocalEquationGridDlg() override;

    std::array<std::string, kRows> names;
    std::array<double, kRows> a{}, b{}, c{};
    std::array<int, kRows> model{};
    // Form class: the outside-bark flag; dbh growth: the years; merchantable
    // height: the top diameter as the grid shows it (whole numbers).
    std::array<int, kRows> further{};
    std::array<float, kRows> topDiameter{};  // merchantable height, as given and returned
    std::array<int, kRows> use{};
    int level = 0;  // 1 group level
    int mode = 1;

    // Runs the coefficient dialog of a row (tests replace it; default: modal).
    std::function<int(CLocalCoefficientDlg&)> runCoefficients;

    LocalEquationKind Kind() const { return kind_; }
    SpreadOCX_To_DLL& Grid() { return grid_; }
    // A press on the button cell of row `row` (1-200).
    void OnRowButton(int row);
    void OnOkButton();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void WriteRow(int row);
    void ReadRow(int row);
    void ConvertRow(int i, int decimals, int direction);

    // A row as it came in and as the grid first showed it: a row whose
    // coefficients (or top diameter) are still as shown goes back exactly as
    // it came, so an unchanged OK moves nothing by rounding or units.
    struct RowValues {
        double a = 0.0, b = 0.0, c = 0.0;
        int model = 0;
        int further = 0;
        float top = 0.0f;
    };
    std::array<RowValues, kRows> given_{}, shown_{};

    LocalEquationKind kind_;
    CSpreadGrid* control_;
    SpreadOCX_To_DLL grid_;
    std::string levelWord_ = "Species";
    bool filling_ = false;
};

class CLocalStumpDiaToDbhSSDlg : public CLocalEquationGridDlg {
public:
    explicit CLocalStumpDiaToDbhSSDlg(QWidget* parent = nullptr)
        : CLocalEquationGridDlg(LocalEquationKind::StumpToDbh, parent) {}
};
class CLocalStumpFormClassSSDlg : public CLocalEquationGridDlg {
public:
    explicit CLocalStumpFormClassSSDlg(QWidget* parent = nullptr)
        : CLocalEquationGridDlg(LocalEquationKind::FormClass, parent) {}
};
class CLocalStumpGrowthSSDlg : public CLocalEquationGridDlg {
public:
    explicit CLocalStumpGrowthSSDlg(QWidget* parent = nullptr)
        : CLocalEquationGridDlg(LocalEquationKind::Growth, parent) {}
};
class CLocalStumpHeightSSDlg : public CLocalEquationGridDlg {
public:
    explicit CLocalStumpHeightSSDlg(QWidget* parent = nullptr)
        : CLocalEquationGridDlg(LocalEquationKind::Height, parent) {}
};
class CLocalStumpSd2ShtSSDlg : public CLocalEquationGridDlg {
public:
    explicit CLocalStumpSd2ShtSSDlg(QWidget* parent = nullptr)
        : CLocalEquationGridDlg(LocalEquationKind::StumpToStumpHeight, parent) {}
};

// The document's local equation editors on the grids (stump to dbh, form
// class, growth, height).
std::unique_ptr<ILocalEquationEditor> MakeLocalEquationEditor(LocalEquationKind kind);
