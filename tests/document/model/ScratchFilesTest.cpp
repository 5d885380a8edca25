// Scratch record files: exact byte layouts, round trips and failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TextFields.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchRecords.h"
#include "document/model/ScratchWriteBehind.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/AccentedIds.h"

using qvtest::LeF32;
using qvtest::LeF64;
using qvtest::LeI16;
using qvtest::LeI32;
using qvtest::LeI64;
using qvtest::LeU16;

namespace {

class ScratchFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        ASSERT_EQ(doc->ScratchFilesOpen, 1);
    }
    std::string FileBytes(const char* name) { return qvtest::ReadFileBytes(folders.Work(name)); }
    static std::string Field(const std::string& bytes, std::size_t offset, std::size_t width) {
        return bytes.substr(offset, width);
    }

    qvtest::InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
};

TEST(ScratchRecordLayoutTest, SizesFollowTheCapacities) {
    EXPECT_EQ(PlotHeaderRecord::RecordSize(50, false), 3122u);
    EXPECT_EQ(PlotHeaderRecord::RecordSize(50, true), 5776u);
    EXPECT_EQ(PlotHeaderRecord::AlternateOffset(50), 3022u);
    EXPECT_EQ(PlotHeaderRecord::UsedBytes(50, true), 5576u);
    EXPECT_EQ(StratumRecord::RecordSize(false), 2580u);
    EXPECT_EQ(StratumRecord::RecordSize(true), 5158u);
    EXPECT_EQ(StratumRecord::UsedBytes(false, true), 4958u);
    EXPECT_EQ(TreePage::PageSize(20), 28320u);
    EXPECT_EQ(3 * TreePage::PageSize(20), 84960u);
    EXPECT_EQ(TreePage::UsedBytes(20, false), 5440u);
    EXPECT_EQ(TreePage::UsedBytes(20, true), 27440u);
}

TEST_F(ScratchFilesTest, ComputeRecordSizesByAlternateMeasurementAndRows) {
    struct Case { std::int16_t alternate; std::uint16_t rows; unsigned plot, stratum; int page; };
    const Case cases[] = {{0, 20, 3122, 2580, 28320}, {1, 20, 5776, 5158, 28320},
                          {2, 500, 5776, 5158, 708000}, {-1, 40, 3122, 2580, 56640}};
    for (const Case& c : cases) {
        doc->AlternateMeasurement = c.alternate;
        doc->RowsPerPage = c.rows;
        doc->ComputeRecordSizes();
        EXPECT_EQ(doc->PlotRecordSize, c.plot);
        EXPECT_EQ(doc->StratumRecordSize, c.stratum);
        EXPECT_EQ(doc->TreePageSize, c.page);
    }
    // A loaded capacity below the page list never lets records overlap.
    doc->AlternateMeasurement = 0;
    doc->PageListCapacity = 10;
    doc->ComputeRecordSizes();
    EXPECT_EQ(doc->PlotRecordSize, 3122);
}

TEST_F(ScratchFilesTest, PlotHeaderFieldsLieAtTheirOffsets) {
    CQuorvelDoc& d = *doc;
    d.PlotStatus = 1;
    d.LogsToFeetFactor = 160;
    d.PlotKind = 3;
    d.PlotDisplayGrid = 1;
    d.PlotSize = 10.0;
    d.ReproPlotSize = 0.01f;
    d.Longitude = -84.25;
    d.Latitude = 33.5;
    d.DbhMeasurementPrecision = 1002;
    d.MaxLogs = 8;
    d.GpsVisitType = 0x80;
    d.PlotFrequency = 123456;
    d.BeginTime = 1700000000;
    d.EndTimeAlt = 1700000999;
    d.NestedSizeCount = 2;
    d.NestedSizes[0] = 0.25;
    d.NestedSizeLimits[7] = 15.6f;
    d.StratumId = "North, A|1";
    d.PlotId = "P 12";
    d.CruiserId = "Jo";
    d.PlotDefaultSpecies = "LOBLOLLY";
    d.CustomDataString = "note";
    d.PageList.fill(0xFFFFFFFFu);
    d.PageList[0] = 7;
    d.CustomPlotValues[0] = 2.5;
    d.CustomPlotBytes[49] = 9;
    d.CustomPlotTexts[0] = "custom";
    ASSERT_EQ(d.WritePlotHeader(1), 1);

    const std::string b = FileBytes("plot_rec.tmp");
    const std::size_t r = 3122;  // record 1
    // Only the fields are written: the reserved tail of the record stays out.
    EXPECT_EQ(b.size(), r + 3022);
    EXPECT_EQ(LeI32(b, r + 0), 1);
    EXPECT_EQ(LeI16(b, r + 4), 160);
    EXPECT_EQ(LeU16(b, r + 6), 259);  // kind 3 in the low byte, grid 1 in the high byte
    EXPECT_EQ(LeF64(b, r + 8), 10.0);
    EXPECT_EQ(LeF32(b, r + 36), 0.01f);
    EXPECT_EQ(LeF64(b, r + 40), -84.25);  // longitude before latitude
    EXPECT_EQ(LeF64(b, r + 48), 33.5);
    EXPECT_EQ(LeU16(b, r + 68), 1002);
    EXPECT_EQ(LeI16(b, r + 70), 8);
    EXPECT_EQ(static_cast<unsigned char>(b[r + 78]), 0x80);
    EXPECT_EQ(LeI32(b, r + 81), 123456);
    EXPECT_EQ(LeI64(b, r + 86), 1700000000);
    EXPECT_EQ(LeI64(b, r + 110), 1700000999);
    EXPECT_EQ(b[r + 118], 2);
    EXPECT_EQ(LeF64(b, r + 127), 0.25);
    EXPECT_EQ(LeF32(b, r + 191 + 28), 15.6f);
    EXPECT_EQ(Field(b, r + 223, 20), "NorthA1             ");
    EXPECT_EQ(Field(b, r + 243, 20), "P12                 ");
    EXPECT_EQ(Field(b, r + 263, 20), "Jo                  ");
    EXPECT_EQ(Field(b, r + 303, 5), "LOBLO");
    EXPECT_EQ(Field(b, r + 308, 4), "note");
    EXPECT_EQ(LeI32(b, r + 372), 7);
    EXPECT_EQ(LeI32(b, r + 376), -1);
    EXPECT_EQ(LeF64(b, r + 572), 2.5);
    EXPECT_EQ(b[r + 972 + 49], 9);
    EXPECT_EQ(Field(b, r + 1022, 40), PadStringToWidth("custom", 40));
    // Writing cleaned the identifier members themselves.
    EXPECT_EQ(d.StratumId, "NorthA1");
    EXPECT_EQ(d.PlotId, "P12");

    // Reading gives every member back.
    d.InitNewPlotHeader(0);
    ASSERT_EQ(d.ReadPlotHeader(1), 1);
    EXPECT_EQ(d.PlotKind, 3);
    EXPECT_EQ(d.PlotDisplayGrid, 1);
    EXPECT_EQ(d.Longitude, -84.25);
    EXPECT_EQ(d.PlotFrequency, 123456);
    EXPECT_EQ(d.EndTimeAlt, 1700000999);
    EXPECT_EQ(d.NestedSizeLimits[7], 15.6f);
    EXPECT_EQ(d.StratumId, "NorthA1");
    EXPECT_EQ(d.PlotDefaultSpecies, "LOBLO");
    EXPECT_EQ(d.CustomDataString, "note");
    EXPECT_EQ(d.PageList[0], 7u);
    EXPECT_EQ(d.PageList[1], 0xFFFFFFFFu);
    EXPECT_EQ(d.CustomPlotTexts[0], "custom");
    EXPECT_EQ(d.CustomPlotBytes[49], 9);
}

// The summary a compilation filters plots by reads the same status, visit
// byte, stratum and pages as the whole decode, whatever the fields around
// them hold.
TEST_F(ScratchFilesTest, HeaderSummaryAgreesWithTheWholeDecode) {
    CQuorvelDoc& d = *doc;
    struct Case {
        std::int32_t status;
        std::uint8_t visit;
        const char* stratum;
        std::uint32_t page0, page1;
    };
    const Case cases[] = {
        {1, 0, "North, A|1", 7, 0xFFFFFFFFu},
        {0, 0x80, "", 0xFFFFFFFFu, 3},
        {-5, 15, "  S10 ", 123456, 654321},
    };
    std::uint32_t p = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stratum);
        d.PlotStatus = c.status;
        d.GpsVisitType = c.visit;
        d.StratumId = c.stratum;
        d.NestedSizeCount = 3;
        d.NestedSizes.fill(9.75);
        d.NestedSizeLimits.fill(-1.5f);
        d.BeginTime = -1;
        d.PlotFrequency = 77;
        d.PageList.fill(0xFFFFFFFFu);
        d.PageList[0] = c.page0;
        d.PageList[1] = c.page1;
        ASSERT_EQ(d.WritePlotHeader(p), 1);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(d.ReadPlotHeaderBytes(p, bytes));
        const std::size_t slots = std::min<std::size_t>(d.PagesPerPlot, d.PageList.size());
        PlotHeaderRecord::Summary summary;
        ASSERT_TRUE(PlotHeaderRecord::DecodeSummary(bytes.data(), bytes.size(), slots, summary));
        d.PlotStatus = 99;
        d.GpsVisitType = 99;
        d.StratumId = "other";
        d.DecodePlotHeaderBytes(bytes);
        EXPECT_EQ(summary.PlotStatus, d.PlotStatus);
        EXPECT_EQ(summary.GpsVisitType, d.GpsVisitType);
        EXPECT_EQ(summary.StratumId, d.StratumId);
        ASSERT_EQ(summary.Pages.size(), slots);
        for (std::size_t k = 0; k < slots; ++k) EXPECT_EQ(summary.Pages[k], d.PageList[k]) << k;
        EXPECT_FALSE(PlotHeaderRecord::DecodeSummary(bytes.data(), PlotHeaderRecord::UsedBytes(slots, false) - 1, slots,
                                                     summary));
        ++p;
    }
}

// A compilation keeps each header as its bytes up to the page list's end and
// the decoded rest, which plots share: laid into the document from there, a
// header sets every member the whole decode sets, leaves alone what that
// leaves alone, and a record too short for its fields changes nothing.
TEST_F(ScratchFilesTest, HeaderFromItsKeptPartsDecodesAsTheWholeRecord) {
    CQuorvelDoc& d = *doc;
    d.AlternateMeasurement = 1;
    d.ComputeRecordSizes();
    d.DbhPrecision = 1003;
    const std::size_t slots = std::min<std::size_t>(d.PagesPerPlot, d.PageList.size());
    const std::size_t headSize = PlotHeaderRecord::CustomValuesOffset(slots);
    // Two headers that differ in every kind of field.
    auto fill = [&d](double v, const std::string& text, std::uint16_t precision) {
        d.PlotStatus = static_cast<std::int32_t>(v);
        d.PlotSize = v;
        d.DbhMeasurementPrecision = precision;
        d.StratumId = text + "S";
        d.PlotId = text + "P";
        d.CruiserIdAlt = text + "C";
        d.PageList[0] = static_cast<std::uint32_t>(v);
        d.CustomPlotValues[3] = v;
        d.CustomPlotBytes[49] = static_cast<std::uint8_t>(v);
        d.CustomPlotTexts[0] = text + " custom";
        d.LongitudeAlt = -v;
        d.PlotIdAlt = text + "Q";
        d.AltExtraText2 = text + "X";
        d.CustomPlotValuesAlt[0] = v / 2;
        d.CustomPlotTextsAlt[49] = text + " last";
        return d.EncodePlotHeaderBytes();
    };
    const std::vector<std::uint8_t> stale = fill(2.0, "old", 1005);
    const std::vector<std::uint8_t> record = fill(7.0, "new", 12);
    ASSERT_EQ(record.size(), PlotHeaderRecord::UsedBytes(slots, true));
    // What the header members hold, the alternate block's included.
    auto members = [&d] {
        std::vector<std::uint8_t> m = d.EncodePlotHeaderBytes();
        m.push_back(static_cast<std::uint8_t>(d.DbhMeasurementPrecision & 0xFF));
        return m;
    };
    struct Case {
        const char* what;
        std::size_t bytes;        // of the record kept
        std::uint8_t skipAlternate;
        std::size_t head;         // of them kept as the head
    };
    const Case cases[] = {
        {"whole record", record.size(), 0, headSize},
        {"alternate block not wanted", record.size(), 1, headSize},
        {"record without the alternate block", PlotHeaderRecord::UsedBytes(slots, false), 0, headSize},
        {"alternate block not wanted nor kept", PlotHeaderRecord::UsedBytes(slots, false), 1, headSize},
        {"record cut inside the custom block", headSize + 10, 0, headSize},
        {"record ending at the page list", headSize, 0, headSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.SkipAlternatePlotBlock = c.skipAlternate;
        const std::vector<std::uint8_t> kept(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(c.bytes));
        d.DecodePlotHeaderBytes(stale);
        d.DecodePlotHeaderBytes(kept);
        const std::vector<std::uint8_t> whole = members();

        d.DecodePlotHeaderBytes(stale);
        const std::vector<std::uint8_t> head(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(c.head));
        PlotHeaderTail tail;
        const bool tailDecoded = PlotHeaderRecord::DecodeTail(kept.data() + c.head, c.bytes - c.head, tail);
        EXPECT_EQ(tailDecoded, c.bytes - c.head >= PlotHeaderRecord::kCustomBlockBytes);
        ASSERT_TRUE(d.DecodePlotHeaderParts(head, tailDecoded ? &tail : nullptr));
        EXPECT_EQ(members(), whole);
    }
    d.SkipAlternatePlotBlock = 0;

    // A head that does not end where the document's page list ends is refused.
    d.DecodePlotHeaderBytes(stale);
    const std::vector<std::uint8_t> before = members();
    PlotHeaderTail tail;
    ASSERT_TRUE(PlotHeaderRecord::DecodeTail(record.data() + headSize, record.size() - headSize, tail));
    for (const std::size_t size : {headSize - 4, headSize + 4}) {
        const std::vector<std::uint8_t> head(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(d.DecodePlotHeaderParts(head, &tail)) << size;
        EXPECT_EQ(members(), before) << size;
    }
}

TEST_F(ScratchFilesTest, UnchosenDbhPrecisionReadsAsTheDocumentsPrecision) {
    doc->DbhPrecision = 1003;
    for (const auto& [stored, read] : {std::pair{0, 1003}, {999, 1003}, {1000, 1000}, {1005, 1005}}) {
        doc->DbhMeasurementPrecision = static_cast<std::uint16_t>(stored);
        ASSERT_EQ(doc->WritePlotHeader(0), 1);
        doc->DbhMeasurementPrecision = 1;
        ASSERT_EQ(doc->ReadPlotHeader(0), 1);
        EXPECT_EQ(doc->DbhMeasurementPrecision, read) << stored;
    }
}

TEST_F(ScratchFilesTest, AlternateBlockIsReadOnlyWhenTheRecordHoldsIt) {
    CQuorvelDoc& d = *doc;
    d.AlternateMeasurement = 1;
    d.ComputeRecordSizes();
    d.LongitudeAlt = -80.5;
    d.LocationValueAlt = 250.0;
    d.CruiserId = "Ann";
    d.CruiserIdAlt = "Bo b";
    d.PlotIdAlt = "Q,7";
    d.AltExtraText2 = "x|y";
    d.CustomPlotValuesAlt[0] = 4.5;
    d.CustomPlotTextsAlt[49] = "last";
    ASSERT_EQ(d.WritePlotHeader(0), 1);
    std::string b = FileBytes("plot_rec.tmp");
    ASSERT_EQ(b.size(), 5576u);
    EXPECT_EQ(Field(b, 283, 20), PadStringToWidth("Bob", 20));  // first copy
    EXPECT_EQ(LeF64(b, 3022), -80.5);
    EXPECT_EQ(LeF64(b, 3038), 250.0);
    EXPECT_EQ(Field(b, 3066, 20), PadStringToWidth("Q7", 20));
    EXPECT_EQ(Field(b, 3086, 20), PadStringToWidth("Bob", 20));  // second copy
    EXPECT_EQ(Field(b, 3106, 20), PadStringToWidth("xy", 20));
    EXPECT_EQ(LeF64(b, 3126), 4.5);
    EXPECT_EQ(Field(b, 3576 + 49 * 40, 40), PadStringToWidth("last", 40));

    d.LongitudeAlt = 0.0;
    d.CustomPlotTextsAlt[49].clear();
    ASSERT_EQ(d.ReadPlotHeader(0), 1);
    EXPECT_EQ(d.LongitudeAlt, -80.5);
    EXPECT_EQ(d.CruiserIdAlt, "Bob");
    EXPECT_EQ(d.CustomPlotTextsAlt[49], "last");

    // While an audit is being created the alternate members keep their values.
    d.SkipAlternatePlotBlock = 1;
    d.LongitudeAlt = 1.0;
    ASSERT_EQ(d.ReadPlotHeader(0), 1);
    EXPECT_EQ(d.LongitudeAlt, 1.0);

    // Records without an alternate block: record types in use must not pull
    // the next plot's bytes into the alternate members.
    d.SkipAlternatePlotBlock = 0;
    d.AlternateMeasurement = 0;
    d.RecordTypesInUse = 1;
    d.ComputeRecordSizes();
    d.Longitude = 11.0;
    ASSERT_EQ(d.WritePlotHeader(0), 1);
    d.Longitude = 22.0;
    ASSERT_EQ(d.WritePlotHeader(1), 1);
    d.LongitudeAlt = 3.0;
    ASSERT_EQ(d.ReadPlotHeader(0), 1);
    EXPECT_EQ(d.Longitude, 11.0);
    EXPECT_EQ(d.LongitudeAlt, 3.0);
}

TEST_F(ScratchFilesTest, TreePageColumnsLieAtMultiplesOfTheRowCount) {
    CQuorvelDoc& d = *doc;
    ASSERT_EQ(d.RowsPerPage, 20);
    const std::size_t n = 20;
    d.ResetTreeRows(20, 1, 0, "SP");
    d.TreeCount[1] = 7;
    d.TreeSpecies[0] = "A B";
    d.TreeSpecies[1] = "ABCDEFGH";
    d.TreeSegments[0] = std::string("\x01" "seg", 4);
    d.TreeSegments[1] = std::string(201, 'x');  // too long: stored as the empty segment string
    d.TreeDbh[19] = 12.5f;
    d.TreeProduct[2] = 4;
    d.TreeAge[3] = 40;
    d.TreeOp[4] = 1;
    d.TreeCategoryB[5] = 6;
    d.TreeExtraFloat2[19] = 3.25f;
    d.TreeExtraFloat3[0] = 9.0f;  // not part of the page
    ASSERT_EQ(d.WriteTreePage(3, 0), 1);

    std::string b = FileBytes("plot_dat.tmp");
    const std::size_t p = 84960;
    ASSERT_EQ(b.size(), p + 5440);
    EXPECT_EQ(LeI16(b, p + 2), 7);
    EXPECT_EQ(Field(b, p + 2 * n, 5), "A B  ");
    EXPECT_EQ(Field(b, p + 2 * n + 5, 4), std::string("\x01" "seg", 4));
    EXPECT_EQ(b[p + 2 * n + 9], '\0');  // zero bytes follow the string
    EXPECT_EQ(Field(b, p + 2 * n + 205, 5), "ABCDE");
    EXPECT_EQ(Field(b, p + 2 * n + 210, 200), d.MakeDefaultSegmentString());
    EXPECT_EQ(LeF32(b, p + 207 * n + 19 * 4), 12.5f);
    EXPECT_EQ(LeU16(b, p + 235 * n + 2 * 2), 4);
    EXPECT_EQ(LeI16(b, p + 241 * n + 3 * 2), 40);
    EXPECT_EQ(LeI32(b, p + 255 * n + 4 * 4), 1);
    EXPECT_EQ(b[p + 263 * n + 5], 6);
    EXPECT_EQ(LeF32(b, p + 268 * n + 19 * 4), 3.25f);

    d.ResetTreeRows(20, 0, 0, "");
    d.TreeExtraFloat3[0] = 5.0f;
    ASSERT_EQ(d.ReadTreePage(3, 0), 1);
    EXPECT_EQ(d.TreeCount[1], 7);
    EXPECT_EQ(d.TreeSpecies[0], "AB");  // blanks inside a code are dropped
    EXPECT_EQ(d.TreeSpecies[1], "ABCDE");
    EXPECT_EQ(d.TreeSegments[0].size(), d.MakeDefaultSegmentString().size());
    EXPECT_EQ(d.TreeSegments[0].substr(0, 4), std::string("\x01" "seg", 4));
    EXPECT_EQ(d.TreeSegments[2], "");  // an empty string reads back empty
    EXPECT_EQ(d.TreeDbh[19], 12.5f);
    EXPECT_EQ(d.TreeExtraFloat2[19], 3.25f);
    EXPECT_EQ(d.TreeExtraFloat3[0], 5.0f);
}

TEST_F(ScratchFilesTest, CustomTreeColumnsFollowOnlyWhenDefined) {
    CQuorvelDoc& d = *doc;
    const std::size_t n = 20;
    d.CustomTreeFieldsDefined = 1;
    d.ResetTreeRows(20, 1, 0, "");
    d.CustomTreeValues[1][2] = 8.5;
    d.CustomTreeBytes1[1][2] = 3;
    d.CustomTreeBytes2[21][19] = 4;
    d.CustomTreeTexts[0][0] = "first";
    d.CustomTreeTexts[21][19] = "last";
    ASSERT_EQ(d.WriteTreePage(0, 0), 1);
    std::string b = FileBytes("plot_dat.tmp");
    ASSERT_EQ(b.size(), 27440u);
    EXPECT_EQ(LeF64(b, 272 * n + 10 * n * 1 + 2 * 8), 8.5);
    EXPECT_EQ(b[272 * n + 10 * n * 1 + 8 * n + 2], 3);
    EXPECT_EQ(b[272 * n + 10 * n * 21 + 9 * n + 19], 4);
    EXPECT_EQ(Field(b, 492 * n, 40), PadStringToWidth("first", 40));
    EXPECT_EQ(Field(b, 492 * n + (21 * n + 19) * 40, 40), PadStringToWidth("last", 40));

    d.CustomTreeTexts[21][19].clear();
    d.CustomTreeValues[1][2] = 0.0;
    ASSERT_EQ(d.ReadTreePage(0, 0), 1);
    EXPECT_EQ(d.CustomTreeTexts[21][19], "last");
    EXPECT_EQ(d.CustomTreeValues[1][2], 8.5);

    // Without the definition the custom columns neither go out nor come in.
    d.CustomTreeFieldsDefined = 0;
    d.CustomTreeValues[1][2] = 1.0;
    ASSERT_EQ(d.ReadTreePage(0, 0), 1);
    EXPECT_EQ(d.CustomTreeValues[1][2], 1.0);
}

TEST_F(ScratchFilesTest, StratumRecordLayoutAndNameOnlyTransfers) {
    CQuorvelDoc& d = *doc;
    d.ResetStratumRecord();
    d.StratumStatus = 2;
    d.StratumAcres = 40.5;
    d.StratumId = "Pine, Upper";
    d.CustomStratumValues[49] = 6.0;
    d.CustomStratumBytes[0] = 1;
    d.CustomStratumTexts[1] = "t";
    ASSERT_EQ(d.WriteStratumRecord(2, 0), 1);
    std::string b = FileBytes("stratum_rec.tmp");
    const std::size_t r = 2 * 2580;
    ASSERT_EQ(b.size(), r + 2480);
    EXPECT_EQ(LeI16(b, r), 2);
    EXPECT_EQ(LeF64(b, r + 2), 40.5);
    EXPECT_EQ(Field(b, r + 10, 20), PadStringToWidth("PineUpper", 20));
    EXPECT_EQ(d.StratumId, "PineUpper");
    EXPECT_EQ(LeF64(b, r + 30 + 49 * 8), 6.0);
    EXPECT_EQ(b[r + 430], 1);
    EXPECT_EQ(Field(b, r + 480 + 40, 40), PadStringToWidth("t", 40));

    // Name only: status, acres and name, nothing else.
    d.ResetStratumRecord();
    d.CustomStratumTexts[1] = "kept";
    ASSERT_EQ(d.ReadStratumRecord(2, 1), 1);
    EXPECT_EQ(d.StratumStatus, 2);
    EXPECT_EQ(d.StratumAcres, 40.5);
    EXPECT_EQ(d.StratumId, "PineUpper");
    EXPECT_EQ(d.CustomStratumTexts[1], "kept");
    ASSERT_EQ(d.ReadStratumRecord(2, 0), 1);
    EXPECT_EQ(d.CustomStratumTexts[1], "t");

    // The alternate block follows at 2480.
    d.AlternateMeasurement = 1;
    d.ComputeRecordSizes();
    d.StratumAcresAlt = 12.0;
    d.StratumIdAlt = "Alt 1";
    d.CustomStratumTextsAlt[49] = "z";
    ASSERT_EQ(d.WriteStratumRecord(0, 0), 1);
    b = FileBytes("stratum_rec.tmp");
    EXPECT_EQ(LeF64(b, 2480), 12.0);
    EXPECT_EQ(Field(b, 2488, 20), PadStringToWidth("Alt1", 20));
    EXPECT_EQ(Field(b, 2958 + 49 * 40, 40), PadStringToWidth("z", 40));
    d.CustomStratumTextsAlt[49].clear();
    ASSERT_EQ(d.ReadStratumRecord(0, 0), 1);
    EXPECT_EQ(d.CustomStratumTextsAlt[49], "z");
}

TEST_F(ScratchFilesTest, FailedTransfersAreReportedAndLeaveMembersAlone) {
    CQuorvelDoc& d = *doc;
    d.PlotId = "P1";
    ASSERT_EQ(d.WritePlotHeader(0), 1);

    // Beyond the end of the file, and a record cut short.
    d.PlotId = "mine";
    EXPECT_EQ(d.ReadPlotHeader(1), 0);
    EXPECT_EQ(d.PlotId, "mine");
    std::filesystem::resize_file(folders.Work("plot_rec.tmp"), 1000);
    EXPECT_EQ(d.ReadPlotHeader(0), 0);
    EXPECT_EQ(d.PlotId, "mine");
    EXPECT_EQ(d.ReadTreePage(0, 0), 0);
    EXPECT_EQ(d.ReadStratumRecord(0, 1), 0);

    // A page that does not fit the 500-row table.
    EXPECT_EQ(d.WriteTreePage(0, 481), 0);
    EXPECT_EQ(d.WriteTreePage(0, 480), 1);

    // A full disk: the write is reported, not taken as done.
    std::FILE* full = std::fopen("/dev/full", "w+b");
    if (full != nullptr) {
        std::swap(full, d.PlotHeaderFile);
        EXPECT_EQ(d.WritePlotHeader(0), 0);
        std::swap(full, d.PlotHeaderFile);
        std::fclose(full);
    }
    // A record larger than its reserved size is refused.
    d.AlternateMeasurement = 1;  // sizes not recomputed
    EXPECT_EQ(d.WritePlotHeader(0), 0);
    EXPECT_EQ(d.WriteStratumRecord(0, 0), 0);

    // Closed files.
    d.CloseScratchFiles();
    EXPECT_EQ(d.WritePlotHeader(0), 0);
    EXPECT_EQ(d.ReadTreePage(0, 0), 0);
    EXPECT_EQ(d.WriteStratumRecord(0, 1), 0);
}

// Records written behind (as a document's load writes them): a read sees
// the records written before it, and a failed write is reported when the
// writes are finished.
TEST_F(ScratchFilesTest, RecordsWrittenBehindAreReadBackAndTheirFailuresReported) {
    CQuorvelDoc& d = *doc;
    {
        ScratchWriteBehind behind;
        for (std::uint32_t p = 0; p < 300; ++p) {
            d.PlotId = "P" + std::to_string(p);
            d.TreeDbh[0] = static_cast<float>(p);
            ASSERT_EQ(d.WritePlotHeader(p), 1);
            ASSERT_EQ(d.WriteTreePage(p, 0), 1);
        }
        ASSERT_EQ(d.ReadPlotHeader(299), 1);
        EXPECT_EQ(d.PlotId, "P299");
        d.PlotId = "P300";
        ASSERT_EQ(d.WritePlotHeader(300), 1);
        EXPECT_TRUE(behind.Finish());
    }
    for (std::uint32_t p : {0u, 150u, 299u}) {
        ASSERT_EQ(d.ReadPlotHeader(p), 1);
        EXPECT_EQ(d.PlotId, "P" + std::to_string(p));
        ASSERT_EQ(d.ReadTreePage(p, 0), 1);
        EXPECT_EQ(d.TreeDbh[0], static_cast<float>(p));
    }
    ASSERT_EQ(d.ReadPlotHeader(300), 1);
    EXPECT_EQ(d.PlotId, "P300");

    std::FILE* full = std::fopen("/dev/full", "w+b");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    std::swap(full, d.TreePageFile);
    {
        ScratchWriteBehind behind;
        EXPECT_EQ(d.WriteTreePage(0, 0), 1);  // handed over
        EXPECT_FALSE(behind.Finish());
    }
    EXPECT_EQ(d.WriteTreePage(0, 0), 0);  // written at once again
    std::swap(full, d.TreePageFile);
    std::fclose(full);
}

TEST_F(ScratchFilesTest, NewPlotHeaderByCruiseType) {
    CQuorvelDoc& d = *doc;
    d.Cruisers = " J. Smith, R. Doe ";
    d.DefaultNestedSizeCount = 1;
    d.DefaultPlotSize = 0.2;
    struct Case {
        std::uint16_t cruiseType;
        std::int32_t separatePw, totalBa;
        std::uint16_t kind;
        std::int16_t pwKind;
        std::int32_t frequency;
        std::int16_t product;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 2, 1, 4}, {1, 1, 0, 1, 0, 1, 4}, {3, 1, 0, 0, 2, 1, 4},
        {2, 1, 0, 3, 1, 1, 0}, {2, 0, 1, 3, 2, 0, 4},
    };
    for (const Case& c : cases) {
        d.CruiseType = c.cruiseType;
        d.UseSeparatePwPlot = c.separatePw;
        d.UseTotalBaForDoubleSampling = c.totalBa;
        d.DefaultPwPlotKind = 0;
        d.DefaultTreeCount = 1;
        d.DefaultProduct = 4;
        d.InitNewPlotHeader(2);
        EXPECT_EQ(d.PlotKind, c.kind) << c.cruiseType;
        EXPECT_EQ(d.PwPlotKind, c.pwKind) << c.cruiseType;
        EXPECT_EQ(d.PlotFrequency, c.frequency) << c.cruiseType;
        EXPECT_EQ(d.PlotDefaultProduct, c.product) << c.cruiseType;
        if (c.cruiseType == 3) {
            EXPECT_EQ(d.UseSeparatePwPlot, 0);
        }
    }
    EXPECT_EQ(d.NestedSizeCount, 2);
    EXPECT_EQ(d.PlotSize, 0.2);
    EXPECT_EQ(d.CruiserId, "J.SmithR.Doe");
    EXPECT_EQ(d.CruiserIdAlt, d.CruiserId);
    EXPECT_EQ(d.PlotId, "Unknown");
    EXPECT_EQ(d.PageList[49], 0xFFFFFFFFu);
    EXPECT_EQ(d.LogsToFeetFactor, MeasurementSystem == 1 ? 0 : 160);
    EXPECT_EQ(d.MaxLogs, 8);

    // A visit byte of 16 and above stays; an empty cruiser list gives Unknown.
    d.GpsVisitType = 0x90;
    d.Cruisers = "  ";
    d.InitNewPlotHeader(0);
    EXPECT_EQ(d.GpsVisitType, 0x90);
    EXPECT_EQ(d.CruiserId, "Unknown");
    d.SpecialConvention = 4;
    d.InitNewPlotHeader(1);
    EXPECT_EQ(d.LogsToFeetFactor, 0);
}

TEST_F(ScratchFilesTest, NewPlotTakesTheMainWindowsLogSettingsBySystem) {
    CQuorvelDoc& d = *doc;
    const int savedSystem = MeasurementSystem;
    MainFrameDocumentSettings frame;
    frame.LogsToFeet = 170;
    frame.LogsToFeetMetric = 52;
    frame.MaxLogs = 12;
    MainFrameSettings = &frame;
    d.LogsToFeetEnabled = 1;
    d.SpecialConvention = 0;
    d.PlotId = "stays";
    for (const auto& [system, factor] : {std::pair{0, 170}, {1, 52}}) {
        MeasurementSystem = system;
        d.InitNewPlotHeader(1);  // mode 1 takes only the two settings
        EXPECT_EQ(d.LogsToFeetFactor, factor);
        EXPECT_EQ(d.MaxLogs, 12);
        EXPECT_EQ(d.PlotId, "stays");
    }
    d.LogsToFeetEnabled = 0;
    d.InitNewPlotHeader(2);
    EXPECT_EQ(d.LogsToFeetFactor, 0);
    EXPECT_EQ(d.PlotId, "Unknown");
    MainFrameSettings = nullptr;
    MeasurementSystem = savedSystem;
}

TEST_F(ScratchFilesTest, NewTreeRowsInADoublePointCruise) {
    CQuorvelDoc& d = *doc;
    d.CruiseType = 2;
    d.PlotKind = 3;
    d.DefaultTreeCount = 5;
    d.DefaultProduct = 2;
    d.DefaultSpecies = "LP";
    struct Case { std::int32_t totalBa; int productDefault; std::int16_t count; };
    const Case cases[] = {{0, 3, 0}, {0, 0, 5}, {1, 0, 0}, {0, -1, 0}};
    for (const Case& c : cases) {
        d.UseTotalBaForDoubleSampling = c.totalBa;
        d.ResetTreeRows(3, -1, c.productDefault, "");
        EXPECT_EQ(d.TreeCount[2], c.count) << c.totalBa << " " << c.productDefault;
    }
    EXPECT_EQ(d.TreeSpecies[0], "LP");
    EXPECT_EQ(d.TreeExtraFloat1[0], -1.0f);
    EXPECT_EQ(d.TreeRecordHasData(0), 0);
    d.TreeDbh[0] = 1.0f;
    EXPECT_EQ(d.TreeRecordHasData(0), 1);
    d.TreeDbh[0] = 0.0f;
    d.CustomTreeFieldsDefined = 1;
    d.CustomTreeFieldInUse[3] = 1;
    d.CustomTreeValues[3][0] = d.CustomTreeDefaultValues[3] + 1.0;
    EXPECT_EQ(d.TreeRecordHasData(0), 1);
}

}  // namespace

namespace {

// Each case's bytes written over member's field in an encoded header
// (blanks filling the rest of width) decode to its text, whatever member
// held before.
struct FieldCase {
    std::string bytes;
    const char* decoded;
};
void ExpectFieldDecodes(CQuorvelDoc& d, std::string& member, std::size_t width, const std::vector<FieldCase>& cases) {
    member = "marker";
    const std::vector<std::uint8_t> encoded = d.EncodePlotHeaderBytes();
    const std::string marker = "marker";
    const auto at = std::search(encoded.begin(), encoded.end(), marker.begin(), marker.end());
    ASSERT_NE(at, encoded.end());
    const std::size_t field = static_cast<std::size_t>(at - encoded.begin());
    ASSERT_LE(field + width, encoded.size());
    for (const FieldCase& c : cases) {
        std::vector<std::uint8_t> bytes = encoded;
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(field), width, std::uint8_t(' '));
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(field));
        member = "stale text longer than the small-string buffer";
        d.DecodePlotHeaderBytes(bytes);
        EXPECT_EQ(member, c.decoded) << "field " << testing::PrintToString(c.bytes);
    }
}

// A text field decodes to its bytes up to the first zero, trimmed of blanks
// and control characters at both ends (accented letters stay); whatever the member
// held before is replaced, an empty field included.
TEST_F(ScratchFilesTest, CustomPlotTextFieldsDecodeTrimmedOverStaleMembers) {
    constexpr std::size_t kWidth = 40;
    ExpectFieldDecodes(*doc, doc->CustomPlotTexts[7], kWidth, {
        {"", ""},
        {std::string(kWidth, ' '), ""},
        {std::string("\0abc", 4), ""},
        {std::string(kWidth - 1, ' ') + "z", "z"},
        {"  two words  ", "two words"},
        {std::string("ab\0cd", 5), "ab"},
        {"\t\x01x\x7f", "x\x7f"},
        {"\xe9t\xe9", "\xe9t\xe9"},
        {std::string(kWidth, 'q'), "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq"},
    });
}

// An identifier field decodes to its bytes up to the first zero, trimmed at
// both ends, with its blanks, commas and bars taken out.
TEST_F(ScratchFilesTest, IdentifierFieldsDecodeTrimmedWithoutBlanksCommasAndBars) {
    constexpr std::size_t kWidth = 20;
    ExpectFieldDecodes(*doc, doc->PlotId, kWidth, {
        {"", ""},
        {std::string("\0junk", 5), ""},
        {"P17", "P17"},
        {std::string(kWidth, 'w'), "wwwwwwwwwwwwwwwwwwww"},
        {"  P17", "P17"},
        {"P 1 7", "P17"},
        {"N,1|2", "N12"},
        {"P17,", "P17"},
        {std::string("ab\0cd", 5), "ab"},
        {std::string("ab  \0cd", 7), "ab"},
        {"ab\t", "ab"},
        {"ab\tc", "ab\tc"},
        {"\xe9" "ab\x7f", "\xe9" "ab\x7f"},
        {std::string(kWidth - 1, ' ') + "z", "z"},
    });
}

// The plot header's ids and texts come back whole when an accented letter
// stands first, last or alone: a stratum id cut there names another
// stratum, which the document then adds at 1.0 acre.
TEST_F(ScratchFilesTest, AccentedIdsComeBackThroughThePlotHeader) {
    for (const auto& [what, id] : qvtest::AccentedIds()) {
        doc->StratumId = id;
        doc->PlotId = id;
        doc->CruiserId = id;
        doc->CustomPlotTexts[7] = id;
        const std::vector<std::uint8_t> bytes = doc->EncodePlotHeaderBytes();
        doc->StratumId = doc->PlotId = doc->CruiserId = doc->CustomPlotTexts[7] = "stale";
        doc->DecodePlotHeaderBytes(bytes);
        EXPECT_EQ(doc->StratumId, id) << what;
        EXPECT_EQ(doc->PlotId, id) << what;
        EXPECT_EQ(doc->CruiserId, id) << what;
        EXPECT_EQ(doc->CustomPlotTexts[7], id) << what;
    }
}

}  // namespace
