// Document and session settings copies, the plot-header stash, and the
// reader handed to the security report.
#include <gtest/gtest.h>

#include <memory>

#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"

namespace {

class SettingsCopiesTest : public ::testing::Test {
protected:
    void SetUp() override { doc = std::make_unique<CQuorvelDoc>(); }
    void TearDown() override { MainFrameSettings = nullptr; }

    // Distinct current values in every group.
    void SetCurrent(int seed) {
        CQuorvelDoc& d = *doc;
        d.DefaultNestedSizeIsBaf.fill(static_cast<std::uint8_t>(seed));
        d.DefaultNestedSizes.fill(seed + 0.5);
        d.DefaultNestedSizeLimits.fill(seed + 0.25f);
        d.DefaultNestedSizeCount = static_cast<std::uint8_t>(seed);
        d.NestedSizeOption = static_cast<std::uint8_t>(seed + 1);
        d.DefaultPlotSize = seed + 0.2;
        d.DefaultSubmerchPlotSize = seed + 0.05;
        d.DefaultReproPlotSize = seed + 0.01f;
        d.CruiseType = static_cast<std::uint16_t>(seed % 4);
        d.DefaultSpecies = "S" + std::to_string(seed);
        d.UseSeparatePwPlot = seed;
    }

    qvtest::InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
};

TEST_F(SettingsCopiesTest, EachGroupCopiesOnlyItsFields) {
    struct Case { int group; bool nested, option, plot; };
    const Case cases[] = {{0, true, true, true}, {2, true, false, false}, {3, false, true, false},
                          {4, false, false, true}, {5, false, false, false}, {-1, false, false, false}};
    for (const Case& c : cases) {
        SetCurrent(1);
        doc->SaveDocumentSettings(0);
        SetCurrent(2);
        doc->SaveDocumentSettings(c.group);
        const SettingsCopyBlock& copy = doc->DocumentSettingsCopy;
        EXPECT_EQ(copy.NestedSizes[7], c.nested ? 2.5 : 1.5) << c.group;
        EXPECT_EQ(copy.NestedSizeCount, c.nested ? 2 : 1) << c.group;
        EXPECT_EQ(copy.NestedSizeOption, c.option ? 3 : 2) << c.group;
        EXPECT_EQ(copy.Species, c.plot ? "S2" : "S1") << c.group;
        EXPECT_EQ(copy.CruiseType, c.plot ? 2 : 1) << c.group;

        // Restoring the same group puts exactly those fields back.
        SetCurrent(1);
        doc->SaveDocumentSettings(0);
        SetCurrent(2);
        doc->RestoreDocumentSettings(c.group);
        EXPECT_EQ(doc->DefaultNestedSizeLimits[0], c.nested ? 1.25f : 2.25f) << c.group;
        EXPECT_EQ(doc->NestedSizeOption, c.option ? 2 : 3) << c.group;
        EXPECT_EQ(doc->DefaultSpecies, c.plot ? "S1" : "S2") << c.group;
    }
}

TEST_F(SettingsCopiesTest, PlotSizesPassThroughTheirPrecision) {
    doc->DefaultReproPlotSize = 0.1f;
    doc->DefaultSubmerchPlotSize = 0.1;
    doc->SaveSessionSettings(4);
    EXPECT_EQ(doc->SessionSettingsCopy.ReproPlotSize, static_cast<double>(0.1f));
    doc->DefaultReproPlotSize = 0.0f;
    doc->DefaultSubmerchPlotSize = 0.0;
    doc->RestoreSessionSettings(4);
    EXPECT_EQ(doc->DefaultReproPlotSize, 0.1f);
    EXPECT_EQ(doc->DefaultSubmerchPlotSize, static_cast<double>(0.1f));
    EXPECT_NE(doc->DefaultSubmerchPlotSize, 0.1);
}

TEST_F(SettingsCopiesTest, ColumnSettingsWithAndWithoutAMainWindow) {
    SettingsCopyBlock& copy = doc->SessionSettingsCopy;
    copy.QVSCColumns = 1234;
    copy.QVColumns2 = 99;
    doc->SaveSessionSettings(1);
    const std::string identity = IdentityColumnOrder();
    ASSERT_EQ(identity.size(), 79u);
    EXPECT_EQ(identity.front(), '0');
    EXPECT_EQ(identity.back(), '~');
    EXPECT_EQ(copy.QVColumnOrder, identity);
    EXPECT_EQ(copy.QVColumnOrderDBLCYL, identity);
    EXPECT_EQ(copy.QVColumns, 0xFFFFu);
    EXPECT_EQ(copy.QVColumnsSMPCYL, 0xFFFFu);
    EXPECT_EQ(copy.QVSMPCYL, 65538u);
    EXPECT_EQ(copy.QVDBLCYL, 65540u);
    EXPECT_EQ(copy.QVColumns2, 0u);
    EXPECT_EQ(copy.QVSCColumns, 1234u);  // kept without a main window
    doc->RestoreSessionSettings(1);      // and nothing to restore into

    MainFrameDocumentSettings frame;
    frame.QVColumnOrder = "210";
    frame.QVSCColumns = 4071;
    frame.FxColsSC = 7;
    MainFrameSettings = &frame;
    doc->SaveSessionSettings(0);
    EXPECT_EQ(copy.QVColumnOrder, "210");
    EXPECT_EQ(copy.QVSCColumns, 4071u);
    EXPECT_EQ(copy.FxColsSC, 7u);
    copy.QVColumnOrder = "012";
    copy.QVDoDBLCYL = 1;
    doc->RestoreSessionSettings(1);
    EXPECT_EQ(frame.QVColumnOrder, "012");
    EXPECT_EQ(frame.QVDoDBLCYL, 1u);
}

TEST_F(SettingsCopiesTest, StashCarriesLevelOneOrBothLevels) {
    CQuorvelDoc& d = *doc;
    for (int level : {1, 2}) {
        d.PlotId = "P1";
        d.GpsVisitType = 0x40;
        d.PlotSize = 0.2;
        d.PlotDefaultSpecies = "LP";
        d.CustomPlotTexts[49] = "c49";
        d.CustomPlotValues[0] = 3.0;
        d.NestedSizes[0] = 7.0;  // never stashed
        d.StashPlotHeaderFields(level);
        d.PlotId = "P2";
        d.GpsVisitType = 0;
        d.PlotSize = 0.5;
        d.PlotDefaultSpecies = "WO";
        d.CustomPlotTexts[49] = "";
        d.CustomPlotValues[0] = 0.0;
        d.NestedSizes[0] = 8.0;
        d.UnstashPlotHeaderFields(level);
        EXPECT_EQ(d.PlotId, "P1") << level;
        EXPECT_EQ(d.GpsVisitType, 0x40) << level;
        EXPECT_EQ(d.PlotSize, level == 2 ? 0.2 : 0.5);
        EXPECT_EQ(d.PlotDefaultSpecies, level == 2 ? "LP" : "WO");
        EXPECT_EQ(d.CustomPlotTexts[49], level == 2 ? "c49" : "");
        EXPECT_EQ(d.CustomPlotValues[0], level == 2 ? 3.0 : 0.0);
        EXPECT_EQ(d.NestedSizes[0], 8.0);
    }
    d.PlotId = "kept";
    d.UnstashPlotHeaderFields(0);
    EXPECT_EQ(d.PlotId, "kept");
}

TEST_F(SettingsCopiesTest, SecurityReportReaderFillsTheActiveDocument) {
    CQuorvelDoc& d = *doc;
    for (std::uint32_t plot = 0; plot < 3; ++plot) {
        d.PlotId = "plot" + std::to_string(plot);
        ASSERT_EQ(d.WritePlotHeader(plot), 1);
    }
    ASSERT_EQ(ActiveDocument, doc.get());
    CQuorvelDoc::ReadPlotHeaderOfActiveDocument(1);
    EXPECT_EQ(d.PlotId, "plot1");
}

}  // namespace
