// Standard bucking of small trees whose pieces are worked out by hand on a
// straight-tapered stem: dib(h) = 14 - 0.2 h, dob = dib + 1 (dbh 14.1 in,
// tip at 70 ft inside bark, 75 ft outside).
#include "engine/merchandizing/Bucking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/CruiseCalc.h"
#include "engine/profiles/StemProfile.h"
#include "tests/engine/StemTestSupport.h"

namespace {

using qvtest::LinearTaperStem;

double Dib(double h) { return 14.0 - 0.2 * h; }
double Dob(double h) { return 15.0 - 0.2 * h; }
double Doyle(double d, double l) { return (d - 4) * (d - 4) * l / 16; }
// Exact volume of a cone frustum (cubic feet) between two heights of the
// outside-bark stem.
double FrustumOb(double a, double b) {
    const double d1 = Dob(a), d2 = Dob(b);
    return 3.141592653589793 / 4.0 / 144.0 * (b - a) * (d1 * d1 + d1 * d2 + d2 * d2) / 3.0;
}

struct StandardBucking : ::testing::Test {
    std::unique_ptr<CCruiseCalc> owner = std::make_unique<CCruiseCalc>();
    CCruiseCalc& c = *owner;
    LinearTaperStem stem{14.0f, 0.2f, 1.0f};
    std::vector<std::uint16_t> defectTable = std::vector<std::uint16_t>(125, 0);

    void SetUp() override {
        c.StemOverride = &stem;
        c.Dbh = 14.1f;
        c.TotalHeight = 75.0f;
        c.ProfileEquationNumber = 0;
        for (int k = 0; k < 4; ++k) {
            c.ProductEnabled[k] = 1;
            c.ProductPulpwoodTop[k] = 4.0f;
            c.ProductMaxMerchLength[k] = 9999.0f;
            c.ProductMaxEndDiameter[k] = 9999.9f;
        }
        const float thresholds[4] = {5, 9, 11, 13};
        std::copy(thresholds, thresholds + 4, c.ProductThresholdDbh);
        const float tops[4] = {12, 8, 6, 4};  // large, medium, small, pulpwood
        std::copy(tops, tops + 4, c.ProductTopDiameter);
        const float nominal[4] = {16, 16, 16, 8};
        std::copy(nominal, nominal + 4, c.ProductNominalLogLength);
        c.ProductMinLogLength[0] = 4.0f;
        c.StumpHeightUsed = 1.0f;
        c.PulpwoodInTopsOptions[2] = 1;
        c.MinTopPulpwoodPiece = 8.0f;
        c.DefectOptions = 1 | 2;
        defectTable[1] = 1 | 2 | 4 | 8 | 16;
        c.DefaultDefectTable = &defectTable;
        SetCategory(3);
    }
    void SetCategory(int category) {
        c.ProductCategory = category;
        c.SetProductLimits(c.ProductTopDiameter[3], c.ProductTopDiameter[2], c.ProductTopDiameter[1],
                           c.ProductTopDiameter[0]);
        c.MaxMerchLength = 9999.0f;
        c.MinLogLength = 8.0f;
        c.LengthStepCode = 0;
    }
    void Heights(float hm, float hs, float hp) {
        c.MerchHeight = hm;
        c.SawlogHeight = hs;
        c.PulpwoodHeight = hp;
    }
};

TEST_F(StandardBucking, SetProductLimitsByCategory) {
    EXPECT_EQ(c.SawlogTop, 8.0f);
    EXPECT_EQ(c.PulpwoodTop, 4.0f);
    EXPECT_EQ(c.NominalLogLength, 16.0f);
    EXPECT_EQ(c.HasSawlogSection, 1);
    c.ProductNominalLogLength[0] = 20;  // large sawlog entry comes first
    SetCategory(4);
    EXPECT_EQ(c.SawlogTop, 12.0f);
    EXPECT_EQ(c.NominalLogLength, 20.0f);
    SetCategory(1);
    EXPECT_EQ(c.SawlogTop, 9999.9f);
    EXPECT_EQ(c.NominalLogLength, 8.0f);
    EXPECT_EQ(c.HasSawlogSection, 0);
    SetCategory(5);
    EXPECT_EQ(c.PulpwoodTop, 9999.9f);
    EXPECT_EQ(c.HasSawlogSection, 0);
}

TEST_F(StandardBucking, SawlogTreeWithTopPulpwood) {
    // Sawlog height 34 (dob 8.2), merchantable height 50 (dob 5).
    Heights(50, 34, 0);
    c.BuckStandard(0);
    ASSERT_EQ(c.TreeLogs.size(), 4u);
    const auto& stump = c.TreeLogs[0];
    EXPECT_EQ(stump.ProductClass, 102);
    EXPECT_EQ(stump.GradeCode, -1);
    EXPECT_EQ(stump.Trim, 1.0);
    EXPECT_EQ(stump.Length, 0.0);
    EXPECT_FLOAT_EQ(stump.ButtDob, 14.8f);
    // 33 ft: logs of 16 and 16, the last foot joins the second log.
    EXPECT_EQ(c.TreeLogs[1].Length, 16.0);
    EXPECT_EQ(c.TreeLogs[2].Length, 17.0);
    EXPECT_EQ(c.TreeLogs[1].ProductClass, 1);
    EXPECT_EQ(c.TreeLogs[1].SegmentNumber, 1);
    EXPECT_NEAR(c.TreeDoyle, Doyle(Dib(17), 16) + Doyle(Dib(33), 16) + Doyle(Dib(34), 1), 1e-5);
    // The top pulpwood piece, 34 to 50 ft.
    const auto& top = c.TreeLogs[3];
    EXPECT_EQ(top.ProductClass, 0);
    EXPECT_EQ(top.GradeCode, 1);
    EXPECT_EQ(top.SegmentNumber, 2);
    EXPECT_EQ(top.Length, 16.0);
    EXPECT_FLOAT_EQ(top.TopDob, 5.0f);
    EXPECT_EQ(c.BuckedSawlogHeight, 34.0f);
    EXPECT_EQ(c.BuckedPulpwoodHeight, 50.0f);
    EXPECT_EQ(c.BuckedMerchHeight, 50.0f);
    EXPECT_EQ(c.TreeSawLength, 33.0);
    EXPECT_EQ(c.TreePulpLength, 16.0);
    // Volumes against the exact cone frustum (4-ft Smalian sections are
    // within a fraction of a percent on a straight taper).
    EXPECT_NEAR(c.TreeSawCubicOb, FrustumOb(1, 34), FrustumOb(1, 34) * 0.005);
    EXPECT_NEAR(c.TreePulpCubicOb, FrustumOb(34, 50), FrustumOb(34, 50) * 0.005);
    EXPECT_NEAR(top.PulpCubicOb, c.TreePulpCubicOb, 1e-12);
    EXPECT_NEAR(c.TreeTotalCubicOb, FrustumOb(1, 75), FrustumOb(1, 75) * 0.005);
    EXPECT_TRUE(c.LastErrorText.empty());
}

TEST_F(StandardBucking, ShortTopPieceIsRecordedButNotMerchantable) {
    Heights(50, 34, 0);
    c.MinTopPulpwoodPiece = 20.0f;
    c.BuckStandard(0);
    ASSERT_EQ(c.TreeLogs.size(), 4u);
    EXPECT_EQ(c.TreeLogs[3].ProductClass, 100);
    EXPECT_EQ(c.TreeLogs[3].GradeCode, 2);
    EXPECT_GT(c.TreeLogs[3].PulpCubicOb, 0.0);
    EXPECT_EQ(c.TreePulpCubicOb, 0.0);
    EXPECT_EQ(c.TreePulpLength, 0.0);
    EXPECT_EQ(c.BuckedPulpwoodHeight, 34.0f);
    // The topwood still counts from the sawlog top to the tip.
    EXPECT_NEAR(c.TreeTotalCubicOb, FrustumOb(1, 75), FrustumOb(1, 75) * 0.005);
}

TEST_F(StandardBucking, TooSmallTreesGetNoPieces) {
    struct Case { float dbh, hm; size_t pieces; };
    for (const Case k : {Case{14.1f, 7.0f, 2}, Case{14.1f, 6.99f, 0}, Case{4.9f, 50.0f, 0}}) {
        SetCategory(3);
        c.Dbh = k.dbh;
        Heights(k.hm, 0, 0);
        c.BuckStandard(0);
        EXPECT_EQ(c.TreeLogs.size(), k.pieces) << k.dbh << "/" << k.hm;
    }
}

TEST_F(StandardBucking, ShortSawlogIsRedirectedOrReported) {
    // 9 ft of sawlog against a 10-ft minimum.
    Heights(10, 0, 0);
    c.MinLogLength = 10.0f;
    c.RedirectShortSawlog = 1;
    c.BuckStandard(0);
    EXPECT_EQ(c.ProductCategory, 1);
    ASSERT_EQ(c.TreeLogs.size(), 2u);
    EXPECT_EQ(c.TreeLogs[1].ProductClass, 0);
    EXPECT_EQ(c.TreeLogs[1].Length, 9.0);
    EXPECT_EQ(c.TreeLogs[1].ProductCategory, 1);
    EXPECT_TRUE(c.LastErrorText.empty());
    // Not redirected: a message, no logs, a top pulpwood piece from the
    // bottom of the stem.
    SetCategory(3);
    Heights(10, 0, 0);
    c.MinLogLength = 10.0f;
    c.RedirectShortSawlog = 0;
    c.BuckStandard(0);
    EXPECT_EQ(c.ProductCategory, 3);
    EXPECT_EQ(c.LastErrorText.rfind("Could not calculate sawlog volume. Merchantable length less than required minimum.", 0),
              0u);
    ASSERT_EQ(c.TreeLogs.size(), 2u);
    EXPECT_EQ(c.TreeLogs[1].ProductClass, 0);
    EXPECT_FLOAT_EQ(c.TreeLogs[1].ButtDob, 14.8f);
    EXPECT_EQ(c.TreeSawCubicOb, 0.0);
}

TEST_F(StandardBucking, ButtThickerThanTheMaximumEndDiameter) {
    Heights(50, 34, 0);
    c.MaxEndDiameter = 12.0f;  // dob 12 at 15 ft
    c.BuckStandard(0);
    ASSERT_GE(c.TreeLogs.size(), 2u);
    EXPECT_NEAR(c.TreeLogs[1].ButtDob, 12.0, 0.11);
    const double start = (15.0 - c.TreeLogs[1].ButtDob) / 0.2;
    EXPECT_NEAR(c.TreeTotalCubicOb, FrustumOb(start, 75), FrustumOb(start, 75) * 0.005);
    // Thicker than the maximum all the way up: the stump piece alone.
    SetCategory(3);
    Heights(50, 34, 0);
    c.MaxEndDiameter = 4.0f;
    c.BuckStandard(0);
    EXPECT_EQ(c.TreeLogs.size(), 1u);
}

TEST_F(StandardBucking, LengthStepShortensTheSection) {
    // Small-sawlog top 6 in: dob(38) = 7.4 reaches it, so the section is
    // 1-38 ft, 37 ft, stepped down to 32 by 8-ft steps.
    SetCategory(2);
    Heights(38, 0, 0);
    c.LengthStepCode = 2;
    c.PulpwoodInTopsOptions[2] = 0;
    c.BuckStandard(0);
    ASSERT_EQ(c.TreeLogs.size(), 3u);
    EXPECT_EQ(c.TreeLogs[1].Length, 16.0);
    EXPECT_EQ(c.TreeLogs[2].Length, 16.0);
    EXPECT_EQ(c.BuckedSawlogHeight, 33.0f);
}

TEST_F(StandardBucking, HeightsOnlyCutsNothing) {
    Heights(50, 34, 0);
    c.BuckStandard(1);
    ASSERT_EQ(c.TreeLogs.size(), 2u);  // stump and top piece, no logs
    EXPECT_EQ(c.TreeLogs[1].PulpCubicOb, 0.0);
    EXPECT_EQ(c.TreeSawCubicOb + c.TreePulpCubicOb + c.TreeTotalCubicOb, 0.0);
    EXPECT_EQ(c.BuckedSawlogHeight, 34.0f);
    EXPECT_EQ(c.BuckedPulpwoodHeight, 50.0f);
}

TEST_F(StandardBucking, NonPositiveNominalLengthGivesNoLogsAndAMessage) {
    Heights(50, 34, 0);
    c.NominalLogLength = 0.0f;
    c.BuckStandard(0);
    for (const auto& r : c.TreeLogs) EXPECT_NE(r.ProductClass, 1);
    EXPECT_EQ(c.TreeSawCubicOb, 0.0);
    EXPECT_NE(c.LastErrorText.find("Nominal log length"), std::string::npos);
}

TEST_F(StandardBucking, ConventionSevenChoosesTheCutterByGroup) {
    c.SpecialConvention = 7;
    Heights(50, 34, 0);
    c.TreeGroup = 1;  // never in the fixed scheme: length table
    c.BuckStandard(0);
    EXPECT_EQ(c.TreeLogs.at(1).PieceKind, 1);
    SetCategory(4);
    c.TreeGroup = 0;  // group 0, category 4: nominal length
    Heights(50, 0, 0);
    c.BuckStandard(0);
    EXPECT_EQ(c.TreeLogs.at(1).PieceKind, 0);
    EXPECT_TRUE(IsGroupProductCategory(0, 4, -1));
    EXPECT_FALSE(IsGroupProductCategory(0, 3, -1));
    EXPECT_TRUE(IsGroupProductCategory(0, 3, 4));
    EXPECT_FALSE(IsGroupProductCategory(13, 3, -1));
    EXPECT_TRUE(IsGroupProductCategory(20, 3, -1));
    EXPECT_FALSE(IsGroupProductCategory(20, 1, 3));
}

TEST_F(StandardBucking, TrimKeptForTheTopPulpwood) {
    // Convention 3 cuts the 33-ft section by the table: 32 (16 16), 1 ft of
    // leftover trim.
    c.SpecialConvention = 3;
    Heights(50, 34, 0);
    c.TrimDisposition = 1;
    c.BuckStandard(0);
    EXPECT_EQ(c.TreePulpLength, 1.0 + 16.0);
    EXPECT_NEAR(c.TreePulpCubicOb, FrustumOb(33, 50), FrustumOb(33, 50) * 0.005);
    // Scrapped: only the top piece.
    SetCategory(3);
    Heights(50, 34, 0);
    c.TrimDisposition = 0;
    c.BuckStandard(0);
    EXPECT_EQ(c.TreePulpLength, 16.0);
    // Kept in the sawlog.
    SetCategory(3);
    Heights(50, 34, 0);
    c.TrimDisposition = 2;
    c.BuckStandard(0);
    EXPECT_EQ(c.TreeSawLength, 33.0);
    EXPECT_NEAR(c.TreeSawCubicOb, FrustumOb(1, 34), FrustumOb(1, 34) * 0.005);
}

TEST_F(StandardBucking, DefectIsTakenOnce) {
    // A pulpwood tree, 20 % defect: its pulpwood keeps 80 %, whichever way it
    // is bucked.
    c.DefectPercent = 20;
    SetCategory(1);
    Heights(50, 0, 0);
    c.BuckStandard(0);
    ASSERT_EQ(c.TreeLogs.size(), 2u);
    EXPECT_NEAR(c.TreePulpCubicOb, 0.8 * FrustumOb(1, 50), 0.8 * FrustumOb(1, 50) * 0.005);
    EXPECT_NEAR(c.TreePulpCubicObDefect, 0.2 * FrustumOb(1, 50), 0.2 * FrustumOb(1, 50) * 0.005);
    // Recorded pulpwood heights: the pulpwood section is cut into logs and
    // deducted in the section step; the top step must not deduct it again.
    SetCategory(1);
    c.PulpwoodHeightsUsable = 1;
    Heights(50, 0, 0);
    c.BuckStandard(0);
    double gross = 0, net = 0;
    for (size_t j = 1; j < c.TreeLogs.size(); ++j) {
        net += c.TreeLogs[j].PulpCubicOb;
        gross += c.TreeLogs[j].PulpCubicOb + c.TreeLogs[j].PulpCubicObDefect;
    }
    EXPECT_NEAR(net, 0.8 * gross, 1e-9);
    EXPECT_NEAR(c.TreeSawCubicOb + c.TreePulpCubicOb, net, 1e-9);
    // A sawlog tree: the logs lose 20 % of their board feet.
    SetCategory(3);
    c.PulpwoodHeightsUsable = 0;
    Heights(50, 34, 0);
    c.BuckStandard(0);
    const double grossDoyle = Doyle(Dib(17), 16) + Doyle(Dib(33), 16) + Doyle(Dib(34), 1);
    EXPECT_NEAR(c.TreeDoyle, 0.8 * grossDoyle, 1e-5);
    EXPECT_NEAR(c.TreeDoyleDefect, 0.2 * grossDoyle, 1e-5);
}

// A sawlog tree on a volume-function (Mesavage and Behre) profile is bucked
// on its recorded heights, and its top on the fallback profile. The stem here
// is a cone whose inside-bark diameter is 0.9 of the outside one, so a volume
// taken from the profile's own inside-bark diameters is 0.81 of the
// outside-bark volume, and one taken by a bark factor f is f squared of it.
TEST_F(StandardBucking, VolumeFunctionProfileTakesTheBarkFactorOnlyForATopKeptAsPulpwood) {
    qvtest::ConeStem cone(c);
    c.StemOverride = &cone;
    c.MinTopPulpwoodPiece = 4.0f;

    const int profile = 94;
    ASSERT_TRUE(IsVolumeFunctionProfile(profile));
    c.ProfileEquationNumber = profile;
    const float r = BarkRatioTable[c.ProfileSpeciesIndex()];
    const double f = 1.0 / (1.0 + r);

    for (const int tops : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "pulpwood in tops " << tops);
        c.ProfileEquationNumber = profile;
        c.Dbh = 16.0f;
        c.TotalHeight = 80.0f;
        c.ProfileHeight = 70.0f;
        SetCategory(3);
        Heights(40, 32, 0);
        c.PulpwoodInTopsOptions[0] = static_cast<unsigned short>(tops);
        c.BuckStandard(0);

        EXPECT_EQ(c.PulpwoodInTops, tops);
        EXPECT_EQ(c.BuckedSawlogHeight, 33.0f);  // recorded above the stump
        // The profile and heights are the tree's own again.
        EXPECT_EQ(c.ProfileEquationNumber, profile);
        EXPECT_EQ(c.TotalHeight, 80.0f);
        EXPECT_EQ(c.ProfileHeight, 70.0f);
        EXPECT_NEAR(c.TreeSawCubicIb, 0.81 * c.TreeSawCubicOb, 1e-6 * c.TreeSawCubicOb);
        const double topOb = c.TreeTotalCubicOb - c.TreeSawCubicOb;
        const double topIb = c.TreeTotalCubicIb - c.TreeSawCubicIb;
        ASSERT_GT(topOb, 1.0);
        if (tops == 1) {
            // The top piece and the topwood above it by the bark factor.
            ASSERT_EQ(c.TreeLogs.back().ProductClass, 0);
            EXPECT_NEAR(c.TreeLogs.back().PulpCubicIb, f * f * c.TreeLogs.back().PulpCubicOb, 1e-4);
            EXPECT_NEAR(topIb, f * f * topOb, 1e-4);
        } else {
            // No top piece; the topwood inside bark is the profile's.
            EXPECT_NE(c.TreeLogs.back().ProductClass, 0);
            EXPECT_EQ(c.TreePulpCubicOb, 0.0);
            EXPECT_NEAR(topIb, 0.81 * topOb, 1e-4);
        }
    }

    // The heights-only pass keeps the solved total height for a tree whose
    // total height was not recorded.
    c.ProfileEquationNumber = profile;
    c.TotalHeight = 80.0f;
    c.RecordedTotalHeight = 0.0f;
    SetCategory(3);
    Heights(40, 32, 0);
    c.BuckStandard(1);
    EXPECT_NEAR(c.RecordedTotalHeight, 80.0f, 0.6f);
    EXPECT_EQ(c.TotalHeight, 80.0f);
    EXPECT_EQ(c.ProfileEquationNumber, profile);
}

TEST(SawlogTrim, EachDispositionMovesKeepsOrScrapsTheTrim) {
    struct Case {
        int disposition, pulpwoodInTops;
        double logOb, trimOb, logLength, trimLength;  // after settling
    };
    // Logs 10 cubic feet and 32 ft; trim 1 cubic foot and 1 ft.
    const Case cases[] = {
        {0, 1, 10, 0, 32, 0},  // scrapped
        {1, 1, 10, 1, 32, 1},  // kept apart as top pulpwood
        {2, 1, 11, 0, 33, 0},  // moved into the logs
        {3, 1, 11, 1, 33, 1},  // both
        {7, 1, 10, 0, 32, 0},  // unknown values scrap it
        {1, 0, 10, 0, 32, 0},  // no pulpwood in tops: nothing kept apart
        {3, 0, 11, 0, 33, 0},
    };
    for (const Case& c : cases) {
        double logOb = 10, logIb = 9, logLength = 32, trimOb = 1, trimIb = 0.5, trimLength = 1;
        SettleSawlogTrim(c.disposition, c.pulpwoodInTops, logOb, logIb, logLength, trimOb, trimIb, trimLength);
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << ", tops " << c.pulpwoodInTops);
        EXPECT_EQ(logOb, c.logOb);
        EXPECT_EQ(logIb, c.logOb == 11 ? 9.5 : 9.0);
        EXPECT_EQ(logLength, c.logLength);
        EXPECT_EQ(trimOb, c.trimOb);
        EXPECT_EQ(trimIb, c.trimOb == 1 ? 0.5 : 0.0);
        EXPECT_EQ(trimLength, c.trimLength);
    }
}

}  // namespace
