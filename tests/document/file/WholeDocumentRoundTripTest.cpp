// A whole cruise document through the file and back: every block written,
// read and written again gives the same bytes, in both measurement systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

// Two plots with two pages of trees each, two strata, a few settings away
// from their defaults.
void FillCruise(CQuorvelDoc& doc) {
    doc.TractArea = 123.5;
    doc.SpeciesCodes[3] = "WO";
    doc.StratumNames = {"Unknown", "Upland", "Bottom"};
    doc.StratumAreas = {1.0, 80.25, 43.25};
    for (std::uint32_t plot = 0; plot < 2; ++plot) {
        doc.CurrentPlot = static_cast<std::int32_t>(plot);
        doc.InitNewPlotHeader(0);
        doc.PagesInUse = 0;
        for (std::uint32_t page = 0; page < 2; ++page) {
            doc.ResetTreeRows(static_cast<int>(doc.RowsPerPage), 1, 0, "1");
            for (int row = 0; row < 3; ++row) {
                doc.TreeSpecies[row] = row == 0 ? "WO" : "1";
                doc.TreeDbh[row] = 8.0f + static_cast<float>(plot * 10 + page * 3 + row);
                doc.TreeCount[row] = 1;
            }
            const std::uint32_t number = doc.NextPageNumber++;
            ASSERT_EQ(doc.WriteTreePage(number), 1);
            doc.PageList[page] = number;
            doc.PagesInUse = static_cast<std::int16_t>(page + 1);
        }
        ASSERT_EQ(doc.WritePlotHeader(plot), 1);
    }
    doc.PlotCount = 2;
}

class WholeDocumentRoundTrip : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        savedSystem_ = MeasurementSystem;
        savedRunMode_ = RunMode;
        RunMode = 1;
        MeasurementSystem = GetParam();
        dir = qvtest::MakeTempDir("roundtrip");
    }
    void TearDown() override {
        MeasurementSystem = savedSystem_;
        RunMode = savedRunMode_;
    }
    qvtest::InstanceFolders folders_;
    qvtest::RecordingPresenter presenter_;
    fs::path dir;
    int savedSystem_ = 0;
    int savedRunMode_ = 0;
};

}  // namespace

TEST_P(WholeDocumentRoundTrip, SavedOpenedAndSavedAgainIsByteIdentical) {
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    FillCruise(*doc);

    const std::string first = (dir / "first.qvd").string();
    ASSERT_EQ(doc->OnSaveDocument(first), 1) << presenter_.LastText();

    // Forget everything, then read the file back.
    doc->ResetDocumentDefaults(1);
    ASSERT_NE(doc->TractArea, 123.5);
    ASSERT_EQ(doc->OnOpenDocument(first), 1) << presenter_.LastText();
    EXPECT_EQ(doc->TractArea, 123.5);
    EXPECT_EQ(doc->SpeciesCodes[3], "WO");
    EXPECT_EQ(doc->PlotCount, 2u);
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    ASSERT_EQ(doc->PagesInUse, 2);
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[1]), 1);
    EXPECT_EQ(doc->TreeDbh[2], 8.0f + 10 + 3 + 2);
    EXPECT_EQ(doc->TreeSpecies[0], "WO");

    // The first store names the template path from the document's path, which
    // a document that was never saved lacks; from the first reload on, each
    // store of the same document is the same bytes.
    ASSERT_EQ(doc->OnSaveDocument(first), 1) << presenter_.LastText();
    const std::string once = qvtest::ReadFileBytes(first);
    ASSERT_EQ(doc->OnOpenDocument(first), 1) << presenter_.LastText();
    ASSERT_EQ(doc->OnSaveDocument(first), 1) << presenter_.LastText();
    const std::string twice = qvtest::ReadFileBytes(first);
    ASSERT_EQ(once.size(), twice.size());
    EXPECT_TRUE(once == twice) << "first difference at byte "
                               << std::mismatch(once.begin(), once.end(), twice.begin()).first - once.begin();
}

INSTANTIATE_TEST_SUITE_P(BothSystems, WholeDocumentRoundTrip, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "English" : "Metric"; });
