// The Tract row, and the Plots row: identifiers, plot sizes and types by cruise type in both
// measurement systems, the plot's state flags and the custom values.
#include "io/database/ExchangeCruiseRows.h"

#include <gtest/gtest.h>

#include <array>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "reports/CustomFieldValueFormat.h"

namespace {

enum Column { PLOTID = 2, STRATUMID = 3, CRUISER = 4, STPLOTSZ = 8, STPLOTTYPE, PWPLOTSZ, PWPLOTTYPE, SMPLOTSZ,
              RPPLOTSZ, DELETED, ACTIVE, VISITED };

class ExchangeCruiseRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = MeasurementSystem;
        doc.ResetDocumentDefaults(0);
        doc.CruiseType = 0;
        doc.PlotKind = 0;
        doc.PlotSize = 0.2;
        doc.PwPlotKind = 2;
        doc.SubmerchPlotSize = 0.1;
        doc.ReproPlotSize = 5.0f;
        doc.PlotStatus = 1;
        doc.PlotId = "A1";
        doc.StratumId = "N";
        doc.CruiserId = "JD";
    }
    void TearDown() override { MeasurementSystem = saved_; }
    std::vector<std::string> Row() { return PlotsRowFields(doc, 1, 7, true); }

    CQuorvelDoc doc;
    std::int32_t saved_ = 0;
};

TEST_F(ExchangeCruiseRowsTest, SizesAndTypesByCruiseTypeAndSystem) {
    struct Case {
        const char* what;
        int system, cruiseType, plotKind, pwKind;
        double plotSize, pwSize;
        const char* st;
        const char* stType;
        const char* pw;
        const char* pwType;
    };
    const Case cases[] = {
        {"english plot, main serves pulpwood", 0, 0, 0, 2, 0.2, 0.0, "0.20000", "0", "0.20000", "0"},
        {"metric plot", 1, 0, 0, 2, 0.2, 0.0, "0.08094", "0", "0.08094", "0"},
        {"metric point", 1, 1, 1, 2, 10.0, 0.0, "2.29570", "1", "2.29570", "1"},
        {"own pulpwood point", 1, 0, 0, 1, 0.2, 10.0, "0.08094", "0", "2.29570", "1"},
        {"trespass is plot and main", 0, 3, 1, 0, 0.25, 5.0, "0.25000", "0", "0.25000", "0"},
        {"double point", 1, 2, 2, 0, 10.0, 0.1, "2.29570", "2", "0.04047", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementSystem = c.system;
        doc.CruiseType = c.cruiseType;
        doc.PlotKind = static_cast<std::uint16_t>(c.plotKind);
        doc.PwPlotKind = static_cast<std::int16_t>(c.pwKind);
        doc.PlotSize = c.plotSize;
        doc.PwPlotSize = c.pwSize;
        const std::vector<std::string> row = Row();
        ASSERT_EQ(row.size(), 24u);
        EXPECT_EQ(row[STPLOTSZ], c.st);
        EXPECT_EQ(row[STPLOTTYPE], c.stType);
        EXPECT_EQ(row[PWPLOTSZ], c.pw);
        EXPECT_EQ(row[PWPLOTTYPE], c.pwType);
    }
    MeasurementSystem = 0;
    EXPECT_EQ(Row()[SMPLOTSZ], "0.100000");  // an area
    EXPECT_EQ(Row()[RPPLOTSZ], "5.000000");  // a factor
    MeasurementSystem = 1;
    EXPECT_EQ(Row()[SMPLOTSZ], "0.040469");
}

TEST_F(ExchangeCruiseRowsTest, IdentifiersAndStateFlags) {
    doc.PlotId = " 1 2 ";
    doc.StratumId = "   ";
    doc.CruiserId = "";
    std::vector<std::string> row = Row();
    EXPECT_EQ(row[0], "1");
    EXPECT_EQ(row[1], "7");
    EXPECT_EQ(row[PLOTID], "12");
    EXPECT_EQ(row[STRATUMID], "Unknown");
    EXPECT_EQ(row[CRUISER], "Unknown");
    EXPECT_EQ(row[DELETED] + row[ACTIVE] + row[VISITED], "011");
    doc.PlotStatus = 0;
    doc.GpsVisitType = 0x40;
    row = Row();
    EXPECT_EQ(row[DELETED] + row[ACTIVE] + row[VISITED], "101");
    doc.GpsVisitType = 0x80;
    row = Row();
    EXPECT_EQ(row[DELETED] + row[ACTIVE] + row[VISITED], "110");
}

TEST_F(ExchangeCruiseRowsTest, CustomValuesOnlyWithTheSwitchAndReducedInThePknForm) {
    doc.CustomPlotFieldInUse[1] = 1;
    doc.CustomPlotFieldTypes[1] = 0;
    doc.CustomPlotFieldDecimals[1] = 2;
    doc.CustomPlotValues[1] = 12.5;
    EXPECT_EQ(Row().size(), 24u);  // switch off
    doc.CustomPlotFieldsDefined = 1;
    const std::vector<std::string> reduced = Row();
    ASSERT_EQ(reduced.size(), 25u);
    EXPECT_EQ(reduced[24], "12.50");
    const std::vector<std::string> full = PlotsRowFields(doc, 1, 7, false);
    EXPECT_NE(full[24], "12.50");
    EXPECT_EQ(ReduceCustomValueForPkn(full[24], 0), "12.50");

    struct Case {
        const char* entry;
        int type;
        const char* expected;
    };
    const Case cases[] = {
        {"3 2 001RED  ", 2, "RED"}, {"1 1 *abc*", 1, "abc"}, {"nodata  ", 1, "nodata"}, {"4 2 ab", 2, "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReduceCustomValueForPkn(c.entry, c.type), c.expected) << c.entry;
}

// A custom value as the export writes it in the PKN form (what remains of
// the cruise text's entry) reads back through the import to the value it was.
TEST(ExchangeCustomValues, ThePknFormReadsBackToTheSameValue) {
    struct Case {
        const char* what;
        int type;
        std::string text;
        int code;
    };
    const Case cases[] = {
        {"character with blanks", 1, "Jos\xE9 Pe\xF1" "a", 0},
        {"drop list item", 2, "Fr\xEAne", 1},
        {"drop list item with a blank", 2, "Ch\xEAne vert", 2},
        {"drop list, nothing chosen", 2, "", 255},
        {"lat/lng with a comma", 4, "31.4,-92.1", 0},
        {"barcode with commas", 7, "A,B,C", 0},
        {"drop down", 3, "Ch\xEAnaie", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<std::string, 4> texts, items, defaults;
        std::array<double, 4> numbers{}, defaultNumbers{};
        std::array<std::uint8_t, 4> codes{}, defaultCodes{};
        std::array<std::int16_t, 4> types{};
        types[2] = static_cast<std::int16_t>(c.type);
        items[2] = "Pin\tFr\xEAne\tCh\xEAne vert";
        CustomFieldLevel level{texts.data(), numbers.data(), codes.data(), types.data(), items.data(),
                               defaults.data(), defaultNumbers.data(), defaultCodes.data(), 4};
        const std::string entry = FormatCustomFieldValue(c.type, 2, 0, 0.0, c.text, c.code, 1, "", 0);
        int field = 3;
        ASSERT_EQ(ParseCustomFieldValue(ReduceCustomValueForPkn(entry, c.type), level, field), 1) << entry;
        EXPECT_EQ(texts[2], c.text) << entry;
        if (c.type == 2) {
            EXPECT_EQ(codes[2], c.code) << entry;
        }
    }
}

TEST_F(ExchangeCruiseRowsTest, TractRowKeepsTextsAsTheyAreAndConvertsTheLandArea) {
    doc.TractId = "Smith's, north";
    doc.TractOwners = "Owner \"A\"";
    doc.CruiseDate = "06/01/2024";
    doc.CruiseType = 3;
    doc.PlotIdCase = 1;
    doc.StratumIdCase = 2;
    doc.CustomTractFieldInUse[0] = 1;
    doc.CustomTractFieldTypes[0] = 1;
    doc.CustomTractTexts[0] = "kept";
    std::vector<std::string> row = TractRowFields(doc, 4, 100.0, true);
    ASSERT_EQ(row.size(), 14u);  // the tract switch is off
    EXPECT_EQ(row[0], "4");
    EXPECT_EQ(row[1], "ENGLISH");
    EXPECT_EQ(row[2], "Smith's, north");
    EXPECT_EQ(row[4], "Owner \"A\"");
    EXPECT_EQ(row[8], "3");
    EXPECT_EQ(row[9], "100.00");
    EXPECT_EQ(row[10] + row[11] + row[12] + row[13], "1200");
    MeasurementSystem = 1;
    doc.AlternateMeasurement = 2;
    doc.CustomTractFieldsDefined = 1;
    row = TractRowFields(doc, 4, 100.0, true);
    ASSERT_EQ(row.size(), 15u);
    EXPECT_EQ(row[1], "METRIC");
    EXPECT_EQ(row[9], "40.47");
    EXPECT_EQ(row[12], "2");
    EXPECT_EQ(row[14], "kept");
}

}  // namespace
