// The species composite stand table file from a scratch file of two groups.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/StandTallies.h"
#include "reports/CompositeStandTables.h"
#include "run/RunCompilation.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

void AppendRecord(std::FILE* f, const char* group, const std::vector<std::tuple<int, int, int, double>>& cells) {
    const char* products[4] = {"Pulpwood", "CSorTie", "Peeler", "Sawlog"};
    char names[5][17];
    std::memset(names, '.', sizeof names);
    auto field = [&](int i, const char* text) {
        std::memcpy(names[i], text, std::strlen(text));
        names[i][16] = 0;
    };
    field(0, group);
    for (int i = 0; i < 4; ++i) field(i + 1, products[i]);
    std::vector<double> tally(static_cast<std::size_t>(kDbhClasses * kProductRows * kCruiseVariables), 0.0);
    for (const auto& [k, p, v, value] : cells)
        tally[static_cast<std::size_t>((k * kProductRows + p) * kCruiseVariables + v)] = value;
    std::fwrite(names, 1, sizeof names, f);
    std::fwrite(tally.data(), sizeof(double), tally.size(), f);
}

}  // namespace

TEST(CompositeStandTables, ClassRangeRules) {
    struct Case {
        int minDbh, maxDbh, widthIndex, odd, classes;
        int first, last;
    };
    const Case cases[] = {
        {1, 200, 0, 0, 130, 0, 129},  // every class of a metric run
        {5, 3, 0, 0, 50, 4, 49},      // a maximum of 3 or less is ignored
        {10, 12, 0, 0, 50, 9, 11},
        {5, 20, 1, 0, 50, 3, 19},     // width two: ends on even class numbers
        {5, 20, 1, 1, 50, 4, 20},     // ... moved to odd midpoints
        {1, 50, 2, 0, 50, 2, 47},     // width three
        {30, 20, 0, 0, 50, 19, 19},   // minimum above maximum
    };
    for (const Case& c : cases) {
        CompositeStandSettings s;
        s.MinDbh = c.minDbh;
        s.MaxDbh = c.maxDbh;
        s.ClassWidthIndex = c.widthIndex;
        s.OddMidpoints = c.odd;
        s.DbhClassCount = c.classes;
        int first = -1, last = -1;
        CompositeClassRange(s, first, last);
        EXPECT_EQ(first, c.first) << c.minDbh << "-" << c.maxDbh << " width " << c.widthIndex + 1;
        EXPECT_EQ(last, c.last) << c.minDbh << "-" << c.maxDbh << " width " << c.widthIndex + 1;
    }
}

TEST(CompositeStandTables, PathRules) {
    EXPECT_EQ(CompositeStandTablePath("C:\\Data\\Oak Ridge.qvd", false, "/docs/Txt_Output"), "C:/Data/Oak Ridge_SCST.txt");
    EXPECT_EQ(CompositeStandTablePath("/cruises/Oak Ridge.qvd", false, "/docs/Txt_Output"),
              "/cruises/Oak Ridge_SCST.txt");
    EXPECT_EQ(CompositeStandTablePath("", false, "/docs/Txt_Output"), "/docs/Txt_Output/Untitled_SCST.txt");
    EXPECT_EQ(CompositeStandTablePath("/cruises/Oak Ridge.qvd", true, "/docs/Txt_Output"),
              "/docs/Txt_Output/UntitledStratified_SCST.txt");
}

// Classes below the first column are carried into it, classes above the
// last into the last; the tract basis multiplies by the area and rounds.
TEST(CompositeStandTables, TwoGroupFileAsWorkedByHand) {
    const auto folder = qvtest::MakeTempDir("composite");
    std::FILE* scratch = std::tmpfile();
    AppendRecord(scratch, "Red Oak", {{9, 4, NumberOfTrees, 3.5}, {11, 4, NumberOfTrees, 2.0}, {4, 4, NumberOfTrees, 1.0}});
    AppendRecord(scratch, "Pine", {{10, 4, NumberOfTrees, 1.25}, {29, 4, NumberOfTrees, 0.5}});
    CompositeStandSettings s;
    s.MinDbh = 10;
    s.MaxDbh = 12;
    s.ProductGroupCounts[0] = s.ProductGroupCounts[1] = s.ProductGroupCounts[2] = s.ProductGroupCounts[3] = 0;
    s.PrintMask = 0x1FFFFEu;  // NumberOfTrees only
    s.LandArea = 10.0;
    const std::string path = (folder / "out" / "t_SCST.txt").string();
    ASSERT_TRUE(WriteCompositeStandTables(scratch, s, path).Ok());
    const std::string cph = "CPH........ CPH........ CPH........ CPH........\r\n";
    const std::string dashes = "---------------- ----------- ----------- ----------- -----------\r\n";
    const std::string heading = "Group-name/Dbh.. Dbh-10..... Dbh-11..... Dbh-12..... Total......\r\n";
    const std::string expected =
        "UnitAreaBegin... " + cph + "All-products.... " + cph + "NumberOfTrees... " + cph + "UnitArea-basis.. " +
        cph + heading + dashes +
        "Red-Oak.........        4.50        0.00        2.00        6.50\r\n"
        "Pine............        0.00        1.25        0.50        1.75\r\n" +
        dashes + "Total...........        4.50        1.25        2.50        8.25\r\n" + "PerUnitAreaEnd.. " + cph +
        "TotalTractBegin. " + cph + "All-products.... " + cph + "NumberOfTrees... " + cph + "Tot.-tract-basis " +
        cph + heading + dashes +
        "Red-Oak.........          45           0          20          65\r\n"
        "Pine............           0          13           5          18\r\n" +
        dashes + "Total...........          45          13          25          83\r\n" + "TotalTractEnd... " + cph;
    EXPECT_EQ(qvtest::ReadFileBytes(path), expected);

    // A record cut short ends the tables where it is met.
    std::fwrite("Short", 1, 5, scratch);
    ASSERT_TRUE(WriteCompositeStandTables(scratch, s, path).Ok());
    const std::string cut = qvtest::ReadFileBytes(path);
    EXPECT_EQ(cut.find("Total..........."), std::string::npos);
    EXPECT_NE(cut.find("Pine............"), std::string::npos);
    EXPECT_FALSE(WriteCompositeStandTables(std::tmpfile(), s, "/dev/full/x/t_SCST.txt").Ok());
    // A file planted as a link is refused; the file it names keeps its bytes.
    const fs::path other = qvtest::MakeTempDir("scst-elsewhere") / "other.txt";
    qvtest::WriteFileBytes(other, "kept");
    const fs::path linked = folder / "out" / "linked_SCST.txt";
    fs::create_symlink(other, linked);
    EXPECT_EQ(WriteCompositeStandTables(scratch, s, linked.string()).status, UserFileStatus::Link);
    EXPECT_EQ(qvtest::ReadFileBytes(other), "kept");
    std::fclose(scratch);
}

// A product class gets tables when a group the compilation computed makes
// it: a class only a group without trees makes has none, and the file of a
// titled document goes beside it while the Txt_Output folder is made ready.
TEST(CompositeStandTables, ProductClassesOfTheComputedGroupsOnly) {
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter messages;
    const auto folder = qvtest::MakeTempDir("composite_run");
    const std::string savedRoot = DocumentRoot;
    DocumentRoot = (folder / "docs").string();
    std::unique_ptr<CQuorvelDoc> doc = qvtest::ReadSmallCruise();
    ASSERT_NE(doc, nullptr);
    doc->PrintCompositeStandTables = 1;
    doc->SetPathName((folder / "Oak Ridge.qvd").string());
    const std::string tables = (folder / "Oak Ridge_SCST.txt").string();
    // A group no species belongs to computes nothing.
    int idle = -1;
    for (int g = CCruiseCalc::kGroups - 1; g >= 0 && idle < 0; --g) {
        bool used = false;
        for (std::size_t s = 0; s < doc->SpeciesCodes.size() && !used; ++s)
            used = !doc->SpeciesCodes[s].empty() && doc->SpeciesGroup[s] == g;
        if (!used) idle = g;
    }
    ASSERT_GE(idle, 0);
    std::fill(doc->CalculatePeeler.begin(), doc->CalculatePeeler.end(), 0);
    auto tableCount = [&] {
        std::filesystem::remove(tables);
        EXPECT_TRUE(RunCompilation(*doc).Compiled);
        return qvtest::CountOccurrences(qvtest::ReadFileBytes(tables), "UnitAreaBegin... ");
    };
    const int withoutPeeler = tableCount();
    EXPECT_GT(withoutPeeler, 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "docs" / "Txt_Output"));
    doc->CalculatePeeler[static_cast<std::size_t>(idle)] = 1;
    EXPECT_EQ(tableCount(), withoutPeeler);
    DocumentRoot = savedRoot;
}
