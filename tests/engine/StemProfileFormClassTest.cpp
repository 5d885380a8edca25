// Mesavage and Behre form-class functions and the butt-log taper of the
// special Mesavage rule.
#include <cmath>

#include "tests/engine/StemProfileTestSupport.h"

namespace {

using qvtest::ProfileTree;

class MesavageBehre : public ProfileTree {};

TEST_F(MesavageBehre, MesavageFunctionRunsFromDbhToTheFormClassDiameter)
{
    Tree(94, 16.0f, 70.0f, 80.0f);  // 2.5 % double bark thickness
    const double Di = 16.0 / 1.025;
    EXPECT_NEAR(Dib(4.5f), Di, 1e-4);
    EXPECT_NEAR(Dib(17.0f), Di * 0.8, 1e-4);
    EXPECT_NEAR(Dob(4.5f), 16.0, 1e-4);
    EXPECT_NEAR(calc->ProfileDbhib(), Di, 1e-4);
}

TEST_F(MesavageBehre, MesavageFunctionTopTermDiffersByBark)
{
    Tree(96, 16.0f, 60.0f, 80.0f);  // 7.5 %
    const double Di = 16.0 / 1.075;
    const double x = 59.3;
    const double ib = Di * 0.8 + 0.5656225 - 0.068778 * 16.0 + 0.00027 * 59.5 * 59.5 - 0.00154 * x * x;
    const double ob = Di * 0.8 + 0.5656225 - 0.068778 * 16.0 + 0.00027 * 59.8 * 59.8 - 0.00154 * x * x;
    EXPECT_NEAR(Dib(59.8f), ib, 1e-4);
    EXPECT_NEAR(Dob(59.8f), ob * 1.075, 1e-4);
}

TEST_F(MesavageBehre, MesavageTaperTableWalksTheLogsOfTheTreeHeightBlock)
{
    // Dbh 45 is held to class 18; height 120 to block 4 (columns 10-14).
    Tree(100, 45.0f, 120.0f, 80.0f);
    const double Di = 45.0 / 1.025;
    EXPECT_NEAR(Dib(17.3f), Di * 0.8, 1e-4);
    EXPECT_NEAR(Dib(17.3f + 16.0f + 8.0f), Di * 0.8 - 1.2 - 8.0 * 1.5 / 16.0, 1e-3);

    // Dbh 4.9 is class 0; height 30 is block 0.
    Tree(100, 4.9f, 30.0f, 80.0f);
    const double di = 4.9 / 1.025;
    EXPECT_NEAR(Dib(37.3f), di * 0.8 - 1.0 - 4.0 * 1.0 / 16.0, 1e-3);
    EXPECT_NEAR(Dob(37.3f), (di * 0.8 - 1.25) * 1.025, 1e-3);
    EXPECT_EQ(Dib(1e30f), 0.0f);
    EXPECT_EQ(Dib(INFINITY), 0.0f);
}

TEST_F(MesavageBehre, MesavageTaperTableLogsAboveTheBlockTakeItsLastColumn)
{
    // Class 18, block 4: columns 10-13 for the first four logs (1.2, 1.5,
    // 2.4, 3.5 in), then 5.3 in for every further log.
    Tree(100, 45.0f, 120.0f, 80.0f);
    const double Di = 45.0 / 1.025;
    EXPECT_NEAR(Dib(17.3f + 16.0f * 6 + 8.0f), Di * 0.8 - 8.6 - 2 * 5.3 - 8.0 * 5.3 / 16.0, 1e-3);

    // A wild dbh (a damaged record) still gives an answer at once: the walk
    // up a stem of billions of logs is not taken log by log.
    Tree(100, 1e12f, 120.0f, 80.0f);
    const double h = 1e12f;
    const double logs = std::floor((h - 17.3) / 16.0);
    const double top = 17.3 + 16.0 * logs;
    const double expect = 1e12 / 1.025 * 0.8 - 8.6 - (logs - 4) * 5.3 - (h - top) * 5.3 / 16.0;
    EXPECT_NEAR(Dib(1e12f), expect, expect * 1e-6);
}

TEST_F(MesavageBehre, MesavageTaperTableButtLineUnderConventions2And3)
{
    Tree(100, 18.0f, 80.0f, 80.0f);
    const double Di = 18.0 / 1.025;
    EXPECT_NEAR(Dib(4.5f), Di * (80.0 + 20.0 * 12.8 / 12.799999) / 100.0, 1e-4);
    calc->SpecialConvention = 2;
    EXPECT_NEAR(Dib(0.5f), 18.0, 1e-5);
    EXPECT_NEAR(Dib(17.3f), Di * 0.8, 1e-4);
}

TEST_F(MesavageBehre, BehreHyperbolaDefaultsAndSpeciesCoefficients)
{
    Tree(106, 20.0f, 90.0f, 75.0f);
    const double F = 15.0;
    EXPECT_NEAR(Dob(90.0f), 0.6 * F, 1e-4);
    EXPECT_NEAR(Dob(33.0f), F, 1e-4);
    EXPECT_NEAR(Dob(4.5f), 20.0, 1e-4);
    EXPECT_NEAR(Dib(60.0f), Dob(60.0f) / 1.025, 1e-4);

    calc->BehreTopRatio = 0.5f;
    calc->BehreA = 0.0f;  // not a usable coefficient: the defaults stay
    EXPECT_NEAR(Dob(90.0f), 0.6 * F, 1e-4);
    calc->BehreA = 1.0f;
    EXPECT_NEAR(Dob(90.0f), 0.5 * F, 1e-4);
    const double s = (90.0 - 60.0) / (90.0 - 33.0);
    EXPECT_NEAR(Dob(60.0f), F * (s / (s + 1.0) + 0.5), 1e-4);

    Tree(112, 20.0f, 90.0f, 75.0f);
    EXPECT_NEAR(Dob(17.0f), F, 1e-4);
    EXPECT_NEAR(Dob(90.0f), 0.5 * F, 1e-4);
}

TEST_F(MesavageBehre, BehreFormPointsUnderConvention28)
{
    Tree(112, 20.0f, 90.0f, 75.0f);
    calc->SpecialConvention = 28;
    EXPECT_NEAR(Dob(16.0f), 15.0, 1e-4);
    calc->RecordedPulpwoodHeight = 50.0f;  // the top moves to Hp and the form point back to 17 ft
    EXPECT_NEAR(Dob(17.0f), 15.0, 1e-4);
    EXPECT_NEAR(Dob(50.0f), 7.5, 1e-4);
    Tree(106, 20.0f, 90.0f, 75.0f);
    calc->SpecialConvention = 28;
    EXPECT_NEAR(Dob(32.0f), 15.0, 1e-4);
}

TEST_F(MesavageBehre, BehreTopAtTheFormPointLeavesNoStemAboveIt)
{
    Tree(106, 20.0f, 33.0f, 75.0f);
    EXPECT_EQ(Dob(40.0f), 0.0f);
    EXPECT_EQ(Dib(40.0f), 0.0f);
    EXPECT_NEAR(Dob(20.0f), 20.0 * (75.0 + 25.0 * 13.0 / 28.5) / 100.0, 1e-4);

    // Measured top reported: the top height is the merchantable height.
    Tree(112, 20.0f, 90.0f, 75.0f);
    calc->MeasurementTopOut = 6.0f;
    calc->MerchHeight = 17.0f;
    EXPECT_EQ(Dob(20.0f), 0.0f);
}

TEST_F(MesavageBehre, SpecialMesavageRuleOnConvention25Plots)
{
    Tree(245, 20.0f, 80.0f, 80.0f);
    const float plain = Dib(30.0f);
    Tree(118, 20.0f, 80.0f, 80.0f);
    EXPECT_EQ(Dib(30.0f), plain) << "off convention 25 number 245 is number 118";

    Tree(245, 20.0f, 80.0f, 80.0f);
    calc->PlotSpecialConvention = 25;
    const double Di = 20.0 / 1.0875;
    // Form class 80 on the inside-bark basis is 73.6 outside: held to the 78 column; dbh 20 is column 4.
    const double w0 = 0.269 + 4 * 0.0242, w1 = 0.18 + 4 * 0.01665, w2 = 0.226 + 4 * 0.02073, w3 = 0.215 + 4 * 0.01982;
    EXPECT_NEAR(Dib(0.5f), Di * 0.8 + w3 + w2 + w1 + 5 * w0, 1e-4);
    EXPECT_NEAR(Dib(16.5f), Di * 0.8, 1e-4);
    EXPECT_NEAR(Dib(16.5f + 16.0f + 8.0f), Di * 0.8 - 1.56 - 8.0 * 1.25 / 16.0, 1e-4);
    EXPECT_NEAR(Dob(40.0f), Dib(40.0f) * 1.0875, 1e-4);
    EXPECT_NEAR(calc->ProfileDbhib(), Di, 1e-4);
}

TEST_F(MesavageBehre, ButtLogTaperIncrementHoldsItsColumns)
{
    const double w0 = 0.295, w1 = 0.2015, w2 = 0.2515, w3 = 0.239;  // form class 84, dbh 16
    EXPECT_NEAR(ButtLogTaperIncrement(10.0f, 86.0f, 0.5f), w3 + w2 + w1 + 5 * w0, 1e-5);
    EXPECT_NEAR(ButtLogTaperIncrement(16.0f, 84.0f, 0.0f), w3 + w2 + w1 + 5 * w0, 1e-5);
    EXPECT_NEAR(ButtLogTaperIncrement(16.0f, 84.0f, 16.5f), 0.0, 1e-6);
    EXPECT_NEAR(ButtLogTaperIncrement(16.0f, 84.0f, 15.5f), w3 / 2.0, 1e-6);
    EXPECT_NEAR(ButtLogTaperIncrement(16.0f, 84.0f, 11.5f), w3 + w2 + w1 / 2.0, 1e-6);
    // Dbh 60 is held to the last column (dbh 50).
    EXPECT_NEAR(ButtLogTaperIncrement(60.0f, 78.0f, 14.5f), 0.215 + 34 * 0.01982, 1e-5);
    EXPECT_TRUE(std::isfinite(ButtLogTaperIncrement(NAN, NAN, NAN)));
}

TEST_F(MesavageBehre, MesavageFunctionsOfTheSpeciesRowFollowItsBarkPercent)
{
    Tree(119, 16.0f, 70.0f, 80.0f);
    calc->BarkPercent = 12.0f;
    EXPECT_NEAR(Dob(30.0f), Dib(30.0f) * 1.12, 1e-4);
    calc->BarkPercent = -1.0f;
    EXPECT_NEAR(Dob(30.0f), Dib(30.0f) * 1.0875, 1e-4);
}

}  // namespace
