#pragma once
// Shared by the dialog and control tests: the application object, an active
// window for focus tests, key presses, and a folder for rendered pictures.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

namespace qvguitest {

inline void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "quorvel-tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Declared before widget members of a fixture, so the application exists first.
struct AppGuard {
    AppGuard() { EnsureApplication(); }
};

// Shows the window and makes it the active one, so focus changes send events.
inline void ShowActive(QWidget* w) {
    w->show();
    w->activateWindow();
    QApplication::processEvents();
}

inline void PressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

// Runs fn once the next modal loop is running (or after pending events).
inline void Later(std::function<void()> fn, int ms = 0) { QTimer::singleShot(ms, std::move(fn)); }

// A folder beside the test program where widget tests leave PNG renders.
inline std::string RenderPath(const std::string& name) {
    std::filesystem::path dir = QApplication::applicationDirPath().toStdString();
    dir /= "renders";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The pixels of a widget's picture in its palette's selection colour
// (either colour group): a selection drawn shows up here.
inline int HighlightPixels(QWidget* w) {
    const QImage image = w->grab().toImage();
    const QRgb active = w->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactive = w->palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == active || p == inactive) ++count;
        }
    return count;
}

}  // namespace qvguitest
