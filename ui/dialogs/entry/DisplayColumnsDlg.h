#pragma once
// "Displayed Cols and Order": which columns a tree data-entry grid shows and
// in which order. CDisplayColumns edits the 42 columns of the standard tree
// form, CDisplayColumnsSC the 38 of the stump-cruise form. The mask words
// hold one bit per column (word 1 columns 0-31, word 2 from 32 on); the
// order text one character per column, order n as the character 47 + n.
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"

class CDisplayColumnsBase : public CDialog {
public:
    // Control ids of column i: its check box and its order box.
    static int CheckId(int column) { return 2000 + column; }
    static int OrderId(int column) { return 2100 + column; }
    static constexpr int kFixedColsId = 1212;
    static constexpr int kStratumSwitchingId = 1957;

    unsigned m_mask1 = 0;
    unsigned m_mask2 = 0;
    std::string m_order;
    int m_fixedCols = 0;
    int m_stratumSwitching = 0;

protected:
    CDisplayColumnsBase(unsigned templateId, QWidget* parent, std::vector<std::string> captions,
                        std::vector<int> alwaysShown, std::vector<int> disabledChecks, int disabledOrder,
                        bool warnOnHiddenDbh, std::string rangeMessage);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    int Count() const { return static_cast<int>(captions_.size()); }
    bool Shown(int column) const;
    void SetShown(int column, bool shown);

    std::vector<std::string> captions_;
    std::vector<int> alwaysShown_;
    std::vector<int> disabledChecks_;
    int disabledOrder_;
    bool warnOnHiddenDbh_;
    std::string rangeMessage_;
};

class CDisplayColumns : public CDisplayColumnsBase {
public:
    explicit CDisplayColumns(QWidget* parent = nullptr);
};

class CDisplayColumnsSC : public CDisplayColumnsBase {
public:
    explicit CDisplayColumnsSC(QWidget* parent = nullptr);
};
