// The XML cruise data file: read back by pugixml and by two outside parsers,
// element order, unit rules, identity and visit-time rules, escaping of
// hostile texts and write failures.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "core/TextFields.h"
#include "io/writers/XmlCruiseWriter.h"
#include "tests/io/CruiseFixture.h"
#include "tests/io/writers/WriterTestSupport.h"

using qvtest::FixturePlot;
using qvtest::FixtureTree;

namespace {

// Runs a command and gives its exit status.
int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class XmlWriterTest : public qvtest::WriterTest {
protected:
    // Writes the document as XML and returns the file's bytes.
    std::string WriteXml(int* result = nullptr) {
        path_ = qvtest::MakeTempDir("xml") / "cruise.xml";
        std::FILE* file = std::fopen(path_.string().c_str(), "wb");
        EXPECT_NE(file, nullptr);
        doc->TextFile = file;
        const int r = WriteCruiseXmlFile(*doc);
        doc->TextFile = nullptr;
        EXPECT_EQ(std::fclose(file), 0);
        if (result != nullptr) *result = r;
        else EXPECT_EQ(r, 0);
        return qvtest::ReadFileBytes(path_);
    }

    pugi::xml_node Parse(const std::string& bytes) {
        const pugi::xml_parse_result parsed = xml_.load_buffer(bytes.data(), bytes.size(), pugi::parse_default,
                                                               pugi::encoding_utf8);
        EXPECT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
        return xml_.child("Quorvel_Data");
    }

    static std::vector<std::string> ChildNames(pugi::xml_node node) {
        std::vector<std::string> names;
        for (pugi::xml_node c : node.children())
            if (c.type() == pugi::node_element) names.push_back(c.name());
        return names;
    }

    // Python's ElementTree reads the written file and the check, an
    // expression on its root r, holds; libxml2 finds it well-formed.
    void ExpectOutsideParsersAccept(const std::string& check) {
        if (std::filesystem::exists("/usr/bin/python3")) {
            EXPECT_EQ(RunCommand("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E; "
                                 "r = E.parse(sys.argv[1]).getroot(); sys.exit(0 if " +
                                 check + " else 3)\" " + path_.string()),
                      0)
                << check;
        }
        if (std::filesystem::exists("/usr/bin/xmllint")) {
            EXPECT_EQ(RunCommand("/usr/bin/xmllint --noout " + path_.string() + " 2>/dev/null"), 0);
        }
    }

    std::filesystem::path path_;
    pugi::xml_document xml_;
};

FixtureTree Tree(const char* species, float dbh, float merchHeight) {
    FixtureTree t;
    t.species = species;
    t.dbh = dbh;
    t.merchHeight = merchHeight;
    t.sawHeight = 32.0f;
    t.formClass = 78.0f;
    t.product = 4;
    return t;
}


}  // namespace

TEST_F(XmlWriterTest, SmallCruiseIsWellFormedForEveryParserAndInWritingOrder) {
    qvtest::BuildSmallCruise(*doc);
    const std::string bytes = WriteXml();

    // CR LF after every line, never CR CR LF, four blanks a level.
    EXPECT_EQ(bytes.find("\r\r\n"), std::string::npos);
    const auto lines = Lines(bytes);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>");
    EXPECT_EQ(lines[2], "    <Template></Template>");
    EXPECT_EQ(lines.back(), "</Quorvel_Data>");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "        <TractID>Miller Creek 14</TractID>"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "            <Spc>LP</Spc>"), lines.end());

    pugi::xml_node root = Parse(bytes);
    ASSERT_TRUE(root);
    EXPECT_STREQ(root.attribute("xmlns:qvdqve").value(), "http://www.quorvel.org/xml/QuorvelData/v.1.0.0");
    std::vector<std::string> expected = {"Template",        "Format",          "MeasurementType", "Parameters",
                                         "TractCustomData", "StratumCustomData", "StratumList"};
    for (int i = 0; i < 12; ++i) expected.push_back("PlotData");
    EXPECT_EQ(ChildNames(root), expected);
    EXPECT_EQ(ChildNames(root.child("Parameters")),
              (std::vector<std::string>{"FileID", "CruiseDate", "TractID", "Cruisers", "CruiseType", "TractArea",
                                        "MainPlotSz-BAF", "ReproductionPlotSz", "PulpwoodPlotType",
                                        "PulpwoodPlotSz-BAF", "TractLocation", "TractOwners", "OtherTractInfo",
                                        "UseSeparatePwPlot", "SubMerchPlotSz", "UseHmForHtIfTop0", "FormClassIsOB",
                                        "UseTotBAForDblSmp", "DbhMeasPrecision", "SpecialConvention",
                                        "GrowthInterval", "PlotIDCase", "StratumIDCase", "UniqueTemplateID",
                                        "TreeProductCodes", "TractInfoTypes", "TractInfoDefines", "PlotInfoTypes",
                                        "PlotInfoDefines", "TreeInfoTypes", "TreeInfoDefines", "StratumInfoTypes",
                                        "StratumInfoDefines"}));
    EXPECT_STREQ(root.child("Parameters").child_value("TractArea"), "160.00");
    EXPECT_STREQ(root.child("Parameters").child_value("MainPlotSz-BAF"), "10.00000");
    EXPECT_EQ(std::string(root.child("Parameters").child_value("TractInfoDefines")).substr(0, 3), "110");

    pugi::xml_node stratum = root.child("StratumCustomData").child("StratumName");
    EXPECT_EQ(TrimCopyString(stratum.child_value()), "PINE");
    EXPECT_STREQ(stratum.child_value("StratumAcres"), "112.50");
    EXPECT_STREQ(root.child("StratumList").first_child().child_value(), "PINE, 112.50");

    pugi::xml_node plot = root.child("PlotData");
    EXPECT_STREQ(plot.child_value("Type"), "Point");
    EXPECT_STREQ(plot.child_value("Size"), "10.00000");
    EXPECT_STREQ(plot.child_value("BeginDateTime"), "06/14/2023-12:00:00");
    EXPECT_EQ(ChildNames(plot.child("PlotCustomData")), (std::vector<std::string>{"PlotCS", "PlotCS"}));
    EXPECT_EQ(ChildNames(plot.child("TreeData")),
              (std::vector<std::string>{"Page", "Tree", "Index", "Spc", "Cnt", "Dbh", "Hm", "Hs", "Hp", "Tm", "FC",
                                        "Prd", "PrdNo", "Age", "Ht", "Rg", "Sbt", "Rp", "Op", "Po", "Defect",
                                        "RecType", "TCatA_I", "TCatA_S", "TCatB_I", "TCatB_S", "TreeCustomData"}));
    int trees = 0;
    for (pugi::xml_node p : root.children("PlotData")) trees += static_cast<int>(std::distance(
                                                           p.children("TreeData").begin(), p.children("TreeData").end()));
    EXPECT_EQ(trees, 36);
    EXPECT_EQ(doc->LargestPlotTreeRecordCount, 3u);

    // Python's parser and libxml2 agree that the file is well-formed.
    ExpectOutsideParsersAccept("len(r.findall('PlotData')) == 12");
}

TEST_F(XmlWriterTest, HostileTextsAreEscapedAndConvertedToUtf8) {
    doc->TractId = "Smith & <Sons> \"North\" 'Lot' Caf\xE9 \x80 5|6 tract";
    doc->OtherTractInfo = std::string("line one\r\nline two\x01\x1F end");
    doc->TractOwners = "]]> and &amp;";
    doc->StratumNames = {"A&B <pin\xE9>"};
    doc->StratumAreas = {10.0};
    doc->ProductCodes[0] = "P<";
    doc->TreeCategoryANames[0] = "L&ve";
    qvtest::AddFixturePlot(*doc, 0, qvtest::OnePointPlot({Tree("O\"K'", 10.0f, 32.0f)}));
    const std::string bytes = WriteXml();
    EXPECT_EQ(bytes.find("\r\r\n"), std::string::npos);

    pugi::xml_node root = Parse(bytes);
    pugi::xml_node p = root.child("Parameters");
    EXPECT_STREQ(p.child_value("TractID"), "Smith & <Sons> \"North\" 'Lot' Caf\xC3\xA9 \xE2\x82\xAC 5 6 tract");
    EXPECT_STREQ(p.child_value("OtherTractInfo"), "line one  line two end");
    EXPECT_STREQ(p.child_value("TractOwners"), "]]> and &amp;");
    EXPECT_STREQ(root.child("StratumList").child_value("Stratum"), "A&B <pin\xC3\xA9>, 10.00");
    EXPECT_STREQ(root.child("PlotData").child("TreeData").child_value("Spc"), "O\"K'");
    EXPECT_EQ(std::string(p.child_value("TreeProductCodes")).substr(0, 4), "P<  ");
    EXPECT_STREQ(root.child("PlotData").child("TreeData").child_value("TCatA_S"), "L&ve");
    EXPECT_EQ(doc->TractId.find('|'), std::string::npos);  // the document keeps the blank

    // The tract name read by the second parser is the text the user typed.
    ExpectOutsideParsersAccept(
        "r.find('Parameters/TractID').text == 'Smith & <Sons> \\\"North\\\" \\'Lot\\' Caf\\u00e9 \\u20ac 5 6 tract'");
}

TEST_F(XmlWriterTest, MetricDocumentConvertsTreesAndTractButNotTheStratumList) {
    MeasurementSystem = 1;
    doc->TractArea = 100.0;
    doc->StratumNames = {"PINE"};
    doc->StratumAreas = {112.5};
    qvtest::AddFixturePlot(*doc, 0, qvtest::OnePointPlot({Tree("LP", 10.0f, 32.0f)}));
    pugi::xml_node root = Parse(WriteXml());
    EXPECT_STREQ(root.child_value("Measure"), "Metric");
    EXPECT_STREQ(root.child("Parameters").child_value("TractArea"), "40.47");
    EXPECT_STREQ(root.child("StratumList").child_value("Stratum"), "PINE, 112.50");
    pugi::xml_node tree = root.child("PlotData").child("TreeData");
    EXPECT_STREQ(tree.child_value("Dbh"), "25.4");
    EXPECT_STREQ(tree.child_value("Hm"), "98.0");

    MeasurementSystem = 0;
    root = Parse(WriteXml());
    EXPECT_FALSE(root.child("Measure"));
    tree = root.child("PlotData").child("TreeData");
    EXPECT_STREQ(tree.child_value("Dbh"), "10.0");
    EXPECT_STREQ(tree.child_value("Hm"), "32.0");
}

TEST_F(XmlWriterTest, AuditAndRemeasurementNameTheirTractElements) {
    struct Case {
        int kind;
        const char* type;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {1, "RemeasurementCruise", {"CruiseDate", "Cruisers", "CruiseDate-Alt", "Cruisers-Alt", "TractArea-Alt"}},
        {2, "AuditCruise", {"AuditDate", "Auditors", "CruiseDate-Alt", "Cruisers-Alt", "TractArea-Alt"}},
    };
    for (const Case& c : cases) {
        doc->AlternateMeasurement = static_cast<std::int16_t>(c.kind);
        doc->ComputeRecordSizes();
        pugi::xml_node root = Parse(WriteXml());
        EXPECT_STREQ(root.child_value("MeasurementType"), c.type);
        const auto names = ChildNames(root.child("Parameters"));
        for (const std::string& name : c.names)
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << c.kind << " " << name;
        EXPECT_EQ(std::find(names.begin(), names.end(), c.kind == 1 ? "AuditDate" : "CruiseDate"), names.end());
    }
}

TEST_F(XmlWriterTest, IdentityBlockAndVisitTimesFollowTheirRules) {
    struct Case {
        const char* plotId;
        double latitude, longitude;
        std::int64_t begin, end;
        bool identity;
        const char* beginText;  // null: no time elements
        const char* endText;
    };
    const Case cases[] = {
        {"Unknown", 0.0, 0.0, 0, 900, false, nullptr, nullptr},
        {"", 0.0, 0.0, 1700000000, -5, true, "11/14/2023-22:13:20", ""},
        {"Unknown", -1.0, -1.0, 1700000000, 1700000900, false, "11/14/2023-22:13:20", "11/14/2023-22:28:20"},
        {"Unknown", 31.0, -92.0, 0, 0, true, nullptr, nullptr},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        FixturePlot p = qvtest::OnePointPlot({});
        p.stratum = "Unknown";
        p.cruiser = "Unknown";
        p.plotId = cases[i].plotId;
        p.latitude = cases[i].latitude;
        p.longitude = cases[i].longitude;
        p.beginTime = cases[i].begin;
        p.endTime = cases[i].end;
        qvtest::AddFixturePlot(*doc, static_cast<std::uint32_t>(i), p);
    }
    pugi::xml_node root = Parse(WriteXml());
    std::size_t i = 0;
    for (pugi::xml_node plot : root.children("PlotData")) {
        const Case& c = cases[i++];
        EXPECT_EQ(static_cast<bool>(plot.child("PlotId")), c.identity) << i;
        EXPECT_EQ(static_cast<bool>(plot.child("Longitude")), c.identity) << i;
        if (c.identity) {
            EXPECT_STREQ(plot.child_value("PlotId"), "Unknown");
        }
        EXPECT_EQ(static_cast<bool>(plot.child("BeginDateTime")), c.beginText != nullptr) << i;
        EXPECT_EQ(static_cast<bool>(plot.child("EndDateTime")), c.beginText != nullptr) << i;
        if (c.beginText != nullptr) {
            EXPECT_STREQ(plot.child_value("BeginDateTime"), c.beginText);
            EXPECT_STREQ(plot.child_value("EndDateTime"), c.endText);
        }
    }
    EXPECT_EQ(i, std::size(cases));
}

TEST_F(XmlWriterTest, DeletedPlotKeepsItsTreesAndStumpTreesTheirOwnElements) {
    FixturePlot deleted = qvtest::OnePointPlot({Tree("D F", 12.0f, 40.0f), Tree("  ", 8.0f, 0.0f)});
    deleted.keep = 0;
    qvtest::AddFixturePlot(*doc, 0, deleted);
    pugi::xml_node plot = Parse(WriteXml()).child("PlotData");
    EXPECT_STREQ(plot.child_value("Status"), "Deleted");
    std::vector<std::string> species;
    for (pugi::xml_node t : plot.children("TreeData")) species.push_back(t.child_value("Spc"));
    EXPECT_EQ(species, (std::vector<std::string>{"DF", "xxxxx"}));

    doc->CruiseType = 3;
    FixtureTree stump = Tree("LP", 0.0f, 0.0f);
    stump.pulpHeight = 14.0f;  // the stump diameter
    stump.sawHeight = 1.0f;    // the stump height
    stump.op = 1;
    qvtest::AddFixturePlot(*doc, 0, qvtest::OnePointPlot({stump}));
    pugi::xml_node tree = Parse(WriteXml()).child("PlotData").child("TreeData");
    EXPECT_EQ(ChildNames(tree),
              (std::vector<std::string>{"Page", "Tree", "Index", "Spc", "Cnt", "StumpDia", "StumpHt", "Prd", "PrdNo",
                                        "Dbh", "Hm", "FC", "Age", "Ht", "Rg", "Sbt", "Rp", "Tm", "Op", "TCatA_I",
                                        "TCatA_S", "TCatB_I", "TCatB_S"}));
    EXPECT_STREQ(tree.child_value("StumpDia"), "14.0");
    EXPECT_STREQ(tree.child_value("Op"), "1");
}

// A plot header holds as many page slots as the document has pages per
// plot; a slot past them is whatever an earlier plot left in memory and
// names none of this plot's pages.
TEST_F(XmlWriterTest, OnlyThePlotsOwnPageSlotsAreRead) {
    doc->PagesPerPlot = 2;
    doc->ComputeRecordSizes();
    qvtest::AddFixturePlot(*doc, 0, qvtest::OnePointPlot({Tree("DF", 12.0f, 40.0f)}));
    doc->PageList[7] = doc->PageList[0];
    pugi::xml_node plot = Parse(WriteXml()).child("PlotData");
    std::vector<std::string> trees;
    for (pugi::xml_node t : plot.children("TreeData"))
        trees.push_back(std::string(t.child_value("Page")) + ":" + t.child_value("Spc"));
    EXPECT_EQ(trees, (std::vector<std::string>{"1:DF"}));
}

// A flag other than 1 reads "No"; a category name of blanks gives way to
// its list's first name as stored; a segment string without a merchandising
// status writes no grade block; tree custom fields switched on without a
// defined field give an empty container.
TEST_F(XmlWriterTest, FlagsBlankCategoriesAndEmptyBlocksFollowTheirRules) {
    doc->TreeCategoryANames[0] = "Live tree";
    doc->TreeCategoryANames[3] = "   ";
    doc->TreeCategoryBNames[0] = "Sound";
    doc->TreeCategoryBNames[2] = "Cull top";
    doc->CustomTreeFieldsDefined = 1;
    doc->CustomTreeFieldInUse.fill(0);
    FixtureTree flags = Tree("LP", 12.0f, 32.0f);
    flags.rp = 1;
    flags.op = 2;
    flags.po = 0;
    flags.categoryA = 3;
    flags.categoryB = 2;
    flags.segments = qvtest::MakeGradeString(1, 9.0f, 0.5f, {{4, 0, 16, 0, 0}});
    flags.segments[0] = '\0';
    qvtest::AddFixturePlot(*doc, 0, qvtest::OnePointPlot({flags}));
    pugi::xml_node tree = Parse(WriteXml()).child("PlotData").child("TreeData");
    EXPECT_STREQ(tree.child_value("Rp"), "Yes");
    EXPECT_STREQ(tree.child_value("Op"), "No");
    EXPECT_STREQ(tree.child_value("Po"), "No");
    EXPECT_STREQ(tree.child_value("TCatA_I"), "3");
    EXPECT_STREQ(tree.child_value("TCatA_S"), "Live tree");
    EXPECT_STREQ(tree.child_value("TCatB_S"), "Culltop");
    EXPECT_FALSE(tree.child("GradeData"));
    ASSERT_TRUE(tree.child("TreeCustomData"));
    EXPECT_FALSE(tree.child("TreeCustomData").first_child());
}

TEST_F(XmlWriterTest, GradeDataAndNumbersBeyondTheNameTables) {
    doc->TreeCategoryANames[0] = "Live";
    FixtureTree graded = Tree("LP", 16.0f, 32.0f);
    graded.segments = qvtest::MakeGradeString(1, 9.0f, 0.5f, {{4, 0, 16, 0, 0}, {1, 2, 8, 3, 25}});
    FixtureTree odd = Tree("LP", 12.0f, 32.0f);
    odd.product = 7;
    odd.categoryA = 25;
    odd.segments = qvtest::MakeGradeString(6, 9.0f, 0.5f, {{20, 0, 16, 0, 0}});
    qvtest::AddFixturePlot(*doc, 0, qvtest::OnePointPlot({graded, odd}));
    pugi::xml_node root = Parse(WriteXml());
    auto trees = root.child("PlotData").children("TreeData").begin();
    pugi::xml_node g = trees->child("GradeData");
    EXPECT_EQ(ChildNames(g), (std::vector<std::string>{"Status", "StumpHt", "StopTop", "StopHt", "StopHtNo", "Grades",
                                                       "GradeNos", "GradeDefectType", "GradeLengths", "GradeSorts",
                                                       "GradeDefects"}));
    EXPECT_STREQ(g.child_value("StopHt"), "SW");
    EXPECT_EQ(std::string(g.child_value("Grades")).substr(0, 10), "LG_1 PW   ");
    EXPECT_EQ(std::string(g.child_value("GradeNos")).substr(0, 6), " 4  1 ");
    EXPECT_EQ(std::string(g.child_value("GradeDefectType")).substr(0, 6), " 0  2 ");
    EXPECT_EQ(std::string(g.child_value("GradeLengths")).substr(0, 10), "  16    8 ");
    EXPECT_EQ(std::string(g.child_value("GradeDefects")).substr(0, 10), "   0   25 ");

    ++trees;
    EXPECT_STREQ(trees->child_value("PrdNo"), "7");
    EXPECT_STREQ(trees->child_value("Prd"), "");
    EXPECT_STREQ(trees->child_value("TCatA_I"), "25");
    EXPECT_STREQ(trees->child_value("TCatA_S"), "");
    EXPECT_STREQ(trees->child("GradeData").child_value("StopHtNo"), "6");
    EXPECT_STREQ(trees->child("GradeData").child_value("StopHt"), "");
    EXPECT_STREQ(trees->child("GradeData").child_value("GradeNos"), "20  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0");
    EXPECT_EQ(std::string(trees->child("GradeData").child_value("Grades")).substr(0, 5), "     ");
}

TEST_F(XmlWriterTest, AFullDeviceIsReportedNeverSuccess) {
    qvtest::BuildSmallCruise(*doc);
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    doc->TextFile = full;
    EXPECT_EQ(WriteCruiseXmlFile(*doc), 1);
    doc->TextFile = nullptr;
    std::fclose(full);
    EXPECT_EQ(WriteCruiseXmlFile(*doc), 1);  // no output file at all
}
