// The stratum list with many names: hashed look-ups with the linear search's
// results, the 16-bit capacity of the document file, and load and save times
// of a document with a full list.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/DocumentCapacities.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StratumListIndex.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RunCost.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;
using Areas = std::vector<double>;

// "Unknown" and then S1, S2, ... up to count names in all.
void FillNames(Names& names, Areas& areas, std::size_t count) {
    names.assign(1, "Unknown");
    areas.assign(1, 1.0);
    for (std::size_t i = 1; i < count; ++i) {
        names.push_back("S" + std::to_string(i));
        areas.push_back(static_cast<double>(i));
    }
}

TEST(StratumListIndexTest, GivesTheLinearSearchResults) {
    struct Step {
        const char* name;
        double area;
    };
    // Duplicates in the list (the first wins), the empty name, case kept
    // apart, areas replaced only by positive ones, and names added.
    const Names start{"Unknown", "North", "south", "North", "East"};
    const Areas startAreas{1.0, 10.0, 20.0, 30.0};  // one short: made parallel
    const Step steps[] = {{"North", -1.0}, {"North", 12.5}, {"", 3.0},     {"South", -1.0},
                          {"south", 0.0},  {"West", 4.0},   {"West", -1.0}, {"East", 2.0}};
    Names linearNames = start, hashedNames = start;
    Areas linearAreas = startAreas, hashedAreas = startAreas;
    StratumListIndex index(hashedNames, hashedAreas);
    for (const auto& step : steps) {
        EXPECT_EQ(index.FindOrAdd(step.name, step.area),
                  CQuorvelDoc::FindOrAddStratum(linearNames, step.name, linearAreas, step.area))
            << step.name;
    }
    EXPECT_EQ(hashedNames, linearNames);
    EXPECT_EQ(hashedAreas, linearAreas);
    EXPECT_EQ(hashedNames, (Names{"Unknown", "North", "south", "North", "East", "South", "West"}));
    EXPECT_EQ(hashedAreas, (Areas{3.0, 12.5, 20.0, 30.0, 2.0, 1.0, 4.0}));

    // A list changed behind the index's back is indexed anew.
    hashedNames.push_back("Late");
    EXPECT_EQ(index.FindOrAdd("Late", -1.0), 7);
    EXPECT_FALSE(index.Refused());
}

TEST(StratumListIndexTest, AFullListFindsItsNamesAndRefusesANewOne) {
    Names names;
    Areas areas;
    FillNames(names, areas, kStratumListCapacity);
    Names linear = names;
    Areas linearAreas = areas;
    StratumListIndex index(names, areas);
    EXPECT_EQ(index.FindOrAdd("S65534", 9.0), 65534);
    EXPECT_FALSE(index.Refused());
    EXPECT_EQ(index.FindOrAdd("S65535", 9.0), -1);
    EXPECT_TRUE(index.Refused());
    EXPECT_EQ(names.size(), kStratumListCapacity);
    EXPECT_EQ(CQuorvelDoc::FindOrAddStratum(linear, "S65535", linearAreas, -1.0), -1);
    EXPECT_EQ(linear.size(), kStratumListCapacity);
}

class StratumListDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRunMode_ = RunMode;
        RunMode = 0;  // the quiet boxes reach the recorder
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        dir = qvtest::MakeTempDir("strata");
    }
    void TearDown() override { RunMode = savedRunMode_; }

    // Plots 0 .. count - 1, each of stratum `first + i`, without trees.
    void AddPlots(std::uint32_t count, std::size_t first) {
        for (std::uint32_t p = 0; p < count; ++p) {
            doc->InitNewPlotHeader(0);
            doc->PageList.fill(0xFFFFFFFFu);
            doc->StratumId = "S" + std::to_string(first + p);
            ASSERT_EQ(doc->WritePlotHeader(p), 1);
        }
        doc->PlotCount = count;
    }

    bool Shown(const std::string& text) const {
        for (const auto& box : presenter.Boxes())
            if (box.text == text) return true;
        return false;
    }

    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter presenter;
    std::unique_ptr<CQuorvelDoc> doc;
    fs::path dir;
    int savedRunMode_ = 0;
};

TEST_F(StratumListDocTest, RemovingDuplicatesOfAFullListIsFast) {
    FillNames(doc->StratumNames, doc->StratumAreas, kStratumListCapacity);
    doc->StratumNames[100] = "S7";  // a later duplicate goes, the first keeps its area
    doc->StratumIdCase = 1;
    const double start = qvtest::ThreadCpuSeconds();
    doc->RemoveDuplicateStrata();
    const double seconds = qvtest::ThreadCpuSeconds() - start;
    std::printf("duplicate strata removed from %zu names in %.3f s of processor time\n", kStratumListCapacity,
                seconds);
    EXPECT_LT(seconds, qvtest::CpuSecondsAllowed(2.0));
    ASSERT_EQ(doc->StratumNames.size(), kStratumListCapacity - 1);
    EXPECT_EQ(doc->StratumNames[7], "S7");
    EXPECT_EQ(doc->StratumAreas[7], 7.0);
    EXPECT_EQ(doc->StratumNames[100], "S101");
}

TEST_F(StratumListDocTest, AFullListIsSavedAndOpenedQuickly) {
    FillNames(doc->StratumNames, doc->StratumAreas, kStratumListCapacity);
    // Plots that name the last strata make the load look each one up.
    AddPlots(2000, kStratumListCapacity - 2000);
    const std::string path = (dir / "full.qvd").string();
    ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();

    doc->ResetDocumentDefaults(1);
    const double start = qvtest::ThreadCpuSeconds();
    ASSERT_EQ(doc->OnOpenDocument(path), 1) << presenter.LastText();
    const double seconds = qvtest::ThreadCpuSeconds() - start;
    std::printf("document of %zu strata and 2000 plots opened in %.3f s of processor time\n", kStratumListCapacity,
                seconds);
    EXPECT_LT(seconds, qvtest::CpuSecondsAllowed(2.0));
    ASSERT_EQ(doc->StratumNames.size(), kStratumListCapacity);
    EXPECT_EQ(doc->StratumNames.back(), "S65534");
    EXPECT_EQ(doc->StratumAreas.back(), 65534.0);
    EXPECT_EQ(doc->PlotCount, 2000u);
}

TEST_F(StratumListDocTest, AListBeyondTheFileIsNotSavedAndTheOldFileStays) {
    const std::string path = (dir / "kept.qvd").string();
    ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
    const std::string before = qvtest::ReadFileBytes(path);

    FillNames(doc->StratumNames, doc->StratumAreas, kStratumListCapacity + 1);
    presenter.Clear();
    EXPECT_EQ(doc->OnSaveDocument(path), 0);
    EXPECT_TRUE(qvtest::ReadFileBytes(path) == before);
    EXPECT_TRUE(Shown("The document has more than 65535 strata and cannot be saved. Remove strata and save again."));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().rfind(".kept.qvd.", 0), std::string::npos) << entry.path();
}

TEST_F(StratumListDocTest, PlotsOfStrataBeyondAFullListOpenWithAMessage) {
    FillNames(doc->StratumNames, doc->StratumAreas, kStratumListCapacity);
    AddPlots(3, kStratumListCapacity - 1);  // S65534 is listed, S65535 and S65536 are not
    const std::string path = (dir / "beyond.qvd").string();
    ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();

    doc->ResetDocumentDefaults(1);
    presenter.Clear();
    ASSERT_EQ(doc->OnOpenDocument(path), 1) << presenter.LastText();
    EXPECT_EQ(doc->StratumNames.size(), kStratumListCapacity);
    EXPECT_EQ(doc->PlotCount, 3u);
    ASSERT_EQ(doc->ReadPlotHeader(2), 1);
    EXPECT_EQ(doc->StratumId, "S65536");
    EXPECT_TRUE(Shown("The plots name more strata than a document can list (65535). The strata beyond are left out "
                      "of the stratum list."));
    // The document stays one that can be saved and opened again.
    EXPECT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
}

}  // namespace
