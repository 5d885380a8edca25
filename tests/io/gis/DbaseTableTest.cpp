#include "io/gis/DbaseTable.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/StringHelpers.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

std::string TempPath(const char* name) { return (qvtest::MakeTempDir("dbf") / name).string(); }

// A table of two columns (C 4, N 8.2) holding the given rows.
std::string TwoColumnTable(const std::vector<std::string>& rows, int keepOpen = 0) {
    const std::string path = TempPath("t.dbf");
    CDBaseFile table;
    table.DefineFields({{"NAME", 'C', 4, 0}, {"VALUE", 'N', 8, 2}});
    EXPECT_EQ(table.Create(path, &rows, keepOpen, 1), 1);
    return path;
}

}  // namespace

TEST(DbaseTable, HeaderAndDescriptorBytes) {
    std::vector<DbaseColumn> columns;
    for (int i = 0; i < 45; ++i) columns.push_back({"C", 'C', 1, 0});
    CDBaseFile table;
    table.DefineFields(columns);
    const std::string path = TempPath("45.dbf");
    ASSERT_EQ(table.Create(path, nullptr, 0, 1), 1);
    const std::string bytes = qvtest::ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 1474u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 3);
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8, 1473);
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 46);  // record length: flag + 45
    EXPECT_EQ(bytes.substr(1472), "\x0D\x1A");

    const std::string two = qvtest::ReadFileBytes(TwoColumnTable({"ab     12.50"}));
    ASSERT_EQ(two.size(), 32u + 64 + 1 + 13 + 1);
    EXPECT_EQ(static_cast<unsigned char>(two[4]), 1);  // record count
    EXPECT_EQ(two.substr(32, 5), std::string("NAME\0", 5));
    EXPECT_EQ(two[32 + 11], 'C');
    EXPECT_EQ(static_cast<unsigned char>(two[32 + 12]), 1);  // displacement of the first column
    EXPECT_EQ(static_cast<unsigned char>(two[64 + 12]), 5);  // the second starts after four bytes
    EXPECT_EQ(static_cast<unsigned char>(two[64 + 16]), 8);
    EXPECT_EQ(static_cast<unsigned char>(two[64 + 17]), 2);
    EXPECT_EQ(two.substr(97, 13), " ab     12.50");
}

// The two column definitions side by side: the plain table's header is 32
// bytes a column plus 33 and its year counts from 1900; the wide layout's
// header is 32 a column plus 296 and its year counts from 2000.
TEST(DbaseTable, PlainAndWideDefinitionsDifferInHeaderLengthAndYearBase) {
    const std::vector<DbaseColumn> columns = {{"NAME", 'C', 4, 0}, {"VALUE", 'N', 8, 2}, {"WHEN", 'D', 8, 0}};
    const auto today = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    };
    const struct {
        bool wide;
        int headerLength;
        int yearBase;
    } cases[] = {{false, 32 * 3 + 33, 1900}, {true, 32 * 3 + 296, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wide ? "wide" : "plain");
        CDBaseFile table;
        const std::tm before = today();
        if (c.wide)
            table.DefineFieldsWide(columns);
        else
            table.DefineFields(columns);
        const std::tm after = today();
        EXPECT_EQ(table.HeaderLength(), c.headerLength);
        EXPECT_EQ(table.RecordLength(), 1 + 4 + 8 + 8);
        EXPECT_EQ(table.ColumnCount(), 3);
        EXPECT_EQ(table.Fields()[2].displacement, 13u);
        // The date is read on either side of the call, so a midnight between is no failure.
        bool matched = false;
        for (const std::tm& t : {before, after})
            matched = matched || (table.HeaderYear() == (t.tm_year + 1900 - c.yearBase) % 256 &&
                                  table.HeaderMonth() == t.tm_mon + 1 && table.HeaderDay() == t.tm_mday);
        EXPECT_TRUE(matched) << int{table.HeaderYear()} << "-" << int{table.HeaderMonth()} << "-"
                             << int{table.HeaderDay()};
    }
}

TEST(DbaseTable, OpenChecksTheDataAreaAgainstTheCount) {
    const std::string good = qvtest::ReadFileBytes(TwoColumnTable({"ab     12.50", "cd      1.00"}));
    const std::string noMarker = good.substr(0, good.size() - 1);
    auto withVersion = [&](unsigned char v) {
        std::string b = good;
        b[0] = static_cast<char>(v);
        return b;
    };
    std::string badTerminator = good;
    badTerminator[96] = 'x';
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    const Case cases[] = {
        {"with end marker", good, 1},
        {"without end marker", noMarker, 1},
        {"stray bytes after the records", good + "zzzzz", 1},
        {"shorter than the count", good.substr(0, good.size() - 5), 0},
        {"whole records other than the count", noMarker.substr(0, noMarker.size() - 13), 0},
        {"version 0x83", withVersion(0x83), 1},
        {"version 0x8B", withVersion(0x8B), 1},
        {"version 0x30", withVersion(0x30), 0},
        {"31 bytes", good.substr(0, 31), 0},
        {"no header terminator", badTerminator, 0},
    };
    for (const Case& c : cases) {
        const std::string path = TempPath("c.dbf");
        qvtest::WriteFileBytes(path, c.bytes);
        CDBaseFile table;
        EXPECT_EQ(table.Open(path, 1), c.result) << c.what;
    }
}

// Records as another writer leaves them, one shape a row: lower-case column
// names (looked up in any case), a deleted record (its flag read with it), a
// NUL byte that ends a record early (the values after it empty), numbers
// padded on either side.
TEST(DbaseTable, RecordShapesOfOtherWriters) {
    const std::string path = TempPath("other.dbf");
    {
        CDBaseFile table;
        table.DefineFields({{"plotid", 'C', 6, 0}, {"size", 'N', 8, 2}});
        const std::vector<std::string> rows = {"P1        0.20", "P2    0.10    ", std::string("P3\0   ", 6) + "    1.25",
                                               "         12.00"};
        ASSERT_EQ(table.Create(path, &rows, 0, 1), 1);
    }
    std::string bytes = qvtest::ReadFileBytes(path);
    const std::size_t firstRecord = 32 + 2 * 32 + 1;
    bytes[firstRecord + 15] = '*';  // the second record (15 bytes a record) is deleted
    qvtest::WriteFileBytes(path, bytes);

    CDBaseFile table;
    ASSERT_EQ(table.Open(path, 1), 1);
    const struct {
        const char* plot;
        double size;
        char flag;
    } rows[] = {{"P1", 0.2, ' '}, {"P2", 0.1, '*'}, {"P3", 0.0, ' '}, {"", 12.0, ' '}};
    for (std::int32_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(table.ReadRecord(r), 1);
        EXPECT_EQ(table.DeletionFlag(), rows[r].flag);
        EXPECT_EQ(TrimWhiteSpace(table.GetFieldText("PlotId")), rows[r].plot);
        EXPECT_DOUBLE_EQ(table.GetFieldNumber("SIZE"), rows[r].size);
        EXPECT_EQ(table.GetFieldText(" size "), table.GetFieldText("SIZE"));
    }
}

// Column kinds other writers use, one a row: floating, date, logical and
// memo columns are read as their texts (numbers as atof reads them), a
// name of the full 11 characters with no NUL after it is found, a
// numeric value that overflowed its width ("*") and one left blank read as
// 0, and a language-driver byte other than ours changes nothing.
TEST(DbaseTable, ColumnKindsOfOtherWriters) {
    const std::string path = TempPath("kinds.dbf");
    {
        CDBaseFile table;
        table.DefineFields({{"F", 'F', 10, 3}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}, {"M", 'M', 10, 0},
                            {"ELEVATION_M", 'N', 6, 1}, {"OVER", 'N', 4, 0}, {"BLANK", 'N', 4, 0}});
        const std::vector<std::string> rows = {" 1.500E+0120240506T        12 512.5****    "};
        ASSERT_EQ(table.Create(path, &rows, 0, 1), 1);
    }
    std::string bytes = qvtest::ReadFileBytes(path);
    bytes[29] = 0x57;  // the ANSI code page mark other writers set
    qvtest::WriteFileBytes(path, bytes);

    CDBaseFile table;
    ASSERT_EQ(table.Open(path, 1), 1);
    ASSERT_EQ(table.ReadRecord(0), 1);
    const struct {
        const char* column;
        const char* text;
        double number;
    } rows[] = {
        {"F", " 1.500E+01", 15.0},
        {"d", "20240506", 20240506.0},
        {"L", "T", 0.0},
        {"M", "        12", 12.0},
        {"elevation_m", " 512.5", 512.5},
        {"OVER", "****", 0.0},
        {"BLANK", "    ", 0.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.column);
        EXPECT_GE(table.FindField(r.column), 0);
        EXPECT_EQ(table.GetFieldText(r.column), r.text);
        EXPECT_DOUBLE_EQ(table.GetFieldNumber(r.column), r.number);
    }
}

TEST(DbaseTable, ValuesAreFormattedForTheirColumns) {
    CDBaseFile table;
    table.DefineFields({{"TEXT", 'C', 4, 0}, {"N82", 'N', 8, 2}, {"N83", 'N', 8, 3}});
    table.BlankValues();
    table.SetFieldText("N82", "12.5");
    EXPECT_EQ(table.GetFieldText("n82"), "   12.50");
    EXPECT_TRUE(table.CutNumberColumn().empty());
    table.SetFieldNumber("N83", 1234567.891, 0);
    EXPECT_EQ(table.GetFieldText("N83"), "1234567.");
    EXPECT_EQ(table.CutNumberColumn(), "N83");  // another number: the caller refuses it
    table.SetFieldNumber("TEXT", 5.0, 0);
    EXPECT_EQ(table.GetFieldText("TEXT"), "    ");
    table.SetFieldText("TEXT", "  abcdef ");
    EXPECT_EQ(table.GetFieldText("TEXT"), "abcd");
    table.SetFieldText("TEXT", "x");
    table.SetFieldText("N82", "7");
    EXPECT_EQ(table.BuildRecord(1).substr(0, 12), "x       7.00");
    EXPECT_EQ(table.FindField(" text "), 0);
    EXPECT_EQ(table.FindField("missing"), -1);
    EXPECT_EQ(table.GetFieldNumber("missing"), 0.0);
}

TEST(DbaseTable, ReadsRecordsAndAppendsInUpdateMode) {
    const std::string path = TwoColumnTable({"ab     12.50"});
    {
        CDBaseFile table;
        ASSERT_EQ(table.Open(path, 0), 1);
        EXPECT_EQ(table.GetFieldText("NAME"), "ab  ");
        EXPECT_DOUBLE_EQ(table.GetFieldNumber("VALUE"), 12.5);
        ASSERT_EQ(table.PositionForAppend(0), 1);
        table.BlankValues();
        table.SetFieldText("NAME", "cd");
        table.SetFieldNumber("VALUE", -3.0, 0);
        table.BuildRecord(2);
        EXPECT_FALSE(table.WriteFailed());
        EXPECT_EQ(table.Close(table.RecordCount()), 1);
    }
    const std::string bytes = qvtest::ReadFileBytes(path);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 2);
    EXPECT_EQ(bytes.back(), '\x1A');
    CDBaseFile table;
    ASSERT_EQ(table.Open(path, 1), 1);
    ASSERT_EQ(table.ReadNextRecord(), 1);
    EXPECT_EQ(table.GetFieldText("NAME"), "cd  ");
    EXPECT_EQ(table.GetFieldNumber("VALUE"), -3.0);
    EXPECT_EQ(table.ReadRecord(2), 0);
    EXPECT_EQ(table.CurrentRecord(), -1);
    EXPECT_EQ(table.Close(2), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(path), bytes);  // read-only: nothing written

    std::string flagged = bytes;
    flagged[97] = '*';
    qvtest::WriteFileBytes(path, flagged);
    ASSERT_EQ(table.Open(path, 1), 1);
    EXPECT_EQ(table.DeletionFlag(), '*');
    EXPECT_EQ(table.GetFieldText("NAME"), "ab  ");

    CDBaseFile empty;
    ASSERT_EQ(empty.Open(TwoColumnTable({}), 1), 1);
    EXPECT_EQ(empty.CurrentRecord(), -1);
    EXPECT_EQ(empty.ReadRecord(0), 0);
}

TEST(DbaseTable, CreateRefusesAWrongRecordAndAnUnwritablePath) {
    CDBaseFile table;
    table.DefineFields({{"NAME", 'C', 4, 0}});
    const std::vector<std::string> shortRecord{"abc"};
    EXPECT_EQ(table.Create(TempPath("s.dbf"), &shortRecord, 0, 1), 0);
    const auto blocker = qvtest::MakeTempDir("dbf") / "file";
    qvtest::WriteFileBytes(blocker, "x");
    EXPECT_EQ(table.Create((blocker / "t.dbf").string(), nullptr, 0, 1), 0);
}

namespace {

CDBaseFieldDescritptor Column(const std::string& name, char type, int length, int decimals = 0) {
    CDBaseFieldDescritptor f;
    name.copy(f.name, 11);
    f.type = type;
    f.length = static_cast<std::uint8_t>(length);
    f.decimals = static_cast<std::uint8_t>(decimals);
    return f;
}

std::vector<std::string> NamesOf(const std::vector<CDBaseFieldDescritptor>& columns) {
    std::vector<std::string> names;
    for (const CDBaseFieldDescritptor& c : columns) names.push_back(c.Name());
    return names;
}

}  // namespace

TEST(DbaseColumnLists, FindAndCompareByNameTypeAndSize) {
    const std::vector<CDBaseFieldDescritptor> a{Column("PLOT", 'C', 20), Column("Lat", 'N', 12, 6)};
    EXPECT_EQ(FindFieldDescriptorByName("  plot ", a), 0);
    EXPECT_EQ(FindFieldDescriptorByName("LAT", a), 1);
    EXPECT_EQ(FindFieldDescriptorByName("LON", a), -1);
    EXPECT_EQ(FindFieldDescriptorByName("PLOT", {}), -1);

    struct Case {
        const char* what;
        std::vector<CDBaseFieldDescritptor> b;
        int same;
    };
    const Case cases[] = {
        {"same, other order and case", {Column("LAT", 'N', 12, 6), Column("plot", 'C', 20)}, 1},
        {"other type", {Column("LAT", 'F', 12, 6), Column("PLOT", 'C', 20)}, 0},
        {"other length", {Column("LAT", 'N', 11, 6), Column("PLOT", 'C', 20)}, 0},
        {"other decimals", {Column("LAT", 'N', 12, 5), Column("PLOT", 'C', 20)}, 0},
        {"other name", {Column("LON", 'N', 12, 6), Column("PLOT", 'C', 20)}, 0},
        {"fewer columns", {Column("PLOT", 'C', 20)}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SameFieldLayout(a, c.b), c.same) << c.what;
}

TEST(DbaseColumnLists, MergeRenamesTheFirstListsDuplicatesAndSaysSo) {
    qvtest::RecordingPresenter presenter;
    const std::vector<CDBaseFieldDescritptor> a{Column("PLOT", 'C', 20), Column("STRATUMNAME", 'C', 30),
                                                Column("AREA", 'N', 10, 2)};
    const std::vector<CDBaseFieldDescritptor> b{Column("area", 'N', 12, 3), Column("STRATUMNAME", 'C', 8),
                                                Column("STAND", 'C', 10)};
    std::vector<CDBaseFieldDescritptor> out{Column("OLD", 'C', 1)};
    EXPECT_EQ(MergeFieldLists(5, a, b, out, 1), 0);  // no room: nothing written
    EXPECT_EQ(NamesOf(out), std::vector<std::string>{"OLD"});
    EXPECT_EQ(presenter.Count(), 0u);

    ASSERT_EQ(MergeFieldLists(6, a, b, out, 1), 6);
    // "Z" + an 11-character name loses its 11th character to stay 11 long.
    EXPECT_EQ(NamesOf(out),
              (std::vector<std::string>{"PLOT", "ZSTRATUMNAE", "ZAREA", "area", "STRATUMNAME", "STAND"}));
    EXPECT_EQ(out[3].length, 12);
    EXPECT_EQ(out[2].length, 10);
    EXPECT_EQ(presenter.LastText(), std::string(kRenamedDuplicateColumns) + "AREA, STRATUMNAME");

    presenter.Clear();
    EXPECT_EQ(MergeFieldLists(6, a, b, out, 0), 6);
    EXPECT_EQ(presenter.Count(), 0u);
}

TEST(DbaseColumnLists, BlankValuesAreAsLongAsTheirColumns) {
    std::vector<std::string> values{"stale", "x", "y", "z"};
    BlankFieldValues({Column("A", 'C', 3), Column("B", 'N', 0), Column("C", 'N', 5, 2)}, values);
    EXPECT_EQ(values, (std::vector<std::string>{"   ", "", "     "}));
}
