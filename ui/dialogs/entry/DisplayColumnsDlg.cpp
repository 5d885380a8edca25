#include "ui/dialogs/entry/DisplayColumnsDlg.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <cstdlib>

#include "core/QuietMessageBox.h"

namespace {

std::vector<std::string> WithCustomColumns(std::vector<std::string> captions) {
    for (int u = 1; u <= 22; ++u) captions.push_back("u" + std::to_string(u));
    return captions;
}

}  // namespace

CDisplayColumnsBase::CDisplayColumnsBase(unsigned templateId, QWidget* parent, std::vector<std::string> captions,
                                         std::vector<int> alwaysShown, std::vector<int> disabledChecks,
                                         int disabledOrder, bool warnOnHiddenDbh, std::string rangeMessage)
    : CDialog(templateId, parent),
      captions_(std::move(captions)),
      alwaysShown_(std::move(alwaysShown)),
      disabledChecks_(std::move(disabledChecks)),
      disabledOrder_(disabledOrder),
      warnOnHiddenDbh_(warnOnHiddenDbh),
      rangeMessage_(std::move(rangeMessage)) {
    setWindowTitle("Displayed Cols and Order");
    const int perColumn = 20;
    for (int i = 0; i < Count(); ++i) {
        const int x = 7 + (i / perColumn) * 75;
        const int y = 7 + (i % perColumn) * 13;
        AddCheck(CheckId(i), captions_[static_cast<std::size_t>(i)], x, y, 40, 10);
        AddEdit(OrderId(i), x + 42, y, 20, 11);
    }
    const int bottom = 7 + perColumn * 13 + 5;
    AddLabel(-1, "Fixed cols =", 7, bottom + 2, 40, 10);
    AddEdit(kFixedColsId, 50, bottom, 20, 12);
    AddCheck(kStratumSwitchingId, "Implement column display switching for stratum", 80, bottom, 180, 10);
    AddButton(1, "OK", 7, bottom + 18, 50, 14, true);
    AddButton(2, "Cancel", 62, bottom + 18, 50, 14);
}

bool CDisplayColumnsBase::Shown(int column) const {
    return column < 32 ? ((m_mask1 >> column) & 1u) != 0 : ((m_mask2 >> (column - 32)) & 1u) != 0;
}

void CDisplayColumnsBase::SetShown(int column, bool shown) {
    unsigned& word = column < 32 ? m_mask1 : m_mask2;
    const unsigned bit = 1u << (column < 32 ? column : column - 32);
    word = shown ? (word | bit) : (word & ~bit);
}

bool CDisplayColumnsBase::OnInitDialog() {
    // A short order text leaves the missing columns in their own places.
    for (int i = static_cast<int>(m_order.size()); i < Count(); ++i) m_order.push_back(static_cast<char>(48 + i));
    for (int i = 0; i < Count(); ++i) {
        const bool forced = std::find(alwaysShown_.begin(), alwaysShown_.end(), i) != alwaysShown_.end();
        SetCheck(CheckId(i), forced || Shown(i) ? 1 : 0);
        SetItemText(OrderId(i), std::to_string(static_cast<unsigned char>(m_order[static_cast<std::size_t>(i)]) - 47));
    }
    for (int id : disabledChecks_) EnableItem(CheckId(id), false);
    EnableItem(OrderId(0), false);
    if (disabledOrder_ >= 0) EnableItem(OrderId(disabledOrder_), false);
    SetItemInt(kFixedColsId, m_fixedCols);
    SetCheck(kStratumSwitchingId, m_stratumSwitching != 0 ? 1 : 0);
    ShowItem(kStratumSwitchingId, m_stratumSwitching != 0);
    EnableItem(kStratumSwitchingId, m_stratumSwitching != 0);
    return true;
}

void CDisplayColumnsBase::DoDataExchange(CDataExchange& dx) { dx.Int(kFixedColsId, m_fixedCols, 0, 3); }

void CDisplayColumnsBase::OnOK() {
    // A fixed-column count past 3 is refused with the range message rather
    // than quietly cut down.
    if (!UpdateData(true)) return;
    std::vector<int> orders(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
        orders[static_cast<std::size_t>(i)] = std::atoi(GetItemText(OrderId(i)).c_str());
        const bool checked = GetCheck(CheckId(i)) != 0;
        SetShown(i, checked);
        if (warnOnHiddenDbh_ && i == 2 && !checked)
            QuietMessageBox("Hiding dbh can result is some or all tree records being lost.");
    }
    for (int i = 0; i < Count(); ++i) {
        const int v = orders[static_cast<std::size_t>(i)];
        if (v < 1 || v > Count()) {
            QuietMessageBox(rangeMessage_);
            FocusItem(OrderId(i));
            return;
        }
        for (int k = i + 1; k < Count(); ++k) {
            if (orders[static_cast<std::size_t>(k)] == v) {
                QuietMessageBox("Column orders must be unique.");
                FocusItem(OrderId(k));
                return;
            }
        }
    }
    for (int i = 0; i < Count(); ++i)
        m_order[static_cast<std::size_t>(i)] = static_cast<char>(orders[static_cast<std::size_t>(i)] + 47);
    if (m_stratumSwitching != 0) m_stratumSwitching = GetCheck(kStratumSwitchingId);
    EndDialog(static_cast<int>(IDOK));
}

CDisplayColumns::CDisplayColumns(QWidget* parent)
    : CDisplayColumnsBase(202, parent,
                          WithCustomColumns({"spc", "no.", "dbh", "hm", "hs", "hp", "tm", "fc", "prd", "age", "ht",
                                             "rg", "sbt", "r", "o", "p", "tca", "def", "tcb", "sht"}),
                          {}, {0}, -1, true, "Column order values must between 1 and 42") {}

CDisplayColumnsSC::CDisplayColumnsSC(QWidget* parent)
    : CDisplayColumnsBase(203, parent,
                          WithCustomColumns({"spc", "no.", "sdm", "sht", "prd", "dbh", "hm", "fc", "age", "ht",
                                             "radg", "sbt", "tca", "tcb", "ai", "R4"}),
                          {0, 2}, {0, 2, 15}, 15, false, "Column order values must between 1 and 38.") {}
