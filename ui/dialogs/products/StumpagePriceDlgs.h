#pragma once
// The stumpage price dialogs of one species group. CPrcDlg2 (template 129)
// has one set of graded log prices for all products; CPriceByProduct
// (template 194) has graded log prices for each of chip-and-saw or tie,
// peeler and sawlog. The opener sets the document, the group and the prices
// (per English unit, full-list unit positions; pulpwood units as positions
// in the five-entry pulpwood list) and, on IDOK, takes the prices back.
#include <array>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "document/model/StumpagePrices.h"

class CQuorvelDoc;

class CStumpagePriceDlg : public CDialog {
public:
    CQuorvelDoc* document = nullptr;
    int group = 0;
    StumpagePrices prices;

    // 1 while the unit lists are the reduced ones (set when the dialog opens).
    int ReducedLists() const { return reduced_; }

    // Control ids of the controls both dialogs have.
    static constexpr std::array<int, kStumpageProductCount> kAveragePriceIds = {1025, 1024, 1023};
    static constexpr std::array<int, kStumpageProductCount> kAverageUnitIds = {1032, 1031, 1027};
    static constexpr int kStandingPriceId = 1026;
    static constexpr int kStandingUnitId = 1033;
    // Product labels: pulpwood, chip-and-saw or tie, peeler, sawlog.
    static constexpr std::array<int, 4> kProductLabelIds = {1543, 1542, 1541, 1540};

protected:
    struct Layout {
        int topsPriceId, topsUnitId;
        float maxPrice;
        int gradeLabelWidth;
        int firstGradeLabelId;
        bool byProduct;
    };
    CStumpagePriceDlg(unsigned templateId, const Layout& layout, QWidget* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

    // The graded prices' controls: price and unit ids in the order of
    // StumpagePriceRefs after the five averages and pulpwood prices.
    virtual std::vector<std::pair<int, int>> GradedControlIds() const = 0;

    // Creates the controls common to both layouts.
    void AddCommonControls(const std::string& topsLabel, int gradedTop);

private:
    // Each price's controls, in the order of StumpagePriceRefs.
    std::vector<std::pair<int, int>> PriceControlIds() const;
    // A price's shown form: its text and its unit's.
    std::string PriceForm(const std::pair<int, int>& ids) const;

    Layout layout_;
    int reduced_ = 0;
    ShownForms<int> shown_;  // the stored price behind each price control
};

class CPrcDlg2 : public CStumpagePriceDlg {
public:
    static constexpr std::array<int, kStumpageGradeCount> kGradedPriceIds = {1028, 1029, 1030, 1034, 1040,
                                                                            1043, 1045, 1047, 1049, 1051};
    static constexpr std::array<int, kStumpageGradeCount> kGradedUnitIds = {1035, 1036, 1037, 1038, 1042,
                                                                           1044, 1046, 1048, 1050, 1052};
    static constexpr int kTopsPriceId = 1041;
    static constexpr int kTopsUnitId = 1039;
    static constexpr int kFirstGradeLabelId = 1608;

    explicit CPrcDlg2(QWidget* parent = nullptr);

protected:
    std::vector<std::pair<int, int>> GradedControlIds() const override;
};

class CPriceByProduct : public CStumpagePriceDlg {
public:
    // Rows: chip-and-saw or tie, peeler, sawlog; columns grades 1 to 10.
    static constexpr std::array<std::array<int, kStumpageGradeCount>, kStumpageProductCount> kGradedPriceIds = {{
        {1569, 1571, 1572, 1575, 1576, 1578, 1580, 1582, 1616, 1622},
        {1584, 1585, 1586, 1587, 1600, 1604, 1608, 1612, 1618, 1624},
        {1592, 1593, 1594, 1595, 1602, 1606, 1610, 1614, 1620, 1626},
    }};
    static constexpr std::array<std::array<int, kStumpageGradeCount>, kStumpageProductCount> kGradedUnitIds = {{
        {1568, 1570, 1573, 1574, 1577, 1579, 1581, 1583, 1617, 1623},
        {1588, 1589, 1590, 1591, 1601, 1605, 1609, 1613, 1619, 1625},
        {1596, 1597, 1598, 1599, 1603, 1607, 1611, 1615, 1621, 1627},
    }};
    static constexpr int kTopsPriceId = 1028;
    static constexpr int kTopsUnitId = 1034;
    static constexpr int kFirstGradeLabelId = 1628;

    explicit CPriceByProduct(QWidget* parent = nullptr);

protected:
    std::vector<std::pair<int, int>> GradedControlIds() const override;
};
