// The cruise type conversions: point to double point sampling (refused with
// a fixed-area plot), plot and point sampling, and the merge of a cruise into
// one cumulative plot through the cruise text, which starts only from a saved
// document and keeps the open document whole when the text cannot be read.
#include <gtest/gtest.h>

#include <cstdio>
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
    // Every plot a point of BAF 10, saved: plots that can be merged.
    void OneFactor() {
        for (std::uint32_t p = 0; p < doc->PlotCount; ++p) SetPlot(p, [](CQuorvelDoc& d) { d.PlotSize = 10.0; });
        ASSERT_EQ(doc->OnFileSave(), 1);
        presenter.Clear();
    }
    std::string MergeQuestion(unsigned kept) const {
        char text[256];
        std::snprintf(text, sizeof text, kMsgAskMerge, kept);
        return text;
    }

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
    const std::vector<PlotKinds> before = KindsOf(*doc);

    // No leaves everything as it was.
    presenter.QueueAnswer(kNo);
    ConvertToDoublePointSample(*doc);
    EXPECT_EQ(doc->CruiseType, 1);
    EXPECT_EQ(KindsOf(*doc)[0], (PlotKinds{1, 2}));

    // Cancel in the parameters backs the conversion out: every plot and the
    // cruise as they were, the document unmarked.
    {
        ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [](ICruisDlg& d) {
            EXPECT_EQ(d.cruiseType, 2);
            return kCancel;
        });
        presenter.Clear();
        presenter.QueueAnswer(kYes);
        ASSERT_TRUE(RunDocumentCommand(*doc, kToDoublePointCommand));
        EXPECT_EQ(params.opened, 1);
        EXPECT_EQ(doc->CruiseType, 1);
        EXPECT_EQ(doc->DefaultPwPlotKind, 2);
        EXPECT_EQ(KindsOf(*doc), before);
        EXPECT_FALSE(doc->IsModified());
    }

    ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [](ICruisDlg&) { return static_cast<int>(IDOK); });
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

// The plot and point conversions change the method only: the plots keep
// their kinds and sizes. The parameters open without the old method's main
// size (an area is no basal-area factor); OK with the new size keeps the
// change, while Cancel, or OK without a size, backs it out and leaves the
// document as it was.
TEST_F(ConversionTest, PlotAndPointSamplingChangeTheMethodOrBackOutOnCancel) {
    const struct {
        int id;
        std::uint16_t from, to;
        double size;  // typed in the parameters; 0: none typed
        int answer;
        bool kept;
        const char* message;
    } cases[] = {
        {kToPlotSampleCommand, 1, 0, 0.1, static_cast<int>(IDOK), true, kMsgCompleteParameters},
        {kToPointSampleCommand, 0, 1, 20.0, static_cast<int>(IDOK), true, kMsgCompleteParameters},
        {kToPlotSampleCommand, 1, 0, 0.1, kCancel, false, kMsgCompleteParameters},
        {kToPointSampleCommand, 0, 1, 0.0, kCancel, false, kMsgCompleteParameters},
        {kToPlotSampleCommand, 1, 0, 0.0, static_cast<int>(IDOK), false, kMsgPlotSizeNeeded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " answer " + std::to_string(c.answer));
        doc->CruiseType = c.from;
        doc->DefaultPlotSize = c.from == 1 ? 10.0 : 0.2;
        doc->DefaultPwPlotSize = doc->DefaultPlotSize;
        doc->DefaultPwPlotKind = 2;
        doc->SetModifiedFlag(false);
        const std::vector<PlotKinds> before = KindsOf(*doc);
        presenter.Clear();
        ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [&](ICruisDlg& d) {
            EXPECT_EQ(d.cruiseType, c.to);
            EXPECT_EQ(d.plotSize, 0.0) << "no size of the old method is offered for the new";
            d.plotSize = d.pulpwoodPlotSize = c.size;
            return c.answer;
        });
        ASSERT_TRUE(RunDocumentCommand(*doc, c.id));
        EXPECT_EQ(params.opened, 1);
        EXPECT_EQ(presenter.LastText(), c.message);
        EXPECT_EQ(KindsOf(*doc), before);
        if (c.kept) {
            EXPECT_EQ(doc->CruiseType, c.to);
            EXPECT_EQ(doc->DefaultPlotSize, c.size);
            EXPECT_TRUE(doc->IsModified());
        } else {
            EXPECT_EQ(doc->CruiseType, c.from) << "backed out";
            EXPECT_EQ(doc->DefaultPlotSize, c.from == 1 ? 10.0 : 0.2);
            EXPECT_EQ(doc->DefaultPwPlotSize, doc->DefaultPlotSize);
            EXPECT_FALSE(doc->IsModified());
        }
    }
}

// Plots of different sizes are not merged: in one plot every tree takes the
// same factor, so the trees of the other plots would lose their expansion
// (the hardwood points of BAF 20 would count as BAF 10). Nothing changes.
TEST_F(ConversionTest, SinglePlotRefusesPlotsOfDifferentSizes) {
    const struct {
        const char* what;
        std::function<void()> change;
        std::string message;
    } cases[] = {
        {"two factors", [] {},
         std::string(kMsgCannotMergeSizes) + " Plot 1 is a point of BAF 10, plot 8 a point of BAF 20."},
        {"a pulpwood plot of its own", [&] {
             OneFactor();
             SetPlot(3, [](CQuorvelDoc& d) {
                 d.PwPlotKind = 1;
                 d.PwPlotSize = 10.0;
             });
         },
         std::string(kMsgCannotMergeSizes) +
             " Plots 1 and 4 differ in their pulpwood, reproduction or submerchantable plot sizes."},
        {"sizes switched by dbh", [&] { SetPlot(0, [](CQuorvelDoc& d) { d.NestedSizeCount = 2; }); },
         kMsgCannotMergeSwitching},
        {"fixed plots in a point cruise", [&] {
             for (std::uint32_t p = 0; p < 12; ++p) SetPlot(p, [](CQuorvelDoc& d) { d.PlotKind = 0; });
         },
         std::string(kMsgCannotMergeSizes) +
             " Plot 1 is a fixed-area plot of 10 acres, where the cruise samples by points."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.change();
        ASSERT_EQ(doc->OnFileSave(), 1);
        const std::vector<std::string> before = TreesOf(*doc);
        presenter.Clear();
        ConvertToSinglePlotCruise(*doc);
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(doc->PlotCount, 12u);
        EXPECT_EQ(TreesOf(*doc), before);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(fs::exists(Scratch()));
    }
}

TEST_F(ConversionTest, SinglePlotJoinsTheKeptPlotsAndLeavesTheSavedFileAsItWas) {
    OneFactor();
    SetPlot(2, [](CQuorvelDoc& d) { d.PlotStatus = 0; });
    std::vector<std::string> expected;
    for (const std::string& tree : TreesOf(*doc))
        if (tree.rfind("103 ", 0) != 0) expected.push_back(tree.substr(tree.find(' ') + 1));
    ASSERT_EQ(expected.size(), 33u);
    ASSERT_EQ(doc->OnFileSave(), 1);

    // Answered No, the merge does not start.
    presenter.QueueAnswer(kNo);
    ASSERT_TRUE(RunDocumentCommand(*doc, kToSinglePlotCruiseCommand));
    EXPECT_EQ(Texts(), std::vector<std::string>{MergeQuestion(11)});
    EXPECT_EQ(doc->PlotCount, 12u);
    presenter.Clear();
    presenter.QueueAnswer(kYes);
    ASSERT_TRUE(RunDocumentCommand(*doc, kToSinglePlotCruiseCommand));
    EXPECT_EQ(Texts(), (std::vector<std::string>{MergeQuestion(11), kMsgConversionDone}));
    ASSERT_EQ(doc->PlotCount, 1u);
    EXPECT_EQ(doc->EntryFormLayout, 5);
    // The one plot stands for the eleven kept points of BAF 10.
    EXPECT_EQ(doc->NumberOfPoints, 11);
    EXPECT_EQ(doc->DefaultPlotSize, 10.0);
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
    OneFactor();
    SetPlot(0, [](CQuorvelDoc& d) { d.PlotId = "EDITED"; });
    doc->SetModifiedFlag();
    presenter.QueueAnswer(kYes);
    presenter.QueueAnswer(kNo);
    ConvertToSinglePlotCruise(*doc);
    EXPECT_EQ(Texts(), (std::vector<std::string>{MergeQuestion(12), kMsgSaveBeforeConversion}));
    EXPECT_EQ(doc->PlotCount, 12u);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_EQ(doc->PlotId, "EDITED") << "the unsaved edit is still there";

    presenter.Clear();
    presenter.QueueAnswer(kYes);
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
    OneFactor();
    const std::vector<std::string> before = TreesOf(*doc);
    CruiseTextCodec codec = GetCruiseTextCodec();
    codec.write = [](CQuorvelDoc&, const std::string& text, const CruiseTextSelection& s) {
        EXPECT_EQ(s.format, 99);
        std::ofstream(text) << "not a cruise\r\n";
        return static_cast<int>(kTextDone);
    };
    SetCruiseTextCodec(codec);
    presenter.QueueAnswer(kYes);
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
    presenter.QueueAnswer(kYes);
    ConvertToSinglePlotCruise(*doc);
    EXPECT_EQ(presenter.LastText(), kMsgScratchNotOpened);
    EXPECT_EQ(TreesOf(*doc), before);
}

}  // namespace
