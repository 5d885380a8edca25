// A volume table between the grid and the Work copies of the store pair:
// labels and values shown, pages written only when they hold values, block
// allocation and reuse, metric units, and read and write failures reported.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/model/QuorvelDoc.h"
#include "document/stores/VolumeTableGrid.h"
#include "platform/File.h"
#include "tests/document/ScratchTestSupport.h"

namespace {

class PagerFixture : public ::testing::Test {
protected:
    qvtest::InstanceFolders folders{"Z_vtgrid_"};
    std::unique_ptr<CQuorvelDoc> doc;

    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        ASSERT_EQ(OpenVolumeTableStores(*doc, 1, 0), 1);
    }
    void TearDown() override {
        CloseVolumeStoreFiles(*doc);
        SetActiveVolumeTableFiles(nullptr, nullptr);
    }

    CFile& Header() { return doc->VolumeTableHeaderFile; }
    CFile& Data() { return doc->VolumeTableDataFile; }

    VolumeTableShape Shape(int table, int metric = 0) {
        VolumeTableHeaderRecord r = NewVolumeTableHeaderRecord(table, metric, 0);
        VolumeTableShape s;
        EXPECT_TRUE(s.Set(r));
        return s;
    }
    VolumeTableHeaderRecord Record(int table) {
        VolumeTableHeaderRecord r;
        EXPECT_TRUE(ReadVolumeTableHeaderRecord(Header(), table, r));
        return r;
    }
    std::int32_t NextFree(CFile& file) {
        unsigned char b[4];
        EXPECT_TRUE(file.Seek(0) && file.ReadExact(b, 4));
        return std::int32_t(StoreGetU32(b));
    }
    float StoredValue(std::int32_t block, std::int64_t slot, int column) {
        std::vector<unsigned char> page(kVolumeTableDataRecordSize);
        EXPECT_TRUE(ReadStoreBlock(Data(), block, kVolumeTableDataRecordSize, page.data()));
        return StoreGetF32(page.data() + slot * kVolumeTableCellBytes + column * 4);
    }
    void WritePageTable(int table, const std::vector<std::int32_t>& entries) {
        VolumeTableHeaderRecord r = Record(table);
        for (std::size_t p = 0; p < entries.size(); ++p) r.pageTable[p] = entries[p];
        ASSERT_TRUE(WriteVolumeTableHeaderRecord(Header(), table, r));
    }
};

TEST_F(PagerFixture, NewTableShowsLabelledEmptyRowsAndStoresNoPage) {
    VolumeTableShape s = Shape(2);  // dbh 5-40 by 1, height 30-120 by 10
    ASSERT_EQ(s.geometry.cellCount, 360);
    VolumeTableCellBuffer cells(s.geometry.cellCount);
    VolumeTablePager pager(Header(), Data(), s, 2);
    ASSERT_TRUE(pager.Fill(cells));
    EXPECT_EQ(cells.CellText(1, 1), "5");
    EXPECT_EQ(cells.CellText(2, 1), "30");
    EXPECT_EQ(cells.CellText(2, 10), "120");
    EXPECT_EQ(cells.CellText(1, 11), "6");
    EXPECT_EQ(cells.CellText(1, 360), "40");
    EXPECT_EQ(cells.CellText(3, 1), "");  // no form-class axis
    for (int i = 4; i <= 12; ++i) EXPECT_EQ(cells.CellText(i, 200), "");
    ASSERT_TRUE(pager.Store(cells));
    for (std::int32_t e : Record(2).pageTable) EXPECT_EQ(e, 0);
    EXPECT_EQ(NextFree(Header()), 1);
    EXPECT_EQ(Data().GetLength(), std::uint64_t(kVolumeTableDataRecordSize));
}

TEST_F(PagerFixture, OneValueTakesTheNextFreeBlockAndRaisesBothStoreHeaders) {
    VolumeTableShape s = Shape(0);
    VolumeTableCellBuffer cells(s.geometry.cellCount);
    VolumeTablePager pager(Header(), Data(), s, 0);
    ASSERT_TRUE(pager.Fill(cells));
    cells.SetCellText(5, 360, "12.5");
    ASSERT_TRUE(pager.Store(cells));
    EXPECT_EQ(Record(0).pageTable[0], 1);
    EXPECT_EQ(NextFree(Header()), 2);
    EXPECT_EQ(NextFree(Data()), 2);
    EXPECT_FLOAT_EQ(StoredValue(1, 359, 1), 12.5f);

    // A second table's first page takes the next block; the first keeps its own.
    VolumeTableShape t = Shape(1);
    VolumeTableCellBuffer other(t.geometry.cellCount);
    VolumeTablePager second(Header(), Data(), t, 1);
    ASSERT_TRUE(second.Fill(other));
    other.SetCellText(4, 1, "3");
    ASSERT_TRUE(second.Store(other));
    EXPECT_EQ(Record(1).pageTable[0], 2);
    EXPECT_EQ(NextFree(Header()), 3);

    // Filling again shows what was stored.
    VolumeTableCellBuffer again(s.geometry.cellCount);
    VolumeTablePager reread(Header(), Data(), s, 0);
    ASSERT_TRUE(reread.Fill(again));
    EXPECT_EQ(again.CellText(5, 360), "12.50");
    EXPECT_EQ(again.CellText(5, 359), "");
}

TEST_F(PagerFixture, ClearingEveryValueOfAStoredPageRewritesItWithZeros) {
    VolumeTableShape s = Shape(0);
    VolumeTableCellBuffer cells(s.geometry.cellCount);
    VolumeTablePager pager(Header(), Data(), s, 0);
    ASSERT_TRUE(pager.Fill(cells));
    cells.SetCellText(4, 7, "4");
    ASSERT_TRUE(pager.Store(cells));

    VolumeTableCellBuffer shown(s.geometry.cellCount);
    VolumeTablePager clear(Header(), Data(), s, 0);
    ASSERT_TRUE(clear.Fill(shown));
    ASSERT_EQ(shown.CellText(4, 7), "4.00");
    shown.SetCellText(4, 7, "");
    ASSERT_TRUE(clear.Store(shown));
    EXPECT_EQ(Record(0).pageTable[0], 1);
    EXPECT_EQ(StoredValue(1, 6, 0), 0.0f);
    EXPECT_EQ(NextFree(Header()), 2);
}

TEST_F(PagerFixture, MetricTablesShowAndTakeCubicMetresAndKilograms) {
    VolumeTableShape s = Shape(3, 1);
    VolumeTableCellBuffer cells(s.geometry.cellCount);
    VolumeTablePager pager(Header(), Data(), s, 3);
    ASSERT_TRUE(pager.Fill(cells));
    EXPECT_EQ(cells.CellText(1, 1), "12");
    EXPECT_EQ(cells.CellText(2, 1), "90");
    cells.SetCellText(4, 1, "1");   // 1 m3
    cells.SetCellText(6, 1, "1");   // 1 kg
    cells.SetCellText(5, 1, "-5");  // not above zero: stored as typed
    ASSERT_TRUE(pager.Store(cells));
    const std::int32_t block = Record(3).pageTable[0];
    EXPECT_FLOAT_EQ(StoredValue(block, 0, 0), 35.314667f);
    EXPECT_FLOAT_EQ(StoredValue(block, 0, 2), 2.2046225f);
    EXPECT_FLOAT_EQ(StoredValue(block, 0, 1), -5.0f);

    VolumeTableCellBuffer again(s.geometry.cellCount);
    VolumeTablePager reread(Header(), Data(), s, 3);
    ASSERT_TRUE(reread.Fill(again));
    EXPECT_EQ(again.CellText(4, 1), "1.000");
    EXPECT_EQ(again.CellText(6, 1), "1.00");
    EXPECT_EQ(again.CellText(5, 1), "");
}

TEST_F(PagerFixture, AnEmptiedTableTakesItsOldBlocksAgainAndNewPagesTheNextFree) {
    // Dbh 5-99 by 1 with heights 5-200 by 2 (98 classes): 9310 cells, four pages.
    VolumeTableHeaderRecord r = NewVolumeTableHeaderRecord(4, 0, 0);
    r.lastDbh = 99, r.firstHeight = 5, r.lastHeight = 199, r.heightWidth = 2;
    ASSERT_TRUE(WriteVolumeTableHeaderRecord(Header(), 4, r));
    WritePageTable(4, {-7, 0, -9, 0});
    VolumeTableShape s;
    ASSERT_TRUE(s.Set(r));
    ASSERT_EQ(s.geometry.cellCount, 95 * 98);
    VolumeTableCellBuffer cells(s.geometry.cellCount);
    VolumeTablePager pager(Header(), Data(), s, 4);
    ASSERT_TRUE(pager.Fill(cells));
    for (std::int64_t row : {1, 2751, 5501, 8251}) cells.SetCellText(12, row, "100");
    ASSERT_TRUE(pager.Store(cells));
    const auto table = Record(4).pageTable;
    EXPECT_EQ(table[0], 7);
    EXPECT_EQ(table[1], 1);
    EXPECT_EQ(table[2], 9);
    EXPECT_EQ(table[3], 2);
    EXPECT_EQ(table[4], 0);
    EXPECT_EQ(NextFree(Header()), 3);
    EXPECT_FLOAT_EQ(StoredValue(9, 0, 8), 100.0f);
    EXPECT_FLOAT_EQ(StoredValue(2, 0, 8), 100.0f);
}

TEST_F(PagerFixture, ReadAndWriteFailuresAreReported) {
    VolumeTableShape s = Shape(0);
    // A page table entry beyond the end of the data file cannot be read.
    WritePageTable(0, {40});
    VolumeTableCellBuffer cells(s.geometry.cellCount);
    VolumeTablePager broken(Header(), Data(), s, 0);
    EXPECT_FALSE(broken.Fill(cells));

    // A data stream that takes no bytes.
    WritePageTable(0, {0});
    CFile full;
    ASSERT_TRUE(full.Open("/dev/full", CFile::modeReadWrite));
    VolumeTablePager pager(Header(), full, s, 0);
    ASSERT_TRUE(pager.Fill(cells));
    cells.SetCellText(4, 1, "2");
    EXPECT_FALSE(pager.Store(cells));
}

}  // namespace
