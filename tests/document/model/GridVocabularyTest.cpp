#include "document/model/GridVocabulary.h"

#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(GridVocabularyTest, EntryFormsEndInTheirCustomTreeColumns) {
    // Entry k titles grid column k: the tree form's custom columns are 22 to
    // 43, the stump form's 18 to 39.
    EXPECT_EQ(HtInFeetInputGridTitles[20], "SHt");
    EXPECT_EQ(HtInFeetInputGridTitles[21], "U1");
    EXPECT_EQ(HtInFeetInputGridTitles[42], "U22");
    EXPECT_EQ(HtInFeetInputGridTitles[9], "Tree Product");
    EXPECT_EQ(StumpHtInFeetInputGridTitles[16], "R4");
    EXPECT_EQ(StumpHtInFeetInputGridTitles[17], "U1");
    EXPECT_EQ(StumpHtInFeetInputGridTitles[38], "U22");
    EXPECT_EQ(StumpHtInFeetInputGridTitles[2], "Sdm");
    EXPECT_EQ(StumpHtInFeetInputGridTitles[15], "AutoOnP");
}

TEST(GridVocabularyTest, TitlesKeepDoubledSpacesMisspellingsAndRepeats) {
    EXPECT_EQ(CustomInfoDesignerGridTitles[1], "Field  label");
    EXPECT_EQ(VolumeTariffNumberGridTitles[2], "Tariif# for sawtimber top");
    EXPECT_EQ(VolumeTariffNumberGridTitles[3], "Tariff# for pulpwood top");
    EXPECT_EQ(HeightCalcOptionsGridTitles[2],
              "Merchantable height adjustment  top daimeter limit adjustment method");
    EXPECT_EQ(SpcCodeGridTitles[3], "PN");
    EXPECT_EQ(SpcCodeGridTitles[6], "PN");
    EXPECT_EQ(PlotInfoGridTitles[16], "Plot size assignment");
    EXPECT_EQ(CustomReportDesignGridTitles[21], "Int OID_2 Key");
    EXPECT_EQ(SetRequiredFieldsGridTitles[3], "***Make Required");
    EXPECT_EQ(VolumeRatioEquationRatioGridTitles[7], "Ratio type");
    EXPECT_EQ(LogAverageGridTitles[3], "Chip&Saw PW");
    EXPECT_EQ(PaperTallyGridTitles[0], "Dbh");
}

TEST(GridVocabularyTest, ReportVariablesHaveSixCharacterUnitLabels) {
    for (std::size_t v = 0; v < kReportVariableCount; ++v) {
        EXPECT_EQ(ReportVariableUnitLabels[v].size(), 6u) << v;
        EXPECT_FALSE(ReportVariableNames[v].empty()) << v;
    }
    EXPECT_EQ(ReportVariableNames[2], "Mean tree dbh");
    EXPECT_EQ(ReportVariableNames[20], "Total($)");
    EXPECT_EQ(ReportVariableUnitLabels[6], "Cords ");
    EXPECT_EQ(ReportVariableUnitLabels[11], "Int1/4");
    EXPECT_EQ(ReportVariableUnitLabels[18], "$     ");
}

TEST(GridVocabularyTest, LookupGivesFirstExactMatchElseZero) {
    struct Case {
        std::string text;
        int expected;
    };
    const Case variables[] = {
        {"Scribner", 13}, {"Total($)", 20}, {"scribner", 0}, {"Scribner ", 0}, {"", 0}, {"NumberOfTrees", 0}};
    for (const auto& c : variables) EXPECT_EQ(VocabularyIndex(ReportVariableNames, c.text), c.expected) << c.text;

    const Case aggregations[] = {{"Tract Area", 35}, {"PW + SM", 12}, {"SPW", 17}, {"Nothing", 0}};
    for (const auto& c : aggregations)
        EXPECT_EQ(VocabularyIndex(ProductAggregationNames, c.text), c.expected) << c.text;
    // The 75 custom entries are empty until rewritten; an empty text still
    // finds the first entry, never one of them.
    EXPECT_TRUE(ProductAggregationNames[36].empty());
    EXPECT_TRUE(ProductAggregationNames[110].empty());
}

TEST(GridVocabularyTest, LineKindOfSummaryTitles) {
    const std::pair<std::string, int> cases[] = {{"", 1},           {"Non-print line", 1}, {"Blank line", 2},
                                                 {"Dashed line", 3}, {"Total volume", 0},  {"blank line", 0}};
    for (const auto& [title, kind] : cases) EXPECT_EQ(CustomReportLineKind(title), kind) << title;
}

TEST(GridVocabularyTest, DefaultColumnOrderIsIdentity) {
    ASSERT_EQ(DefaultColumnOrder.size(), 79u);
    EXPECT_EQ(DefaultColumnOrder, IdentityColumnOrder());
    for (std::size_t k = 0; k < DefaultColumnOrder.size(); ++k)
        EXPECT_EQ(DefaultColumnOrder[k] - 48, static_cast<int>(k));
}

TEST(GridVocabularyTest, PlotCreationMethodsKeepTheirRecordedNames) {
    const std::pair<int, int> shown[] = {{0, 0}, {12, 12}, {13, 0}, {255, 0}, {-1, 0}};
    for (const auto& [recorded, number] : shown) EXPECT_EQ(ShownPlotCreationMethod(recorded), number) << recorded;
    // The desktop program's names and the hand-held edition's, spelled as the
    // security report has always shown them.
    const std::pair<int, const char*> names[] = {{0, "Unkown and the Time is Invalid"},
                                                 {1, "Quorvel Desktop"},
                                                 {2, "Desktop QVWinCE Emulator"},
                                                 {3, "Field QVWinCE"},
                                                 {7, "Manual GPS on Desktop QVWinCE Emulator"},
                                                 {8, "Navigated GPS on Field QVWinCE"},
                                                 {10, "Quorvel Desktop GPS Source Unkown"},
                                                 {11, "Desktop QVWinCE Emulator GPS Source Unkown"},
                                                 {12, "Field QVWinCE GPS Source Unkown"}};
    for (const auto& [method, name] : names) EXPECT_EQ(PlotCreationMethodNames[static_cast<std::size_t>(method)], name);
}

TEST(GridVocabularyTest, LaunchPlaceholdersInReplacementOrder) {
    EXPECT_EQ(LaunchPathPlaceholders[0], "[DOCPATH]");
    EXPECT_EQ(LaunchPathPlaceholders[4], "[DOCDIR]");
    EXPECT_EQ(LaunchPathPlaceholders[8], "[APPDIR]");
}

AggregationSource DefaultProducts() {
    AggregationSource s;
    s.productNames = {"Pulpwood", "CSorTie", "Peeler", "Sawlog"};
    s.productCodes = {"PW", "CT", "PL", "SL"};
    return s;
}

TEST(GridVocabularyTest, RewriteWithDefaultCodesKeepsTheSums) {
    const ProductAggregationTable names = RewriteProductAggregationNames(DefaultProducts());
    for (std::size_t k : {4, 5, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_EQ(names[k], ProductAggregationNames[k]) << k;
    EXPECT_EQ(names[0], "Pulpwood (PW)");
    EXPECT_EQ(names[1], "CSorTie (CT)");
    for (std::size_t k = 17; k < kPresetAggregationCount; ++k) EXPECT_EQ(names[k], ProductAggregationNames[k]);
}

TEST(GridVocabularyTest, RewriteRenamesProductsAndLabelsCustomFields) {
    AggregationSource s = DefaultProducts();
    s.productNames = {"Roundwood", "Small saw", "Medium saw", "Large saw"};
    s.productCodes = {"RW", "SS", "MS", "LS"};
    s.customLabels[0] = "Owner ref";
    s.customLabels[74] = "Last";
    s.customInUse[0] = true;
    s.customInUse[74] = true;
    s.customTractInfoOn = true;
    ProductAggregationTable names = RewriteProductAggregationNames(s);
    const std::pair<std::size_t, const char*> expected[] = {
        {0, "Roundwood (RW)"},
        {3, "Large saw (LS)"},
        {4, "RW + SS + MS + LS"},
        {5, "SS + MS + LS"},
        {6, "Cull(CL)"},
        {8, "Reproduction(RP)"},
        {9, "RW + SS + MS + LS + CL"},
        {10, "RW + SS + MS + LS + SM"},
        {11, "RW + SS + MS + LS + CL + SM"},
        {12, "RW + SM"},
        {13, "SS + MS + LS + CL"},
        {14, "RW + SS"},
        {15, "SS + MS"},
        {16, "MS + LS"},
        {17, "SPW"},
        {35, "Tract Area"},
        {36, "Owner ref (Cust01)-Enabled"},
        {37, " (Cust02)-Disabled"},
        {110, "Last (Cust75)-Enabled"},
    };
    for (const auto& [k, text] : expected) EXPECT_EQ(names[k], text) << k;

    // A field in use is still disabled while custom tract information is off.
    s.customTractInfoOn = false;
    names = RewriteProductAggregationNames(s);
    EXPECT_EQ(names[36], "Owner ref (Cust01)-Disabled");
    // The shared table itself is never changed.
    EXPECT_EQ(ProductAggregationNames[0], "PulpWood (PW)");
    EXPECT_TRUE(ProductAggregationNames[36].empty());
}

TEST(GridVocabularyTest, RewriteSourceComesFromTheDocument) {
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    doc->ProductNames[3] = "Veneer";
    doc->ProductCodes[3] = "VN";
    doc->CustomTractFieldNames[1] = "Region";
    doc->CustomTractFieldInUse[1] = 1;
    doc->CustomTractFieldsDefined = 1;
    const ProductAggregationTable names = RewriteProductAggregationNames(AggregationSourceOf(*doc));
    EXPECT_EQ(names[0], "Pulpwood (PW)");
    EXPECT_EQ(names[2], "Veneer (VN)");
    EXPECT_EQ(names[5], "CT + VN + SL");
    EXPECT_EQ(names[37], "Region (Cust02)-Enabled");
}

}  // namespace
