#pragma once
// The two "Paper tally settings" dialogs: the advanced settings (dbh and
// height classes per product column and "Allow submerchantable tree input",
// kept program-wide and in the profile) and the general one with the main
// window's three paper tally switches, which opens the advanced one.
#include <functional>
#include <memory>

#include "core/gui/DialogBase.h"

class IPaperTallySettingsAll;

class CPaperTallySettings : public CDialog {
public:
    static constexpr int kAllowSubmerchId = 1160;

    explicit CPaperTallySettings(QWidget* parent = nullptr);

    int m_allowSubmerch;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

class CPaperTallySettingsAll : public CDialog {
public:
    static constexpr int kPlotEditId = 1653;
    static constexpr int kNewPlotId = 1652;
    static constexpr int kClassWidthId = 1715;
    static constexpr int kAdvancedId = 1864;

    explicit CPaperTallySettingsAll(QWidget* parent = nullptr);

    int m_plotEdit = 0;
    int m_newPlot = 0;
    int m_classWidthIndex = 0;

    // Runs the advanced dialog; tests replace it.
    std::function<void()> runAdvanced;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

// The factory of the document command's dialog.
std::unique_ptr<IPaperTallySettingsAll> MakePaperTallySettingsAll();
