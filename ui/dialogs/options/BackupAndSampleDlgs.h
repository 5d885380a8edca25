#pragma once
// "Backup options" (saving the document at each plot save and every few
// minutes) and "Key species groups for sample size estimation" (the groups
// whose required sample sizes the stratified statistics report).
#include <memory>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"

class CSpreadGrid;
class IBackupOptions;

class CBackupOptions : public CDialog {
public:
    enum { IDD = 106, IDC_AT_PLOT_SAVE = 1074, IDC_TIMED = 1075, IDC_INTERVAL = 1076, IDC_OK_BUTTON = 1000 };
    explicit CBackupOptions(QWidget* parent = nullptr);

    int m_atPlotSave = 0;
    int m_interval = 0;
    int m_timed = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override {}  // Enter does nothing; the dialog's own OK button confirms
    void DoDataExchange(CDataExchange& dx) override;
};

// Every group is listed with a check box; OK keeps the ticked names in the
// caller's list, in their order. Cancel, Escape and the close box leave the
// list as it was.
class CSampleSizeGroups : public CDialog {
public:
    enum { IDD = 140, IDC_GRID = 1001, IDC_HELP = 1046 };
    // The grid offers at most this many groups.
    static constexpr int kMaxRows = 15;
    explicit CSampleSizeGroups(QWidget* parent = nullptr);
    ~CSampleSizeGroups() override;

    std::vector<std::string>* m_groups = nullptr;

    SpreadOCX_To_DLL& Grid() { return m_grid; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
};

// The text beside the sample-size grid.
std::string SampleSizeGroupsHelpText();

// The stratified statistics' question: keeps the ticked groups; 1 for OK.
int AskSampleSizeGroups(std::vector<std::string>& groups);

std::unique_ptr<IBackupOptions> MakeBackupOptions();
