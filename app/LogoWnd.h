#pragma once
// The splash window of an interactive start: the program's picture with the
// maker's name above it and the title and author below, on white, on top of
// every window at the screen's top left corner.
#include <QFont>
#include <QPixmap>
#include <QWidget>

inline constexpr const char* kSplashMakerLine = "Ostrand Solutions";
inline constexpr const char* kSplashTitleLine = "Quorvel Program";
inline constexpr const char* kSplashAuthorLine = "Timber cruising for foresters";

// The program's picture (432 by 282 pixels): a stand of conifers on a slope.
QPixmap ProgramPicture();

class CLogoWnd : public QWidget {
public:
    CLogoWnd(int width, int height);

    // Picture and text positions follow the window's client area.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

// The bold script font of the splash lines, pixelHeight high (60 for the
// maker's name, 30 for the two lines below the picture).
QFont SplashFont(int pixelHeight);

// The splash size for a screen: its width at most 640, its height at most 480.
QSize SplashSizeForScreen(const QSize& screen);
