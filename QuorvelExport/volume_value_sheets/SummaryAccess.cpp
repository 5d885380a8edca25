#include "QuorvelExport/volume_value_sheets/SummaryAccess.h"

#include <stdexcept>

namespace qx::vv {

namespace {

struct Layout {
    int totalBase, tableBase, slots;
};

// Where each category lies in the totals and in the dbh tables; the three
// pulpwood sub-categories stand in another order in the tables.
Layout LayoutOf(Category c) {
    switch (c) {
    case Category::All: return {0, 0, 22};
    case Category::Merch: return {22, 22, 8};
    case Category::Repro: return {30, 30, 20};
    case Category::SubMerch: return {50, 50, 20};
    case Category::StdPw: return {70, 70, 20};
    case Category::TopPw: return {90, 110, 20};
    case Category::OnlyPw: return {110, 130, 20};
    case Category::SuperPw: return {130, 90, 20};
    case Category::SmSt: return {150, 150, 22};
    case Category::MedSt: return {172, 172, 22};
    case Category::LgSt: return {194, 194, 22};
    case Category::Cull: return {216, 216, 20};
    }
    throw std::invalid_argument("Unknown summary category.");
}

int Offset(const Layout& layout, int slot) {
    if (slot < 0 || slot >= layout.slots) throw std::invalid_argument("The category has no such slot.");
    return slot;
}

}  // namespace

double SummaryView::total(Category c, Slot s) const {
    const Layout layout = LayoutOf(c);
    if (c == Category::Merch) throw std::invalid_argument("The merchantable category is read by its own slots.");
    return record_->Totals[layout.totalBase + Offset(layout, static_cast<int>(s))];
}

double SummaryView::merch(MerchSlot s) const {
    const Layout layout = LayoutOf(Category::Merch);
    return record_->Totals[layout.totalBase + Offset(layout, static_cast<int>(s))];
}

double SummaryView::dbh(Category c, Slot s, int dbhClass) const {
    if (c == Category::Merch) throw std::invalid_argument("The merchantable category has no dbh table.");
    if (dbhClass < 0 || dbhClass >= kDbhSlots) throw std::invalid_argument("A dbh class is outside the table.");
    const Layout layout = LayoutOf(c);
    return record_->DbhTables[layout.tableBase + Offset(layout, static_cast<int>(s))][dbhClass];
}

}  // namespace qx::vv
