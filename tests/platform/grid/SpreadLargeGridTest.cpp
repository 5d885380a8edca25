// A grid of half a million rows must open, fill and scroll without delay.
#include "tests/platform/grid/GridTestSupport.h"
#include "tests/support/RunCost.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QScrollBar>

#include <cstdio>

namespace {

TEST(SpreadLargeGrid, HalfAMillionRowsOpenAndScrollToTheEnd) {
    constexpr int kRows = 500000;
    qvtest::EnsureApplication();
    // Processor time of this thread (the grid's work is all on it): a
    // loaded machine stretches the wall time, not this.
    double mark = qvtest::ThreadCpuSeconds();
    const auto lap = [&mark] {
        const double now = qvtest::ThreadCpuSeconds();
        const double seconds = now - mark;
        mark = now;
        return seconds;
    };
    auto g = std::make_unique<CSpreadGrid>();
    HSPREAD h = g.get();
    SSSetMaxCols(h, 6);
    SSSetMaxRows(h, kRows);
    SS_CELLTYPE num, combo;
    SSSetTypeNumber(h, &num, 0x410000, 1, 0, 999, 0);
    SSSetTypeComboBox(h, &combo, 0x110000, "Saw\tPulp\tCull\t");
    SSSetCellTypeRange(h, 2, -1, 3, -1, &num);
    SSSetCellTypeRange(h, 4, -1, 4, -1, &combo);
    SSSetLockRange(h, 6, -1, 6, -1, 1);
    SSSetColorRange(h, 5, 1, 6, kRows, SSRGB(240, 240, 255), SSRGB(0, 0, 0));   // whole columns, by rows
    char text[32];
    for (int r = 1; r <= kRows; ++r) {
        std::snprintf(text, sizeof text, "P%06d", r);
        SSSetData(h, 1, r, text);
        std::snprintf(text, sizeof text, "%d.%d", r % 40, r % 10);
        SSSetData(h, 2, r, text);
        SSSetData(h, 4, r, r % 3 == 0 ? "Pulp" : "Saw");
    }
    SSSetDataRange(h, 5, 1, 5, kRows, "same");
    SSShowRow(h, 250000, 0);
    g->resize(800, 600);
    g->show();
    QApplication::processEvents();
    const double setup = lap();

    SSSetActiveCell(h, 4, kRows);
    QApplication::processEvents();
    QImage shot = g->grab().toImage();
    const double scroll = lap();

    EXPECT_EQ(g->verticalScrollBar()->value(), g->verticalScrollBar()->maximum());
    QModelIndex last = g->model()->index(kRows - 1, 0);
    EXPECT_TRUE(g->viewport()->rect().intersects(g->visualRect(last)));
    char buf[16];
    SSGetValue(h, 4, kRows - 2, buf, sizeof buf);   // row 499998 holds "Pulp"
    EXPECT_STREQ(buf, "1");
    SSCOLORREF back = 0, fore = 0;
    SSGetColor(h, 6, kRows, &back, &fore);
    EXPECT_EQ(back, SSRGB(240, 240, 255));
    EXPECT_EQ(SSGetLock(h, 6, 1), 1);

    // A paging walk back up the sheet, repainting at each step.
    lap();
    for (int i = 0; i < 50; ++i) {
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->value() - 10000);
        g->viewport()->repaint();
    }
    const double paging = lap();

    std::printf("500000 rows, processor time: set up and fill %.3f s, scroll to the end and render %.3f s, "
                "50 jumps with repaint %.3f s\n",
                setup, scroll, paging);
    // Generous bounds: a slow machine still passes; a per-row cost (item
    // widgets, measuring rows) would not.
    EXPECT_LT(setup, qvtest::CpuSecondsAllowed(5.0));
    EXPECT_LT(scroll, qvtest::CpuSecondsAllowed(1.0 / 3.0));
    EXPECT_LT(paging, qvtest::CpuSecondsAllowed(1.0));

    QDir().mkpath(QString::fromStdString(qvtest::RenderPath("")));
    shot.save(QString::fromStdString(qvtest::RenderPath("large-grid-end.png")));
}

}  // namespace
