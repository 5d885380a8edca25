// Writing every plot header back after an editor: a header that cannot be
// read stops the rewrite before anything is written, and a header that
// cannot be written stops it there; either way the message names the plot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchFileNames.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/plots/PlotHeaderRewrite.h"

namespace {

struct PlotHeaderRewrite : qvtest::DocumentDialogTest {
    void SetUp() override {
        doc->PlotCount = 3;
        for (std::uint32_t i = 0; i < 3; ++i) {
            doc->PlotId = "P" + std::to_string(i + 1);
            doc->CruiserId = "Jo";
            ASSERT_EQ(doc->WritePlotHeader(i), 1);
        }
    }
    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (std::uint32_t i = 0; i < 3; ++i)
            ids.push_back(doc->ReadPlotHeader(i) == 1 ? doc->PlotId : "unreadable");
        return ids;
    }
    // Every plot's id gets an X; the cruiser is left as read.
    bool Rewrite() {
        return RewritePlotHeaders(*doc, 3, [&](std::uint32_t) { doc->PlotId += "X"; });
    }
};

TEST_F(PlotHeaderRewrite, EveryHeaderReadIsWrittenBackWithTheEdit) {
    ASSERT_TRUE(Rewrite());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"P1X", "P2X", "P3X"}));
    ASSERT_EQ(doc->ReadPlotHeader(2), 1);
    EXPECT_EQ(doc->CruiserId, "Jo");
    EXPECT_EQ(presenter.Count(), 0u);
}

// The last plot's header cut short in the scratch file: before, it took
// the second plot's fields with its edit.
TEST_F(PlotHeaderRewrite, AHeaderThatCannotBeReadStopsTheRewriteBeforeAnythingIsWritten) {
    ASSERT_EQ(::ftruncate(::fileno(doc->PlotHeaderFile), static_cast<off_t>(2 * doc->PlotRecordSize + 8)), 0);
    EXPECT_FALSE(Rewrite());
    EXPECT_EQ(presenter.LastText(), "The header of plot 3 could not be read. Nothing was saved.");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"P1", "P2", "unreadable"}));
}

// The scratch file taken for one open for reading only as plot `from` is
// edited: its write fails, and nothing after it is tried.
TEST_F(PlotHeaderRewrite, AHeaderThatCannotBeWrittenStopsTheRewriteThere) {
    struct Case {
        std::uint32_t from;
        const char* message;
        std::vector<std::string> ids;
    } cases[] = {
        {0, "The header of plot 1 could not be written. Nothing was saved.", {"P1", "P2", "P3"}},
        {1,
         "The header of plot 2 could not be written. The plots before it were saved; it and the plots after it "
         "were not.",
         {"P1X", "P2", "P3"}},
    };
    const std::string path = doc->WorkFilePath(kPlotHeaderFileName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        SetUp();
        presenter.Clear();
        std::FILE* readOnly = std::fopen(path.c_str(), "rb");
        ASSERT_NE(readOnly, nullptr);
        std::FILE* writable = doc->PlotHeaderFile;
        EXPECT_FALSE(RewritePlotHeaders(*doc, 3, [&](std::uint32_t i) {
            if (i == c.from) doc->PlotHeaderFile = readOnly;
            doc->PlotId += "X";
        }));
        doc->PlotHeaderFile = writable;
        std::fclose(readOnly);
        EXPECT_EQ(presenter.LastText(), c.message);
        EXPECT_EQ(presenter.Count(), 1u);
        EXPECT_EQ(Ids(), c.ids);
    }
}

}  // namespace
