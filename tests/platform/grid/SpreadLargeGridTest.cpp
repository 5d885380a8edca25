// A grid of half a million rows must open, fill and scroll without delay.
#include "tests/platform/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <cstdio>

namespace {

TEST(SpreadLargeGrid, HalfAMillionRowsOpenAndScrollToTheEnd) {
    constexpr int kRows = 500000;
    qvtest::EnsureApplication();
    QElapsedTimer timer;
    timer.start();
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
    qint64 setupMs = timer.elapsed();

    timer.restart();
    SSSetActiveCell(h, 4, kRows);
    QApplication::processEvents();
    QImage shot = g->grab().toImage();
    qint64 scrollMs = timer.elapsed();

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
    timer.restart();
    for (int i = 0; i < 50; ++i) {
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->value() - 10000);
        g->viewport()->repaint();
    }
    qint64 pagingMs = timer.elapsed();

    std::printf("500000 rows: set up and fill %lld ms, scroll to the end and render %lld ms, "
                "50 jumps with repaint %lld ms\n",
                static_cast<long long>(setupMs), static_cast<long long>(scrollMs),
                static_cast<long long>(pagingMs));
    // Generous bounds: a slow CI machine still passes; a per-row cost
    // (item widgets, measuring rows) would not. Sanitizer builds run several
    // times slower throughout, so the bounds widen with them.
#if defined(__SANITIZE_ADDRESS__)
    constexpr qint64 kSlowdown = 4;
#else
    constexpr qint64 kSlowdown = 1;
#endif
    EXPECT_LT(setupMs, 15000 * kSlowdown);
    EXPECT_LT(scrollMs, 1000 * kSlowdown);
    EXPECT_LT(pagingMs, 3000 * kSlowdown);

    QDir().mkpath(QString::fromStdString(qvtest::RenderPath("")));
    shot.save(QString::fromStdString(qvtest::RenderPath("large-grid-end.png")));
}

}  // namespace
