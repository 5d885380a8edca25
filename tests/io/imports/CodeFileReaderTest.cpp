// The parameter and code file reader: its line tokens and fixed-width
// entries, small hand-written files for the header, code entries and
// parameter lines, and whole files of the code-file writer read back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "io/imports/CodeFileReader.h"
#include "io/writers/CodeFileWriter.h"
#include "document/settings/MainFrameSettings.h"
#include "platform/SettingsStore.h"
#include "tests/io/CruiseFixture.h"
#include "tests/io/imports/ImportTestSupport.h"
#include "tests/support/AccentedIds.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using qvtest::ImportTest;

// ------------------------------------------------------------- line tokens

CodeFileText TextOf(const std::string& bytes) {
    CodeFileText t;
    t.buffer = bytes + std::string(1, '\0');
    t.length = static_cast<int>(bytes.size());
    return t;
}

TEST(CodeFileTokens, LinesSplitAtBlanksOrCommas) {
    struct Case {
        std::string line;
        bool comma;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"ab  cd\r\n", false, {"ab", "cd"}},
        {" a , b , c\r\n", true, {"a", "b", "c"}},
        {"a,,c\r\n", true, {"a", "", "c"}},
        {"   \r\n", false, {}},
    };
    for (const Case& c : cases) {
        CodeFileText t = TextOf(c.line + "next\r\n");
        ASSERT_EQ(ReadCodeFileFields(t, c.comma), static_cast<int>(c.fields.size())) << c.line;
        for (std::size_t k = 0; k < c.fields.size(); ++k) EXPECT_EQ(t.Field(static_cast<int>(k)), c.fields[k]);
        EXPECT_EQ(t.position, static_cast<int>(c.line.size()));
    }
}

TEST(CodeFileTokens, LineWithoutCarriageReturnLineFeedThrows) {
    for (const std::string bytes : {"last", "a\rb\r\n", "a\n"}) {
        CodeFileText t = TextOf(bytes);
        EXPECT_THROW(ReadCodeFileFields(t), CExceptionQV) << bytes;
    }
}

TEST(CodeFileTokens, FixedWidthEntries) {
    struct Case {
        std::string bytes;
        int width, result;
    };
    const Case cases[] = {
        {"ab\r\n", 3, -1}, {"ab~\r\n", 3, 1}, {"~~~\r\n", 3, 0}, {"   \r\n", 3, 0},
        {"a\tb\r\n", 3, -1}, {"abc\n", 3, -2}, {"     \r\n", 5, 1}, {"~~~~~\r\n", 5, 0}, {"abc\rx", 3, -2},
        {"\xC9r\xBD\r\n", 3, 1}, {"a\x7F \r\n", 3, -1},
    };
    for (const Case& c : cases) {
        std::string buffer = c.bytes + std::string(1, '\0');
        EXPECT_EQ(CheckFixedWidthEntry(0, buffer, c.width), c.result) << c.bytes;
    }
}

// --------------------------------------------------- hand-written files

// A file of the first form (no version mark): 50 species entries of five
// characters, ten product entries, the 33 parameter lines, a stratum list.
struct SmallFile {
    std::string header = "QuorvelStandardAsciiCodesParametersExportFile";
    std::string counts;  // the three count lines, after a version mark
    std::vector<std::string> species = {"LP   ", "     ", "WO   "};
    int speciesLines = 50;
    std::vector<std::string> products = {"PW ", "SL ", "CT ", "PL ", "AA ", "~~~", "~~~", "~~~", "~~~", "~~~"};
    std::vector<std::string> params = std::vector<std::string>(33, "0");
    std::string tail = "2 0\r\nUPLAND, 80.5\r\nBottom Land, 12\r\n";

    std::string Text() const {
        std::string t = header + "\r\n" + counts;
        for (int i = 0; i < speciesLines; ++i)
            t += (i < static_cast<int>(species.size()) ? species[static_cast<std::size_t>(i)] : std::string("~~~~~")) +
                 "\r\n";
        for (const std::string& p : products) t += p + "\r\n";
        for (const std::string& p : params) t += p + "\r\n";
        return t + tail;
    }
};

class CodeFileLoad : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        savedRunMode_ = RunMode;
        RunMode = 1;  // unattended: the generic-document question answers itself
        doc->SuppressMessages = 1;
    }
    void TearDown() override {
        RunMode = savedRunMode_;
        ImportTest::TearDown();
    }
    int Load(const std::string& text) { return LoadParameterCodeFile(*doc, text); }
    int savedRunMode_ = 0;
};

TEST_F(CodeFileLoad, FirstFormFileFillsCodesParametersAndStrata) {
    SmallFile f;
    f.params[1] = "1";
    f.params[3] = "10.0";
    f.params[13] = "5000";
    f.params[15] = "w,o";
    f.params[19] = "0";
    f.params[22] = "| Miller | Creek |";
    f.params[31] = "20";
    f.params[32] = "";
    doc->DefaultSegmentFormat = 2;
    ASSERT_EQ(Load(f.Text()), kCodeFileLoaded);
    EXPECT_EQ(doc->SpeciesCodes[0], "LP");
    EXPECT_EQ(doc->SpeciesCodes[1], "");  // an entry of five blanks is an empty code
    EXPECT_EQ(doc->SpeciesCodes[2], "WO");
    EXPECT_EQ(doc->SpeciesCodes[3], "");  // the writer's "~~~~~" entries are skipped
    EXPECT_EQ(doc->SpeciesLongNames[0], "TBA");
    EXPECT_EQ(doc->ProductCodes[4], "AA");
    EXPECT_EQ(doc->ProductCodes[5], "CL");
    EXPECT_EQ(doc->CruiseType, 1);
    EXPECT_DOUBLE_EQ(doc->DefaultPlotSize, 10.0);
    EXPECT_EQ(doc->DefaultTreeCount, 999);
    EXPECT_EQ(doc->DefaultSpecies, "wo");
    EXPECT_DOUBLE_EQ(doc->DefaultSubmerchPlotSize, static_cast<double>(0.05f));
    EXPECT_EQ(doc->TractId, "Miller   Creek");
    // The segment type is capped at 13 (LG10); an empty stopper line leaves it.
    EXPECT_EQ(doc->DefaultSegmentGrade, 13);
    EXPECT_EQ(doc->DefaultSegmentFormat, 2);
    // A new tree's segment string takes them as its segment codes and its stopper.
    const std::string segments = doc->MakeDefaultSegmentString();
    EXPECT_EQ(segments[1], 2);
    EXPECT_EQ(segments[14], 13);
    EXPECT_EQ(segments[19], 0);
    const std::vector<std::string> names = {"Unknown", "UPLAND", "Bottom Land"};
    EXPECT_EQ(doc->StratumNames, names);
    ASSERT_EQ(doc->StratumAreas.size(), 3u);
    EXPECT_DOUBLE_EQ(doc->StratumAreas[1], 80.5);
    EXPECT_TRUE(doc->IsModified());
}

// The reproduction size is a float before its limit test: the text of one
// third held as a float lies above 0.33333333333 and is snapped as a factor
// (an English file in a metric program: to metric with rounding and back).
TEST_F(CodeFileLoad, ReproductionSizeNearOneThirdIsSnappedAsAFactor) {
    MeasurementSystem = 1;
    SmallFile f;
    f.params[7] = "0.33333333333";
    ASSERT_EQ(Load(f.Text()), kCodeFileLoaded);
    const double third = static_cast<float>(0.33333333333);
    EXPECT_NEAR(doc->DefaultReproPlotSize, std::round(third * 0.22956841141090667 * 1e6) / 1e6 * 4.355999999538659,
                3e-7);
}

// Every malformed file is refused, and the document keeps what it held.
TEST_F(CodeFileLoad, MalformedFilesLeaveTheDocumentAsItWas) {
    const auto variant = [](auto change) {
        SmallFile f;
        change(f);
        return f.Text();
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"NotACodeFile", "QuorvelSomethingElse\r\n"},
        {"WidthOfSix", variant([](SmallFile& f) {
             f.header += "Ver3-6";
             f.counts = "3:3\r\n3\r\n10\r\n";
         })},
        {"ColonFirst", variant([](SmallFile& f) {
             f.header += "Ver3-5";
             f.counts = ":3\r\n3\r\n10\r\n";
         })},
        {"TooManySpecies", variant([](SmallFile& f) {
             f.header += "Ver3-5";
             f.counts = "201\r\n3\r\n10\r\n";
         })},
        {"TabInACode", variant([](SmallFile& f) { f.species[0] = "L\tP  "; })},
        {"NoSpeciesKept", variant([](SmallFile& f) { f.species.clear(); })},
        {"SectionLineOfFourFields", variant([](SmallFile& f) { f.tail = "2 0 1 1\r\n"; })},
        {"StratumLineOfThreeFields", variant([](SmallFile& f) { f.tail = "1 0\r\nA, 1, 2\r\n"; })},
        {"LastLineCut", variant([](SmallFile& f) { f.tail = "1 0\r\nA, 1"; })},
        // Every line of the file must end in CR LF; line feeds alone do not.
        {"LineFeedsOnly", [&] {
             std::string text = variant([](SmallFile&) {});
             text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
             return text;
         }()},
    };
    doc->TractId = "Kept Tract";
    doc->SpeciesCodes[0] = "ZZ";
    doc->StratumNames = {"Unknown", "KEEP"};
    doc->StratumAreas = {1.0, 3.0};
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.text), kCodeFileMalformed) << c.name;
        EXPECT_EQ(doc->TractId, "Kept Tract") << c.name;
        EXPECT_EQ(doc->SpeciesCodes[0], "ZZ") << c.name;
        EXPECT_EQ(doc->StratumNames.size(), 2u) << c.name;
    }
}

TEST_F(CodeFileLoad, VersionThreeHeaderSetsWidthAndUnits) {
    for (const bool metric : {false, true}) {
        SmallFile f;
        f.header += std::string("Ver3-3") + (metric ? "-Metric" : "");
        f.counts = "3:3\r\n3\r\n10\r\n";
        f.species = {"LP ", "   ", "SG "};  // three blanks: skipped, the next code moves up
        f.speciesLines = 3;
        f.params[3] = "0.1";
        // A version-3 file goes on with the section line and, without an
        // extension tag after it, ends there.
        f.tail = "0 0\r\nNotTheTag\r\n";
        doc->ResetDocumentDefaults(0);
        ASSERT_EQ(Load(f.Text()), kCodeFileLoaded) << metric;
        EXPECT_EQ(doc->SpeciesCodes[1], "SG");
        EXPECT_EQ(doc->SpeciesCodes[2], "");
        // A metric plot size is held in acres.
        if (metric)
            EXPECT_NEAR(doc->DefaultPlotSize, 0.1 / 0.40468564224, 1e-4);
        else
            EXPECT_DOUBLE_EQ(doc->DefaultPlotSize, 0.1);
    }
}

// The extension section of a version-2 file at each of its first levels
// (E1): without the tag the file ends after the strata; E1 4 reads no
// category names, 5 the A names, 6 the template text and the B names too;
// A names all marked "~" give the two default names of the cruise type.
TEST_F(CodeFileLoad, ExtensionLevelsReadTheirBlocksOnly) {
    const std::string head = "QVExtentA\r\n";
    const auto extension = [&](int e1, const std::string& names, const std::string& more) {
        return head + std::to_string(e1) + "\r\n0\r\n0\r\n3\r\n2.5\r\n1.5\r\n" + names + more + "0\r\n";
    };
    const std::string aNames = "3\r\nLive\r\n~Skip\r\nDead\r\n";
    const std::string sixth = "My^Template\r\n1\r\n0\r\n0\r\n1\r\nPulp\r\n";
    const struct {
        const char* what;
        std::string tail;
        int cruiseType;
        const char *a0, *a1, *b0;
        int convention;
        const char* templateText;
    } cases[] = {
        {"not the tag", "NotTheTag\r\n", 0, "kept", "kept", "kept", -1, "kept"},
        {"level 4", extension(4, "", ""), 0, "kept", "kept", "kept", 3, "kept"},
        {"level 5", extension(5, aNames, ""), 0, "Live", "Dead", "kept", 3, "kept"},
        {"level 6", extension(6, aNames, sixth), 0, "Live", "Dead", "Pulp", 3, "My Template"},
        {"level 5, every name marked", extension(5, "3\r\n~a\r\n~b\r\n~c\r\n", ""), 0, "Leav", "Cut", "kept", 3,
         "kept"},
        {"level 5, every name marked, stump cruise", extension(5, "1\r\n~a\r\n", ""), 3, "Cut", "Resid", "kept", 3,
         "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SuppressMessages = 1;
        doc->TreeCategoryANames[0] = doc->TreeCategoryANames[1] = doc->TreeCategoryBNames[0] = "kept";
        doc->TemplatePath = "kept";
        doc->SpecialConvention = 0;
        SmallFile f;
        f.header += "Ver2";
        f.counts = "3:3\r\n3\r\n10\r\n";
        f.speciesLines = 3;
        f.params[1] = std::to_string(c.cruiseType);
        f.tail = "1 0\r\nUPLAND, 80.5\r\n" + c.tail;
        ASSERT_EQ(Load(f.Text()), kCodeFileLoaded);
        EXPECT_EQ(doc->TreeCategoryANames[0], c.a0);
        EXPECT_EQ(doc->TreeCategoryANames[1], c.a1);
        EXPECT_EQ(doc->TreeCategoryBNames[0], c.b0);
        EXPECT_EQ(doc->TemplatePath, c.templateText);
        EXPECT_EQ(doc->SpecialConvention, c.convention < 0 ? 0 : c.convention);
        if (c.convention >= 0) EXPECT_FLOAT_EQ(doc->VolumePointCost, 2.5f);
    }
}

// Header and count shapes: a version-2 file's species entries of five
// characters or of three (where three blanks are an entry to skip), the
// count line without a product width (3), and product entries of the width
// it names, whose empty entries are tildes as wide.
TEST_F(CodeFileLoad, HeaderAndCountLineShapes) {
    const std::vector<std::string> products3 = {"PW ", "SL ", "CT ", "PL ", "AA ", "~~~", "~~~", "~~~", "~~~", "~~~"};
    const struct {
        const char* version;
        const char* counts;
        std::vector<std::string> species;
        std::vector<std::string> products;
        std::vector<std::string> codes;
    } cases[] = {
        {"Ver2", "3:3\r\n3\r\n10\r\n", {"LP   ", "     ", "WO   "}, products3, {"LP", "", "WO"}},
        {"Ver2", "3:3\r\n3\r\n10\r\n", {"LP ", "   ", "WO "}, products3, {"LP", "WO", ""}},
        {"Ver3-5", "3\r\n3\r\n10\r\n", {"LP   ", "     ", "WO   "}, products3, {"LP", "", "WO"}},
        {"Ver3-5", "3:4\r\n3\r\n10\r\n", {"LP   ", "     ", "WO   "},
         {"PW  ", "SL  ", "CT  ", "PL  ", "AA  ", "~~~~", "~~~~", "~~~~", "~~~~", "~~~~"}, {"LP", "", "WO"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.counts + c.species[0] + "|" + c.products[1]);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SuppressMessages = 1;
        SmallFile f;
        f.header += c.version;
        f.counts = c.counts;
        f.species = c.species;
        f.speciesLines = 3;
        f.products = c.products;
        ASSERT_EQ(Load(f.Text()), kCodeFileLoaded);
        const std::vector<std::string> species(doc->SpeciesCodes.begin(), doc->SpeciesCodes.begin() + 3);
        EXPECT_EQ(species, c.codes);
        const std::vector<std::string> codes(doc->ProductCodes.begin(), doc->ProductCodes.begin() + 6);
        EXPECT_EQ(codes, (std::vector<std::string>{"PW", "SL", "CT", "PL", "AA", "CL"}));
        EXPECT_EQ(doc->StratumNames, (std::vector<std::string>{"Unknown", "UPLAND", "Bottom Land"}));
    }
}

// Cruise parameter lines at their bounds and rules: a sub-merchantable size
// out of range takes the program's default, double sampling by total basal
// area in a double point cruise turns the separate pulpwood plot off, the
// stopper is at most 3, the confidence is a whole percent.
TEST_F(CodeFileLoad, CruiseParameterLineBounds) {
    const struct {
        const char* what;
        std::vector<std::pair<int, const char*>> lines;
        int system;
        std::function<double(const CQuorvelDoc&)> get;
        double expected;
    } cases[] = {
        {"sub-merch above 1000", {{19, "1000.5"}}, 0, [](const CQuorvelDoc& d) { return d.DefaultSubmerchPlotSize; },
         static_cast<double>(0.05f)},
        {"sub-merch at 1000", {{19, "1000"}}, 0, [](const CQuorvelDoc& d) { return d.DefaultSubmerchPlotSize; }, 1000.0},
        {"sub-merch 0, metric program", {{19, "0"}}, 1,
         [](const CQuorvelDoc& d) { return d.DefaultSubmerchPlotSize; }, static_cast<double>(0.01875f)},
        {"double sampling in a double point cruise", {{1, "2"}, {4, "1"}, {10, "1"}}, 0,
         [](const CQuorvelDoc& d) { return d.UseSeparatePwPlot; }, 0},
        {"double sampling in a point cruise", {{1, "1"}, {4, "1"}, {10, "1"}}, 0,
         [](const CQuorvelDoc& d) { return d.UseSeparatePwPlot; }, 1},
        {"a factor in a point cruise", {{1, "1"}, {3, "10.00000    "}}, 0,
         [](const CQuorvelDoc& d) { return d.DefaultPlotSize; }, 10.0},
        {"pulpwood factor", {{5, "1"}, {6, "5.00000     "}}, 0, [](const CQuorvelDoc& d) { return d.DefaultPwPlotSize; },
         5.0},
        {"stopper above 3", {{32, "4"}}, 0, [](const CQuorvelDoc& d) { return d.DefaultSegmentFormat; }, 3},
        {"confidence written with a decimal", {{11, "95.0 "}}, 0,
         [](const CQuorvelDoc& d) { return d.ConfidencePercent; }, 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementSystem = c.system;
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SuppressMessages = 1;
        SmallFile f;
        for (const auto& [line, value] : c.lines) f.params[static_cast<std::size_t>(line)] = value;
        ASSERT_EQ(Load(f.Text()), kCodeFileLoaded);
        EXPECT_NEAR(c.get(*doc), c.expected, 1e-9);
    }
}

// What follows the cruise parameters: nothing (the file may end there and
// the strata stay), blank lines before the stratum count, a count of 0, a
// third field with the Unknown stratum's area, and "Unknown" lines in any
// case, which update that stratum rather than add one.
TEST_F(CodeFileLoad, StratumListShapes) {
    const struct {
        const char* what;
        std::string tail;
        std::vector<std::string> names;
        std::vector<double> areas;
    } cases[] = {
        {"the file ends", "", {"Unknown", "KEEP"}, {1.0, 3.0}},
        {"blank lines first", "\r\n\r\n1 0\r\nUPLAND, 80.5\r\n", {"Unknown", "UPLAND"}, {1.0, 80.5}},
        {"no strata", "0 0\r\n", {}, {}},
        {"the Unknown stratum's area", "1 0 7.5\r\nUPLAND, 80.5\r\n", {"Unknown", "UPLAND"}, {7.5, 80.5}},
        {"Unknown lines", "3 0\r\nUNKNOWN, 9\r\nA, 2\r\nunknown, 3\r\n", {"Unknown", "A"}, {1.0, 2.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SuppressMessages = 1;
        doc->StratumNames = {"Unknown", "KEEP"};
        doc->StratumAreas = {1.0, 3.0};
        SmallFile f;
        f.tail = c.tail;
        ASSERT_EQ(Load(f.Text()), kCodeFileLoaded);
        EXPECT_EQ(doc->StratumNames, c.names);
        EXPECT_EQ(doc->StratumAreas, c.areas);
    }
}

// A hand-held professional program's file of version 3 with one species
// group, whose extension ends after the block its custom level (the number
// after the custom definitions) names: each level reads its own block and
// leaves the next one's values as they were.
TEST_F(CodeFileLoad, ProfessionalExtensionEndsAfterItsLevel) {
    const auto lines = [](std::initializer_list<std::string> values) {
        std::string t;
        for (const std::string& v : values) t += v + "\r\n";
        return t;
    };
    const auto repeat = [](const std::string& line, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += line + "\r\n";
        return t;
    };
    const std::string grades = "SW PW CULL TIP G1 A G2 B G3 C G4 D G5 E G6 F G7 G G8 H G9 I G10 J";
    const std::string professional =
        lines({"QVWinCEProfessionalEdition 1.00", "PW SL CT PL AA CL", "PW SL CT PL AA CL", grades, grades, "Pine",
               " 1 1 1 1"}) +
        repeat("   5.0    5.0    5.0    5.0", 6) + repeat("  50.0   50.0   50.0   50.0   50.0", 2) +
        repeat("  4   4   4   4   4", 1) + repeat(" 78  78  78  78  78", 1) + repeat(" 10  10  10  10", 1) +
        repeat("0 0 0 0", 2) + repeat(" 0  0      1   0.50000   0  65535", 3) +
        lines({"  0 LP    Loblolly", "  0 ~~~~~ TBA", "  0 WO    White", "1 0 5.00", "UPLAND, 80.50"});
    const std::string extension = lines({"QVExtentA", "6", "0", "0", "3", "1.5", "2.5", "0", "My^Template", "0", "0",
                                         "0", "0", "0", "0", "0", "0", "0", "75", "50", "22"});
    const std::string level1 = lines({"0", "50"});
    const std::string level2 = lines({"16 16 16 16"});
    const std::string level3 = lines({"0123", "0123", "1", "1", "1", "1", "0123", "0123", "1", "1", "1", "1", "4321",
                                      "1", "1", "1"});
    const std::string level4 = lines({"7", "0", "0"});
    const std::string level5 = lines({"3  16.00  49.00 TEMPLATE-7"});
    const std::string level7 = lines({"2", "1", "0", "0", "0", "0", "0", "0", "0", "10.00000000", "0.05000000"}) +
                               repeat("0.00000000", 6) + lines({"6.00", "12.00"}) + repeat("0.00", 6);
    std::string shortRecord = lines({"0", "20", "FIRST", "0", "0", "0", "0", "0"}) + repeat("0.10000000", 4) +
                              lines({"0"}) + repeat("0", 8) + repeat("0.00000000", 8) + repeat("0.00", 8);
    const std::string level8 = lines({"0", "2"}) + shortRecord + lines({"0"});
    const struct {
        int level;
        std::string blocks;
    } cases[] = {
        {0, ""},
        {1, level1},
        {2, level1 + level2},
        {3, level1 + level2 + level3},
        {4, level1 + level2 + level3 + level4},
        {5, level1 + level2 + level3 + level4 + level5},
        {6, level1 + level2 + level3 + level4 + level5},
        {7, level1 + level2 + level3 + level4 + level5 + level7},
        {8, level1 + level2 + level3 + level4 + level5 + level7 + level8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SuppressMessages = 1;
        doc->CustomStratumFieldsDefined = 1;
        doc->GroupLengths1[0] = 99.0f;
        doc->RequiredInputFields = 5;
        doc->DescriptorDataFormat = "kept";
        doc->DefaultNestedSizes[0] = 99.0;
        doc->DbhLimitPlotSizes.stratumName = "kept";
        SmallFile f;
        f.header += "Ver3-5";
        f.counts = "3:3\r\n1\r\n10\r\n";
        f.speciesLines = 3;
        f.tail = professional + extension + std::to_string(c.level) + "\r\n" + c.blocks;
        ASSERT_EQ(Load(f.Text()), kCodeFileLoaded);
        EXPECT_EQ(doc->GroupNames[0], "Pine");
        EXPECT_EQ(doc->SpeciesLongNames[2], "White");
        EXPECT_EQ(doc->StratumNames, (std::vector<std::string>{"Unknown", "UPLAND"}));
        EXPECT_FLOAT_EQ(doc->CountPointCost, 2.5f);
        EXPECT_EQ(doc->TemplatePath, "My Template");
        EXPECT_EQ(doc->CustomStratumFieldsDefined, c.level >= 1 ? 0 : 1);
        EXPECT_FLOAT_EQ(doc->GroupLengths1[0], c.level >= 2 ? 16.0f : 99.0f);
        EXPECT_EQ(doc->RequiredInputFields, c.level >= 4 ? 7 : 5);
        EXPECT_EQ(doc->DescriptorDataFormat, c.level >= 5 ? "TEMPLATE-7" : "kept");
        if (c.level >= 5) {
            EXPECT_FLOAT_EQ(doc->DefaultLogLengthFeet, 16.0f);
        }
        EXPECT_DOUBLE_EQ(doc->DefaultNestedSizes[0], c.level >= 7 ? 10.0 : 99.0);
        if (c.level >= 7) {
            EXPECT_DOUBLE_EQ(doc->DefaultNestedSizes[1], 0.05);
            EXPECT_FLOAT_EQ(doc->DefaultNestedSizeLimits[1], 12.0f);
        }
        EXPECT_EQ(doc->DbhLimitPlotSizes.stratumName, c.level >= 8 ? "FIRST" : "kept");
        if (c.level >= 8) {
            EXPECT_EQ(doc->DbhLimitPlotSizes.version, 0);
            EXPECT_DOUBLE_EQ(doc->DbhLimitPlotSizes.mainSlotSize[3], 0.1);
            EXPECT_TRUE(doc->StratumPlotSizeList.empty());
        }
    }
}

// ------------------------------------------------- the writer's files back

class CodeFileRoundTrip : public CodeFileLoad, public ::testing::WithParamInterface<int> {
protected:
    std::string WriteCodes(CQuorvelDoc& from, int variant) {
        const auto path = qvtest::MakeTempDir("qvc") / "codes.qvc";
        std::FILE* file = std::fopen(path.string().c_str(), "wb");
        from.TextFile = file;
        EXPECT_EQ(WriteCodeTextFile(from, variant), 0);
        from.TextFile = nullptr;
        std::fclose(file);
        return path.string();
    }
};

TEST_P(CodeFileRoundTrip, WrittenFileReadsBack) {
    const int variant = GetParam();
    const int magnitude = variant < 0 ? -variant : variant;
    const bool professional = magnitude % 2 == 1;
    auto source = std::make_unique<CQuorvelDoc>();
    source->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*source);
    source->StratumNames = {"Unknown", "PINE", "Oak Flat"};
    source->StratumAreas = {5.0, 40.0, 12.5};
    source->GroupNames[0] = "Pine";
    source->SawlogThresholdDbh[0] = 9.0f;
    source->DescriptorDataFormat = "TEMPLATE-7";
    StratumPlotSizes record;
    record.stratumName = "PINE";
    record.codeH = 77;
    record.codeB = 4000;
    source->StratumPlotSizeList = {record, record};
    source->DbhLimitPlotSizes.codeG = 12;
    source->DefaultSegmentGrade = 6;   // segment type LG_3
    source->DefaultSegmentFormat = 2;  // stopper HM
    source->DefaultSegmentByte = 9;    // a segment defect, which the file does not carry
    const std::string path = WriteCodes(*source, variant);

    ASSERT_EQ(ReadParameterCodeFile(*doc, path), 1);
    EXPECT_EQ(doc->SpeciesCodes[0], "LP");
    EXPECT_EQ(doc->SpeciesCodes[3], "RM");
    EXPECT_EQ(doc->ProductCodes[0], source->ProductCodes[0]);
    EXPECT_EQ(doc->CruiseType, 1);
    EXPECT_DOUBLE_EQ(doc->DefaultPlotSize, 10.0);
    EXPECT_EQ(doc->TractId, "Miller Creek 14");
    EXPECT_EQ(doc->Cruisers, "J. Ortega, L. Baines");
    EXPECT_EQ(doc->DefaultSegmentGrade, 6);
    EXPECT_EQ(doc->DefaultSegmentFormat, 2);
    if (magnitude >= 2) {
        EXPECT_EQ(doc->StratumNames, source->StratumNames);
        EXPECT_EQ(doc->TreeCategoryANames[1], "Cull");
        ASSERT_EQ(doc->StratumAreas.size(), 3u);
        EXPECT_DOUBLE_EQ(doc->StratumAreas[0], 5.0);
        EXPECT_DOUBLE_EQ(doc->StratumAreas[2], 12.5);
    }
    if (professional) {
        EXPECT_EQ(doc->GroupNames[0], "Pine");
        EXPECT_FLOAT_EQ(doc->SawlogThresholdDbh[0], 9.0f);
        EXPECT_EQ(doc->SpeciesGroup[2], source->SpeciesGroup[2]);
    }
    if (professional && magnitude >= 3) {
        EXPECT_EQ(doc->CustomTractFieldNames[0], source->CustomTractFieldNames[0]);
        EXPECT_EQ(doc->DescriptorDataFormat, "TEMPLATE-7");
        ASSERT_EQ(doc->StratumPlotSizeList.size(), 2u);
        EXPECT_EQ(doc->StratumPlotSizeList[1].stratumName, "PINE");
        EXPECT_EQ(doc->StratumPlotSizeList[1].codeH, 77);
        EXPECT_EQ(doc->StratumPlotSizeList[1].codeB, 4000);
        EXPECT_EQ(doc->DbhLimitPlotSizes.codeG, 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, CodeFileRoundTrip, ::testing::Values(1, -2, 2, -3, 3, -4, 4, -5, 5),
                         [](const auto& info) {
                             return (info.param < 0 ? std::string("Minus") : std::string()) +
                                    std::to_string(info.param < 0 ? -info.param : info.param);
                         });

// The program reads back the accented texts it writes: strata, the tract,
// the cruisers, codes and names, in every form of the file.
TEST_P(CodeFileRoundTrip, AccentedTextsReadBack) {
    const int variant = GetParam();
    const int magnitude = variant < 0 ? -variant : variant;
    auto source = std::make_unique<CQuorvelDoc>();
    source->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*source);
    source->StratumNames = {"Unknown"};
    source->StratumAreas = {5.0};
    double area = 10.0;
    for (const auto& [what, id] : qvtest::AccentedIds()) {
        source->StratumNames.push_back(id);
        source->StratumAreas.push_back(area += 10.0);
    }
    source->TractId = "M\xFChle Creek \x96 \xBD";
    source->Cruisers = "J. M\xFCller, \xC9. O'Neil";
    source->SpeciesCodes[1] = "\xC9R";
    source->GroupNames[0] = "\xC9rable";
    source->StratumPlotSizeList.clear();
    const std::string path = WriteCodes(*source, variant);

    ASSERT_EQ(ReadParameterCodeFile(*doc, path), 1) << qvtest::ReadFileBytes(path).substr(0, 400);
    EXPECT_EQ(doc->TractId, source->TractId);
    EXPECT_EQ(doc->Cruisers, source->Cruisers);
    EXPECT_EQ(doc->SpeciesCodes[1], "\xC9R");
    if (magnitude >= 2) {
        EXPECT_EQ(doc->StratumNames, source->StratumNames);
        EXPECT_EQ(doc->StratumAreas, source->StratumAreas);
    }
    if (magnitude % 2 == 1) EXPECT_EQ(doc->GroupNames[0], "\xC9rable");
}

// The extension's third value is the measurement system the file was written
// in, kept in the document; its column settings reach the window's profile at
// once, as a hidden server window writes nothing when it closes.
TEST_F(CodeFileRoundTrip, ExtensionKeepsTheMeasurementByteAndSavesTheColumnSettings) {
    CSettingsStore store(SettingsScope::User);
    std::filesystem::remove(store.FilePath());
    CMainFrameSettings frame(store);
    frame.QVSMPCYL = 4321;
    frame.QVColumnOrder = "0123456789";
    InstallMainFrameSettings(&frame);
    auto source = std::make_unique<CQuorvelDoc>();
    source->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*source);
    MeasurementSystem = 1;
    const std::string path = WriteCodes(*source, -5);
    MeasurementSystem = 0;
    frame.QVSMPCYL = 0;
    frame.QVColumnOrder.clear();

    const int read = ReadParameterCodeFile(*doc, path);
    InstallMainFrameSettings(nullptr);
    ASSERT_EQ(read, 1);
    EXPECT_EQ(doc->DocumentByte, 1);
    EXPECT_EQ(frame.QVSMPCYL, 4321u);
    EXPECT_EQ(store.GetInt("Options", "QVSMPCYL", -1), 4321);
    EXPECT_EQ(store.GetString("Options", "QVColumnOrder", ""), "0123456789");
}

// A file written in metric mode gives every stratum area in hectares; read
// in English mode each comes back in acres, the Unknown stratum's as the rest.
TEST_F(CodeFileRoundTrip, MetricStratumAreasComeBackInAcres) {
    auto source = std::make_unique<CQuorvelDoc>();
    source->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*source);
    source->StratumNames = {"Unknown", "PINE", "Oak Flat"};
    source->StratumAreas = {5.0, 40.0, 12.5};
    // Only the forms of version 3 mark a metric file in their header.
    for (const int variant : {-4, 4, -5, 5}) {
        MeasurementSystem = 1;
        const std::string path = WriteCodes(*source, variant);
        MeasurementSystem = 0;
        ASSERT_EQ(ReadParameterCodeFile(*doc, path), 1) << variant;
        ASSERT_EQ(doc->StratumNames, source->StratumNames) << variant;
        // Two decimals of a hectare are 0.0247 acres.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(doc->StratumAreas[i], source->StratumAreas[i], 0.0125) << variant << " " << i;
    }
}

// A plot-size record's first byte tells its form: 0 the short record (no
// cruise type, texts or extended values), and the extension's second record
// follows only an extended first one. A hand-held program's file of that
// form is the writer's file with the short record put in place of the
// extended two; both read into the same records.
TEST_F(CodeFileRoundTrip, PlotSizeRecordsReadAsTheirFirstByteSays) {
    auto source = std::make_unique<CQuorvelDoc>();
    source->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*source);
    source->DbhLimitPlotSizes.stratumName = "FIRSTREC";
    source->DbhLimitPlotSizes.plotType = 2;
    source->DbhLimitPlotSizes.nestedDbhLimit[7] = 33.5f;
    source->DbhLimitPlotSizes.codeB = 4000;
    source->EnhancedProductPlotSizes.stratumName = "SECONDREC";
    StratumPlotSizes listed;
    listed.stratumName = "NEW";
    listed.codeH = 77;
    source->StratumPlotSizeList = {listed};
    const std::string written = qvtest::ReadFileBytes(WriteCodes(*source, -5));

    std::vector<std::string> lines;
    for (std::size_t at = 0; at < written.size();) {
        const std::size_t end = written.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(written.substr(at, end - at));
        at = end + 2;
    }
    const auto named = std::find(lines.begin(), lines.end(), "FIRSTREC");
    ASSERT_NE(named, lines.end());
    const std::size_t first = static_cast<std::size_t>(named - lines.begin()) - 2;
    ASSERT_EQ(lines[first + 83 + 2], "SECONDREC");
    // Lines of the short record: the first byte 0, then the record's lines
    // without the cruise type (8), the two texts (15, 16) and everything
    // after the dbh limits (41 on).
    std::vector<std::string> shortRecord = {"0"};
    for (std::size_t k = 1; k < 40; ++k)
        if (k != 7 && k != 14 && k != 15) shortRecord.push_back(lines[first + k]);
    ASSERT_EQ(shortRecord.size(), 37u);
    std::string shortFile;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == first)
            for (const std::string& l : shortRecord) shortFile += l + "\r\n";
        if (i < first || i >= first + 2 * 83) shortFile += lines[i] + "\r\n";
    }

    const struct {
        const char* what;
        std::string text;
        int version;
        int codeB;
        const char* second;
    } cases[] = {{"extended", written, 3, 4000, "SECONDREC"}, {"short, without the second", shortFile, 0, 4071, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SuppressMessages = 1;
        const std::string secondBefore = doc->EnhancedProductPlotSizes.stratumName;
        ASSERT_EQ(Load(c.text), kCodeFileLoaded);
        EXPECT_EQ(doc->DbhLimitPlotSizes.version, c.version);
        EXPECT_EQ(doc->DbhLimitPlotSizes.stratumName, "FIRSTREC");
        EXPECT_EQ(doc->DbhLimitPlotSizes.plotType, 2);
        EXPECT_FLOAT_EQ(doc->DbhLimitPlotSizes.nestedDbhLimit[7], 33.5f);
        EXPECT_EQ(doc->DbhLimitPlotSizes.codeB, c.codeB);
        // Without a second record the document's own stays.
        EXPECT_EQ(doc->EnhancedProductPlotSizes.stratumName, *c.second ? std::string(c.second) : secondBefore);
        ASSERT_EQ(doc->StratumPlotSizeList.size(), 1u);
        EXPECT_EQ(doc->StratumPlotSizeList[0].stratumName, "NEW");
        EXPECT_EQ(doc->StratumPlotSizeList[0].codeH, 77);
    }
}

// A record whose first byte is 0 in memory is written as an extended record
// (first byte 1): the file then reads back whole, the records after it on
// their own lines.
TEST_F(CodeFileRoundTrip, PlotSizeRecordWithFirstByteZeroIsWrittenExtended) {
    auto source = std::make_unique<CQuorvelDoc>();
    source->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*source);
    StratumPlotSizes old;
    old.version = 0;
    old.stratumName = "OLD";
    old.codeB = 4000;
    old.latitude = 45.5;
    StratumPlotSizes current;
    current.stratumName = "NEW";
    current.codeH = 77;
    source->StratumPlotSizeList = {old, current};
    source->DbhLimitPlotSizes.version = 0;
    source->EnhancedProductPlotSizes.stratumName = "SECONDREC";
    const std::string path = WriteCodes(*source, -5);

    ASSERT_EQ(ReadParameterCodeFile(*doc, path), 1);
    EXPECT_EQ(doc->DbhLimitPlotSizes.version, 1);
    EXPECT_EQ(doc->EnhancedProductPlotSizes.stratumName, "SECONDREC");
    ASSERT_EQ(doc->StratumPlotSizeList.size(), 2u);
    EXPECT_EQ(doc->StratumPlotSizeList[0].version, 1);
    EXPECT_EQ(doc->StratumPlotSizeList[0].codeB, 4000);
    EXPECT_DOUBLE_EQ(doc->StratumPlotSizeList[0].latitude, 45.5);
    EXPECT_EQ(doc->StratumPlotSizeList[1].stratumName, "NEW");
    EXPECT_EQ(doc->StratumPlotSizeList[1].codeH, 77);
}

// The tree level's definitions give every row of the tree page their
// default text, value and code, as the other levels' give their current
// values.
TEST_F(CodeFileRoundTrip, TreeDefinitionsGiveTheRowsTheirDefaults) {
    auto source = std::make_unique<CQuorvelDoc>();
    source->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*source);
    source->CustomTreeFieldsDefined = 1;
    source->CustomTreeFieldNames[2] = "Rot";
    source->CustomTreeDefaultTexts[2] = "Sound";
    source->CustomTreeDefaultValues[2] = 4.5;
    source->CustomTreeDefaultBytes[2] = 3;
    source->CustomTractFieldsDefined = 1;
    source->CustomTractDefaultTexts[1] = "Owner";
    const std::string path = WriteCodes(*source, -5);

    ASSERT_EQ(ReadParameterCodeFile(*doc, path), 1);
    EXPECT_EQ(doc->CustomTractTexts[1], "Owner");
    for (const std::size_t r : {std::size_t{0}, std::size_t{7}, kTreeRowCapacity - 1}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(doc->CustomTreeTexts[2][r], "Sound");
        EXPECT_DOUBLE_EQ(doc->CustomTreeValues[2][r], 4.5);
        EXPECT_EQ(doc->CustomTreeBytes2[2][r], 3);
    }
}

// A value line longer than the field table is still taken whole: a coded
// custom field's item list and a deep template path come back as written.
TEST_F(CodeFileRoundTrip, LongValueLinesReadBackWhole) {
    auto source = std::make_unique<CQuorvelDoc>();
    source->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*source);
    std::string items;
    for (int i = 0; i < 40; ++i) items += (i > 0 ? "\t" : "") + std::string("Species item ") + std::to_string(i);
    ASSERT_GT(items.size(), 400u);
    source->CustomTractFieldsDefined = 1;
    source->CustomTractFieldInUse[0] = 1;
    source->CustomTractFieldNames[0] = "Cover";
    source->CustomTractFieldTypes[0] = 2;
    source->CustomTractTexts2[0] = items;
    source->TemplatePath = "/cruises/" + std::string(300, 'd') + "/stand.qvt";
    const std::string path = WriteCodes(*source, 5);

    ASSERT_EQ(ReadParameterCodeFile(*doc, path), 1);
    EXPECT_EQ(doc->CustomTractTexts2[0], items);
    EXPECT_EQ(doc->TemplatePath, source->TemplatePath);
}

// The descriptor line's data-format name stands before the row count: a
// document whose name is empty (the tract dialog lets it be cleared) or only
// special characters writes "GENERIC" there, so the rows and every value
// after them stay in their places.
TEST_F(CodeFileRoundTrip, EmptyDataFormatNameKeepsTheValuesAfterIt) {
    for (const char* name : {"", " # "}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        auto source = std::make_unique<CQuorvelDoc>();
        source->ResetDocumentDefaults(0);
        qvtest::BuildSmallCruise(*source);
        source->DescriptorDataFormat = name;
        source->DefaultNestedSizeIsBaf[0] = 1;
        source->DefaultNestedSizes[0] = 20.0;
        source->DefaultNestedSizeLimits[0] = 8.0f;
        source->DbhLimitPlotSizes.stratumName = "FIRSTREC";
        const std::string path = WriteCodes(*source, 5);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SuppressMessages = 1;
        ASSERT_EQ(ReadParameterCodeFile(*doc, path), 1);
        EXPECT_EQ(doc->DescriptorDataFormat, "GENERIC");
        EXPECT_EQ(doc->DescriptorHeader, source->DescriptorHeader);
        EXPECT_DOUBLE_EQ(doc->DefaultNestedSizes[0], 20.0);
        EXPECT_FLOAT_EQ(doc->DefaultNestedSizeLimits[0], 8.0f);
        EXPECT_EQ(doc->DbhLimitPlotSizes.stratumName, "FIRSTREC");
    }
}

// A professional file met by a document with plots keeps the document's
// custom definitions and loads the rest.
TEST_F(CodeFileRoundTrip, DocumentWithPlotsKeepsItsCustomDefinitions) {
    auto source = std::make_unique<CQuorvelDoc>();
    source->ResetDocumentDefaults(0);
    qvtest::BuildSmallCruise(*source);
    source->TractId = "From File";
    const std::string path = WriteCodes(*source, 5);
    doc->CustomTractFieldNames[0] = "Own";
    doc->PlotCount = 1;
    ASSERT_EQ(ReadParameterCodeFile(*doc, path), 1);
    EXPECT_EQ(doc->TractId, "From File");
    EXPECT_EQ(doc->CustomTractFieldNames[0], "Own");
    doc->PlotCount = 0;
}

// Special convention 4 read from the extension section switches the
// logs-to-feet factor off, as choosing the convention in the options does;
// any other convention leaves the switch as it was.
TEST_F(CodeFileRoundTrip, ConventionFourSwitchesLogsToFeetOff) {
    for (const int convention : {4, 3}) {
        auto source = std::make_unique<CQuorvelDoc>();
        source->ResetDocumentDefaults(0);
        qvtest::BuildSmallCruise(*source);
        source->SpecialConvention = static_cast<std::uint8_t>(convention);
        const std::string path = WriteCodes(*source, -4);
        doc->SpecialConvention = 0;
        doc->LogsToFeetEnabled = 1;
        ASSERT_EQ(ReadParameterCodeFile(*doc, path), 1) << convention;
        EXPECT_EQ(doc->SpecialConvention, convention);
        EXPECT_EQ(doc->LogsToFeetEnabled, convention == 4 ? 0 : 1) << convention;
    }
}

TEST_F(CodeFileLoad, MissingFileIsNoLoad) {
    EXPECT_EQ(ReadParameterCodeFile(*doc, (qvtest::MakeTempDir("qvc") / "none.qvc").string()), 0);
}

}  // namespace
