// The stem diameters, bucked pieces and volumes must stay the same to the
// bit however the profile is evaluated (constants kept per tree, diameters
// remembered by height). The fingerprints below were taken from the
// straightforward evaluation; a change in any bit of any figure changes
// them. A failing case prints the fingerprint it found.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/TreeSegmentString.h"
#include "engine/CruiseCalc.h"
#include "engine/merchandizing/LogRules.h"
#include "engine/profiles/StemProfile.h"

namespace {

// FNV-1a over the bits of every figure added.
class Fingerprint {
public:
    void Add(double v) { AddBytes(&v, sizeof v); }
    void Add(float v) { AddBytes(&v, sizeof v); }
    void Add(std::size_t v) { AddBytes(&v, sizeof v); }
    std::uint64_t Value() const { return h_; }

private:
    void AddBytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 1099511628211ull;
        }
    }
    std::uint64_t h_ = 1469598103934665603ull;
};

std::string Hex(std::uint64_t v)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

struct StemTree {
    float dbh, totalHeight, formClass;
};

constexpr StemTree kStemTrees[] = {{18.0f, 90.0f, 80.0f}, {6.3f, 31.7f, 72.0f}, {27.9f, 121.3f, 84.5f}};
constexpr float kHeights[] = {0.0f, 0.5f, 1.0f, 2.7f, 4.5f, 9.1f, 17.3f, 21.0f, 33.3f, 48.2f, 66.6f, 85.0f, 89.9f, 90.0f};

// Every built-in function number along three stems, each height asked twice
// and the trees taken in turn, so that a diameter remembered from another
// tree would show.
TEST(ProfileIdentity, EveryBuiltInNumberAlongTheStem)
{
    auto calc = std::make_unique<CCruiseCalc>();
    Fingerprint all;
    for (int n = 0; n < kBuiltInProfileCount; ++n) {
        for (int round = 0; round < 2; ++round) {
            for (const StemTree& t : kStemTrees) {
                CCruiseCalc& c = *calc;
                c.ProfileEquationNumber = n;
                c.Dbh = t.dbh;
                c.TotalHeight = t.totalHeight;
                c.ProfileHeight = t.totalHeight * 0.6f;
                c.MerchHeight = t.totalHeight * 0.6f;
                c.FormClass = t.formClass;
                c.MerchTop = 4.0f;
                c.MeasurementTopOut = -1.0f;
                c.RefreshBarkRatioRow100();
                for (const float h : kHeights) {
                    all.Add(c.ProfileDob(h));
                    all.Add(c.ProfileDib(h));
                    all.Add(c.ProfileDob(h));
                }
                all.Add(c.ProfileDbhib());
            }
        }
    }
    EXPECT_EQ(Hex(all.Value()), "0x822056dc56b5d973");
}

// The arctangent numbers (both bark forms) along the stem, each height asked
// inside bark first, outside bark first, or on one side only: every order
// gives each side's own routine to the bit.
TEST(ProfileIdentity, ArctangentSidesInAnyOrderGiveTheirRoutines)
{
    enum Order { InsideFirst, OutsideFirst, OneSideOnly };
    for (int n = 0; n <= 10; ++n) {
        const bool powerBark = n >= 9;
        const int row = powerBark ? n - 9 : n;
        for (const Order order : {InsideFirst, OutsideFirst, OneSideOnly}) {
            for (const StemTree& t : kStemTrees) {
                SCOPED_TRACE(testing::Message() << "number " << n << " order " << order << " dbh " << t.dbh);
                auto kept = std::make_unique<CCruiseCalc>();
                auto straight = std::make_unique<CCruiseCalc>();
                for (CCruiseCalc* c : {kept.get(), straight.get()}) {
                    c->ProfileEquationNumber = n;
                    c->Dbh = t.dbh;
                    c->TotalHeight = c->ProfileHeight = t.totalHeight;
                    c->FormClass = t.formClass;
                }
                for (const float h : kHeights) {
                    const float ob = powerBark ? straight->ArctangentPowerBarkDob(row, h) : straight->ArctangentDob(row, h);
                    const float ib = powerBark ? straight->ArctangentPowerBarkDib(row, h) : straight->ArctangentDib(row, h);
                    switch (order) {
                    case InsideFirst:
                        EXPECT_EQ(kept->ProfileDib(h), ib) << h;
                        EXPECT_EQ(kept->ProfileDob(h), ob) << h;
                        break;
                    case OutsideFirst:
                        EXPECT_EQ(kept->ProfileDob(h), ob) << h;
                        EXPECT_EQ(kept->ProfileDib(h), ib) << h;
                        break;
                    case OneSideOnly:
                        EXPECT_EQ(kept->ProfileDob(h), ob) << h;
                        break;
                    }
                }
                if (order == OneSideOnly) {
                    for (const float h : kHeights) {
                        EXPECT_EQ(kept->ProfileDib(h), powerBark ? straight->ArctangentPowerBarkDib(row, h)
                                                                  : straight->ArctangentDib(row, h))
                            << h;
                    }
                }
            }
        }
    }
}

struct BuckedTree {
    int number;
    float dbh, merchHeight, totalHeight;
    int category;
    int metric;
    bool graded;
};

constexpr BuckedTree kBuckedTrees[] = {
    {3, 18.0f, 64.0f, 90.0f, 4, 0, false},   {3, 8.0f, 40.0f, 55.0f, 1, 0, false},
    {0, 13.3f, 47.0f, 71.3f, 3, 0, false},   {9, 21.7f, 70.1f, 101.0f, 4, 0, false},
    {10, 11.1f, 36.6f, 60.2f, 2, 0, false},  {30, 16.2f, 52.0f, 83.0f, 4, 0, false},
    {85, 14.0f, 44.4f, 77.0f, 3, 0, false},  {87, 19.5f, 58.0f, 95.0f, 4, 0, false},
    {91, 12.0f, 41.0f, 66.0f, 3, 0, false},  {92, 15.5f, 50.5f, 80.5f, 4, 0, false},
    {135, 17.0f, 55.0f, 88.0f, 4, 0, false}, {100, 16.0f, 48.0f, 81.0f, 4, 0, false},
    {123, 20.0f, 61.0f, 97.0f, 4, 0, false}, {200, 18.8f, 57.7f, 92.2f, 4, 0, false},
    {246, 14.4f, 45.5f, 74.4f, 3, 0, false}, {3, 45.7f, 19.5f, 27.4f, 4, 1, false},
    {160, 38.1f, 15.2f, 24.9f, 3, 1, false}, {3, 18.0f, 64.0f, 90.0f, 4, 0, true},
    {30, 16.2f, 52.0f, 83.0f, 3, 0, true},   {3, 10.9f, 33.0f, 50.0f, 1, 0, true},
};

void LoadBuckedTree(CCruiseCalc& c, const BuckedTree& t)
{
    // The fingerprints were taken with no pulpwood taken from the tops.
    for (unsigned short& option : c.PulpwoodInTopsOptions)
        option = 0;
    c.ProfileEquationNumber = c.AssignedEquationNumber = t.number;
    c.Dbh = t.dbh;
    c.TotalHeight = c.ProfileHeight = t.totalHeight;
    c.FormClass = 80.0f;
    c.StumpHeightUsed = t.metric ? 0.3f : 1.0f;
    for (int k = 0; k < 4; ++k) {
        c.ProductEnabled[k] = 1;
        c.ProductPulpwoodTop[k] = 4.0f;
        c.ProductMaxMerchLength[k] = 9999.0f;
        c.ProductMaxEndDiameter[k] = 9999.9f;
        c.ProductMinLogLength[k] = 8.0f;
    }
    const float thresholds[4] = {5, 9, 11, 13};
    const float tops[4] = {10, 8, 6, 4};
    const float nominal[4] = {16, 16, 16, 8};
    for (int k = 0; k < 4; ++k) {
        c.ProductThresholdDbh[k] = thresholds[k];
        c.ProductTopDiameter[k] = tops[k];
        c.ProductNominalLogLength[k] = nominal[k];
    }
    c.PulpwoodInTopsOptions[2] = 1;
    c.PulpwoodInTopsOptions[3] = 1;
    c.MinTopPulpwoodPiece = 8.0f;
    c.ProductCategory = t.category;
    c.SetProductLimits(tops[3], tops[2], tops[1], tops[0]);
    c.MaxMerchLength = 9999.0f;
    c.MinLogLength = 8.0f;
    c.MerchHeight = t.merchHeight;
    c.RefreshBarkRatioRow100();
}

// Three graded segments over a sawlog butt: grade 1, grade 2, pulpwood.
std::string GradedPattern()
{
    std::string s(kSegmentStringLength, '\0');
    s[0] = 1;
    s[1] = 2;
    PackFloatIntoString(2, 0.0f, s);
    PackFloatIntoString(10, 1.0f, s);
    const int codes[3] = {4, 5, 1};
    const float lengths[3] = {16.0f, 16.0f, 12.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = kSegmentStart + kSegmentBytes * i;
        s[at] = static_cast<char>(codes[i]);
        PackFloatIntoString(static_cast<int>(at) + 1, lengths[i], s);
    }
    return s;
}

void AddResults(Fingerprint& f, const CCruiseCalc& c)
{
    for (double v : {c.TreeTotalCubicOb, c.TreeTotalCubicIb, c.TreeSawCubicOb, c.TreeSawCubicIb, c.TreePulpCubicOb,
                     c.TreePulpCubicIb, c.TreeInternational, c.TreeDoyle, c.TreeScribner, c.TreePulpLength,
                     c.TreeSawLength})
        f.Add(v);
    for (float v : {c.BuckedMerchHeight, c.BuckedSawlogHeight, c.BuckedPulpwoodHeight, c.TotalHeight})
        f.Add(v);
    f.Add(c.TreeLogs.size());
    for (const TreeLogDataDistribution& l : c.TreeLogs) {
        for (double v : {l.TopDib, l.TopDob, l.ButtDib, l.ButtDob, l.MidDib, l.MidDob, l.Length, l.PulpCubicOb,
                         l.PulpCubicIb})
            f.Add(v);
    }
}

TEST(ProfileIdentity, BuckedTreesKeepTheirPiecesAndVolumes)
{
    const std::int32_t savedSystem = MeasurementSystem;
    const std::vector<std::string> expected = {
        "0xac1aed51f173c737",
        "0xdec1e037db61f9e3",
        "0x03a137911fedcc17",
        "0x29acb1b5fb4ef373",
        "0x51838f9211e1a733",
        "0xa9a478494a6b648f",
        "0xa71c65ed1dc99e03",
        "0x8fbccf701a31b5bf",
        "0x823e8f680dd4ff7b",
        "0x1c5566e47a352413",
        "0x8d721c743b614027",
        "0xd9a2e7be7a1113bf",
        "0x91751e0701c3de3b",
        "0x32c7416a20a77c07",
        "0x92e80d1a4689e033",
        "0x8f503280468ba943",
        "0x3d9eedfb6612e1e3",
        "0x4ed196567a372cab",
        "0xfee8a5ddeca72baf",
        "0x0bdda2f9af13bf83",
    };
    std::vector<std::string> found;
    for (const BuckedTree& t : kBuckedTrees) {
        MeasurementSystem = t.metric;
        auto calc = std::make_unique<CCruiseCalc>();
        Fingerprint f;
        // Bucked twice on one object: the second tree's diameters may come
        // from memory, and must equal the first's.
        for (int round = 0; round < 2; ++round) {
            LoadBuckedTree(*calc, t);
            if (t.graded) {
                calc->CurrentSegmentString = GradedPattern();
                calc->BuckBySegmentPattern(1, 0);
            } else {
                calc->BuckStandard(0);
            }
            AddResults(f, *calc);
        }
        found.push_back(Hex(f.Value()));
    }
    MeasurementSystem = savedSystem;
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i], expected[i]) << "tree " << i << " (function " << kBuckedTrees[i].number << ")";
}

void LoadStem(CCruiseCalc& c, int number, const StemTree& t)
{
    c.ProfileEquationNumber = number;
    c.Dbh = t.dbh;
    c.TotalHeight = c.ProfileHeight = t.totalHeight;
    c.FormClass = t.formClass;
    c.RefreshBarkRatioRow100();
}

// The height searches take the same steps and give the same height to the
// bit whether the stem is evaluated at each trial or the profile is solved
// for the height: tops along the whole stem, on each family that can be
// solved and on one that cannot, with both tolerances, and diameters that
// the stem has exactly at a trial height of the search.
TEST(ProfileIdentity, HeightSearchesSolvedOrEvaluatedAgree)
{
    auto solved = std::make_unique<CCruiseCalc>();
    auto evaluated = std::make_unique<CCruiseCalc>();
    auto reference = std::make_unique<CCruiseCalc>();
    // A second computation's profile, installed as an override: a search
    // through it evaluates the stem at every trial height.
    CurrentTreeStem stem(*reference);
    evaluated->StemOverride = &stem;
    const int numbers[] = {0, 3, 5, 8, 9, 10, 30, 91};
    for (const int n : numbers) {
        for (const StemTree& t : kStemTrees) {
            for (CCruiseCalc* c : {solved.get(), evaluated.get(), reference.get()})
                LoadStem(*c, n, t);
            const float bottoms[] = {0.5f, 1.0f, 17.3f};
            for (const float a : bottoms) {
                const float b = t.totalHeight * 0.97f;
                std::vector<float> tops = {0.3f, 2.0f, 4.0f, 6.0f, 7.9f, 10.0f, t.dbh * 0.5f, t.dbh * 0.99f,
                                           t.dbh * 1.5f};
                // The stem's own diameter at the first trial heights of the
                // search, where the decision rests on equality.
                for (const float h : {(a + b) / 2.0f, (a + (a + b) / 2.0f) / 2.0f})
                    tops.push_back(reference->ProfileDob(h));
                for (const float d : tops) {
                    SCOPED_TRACE("function " + std::to_string(n) + ", dbh " + std::to_string(t.dbh) + ", top " +
                                 std::to_string(d) + ", from " + std::to_string(a));
                    EXPECT_EQ(solved->BisectHeightToDiameter(d, a, b), evaluated->BisectHeightToDiameter(d, a, b));
                    EXPECT_EQ(solved->FindHeightOfDiameterByBisection(d, a, b),
                              evaluated->FindHeightOfDiameterByBisection(d, a, b));
                }
            }
        }
    }
}

}  // namespace
