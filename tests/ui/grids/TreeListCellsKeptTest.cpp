// The list cells of the tree entry forms (a custom list field, tree
// categories A and B, on the standard and the stump form) on lists that
// repeat a text, as the sample's aspects do: a cell shown and left keeps the
// stored item, not the first item of its text; a text chosen anew takes its
// first item.
#include <QPixmap>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/grid/SpreadGrid.h"
#include "tests/ui/grids/TreeFormTestSupport.h"
#include "ui/grids/StumpHtInFeetInput.h"

namespace {

using qvtreeform::TreeFormFixture;

const std::array<std::string, 4> kAspects = {"North", "SouthEast", "North", "SouthEast"};

// Where a list value lives in the tree table, and how the document is set
// up for the cell to show it.
struct ListCell {
    const char* name;
    bool stump;
    int column;  // the form's column id
    std::function<void(CQuorvelDoc&)> define;
    std::function<int(const CQuorvelDoc&, std::size_t row)> stored;
    std::function<void(CQuorvelDoc&, std::size_t row, int item)> store;
};

void PrintTo(const ListCell& c, std::ostream* os) { *os << c.name; }

void DefineAspectField(CQuorvelDoc& d) {
    d.CustomTreeFieldsDefined = 1;
    d.CustomTreeFieldInUse[0] = 1;
    d.CustomTreeFieldTypes[0] = 2;
    d.CustomTreeFieldNames[0] = "Aspect";
    d.CustomTreeTexts2[0] = "North\tSouthEast\tNorth\tSouthEast";
}
void DefineCategoryA(CQuorvelDoc& d) {
    for (std::size_t k = 0; k < kAspects.size(); ++k) d.TreeCategoryANames[k] = kAspects[k];
}
void DefineCategoryB(CQuorvelDoc& d) {
    for (std::size_t k = 0; k < kAspects.size(); ++k) d.TreeCategoryBNames[k] = kAspects[k];
}

ListCell Custom(bool stump) {
    return {stump ? "StumpCustomList" : "CustomList", stump, stump ? kScCustom0 : kColCustom0, DefineAspectField,
            [](const CQuorvelDoc& d, std::size_t r) { return int{d.CustomTreeBytes1[0][r]}; },
            [](CQuorvelDoc& d, std::size_t r, int item) {
                d.CustomTreeBytes1[0][r] = static_cast<std::uint8_t>(item);
                d.CustomTreeTexts[0][r] = kAspects[static_cast<std::size_t>(item)];
            }};
}
ListCell CategoryA(bool stump) {
    return {stump ? "StumpCategoryA" : "CategoryA", stump, stump ? kScTCatA : kColTCatA, DefineCategoryA,
            [](const CQuorvelDoc& d, std::size_t r) { return int{d.TreeCategoryA[r]}; },
            [](CQuorvelDoc& d, std::size_t r, int item) { d.TreeCategoryA[r] = static_cast<std::uint8_t>(item); }};
}
ListCell CategoryB(bool stump) {
    return {stump ? "StumpCategoryB" : "CategoryB", stump, stump ? kScTCatB : kColTCatB, DefineCategoryB,
            [](const CQuorvelDoc& d, std::size_t r) { return int{d.TreeCategoryB[r]}; },
            [](CQuorvelDoc& d, std::size_t r, int item) { d.TreeCategoryB[r] = static_cast<std::uint8_t>(item); }};
}

class TreeListCellKept : public TreeFormFixture, public ::testing::WithParamInterface<ListCell> {};

TEST_P(TreeListCellKept, ACellLeftAsShownKeepsTheStoredItem) {
    const ListCell& c = GetParam();
    frame.QVColumns = frame.QVColumns2 = frame.QVSCColumns = 0xFFFFFFFFu;
    if (c.stump) doc->CruiseType = 3;
    c.define(*doc);
    // Each item once, the repeated texts last.
    const int items[4] = {2, 3, 0, 1};
    for (std::size_t r = 0; r < 4; ++r) {
        doc->TreeSpecies[r] = "DF";
        doc->TreeCount[r] = 1;
        c.store(*doc, r, items[r]);
    }

    std::unique_ptr<CDialog> owner;
    std::function<std::string(int)> cell;
    std::function<void(int, const std::string&)> type;
    std::function<void()> save;
    // The two forms are driven alike.
    auto bind = [&](auto form) {
        auto* f = form.get();
        ASSERT_NE(f->ColumnOf(c.column), 0);
        cell = [f, &c](int row) { return f->CellText(f->ColumnOf(c.column), row); };
        type = [f, &c](int row, const std::string& text) { f->SetCellText(f->ColumnOf(c.column), row, text); };
        save = [f] { f->SaveGridPage(); };
        owner = std::move(form);
    };
    if (c.stump) {
        auto form = std::make_unique<CStumpHtInFeetInput>(static_cast<int>(CStumpHtInFeetInput::IDD), nullptr);
        Prepare(*form);
        form->Create();
        bind(std::move(form));
    } else {
        bind(Open());
    }
    ASSERT_TRUE(owner);
    for (std::size_t r = 0; r < 4; ++r)
        EXPECT_EQ(cell(static_cast<int>(r) + 1), kAspects[static_cast<std::size_t>(items[r])]) << "row " << r + 1;
    owner->grab().save(QString::fromStdString(qvguitest::RenderPath(std::string("tree_list_cell_") + c.name + ".png")));

    save();
    save();
    for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(c.stored(*doc, r), items[r]) << "row " << r + 1 << " left as shown";

    // Another text chosen takes its first item.
    type(1, "SouthEast");
    type(2, "North");
    save();
    EXPECT_EQ(c.stored(*doc, 0), 1);
    EXPECT_EQ(c.stored(*doc, 1), 0);
    EXPECT_EQ(c.stored(*doc, 2), 0);
    EXPECT_EQ(c.stored(*doc, 3), 1);
    owner->close();
}

INSTANTIATE_TEST_SUITE_P(Forms, TreeListCellKept,
                         ::testing::Values(Custom(false), CategoryA(false), CategoryB(false), Custom(true),
                                           CategoryA(true), CategoryB(true)),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
