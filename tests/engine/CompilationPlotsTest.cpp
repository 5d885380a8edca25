#include "engine/compilation/CompilationPlots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchRecords.h"
#include "tests/document/ScratchTestSupport.h"

namespace {

// A new document in folders of its own, in a run without messages.
class CompilationPlotsTest : public testing::Test {
protected:
    void SetUp() override {
        RunMode = 1;
        folders_ = std::make_unique<qvtest::InstanceFolders>();
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
    }
    void TearDown() override {
        doc.reset();
        folders_.reset();
        RunMode = savedRunMode_;
    }
    // Tree page page: three rows whose species and dbh name the page.
    void WritePage(std::uint32_t page) {
        doc->ResetTreeRows(static_cast<int>(doc->RowsPerPage), 1, 0, "");
        for (std::size_t r = 0; r < 3; ++r) {
            doc->TreeSpecies[r] = "S" + std::to_string(page);
            doc->TreeDbh[r] = static_cast<float>(10 * page + r + 1);
        }
        ASSERT_EQ(doc->WriteTreePage(page), 1);
    }
    // Plot p, in use, of stratum, listing pages.
    void WritePlot(std::uint32_t p, const char* stratum, const std::vector<std::uint32_t>& pages) {
        doc->InitNewPlotHeader(0);
        doc->PlotStatus = 1;
        doc->StratumId = stratum;
        for (auto& slot : doc->PageList) slot = 0xFFFFFFFFu;
        for (std::size_t k = 0; k < pages.size(); ++k) doc->PageList[k] = pages[k];
        doc->PagesInUse = static_cast<std::int16_t>(pages.size());
        ASSERT_EQ(doc->WritePlotHeader(p), 1);
        doc->PlotCount = std::max(doc->PlotCount, p + 1);
    }
    // Whether doc's rows are those WritePage wrote for page.
    void ExpectRowsOf(std::uint32_t page) {
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_EQ(doc->TreeSpecies[r], "S" + std::to_string(page));
            EXPECT_EQ(doc->TreeDbh[r], static_cast<float>(10 * page + r + 1));
        }
        EXPECT_EQ(doc->TreeDbh[3], 0.0f);
    }
    std::unique_ptr<CQuorvelDoc> doc;

private:
    const int savedRunMode_ = RunMode;
    std::unique_ptr<qvtest::InstanceFolders> folders_;
};

// The plot headers a compilation run keeps: plots whose custom values are
// the same share their bytes, so each plot must still come back with its own
// values, also after a pass stores one plot's header anew.
TEST_F(CompilationPlotsTest, EachPlotComesBackWithItsOwnCustomValues) {
    // Runs of equal custom blocks, a change, and a return to an earlier block.
    const std::vector<double> values = {1.5, 1.5, 2.5, 1.5, 1.5};
    for (std::uint32_t p = 0; p < values.size(); ++p) {
        doc->InitNewPlotHeader(0);
        doc->PlotStatus = 1;
        doc->PlotId = "P" + std::to_string(p);
        doc->CustomPlotValues[0] = values[p];
        doc->CustomPlotTexts[3] = "text " + std::to_string(values[p]);
        ASSERT_EQ(doc->WritePlotHeader(p), 1);
    }
    doc->PlotCount = static_cast<std::uint32_t>(values.size());

    CompilationPlots plots(*doc);
    auto expectPlots = [&](const std::vector<double>& expected) {
        for (std::uint32_t p = 0; p < expected.size(); ++p) {
            SCOPED_TRACE(p);
            doc->CustomPlotValues[0] = -1.0;
            ASSERT_TRUE(plots.LoadHeader(*doc, p));
            EXPECT_EQ(doc->PlotId, "P" + std::to_string(p));
            EXPECT_EQ(doc->CustomPlotValues[0], expected[p]);
            EXPECT_EQ(doc->CustomPlotTexts[3], "text " + std::to_string(values[p]));
            // What the run hands back is what the file now holds.
            const std::vector<std::uint8_t> kept = doc->EncodePlotHeaderBytes();
            ASSERT_EQ(doc->ReadPlotHeader(p), 1);
            EXPECT_EQ(doc->EncodePlotHeaderBytes(), kept);
        }
    };
    expectPlots(values);

    // Plot 1 shares its block with plots 0, 3 and 4; a new value for it
    // changes plot 1 alone.
    ASSERT_TRUE(plots.LoadHeader(*doc, 1));
    doc->CustomPlotValues[0] = 9.0;
    ASSERT_EQ(plots.StoreHeader(*doc, 1), 1);
    expectPlots({1.5, 9.0, 2.5, 1.5, 1.5});
}


// The tree pages are read and decoded as they are first loaded, in the order
// the check pass meets them. Loaded in another order, from the file or read
// ahead on a thread, each page still gives its own rows; a page that cannot
// be read, or that belongs to no plot of the stratum, gives none.
TEST_F(CompilationPlotsTest, PagesLoadedInAnyOrderGiveTheirOwnRows) {
    constexpr std::uint32_t kMissing = 40;  // past the file's end
    // Plot 0 lists pages 2 and 0, plot 1 page 0 again and a page never
    // written, plot 2 (another stratum) page 1, plot 3 page 4.
    const struct {
        const char* stratum;
        std::vector<std::uint32_t> pages;
    } plots[] = {{"A", {2, 0}}, {"A", {0, kMissing}}, {"B", {1}}, {"A", {4}}};
    for (std::uint32_t page = 0; page < 5; ++page) WritePage(page);
    for (std::uint32_t p = 0; p < std::size(plots); ++p) WritePlot(p, plots[p].stratum, plots[p].pages);
    const CompilationPlots compilation(*doc);
    for (const bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "read at need");
        PlotPages pages = compilation.ReadPages("A", readAhead);
        // Page 4 first: pages 2 and 0 (and the missing one) are decoded on
        // the way to it.
        for (const std::uint32_t page : {4u, 2u, 0u, 4u, 0u}) {
            SCOPED_TRACE(page);
            doc->TreeDbh[0] = -1.0f;
            ASSERT_TRUE(pages.Load(*doc, page));
            ExpectRowsOf(page);
        }
        // Page 1 is stratum B's; page 3 no plot's; the missing page cannot
        // be read: the rows stay as they were.
        for (const std::uint32_t page : {1u, 3u, kMissing}) {
            SCOPED_TRACE(page);
            EXPECT_FALSE(pages.Load(*doc, page));
            EXPECT_EQ(doc->TreeSpecies[0], "S0");
        }
    }
    // A run that loads only some pages ends without waiting for the rest.
    {
        PlotPages pages = compilation.ReadPages("", true);
        ASSERT_TRUE(pages.Load(*doc, 2));
        EXPECT_EQ(doc->TreeSpecies[0], "S2");
    }
}

// More pages than the read-ahead holds at once: its places are read into
// again and again while the reader sleeps and wakes, and every page still
// comes with its own rows, also when the last is loaded first; a run that
// ends while the reader waits for room ends at once.
TEST_F(CompilationPlotsTest, ALongRunOfPagesReadAheadComesInOrder) {
    constexpr std::uint32_t kPages = 500;
    for (std::uint32_t p = 0; p < kPages; ++p) {
        WritePage(p);
        WritePlot(p, "A", {p});
    }
    const CompilationPlots compilation(*doc);
    {
        PlotPages pages = compilation.ReadPages("", true);
        for (std::uint32_t page = 0; page < kPages; ++page) {
            // A slow start: the reader fills its places and sleeps.
            if (page == 1) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_TRUE(pages.Load(*doc, page));
            ASSERT_EQ(doc->TreeSpecies[0], "S" + std::to_string(page));
        }
        ASSERT_TRUE(pages.Load(*doc, 7));
        ExpectRowsOf(7);
    }
    {
        PlotPages pages = compilation.ReadPages("", true);
        ASSERT_TRUE(pages.Load(*doc, kPages - 1));
        ExpectRowsOf(kPages - 1);
        ASSERT_TRUE(pages.Load(*doc, 3));
        ExpectRowsOf(3);
    }
    PlotPages stopped = compilation.ReadPages("", true);
    ASSERT_TRUE(stopped.Load(*doc, 1));
}

// Rows 0 .. RowsPerPage - 1 of every column a tree page holds, and one it
// does not, as bytes: two loads of a page must give the same.
std::string PageRowsText(const CQuorvelDoc& d) {
    const std::vector<std::uint8_t> bytes = TreePage::Encode(d, 0, d.RowsPerPage, true, std::string(200, 'E'));
    std::string text(bytes.begin(), bytes.end());
    for (std::size_t r = 0; r < d.RowsPerPage; ++r) text += "|" + d.TreeSpecies[r] + "|" + d.TreeSegments[r];
    return text + "|" + std::to_string(d.TreeExtraFloat3[0]);
}

// Rows unlike any a page holds, so that a column a load leaves alone shows.
void FillWithOtherRows(CQuorvelDoc& d) {
    for (std::size_t r = 0; r < d.RowsPerPage; ++r) {
        d.TreeSpecies[r] = "OTHER";
        d.TreeSegments[r] = "other segments";
        d.TreeCount[r] = 99;
        d.TreeDbh[r] = d.TreeHeight[r] = d.TreeExtraFloat2[r] = -7.0f;
        d.TreeCategoryB[r] = 77;
        d.TreeOp[r] = -5;
        for (std::size_t j = 0; j < TreePage::kCustomFields; ++j) {
            d.CustomTreeValues[j][r] = -1.5;
            d.CustomTreeBytes2[j][r] = 9;
            d.CustomTreeTexts[j][r] = "other text";
        }
    }
    d.TreeExtraFloat3[0] = 3.0f;
}

// Pages decoded on the read-ahead's thread, and on the loading thread,
// give the rows the document's own page reading gives, for every shape of
// page, with and without the custom tree fields; a page that cannot be read
// gives none and leaves the rows as they were.
TEST_F(CompilationPlotsTest, PagesDecodedAheadGiveTheRowsTheDocumentReads) {
    constexpr std::uint32_t kUnreadable = 100000;  // past the file's end
    doc->DefaultSegmentLength = 16.0f;
    doc->DefaultSegmentGrade = 2;
    const std::size_t n = doc->RowsPerPage;
    const struct {
        const char* name;
        std::function<void(CQuorvelDoc&, std::uint32_t)> fill;
    } shapes[] = {
        {"stored segments",
         [n](CQuorvelDoc& d, std::uint32_t page) {
             d.ResetTreeRows(int(n), 1, 0, "DF");
             d.TreeSegments[0] = std::string("\x01" "seg", 4) + std::to_string(page);
             d.TreeSegments[n - 1] = "S2";
             d.TreeSpecies[1] = "A B";  // blanks inside a code are dropped
             d.TreeDbh[n - 1] = float(page);
         }},
        {"blank rows",
         [n](CQuorvelDoc& d, std::uint32_t) {
             d.ResetTreeRows(int(n), 0, 0, "");
             for (std::size_t r = 0; r < n; ++r) d.TreeSpecies[r].clear();
         }},
        {"every column",
         [n](CQuorvelDoc& d, std::uint32_t page) {
             d.ResetTreeRows(int(n), 2, 1, "WH");
             for (std::size_t r = 0; r < n; ++r) {
                 const float v = float(page) + float(r) / 4.0f;
                 d.TreeAge[r] = std::int16_t(r);
                 d.TreeDbh[r] = d.TreeMerchHeight[r] = d.TreeSawHeight[r] = d.TreePulpHeight[r] = v;
                 d.TreeTm[r] = d.TreeExtraDiameter[r] = d.TreeFormClass[r] = d.TreeHeight[r] = v + 1;
                 d.TreeRadialGrowth[r] = d.TreeBarkThickness[r] = d.TreeExtraFloat1[r] = d.TreeExtraFloat2[r] = v + 2;
                 d.TreeProduct[r] = std::uint16_t(r + 1);
                 d.TreeRp[r] = std::int32_t(page);
                 d.TreeOp[r] = -std::int32_t(r);
                 d.TreePo[r] = d.TreeRecordType[r] = d.TreeDefect[r] = std::uint8_t(r % 16);
                 d.TreeCategoryA[r] = d.TreeCategoryB[r] = std::uint8_t(r + 3);
                 for (std::size_t j = 0; j < TreePage::kCustomFields; ++j) {
                     d.CustomTreeValues[j][r] = v * double(j + 1);
                     d.CustomTreeBytes1[j][r] = std::uint8_t(j);
                     d.CustomTreeBytes2[j][r] = std::uint8_t(r);
                     d.CustomTreeTexts[j][r] = r % 3 == 0 ? std::string() : "text " + std::to_string(j + page);
                 }
             }
         }},
    };
    constexpr std::uint32_t kPagesEach = 40;  // more pages than the reader needs to run ahead
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "custom fields" : "no custom fields");
        doc->CustomTreeFieldsDefined = custom ? 1 : 0;
        const char* stratum = custom ? "C" : "P";
        const std::uint32_t first = custom ? 1000 : 0;
        std::vector<std::uint32_t> order;
        for (std::uint32_t k = 0; k < kPagesEach * std::size(shapes); ++k) {
            const std::uint32_t page = first + k;
            shapes[k % std::size(shapes)].fill(*doc, page);
            ASSERT_EQ(doc->WriteTreePage(page), 1);
            order.push_back(page);
            // One plot in the middle lists a page that cannot be read.
            if (k == 7) order.push_back(kUnreadable);
        }
        const std::uint32_t firstPlot = doc->PlotCount;
        for (std::uint32_t p = 0; p < order.size(); ++p) WritePlot(firstPlot + p, stratum, {order[p]});
        const CompilationPlots compilation(*doc);
        // A tract run keeps the pages' records in memory first.
        CompilationPlots kept(*doc);
        kept.KeepPages();
        const struct {
            const CompilationPlots* from;
            bool readAhead;
            const char* name;
        } ways[] = {{&compilation, false, "file, read at need"}, {&compilation, true, "file, read ahead"},
                    {&kept, false, "kept records, read at need"}, {&kept, true, "kept records, read ahead"}};
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            PlotPages pages = way.from->ReadPages(stratum, way.readAhead);
            for (std::size_t k = 0; k < order.size(); ++k) {
                const std::uint32_t page = order[k];
                SCOPED_TRACE(page == kUnreadable ? std::string("unreadable")
                                                 : shapes[(page - first) % std::size(shapes)].name);
                FillWithOtherRows(*doc);
                const bool loaded = pages.Load(*doc, page);
                const std::string got = PageRowsText(*doc);
                FillWithOtherRows(*doc);
                const std::string untouched = PageRowsText(*doc);
                EXPECT_EQ(loaded, doc->ReadTreePage(page) == 1);
                EXPECT_EQ(got, PageRowsText(*doc));
                if (!loaded) {
                    EXPECT_EQ(got, untouched);
                }
                // The reader runs ahead of the first load: the rest are its.
                if (k == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
}

}  // namespace
