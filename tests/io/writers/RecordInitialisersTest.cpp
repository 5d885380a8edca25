// The records handed to outside modules: exactly the bytes each routine
// sets or clears, and nothing else.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "document/commands/OptionDialogCommands.h"
#include "document/model/MainFrameLink.h"
#include "io/writers/RecordInitialisers.h"
#include "tests/io/writers/WriterTestSupport.h"

TEST(RecordInitialisers, ClearOnlyTheirRanges) {
    struct Case {
        const char* name;
        void* (*init)(void*);
        std::size_t size;
        std::vector<std::pair<std::size_t, std::size_t>> cleared;
    };
    const Case cases[] = {
        {"group merch specs", InitGroupMerchSpecsRecord, kGroupMerchSpecsRecordSize, {{522, 777}}},
        {"raw export aux", InitRawExportAuxRecord, kRawExportAuxRecordSize, {{16, 79}, {104, 231}}},
        {"plugin group", InitPluginGroupRecord, kPluginGroupRecordSize, {{16, 143}, {240, 367}}},
        {"raw plot", InitRawPlotRecord, kRawPlotRecordSize, {{312, 473}, {616, 727}}},
        {"raw tree", InitRawTreeRecord, kRawTreeRecordSize, {{224, 351}, {592, 719}}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> record(c.size + 16, 0xAB);
        EXPECT_EQ(c.init(record.data()), record.data()) << c.name;
        for (std::size_t i = 0; i < record.size(); ++i) {
            bool inside = false;
            for (const auto& [first, last] : c.cleared) inside = inside || (i >= first && i <= last);
            ASSERT_EQ(record[i], inside ? 0 : 0xAB) << c.name << " byte " << i;
        }
    }
}

TEST(RecordInitialisers, PluginCapacitiesKeepTheUnsetBytesAndStopAt252) {
    std::vector<std::uint8_t> record(300, 0xCD);
    EXPECT_EQ(InitPluginCapacities(record.data()), record.data());
    const std::int32_t expected[26] = {200, 200, 11, 5,  130, 25, 11, 64, 75, 24, 75, 50, 22,
                                       20,  20,  50, 10, 25,  30, 24, 130, 25, 64, 75, 24, 0};
    std::int32_t values[26];
    std::memcpy(values, record.data(), sizeof values);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(values[i], expected[i]) << "integer " << i;
    for (std::size_t i = 104; i < 124; ++i) EXPECT_EQ(record[i], 0xCD) << i;
    for (std::size_t i = 124; i < 252; ++i) EXPECT_EQ(record[i], 0) << i;
    for (std::size_t i = 252; i < 300; ++i) EXPECT_EQ(record[i], 0xCD) << i;
}

TEST(RecordInitialisers, PointerPairAndExportStates) {
    int a = 0, b = 0;
    PointerPair pair{&a, &b};
    EXPECT_EQ(ClearPointerPair(&pair), &pair);
    EXPECT_EQ(pair.first, nullptr);
    EXPECT_EQ(pair.second, nullptr);

    FvsPlotExportState plot;
    plot.flag = 1;
    plot.texts = {"a", "b", "c", "d"};
    plot.moreTexts = {"e", "f"};
    plot.number = 7;
    plot.word1 = plot.word2 = 3;
    plot.byte = 9;
    plot.list = {"x", "y"};
    EXPECT_EQ(plot.Reset(), &plot);
    EXPECT_EQ(plot.flag, 0);
    for (const auto& t : plot.texts) EXPECT_TRUE(t.empty());
    for (const auto& t : plot.moreTexts) EXPECT_TRUE(t.empty());
    EXPECT_EQ(plot.number, 0);
    EXPECT_EQ(plot.word1 + plot.word2 + plot.byte, 0);
    EXPECT_TRUE(plot.list.empty());

    FvsTreeExportState tree;
    for (std::uint8_t v : tree.bytes) EXPECT_EQ(v, 0);
}

class Convention8 : public qvtest::WriterTest {};

// The rule the option commands run: under convention 8 the stand-table class
// width becomes index 1 and, with flag 1, the main window's paper tally class
// width 2; flag 0 (the compilation) leaves the window's setting alone.
TEST_F(Convention8, SetsTheClassWidthsOnlyForConventionEight) {
    MainFrameDocumentSettings settings;
    settings.PaperTallyClassWidth = 5;
    MainFrameDocumentSettings* const saved = MainFrameSettings;
    MainFrameSettings = &settings;
    doc->DbhClassWidthIndex = 3;

    doc->SpecialConvention = 7;
    ApplyConvention8Settings(*doc, 1);
    EXPECT_EQ(doc->DbhClassWidthIndex, 3);
    EXPECT_EQ(settings.PaperTallyClassWidth, 5);

    doc->SpecialConvention = 8;
    ApplyConvention8Settings(*doc, 0);
    EXPECT_EQ(doc->DbhClassWidthIndex, 1);
    EXPECT_EQ(settings.PaperTallyClassWidth, 5) << "flag 0 leaves the main window's setting alone";
    ApplyConvention8Settings(*doc, 1);
    EXPECT_EQ(settings.PaperTallyClassWidth, 2);

    MainFrameSettings = nullptr;
    ApplyConvention8Settings(*doc, 1);  // no main window: nothing to set
    MainFrameSettings = saved;
}
