#pragma once
// The sheet cell a person sees at a point of a grid widget: whichever view
// of the grid (the frozen columns or the scrolling ones) owns the point
// answers, so a test reads what is drawn there, not what the model says.
#include <QTableView>
#include <QWidget>

#include <utility>

namespace qvtest {

// (column, row) from 1; (0, 0) when no cell is drawn there.
inline std::pair<int, int> CellUnder(QWidget* grid, QPoint p) {
    for (QWidget* w = grid->childAt(p); w && w != grid; w = w->parentWidget()) {
        auto* view = qobject_cast<QTableView*>(w->parentWidget());
        if (view && w == view->viewport()) {
            const QModelIndex i = view->indexAt(w->mapFrom(grid, p));
            return i.isValid() ? std::make_pair(i.column() + 1, i.row() + 1) : std::make_pair(0, 0);
        }
    }
    return {0, 0};
}

// The middle of a cell of the scrolling part, in the grid widget's coordinates.
inline QPoint CellMiddle(QTableView* grid, int col, int row) {
    return grid->viewport()->mapTo(grid, grid->visualRect(grid->model()->index(row - 1, col - 1)).center());
}

}  // namespace qvtest
