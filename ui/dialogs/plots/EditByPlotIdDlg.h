#pragma once
// "Plot ID edit": picks a plot of the open document from a list of every
// plot, optionally narrowed to one stratum. After IDOK `selection` holds the
// chosen plot's index (0-based). Enter does nothing; only OK (1000) or
// Cancel close it.
#include "core/gui/DialogBase.h"
#include "document/model/PlotIdSearch.h"

class CQuorvelDoc;

class CEditByPlotID : public CDialog {
public:
    static constexpr int kPlotListId = 1070;
    static constexpr int kStratumListId = 1581;
    static constexpr int kOkId = 1000;

    explicit CEditByPlotID(QWidget* parent = nullptr);

    int selection = 0;
    CQuorvelDoc* document = nullptr;
    PlotIdSearch search;

    void OnStratumSelChange();
    void OnPlotIdOk();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    void FillLists();
};

// Installs the document-side factory of "Edit Plot by ID".
void InstallEditByPlotIdFactory();
