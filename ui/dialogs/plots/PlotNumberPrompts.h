#pragma once
// The prompts that ask for one plot number (1 .. the number of plots) before
// a plot operation: delete, undelete, deactivate or activate (CDelDlg), open
// for editing (CEditDlg) and erase the tree data (CEraseDlg). The caller sets
// the plot number (1) and the highest allowed number and reads the number
// after IDOK. A number outside the range is refused when the field loses the
// focus and again on OK, so Enter never returns an unchecked number.
#include <string>

#include "core/gui/DialogBase.h"

class CQuorvelDoc;

class CPlotNumberPrompt : public CDialog {
public:
    static constexpr int kNumberId = 1316;

    unsigned plotNumber = 0;
    unsigned highestAllowed = 0;

protected:
    CPlotNumberPrompt(unsigned templateId, QWidget* parent);
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Takes the field and refuses a number outside the range; false when refused.
    bool CheckNumber();

    unsigned lastAccepted_ = 0;
};

class CDelDlg : public CPlotNumberPrompt {
public:
    enum Mode { Delete = 0, Undelete = 1, Deactivate = 2, Activate = 3 };
    explicit CDelDlg(QWidget* parent = nullptr);
    int mode = Delete;

    static const char* CaptionForMode(int mode);

protected:
    bool OnInitDialog() override;
};

class CEditDlg : public CPlotNumberPrompt {
public:
    static constexpr int kPlotsShownId = 1055;
    explicit CEditDlg(QWidget* parent = nullptr);
    unsigned plotsShown = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CEraseDlg : public CPlotNumberPrompt {
public:
    explicit CEraseDlg(QWidget* parent = nullptr);
};

// The plot entry's plot-number service: asks with CEditDlg, plot preset in
// and 1-based out; 1 for OK.
int PromptPlotNumberToEdit(CQuorvelDoc& doc, int& plot);

// Registers the delete/deactivate/activate, undelete and erase prompts with
// the document's dialog factories.
void InstallPlotNumberPromptFactories();
