#pragma once
// A module state over the master workbook, with a small set of accumulators
// written straight into the summary records (by the record's own indexes, so
// the sheets' named reading of them is checked too), and readers of the
// workbook's cells.
#include "QuorvelExport/ModuleState.h"
#include "platform/XlsxWorkbook.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace vvtest {

// Indexes of the summary record: totals bases and slot offsets.
inline constexpr int kAll = 0, kMerch = 22, kRepro = 30, kSubMerch = 50, kStdPw = 70, kTopPw = 90, kOnlyPw = 110,
                     kSuperPw = 130, kSmSt = 150, kMedSt = 172, kLgSt = 194, kCull = 216;
// Dbh-table bases where they differ from the totals.
inline constexpr int kTopPwTable = 110, kOnlyPwTable = 130, kSuperPwTable = 90;
inline constexpr int kTpa = 0, kBa = 1, kWeight = 2, kBoardFeet = 4, kMerchHt = 7, kSawHt = 8, kPulpHt = 9,
                     kValue = 13, kTopWeight = 20, kTopValue = 21;
inline constexpr int kMerchPulpWeight = 2, kMerchSawWeight = 4, kMerchPulpValue = 6, kMerchSawValue = 7;

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    qx::ModuleState& s();
    // One species group's stand: standard pulpwood, small sawtimber with its
    // tops, written into the record and, as the totals of the dbh classes
    // named, into its dbh tables.
    static void FillGroup(qx::StandTractSummaryByDbh& r);
    // Adds a total (and the same into dbh class dbh of the table at tableBase, when given).
    static void Put(qx::StandTractSummaryByDbh& r, int base, int slot, double value, int dbh = -1, int tableBase = -1);
    // Uses grouping A with the given group count for the primary grouping.
    void UsePrimaryGrouping(int groups);

    static std::optional<double> Number(int sheet, const std::string& cell);
    // Each column's number in the row, within 1e-9.
    static void ExpectCells(int sheet, int row, const std::map<std::string, double>& cells);
    static std::string Text(int sheet, const std::string& cell);
    static bool Bold(int sheet, const std::string& cell);
    static double Height(int sheet, int row);
    static bool PageBreakAbove(int sheet, int row);
    // The rows of column B holding text, as "row:text" joined by "|", between two rows.
    static std::string LabelsOf(int sheet, int first, int last);
};

}  // namespace vvtest
