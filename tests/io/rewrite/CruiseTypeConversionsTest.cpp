// The cruise type conversions: point to double point sampling (refused with
// a fixed-area plot), plot and point sampling, and the merge of a cruise into
// one cumulative plot through the cruise text, which starts only from a saved
// document and keeps the open document whole when the text cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/file/CruiseTextRewrite.h"
#include "document/commands/CruiseTypeConversions.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/model/QuorvelDoc.h"
#include "io/rewrite/CruiseTextCodec.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/io/CruiseFixture.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

using qvtest::ScriptedFactory;
constexpr int kYes = static_cast<int>(IDYES);
constexpr int kNo = static_cast<int>(IDNO);
constexpr int kCancel = static_cast<int>(IDCANCEL);

struct PlotKinds {
    std::uint16_t main;
    std::int16_t pulpwood;
    bool operator==(const PlotKinds&) const = default;
};

std::vector<PlotKinds> KindsOf(CQuorvelDoc& d) {
    std::vector<PlotKinds> kinds;
    for (std::uint32_t p = 0; p < d.PlotCount; ++p) {
        EXPECT_EQ(d.ReadPlotHeader(p), 1);
        kinds.push_back({d.PlotKind, d.PwPlotKind});
    }
    return kinds;
}

// Every plot's trees as "plot species dbh" texts, in order.
std::vector<std::string> TreesOf(CQuorvelDoc& d) {
    std::vector<std::string> trees;
    for (std::uint32_t p = 0; p < d.PlotCount; ++p) {
        EXPECT_EQ(d.ReadPlotHeader(p), 1);
        const std::array<std::uint32_t, kPageListCapacity> pages = d.PageList;
        for (std::size_t slot = 0; slot < d.PagesPerPlot; ++slot) {
            if (static_cast<std::int32_t>(pages[slot]) < 0) continue;
            EXPECT_EQ(d.ReadTreePage(pages[slot]), 1);
            for (std::size_t r = 0; r < d.RowsPerPage; ++r)
                if (d.TreeDbh[r] != 0.0f) trees.push_back(d.PlotId + " " + d.TreeSpecies[r] + " " + std::to_string(d.TreeDbh[r]));
        }
    }
    return trees;
}

class ConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallCruiseTextCodec();
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        qvtest::BuildSmallCruise(*doc);
        doc->DefaultSpecies = "LP";
        path = folders_.appData / "Tract9.qvd";
        doc->SetPathName(path.string());
        ASSERT_EQ(doc->OnFileSave(), 1);
        presenter.Clear();
    }
    void TearDown() override { SetCruiseTextCodec({}); }

    void SetPlot(std::uint32_t p, const std::function<void(CQuorvelDoc&)>& change) {
        ASSERT_EQ(doc->ReadPlotHeader(p), 1);
        change(*doc);
        ASSERT_EQ(doc->WritePlotHeader(p), 1);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : presenter.Boxes()) texts.push_back(box.text);
        return texts;
    }
    std::string Scratch() const { return doc->WorkFilePath("QV_ScratchTempQVR.qvr"); }

    qvtest::InstanceFolders folders_;
    qvtest::RecordingPresenter presenter;
    std::unique_ptr<CQuorvelDoc> doc;
    fs::path path;
};

TEST_F(ConversionTest, DoublePointIsRefusedWhileAnyPlotOrPulpwoodPlotHasAFixedArea) {
    const struct {
        const char* what;
        std::uint16_t main;
        std::int16_t pulpwood;
    } cases[] = {{"fixed-area pulpwood plot", 1, 0}, {"fixed-area main plot", 0, 1}};
    for (const auto& c : cases) {
        SetPlot(5, [&](CQuorvelDoc& d) {
            d.PlotKind = c.main;
            d.PwPlotKind = c.pulpwood;
        });
        const std::vector<PlotKinds> before = KindsOf(*doc);
        doc->SetModifiedFlag(false);
        presenter.Clear();
        ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [](ICruisDlg&) { return kCancel; });
        presenter.QueueAnswer(kYes);
        ASSERT_TRUE(RunDocumentCommand(*doc, kToDoublePointCommand));
        EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgAskDoublePoint, kMsgFixedAreaPresent})) << c.what;
        EXPECT_EQ(doc->CruiseType, 1);
        EXPECT_EQ(KindsOf(*doc), before) << c.what;
        EXPECT_EQ(params.opened, 0);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(ConversionTest, DoublePointMakesVolumePointsAndKeepsPulpwoodThatFollowsTheMainPlot) {
    // The fixture's pulpwood plots follow the main plot (2); two become points.
    SetPlot(1, [](CQuorvelDoc& d) { d.PwPlotKind = 1; });
    SetPlot(8, [](CQuorvelDoc& d) { d.PwPlotKind = 1; });
    doc->SetModifiedFlag(false);

    // No leaves everything as it was.
    presenter.QueueAnswer(kNo);
    ConvertToDoublePointSample(*doc);
    EXPECT_EQ(doc->CruiseType, 1);
    EXPECT_EQ(KindsOf(*doc)[0], (PlotKinds{1, 2}));

    ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [](ICruisDlg& d) {
        EXPECT_EQ(d.cruiseType, 2);
        return kCancel;
    });
    presenter.Clear();
    presenter.QueueAnswer(kYes);
    ASSERT_TRUE(RunDocumentCommand(*doc, kToDoublePointCommand));
    EXPECT_EQ(presenter.LastText(), kMsgCompleteParameters);
    EXPECT_EQ(params.opened, 1);
    EXPECT_EQ(doc->CruiseType, 2);
    EXPECT_EQ(doc->DefaultPwPlotKind, 1);
    EXPECT_TRUE(doc->IsModified());
    const std::vector<PlotKinds> kinds = KindsOf(*doc);
    ASSERT_EQ(kinds.size(), 12u);
    for (std::size_t p = 0; p < kinds.size(); ++p)
        EXPECT_EQ(kinds[p], (PlotKinds{2, static_cast<std::int16_t>(p == 1 || p == 8 ? 1 : 2)})) << p;
}

TEST_F(ConversionTest, PlotAndPointSamplingChangeTheMethodOnlyAndMarkTheChange) {
    const struct {
        int id;
        std::uint16_t from, to;
        int answer;
    } cases[] = {{kToPlotSampleCommand, 1, 0, kCancel}, {kToPointSampleCommand, 0, 1, static_cast<int>(IDOK)}};
    for (const auto& c : cases) {
        doc->CruiseType = c.from;
        doc->SetModifiedFlag(false);
        const std::vector<PlotKinds> before = KindsOf(*doc);
        ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [&](ICruisDlg& d) {
            EXPECT_EQ(d.cruiseType, c.to);
            return c.answer;
        });
        ASSERT_TRUE(RunDocumentCommand(*doc, c.id));
        EXPECT_EQ(params.opened, 1);
        EXPECT_EQ(doc->CruiseType, c.to);
        EXPECT_EQ(KindsOf(*doc), before);
        // Even a cancelled parameter dialog leaves the new method to be saved.
        EXPECT_TRUE(doc->IsModified()) << c.id;
    }
}

TEST_F(ConversionTest, SinglePlotJoinsTheKeptPlotsAndLeavesTheSavedFileAsItWas) {
    SetPlot(2, [](CQuorvelDoc& d) { d.PlotStatus = 0; });
    std::vector<std::string> expected;
    for (const std::string& tree : TreesOf(*doc))
        if (tree.rfind("103 ", 0) != 0) expected.push_back(tree.substr(tree.find(' ') + 1));
    ASSERT_EQ(expected.size(), 33u);
    ASSERT_EQ(doc->OnFileSave(), 1);

    ASSERT_TRUE(RunDocumentCommand(*doc, kToSinglePlotCruiseCommand));
    EXPECT_EQ(presenter.LastText(), kMsgConversionDone);
    ASSERT_EQ(doc->PlotCount, 1u);
    EXPECT_EQ(doc->EntryFormLayout, 5);
    EXPECT_EQ(doc->RowsPerPage, 500);
    std::vector<std::string> joined;
    for (const std::string& tree : TreesOf(*doc)) joined.push_back(tree.substr(tree.find(' ') + 1));
    EXPECT_EQ(joined, expected) << "the deleted plot's trees are dropped";
    EXPECT_EQ(doc->GetPathName(), path.string());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(fs::exists(Scratch()));

    // The file still holds the cruise until the user saves.
    PrivateDocument saved;
    ASSERT_EQ(saved.doc().LoadDocumentChecked(path.string(), 1), 1);
    EXPECT_EQ(saved.doc().PlotCount, 12u);

    // The one cumulative plot greys the plot and point conversions.
    for (int id : {kToPlotSampleCommand, kToPointSampleCommand}) {
        for (std::uint16_t type : {0, 1}) {
            doc->CruiseType = type;
            CCmdUI ui(id);
            ASSERT_TRUE(UpdateDocumentCommand(*doc, ui));
            EXPECT_FALSE(ui.IsEnabled()) << id << " " << type;
        }
    }
}

TEST_F(ConversionTest, SinglePlotAsksToSaveAModifiedCruiseAndStopsWithoutASave) {
    SetPlot(0, [](CQuorvelDoc& d) { d.PlotId = "EDITED"; });
    doc->SetModifiedFlag();
    presenter.QueueAnswer(kNo);
    ConvertToSinglePlotCruise(*doc);
    EXPECT_EQ(Texts(), std::vector<std::string>{kMsgSaveBeforeConversion});
    EXPECT_EQ(doc->PlotCount, 12u);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_EQ(doc->PlotId, "EDITED") << "the unsaved edit is still there";

    presenter.Clear();
    presenter.QueueAnswer(kYes);
    ConvertToSinglePlotCruise(*doc);
    EXPECT_EQ(presenter.LastText(), kMsgConversionDone);
    EXPECT_EQ(doc->PlotCount, 1u);
    PrivateDocument saved;
    ASSERT_EQ(saved.doc().LoadDocumentChecked(path.string(), 1), 1);
    ASSERT_EQ(saved.doc().ReadPlotHeader(0), 1);
    EXPECT_EQ(saved.doc().PlotId, "EDITED") << "the edit was saved before the conversion";
}

TEST_F(ConversionTest, SinglePlotRefusesDoublePointAuditAndRemeasurementCruises) {
    const struct {
        std::uint16_t type;
        std::int16_t kind;
    } cases[] = {{2, 0}, {1, 1}, {1, 2}};
    for (const auto& c : cases) {
        doc->CruiseType = c.type;
        doc->AlternateMeasurement = c.kind;
        doc->SetModifiedFlag(false);
        presenter.Clear();
        ConvertToSinglePlotCruise(*doc);
        EXPECT_EQ(Texts(), std::vector<std::string>{kMsgCannotMergeKind});
        EXPECT_EQ(doc->PlotCount, 12u);
        EXPECT_EQ(doc->AlternateMeasurement, c.kind);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(fs::exists(Scratch()));
    }
}

TEST_F(ConversionTest, AFailedReadBackKeepsTheOpenCruise) {
    const std::vector<std::string> before = TreesOf(*doc);
    CruiseTextCodec codec = GetCruiseTextCodec();
    codec.write = [](CQuorvelDoc&, const std::string& text, const CruiseTextSelection& s) {
        EXPECT_EQ(s.format, 99);
        std::ofstream(text) << "not a cruise\r\n";
        return static_cast<int>(kTextDone);
    };
    SetCruiseTextCodec(codec);
    ConvertToSinglePlotCruise(*doc);
    EXPECT_EQ(presenter.LastText(), kMsgConversionFailed);
    EXPECT_EQ(doc->PlotCount, 12u);
    EXPECT_NE(doc->EntryFormLayout, 5);
    EXPECT_EQ(TreesOf(*doc), before);
    EXPECT_EQ(doc->GetPathName(), path.string());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(fs::exists(Scratch()));

    // A scratch file that cannot be created stops before anything is read.
    codec.write = [](CQuorvelDoc&, const std::string&, const CruiseTextSelection&) {
        return static_cast<int>(kTextFileFailed);
    };
    SetCruiseTextCodec(codec);
    ConvertToSinglePlotCruise(*doc);
    EXPECT_EQ(presenter.LastText(), kMsgScratchNotOpened);
    EXPECT_EQ(TreesOf(*doc), before);
}

}  // namespace
