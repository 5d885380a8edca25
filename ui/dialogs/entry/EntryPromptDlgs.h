#pragma once
// Small prompts of data entry and the plot operations: the bar code of a
// Barcode custom field, the plot to undelete, whether a new double-point
// plot is a volume or a count-only point, and how many of the eligible plots
// an audit draws.
#include <memory>
#include <string>

#include "core/gui/DialogBase.h"
#include "ui/dialogs/plots/PlotNumberPrompts.h"

class IUndelDlg;
class IAuditPlotNumber;

class CBarcodeEditCapture : public CDialog {
public:
    enum { IDD = 293, IDC_BARCODE = 1935, IDC_DELETE_EXIT = 1412, IDC_ERASE = 1195 };
    static constexpr int kMaxChars = 40;
    explicit CBarcodeEditCapture(QWidget* parent = nullptr);

    std::string m_barcode;  // in and out; empty: no bar code

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

// "Plot Number to Undelete": 1 .. the plot count, checked as the field is
// left (not while Cancel is pressed) and on OK.
class CUndelDlg : public CPlotNumberPrompt {
public:
    enum { IDD = 155 };
    explicit CUndelDlg(QWidget* parent = nullptr);
};

// "Volume or count only point?": 0 volume point, 1 count-only point. A new
// point of a double point cruise must be one or the other, so OK is the only
// way out: Cancel stays greyed and Escape and the close box do nothing,
// unless m_cancelEnabled is set.
class CVolumeOrCountPoint : public CDialog {
public:
    enum { IDD = 112, IDC_VOLUME_POINT = 1013, IDC_COUNT_POINT = 1014 };
    explicit CVolumeOrCountPoint(QWidget* parent = nullptr);

    int m_choice = 1;
    int m_cancelEnabled = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnCancel() override;
};

// The number of plots an audit draws among the eligible ones, and the
// measurer's name.
class CAuditPlotNumber : public CDialog {
public:
    enum { IDD = 309, IDC_SELECT_COUNT = 1929, IDC_ELIGIBLE = 1966, IDC_MEASURER = 1978 };
    static constexpr int kMaxNameChars = 20;
    explicit CAuditPlotNumber(QWidget* parent = nullptr);

    int m_selectCount = 1;
    int m_eligible = 1;
    int m_maximum = 1;
    std::string m_measurer;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

// Data entry's point question (PlotEntryServices::volumeOrCountPoint); a
// cancelled question keeps the preset choice, so the plot still gets a kind.
int AskVolumeOrCountPoint(int& choice);
// The bar-code cell editor of the tree form (1 for OK).
int EditBarcodeCell(std::string& text, int col, int row, bool readOnly);

std::unique_ptr<IUndelDlg> MakeUndelDlg();
std::unique_ptr<IAuditPlotNumber> MakeAuditPlotNumber();
