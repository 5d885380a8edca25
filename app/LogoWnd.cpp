#include "app/LogoWnd.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "app/QuorvelApp.h"

namespace {

constexpr int kPictureWidth = 432;
constexpr int kPictureHeight = 282;

void DrawConifer(QPainter& p, int x, int baseY, int height, const QColor& colour) {
    const int half = height / 4;
    p.setBrush(QColor(101, 67, 33));
    p.setPen(Qt::NoPen);
    p.drawRect(x - height / 30 - 1, baseY - height / 8, height / 15 + 2, height / 8);
    p.setBrush(colour);
    for (int tier = 0; tier < 3; ++tier) {
        const int top = baseY - height + tier * height / 4;
        const int bottom = baseY - height / 8 - (2 - tier) * height / 6;
        QPainterPath path;
        path.moveTo(x, top);
        path.lineTo(x - half + (2 - tier) * half / 5, bottom);
        path.lineTo(x + half - (2 - tier) * half / 5, bottom);
        path.closeSubpath();
        p.drawPath(path);
    }
}

}  // namespace

QFont SplashFont(int pixelHeight) {
    // No face named: the system's script (handwriting) face, as the lines are lettered.
    QFont font;
    font.setFamilies({QStringLiteral("cursive")});
    font.setStyleHint(QFont::Cursive);
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    return font;
}

QPixmap ProgramPicture() {
    QPixmap picture(kPictureWidth, kPictureHeight);
    picture.fill(QColor(222, 236, 248));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Hillside.
    QPainterPath hill;
    hill.moveTo(0, 220);
    hill.cubicTo(120, 150, 280, 170, kPictureWidth, 130);
    hill.lineTo(kPictureWidth, kPictureHeight);
    hill.lineTo(0, kPictureHeight);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 160, 90));
    p.drawPath(hill);
    // The stand, the far trees paler.
    const struct {
        int x, base, height;
        QColor colour;
    } trees[] = {{300, 160, 90, QColor(70, 120, 80)},  {360, 150, 110, QColor(70, 120, 80)},
                 {250, 175, 80, QColor(70, 120, 80)},  {60, 250, 150, QColor(30, 90, 45)},
                 {130, 245, 180, QColor(25, 80, 40)},  {205, 240, 140, QColor(30, 90, 45)},
                 {390, 235, 120, QColor(30, 90, 45)}};
    for (const auto& t : trees) DrawConifer(p, t.x, t.base, t.height, t.colour);
    // A cruiser's plot stake.
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(290, 225, 5, 40);
    return picture;
}

QSize SplashSizeForScreen(const QSize& screen) {
    return QSize(std::min(screen.width(), 640), std::min(screen.height(), 480));
}

CLogoWnd::CLogoWnd(int width, int height) : m_picture(ProgramPicture()) {
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(QString::fromLatin1(kProgramWindowTitle));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setGeometry(0, 0, width, height);
    setCursor(Qt::ArrowCursor);
}

QRect CLogoWnd::PictureRect() const {
    const int x0 = (width() - m_picture.width()) / 2;
    const int y0 = (height() - m_picture.height()) / 2;
    return QRect(x0, y0, m_picture.width(), m_picture.height());
}

void CLogoWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect picture = PictureRect();
    const int y0 = picture.top();

    // The maker's name, centred in the band above the picture.
    const QFont large = SplashFont(60);
    const QFontMetrics lm(large);
    p.setFont(large);
    p.setPen(QColor(128, 0, 0));
    const QString maker = QString::fromLatin1(kSplashMakerLine);
    const int leading = lm.leading();
    p.drawText((width() - lm.horizontalAdvance(maker)) / 2, (y0 - lm.height() - leading) / 2 + lm.ascent(), maker);

    // Title and author in the band below it.
    const QFont small = SplashFont(30);
    const QFontMetrics sm(small);
    p.setFont(small);
    const QString title = QString::fromLatin1(kSplashTitleLine);
    const QString author = QString::fromLatin1(kSplashAuthorLine);
    const int y2 = y0 + picture.height() + (y0 - sm.height() - sm.height() - leading) / 2;
    p.drawText((width() - sm.horizontalAdvance(title)) / 2, y2 + sm.ascent(), title);
    p.drawText((width() - sm.horizontalAdvance(author)) / 2, y2 + sm.height() + leading + sm.ascent(), author);

    p.drawPixmap(picture, m_picture);
}
