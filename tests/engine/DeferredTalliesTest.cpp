// A tree's tally additions kept in its record and made later, its main
// steps by the applying thread and each owner's share of the dbh class,
// cull and log tables by that owner, leave every cell bit for bit as the
// additions made at once, in tree order: whatever the number of owners and
// whatever order the owners take their turns in, and whichever runs add the
// same values.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/CruiseCalc.h"
#include "engine/TreeRecord.h"
#include "engine/compilation/StandTallies.h"

namespace {

// What a tree adds: a few runs of each kind the tallies make, with values
// whose sums depend on their order.
void TallyOneTree(CCruiseCalc& calc, int tree)
{
    StandTallyTables& t = *calc.Tally;
    const int k = 3 + tree % 4, p = tree % 4;
    const double scale = tree % 2 ? 1e16 : 0.1 * (tree + 1);
    double v[kCruiseVariables];
    for (int i = 0; i < kCruiseVariables; ++i)
        v[i] = scale * (i + 1) + 1.0 / (tree + 3);
    calc.TallyAddRun(t.PlotTally[p], v, kCruiseVariables);
    calc.TallyAddRun(t.DbhClassTally[k][p], v, kCruiseVariables);
    // The same row of values into further tables, then the same buffer
    // with one value changed, and the first values of it alone: each run
    // adds what its buffer held when it was made.
    calc.TallyAddRun(t.DbhLengthTally[k][p][1], v, kCruiseVariables);
    calc.TallyAddRun(t.PlotTally[kAllProducts], v, kCruiseVariables);
    v[kCruiseVariables - 1] = -v[kCruiseVariables - 1];
    calc.TallyAddRun(t.DbhLengthTally[k][p][2], v, kCruiseVariables);
    calc.TallyAddRun(t.DbhLengthTally[k][p][3], v, kCruiseVariables - 1);
    v[kCruiseVariables - 1] = -v[kCruiseVariables - 1];
    calc.TallyAddRun(&t.DbhGradeTally[k][2][0][p], v, kGradeVariables, kProductRows);
    // A run that goes on into the next dbh class's row, into cells the
    // trees of that class add to as well.
    calc.TallyAddRun(&t.DbhClassHeights[k][kProductRows - 1][0], v, 7);
    calc.TallyAddRun(t.DbhClassHeights[k][0], v + 7, 3);
    // A cull cell set, then added to, in the same tree.
    if (tree % 3 == 0)
        calc.TallySet(t.CullTally[k][0], v[4]);
    calc.TallyAdd(t.CullTally[k][0], v[5]);
    calc.TallyAddRun(&calc.LogTally[k][2][1][0][p], v, kGradeVariables, kProductRows);
    calc.TallyAdd(calc.TallyCount, 1);
    calc.TallySet(calc.LastTallyWeight, v[1]);
}

std::string TalliesOf(const CCruiseCalc& calc)
{
    std::string bytes(reinterpret_cast<const char*>(calc.Tally.get()), offsetof(StandTallyTables, TreeCruiseValues));
    bytes.append(reinterpret_cast<const char*>(calc.LogTally), sizeof(LogTallyBlock));
    bytes.append(reinterpret_cast<const char*>(&calc.TallyCount), sizeof calc.TallyCount);
    bytes.append(reinterpret_cast<const char*>(&calc.LastTallyWeight), sizeof calc.LastTallyWeight);
    return bytes;
}

TEST(DeferredTallies, SpreadAmongOwnersEqualTheTalliesMadeAtOnce)
{
    constexpr int kTrees = 24;
    auto direct = std::make_unique<CCruiseCalc>();
    direct->AllocateLogTally();
    for (int tree = 0; tree < kTrees; ++tree)
        TallyOneTree(*direct, tree);
    const std::string expected = TalliesOf(*direct);

    for (const std::uint32_t owners : {1u, 2u, 3u, 5u}) {
        SCOPED_TRACE(testing::Message() << owners << " owners");
        auto calc = std::make_unique<CCruiseCalc>();
        calc->AllocateLogTally();
        std::vector<TreeRecord> records(kTrees);
        for (int tree = 0; tree < kTrees; ++tree) {
            TreeRecord& record = records[static_cast<std::size_t>(tree)];
            record.SetOwners(owners);
            calc->Deferred = &record;
            TallyOneTree(*calc, tree);
            calc->Deferred = nullptr;
        }
        // Nothing is made while the trees are kept.
        EXPECT_EQ(calc->TallyCount, 0);
        for (const TreeRecord& record : records)
            calc->ApplyTreeRecord(record);
        // The owners take their turns last to first: each owner's cells are
        // its own.
        for (std::uint32_t o = owners; o-- > 0;)
            for (const TreeRecord& record : records)
                calc->ApplySpreadSteps(record, o);
        EXPECT_TRUE(TalliesOf(*calc) == expected);
        if (owners > 1) {
            // The dbh class tables do go to more than one owner.
            std::size_t owning = 0;
            for (std::uint32_t o = 0; o < owners; ++o)
                owning += records[0].SpreadOf(o) && !records[0].SpreadOf(o)->steps.empty() ? 1 : 0;
            EXPECT_GE(owning, 2u);
        }
    }
}

}  // namespace
