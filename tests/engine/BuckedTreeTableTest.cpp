// The table of bucked trees (every built-in family, English and metric
// runs, standard and graded bucking, odd tops and heights, the section and
// log rules the conventions switch) gives the same volumes, pieces and board
// feet to the bit as the engine that evaluated every diameter straight from
// its profile formula, with no constants kept per tree, no diameters kept by
// height and no solved heights. Those records were written by that engine
// and are kept in tests/fixtures/engine/bucked_trees.txt.
//
// To rewrite the fixture on purpose, run this test with
// QV_WRITE_BUCKED_TREES set to the file to write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/CruiseCalc.h"
#include "tests/engine/BuckedTreeRecords.h"

namespace {

// The fixture cut into the records of its cases, each from its "case" line.
std::vector<std::string> ReadRecords(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> records;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("case ", 0) == 0 || records.empty())
            records.emplace_back();
        records.back() += line + "\n";
    }
    return records;
}

TEST(BuckedTreeTable, VolumesPiecesAndBoardFeetEqualTheStraightEvaluation)
{
    auto calc = std::make_unique<CCruiseCalc>();
    const std::vector<std::string> found = bucked_trees::BuckAll(*calc);
    if (const char* out = std::getenv("QV_WRITE_BUCKED_TREES")) {
        std::ofstream f(out);
        for (const std::string& r : found)
            f << r;
        GTEST_SKIP() << "records written to " << out;
    }
    const std::vector<std::string> expected = ReadRecords(std::string(QV_FIXTURES_DIR) + "/engine/bucked_trees.txt");
    ASSERT_EQ(found.size(), expected.size()) << "the fixture and the table of cases differ in length";
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i], expected[i]);
}

// Bucked a second time on the same object, in the reverse order, every tree
// still gives its record: nothing kept for one tree serves another.
TEST(BuckedTreeTable, ReverseOrderGivesTheSameRecords)
{
    auto forward = std::make_unique<CCruiseCalc>();
    const std::vector<std::string> first = bucked_trees::BuckAll(*forward);
    const std::vector<bucked_trees::Case> cases = bucked_trees::Cases();
    auto c = std::make_unique<CCruiseCalc>();
    const std::int32_t savedSystem = MeasurementSystem;
    for (std::size_t k = cases.size(); k-- > 0;) {
        const bucked_trees::Case& t = cases[k];
        bucked_trees::Load(*c, t);
        if (t.graded) {
            c->CurrentSegmentString = bucked_trees::GradedPattern();
            c->BuckBySegmentPattern(1, 0);
        } else {
            c->BuckStandard(0);
        }
        const std::string record = bucked_trees::Record(*c);
        EXPECT_NE(first[k].find(record), std::string::npos) << "case " << k;
    }
    MeasurementSystem = savedSystem;
}

}  // namespace
