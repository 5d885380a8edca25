#pragma once
// "Paper tally by logs and dbh": a plot's trees entered as counts per
// species and product, in a grid of dbh classes (rows) by heights in whole
// and half logs (columns). The counts go into the caller's tally, one count
// table per species and product, allocated when first shown; the caller
// turns the tally into tree rows after OK.
#include <array>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/PaperTallyConversion.h"

class CQuorvelDoc;
class CSpreadGrid;

class CPaperTallyInput : public CDialog {
public:
    static constexpr int kGridId = 1001;
    static constexpr int kSpeciesComboId = 1653;
    static constexpr int kWarningListId = 1527;
    static constexpr int kOkId = 1647;
    static constexpr int kCancelId = 1648;
    // The radio buttons of products 0 (auto assign) to 4 (sawlog).
    static constexpr std::array<int, 5> kProductRadioIds = {1048, 1659, 1660, 1661, 1662};
    // Grid columns: the dbh column and the height columns 2 to kMaxCols,
    // which hold the count table's columns 0 to 30.
    static constexpr int kMaxCols = 32;
    static constexpr int kMaxCount = 32767;

    // The document gives species, groups, product names and the defaults of
    // new trees; plotIndex counts from 0.
    CPaperTallyInput(CQuorvelDoc& doc, PaperTally& tally, int plotIndex, QWidget* parent = nullptr);

    // Radio captions from the species' group and the class layout for the
    // species and product; the minimum dbh (the class width setting when the
    // species code is not in the table).
    int UpdateProductLabels(int species, int product);
    void FillGrid(const PaperTally::CountTable& block);
    void ReadGrid(PaperTally::CountTable& block);
    void ShowHeightWarnings();

    SpreadOCX_To_DLL& Grid() { return m_grid; }
    int Product() const { return m_product; }
    // The species index shown, -1 when no species has a code.
    int SpeciesIndex() const;
    const PaperTallyClasses& Classes() const { return m_classes; }
    std::vector<std::string> WarningLines() const;
    // Species indexes of the combo entries, in order.
    const std::vector<int>& ComboSpecies() const { return m_comboSpecies; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    PaperTally::CountTable* CurrentBlock();
    void SwitchBlock();
    void OnProductClicked();
    void OnSpeciesChanged();
    int RowCount() const;

    CQuorvelDoc& m_doc;
    PaperTally& m_tally;
    int m_plotIndex;
    int m_product;
    int m_speciesSelection = 0;
    std::string m_defaultSpecies;
    std::vector<int> m_comboSpecies;
    PaperTallyClasses m_classes;
    int m_minDbh = 1;
    // The block shown: its species and product.
    int m_blockSpecies = -1;
    int m_blockProduct = 0;
    CSpreadGrid* m_gridControl;
    SpreadOCX_To_DLL m_grid;
};

// The plot-entry service: runs the dialog on the tally; 1 for OK.
int RunPaperTallyInput(CQuorvelDoc& doc, PaperTally& tally, int plotIndex);
