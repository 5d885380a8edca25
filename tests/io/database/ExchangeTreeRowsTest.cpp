// The Trees and Strata rows: product class and tops, segment fields, the
// species code rules, metric conversion and the two passes of the strata.
#include "io/database/ExchangeCruiseRows.h"

#include <gtest/gtest.h>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/io/CruiseFixture.h"

namespace {

enum Column { SPC = 3, DBH = 5, HS = 7, TM = 9, PN = 11, SHT = 23, SDM, RECTYPE, STTOP, PWTOP, GSHT, GSTOPTOP,
              GBRKTOP, GRD01, GDT01 = GRD01 + 20, GLN01 = GDT01 + 20, GST01 = GLN01 + 20, GDF01 = GST01 + 20,
              GSTATUS = GDF01 + 20 };

class ExchangeTreeRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = MeasurementSystem;
        MeasurementSystem = 0;
        doc.ResetDocumentDefaults(1);
        doc.CruiseType = 1;
        doc.SpeciesCodes[0] = "LP";
        doc.SpeciesGroup[0] = 0;
        doc.CalculatePulpwood[0] = 1;
        doc.PulpwoodThresholdDbh[0] = 5.0f;
        doc.CalculateSawlog[0] = 1;
        doc.SawlogThresholdDbh[0] = 12.0f;
        doc.CalculateCsOrTie[0] = doc.CalculatePeeler[0] = 0;
        doc.TreeSpecies[0] = "LP";
        doc.TreeDbh[0] = 10.0f;
        doc.TreeCount[0] = 1;
    }
    void TearDown() override { MeasurementSystem = saved_; }
    std::vector<std::string> Row() { return TreesRowFields(doc, 0, 4, 9, 2, true); }

    qvtest::InstanceFolders folders;
    CQuorvelDoc doc;
    std::int32_t saved_ = 0;
};

TEST_F(ExchangeTreeRowsTest, ProductClassAndTops) {
    const ProductTops sawlog = ProductTopsOf(doc, 0, 4);
    const ProductTops pulp = ProductTopsOf(doc, 0, 1);
    struct Case {
        const char* what;
        float dbh;
        int product, rp, op;
        const char* pn;
        double st, pw;
    };
    const Case cases[] = {
        {"off-plot", 14.0f, 0, 0, 1, "8", 999.0, 999.0},
        {"reproduction", 14.0f, 0, 1, 0, "7", 999.0, 999.0},
        {"entered product kept", 14.0f, 3, 0, 0, "3", -1.0, -1.0},
        {"sawlog by dbh", 14.0f, 0, 0, 0, "4", sawlog.sawtimber, sawlog.pulpwood},
        {"pulpwood by dbh", 8.0f, 0, 0, 0, "1", 999.0, pulp.pulpwood},
        {"below every limit", 3.0f, 0, 0, 0, "6", 999.0, 999.0},
    };
    char text[32];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.TreeDbh[0] = c.dbh;
        doc.TreeProduct[0] = static_cast<std::uint16_t>(c.product);
        doc.TreeRp[0] = c.rp;
        doc.TreeOp[0] = c.op;
        const std::vector<std::string> row = Row();
        ASSERT_EQ(row.size(), 132u);
        EXPECT_EQ(row[PN], c.pn);
        if (c.st < 0.0) continue;
        std::snprintf(text, sizeof text, "%.1f", c.st);
        EXPECT_EQ(row[STTOP], text);
        std::snprintf(text, sizeof text, "%.1f", c.pw);
        EXPECT_EQ(row[PWTOP], text);
    }
}

TEST_F(ExchangeTreeRowsTest, SpeciesSegmentsAndMetric) {
    doc.TreeSpecies[0] = " \t";
    std::vector<std::string> row = Row();
    EXPECT_EQ(row[SPC], "xxxxx");
    EXPECT_EQ(doc.TreeSpecies[0], "xxxxx");
    EXPECT_EQ(row[GSHT], "0.00");
    for (int c = GSTOPTOP; c <= GSTATUS; ++c) EXPECT_EQ(row[static_cast<std::size_t>(c)], "0") << c;
    EXPECT_EQ(row[0] + row[1] + row[2], "492");

    doc.TreeSegments[0] = qvtest::MakeGradeString(1, 9.0f, 33.0f, {{4, 2, 16, 3, 5}, {5, 0, 8, 0, 0}});
    row = Row();
    EXPECT_EQ(row[GSHT], "33.00");
    EXPECT_EQ(row[GSTOPTOP], "1");
    EXPECT_EQ(row[GBRKTOP], "9");
    EXPECT_EQ(row[GRD01], "4");
    EXPECT_EQ(row[GDT01], "2");
    EXPECT_EQ(row[GLN01], "16");
    EXPECT_EQ(row[GST01], "3");
    EXPECT_EQ(row[GDF01], "5");
    EXPECT_EQ(row[GRD01 + 1], "5");
    EXPECT_EQ(row[GSTATUS], "1");

    MeasurementSystem = 1;
    row = Row();
    EXPECT_EQ(row[DBH], "25.4");
    EXPECT_EQ(row[GLN01], "49");  // 16 ft in decimetres
}

// The stump height goes out in decimetres to 2 decimals in a metric row,
// the marker of a height not yet recorded included.
TEST_F(ExchangeTreeRowsTest, StumpHeightConvertsInAMetricRow) {
    const struct {
        float feet;
        int system;
        const char* sht;
    } cases[] = {{1.5f, 0, "1.50"}, {-1.0f, 0, "-1.00"}, {1.5f, 1, "4.57"}, {-1.0f, 1, "-3.05"}, {0.0f, 1, "0.00"}};
    for (const auto& c : cases) {
        MeasurementSystem = c.system;
        doc.TreeExtraFloat1[0] = c.feet;
        EXPECT_EQ(Row()[SHT], c.sht) << c.feet << " " << c.system;
    }
}

TEST_F(ExchangeTreeRowsTest, TrespassTree) {
    doc.CruiseType = 3;
    doc.TreeSawHeight[0] = 1.5f;
    doc.TreePulpHeight[0] = 16.0f;
    doc.TreeTm[0] = 7.0f;
    doc.TreeProduct[0] = 2;
    doc.TreePo[0] = 1;
    const std::vector<std::string> row = Row();
    EXPECT_EQ(row[HS], "0.0");
    EXPECT_EQ(row[TM], "0");
    EXPECT_EQ(row[PN], "0");
    EXPECT_EQ(row[SHT], "1.50");
    EXPECT_EQ(row[SDM], "16.0");
    EXPECT_EQ(row[STTOP], "999.0");
    EXPECT_EQ(row[PWTOP], "999.0");
}

TEST_F(ExchangeTreeRowsTest, StrataFromRecordsAndTheAreaList) {
    qvtest::DefineFixtureCustomFields(doc);
    doc.StratumNames = {"PINE", "OAK"};
    doc.StratumAreas = {112.5, 40.0};
    qvtest::AddFixtureStratumRecord(doc, 0, "PINE", 100.0, 3, "closed", 70.0);
    qvtest::AddFixtureStratumRecord(doc, 1, "ASH", 12.0, 1, "open", 50.0);
    std::vector<std::vector<std::string>> rows = StrataRowsFields(doc, 2, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"2", "PINE", "112.50", "3", "100.00", "closed", "70.00"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "ASH", "1.00", "1", "12.00", "open", "50.00"}));
    EXPECT_EQ(rows[2][1], "OAK");
    EXPECT_EQ(rows[2][3], "99");
    EXPECT_EQ(rows[2][4], "1.00");
    EXPECT_EQ(rows[2].size(), 7u);

    doc.CustomStratumFieldsDefined = 0;
    MeasurementSystem = 1;
    rows = StrataRowsFields(doc, 2, true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"2", "PINE", "45.53", "99", "0.40"}));
}

}  // namespace
