// The document's member widths and capacities are what the document file, the
// scratch records and the export records are laid out by: a wrong width or
// extent silently shifts every field after it. They are pinned here at compile
// time; the small rules on members are checked at run time.
#include <gtest/gtest.h>

#include <cstring>

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "document/model/QuorvelDoc.h"
#include "document/model/RecordReserves.h"

namespace {

template <typename Member, typename Expected>
constexpr bool kIs = std::is_same_v<Member, Expected>;

template <typename T, std::size_t N>
using A = std::array<T, N>;

// ---- capacities of the data model ----
static_assert(kGroupCapacity == 200 && kGroupTextCapacity == 201);
static_assert(kSpeciesCodeCapacity == 200 && kFunctionCapacity == 248);
static_assert(kPageListCapacity == 50 && kPagesPerPlot == 50);
static_assert(kTreeRowCapacity == 500 && kProductCapacity == 11);
static_assert(kCustomTractFieldCapacity == 75 && kCustomPlotFieldCapacity == 50 &&
              kCustomStratumFieldCapacity == 50 && kCustomTreeFieldCapacity == 22);
static_assert(kReportDefinitionCapacity == 100 && kTreeCategoryCapacity == 20);
static_assert(kBaseFolderCapacity == 1024);

// ---- group tables: 201 texts (combined group), 200 numbers ----
static_assert(kIs<decltype(CQuorvelDoc::GroupNames), A<std::string, 201>>);
static_assert(kIs<decltype(CQuorvelDoc::GroupTexts1), A<std::string, 201>>);
static_assert(kIs<decltype(CQuorvelDoc::GroupTexts7), A<std::string, 201>>);
static_assert(kIs<decltype(CQuorvelDoc::GroupTexts12), A<std::string, 201>>);
static_assert(kIs<decltype(CQuorvelDoc::GroupVolumeFlags), A<std::uint16_t, 200>>);
static_assert(kIs<decltype(CQuorvelDoc::GroupCodes7), A<std::int16_t, 200>>);
static_assert(kIs<decltype(CQuorvelDoc::CalculateSawlog), A<std::int32_t, 200>>);
static_assert(kIs<decltype(CQuorvelDoc::ProductTopLimits), A<A<float, 200>, 4>>);
static_assert(kIs<decltype(CQuorvelDoc::ProductPriceUnits2), A<A<std::int16_t, 200>, 4>>);
static_assert(kIs<decltype(CQuorvelDoc::PriceTableAUnits), A<A<std::uint8_t, 200>, 20>>);
static_assert(kIs<decltype(CQuorvelDoc::PriceTableB), A<A<float, 200>, 20>>);
static_assert(kIs<decltype(CQuorvelDoc::GroupWordLists), A<std::vector<std::uint16_t>, 200>>);
static_assert(kIs<decltype(CQuorvelDoc::GroupModels), A<A<ModelSlot, 6>, 200>>);

// ---- species-code table and catalogue ----
static_assert(kIs<decltype(CQuorvelDoc::SpeciesCodes), A<std::string, 200>>);
static_assert(kIs<decltype(CQuorvelDoc::SpeciesFunction), A<std::uint16_t, 200>>);
static_assert(kIs<decltype(CQuorvelDoc::SpeciesVolumeFunctions), A<std::int16_t, 200>>);
static_assert(kIs<decltype(CQuorvelDoc::SpeciesGroup), A<std::uint16_t, 200>>);
static_assert(kIs<decltype(CQuorvelDoc::SpeciesModels), A<A<ModelSlot, 6>, 200>>);
static_assert(kIs<decltype(CQuorvelDoc::FunctionNames), A<std::string, 248>>);
static_assert(kIs<decltype(CQuorvelDoc::LocalModelTypes), A<A<std::uint8_t, 200>, 5>>);
static_assert(kIs<decltype(CQuorvelDoc::LocalModelCoefficients), A<A<double, 200>, 15>>);

// ---- the current plot header as the plot record carries it ----
static_assert(kIs<decltype(CQuorvelDoc::PageList), A<std::uint32_t, 50>>);
static_assert(kIs<decltype(CQuorvelDoc::NestedSizeIsBaf), A<std::uint8_t, 8>>);
static_assert(kIs<decltype(CQuorvelDoc::NestedSizes), A<double, 8>>);
static_assert(kIs<decltype(CQuorvelDoc::NestedSizeLimits), A<float, 8>>);
static_assert(kIs<decltype(CQuorvelDoc::BeginTime), std::int64_t>);
static_assert(kIs<decltype(CQuorvelDoc::PlotKind), std::uint16_t>);
static_assert(kIs<decltype(CQuorvelDoc::PlotDisplayGrid), std::uint16_t>);
static_assert(kIs<decltype(CQuorvelDoc::PlotStatus), std::int32_t>);
static_assert(kIs<decltype(CQuorvelDoc::PwPlotKind), std::int16_t>);
static_assert(kIs<decltype(CQuorvelDoc::ReproPlotSize), float>);
static_assert(kIs<decltype(CQuorvelDoc::GpsVisitType), std::uint8_t>);
static_assert(kIs<decltype(CQuorvelDoc::PlotExtraWords), A<std::int16_t, 15>>);
static_assert(kIs<decltype(CQuorvelDoc::CustomPlotValues), A<double, 50>>);
static_assert(kIs<decltype(CQuorvelDoc::CustomPlotBytesAlt), A<std::uint8_t, 50>>);

// ---- tree rows: 500 in memory, custom tree values per field and row ----
static_assert(kIs<decltype(CQuorvelDoc::TreeCount), A<std::int16_t, 500>>);
static_assert(kIs<decltype(CQuorvelDoc::TreeRp), A<std::int32_t, 500>>);
static_assert(kIs<decltype(CQuorvelDoc::TreeProduct), A<std::uint16_t, 500>>);
static_assert(kIs<decltype(CQuorvelDoc::TreeAge), A<std::int16_t, 500>>);
static_assert(kIs<decltype(CQuorvelDoc::TreeSegments), A<std::string, 500>>);
static_assert(kIs<decltype(CQuorvelDoc::TreeExtraBytes), A<TreeExtraBytes, 500>>);
static_assert(kIs<decltype(CQuorvelDoc::CustomTreeValues), A<A<double, 500>, 22>>);
static_assert(kIs<decltype(CQuorvelDoc::CustomTreeTexts), A<A<std::string, 500>, 22>>);
static_assert(kIs<decltype(CQuorvelDoc::CustomTreeBytes2), A<A<std::uint8_t, 500>, 22>>);

// ---- custom field definition sets ----
static_assert(kIs<decltype(CQuorvelDoc::CustomTractFieldTypes), A<std::int16_t, 75>>);
static_assert(kIs<decltype(CQuorvelDoc::CustomTractValuesAlt), A<double, 75>>);
static_assert(kIs<decltype(CQuorvelDoc::CustomStratumValuesAlt), A<double, 50>>);
static_assert(kIs<decltype(CQuorvelDoc::CustomPlotFieldDecimals), A<std::uint8_t, 50>>);
static_assert(kIs<decltype(CQuorvelDoc::CustomTreeFieldInUse), A<std::uint8_t, 22>>);
static_assert(kIs<decltype(CQuorvelDoc::CustomTreeDefaultBytes), A<std::uint8_t, 22>>);

// ---- stored settings words, capacities, scratch sizes and tags ----
static_assert(kIs<decltype(CQuorvelDoc::PlotCount), std::uint32_t>);
static_assert(kIs<decltype(CQuorvelDoc::PlotRecordSize), std::uint16_t>);
static_assert(kIs<decltype(CQuorvelDoc::StratumRecordSize), std::uint16_t>);
static_assert(kIs<decltype(CQuorvelDoc::TreePageSize), std::int32_t>);
static_assert(kIs<decltype(CQuorvelDoc::CruiseType), std::uint16_t>);
static_assert(kIs<decltype(CQuorvelDoc::SubmerchPlotCount), std::int16_t>);
static_assert(kIs<decltype(CQuorvelDoc::DefaultReproPlotSize), float>);
static_assert(kIs<decltype(CQuorvelDoc::DefaultSubmerchPlotSize), double>);
static_assert(kIs<decltype(CQuorvelDoc::CustomReportListCounts), A<std::uint16_t, 2>>);
static_assert(kIs<decltype(CQuorvelDoc::AlternateMeasurement), std::int16_t>);
static_assert(kIs<decltype(CQuorvelDoc::VersionTags), A<std::uint32_t, 8>>);
static_assert(kIs<decltype(CQuorvelDoc::AcceptedKindTags), A<std::uint32_t, 5>>);
static_assert(kIs<decltype(CQuorvelDoc::AcceptedVariantTags), A<std::uint32_t, 4>>);
static_assert(kIs<decltype(CQuorvelDoc::DataLevel), std::uint16_t>);
static_assert(kIs<decltype(CQuorvelDoc::BaseFolder), A<char, 1024>>);
static_assert(kIs<decltype(CQuorvelDoc::ColumnSettingValues), A<A<double, 32>, 8>>);
static_assert(kIs<decltype(CQuorvelDoc::ColumnSettingBytes), A<A<std::uint8_t, 32>, 10>>);
static_assert(kIs<decltype(CQuorvelDoc::WaypointNameLists), A<std::vector<std::string>, 12>>);

// ---- embedded records ----
static_assert(sizeof(ExportInitBlock) == 1416);
static_assert(sizeof(ExportReportLevelBlock) == 416);
static_assert(sizeof(PluginCruiseParams) == 464);
static_assert(std::is_base_of_v<OdbcConnectionSettings, ReportOdbcConnectionSettings>);
static_assert(!std::is_copy_constructible_v<CQuorvelDoc>);

TEST(QuorvelDocMembers, HeaderTagsPutTheFirstCharacterInTheHighByte) {
    // ASCII: E 0x45, Z 0x5A, N 0x4E, M 0x4D, Q 0x51, V 0x56, O 0x4F, H 0x48, A 0x41, a 0x61.
    struct Case { std::uint32_t tag; std::uint32_t expected; };
    const Case cases[] = {
        {kTagEZEN, 0x455A454Eu}, {kTagEZME, 0x455A4D45u}, {kTagEZQV, 0x455A5156u},
        {kTagQV08, 0x51563038u}, {kTagOHAa, 0x4F484161u},
    };
    for (const Case& c : cases) EXPECT_EQ(c.tag, c.expected) << std::hex << c.expected;
}

TEST(QuorvelDocMembers, SiteIndexAgeFollowsTheOption) {
    struct Case { std::uint16_t option; std::uint16_t age; };
    const Case cases[] = {{0, 25}, {1, 50}, {2, 55}, {7, 80}, {11, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(CQuorvelDoc::SiteIndexAgeForOption(c.option), c.age) << "option " << c.option;
}

TEST(QuorvelDocMembers, NewPlotTakesTheSwitchingSettingPlusOne) {
    EXPECT_EQ(CQuorvelDoc::NestedSizeCountForNewPlot(0), 0);
    EXPECT_EQ(CQuorvelDoc::NestedSizeCountForNewPlot(1), 2);  // dbh-limit plot sizes
    EXPECT_EQ(CQuorvelDoc::NestedSizeCountForNewPlot(2), 3);  // enhanced product plot sizes
}

TEST(QuorvelDocMembers, DbhPrecisionBelowOneThousandIsNotChosen) {
    struct Case { std::uint16_t precision; bool chosen; double width; };
    const Case cases[] = {
        {0, false, 0.0},    {999, false, 0.0}, {1000, true, 0.1}, {1001, true, 1.0},
        {1005, true, 5.0},  {1006, true, 0.0},  // chosen, but beyond the dialog's list
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQuorvelDoc::IsDbhPrecisionChosen(c.precision), c.chosen) << c.precision;
        EXPECT_DOUBLE_EQ(CQuorvelDoc::DbhPrecisionClassWidth(c.precision), c.width) << c.precision;
    }
}

TEST(QuorvelDocMembers, EntryLayoutsGiveTheirPageRows) {
    const std::uint16_t expected[] = {20, 40, 60, 80, 100, 500, 150, 200};
    for (std::uint16_t layout = 0; layout < 8; ++layout)
        EXPECT_EQ(CQuorvelDoc::RowsPerPageForLayout(layout), expected[layout]) << layout;
    EXPECT_EQ(CQuorvelDoc::RowsPerPageForLayout(8), 0);
    for (std::uint16_t layout = 0; layout < 8; ++layout)
        EXPECT_LE(CQuorvelDoc::RowsPerPageForLayout(layout), kTreeRowCapacity);
}

TEST(QuorvelDocMembers, VisitByteBits) {
    EXPECT_TRUE(CQuorvelDoc::IsVisitNotVisited(0x80));
    EXPECT_FALSE(CQuorvelDoc::IsVisitNotVisited(0x40));
    EXPECT_TRUE(CQuorvelDoc::IsVisitDeactivated(0xC0));
    EXPECT_FALSE(CQuorvelDoc::IsVisitDeactivated(0x80));
}

TEST(QuorvelDocMembers, FolderBufferKeepsAtMost1023CharactersAndAZero) {
    struct Case { std::size_t length; std::size_t kept; };
    const Case cases[] = {{0, 0}, {12, 12}, {1023, 1023}, {1024, 1023}, {5000, 1023}};
    for (const Case& c : cases) {
        std::array<char, kBaseFolderCapacity> buffer;
        buffer.fill('#');  // a longer previous folder must not show through
        const std::string folder(c.length, 'f');
        SetFolderBuffer(buffer, folder);
        EXPECT_EQ(buffer.back(), '\0') << c.length;
        EXPECT_EQ(FolderBufferText(buffer), folder.substr(0, c.kept)) << c.length;
    }
    // A shorter folder replaces a longer one completely.
    std::array<char, kBaseFolderCapacity> buffer{};
    SetFolderBuffer(buffer, "/home/user/AppData/QuorvelPC");
    SetFolderBuffer(buffer, "/tmp/q");
    EXPECT_EQ(FolderBufferText(buffer), "/tmp/q");
}

// Each clearer zeroes exactly its ranges and leaves the bytes around them.
TEST(RecordReserves, ClearersZeroExactlyTheirRanges) {
    struct Range { std::size_t first; std::size_t count; };
    const auto check = [](auto& record, auto clear, std::vector<Range> ranges) {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        std::memset(bytes, 0xAB, sizeof record);
        clear(record);
        std::vector<bool> zero(sizeof record, false);
        for (const Range& r : ranges)
            for (std::size_t i = r.first; i < r.first + r.count; ++i) zero[i] = true;
        for (std::size_t i = 0; i < sizeof record; ++i)
            ASSERT_EQ(bytes[i], zero[i] ? 0x00 : 0xAB) << "byte " << i;
    };
    ExportInitBlock init;
    check(init, ClearExportInitBlock, {{224, 120}, {448, 8}, {880, 128}});
    ExportReportLevelBlock level;
    check(level, ClearExportReportLevelBlock, {{48, 120}, {288, 128}});
    PluginCruiseParams params;
    check(params, InitPluginCruiseParams, {{280, 120}});
    PluginFileInfo info;
    check(info, InitPluginFileInfo, {{224, 128}, {408, 8}, {992, 112}});
    PluginRunOptions options;
    check(options, InitPluginRunOptions, {{32, 120}});
}

}  // namespace
