#pragma once
// "Volume calclations settings" (template 270): the cubic formula and bolt
// length, the reported board-foot rule, the Scribner approximation and the
// southern Doyle convention. A metric program shows the bolt length in
// decimetres, and a length left as shown keeps its stored feet, so an
// unchanged OK never moves it; the board-foot settings are hidden when
// English volume units are suppressed (their values go back unchanged).
#include <memory>

#include "core/gui/DialogBase.h"

class IVolumeCalcSettings;

class CVolumeCalcSettings : public CDialog {
public:
    static constexpr int kBoltLengthId = 1853;
    static constexpr int kCubicFormulaId = 1852;
    static constexpr int kBoardFootRuleId = 1860;
    static constexpr int kBoardFootLabelId = 1905;
    static constexpr int kScribnerId = 1866;
    static constexpr int kScribnerLabelId = 1906;
    static constexpr int kSouthernDoyleId = 1806;

    explicit CVolumeCalcSettings(QWidget* parent = nullptr);

    int cubicFormula = 0;
    int boardFootRule = 0;
    int scribnerApproximation = 0;
    int southernDoyle = 0;
    float boltLength = 4.0f;  // feet outside the dialog
    float boltLengthMin = 0.5f;
    float boltLengthMax = 8.0f;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
};

std::unique_ptr<IVolumeCalcSettings> MakeVolumeCalcSettings();
