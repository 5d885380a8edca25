// Trees per acre of single trees outside a compilation and the dbh-limit
// class of a tree; each case worked by hand (a point tree stands for
// BAF / (0.005454154 D^2) trees per acre).
#include <gtest/gtest.h>

#include <memory>

#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"

namespace {

class DocExpansionFactors : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->NestedSizeCount = 0;
        doc->PlotKind = 0;
        doc->PlotSize = 0.2;
        doc->PwPlotKind = 2;
        doc->SubmerchPlotSize = 0.05;
        doc->ReproPlotSize = 0.01f;
    }
    qvtest::InstanceFolders folders_;
    std::unique_ptr<CQuorvelDoc> doc;
};

TEST_F(DocExpansionFactors, EachKindOfTreeOnItsPlot) {
    const double point10 = 10.0 / (0.005454154 * 100.0);  // BAF 10, dbh 10
    struct Case {
        const char* what;
        std::uint16_t plotKind;
        double plotSize;
        std::int16_t pwKind;
        double submerch;
        double dbh;
        int category, subMerch, counted;
        double expected;
    };
    const Case cases[] = {
        {"fixed main plot", 0, 0.2, 2, 0.05, 12, 4, 0, 0, 5.0},
        {"point main plot", 1, 10.0, 2, 0.05, 10, 4, 0, 0, point10},
        {"point tree without dbh", 1, 10.0, 2, 0.05, 0, 4, 0, 0, 0.0},
        {"fixed plot of no size", 0, 0.0, 2, 0.05, 12, 4, 0, 0, 0.0},
        {"sub-merchantable plot", 0, 0.2, 2, 0.05, 3, 0, 1, 0, 20.0},
        {"sub-merchantable factor", 0, 0.2, 2, 10.0, 10, 0, 1, 0, point10},
        {"counted tree", 0, 0.2, 2, 0.05, 1, -1, 0, 1, 100.0},
        {"separate pulpwood point", 0, 0.2, 1, 0.05, 10, 1, 0, 0, point10},
        {"pulpwood on the main plot", 0, 0.2, 2, 0.05, 10, 1, 0, 0, 5.0},
    };
    doc->PwPlotSize = 10.0;
    for (const Case& c : cases) {
        doc->PlotKind = c.plotKind;
        doc->PlotSize = c.plotSize;
        doc->PwPlotKind = c.pwKind;
        doc->SubmerchPlotSize = c.submerch;
        EXPECT_NEAR(doc->TreeExpansionFactor(c.dbh, c.category, c.subMerch, c.counted), c.expected, 1e-3) << c.what;
    }
}

TEST_F(DocExpansionFactors, SwitchedPlotSizesByDbhAndByProduct) {
    doc->NestedSizeIsBaf = {0, 0, 0, 1, 0, 0, 0, 0};
    doc->NestedSizes = {0.01, 0.05, 0.1, 10.0, 0.25, 0.5, 1.0, 2.0};
    doc->NestedSizeLimits = {5, 10, 15, 20, 25, 30, 35, 35};
    doc->NestedSizeCount = 2;
    EXPECT_NEAR(doc->TreeExpansionFactor(4, 1, 0, 0), 100.0, 1e-9);
    EXPECT_NEAR(doc->TreeExpansionFactor(12, 4, 0, 0), 10.0, 1e-9);
    EXPECT_NEAR(doc->TreeExpansionFactor(40, 4, 0, 0), 0.5, 1e-9);  // above every limit: the last slot
    doc->NestedSizeCount = 3;
    EXPECT_NEAR(doc->TreeExpansionFactor(12, 0, 1, 0), 20.0, 1e-9);   // sub-merchantable: slot 1
    EXPECT_NEAR(doc->TreeExpansionFactor(12, -1, 0, 1), 100.0, 1e-9); // counted: slot 0
    EXPECT_NEAR(doc->TreeExpansionFactor(12, 1, 0, 0), 10.0, 1e-9);   // pulpwood: slot 2
    EXPECT_NEAR(doc->TreeExpansionFactor(12, 2, 0, 0), 10.0 / (0.005454154 * 144), 1e-3);  // slot 3, a point
    EXPECT_NEAR(doc->TreeExpansionFactor(12, 4, 0, 0), 2.0, 1e-9);    // sawlog: slot 5
    EXPECT_NEAR(doc->TreeExpansionFactor(12, 9, 0, 0), 5.0, 1e-9);    // not a product: the plot's own size
}

TEST_F(DocExpansionFactors, DbhLimitClassFromSawlogDown) {
    const std::size_t g = 7;
    doc->CalculatePulpwood[g] = doc->CalculateCsOrTie[g] = doc->CalculatePeeler[g] = doc->CalculateSawlog[g] = 1;
    doc->PulpwoodThresholdDbh[g] = 5;
    doc->CsOrTieThresholdDbh[g] = 8;
    doc->PeelerThresholdDbh[g] = 10;
    doc->SawlogThresholdDbh[g] = 12;
    const std::pair<float, int> cases[] = {{4.9f, 0}, {5.0f, 1}, {9.0f, 2}, {11.0f, 3}, {12.0f, 4}};
    for (const auto& [dbh, expected] : cases) EXPECT_EQ(doc->PlotSizeClass(7, dbh), expected) << dbh;
    doc->CalculateSawlog[g] = 0;
    EXPECT_EQ(doc->PlotSizeClass(7, 30.0f), 3);
    // Groups out of range are group 0.
    doc->CalculatePulpwood[0] = 1;
    doc->PulpwoodThresholdDbh[0] = 1;
    EXPECT_EQ(doc->PlotSizeClass(-3, 2.0f), doc->PlotSizeClass(0, 2.0f));
    EXPECT_EQ(doc->PlotSizeClass(250, 2.0f), doc->PlotSizeClass(0, 2.0f));
}

}  // namespace
