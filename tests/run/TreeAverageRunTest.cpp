// The tree averages of a compilation: the tally columns carry the trees the
// run counted by class, and the procedure's class settings replace the
// document's when it overrides them.
#include "run/RunCompilation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "reports/TreeAverageTable.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace {

struct Tree {
    float dbh;
    int count;
};

// One 1/10-acre plot per entry, white oaks only, on a 50-acre tract.
std::unique_ptr<CQuorvelDoc> OakCruise(const std::vector<std::vector<Tree>>& plots) {
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    doc->SpeciesCodes[0] = "WO";
    doc->SpeciesGroup[0] = 3;
    doc->GroupNames[3] = "White oak";
    doc->ConfidencePercent = 95;
    doc->TractArea = 50.0;
    std::uint32_t p = 0;
    for (const auto& trees : plots) {
        doc->CurrentPlot = static_cast<std::int32_t>(p);
        doc->InitNewPlotHeader(0);
        doc->PlotKind = 0;
        doc->PlotSize = 0.1;
        doc->PwPlotKind = 2;
        doc->PlotStatus = 1;
        doc->PlotFrequency = 1;
        doc->PagesInUse = 0;
        doc->ResetTreeRows(static_cast<int>(doc->RowsPerPage), 1, 0, "");
        for (std::size_t r = 0; r < trees.size(); ++r) {
            doc->TreeSpecies[r] = "WO";
            doc->TreeDbh[r] = trees[r].dbh;
            doc->TreeMerchHeight[r] = 40.0f;
            doc->TreeCount[r] = static_cast<std::int16_t>(trees[r].count);
        }
        const std::uint32_t page = doc->NextPageNumber++;
        EXPECT_EQ(doc->WriteTreePage(page), 1);
        for (auto& slot : doc->PageList) slot = 0xFFFFFFFFu;
        doc->PageList[0] = page;
        doc->PagesInUse = 1;
        EXPECT_EQ(doc->WritePlotHeader(p), 1);
        ++p;
    }
    doc->PlotCount = p;
    return doc;
}

// Layout D (not by product, standing pulpwood separate): three volume
// columns, then the pulpwood and sawlog tallies, then their trees per acre.
double Tallied(const TreeAverageRow& row) { return row.Values[3] + row.Values[4]; }
double TreesPerAcre(const TreeAverageRow& row) { return row.Values[5] + row.Values[6]; }

class TreeAverageRun : public ::testing::Test {
protected:
    void SetUp() override {
        savedRunMode_ = RunMode;
        RunMode = 1;
        options.ByProductClass = 0;
        options.SmoothVolumes = options.EstimateMissingVolumes = 0;
    }
    void TearDown() override { RunMode = savedRunMode_; }

    // The class rows (file 0) and the stratum line (file 1) of a run.
    void Run(CQuorvelDoc& doc, bool handClassSettings) {
        table = std::make_unique<TreeAverageTable>(options, 50, folders.Work("").parent_path().string(), "T_");
        table->ApplyLayoutOptions();
        ASSERT_EQ(table->LayoutKind(), 'D');
        CompilationRunOptions run;
        run.ByStratum = false;
        run.TreeAverages = table.get();
        if (handClassSettings) run.TreeAverageClassSettings = &options;
        const CompilationRunResult result = RunCompilation(doc, run);
        ASSERT_TRUE(result.Compiled) << result.Failure;
        rows = table->Rows(0);
        stratum = table->Rows(1);
    }
    const TreeAverageRow* ClassRow(int classNumber) const {
        for (const TreeAverageRow& row : rows)
            if (row.ClassNumber == classNumber) return &row;
        return nullptr;
    }

    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter messages;
    LogAverageOptionSet options;
    std::unique_ptr<TreeAverageTable> table;
    std::vector<TreeAverageRow> rows, stratum;
    int savedRunMode_ = 0;
};

// Three plots: a 12" oak; two 12" oaks on one row and a 14" oak; a 16" oak.
TEST_F(TreeAverageRun, TallyColumnsCountTheTreesOfEachClass) {
    auto doc = OakCruise({{{12.0f, 1}}, {{12.0f, 2}, {14.0f, 1}}, {{16.0f, 1}}});
    Run(*doc, false);
    struct Case {
        int classNumber;
        double trees, perAcre;  // per acre: the mean of the plots' 10 x count
    } cases[] = {{12, 3, 10.0}, {13, 0, 0.0}, {14, 1, 10.0 / 3}, {16, 1, 10.0 / 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classNumber);
        const TreeAverageRow* row = ClassRow(c.classNumber);
        ASSERT_NE(row, nullptr);
        EXPECT_DOUBLE_EQ(Tallied(*row), c.trees);
        EXPECT_NEAR(TreesPerAcre(*row), c.perAcre, 1e-9);
    }
    ASSERT_EQ(stratum.size(), 1u);
    EXPECT_EQ(stratum[0].Group, "White oak");
    EXPECT_DOUBLE_EQ(Tallied(stratum[0]), 5.0);
}

// A 13" oak is class 13 with the document's one-inch classes and class 12
// with the procedure's two-inch classes, which apply only when the averages
// go by dbh class and the override is on; two-inch classes with odd
// midpoints of the document put a 12" oak into class 13.
TEST_F(TreeAverageRun, ProcedureClassWidthOverridesTheDocumentsOnlyWhenAsked) {
    struct Case {
        const char* name;
        int override, byDbhClass;
        float dbh;
        int docWidthIndex, docOddMidpoints;
        int expectedClass;
    } cases[] = {
        {"override", 1, 1, 13.0f, 0, 0, 12},
        {"override off", 0, 1, 13.0f, 0, 0, 13},
        {"not by dbh class", 1, 0, 13.0f, 0, 0, 13},
        {"document odd midpoints", 0, 1, 12.0f, 1, 1, 13},
        {"override back to even midpoints", 1, 1, 12.0f, 1, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.OverrideDocumentClassSettings = static_cast<std::uint8_t>(c.override);
        options.ByDbhClass = static_cast<std::uint8_t>(c.byDbhClass);
        options.DbhClassWidthIndex = 1;
        options.OddTwoUnitMidpoints = 0;
        auto doc = OakCruise({{{c.dbh, 1}}, {{c.dbh, 1}}, {{c.dbh, 1}}});
        doc->DbhClassWidthIndex = static_cast<std::uint8_t>(c.docWidthIndex);
        doc->OddDbhClassMidpoints = static_cast<std::int16_t>(c.docOddMidpoints);
        Run(*doc, true);
        double counted = 0.0;
        for (const TreeAverageRow& row : rows) {
            if (row.ClassNumber == c.expectedClass) EXPECT_DOUBLE_EQ(Tallied(row), 3.0);
            else counted += Tallied(row);
        }
        EXPECT_EQ(counted, 0.0) << "trees outside class " << c.expectedClass;
        ASSERT_NE(ClassRow(c.expectedClass), nullptr);
    }
}

// Special convention 8 compiles in two-inch classes whatever the document's
// width, and leaves that width in the document.
TEST_F(TreeAverageRun, ConventionEightCompilesInTwoInchClasses) {
    options.ByDbhClass = 1;
    auto doc = OakCruise({{{13.0f, 1}}, {{13.0f, 1}}});
    doc->SpecialConvention = 8;
    doc->DbhClassWidthIndex = 0;
    Run(*doc, true);
    ASSERT_NE(ClassRow(12), nullptr);
    EXPECT_DOUBLE_EQ(Tallied(*ClassRow(12)), 2.0);
    EXPECT_EQ(ClassRow(13), nullptr);
    EXPECT_EQ(doc->DbhClassWidthIndex, 1);
}

}  // namespace
