// Error lines of the import and the digit-string parsers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "io/imports/ImportErrors.h"

namespace {

std::string Contents(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    return text;
}

TEST(ImportErrorLines, FormatFormFeedsAndTheLimitOf500) {
    std::FILE* f = std::tmpfile();
    ImportErrorLog log{f, 0};
    std::int32_t count = 0;
    for (std::uint32_t i = 1; i <= 600; ++i) {
        log.recordNumber = i;
        ReportImportError(log, &count, "Line " + std::to_string(i), 0);
    }
    const std::string text = Contents(f);
    std::fclose(f);
    EXPECT_EQ(count, 500);
    EXPECT_EQ(text.rfind("Error @ Import file record 1\n      : Line 1\n", 0), 0u);
    EXPECT_NE(text.find("Error @ Import file record 29\n      : Line 29\n\fError @ Import file record 30\n"),
              std::string::npos);
    EXPECT_NE(text.find("Line 500\n"), std::string::npos);
    EXPECT_EQ(text.find("Line 501\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 500 / 29);
}

TEST(ImportErrorLines, WithoutAFileOnlyCounts) {
    ImportErrorLog log;
    std::int32_t count = 0;
    for (int i = 0; i < 600; ++i) ReportImportErrorId(log, &count, 33141, 0);
    EXPECT_EQ(count, 600);
}

TEST(ImportErrorLines, NumberedMessageTextAndSuppression) {
    std::FILE* f = std::tmpfile();
    ImportErrorLog log{f, 7};
    std::int32_t count = 0;
    ReportImportErrorId(log, &count, 33141, 0);
    ReportImportError(log, &count, "hidden", 1);
    EXPECT_EQ(Contents(f), "Error @ Import file record 7\n      : Dbh field value is out of range.\n");
    EXPECT_EQ(count, 1);
    std::fclose(f);
}

TEST(ImportDigitStrings, OctalAndBinary) {
    std::uint16_t octal[4] = {};
    EXPECT_EQ(ParseOctalDigits("0127", octal, 4), 4);
    EXPECT_EQ(octal[3], 7);
    EXPECT_EQ(octal[2], 2);
    std::uint8_t binary[4] = {};
    EXPECT_EQ(ParseBinaryDigits("1010", binary, 4), 4);
    EXPECT_EQ(binary[0], 1);
    struct Case {
        const char* text;
        int capacity;
    } octalFails[] = {{"018", 4}, {"", 4}, {"01234", 4}}, binaryFails[] = {{"102", 4}, {"", 4}, {"10101", 4}};
    for (const Case& c : octalFails) EXPECT_EQ(ParseOctalDigits(c.text, octal, c.capacity), -1) << c.text;
    for (const Case& c : binaryFails) EXPECT_EQ(ParseBinaryDigits(c.text, binary, c.capacity), -1) << c.text;
    // The values up to and including the bad digit are stored.
    std::uint16_t partOctal[4] = {9, 9, 9, 9};
    EXPECT_EQ(ParseOctalDigits("018", partOctal, 4), -1);
    EXPECT_EQ(partOctal[1], 1);
    EXPECT_EQ(partOctal[2], 8);
    EXPECT_EQ(partOctal[3], 9);
    std::uint8_t partBinary[4] = {9, 9, 9, 9};
    EXPECT_EQ(ParseBinaryDigits("102", partBinary, 4), -1);
    EXPECT_EQ(partBinary[2], 2);
    EXPECT_EQ(partBinary[3], 9);
}

}  // namespace
