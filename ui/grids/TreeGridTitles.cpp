#include "ui/grids/TreeGridTitles.h"

// Temporary table until the program's grid vocabulary is in place.
namespace {
const std::array<std::string, 43> kPendingTreeGridTitles = {
    "SpC", "Num", "Dbh", "Hm",  "Hs",  "Hp",  "Tm",  "FC",  "PN",  "Tree Product", "Age",
    "Ht",  "RdG", "SgB", "Rp",  "Op",  "Po",  "TCatA", "Def", "TCatB", "SHt", "U1",
    "U2",  "U3",  "U4",  "U5",  "U6",  "U7",  "U8",  "U9",  "U10", "U11", "U12",
    "U13", "U14", "U15", "U16", "U17", "U18", "U19", "U20", "U21", "U22"};
}  // namespace

const std::array<std::string, 43>& TreeGridTitles() { return kPendingTreeGridTitles; }
