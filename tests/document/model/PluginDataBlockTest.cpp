// The plug-in data block: the stratum-info enumeration in its two passes,
// the block's refresh from the document and the metric areas modules see.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/PluginDataBlock.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"

namespace {

struct Seen {
    int call, position, last;
    std::string name, secondName;
    double area, secondArea;
};
std::vector<Seen> seen;

int Record(StratumInfoRecord* r) {
    seen.push_back({r->CallNumber, r->ListPosition, r->LastFlag, r->StratumName->Text,
                    r->SecondStratumName->Text, r->Area, r->SecondArea});
    return 1;
}

class PluginDataBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSystem_ = MeasurementSystem;
        MeasurementSystem = 0;
        doc = std::make_unique<CQuorvelDoc>();
        ASSERT_EQ(doc->ScratchFilesOpen, 1);
        doc->StratumNames = {"North", "South", "East"};
        doc->StratumAreas = {10.0, 20.0, 30.0};
        seen.clear();
    }
    void TearDown() override { MeasurementSystem = savedSystem_; }

    void AddStratumRecords(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            doc->ResetStratumRecord();
            doc->StratumId = name;
            ASSERT_EQ(doc->WriteStratumRecord(doc->StratumRecordCount, 0), 1);
            ++doc->StratumRecordCount;
        }
    }

    qvtest::InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
    int savedSystem_ = 0;
};

TEST_F(PluginDataBlockTest, WithoutStratumFieldsEveryListedStratumComesOnceAsLast) {
    AddStratumRecords({"South"});  // records are not read without stratum fields
    ASSERT_EQ(InitStratumInfoRecord(*doc, 2), &PluginData);
    EnumerateStratumInfo(*doc, Record);
    ASSERT_EQ(seen.size(), 3u);
    const char* names[3] = {"North", "South", "East"};
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(seen[j].call, j);
        EXPECT_EQ(seen[j].position, j);
        EXPECT_EQ(seen[j].last, 1);
        EXPECT_EQ(seen[j].name, names[j]);
        EXPECT_EQ(seen[j].secondName, names[j]);
        EXPECT_EQ(seen[j].area, 10.0 * (j + 1));
        EXPECT_EQ(seen[j].secondArea, seen[j].area);
    }
    EXPECT_EQ(PluginData.StratumInfo.DocumentIndex, 2);
    EnumerateStratumInfo(*doc, nullptr);  // does nothing
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PluginDataBlockTest, RecordsFirstThenTheListedStrataNoRecordNames) {
    doc->CustomStratumFieldsDefined = 2;
    AddStratumRecords({"East", "Ridge", "North"});
    InitStratumInfoRecord(*doc, 0);
    EnumerateStratumInfo(*doc, Record);
    ASSERT_EQ(seen.size(), 4u);
    struct Want {
        const char* name;
        int position, last;
        double area;
    };
    const Want want[4] = {{"East", 2, 0, 30.0}, {"Ridge", -1, 0, 0.0}, {"North", 0, 0, 10.0}, {"South", 1, 1, 20.0}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k].call, k);
        EXPECT_EQ(seen[k].name, want[k].name);
        EXPECT_EQ(seen[k].position, want[k].position);
        EXPECT_EQ(seen[k].last, want[k].last);
        EXPECT_EQ(seen[k].area, want[k].area);
    }
}

TEST_F(PluginDataBlockTest, RefreshCarriesCountsAreasAndPlotSizesInTheRunUnits) {
    doc->CustomTractFieldsDefined = 5;
    doc->CustomPlotFieldsDefined = 4;
    doc->CustomTreeFieldsDefined = 99;  // more than the tree record holds
    doc->CustomStratumFieldsDefined = 1;
    doc->StratumPlotSizeList.resize(2);
    doc->StratumPlotSizeList[1].mainSlotKind[0] = 0;
    doc->StratumPlotSizeList[1].mainSlotSize[0] = 0.2;  // acres
    MeasurementSystem = 1;
    InitStratumInfoRecord(*doc, 0);

    const StratumInfoRecord& r = PluginData.StratumInfo;
    EXPECT_EQ(r.MeasurementSystem, 1);
    // 10 acres arrive as 4.05 hectares, rounded to 2 decimals.
    ASSERT_NE(r.StratumAreas, nullptr);
    EXPECT_DOUBLE_EQ(r.StratumAreas[0], 4.05);
    EXPECT_STREQ(r.StratumNames[2].Text, "East");
    EXPECT_EQ(r.StratumListRecord, &PluginData.Lists[3]);
    EXPECT_EQ(r.SecondStratumListRecord, &PluginData.Lists[6]);
    ASSERT_NE(r.StratumPlotSizes, nullptr);
    const auto* sizes = static_cast<const StratumPlotSizes*>(r.StratumPlotSizes);
    EXPECT_NEAR(sizes[1].mainSlotSize[0], 0.2 * 0.40468564224, 1e-6);
    EXPECT_EQ(doc->StratumPlotSizeList[1].mainSlotSize[0], 0.2);  // the document keeps its units
    EXPECT_EQ(r.DefaultPlotSizes, &PluginData.DefaultPlotSizeCopy);

    const int counts[7] = {5, 4, 22, 1, 4, 22, 1};
    const int capacities[7] = {75, 50, 22, 50, 50, 22, 50};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(PluginData.Lists[k].Count, counts[k]);
        EXPECT_EQ(PluginData.Lists[k].Capacity, capacities[k]);
    }

    EnumerateStratumInfo(*doc, Record);
    ASSERT_FALSE(seen.empty());
    EXPECT_DOUBLE_EQ(seen[0].area, 4.05);
}

std::string HandleText(const void* area, int i) {
    const auto* handles = static_cast<const QvString*>(area);
    return handles != nullptr && handles[i].Text != nullptr ? handles[i].Text : "<null>";
}

// The list records point at the level's definition arrays and at the current
// plot's, stratum's and tree's values; texts are copies the block owns.
TEST_F(PluginDataBlockTest, ListRecordsPointAtTheLevelsArraysAndTheCurrentValues) {
    doc->CustomTractFieldNames[2] = "Owner id";
    doc->CustomTractValues[2] = 42.5;
    doc->CustomTractTextsAlt[1] = "second side";
    doc->CustomPlotFieldNames[0] = "Slope";
    doc->CustomPlotTexts[3] = "steep";
    doc->CustomPlotValuesAlt[3] = 7.0;
    doc->CustomTreeFieldNames[21] = "Last field";
    doc->CustomTreeWords2[5] = -3;
    doc->TreeFieldDesignerOptions = {4, 5, 6};
    doc->CustomStratumLabels[1] = "Site";
    doc->CustomStratumTexts[1] = "wet";
    InitStratumInfoRecord(*doc, 0);
    const CustomFieldListRecord* l = PluginData.Lists;

    struct Text {
        int list, area, index;
        const char* text;
    };
    for (const Text& t : {Text{0, 0, 2, "Owner id"}, Text{0, 17, 1, "second side"}, Text{1, 0, 0, "Slope"},
                          Text{2, 0, 21, "Last field"}, Text{3, 0, 1, "Site"}, Text{4, 0, 3, "steep"},
                          Text{6, 0, 1, "wet"}}) {
        SCOPED_TRACE(::testing::Message() << t.list << "/" << t.area);
        EXPECT_EQ(HandleText(l[t.list].Areas[t.area], t.index), t.text);
    }
    EXPECT_EQ(static_cast<const double*>(l[0].Areas[6])[2], 42.5);
    EXPECT_EQ(static_cast<const double*>(l[4].Areas[4])[3], 7.0);
    EXPECT_EQ(static_cast<const std::int16_t*>(l[2].Areas[12])[5], -3);
    EXPECT_EQ(l[0].Areas[16], doc->CustomTractBytes.data());
    EXPECT_EQ(l[1].Areas[14], nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(l[2].TreeValues[k], 4 + k);

    // The copies outlive the document's strings.
    doc->CustomPlotFieldNames[0] = std::string(100, 'z');
    EXPECT_EQ(HandleText(l[1].Areas[0], 0), "Slope");

    // The current tree's values, refreshed per tree row; none without
    // custom tree fields.
    doc->CustomTreeFieldsDefined = 4;
    doc->CustomTreeValues[3][7] = 12.25;
    doc->CustomTreeTexts[3][7] = "forked";
    doc->CustomTreeBytes2[3][7] = 9;
    // The last of the 22 fields too.
    doc->CustomTreeValues[21][7] = -4.5;
    doc->CustomTreeTexts[21][7] = "last";
    doc->CustomTreeBytes1[21][7] = 3;
    RefreshTreeCustomValues(*doc, 7);
    EXPECT_EQ(static_cast<const double*>(l[5].Areas[0])[3], 12.25);
    EXPECT_EQ(HandleText(l[5].Areas[1], 3), "forked");
    EXPECT_EQ(static_cast<const std::uint8_t*>(l[5].Areas[3])[3], 9);
    EXPECT_EQ(static_cast<const double*>(l[5].Areas[0])[21], -4.5);
    EXPECT_EQ(HandleText(l[5].Areas[1], 21), "last");
    EXPECT_EQ(static_cast<const std::uint8_t*>(l[5].Areas[2])[21], 3);
    RefreshTreeCustomValues(*doc, 8);
    EXPECT_EQ(HandleText(l[5].Areas[1], 3), "");
    RefreshTreeCustomValues(*doc, 7);
    doc->CustomTreeFieldsDefined = 0;
    RefreshTreeCustomValues(*doc, 7);
    for (const int k : {3, 21}) {
        EXPECT_EQ(HandleText(l[5].Areas[1], k), "") << k;
        EXPECT_EQ(static_cast<const double*>(l[5].Areas[0])[k], 0.0) << k;
        EXPECT_EQ(static_cast<const std::uint8_t*>(l[5].Areas[2])[k], 0) << k;
        EXPECT_EQ(static_cast<const std::uint8_t*>(l[5].Areas[3])[k], 0) << k;
    }

    // A new plot's texts reach the same area.
    const void* plotTexts = l[4].Areas[0];
    doc->CustomPlotTexts[3] = "flat";
    RefreshPlotCustomTexts(*doc);
    EXPECT_EQ(l[4].Areas[0], plotTexts);
    EXPECT_EQ(HandleText(plotTexts, 3), "flat");
}

}  // namespace
