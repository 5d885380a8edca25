#pragma once
// "Column/Sample Cyles": the sub-sampling and double point fractions with
// their deploy switches, and the "Columns" buttons that edit the three
// column sets of the tree form (stored at once in the program settings).
#include "core/gui/DialogBase.h"

class CColumnSampleCyles : public CDialog {
public:
    explicit CColumnSampleCyles(QWidget* parent = nullptr);

    // The body of the three "Columns" buttons: set 0 standard, 1 sub-sample
    // cycle, 2 double point cycle columns.
    void EditColumnSet(int set);

    unsigned m_sampleNumerator = 1;
    int m_sampleDenominator = 1;
    int m_sampleDeploy = 1;
    unsigned m_subNumerator = 1;
    unsigned m_subDenominator = 2;
    int m_subDeploy = 0;
    unsigned m_doubleNumerator = 1;
    unsigned m_doubleDenominator = 4;
    int m_doubleDeploy = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
};
