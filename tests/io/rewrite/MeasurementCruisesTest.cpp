// The rewrites through the cruise text: remeasurement and audit cruises, the
// blind audit sample, the split by measurement time and the copy by tree
// category. Each leaves the open document (and its file) as it was unless it
// opens the new cruise, and writes no output after a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/file/CruiseTextRewrite.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/commands/MeasurementCruises.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/model/QuorvelDoc.h"
#include "io/rewrite/CruiseTextCodec.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/document/WindowRecorder.h"
#include "tests/io/CruiseFixture.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

using qvtest::ScriptedFactory;

struct TreeRow {
    std::string plot;
    int type;
    float dbh;
    int categoryA;
};

// A row holds a tree when it is typed, measured or (outside a cumulative
// tally) counted; the rows a read fills with defaults are none of these.
bool IsTree(const CQuorvelDoc& d, std::size_t r) {
    return (d.PlotFrequency == 0 && d.TreeCount[r] != 0) || d.TreeRecordType[r] != 0 || d.TreeDbh[r] != 0.0f ||
           d.TreeHeight[r] != 0.0f || d.TreeMerchHeight[r] != 0.0f;
}

std::vector<TreeRow> TreesOf(CQuorvelDoc& d) {
    std::vector<TreeRow> rows;
    for (std::uint32_t p = 0; p < d.PlotCount; ++p) {
        EXPECT_EQ(d.ReadPlotHeader(p), 1);
        const std::array<std::uint32_t, kPageListCapacity> pages = d.PageList;
        for (std::size_t slot = 0; slot < d.PagesPerPlot; ++slot) {
            if (static_cast<std::int32_t>(pages[slot]) < 0) continue;
            EXPECT_EQ(d.ReadTreePage(pages[slot]), 1);
            for (int r = 0; r < d.RowsPerPage; ++r)
                if (IsTree(d, static_cast<std::size_t>(r)))
                    rows.push_back({d.PlotId, d.TreeRecordType[static_cast<std::size_t>(r)],
                                    d.TreeDbh[static_cast<std::size_t>(r)], d.TreeCategoryA[static_cast<std::size_t>(r)]});
        }
    }
    return rows;
}

// What a file holds, read in a document of its own.
struct Opened {
    std::uint32_t plots = 0;
    int kind = 0;
    int recordTypes = 0;
    std::uint16_t points = 0, repro = 0;
    std::vector<std::string> plotIds;
    std::vector<std::uint8_t> visits;
    std::vector<TreeRow> trees;
};
Opened OpenFile(const fs::path& path) {
    PrivateDocument reader;
    CQuorvelDoc& d = reader.doc();
    Opened o;
    EXPECT_EQ(d.OnOpenDocument(path.string()), 1) << path;
    o.plots = d.PlotCount;
    o.kind = d.AlternateMeasurement;
    o.recordTypes = d.RecordTypesInUse;
    o.points = d.NumberOfPoints;
    o.repro = d.ReproPlotCount;
    for (std::uint32_t p = 0; p < d.PlotCount; ++p) {
        EXPECT_EQ(d.ReadPlotHeader(p), 1);
        o.plotIds.push_back(d.PlotId);
        o.visits.push_back(d.GpsVisitType);
    }
    o.trees = TreesOf(d);
    return o;
}

class RewriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRunMode_ = RunMode;
        RunMode = 0;
        AuditDrawSeed = 4242;
        InstallCruiseTextCodec();
        dir = qvtest::MakeTempDir("rewrite");
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        qvtest::BuildSmallCruise(*doc);
        doc->NumberOfPoints = 40;
        doc->ReproPlotCount = 12;
        doc->DefaultSpecies = "LP";
        source = dir / "Tract7.qvd";
        doc->SetPathName(source.string());
        ASSERT_EQ(doc->OnFileSave(), 1);
        sourceTrees = TreesOf(*doc);
        presenter_.Clear();
    }
    void TearDown() override {
        RunMode = savedRunMode_;
        AuditDrawSeed = 0;
        SetCruiseTextCodec({});
    }
    // Sets status bytes or keep flags of chosen plots and saves.
    void MarkPlot(std::uint32_t plot, int keep, std::uint8_t visit) {
        ASSERT_EQ(doc->ReadPlotHeader(plot), 1);
        doc->PlotStatus = keep;
        doc->GpsVisitType = visit;
        ASSERT_EQ(doc->WritePlotHeader(plot), 1);
    }
    // The random plot count dialog answering with `count` plots (0: the proposal).
    std::function<int(IAuditPlotNumber&)> Draw(int count, std::string measurer = "") {
        return [=, this](IAuditPlotNumber& d) {
            proposed = d.selectCount;
            eligible = d.eligibleCount;
            if (count > 0) d.selectCount = count;
            d.measurerName = measurer;
            return static_cast<int>(IDOK);
        };
    }

    qvtest::InstanceFolders folders_;
    qvtest::RecordingPresenter presenter_;
    fs::path dir, source;
    std::unique_ptr<CQuorvelDoc> doc;
    std::vector<TreeRow> sourceTrees;
    int proposed = -1, eligible = -1;
    int savedRunMode_ = 0;
};

TEST(AuditDraw, ProposalIsAllForARemeasurementAndTwentyPercentHalfUpForAnAudit) {
    const struct {
        int eligible;
        int audit;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {10, 2}, {13, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProposedAuditDrawCount(c.eligible, false), c.audit) << c.eligible;
        EXPECT_EQ(ProposedAuditDrawCount(c.eligible, true), c.eligible);
    }
}

TEST(AuditDraw, PagesGrowToHoldTheDoubledRecords) {
    const struct {
        std::uint16_t rows, pages;
        std::uint32_t records;
        bool fits;
        std::uint16_t newRows, layout;
    } cases[] = {
        {20, 50, 24, true, 40, 1},       // 12 trees on 20-row pages
        {20, 50, 20, true, 20, 0},       // fits already: nothing grows
        {60, 2, 130, true, 100, 4},      // doubling stops at 100 rows
        {20, 1, 130, true, 140, 99},     // one page: 20 rows more at a time
        {20, 50, 25002, false, 0, 0},    // more than 500 rows a page
    };
    for (const auto& c : cases) {
        PrivateDocument scratch;
        CQuorvelDoc& d = scratch.doc();
        d.RowsPerPage = c.rows;
        d.PagesPerPlot = c.pages;
        d.EntryFormLayout = 0;
        EXPECT_EQ(GrowPagesForRecords(d, c.records), c.fits) << c.records;
        if (!c.fits) continue;
        EXPECT_EQ(d.RowsPerPage, c.newRows) << c.records;
        EXPECT_EQ(d.EntryFormLayout, c.layout) << c.records;
    }
}

TEST_F(RewriteTest, RemeasurementPairsEveryTreeAndOpensTheNewCruise) {
    ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, Draw(0, "Kim"));
    ASSERT_TRUE(RunDocumentCommand(*doc, kCreateRemeasurementCommand));
    ASSERT_EQ(proposed, 12);
    for (const auto& box : presenter_.Boxes())
        EXPECT_TRUE(box.text.rfind("Unable", 0) != 0 && box.text.rfind("Could not", 0) != 0) << box.text;
    const fs::path remeas = dir / "Tract7_Remeas.qvd";
    EXPECT_EQ(doc->GetPathName(), remeas.string());
    EXPECT_EQ(doc->AlternateMeasurement, 1);
    EXPECT_EQ(doc->RecordTypesInUse, 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Cruisers, "Kim");

    const std::vector<TreeRow> rows = TreesOf(*doc);
    ASSERT_EQ(rows.size(), 2 * sourceTrees.size());
    for (std::size_t i = 0; i < sourceTrees.size(); ++i) {
        EXPECT_EQ(rows[2 * i].type, 2);
        EXPECT_FLOAT_EQ(rows[2 * i].dbh, sourceTrees[i].dbh);
        EXPECT_EQ(rows[2 * i + 1].type, 1);
        EXPECT_FLOAT_EQ(rows[2 * i + 1].dbh, 0.0f) << "a point cruise remeasures the dbh";
    }
    const Opened original = OpenFile(source);
    EXPECT_EQ(original.kind, 0);
    EXPECT_EQ(original.trees.size(), sourceTrees.size());
}

TEST_F(RewriteTest, MeasurementSplitOfARemeasurementFollowsItsOptions) {
    {
        ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, Draw(0));
        ASSERT_TRUE(RunDocumentCommand(*doc, kCreateRemeasurementCommand));
    }
    ASSERT_EQ(doc->AlternateMeasurement, 1);
    CCmdUI ui(kSaveByMeasurementTimeCommand);
    UpdateDocumentCommand(*doc, ui);
    EXPECT_TRUE(ui.IsEnabled());

    const struct {
        int retainCurrent, strip, copy;
        const char* previousFile;
        const char* currentFile;
        std::size_t currentTrees;
        bool currentDbhCopied;
        int type;
    } cases[] = {
        {1, 0, 0, "Tract7_Remeas_PrevDeadKeptIDsKept.qvd", "Tract7_Remeas_CurrentDeadKeptIDsKept.qvd", 36, false, 1},
        {0, 0, 1, "Tract7_Remeas_PrevDeadKeptIDsKept.qvd", "Tract7_Remeas_CurrentDeadNotKeptIDsKept.qvd", 0, false, 1},
        {1, 0, 1, "Tract7_Remeas_PrevDeadKeptIDsKept.qvd", "Tract7_Remeas_CurrentDeadKeptIDsKept.qvd", 36, true, 1},
        {1, 1, 0, "Tract7_Remeas_PrevDeadKeptIDsStripped.qvd", "Tract7_Remeas_CurrentDeadKeptIDsStripped.qvd", 36,
         false, 0},
    };
    for (const auto& c : cases) {
        const fs::path out = dir / "split";
        fs::remove_all(out);
        fs::create_directories(out);
        presenter_.Clear();
        ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), [&](ISaveByStratum& d) {
            EXPECT_EQ(d.measurementMode, 1);
            EXPECT_EQ(d.auditMode, 0);
            EXPECT_EQ(d.folder, dir.string());
            d.folder = out.string();
            d.retainCurrentDead = c.retainCurrent;
            d.stripMeasurementIds = c.strip;
            d.copyPreviousDbh = c.copy;
            return static_cast<int>(IDOK);
        });
        ASSERT_TRUE(RunDocumentCommand(*doc, kSaveByMeasurementTimeCommand));
        EXPECT_EQ(presenter_.LastText(), "The files are in the directory " + out.string() + "/") << c.currentFile;

        const Opened previous = OpenFile(out / c.previousFile);
        EXPECT_EQ(previous.kind, 0) << "outputs are ordinary cruises";
        ASSERT_EQ(previous.trees.size(), sourceTrees.size()) << c.previousFile;
        for (std::size_t i = 0; i < sourceTrees.size(); ++i) {
            EXPECT_FLOAT_EQ(previous.trees[i].dbh, sourceTrees[i].dbh);
            EXPECT_EQ(previous.trees[i].type, c.strip ? 0 : 2);
        }
        const Opened current = OpenFile(out / c.currentFile);
        EXPECT_EQ(current.plots, 12u);
        ASSERT_EQ(current.trees.size(), c.currentTrees) << c.currentFile;
        for (std::size_t i = 0; i < current.trees.size(); ++i) {
            EXPECT_FLOAT_EQ(current.trees[i].dbh, c.currentDbhCopied ? sourceTrees[i].dbh : 0.0f) << c.currentFile;
            EXPECT_EQ(current.trees[i].type, c.type);
        }
        EXPECT_EQ(doc->AlternateMeasurement, 1) << "the open cruise stays";
        EXPECT_EQ(TreesOf(*doc).size(), 2 * sourceTrees.size());
    }
}

TEST_F(RewriteTest, AuditSplitCutsOutThePlotsOfTheMaskedCrews) {
    {
        ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, Draw(12));
        ASSERT_TRUE(RunDocumentCommand(*doc, kCreateAuditCommand));
    }
    ASSERT_EQ(doc->AlternateMeasurement, 2);
    EXPECT_EQ(proposed, 2) << "20 percent of 12, half up";
    // The auditors of the plots: JD, AJDX and LB in turn.
    for (std::uint32_t p = 0; p < 12; ++p) {
        ASSERT_EQ(doc->ReadPlotHeader(p), 1);
        doc->CruiserId = p % 3 == 0 ? "JD" : p % 3 == 1 ? "AJDX" : "LB";
        ASSERT_EQ(doc->WritePlotHeader(p), 1);
    }
    ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), [&](ISaveByStratum& d) {
        EXPECT_EQ(d.auditMode, 1);
        d.crewMask = " jd ";
        return static_cast<int>(IDOK);
    });
    ASSERT_TRUE(RunDocumentCommand(*doc, kSaveAuditByMeasurerCommand));
    EXPECT_EQ(presenter_.LastText(), "The files are in the directory " + dir.string() + "/");
    EXPECT_EQ(OpenFile(dir / "Tract7_Audit_Matched.qvd").plots, 8u);
    EXPECT_EQ(OpenFile(dir / "Tract7_Audit_PrevOrginalsKeptIDsKept.qvd").plots, 12u);
    EXPECT_EQ(OpenFile(dir / "Tract7_Audit_CurrentAllKeptIDsKept.qvd").trees.size(), sourceTrees.size());
    const Opened matchedCurrent = OpenFile(dir / "Tract7_Audit_CurrentMatchedAllKeptIDsKept.qvd");
    EXPECT_EQ(matchedCurrent.plots, 8u);
    EXPECT_EQ(matchedCurrent.trees.size(), 24u);
    for (const TreeRow& t : matchedCurrent.trees) EXPECT_GT(t.dbh, 0.0f) << "an audit keeps the dbh to check";
}

TEST_F(RewriteTest, OnlyKeptActiveVisitedPlotsAreDrawnAndAFixedSeedDrawsAlike) {
    MarkPlot(2, 0, 0);     // deleted
    MarkPlot(5, 1, 0x40);  // inactive
    MarkPlot(8, 1, 0x80);  // not visited
    MarkPlot(9, 1, 0x10);  // status 16
    ASSERT_EQ(doc->OnFileSave(), 1);
    std::vector<std::uint8_t> flags;
    std::uint32_t total = 0, auditable = 0;
    EXPECT_EQ(MarkAuditablePlots(*doc, flags, &total, &auditable), 9) << "the deleted plot's status is low";
    EXPECT_EQ(total, 12u);
    EXPECT_EQ(auditable, 8u);
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 1, 1}));

    std::vector<std::vector<std::string>> draws;
    for (int run = 0; run < 2; ++run) {
        ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, Draw(3));
        ASSERT_TRUE(RunDocumentCommand(*doc, kCreateBlindAuditCommand));
        EXPECT_EQ(eligible, 8);
        const Opened sample = OpenFile(dir / "Tract7_Audit.qvd");
        ASSERT_EQ(sample.plots, 3u);
        for (const std::string& id : sample.plotIds)
            for (const char* never : {"103", "106", "109", "110"}) EXPECT_NE(id, never);
        draws.push_back(sample.plotIds);
    }
    EXPECT_EQ(draws[0], draws[1]);
}

TEST_F(RewriteTest, BlindSampleHoldsChosenPlotsWithoutTreesAndScaledCounts) {
    for (std::uint32_t p = 4; p < 12; ++p) MarkPlot(p, 0, 0);
    ASSERT_EQ(doc->OnFileSave(), 1);
    ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, Draw(1, "Auditor Ann"));
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(RunDocumentCommand(*doc, kCreateBlindAuditCommand));
    const fs::path sample = dir / "Tract7_Audit.qvd";
    EXPECT_EQ(presenter_.LastText(), "The audit file has the name " + sample.string());
    EXPECT_DOUBLE_EQ(doc->SplitFraction, 0.25);
    EXPECT_EQ(doc->GetPathName(), source.string());
    EXPECT_EQ(doc->PlotCount, 12u);
    EXPECT_EQ(doc->SaveFilter, 0);
    const Opened o = OpenFile(sample);
    ASSERT_EQ(o.plots, 1u);
    EXPECT_TRUE(o.trees.empty());
    EXPECT_NE(o.visits[0] & 0x80, 0);
    EXPECT_EQ(o.points, 10);
    EXPECT_EQ(o.repro, 3);
}

TEST_F(RewriteTest, ABlindSampleOverAnAuditAsksFirst) {
    std::ofstream(dir / "Tract7_Audit.qvd") << "earlier audit";
    ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, Draw(2));
    presenter_.QueueAnswer(IDYES);  // save first
    presenter_.QueueAnswer(IDNO);   // keep the audit file
    CreateCruiseAudit(*doc, -3);
    EXPECT_EQ(presenter_.LastText(), "The file " + (dir / "Tract7_Audit.qvd").string() + " already exists. Replace it?");
    std::ifstream in(dir / "Tract7_Audit.qvd");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "earlier audit");
}

TEST_F(RewriteTest, FailuresLeaveTheOpenDocumentAndWriteNothing) {
    // The new cruise's name is taken by a folder: its write fails.
    fs::create_directories(dir / "Tract7_Remeas.qvd");
    {
        ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, Draw(0));
        CreateCruiseAudit(*doc, -1);
    }
    EXPECT_EQ(presenter_.LastText(), "Unable to create an archive file");
    EXPECT_EQ(doc->GetPathName(), source.string());
    EXPECT_EQ(doc->AlternateMeasurement, 0);
    EXPECT_EQ(TreesOf(*doc).size(), sourceTrees.size());
    EXPECT_TRUE(fs::is_directory(dir / "Tract7_Remeas.qvd"));

    // A text that does not read back.
    CruiseTextCodec corrupt = GetCruiseTextCodec();
    corrupt.write = [](CQuorvelDoc&, const std::string& path, const CruiseTextSelection&) {
        std::ofstream(path) << "not a cruise\r\n";
        return static_cast<int>(kTextDone);
    };
    SetCruiseTextCodec(corrupt);
    presenter_.Clear();
    {
        ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, Draw(0));
        CreateCruiseAudit(*doc, -2);
    }
    EXPECT_EQ(presenter_.LastText(), "The temporary cruise text could not be read back.");
    EXPECT_FALSE(fs::exists(dir / "Tract7_Audit.qvd"));
    EXPECT_EQ(doc->GetPathName(), source.string());

    // The same for the copy by tree category.
    presenter_.Clear();
    ScriptedFactory<ITreeCatSelect> cat(DialogFactories().CTreeCatSelect, [](ITreeCatSelect& d) {
        d.suffix = "Thin";
        d.countA = 2;
        d.pickedA[0] = 1;
        d.selectB = 0;
        return static_cast<int>(IDOK);
    });
    SaveBySelectedTreeCategory(*doc);
    EXPECT_EQ(presenter_.LastText(), "The temporary cruise text could not be read back.");
    EXPECT_FALSE(fs::exists(dir / "Tract7_Thin.qvd"));
}

TEST_F(RewriteTest, NoAuditablePlotsAndCancelStopQuietly) {
    ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber,
                                          [](IAuditPlotNumber&) { return static_cast<int>(IDCANCEL); });
    CreateCruiseAudit(*doc, -2);
    EXPECT_EQ(presenter_.Count(), 1u) << "only the save question";
    EXPECT_TRUE(doc->PlotSelection.empty());
    for (std::uint32_t p = 0; p < 12; ++p) MarkPlot(p, 0, 0);
    presenter_.Clear();
    CreateCruiseAudit(*doc, -1);
    EXPECT_EQ(presenter_.LastText(), "No plots are auditable.");
    EXPECT_EQ(dlg.opened, 1);
}

// The new cruise joins the recent files as the open document; the work shows
// a wait cursor that ends before any message, and none in a hidden server run.
TEST_F(RewriteTest, NewCruisesJoinTheRecentFilesBehindAWaitCursor) {
    struct Case {
        int command;
        int runMode;
        std::vector<bool> cursor;
        std::vector<std::string> recent;
    };
    const std::string remeas = (dir / "Tract7_Remeas.qvd").string();
    const std::string audit = (dir / "Tract7_Audit.qvd").string();
    for (const Case& c : {Case{kCreateRemeasurementCommand, 0, {true, false}, {remeas}},
                          Case{kCreateAuditCommand, 2, {true, false}, {audit}},
                          Case{kCreateAuditCommand, 1, {}, {audit}},
                          Case{kCreateBlindAuditCommand, 0, {true, false}, {}}}) {
        SCOPED_TRACE(std::to_string(c.command) + " in run mode " + std::to_string(c.runMode));
        fs::remove(remeas);
        fs::remove(audit);
        ASSERT_EQ(doc->OnOpenDocument(source.string()), 1);
        doc->SetPathName(source.string());
        presenter_.Clear();
        qvtest::WindowRecorder window(presenter_);
        RunMode = c.runMode;
        ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, Draw(2));
        ASSERT_TRUE(RunDocumentCommand(*doc, c.command));
        RunMode = 0;
        EXPECT_EQ(window.cursor, c.cursor);
        EXPECT_EQ(window.boxesUnderCursor, 0u);
        EXPECT_EQ(window.recent, c.recent);
    }
}

TEST_F(RewriteTest, MeasurementSplitWorksBehindAWaitCursor) {
    {
        ScriptedFactory<IAuditPlotNumber> dlg(DialogFactories().CAuditPlotNumber, Draw(0));
        ASSERT_TRUE(RunDocumentCommand(*doc, kCreateRemeasurementCommand));
    }
    qvtest::WindowRecorder window(presenter_);
    presenter_.Clear();
    {
        ScriptedFactory<ISaveByStratum> dlg(SaveByStratumFactory(), [](ISaveByStratum&) { return static_cast<int>(IDOK); });
        ASSERT_TRUE(RunDocumentCommand(*doc, kSaveByMeasurementTimeCommand));
    }
    EXPECT_EQ(presenter_.LastText().rfind("The files are in the directory ", 0), 0u) << presenter_.LastText();
    EXPECT_EQ(window.cursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(window.boxesUnderCursor, 0u);
    EXPECT_TRUE(window.recent.empty());
}

TEST_F(RewriteTest, CategoryCopyKeepsEveryPlotAndOnlyCheckedCategories) {
    // Categories of list A on the first plot: 0, 3 and 25 (beyond the list).
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
    doc->TreeCategoryA[1] = 3;
    doc->TreeCategoryA[2] = 25;
    ASSERT_EQ(doc->WriteTreePage(doc->PageList[0]), 1);
    ASSERT_EQ(doc->OnFileSave(), 1);
    sourceTrees = TreesOf(*doc);

    ScriptedFactory<ITreeCatSelect> cat(DialogFactories().CTreeCatSelect, [](ITreeCatSelect& d) {
        EXPECT_EQ(d.selectA, 1);
        EXPECT_EQ(d.selectB, 1);
        d.suffix = "Thin";
        d.countA = 4;
        d.pickedA[0] = d.pickedA[3] = 1;
        d.selectB = 0;
        return static_cast<int>(IDOK);
    });
    qvtest::WindowRecorder window(presenter_);
    ASSERT_TRUE(RunDocumentCommand(*doc, kSaveByTreeCategoryCommand));
    const fs::path out = dir / "Tract7_Thin.qvd";
    EXPECT_EQ(presenter_.LastText(), "The selected tree categories are stored in the file " + out.string());
    // The copy was made behind a wait cursor, gone before the message.
    EXPECT_EQ(window.cursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(window.boxesUnderCursor, 0u);
    const Opened o = OpenFile(out);
    EXPECT_EQ(o.plots, 12u);
    std::size_t expected = 0;
    for (const TreeRow& t : sourceTrees) expected += t.categoryA == 0 || t.categoryA == 3 ? 1 : 0;
    ASSERT_EQ(o.trees.size(), expected);
    for (const TreeRow& t : o.trees) EXPECT_TRUE(t.categoryA == 0 || t.categoryA == 3);
    EXPECT_EQ(TreesOf(*doc).size(), sourceTrees.size());
}

TEST_F(RewriteTest, CategoryCopyRefusesMeasurementCruisesBeforeAskingToSave) {
    doc->AlternateMeasurement = 1;
    SaveBySelectedTreeCategory(*doc);
    ASSERT_EQ(presenter_.Count(), 1u);
    EXPECT_EQ(presenter_.LastText(),
              "You must split a remeasurement, or audit cruise into measurement components using the commands Save "
              "By Measurement Time or Save Audit Cruise by Measurer");
}

}  // namespace
