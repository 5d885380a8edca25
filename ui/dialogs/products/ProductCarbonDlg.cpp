#include "ui/dialogs/products/ProductCarbonDlg.h"

#include <QPlainTextEdit>

#include <cmath>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"

namespace {

constexpr float kDryWeightLowEnglish = 15.0f;
constexpr float kDryWeightHighEnglish = 100.0f;

constexpr const char* kWarning =
    "WARNING. Do not use volume equations, volume tables, tariff tables or volume ratio\r\n"
    "equations. They are ignored by the biomass subsystem and your biomass estimates\r\n"
    "will be under estimated. Only use profile equations excluding Behre Hyperbolas.\r\n"
    "Avoid using Mesavage tables or functions. Never use Behre Hyperbolas.\r\n\r\n"
    "For best biomass estimates, set your height measurement to 0 (total height). For\r\n"
    "grade trees, grade to the pulpwood top or to the tip for best results.\r\n\r\n"
    "Stem wood for submerchantabe trees is only estimated for the Jenkins, etl equations.\r\n\r\n"
    "Biomass is not estimated for any tree with dbh less then one inch.\r\n\r\n"
    "The pulpwood threshold dbh should be set as low as possible but never less then\r\n"
    "3 inches. The compute pulpwood flag must be set.\r\n\r\n"
    "Record the total height of submerchantable and cull trees in the hm tree data column,\r\n"
    "otherwise the hm will be calculated using an internal hm prediction equation.\r\n";

}  // namespace

const std::vector<std::string>& BiomassSystemNames() {
    static const std::vector<std::string> names = {
        "None",
        "Hardwood: Aspen/alder/cottonwood/willow (Jenkins, etl., 2003)",
        "Hardwood: Soft maple/birch (Jenkins, etl., 2003)",
        "Hardwood: Mixed hardwood (Jenkins, etl., 2003)",
        "Hardwood: Hard maple/oak/hickory/beech (Jenkins, etl., 2003)",
        "Softwood: Cedar/larch (Jenkins, etl., 2003)",
        "Softwood: Douglas-fir (Jenkins, etl., 2003)",
        "Softwood: True fir/hemlock (Jenkins, etl., 2003)",
        "Softwood: Pine (Jenkins, etl., 2003)",
        "Softwood: Spruce (Jenkins, etl., 2003)",
        "Woodland: Juniper/oak/mesquite (Jenkins, etl., 2003)",
        "LowerCPlnCOLob-PMRC",
        "UpperCPlnCOLob-PMRC",
        "PiedmontCOLob-PMRC",
        "CutOverLoblollyTX-Lenhart",
        "CutOverSlashTX-Lenhart",
        "300:1:CPlnGulfSo:SoftHws",
        "611:1:CPlnGulfSo:Sweetgum",
        "693:1:CPlnGulfSo:Blackgum",
        "621:1:CPlnGulfSo:YellowPop",
        "691:1:CPlnGulfSo:WaterTupelo",
        "541:1:CPlnGulfSo:GreenAsh",
        "316:1:CPlnGulfSo:RedMaple",
        "500:1:CPlnGulfSo:HardHws",
        "802:1:CPlnGulfSo:WhiteOak",
        "827:1:CPlnGulfSo:WaterOak",
        "820:1:CPlnGulfSo:LaurelOak",
        "400:1:CPlnGulfSo:Hickory",
        "600:1:CPlnGulfSo:AllHws",
        "300:9:UpLandSouth:SoftHwsAll",
        "611:9:UpLandSouth:Sweetgum",
        "621:9:UpLandSouth:YellowPop",
        "500:9:UpLandSouth:HardHws",
        "400:9:UpLandSouth:Hickory",
        "835:9:UpLandSouth:PostOak",
        "806:9:UpLandSouth:ScarletOak",
        "812:9:UpLandSouth:SRedOak",
        "802:9:UpLandSouth:WhiteOak",
        "600:9:UpLandSouth:AllHws",
        "300:2:Piedmont...:SoftHws",
        "316:2:Piedmont...:RedMaple",
        "611:2:Piedmont...:Sweetgum",
        "731:2:Piedmont...:Sycamore",
        "621:2:Piedmont...:YellowPop",
        "500:2:Piedmont...:HardHws",
        "970:2:Piedmont...:Elms",
        "400:2:Piedmont...:Hickory",
        "832:2:Piedmont...:ChestnutOak",
        "806:2:Piedmont...:ScarletOak",
        "802:2:Piedmont...:WhiteOak",
        "600:2:Piedmont...:AllHws",
    };
    return names;
}

float CProductCarbon::DryWeightLow() {
    if (MeasurementSystem != 1) return kDryWeightLowEnglish;
    return std::floor(ConvertUnitsFloat(kDryWeightLowEnglish, -1, UnitPoundPerCubicFoot, ToMetric));
}

float CProductCarbon::DryWeightHigh() {
    if (MeasurementSystem != 1) return kDryWeightHighEnglish;
    return std::ceil(ConvertUnitsFloat(kDryWeightHighEnglish, -1, UnitPoundPerCubicFoot, ToMetric));
}

int CProductCarbon::ProductBit(int product) {
    switch (product) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 0;
    default: return 3;
    }
}

CProductCarbon::CProductCarbon(QWidget* parent) : CDialog(6007, parent) {
    setWindowTitle("Timber Product Merchandising Specifications");
    AddLabel(kNameLabelId, "Pulpwood", 7, 7, 80, 9);
    AddLabel(kNumberLabelId, "1", 90, 7, 15, 9);
    AddLabel(kCodeLabelId, "PW", 108, 7, 30, 9);
    auto row = [this](const char* label, int id, int y) {
        AddLabel(-1, label, 7, y + 2, 160, 9);
        AddEdit(id, 170, y, 50, 12);
    };
    row("Dry Wt Pounds/Cubic Foot OB", kDryWeightId, 20);
    row("Percent ROOT of Total Above Ground Dry Wt", kRootId, 35);
    row("Percent STUMP of Dry OB Bole Wt.", kStumpId, 50);
    row("Percent BRANCHES of Dry OB Bole Wt.", kBranchesId, 65);
    row("Percent FOILAGE of  Dry OB Bole Wt", kFoliageId, 80);
    row("Percent STEM BARK of Dry OB Bole Wt.", kStemBarkId, 95);
    AddCheck(kInsideBarkId, "Wt/cubic of stem is IB", 7, 111, 120, 10);
    AddLabel(-1, "Biomass system", 7, 127, 60, 9);
    AddCombo(kSystemId, 70, 125, 220, 12);
    AddTextBox(kWarningId, 7, 142, 340, 110, true);
    AddButton(1, "OK", 245, 258, 50, 14, true);
    AddButton(2, "Cancel", 298, 258, 50, 14);
}

void CProductCarbon::DoDataExchange(CDataExchange& dx) {
    dx.Float(kDryWeightId, m_dryWeight, DryWeightLow(), DryWeightHigh());
    dx.Float(kRootId, m_rootPercent, 0.0f, 100.0f);
    dx.Float(kStumpId, m_stumpPercent, 0.0f, 100.0f);
    dx.Float(kBranchesId, m_branchesPercent, 0.0f, 100.0f);
    dx.Float(kFoliageId, m_foliagePercent, 0.0f, 100.0f);
    dx.Float(kStemBarkId, m_stemBarkPercent, 0.0f, 100.0f);
    dx.ComboIndex(kSystemId, m_biomassSystem);
    dx.Check(kInsideBarkId, m_insideBark);
}

bool CProductCarbon::OnInitDialog() {
    SetItemText(kNameLabelId, m_productName);
    SetItemText(kNumberLabelId, m_numberLabel);
    SetItemText(kCodeLabelId, m_productCode);
    m_insideBark = (m_flags >> ProductBit(m_product)) & 1;
    SetListItems(kSystemId, BiomassSystemNames());
    QString warning = QString::fromLatin1(kWarning);
    warning.remove(QLatin1Char('\r'));
    static_cast<QPlainTextEdit*>(GetDlgItem(kWarningId))->setPlainText(warning);
    m_storedSystem = m_biomassSystem;
    UpdateData(false);
    return true;
}

void CProductCarbon::OnOK() {
    if (!UpdateData(true)) return;
    // A stored system the list cannot show stays unless the user picks one.
    if (m_biomassSystem < 0) m_biomassSystem = m_storedSystem;
    EndDialog(static_cast<int>(IDOK));
}
