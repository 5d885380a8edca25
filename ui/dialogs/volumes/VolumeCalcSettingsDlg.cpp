#include "ui/dialogs/volumes/VolumeCalcSettingsDlg.h"

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "document/commands/dialogs/VolumeDialogs.h"

CVolumeCalcSettings::CVolumeCalcSettings(QWidget* parent) : CDialog(270, parent) {
    setWindowTitle("Volume calclations settings");
    if (MeasurementSystem == 1) {
        boltLengthMin = 1.5f;
        boltLengthMax = 25.0f;
    }
    AddLabel(-1, "Cubic volume calculation bolt length", 7, 9, 150, 9);
    AddEdit(kBoltLengthId, 160, 7, 40, 12);
    AddLabel(-1, "Cubic volume calculation rule/formula", 7, 25, 150, 9);
    AddCombo(kCubicFormulaId, 160, 23, 110, 12);
    AddLabel(kBoardFootLabelId, "Reported default board foot volume rule", 7, 41, 150, 9);
    AddCombo(kBoardFootRuleId, 160, 39, 110, 12);
    AddLabel(kScribnerLabelId, "Scribner rule approximation", 7, 57, 150, 9);
    AddCombo(kScribnerId, 160, 55, 170, 12);
    AddCheck(kSouthernDoyleId, "Use the Southern Doyle convention", 7, 73, 150, 10);
    AddButton(1, "OK", 225, 90, 50, 14, true);
    AddButton(2, "Cancel", 280, 90, 50, 14);
}

bool CVolumeCalcSettings::OnInitDialog() {
    const float storedBolt = boltLength;
    if (MeasurementSystem != 0) boltLength = ConvertUnitsFloat(boltLength, 1, UnitFootDecimetre, ToMetric);
    SetListItems(kCubicFormulaId, {"Smalian's", "Newtons's", "Huber's", "Frustum of a paraboloid",
                                   "Frustum of a cone", "Frustum of a neiloid"});
    SetListItems(kBoardFootRuleId, {"Doyle", "International-1/4", "Scribner"});
    SetListItems(kScribnerId,
                 {"V = 0.79D^2 - 2D - 4 (Bruce, 1925)", "V = 0.8(D - 1)^2 - D/2 (Grosenbaugh, 1952)"});
    if (SuppressEnglishVUs != 0)
        ShowItems({kBoardFootRuleId, kScribnerId, kBoardFootLabelId, kScribnerLabelId, kSouthernDoyleId}, false);
    UpdateData(false);
    RememberShown(kBoltLengthId, storedBolt);
    return true;
}

void CVolumeCalcSettings::DoDataExchange(CDataExchange& dx) {
    dx.Float(kBoltLengthId, boltLength, boltLengthMin, boltLengthMax);
    dx.ComboIndex(kCubicFormulaId, cubicFormula);
    dx.ComboIndex(kBoardFootRuleId, boardFootRule);
    dx.ComboIndex(kScribnerId, scribnerApproximation);
    dx.Check(kSouthernDoyleId, southernDoyle);
}

void CVolumeCalcSettings::OnOK() {
    if (!UpdateData(true)) return;
    // A length left as shown keeps its stored feet.
    boltLength = KeptUnlessChanged(
        kBoltLengthId, MeasurementSystem != 0 ? ConvertUnitsFloat(boltLength, -1, UnitFootDecimetre, ToEnglish) : boltLength);
    EndDialog(static_cast<int>(IDOK));
}

namespace {

class VolumeCalcSettingsCommand : public IVolumeCalcSettings {
public:
    int DoModal() override {
        CVolumeCalcSettings dialog;
        dialog.southernDoyle = southernDoyle;
        dialog.boltLength = boltLength;
        dialog.cubicFormula = cubicFormula;
        dialog.boardFootRule = boardFootRule;
        dialog.scribnerApproximation = scribnerApproximation;
        const int result = dialog.DoModal();
        if (result != static_cast<int>(IDOK)) return result;
        southernDoyle = dialog.southernDoyle;
        boltLength = dialog.boltLength;
        cubicFormula = dialog.cubicFormula;
        boardFootRule = dialog.boardFootRule;
        scribnerApproximation = dialog.scribnerApproximation;
        return result;
    }
};

}  // namespace

std::unique_ptr<IVolumeCalcSettings> MakeVolumeCalcSettings() {
    return std::make_unique<VolumeCalcSettingsCommand>();
}
