#pragma once
// The wait cursor while a grid's long work runs (a page saved, a listing
// exported); none without a GUI application.
#include <QCoreApplication>
#include <QGuiApplication>

struct GridWaitCursor {
    bool shown = false;
    GridWaitCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            shown = true;
        }
    }
    ~GridWaitCursor() {
        if (shown) QGuiApplication::restoreOverrideCursor();
    }
    GridWaitCursor(const GridWaitCursor&) = delete;
    GridWaitCursor& operator=(const GridWaitCursor&) = delete;
};
