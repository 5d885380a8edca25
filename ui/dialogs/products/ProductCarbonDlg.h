#pragma once
// "Timber Product Merchandising Specifications" (CProductCarbon): the carbon
// and biomass parameters of one tree product of a species group, or of all
// four at once. The opener hands the values in the units it shows (a metric
// program: kilograms per cubic metre for the dry weight) and takes them back
// after OK; the inside-bark box comes from the flags word by product.
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"

// The biomass systems offered, by stored position.
const std::vector<std::string>& BiomassSystemNames();

class CProductCarbon : public CDialog {
public:
    enum : int {
        kDryWeightId = 2062, kRootId = 2065, kStumpId = 2064, kBranchesId = 2063, kFoliageId = 2067,
        kStemBarkId = 2068, kSystemId = 1965, kInsideBarkId = 1858, kNameLabelId = 2060, kNumberLabelId = 2061,
        kCodeLabelId = 2059, kWarningId = 1929,
    };
    static constexpr int kAllProducts = 99;

    explicit CProductCarbon(QWidget* parent = nullptr);

    float m_dryWeight = 0.0f;
    float m_rootPercent = 0.0f, m_stumpPercent = 0.0f, m_branchesPercent = 0.0f, m_foliagePercent = 0.0f,
          m_stemBarkPercent = 0.0f;
    int m_biomassSystem = 0;
    int m_flags = 0;
    int m_insideBark = 0;
    int m_product = 0;  // 0 pulpwood, 1 chip-and-saw or tie, 2 peeler, 3 sawlog, 99 all
    std::string m_productName, m_numberLabel, m_productCode;

    // The dry weight's range in the program's units: 15 to 100 lb/ft3, and
    // in metric the same bounds converted and rounded outward.
    static float DryWeightLow();
    static float DryWeightHigh();
    // The flags word's bit of a product (3 pulpwood and all, 2, 1, 0 sawlog).
    static int ProductBit(int product);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    int m_storedSystem = 0;
};
