#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/StandTallies.h"
#include "engine/compilation/StratumCompilation.h"
#include "engine/profiles/UserProfiles.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/engine/OnePlotDocument.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// A stem whose diameters are known in closed form: user profile form 21 with
// exponent 1 is a cone above breast height, d(h) = S (H - h) / (H - 4.5),
// with S the dbh outside bark and 0.9 dbh inside bark.
constexpr double kDbh = 20.0;
constexpr double kInsideRatio = 0.9;

double ConeDiameter(double s, double totalHeight, double h)
{
    return s * (totalHeight - h) / (totalHeight - 4.5);
}

// International 1/4-inch rule: 4-foot sections, each 0.22 d^2 - 0.71 d board
// feet at its small-end diameter d (a shorter last section pro rata), less
// 9.5 % for the quarter-inch kerf.
double InternationalQuarterInch(double totalHeight, double bottom, double length)
{
    double sum = 0.0;
    for (double done = 0.0; done < length - 1e-6; done += 4.0) {
        const double piece = std::min(4.0, length - done);
        const double d = ConeDiameter(kInsideRatio * kDbh, totalHeight, bottom + done + piece);
        sum += (0.22 * d * d - 0.71 * d) * piece / 4.0;
    }
    return 0.905 * sum;
}

// Cubic feet of a frustum of a cone with end diameters d1, d2 (inches).
double FrustumCubicFeet(double d1, double d2, double length)
{
    return 3.14159265358979 / (4.0 * 144.0) * length * (d1 * d1 + d1 * d2 + d2 * d2) / 3.0;
}

// One 20-inch sawlog tree on a 0.2-acre plot, 58.5 ft to an 8-inch top,
// bucked into 16-ft logs from a 1-ft stump to a 10-inch sawlog top (outside
// bark). By hand: 20 (H - 58.5) / (H - 4.5) = 8 gives H = 94.5 ft; the
// sawlog top is where 20 (H - h) / (H - 4.5) = 10, at h = 49.5 ft.
TEST(CompiledVolumes, ConeStemLogsMatchThePublishedLogRules)
{
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter presenter;
    const int savedRunMode = RunMode;
    RunMode = 1;
    const UserProfileRow savedRow = UserProfileTable[0];
    UserProfileRow& row = UserProfileTable[0];
    row = UserProfileRow{};
    row.UserProfileFormNumber = 21;
    row.UserOutsideBarkCoefficients[0] = 1.0;
    row.UserInsideBarkCoefficients[0] = 1.0;
    row.UserInsideBarkDbhLine[1] = kInsideRatio;

    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    const std::size_t g = 5;
    doc->SpeciesCodes[0] = "LP";
    doc->SpeciesGroup[0] = static_cast<std::uint16_t>(g);
    doc->SpeciesFunction[0] = 1000;  // user profile row 0
    doc->GroupNames[g] = "Pines";
    doc->CruiseType = 0;
    doc->TractArea = 10.0;
    doc->CubicVolumeRule = 4;        // frustum of a cone
    doc->ScribnerApproximation = 0;  // Bruce
    doc->CalculatePulpwood[g] = doc->CalculateCsOrTie[g] = doc->CalculatePeeler[g] = doc->CalculateSawlog[g] = 1;
    doc->PulpwoodThresholdDbh[g] = 5.0f;
    doc->CsOrTieThresholdDbh[g] = doc->PeelerThresholdDbh[g] = 99.0f;
    doc->SawlogThresholdDbh[g] = 10.0f;
    doc->SawlogMinTopDiameter[g] = 10.0f;
    doc->SawlogLogLength[g] = 16.0f;
    doc->SawlogMaxEndDiameter[g] = 99.0f;
    doc->StumpHeight[g] = 1.0f;
    doc->HeightRecordTopDiameter[g] = 8.0f;
    for (std::size_t p = 0; p < 4; ++p) {
        doc->ProductStumpHeight[p][g] = 1.0f;
        doc->ProductTopLimits[p][g] = 4.0f;
    }

    qvtest::BeginOnePlot(*doc, 0.2);
    doc->TreeSpecies[0] = "LP";
    doc->TreeDbh[0] = static_cast<float>(kDbh);
    doc->TreeMerchHeight[0] = 58.5f;
    doc->TreeCount[0] = 1;
    ASSERT_TRUE(qvtest::StoreOnePlot(*doc));

    auto calc = std::make_unique<CCruiseCalc>();
    int errors = 0;
    std::FILE* file = std::tmpfile();
    CompileStratum(*doc, *calc, file, &errors, 0);
    std::fclose(file);
    UserProfileTable[0] = savedRow;
    RunMode = savedRunMode;

    // The total height is solved to the 8-inch top; the solver stops within
    // a tenth of an inch of it.
    const double H = calc->TotalHeight;
    ASSERT_NEAR(H, 94.5, 0.25);
    ASSERT_EQ(calc->ProductCategory, 4);
    const double tpa = 5.0;  // one tree on 0.2 acre

    // Sawlogs in order above the stump (the stump piece is not a log). The
    // section is cut into 16-ft logs; a leftover under 8 ft joins the last
    // log, with its volumes by the rules at its own small end.
    std::vector<const TreeLogDataDistribution*> logs;
    double sectionLength = 0.0;
    for (const auto& log : calc->TreeLogs)
        if (log.ProductClass >= 1 && log.ProductClass <= 11) {
            logs.push_back(&log);
            sectionLength += log.Length / tpa;  // the tally leaves logs per acre
        }
    const double sectionTop = 1.0 + sectionLength;
    // The sawlog section ends at the 10-inch top outside bark.
    EXPECT_NEAR(ConeDiameter(kDbh, H, sectionTop), 10.0, 0.15);
    const int fullLogs = static_cast<int>(std::floor(sectionLength / 16.0 + 1e-9));
    const double leftover = sectionLength - 16.0 * fullLogs;
    ASSERT_EQ(fullLogs, 3);
    ASSERT_GT(leftover, 0.0);
    ASSERT_LT(leftover, 8.0);
    ASSERT_EQ(logs.size(), 3u);

    struct Volumes {
        double doyle = 0, scribner = 0, intl = 0;
    };
    // Doyle (D - 4)^2 L / 16 and Scribner by Bruce's formula
    // (0.79 D^2 - 2 D - 4) L / 16, both at the small-end diameter D.
    auto piece = [&](double bottom, double length) {
        const double d = ConeDiameter(kInsideRatio * kDbh, H, bottom + length);
        Volumes v;
        v.doyle = (d - 4.0) * (d - 4.0) * length / 16.0;
        v.scribner = (0.79 * d * d - 2.0 * d - 4.0) * length / 16.0;
        v.intl = InternationalQuarterInch(H, bottom, length);
        return v;
    };
    Volumes total;
    for (int k = 0; k < fullLogs; ++k) {
        const TreeLogDataDistribution& log = *logs[static_cast<std::size_t>(k)];
        const double bottom = 1.0 + 16.0 * k;
        Volumes v = piece(bottom, 16.0);
        double length = 16.0, cubic = -1.0;
        if (k == fullLogs - 1) {
            const Volumes top = piece(bottom + 16.0, leftover);
            v.doyle += top.doyle;
            v.scribner += top.scribner;
            v.intl += top.intl;
            length += leftover;
        }
        // Above breast height the stem is a true cone: the frustum volume is
        // exact whatever the sections.
        if (bottom >= 4.5)
            cubic = FrustumCubicFeet(ConeDiameter(kInsideRatio * kDbh, H, bottom),
                                     ConeDiameter(kInsideRatio * kDbh, H, bottom + length), length);
        EXPECT_NEAR(log.Length / tpa, length, 1e-4) << k;
        EXPECT_NEAR(log.TopDib, ConeDiameter(kInsideRatio * kDbh, H, bottom + length), 1e-3) << k;
        EXPECT_NEAR(log.Doyle / tpa, v.doyle, 1e-3 * v.doyle) << k;
        EXPECT_NEAR(log.Scribner / tpa, v.scribner, 1e-3 * v.scribner) << k;
        EXPECT_NEAR(log.International / tpa, v.intl, 1e-3 * v.intl) << k;
        if (cubic > 0.0) {
            EXPECT_NEAR(log.SawCubicIb / tpa, cubic, 1e-3 * cubic) << k;
        }
        total.doyle += v.doyle;
        total.scribner += v.scribner;
        total.intl += v.intl;
    }
    const double doyle = total.doyle, intl = total.intl, scribner = total.scribner;

    // The stratum's per-acre means: one plot, so the plot's own values.
    const StandTallyTables& t = *calc->Tally;
    EXPECT_NEAR(t.StratumMeans[kAllProducts][NumberOfTrees], tpa, 1e-9);
    EXPECT_NEAR(t.StratumMeans[kAllProducts][BasalArea], tpa * 0.005454154 * kDbh * kDbh, 1e-6);
    EXPECT_NEAR(t.StratumMeans[3][Doyle], tpa * doyle, 1e-3 * tpa * doyle);
    EXPECT_NEAR(t.StratumMeans[3][International], tpa * intl, 1e-3 * tpa * intl);
    EXPECT_NEAR(t.StratumMeans[3][Scribner], tpa * scribner, 1e-3 * tpa * scribner);
}

}  // namespace
