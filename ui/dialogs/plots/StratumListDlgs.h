#pragma once
// The two dialogs that keep stratum names in order. CEditStratumPlotList
// adds and deletes names of the document's stratum list (land areas follow
// the names; new names get 1.0) and applies them at OK. CReassignStratumNames
// shows every plot with its plot ID and stratum in a grid and, at OK,
// rewrites every plot header with the edited plot ID and stratum; a stratum
// name not yet in the list joins it with an area of 1.0. Names compare under
// the document's stratum case rule throughout.
#include <cstdint>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"

class CQuorvelDoc;
class CSpreadGrid;
class QListWidget;

class CEditStratumPlotList : public CDialog {
public:
    static constexpr int kListId = 1527;
    static constexpr int kNewItemId = 1589;
    static constexpr int kAddId = 1590;
    static constexpr int kDeleteId = 1591;
    static constexpr int kOkId = 1000;

    explicit CEditStratumPlotList(QWidget* parent = nullptr);

    std::string newItem;
    std::int16_t plotIdCase = 0;
    std::int16_t stratumCase = 0;
    std::vector<std::string>* names = nullptr;
    std::vector<double>* areas = nullptr;

    void OnAddItem();
    void OnDeleteItem();
    void OnStratumListOk();
    // The names the list box shows, in its (sorted) order.
    std::vector<std::string> Items() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    std::string Normalized(std::string name) const;
    // "Unknown" under the case rule's comparison (case-sensitive only for rule 1).
    bool IsUnknown(const std::string& name) const;
    void SetItems(std::vector<std::string> items);

    QListWidget* list_;
    std::vector<std::string> pendingDeletions_;
};

class CReassignStratumNames : public CDialog {
public:
    static constexpr int kGridId = 1001;
    static constexpr int kAutomaticId = 1607;
    static constexpr int kOkId = 1000;

    explicit CReassignStratumNames(QWidget* parent = nullptr);
    ~CReassignStratumNames() override;

    int automatic = 0;
    CQuorvelDoc* document = nullptr;
    std::uint32_t plotCount = 0;

    SpreadOCX_To_DLL& Grid() { return grid_; }
    // A cell of the grid was changed by the user.
    void OnGridChange(int col, int row);
    void OnReassignOk();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    std::string Cell(int col, int row);
    void SetCell(int col, int row, const std::string& text);

    CSpreadGrid* gridControl_;
    SpreadOCX_To_DLL grid_;
    int initialising_ = 0;
};
