#include "core/gui/OwnerDrawControls.h"

#include "tests/core/gui/GuiTestSupport.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kLightBlue = 0xFFD590;  // red 0x90, green 0xD5, blue 0xFF

// Paints a button's DrawItem into an image of the given size.
QImage Paint(CButtonExt& button, int width, int height, unsigned state) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    button.DrawItem({state, &p, QRect(0, 0, width, height)});
    p.end();
    return image;
}

QRgb Rgb(COLORREF c) { return ColorFromRef(c).rgb(); }

// Bounding box of the pixels that are neither of the two given colours.
QRect InkBox(const QImage& image, QRgb back, QRgb other) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb px = image.pixel(x, y);
            if (px != back && px != other) box |= QRect(x, y, 1, 1);
        }
    return box;
}

class OwnerDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvguitest::EnsureApplication();
        button.m_faceColour = kLightBlue;
        button.m_caption = "Save qvd";
    }
    qvguitest::AppGuard app;
    CButtonExt button;
};

TEST_F(OwnerDrawTest, ColourValuesAreRedInTheLowByte) {
    EXPECT_EQ(ColorFromRef(0xFFD590), QColor(0x90, 0xD5, 0xFF));
    EXPECT_EQ(ColorFromRef(0x0000FF), QColor(255, 0, 0));
}

TEST_F(OwnerDrawTest, CaptionOnlyButtonHasAWhiteStripeThenTheFaceAndACentredCaption) {
    QImage image = Paint(button, 80, 22, 0);
    image.save(QString::fromStdString(qvguitest::RenderPath("button-caption.png")));
    for (int y : {0, 10, 21}) {
        EXPECT_EQ(image.pixel(0, y), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(1, y), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(2, y), Rgb(kLightBlue));
    }
    // Edge flag 0: nothing drawn at the border.
    EXPECT_EQ(image.pixel(79, 21), Rgb(kLightBlue));
    EXPECT_EQ(image.pixel(79, 0), Rgb(kLightBlue));
    // The caption sits in the middle of the text area (x from 2).
    QRect ink = InkBox(image, Rgb(kLightBlue), qRgb(255, 255, 255));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 41, 3);
    EXPECT_NEAR(ink.center().y(), 11, 3);

    // Stripe flag set: no stripe, the face from the left edge.
    button.m_stripeFlag = 1;
    EXPECT_EQ(Paint(button, 80, 22, 0).pixel(0, 5), Rgb(kLightBlue));
}

TEST_F(OwnerDrawTest, DisabledIsGreyOnLightGreyOnlyWhenTheStateIsExactlyDisabled) {
    QImage disabled = Paint(button, 80, 22, ODS_DISABLED);
    EXPECT_EQ(disabled.pixel(5, 2), Rgb(kDisabledFace));
    QRect ink = InkBox(disabled, Rgb(kDisabledFace), qRgb(255, 255, 255));
    ASSERT_FALSE(ink.isEmpty());
    // The text is the grey-text colour, not black.
    QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
    bool sawGrey = false;
    for (int x = ink.left(); x <= ink.right(); ++x)
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            if (disabled.pixel(x, y) == grey.rgb()) sawGrey = true;
    EXPECT_TRUE(sawGrey);
    for (int x = ink.left(); x <= ink.right(); ++x)
        for (int y = ink.top(); y <= ink.bottom(); ++y) ASSERT_NE(disabled.pixel(x, y), qRgb(0, 0, 0));

    QImage focusedToo = Paint(button, 80, 22, ODS_DISABLED | ODS_FOCUS);
    EXPECT_EQ(focusedToo.pixel(5, 2), Rgb(kLightBlue));
}

TEST_F(OwnerDrawTest, EdgeFlagDrawsARaisedEdge) {
    button.m_edgeFlag = 1;
    QImage image = Paint(button, 80, 22, 0);
    image.save(QString::fromStdString(qvguitest::RenderPath("button-edge.png")));
    QColor topLeft(image.pixel(5, 0)), bottomRight(image.pixel(5, 21));
    EXPECT_GT(topLeft.lightness(), ColorFromRef(kLightBlue).lightness() - 10);
    EXPECT_LT(bottomRight.lightness(), 128);
    EXPECT_NE(image.pixel(79, 10), Rgb(kLightBlue));
}

TEST_F(OwnerDrawTest, BitmapIsCentredVerticallyOrCut) {
    QPixmap red(16, 16);
    red.fill(Qt::red);
    button.m_bitmap = red;
    button.m_leftMargin = 4;
    struct {
        int height;
        int firstRow;
        int lastRow;
    } cases[] = {{22, 3, 18}, {12, 0, 11}, {16, 0, 15}};
    for (const auto& c : cases) {
        QImage image = Paint(button, 80, c.height, 0);
        for (int y = 0; y < c.height; ++y) {
            bool inside = y >= c.firstRow && y <= c.lastRow;
            EXPECT_EQ(image.pixel(4, y) == qRgb(255, 0, 0), inside) << c.height << " row " << y;
        }
        EXPECT_EQ(image.pixel(3, c.height / 2), Rgb(kLightBlue));   // left of the margin
        EXPECT_EQ(image.pixel(19, c.height / 2), qRgb(255, 0, 0));  // bitmap width 16 from x 4
        EXPECT_NE(image.pixel(0, 1), qRgb(255, 255, 255));          // no stripe with a bitmap
    }
}

TEST_F(OwnerDrawTest, SmartControlsMakeTheirFontOnCreationAndKeepIt) {
    QWidget parent;
    CSmartButtonExt smart;
    smart.m_caption = "Print";
    ASSERT_TRUE(smart.Create("Print", true, QRect(0, 0, 60, 22), &parent, 57607));
    ASSERT_TRUE(smart.m_font.has_value());
    EXPECT_EQ(smart.font().pixelSize(), 12);
    EXPECT_EQ(smart.font().family(), "Arial");
    EXPECT_EQ(smart.font().weight(), QFont::Normal);
    EXPECT_EQ(smart.GetCaptionExtent().width(), QFontMetrics(smart.font()).horizontalAdvance("Print"));

    // A window made again keeps the first font even when the members change.
    smart.DestroyWindow();
    smart.m_fontHeight = -30;
    ASSERT_TRUE(smart.Create("Print", true, QRect(0, 0, 60, 22), &parent, 57607));
    EXPECT_EQ(smart.font().pixelSize(), 12);

    CSmartComboBox combo;
    ASSERT_TRUE(combo.Create(true, QRect(0, 0, 80, 22), &parent, 1));
    EXPECT_EQ(combo.font().pixelSize(), 10);

    SetDbcsEnabled(true);
    CSmartButtonExt dbcs;
    dbcs.m_fontHeight = -40;
    dbcs.m_faceName = "Courier";
    ASSERT_TRUE(dbcs.Create("X", true, QRect(0, 0, 60, 22), &parent, 2));
    EXPECT_EQ(dbcs.font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    SetDbcsEnabled(false);
}

TEST_F(OwnerDrawTest, ComboDrawsItsTextOnTheFace) {
    QWidget parent;
    CComboBoxExt combo;
    combo.m_faceColour = 0x90EE90;
    combo.addItem("Plot");
    ASSERT_TRUE(combo.Create(true, QRect(0, 0, 80, 22), &parent, 1));
    QImage image(80, 22, QImage::Format_RGB32);
    for (unsigned state : {0u, ODS_DISABLED}) {
        image.fill(Qt::magenta);
        QPainter p(&image);
        combo.DrawItem({state, &p, image.rect()});
        p.end();
        QRgb face = state ? Rgb(kDisabledFace) : Rgb(0x90EE90);
        EXPECT_EQ(image.pixel(1, 1), face);
        EXPECT_EQ(image.pixel(79, 21), face);  // no edge
        EXPECT_FALSE(InkBox(image, face, face).isEmpty());
    }
}

}  // namespace
