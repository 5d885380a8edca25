#pragma once
// The volume-table store pair (VolumeTableHeader.bin with one header record
// per table, VolumeTableData.bin with pages of cells; entries 4000-4099) and
// the lookup of one tree's nine volumes in a table.
//
// Both files begin with the same store header in block 0. A table's header
// record (block t + 1 of 1228 bytes) gives its axes and a page table; a page
// (block of 132,000 bytes) holds 2750 cells of 12 floats, values 0-8 being
// the nine volume columns in English units.
#include <array>
#include <cstdint>
#include <string>

#include "document/stores/SideStoreFiles.h"

class CFile;

constexpr std::int32_t kVolumeTableHeaderRecordSize = 1228;
constexpr std::int32_t kVolumeTableFixedHeaderSize = 228;
constexpr std::int32_t kVolumeTableDataRecordSize = 132000;
constexpr std::int32_t kVolumeTableCellBytes = 48;
constexpr std::int32_t kVolumeTableCellsPerPage = kVolumeTableDataRecordSize / kVolumeTableCellBytes;
constexpr int kVolumeTablePages = 250;
constexpr int kVolumeTableColumns = 9;

int VolumeTableHeaderRecordSize();  // 1228
int VolumeTableFixedHeaderSize();   // 228
int VolumeTableDataRecordSize();    // 132000
int VolumeTableCellsPerPage();      // 2750

// Block 0 of both files.
struct VolumeTableStoreHeader {
    std::int32_t nextFreePage = 1;
    std::int16_t formatWord = 1;
    std::int32_t headerRecordSize = kVolumeTableHeaderRecordSize;
    std::int32_t pageRecordSize = kVolumeTableDataRecordSize;
    std::uint16_t tableCount = 100;
    std::int16_t constant12 = 12;
};
void DecodeVolumeTableStoreHeader(const unsigned char* bytes, VolumeTableStoreHeader& header);
void EncodeVolumeTableStoreHeader(const VolumeTableStoreHeader& header, unsigned char* bytes);

struct VolumeTableHeaderRecord {
    std::string name;
    std::int32_t definedFlag = 0;
    std::int16_t definedCopy = 0;
    std::int32_t metricFlag = 0;      // dbh in cm, height in dm
    std::int32_t heightAxis = 1;
    std::int32_t formClassAxis = 0;
    std::int32_t shortTreeFlag = 1;
    std::int16_t interpolate = 0;
    std::int32_t formClassMeasure = 0;  // 0 outside bark, 1 inside bark
    double formClassRatio = 1.075;
    std::int32_t firstDbh = 5, firstHeight = 30, firstFormClass = 50;
    std::int32_t lastDbh = 40, lastHeight = 120, lastFormClass = 95;
    std::int32_t dbhWidth = 1, heightWidth = 10, formClassWidth = 5;
    std::array<std::uint8_t, 12> columnFlags{};
    std::array<std::uint8_t, 80> reserved{};
    std::array<std::int32_t, kVolumeTablePages> pageTable{};
};
void DecodeVolumeTableHeaderRecord(const unsigned char* bytes, VolumeTableHeaderRecord& record);
void EncodeVolumeTableHeaderRecord(const VolumeTableHeaderRecord& record, unsigned char* bytes);
bool ReadVolumeTableHeaderRecord(CFile& file, int table, VolumeTableHeaderRecord& record);
bool WriteVolumeTableHeaderRecord(CFile& file, int table, const VolumeTableHeaderRecord& record);
// The record of a new store in the given measurement system.
VolumeTableHeaderRecord NewVolumeTableHeaderRecord(int index, int metric, int suppressEnglishUnits);

// A table's axes: class counts, layout (0 height and form class, 1 height
// only, 2 form class only, 3 dbh only) and cell count. False when the axes
// are out of bounds (a width not above 0, a last class below the first, a
// class or width beyond kVolumeTableAxisBound either way, or more cells than
// the 250 pages hold): such a table is damaged.
constexpr std::int32_t kVolumeTableAxisBound = std::int32_t{1} << 29;
struct VolumeTableGeometry {
    std::int32_t nD = 0, nH = 1, nF = 1;
    int layout = 3;
    std::int64_t cellCount = 0;
};
bool ComputeVolumeTableGeometry(const VolumeTableHeaderRecord& record, VolumeTableGeometry& geometry);

// The streams the lookup reads (not owned); the Work-mode open sets them to
// the document's files, the compilation to the computation object's. Each
// thread has its own.
extern thread_local CFile* ActiveVolumeTableHeaderFile;
extern thread_local CFile* ActiveVolumeTableDataFile;
extern thread_local std::int32_t CachedVolumeTableNumber;
void SetActiveVolumeTableFiles(CFile* header, CFile* data);
// Clears the active streams that are these (an owner going away).
void ForgetActiveVolumeTableFiles(const CFile* header, const CFile* data);
// The next lookup rereads the table header.
void ClearVolumeTableCache();

// The nine values of a tree in table 0-99 (dbh inches, height feet, form
// class; formClassKind 1 when the tree's form class is inside bark; cornerOnly
// 1 reads the nearest cell without interpolation). valid[i] is the table's
// column flag i. 1 when read; 0 when the table has no valid column, the dbh
// is below the first class, the page was never stored, or the table cannot
// be read or is damaged; -1 when the cell is beyond the page table. Values
// are 0 whenever the result is not 1.
int LookupVolumeTable(float dbh, float height, float formClass, int table, double values[9],
                      std::int16_t valid[9], std::int16_t formClassKind, int cornerOnly);
// low := low + (x - x0) (high - low) / (x1 - x0), in the squares with mode 1;
// high takes the result too. Nothing changes when x0 is not below x1.
void InterpolateVolumeColumns(int mode, float x, float x0, float x1, double low[9], double high[9]);
