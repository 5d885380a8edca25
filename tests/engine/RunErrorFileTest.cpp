#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/CruiseCalc.h"

namespace {

// The engine writing into a temporary error file; Text() reads it back.
struct ErrorFileRun {
    ErrorFileRun() : calc(std::make_unique<CCruiseCalc>()), file(std::tmpfile())
    {
        calc->ErrorFile = file;
        calc->CurrentPlotNumber = 3;
        calc->CurrentPageNumber = 1;
        calc->CurrentRecordNumber = 7;
        calc->PagesPerPlot = 2;
    }
    ~ErrorFileRun() { std::fclose(file); }
    std::string Text()
    {
        std::fflush(file);
        std::rewind(file);
        std::string s;
        for (int c; (c = std::fgetc(file)) != EOF;)
            s.push_back(static_cast<char>(c));
        return s;
    }
    std::unique_ptr<CCruiseCalc> calc;
    std::FILE* file;
};

TEST(RunErrorFile, EntryFormats)
{
    ErrorFileRun run;
    run.calc->LogTreeErrorText("Dbh is out of range.", 0);
    run.calc->LogRunError("Invalid site index species code.", 0);
    EXPECT_EQ(run.Text(), "Error @ Plot 3, Page 1, Record 7\n      : Dbh is out of range.\n"
                          "Error @\n      : Invalid site index species code.\n");
    EXPECT_EQ(run.calc->ErrorEntryCount, 2);
}

TEST(RunErrorFile, DroppedTreeEntriesLeaveTheCountAlone)
{
    ErrorFileRun run;
    run.calc->LogTreeErrorText("suppressed", 1);
    run.calc->CurrentPageNumber = 3;  // beyond the document's 2 pages per plot
    run.calc->LogTreeErrorText("beyond the pages", 0);
    EXPECT_EQ(run.Text(), "");
    EXPECT_EQ(run.calc->ErrorEntryCount, 0);
}

TEST(RunErrorFile, FormFeedAfterEvery28thTreeEntryAnd29thRunEntry)
{
    ErrorFileRun run;
    for (int i = 0; i < 28; ++i)
        run.calc->LogTreeErrorText("t", 0);
    std::string text = run.Text();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\f');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
    // The 29th entry is a run entry: a page with a single entry follows.
    run.calc->LogRunError("r", 0);
    text = run.Text();
    EXPECT_EQ(text.substr(text.size() - 20), "\fError @\n      : r\n\f");
    // A run entry with the no-page-break flag writes none.
    ErrorFileRun quiet;
    quiet.calc->ErrorEntryCount = 57;
    quiet.calc->LogRunError("r", 1);
    EXPECT_EQ(quiet.Text().find('\f'), std::string::npos);
    EXPECT_EQ(quiet.calc->ErrorEntryCount, 58);
}

TEST(RunErrorFile, TreeEntriesStopAt500RunEntriesGoOn)
{
    ErrorFileRun run;
    run.calc->ErrorEntryCount = 500;
    run.calc->LogTreeErrorText("dropped", 0);
    EXPECT_EQ(run.calc->ErrorEntryCount, 500);
    EXPECT_EQ(run.Text(), "");
    run.calc->LogRunError("kept", 0);
    EXPECT_EQ(run.calc->ErrorEntryCount, 501);
    EXPECT_EQ(run.Text(), "Error @\n      : kept\n");
}

TEST(ComputationObject, CurrentPointerFollowsTheLiveObject)
{
    CCruiseCalc* seen = nullptr;
    {
        auto calc = std::make_unique<CCruiseCalc>();
        seen = CurrentCruiseCalc;
        EXPECT_EQ(seen, calc.get());
    }
    EXPECT_EQ(CurrentCruiseCalc, nullptr);
}

}  // namespace
