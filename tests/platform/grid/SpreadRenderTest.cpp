// What the cell kinds look like: a picture under the build folder for a
// person to look at, and checks that the painted state follows the data.
#include "tests/platform/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

namespace {

QImage CellImage(CSpreadGrid* g, int col, int row) {
    QRect r = g->visualRect(g->model()->index(row - 1, col - 1));
    return g->viewport()->grab(r).toImage();
}

TEST(SpreadRender, CellKindsPaintTheirState) {
    auto g = qvtest::MakeGrid(6, 6, true);
    HSPREAD h = g.get();
    const char* heads[] = {"Edit", "Number", "Combo", "Check", "Button", "Static"};
    for (int c = 1; c <= 6; ++c) SSSetData(h, c, 0, heads[c - 1]);
    SS_CELLTYPE ct;
    SSSetTypeNumber(h, &ct, 0x410000, 2, 0, 100, 0);
    SSSetCellType(h, 2, -1, &ct);
    SSSetTypeComboBox(h, &ct, 0x110000, "Saw\tPulp\t");
    SSSetCellType(h, 3, -1, &ct);
    SSSetTypeCheckBox(h, &ct, 0x120000, "NS");
    SSSetCellType(h, 4, -1, &ct);
    SSSetTypeButton(h, &ct, 0, "Edit list", nullptr, 0, nullptr, 0, 0, 1, nullptr);
    SSSetCellType(h, 5, -1, &ct);
    SSSetTypeStaticText(h, &ct, 0x210001);
    SSSetCellType(h, 6, -1, &ct);
    SSSetData(h, 1, 1, "DF");
    SSSetData(h, 2, 1, "12.5");
    SSSetData(h, 3, 1, "Pulp");
    SSSetData(h, 4, 1, "1");
    SSSetData(h, 4, 2, "0");
    SSSetData(h, 6, 1, "centred");
    SSSetLock(h, 5, 2, 1);
    SSSetLockColor(h, SSRGB(255, 255, 128), SS_COLOR_DEFAULT);
    SSSetBorderRange(h, 1, 3, 3, 3, 15, SS_BORDERSTYLE_SOLID, SSRGB(255, 0, 0));
    SSSetColor(h, 1, 4, SSRGB(0, 128, 0), SSRGB(255, 255, 255));
    SSSetData(h, 1, 4, "green");
    SSSetActiveCell(h, 6, 6);
    QApplication::processEvents();

    // The checked and the unchecked box differ; the same state looks the same.
    EXPECT_NE(CellImage(g.get(), 4, 1), CellImage(g.get(), 4, 2));
    SSSetData(h, 4, 2, "1");
    QApplication::processEvents();
    EXPECT_EQ(CellImage(g.get(), 4, 1), CellImage(g.get(), 4, 2));
    SSSetData(h, 4, 2, "0");
    // The locked button shows the lock colour around it.
    QImage locked = CellImage(g.get(), 5, 2);
    EXPECT_EQ(QColor(locked.pixel(1, 1)), QColor(255, 255, 128));
    // The border is painted in its colour.
    QImage bordered = CellImage(g.get(), 2, 3);
    EXPECT_EQ(QColor(bordered.pixel(bordered.width() / 2, 0)), QColor(255, 0, 0));

    QApplication::processEvents();
    QDir().mkpath(QString::fromStdString(qvtest::RenderPath("")));
    g->grab().toImage().save(QString::fromStdString(qvtest::RenderPath("cell-kinds.png")));
}

}  // namespace
