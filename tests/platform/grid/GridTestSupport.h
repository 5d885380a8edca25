#pragma once
// Shared by the grid tests: the application object, a grid of a given size,
// and mouse and key input sent straight to the widgets.
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>
#include <string>

namespace qvtest {

inline void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "quorvel-tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

inline std::unique_ptr<CSpreadGrid> MakeGrid(int cols, int rows, bool show = false) {
    EnsureApplication();
    auto grid = std::make_unique<CSpreadGrid>();
    SSSetMaxCols(grid.get(), cols);
    SSSetMaxRows(grid.get(), rows);
    grid->resize(640, 400);
    if (show) {
        grid->show();
        QApplication::processEvents();
    }
    return grid;
}

inline std::string Data(HSPREAD h, int col, int row) {
    char buf[4096];
    SSGetData(h, col, row, buf, sizeof buf);
    return buf;
}

inline std::string Value(HSPREAD h, int col, int row) {
    char buf[4096];
    SSGetValue(h, col, row, buf, sizeof buf);
    return buf;
}

// A left-button press and release in the middle of a cell of a view.
inline void ClickCell(QAbstractItemView* view, int col, int row, bool dbl = false) {
    QRect r = view->visualRect(view->model()->index(row - 1, col - 1));
    QPointF p = r.center();
    QPointF g = view->viewport()->mapToGlobal(p.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
    if (dbl) {
        QMouseEvent d(QEvent::MouseButtonDblClick, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &d);
        QMouseEvent release2(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &release2);
    }
    QApplication::processEvents();
}

inline void PressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

// The folder for pictures a person may look at: beside the test executable.
inline std::string RenderPath(const std::string& name) {
    return (QApplication::applicationDirPath() + QStringLiteral("/renders/")).toStdString() + name;
}

}  // namespace qvtest
