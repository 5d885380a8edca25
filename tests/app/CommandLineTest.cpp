#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

struct QuotedCase {
    const char* text;
    bool server;
    long job;
    const char* batchFile;
    const char* second;
};

class QuotedCommandLine : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedCommandLine, SplitsAtQuotesKeepingEmptyFields) {
    const QuotedCase& c = GetParam();
    const ServerCommandLine line = ParseServerCommandLine(c.text);
    EXPECT_EQ(line.server, c.server) << c.text;
    if (!c.server) return;
    EXPECT_EQ(line.jobCode, c.job);
    EXPECT_EQ(line.batchFile, c.batchFile);
    EXPECT_EQ(line.secondArgument, c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedCommandLine,
    ::testing::Values(
        QuotedCase{"/SERVER\"12\"C:\\jobs\\batch.txt\"START_QV_ONLY", true, 12, "C:\\jobs\\batch.txt", "START_QV_ONLY"},
        // Lower case is upper-cased before the comparison.
        QuotedCase{"/server\"3\"a.txt\"b", true, 3, "a.txt", "b"},
        // Three fields stay interactive.
        QuotedCase{"/SERVER\"12\"a.txt", false, 0, "", ""},
        // A closing quote adds an empty last field: a job with an empty second argument.
        QuotedCase{"/SERVER\"7\"a.txt\"", true, 7, "a.txt", ""},
        // A leading quote makes the first field empty.
        QuotedCase{"\"/SERVER\"7\"a.txt\"b", false, 0, "", ""},
        // Every field is trimmed.
        QuotedCase{"/SERVER \" 9 \" a b.txt \" second ", true, 9, "a b.txt", "second"},
        // A blank between two quotes is an extra (empty) field that shifts the rest.
        QuotedCase{"/SERVER\" \"9\"a.txt\"b", true, 0, "9", "a.txt"},
        // A job code that is not a number reads as 0, as atol does.
        QuotedCase{"/SERVER\"x\"a\"b", true, 0, "a", "b"},
        QuotedCase{"", false, 0, "", ""},
        QuotedCase{"C:\\cruises\\tract.qvd", false, 0, "", ""}),
    [](const ::testing::TestParamInfo<QuotedCase>& info) { return "Line" + std::to_string(info.index); });

TEST(ServerArguments, FourArgumentsAreTheFourFields) {
    const ServerCommandLine line = ParseServerArguments({"/Server", "12", "/tmp/batch file.txt", "START_QV_ONLY"});
    EXPECT_TRUE(line.server);
    EXPECT_EQ(line.jobCode, 12);
    EXPECT_EQ(line.batchFile, "/tmp/batch file.txt");
    EXPECT_EQ(line.secondArgument, "START_QV_ONLY");
}

TEST(ServerArguments, FewerArgumentsOrAQuotedOneFollowTheQuotedForm) {
    // Three arguments join to one field: interactive.
    EXPECT_FALSE(ParseServerArguments({"/SERVER", "12", "a.txt"}).server);
    // One argument that carries the quotes itself.
    const ServerCommandLine quoted = ParseServerArguments({"/SERVER\"4\"a.txt\"b"});
    EXPECT_TRUE(quoted.server);
    EXPECT_EQ(quoted.jobCode, 4);
    EXPECT_EQ(quoted.secondArgument, "b");
    // A document path alone is no server start.
    EXPECT_FALSE(ParseServerArguments({"/home/me/tract.qvd"}).server);
    EXPECT_FALSE(ParseServerArguments({}).server);
}

}  // namespace
