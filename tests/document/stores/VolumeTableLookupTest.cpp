// Looking a tree up in a user volume table: class location, clamping at the
// edges, units, form-class conversion, interpolation and refused tables.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/VolumeTableStore.h"
#include "platform/File.h"
#include "tests/document/ScratchTestSupport.h"

namespace {

using CellValue = std::function<float(int dbhClass, int heightClass, int formClass)>;

class LookupFixture : public ::testing::Test {
protected:
    qvtest::InstanceFolders folders{"Z_lookup_"};
    std::unique_ptr<CQuorvelDoc> doc;
    int nextBlock = 1;

    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        ASSERT_EQ(OpenVolumeTableStores(*doc, 0, 0), 1);
        ASSERT_EQ(ActiveVolumeTableHeaderFile, &doc->VolumeTableHeaderFile);
        ClearVolumeTableCache();
    }
    void TearDown() override {
        CloseVolumeStoreFiles(*doc);
        SetActiveVolumeTableFiles(nullptr, nullptr);
        ClearVolumeTableCache();
    }

    static VolumeTableHeaderRecord Table(int firstD, int lastD, int wD, bool height, bool formClass) {
        VolumeTableHeaderRecord h = NewVolumeTableHeaderRecord(0, 0, 0);
        h.firstDbh = firstD;
        h.lastDbh = lastD;
        h.dbhWidth = wD;
        h.heightAxis = height ? 1 : 0;
        h.formClassAxis = formClass ? 1 : 0;
        h.definedFlag = 1;
        return h;
    }

    // Writes table t with column 0 (and column 3 = column 0 + 1) from value,
    // storing its pages after the blocks written so far.
    void Write(int t, VolumeTableHeaderRecord h, const CellValue& value) {
        VolumeTableGeometry g;
        ASSERT_TRUE(ComputeVolumeTableGeometry(h, g));
        const int pages = int((g.cellCount + kVolumeTableCellsPerPage - 1) / kVolumeTableCellsPerPage);
        std::vector<unsigned char> data(std::size_t(pages) * kVolumeTableDataRecordSize, 0);
        for (int d = 0; d < g.nD; ++d)
            for (int k = 0; k < g.nH; ++k)
                for (int f = 0; f < g.nF; ++f) {
                    const std::int64_t c = g.layout == 0 ? (std::int64_t(d) * g.nH + k) * g.nF + f
                                           : g.layout == 1 ? std::int64_t(d) * g.nH + k
                                           : g.layout == 2 ? std::int64_t(d) * g.nF + f
                                                           : d;
                    const float v = value(h.firstDbh + d * h.dbhWidth, h.firstHeight + k * h.heightWidth,
                                          h.firstFormClass + f * h.formClassWidth);
                    unsigned char* cell = data.data() + c * kVolumeTableCellBytes;
                    StorePutF32(cell, v);
                    StorePutF32(cell + 12, v + 1.0f);
                }
        for (int p = 0; p < pages; ++p) h.pageTable[p] = nextBlock + p;
        ASSERT_TRUE(doc->VolumeTableDataFile.Seek(std::int64_t(nextBlock) * kVolumeTableDataRecordSize));
        ASSERT_TRUE(doc->VolumeTableDataFile.Write(data.data(), data.size()));
        ASSERT_TRUE(doc->VolumeTableDataFile.Flush());
        nextBlock += pages;
        ASSERT_TRUE(WriteVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, t, h));
        ClearVolumeTableCache();
    }

    double Look(float dbh, float height, float fc, int t, int* result = nullptr, std::int16_t kind = 0) {
        double values[9];
        std::int16_t valid[9];
        const int r = LookupVolumeTable(dbh, height, fc, t, values, valid, kind, 0);
        if (result) *result = r;
        return values[0];
    }
};

const CellValue kDbhAndHeight = [](int d, int h, int) { return float(d * 1000 + h); };

TEST_F(LookupFixture, NearestClassesAndClampingAtTheEdges) {
    Write(0, Table(5, 40, 1, true, false), kDbhAndHeight);
    struct Case {
        float dbh, height;
        int result;
        double value;
    };
    const Case cases[] = {
        {4.5f, 50, 0, 0.0},      // below the first dbh class
        {4.6f, 50, 1, 5050},     // 4.6 to below 5.55 is class 5
        {5.5f, 50, 1, 5050},
        {5.6f, 50, 1, 6050},
        {55.0f, 50, 1, 40050},   // above the last class: the last
        {10.0f, 25, 1, 10030},   // below the first height class: the first
        {10.0f, 35, 1, 10030},
        {10.0f, 35.5f, 1, 10040},
        {10.0f, 300, 1, 10120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dbh << " " << c.height);
        int result = -2;
        EXPECT_DOUBLE_EQ(Look(c.dbh, c.height, 0, 0, &result), c.value);
        EXPECT_EQ(result, c.result);
    }
    double values[9];
    std::int16_t valid[9];
    EXPECT_EQ(LookupVolumeTable(10, 50, 0, 0, values, valid, 0, 0), 1);
    EXPECT_DOUBLE_EQ(values[3], 10051.0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(valid[i], 1) << i;
}

TEST_F(LookupFixture, MetricTablesReadTheTreeInCentimetresAndDecimetres) {
    VolumeTableHeaderRecord h = NewVolumeTableHeaderRecord(3, 1, 0);  // dbh 12-100 by 2, height 90-360 by 30
    h.definedFlag = 1;
    Write(3, h, kDbhAndHeight);
    // 10 in = 25.4 cm (class 26); 40 ft = 121.9 dm (class 120).
    EXPECT_DOUBLE_EQ(Look(10.0f, 40.0f, 0, 3), 26120.0);
}

TEST_F(LookupFixture, InsideBarkTablesConvertAnOutsideBarkFormClass) {
    VolumeTableHeaderRecord h = Table(5, 40, 1, false, true);  // form class 50-95 by 5
    h.formClassMeasure = 1;
    Write(4, h, [](int d, int, int f) { return float(d * 1000 + f); });
    EXPECT_DOUBLE_EQ(Look(10, 0, 80.0f, 4, nullptr, 0), 10075.0);  // 80 / 1.075 = 74.4
    EXPECT_DOUBLE_EQ(Look(10, 0, 80.0f, 4, nullptr, 1), 10080.0);  // already inside bark
}

TEST_F(LookupFixture, InterpolationBetweenClasses) {
    // Dbh only, classes 10 and 12 hold 10 and 20: linear in the square of dbh.
    VolumeTableHeaderRecord dbhOnly = Table(10, 12, 2, false, false);
    dbhOnly.interpolate = 1;
    Write(5, dbhOnly, [](int d, int, int) { return d == 10 ? 10.0f : 20.0f; });
    EXPECT_NEAR(Look(11.0f, 0, 0, 5), 10 + 21.0 * 10.0 / 44.0, 1e-4);  // 14.77
    // At the first class the dbh is at its edge: no interpolation.
    EXPECT_DOUBLE_EQ(Look(10.0f, 0, 0, 5), 10.0);

    // Dbh at its first class, height 35 between 30 and 40 holding 10 and 20.
    VolumeTableHeaderRecord withHeight = Table(10, 20, 2, true, false);
    withHeight.interpolate = 1;
    Write(6, withHeight, [](int, int h, int) { return h == 30 ? 10.0f : h == 40 ? 20.0f : 99.0f; });
    EXPECT_NEAR(Look(10.0f, 35.0f, 0, 6), 15.0, 1e-5);
    double values[9];
    std::int16_t valid[9];
    ASSERT_EQ(LookupVolumeTable(10.0f, 35.0f, 0, 6, values, valid, 0, 1), 1);  // corner only
    EXPECT_DOUBLE_EQ(values[0], 10.0);
}

TEST_F(LookupFixture, RefusedTablesGiveZeroAndNeverFail) {
    // No valid column.
    VolumeTableHeaderRecord none = Table(5, 40, 1, true, false);
    none.columnFlags.fill(0);
    Write(7, none, kDbhAndHeight);
    int result = -2;
    EXPECT_EQ(Look(10, 50, 0, 7, &result), 0.0);
    EXPECT_EQ(result, 0);

    // Defined but its page never stored.
    ASSERT_TRUE(WriteVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, 8, Table(5, 40, 1, true, false)));
    EXPECT_EQ(Look(10, 50, 0, 8, &result), 0.0);
    EXPECT_EQ(result, 0);

    // Damaged axes: a zero width, a last class below the first, too many cells.
    struct Damage {
        const char* what;
        std::function<void(VolumeTableHeaderRecord&)> spoil;
    };
    const Damage damages[] = {
        {"zero dbh width", [](VolumeTableHeaderRecord& h) { h.dbhWidth = 0; }},
        {"zero height width", [](VolumeTableHeaderRecord& h) { h.heightWidth = 0; }},
        {"negative width", [](VolumeTableHeaderRecord& h) { h.dbhWidth = -2; }},
        {"reversed axis", [](VolumeTableHeaderRecord& h) { h.lastDbh = 2; }},
        {"too many cells", [](VolumeTableHeaderRecord& h) { h.lastDbh = 100000; h.lastHeight = 100000; }},
        // Few cells, but the classes lie further apart than 32 bits reach.
        {"axis past 32 bits", [](VolumeTableHeaderRecord& h) {
             h.firstDbh = -2080538881;
             h.lastDbh = 168430090;
             h.dbhWidth = 1 << 30;
         }},
        {"width past the bound", [](VolumeTableHeaderRecord& h) { h.heightWidth = 2147483647; }},
        {"first class past the bound", [](VolumeTableHeaderRecord& h) { h.firstDbh = -kVolumeTableAxisBound - 1; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        VolumeTableHeaderRecord h = Table(5, 40, 1, true, false);
        h.pageTable[0] = 1;
        d.spoil(h);
        ASSERT_TRUE(WriteVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, 9, h));
        ClearVolumeTableCache();
        EXPECT_EQ(Look(10, 50, 0, 9, &result), 0.0);
        EXPECT_EQ(result, 0);
    }
    // Tables outside 0-99 and a lookup without open stores.
    EXPECT_EQ(Look(10, 50, 0, 100, &result), 0.0);
    EXPECT_EQ(Look(10, 50, 0, -1, &result), 0.0);
    SetActiveVolumeTableFiles(nullptr, nullptr);
    ClearVolumeTableCache();
    EXPECT_EQ(Look(10, 50, 0, 7, &result), 0.0);
    EXPECT_EQ(result, 0);
}

TEST_F(LookupFixture, AnEditedHeaderIsReadAfterTheCacheIsCleared) {
    Write(0, Table(5, 40, 1, true, false), kDbhAndHeight);
    EXPECT_DOUBLE_EQ(Look(10, 50, 0, 0), 10050.0);
    VolumeTableHeaderRecord h;
    ASSERT_TRUE(ReadVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, 0, h));
    h.firstDbh = 6;  // every class moves by one
    ASSERT_TRUE(WriteVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, 0, h));
    EXPECT_DOUBLE_EQ(Look(10, 50, 0, 0), 10050.0);  // the same table: header kept
    ClearVolumeTableCache();
    EXPECT_DOUBLE_EQ(Look(10, 50, 0, 0), 9050.0);
}

TEST(VolumeTableInterpolation, SquaresInModeOneAndNothingForAnEmptyBracket) {
    double low[9] = {10}, high[9] = {20};
    InterpolateVolumeColumns(0, 11, 10, 12, low, high);
    EXPECT_DOUBLE_EQ(low[0], 15.0);
    EXPECT_DOUBLE_EQ(high[0], 15.0);
    double low1[9] = {10}, high1[9] = {20};
    InterpolateVolumeColumns(1, 11, 10, 12, low1, high1);
    EXPECT_NEAR(low1[0], 14.7727, 1e-4);
    double low2[9] = {10}, high2[9] = {20};
    InterpolateVolumeColumns(0, 11, 12, 12, low2, high2);
    EXPECT_DOUBLE_EQ(low2[0], 10.0);
    EXPECT_DOUBLE_EQ(high2[0], 20.0);
}

}  // namespace
