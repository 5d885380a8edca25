#pragma once
// "Species Code and Profile/Volume Function Association" (template 213):
// the species-code table in one grid of 200 rows, each species with its
// code, name, group, primary and secondary function (list positions), the
// percent bark and two profile coefficients; the pulpwood-in-tops options
// and the minimum top pulpwood piece length; and Group Assign, which opens
// the group editor. Groups and functions are kept by list position, so
// groups of one name stay apart.
#include <memory>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/commands/dialogs/ProductDialogs.h"

class CSpreadGrid;

class CSpcCodeSS : public CDialog {
public:
    static constexpr int kGridId = 1001;
    static constexpr int kOkId = 1647;
    static constexpr int kCancelId = 1648;
    static constexpr int kGroupAssignId = 1643;
    static constexpr int kPieceLengthId = 1851;
    static constexpr std::array<int, 5> kPulpwoodInTopsIds = {1714, 1715, 1716, 1717, 1734};

    // values: the command's copy, written at OK (species and options) and
    // after Group Assign (group names and arrays).
    explicit CSpcCodeSS(ISpcCodeSS& values, QWidget* parent = nullptr);
    ~CSpcCodeSS() override;

    SpreadOCX_To_DLL& Grid() { return grid_; }
    // The filled entries of the function list.
    const std::vector<std::string>& Functions() const { return functions_; }

    void OnOkButton();
    void OnCancelButton();
    void OnGroupAssign();
    void OnGridComboSelChange(int col, int row);
    void OnGridEditModeOff(int col, int row);
    // Nonzero keeps the cursor in the cell.
    int OnGridLeaveCell(int col, int row, int newCol, int newRow);

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    void BuildFunctionList();
    // Says at once that a built-in function chosen at list position
    // `position` has no coefficients in this program.
    void SayIfWithoutCoefficients(int position);
    void SetGroupList();
    // The species-code check of a column-1 cell; false refuses the move.
    bool ValidateSpeciesCodeCell(int row);
    std::string Cell(int col, int row);
    void SetCell(int col, int row, const std::string& text);
    int ComboIndex(int col, int row);
    void SetComboIndex(int col, int row, int index);

    ISpcCodeSS& values_;
    CSpreadGrid* gridControl_;
    SpreadOCX_To_DLL grid_;
    std::vector<std::string> functions_;
    std::array<std::string, kSpeciesCodeCapacity> acceptedCodes_;
    std::array<int, 5> pulpwoodInTops_{};
    float pieceLength_ = 0.0f;
    float maxPieceLength_ = 32.0f;
    int initialising_ = 0;
};

std::unique_ptr<ISpcCodeSS> MakeSpcCodeSS();
