#include "core/gui/OwnerDrawControls.h"

#include "core/gui/GuiText.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>

#include <cstdlib>
#include <map>

namespace {

bool g_dbcsEnabled = false;

std::map<int, QPixmap>& BitmapRegistry() {
    static std::map<int, QPixmap> registry;
    return registry;
}

QColor GrayText() { return QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText); }

// The face and caption of an owner-drawn control: the face colour, or light
// grey with grey text when the state is exactly "disabled".
void DrawFaceText(QPainter& p, const QRect& rect, const QRect& textRect, unsigned state, COLORREF face,
                  const QString& text, const QFont& font) {
    QColor back = ColorFromRef(face);
    QColor fore = Qt::black;
    if (state == ODS_DISABLED) {
        fore = GrayText();
        back = ColorFromRef(kDisabledFace);
    }
    p.fillRect(rect, back);
    p.setFont(font);
    p.setPen(fore);
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

}  // namespace

QColor ColorFromRef(COLORREF colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

unsigned ItemStateOf(const QWidget& control) {
    unsigned state = 0;
    if (!control.isEnabled()) state |= ODS_DISABLED;
    if (auto* b = qobject_cast<const QAbstractButton*>(&control); b && b->isDown()) state |= ODS_SELECTED;
    if (control.hasFocus()) state |= ODS_FOCUS;
    return state;
}

void DrawRaisedEdge(QPainter& p, const QRect& r) {
    if (r.width() < 2 || r.height() < 2) return;
    const QColor light(0xE3, 0xE3, 0xE3), highlight(Qt::white), shadow(0xA0, 0xA0, 0xA0), dark(0x69, 0x69, 0x69);
    auto bevel = [&p](const QRect& b, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(b.left(), b.bottom() - 1, b.left(), b.top());
        p.drawLine(b.left(), b.top(), b.right() - 1, b.top());
        p.setPen(bottomRight);
        p.drawLine(b.left(), b.bottom(), b.right(), b.bottom());
        p.drawLine(b.right(), b.bottom(), b.right(), b.top());
    };
    bevel(r, light, dark);
    bevel(r.adjusted(1, 1, -1, -1), highlight, shadow);
}

QPixmap LoadBitmapResource(int id) {
    auto it = BitmapRegistry().find(id);
    if (it != BitmapRegistry().end()) return it->second;
    const QString program = ToWidgetText(GetProgramFolder());
    const QString name = QString::number(id) + QStringLiteral(".png");
    for (const QString& folder : {program + QStringLiteral("/resources/bitmaps/"), program + QStringLiteral("/bitmaps/")}) {
        if (QFileInfo::exists(folder + name)) {
            QPixmap pixmap(folder + name);
            if (!pixmap.isNull()) return pixmap;
        }
    }
    return QPixmap();
}

void RegisterBitmapResource(int id, const QPixmap& bitmap) {
    if (bitmap.isNull()) BitmapRegistry().erase(id);
    else BitmapRegistry()[id] = bitmap;
}

bool IsDbcsEnabled() { return g_dbcsEnabled; }
void SetDbcsEnabled(bool enabled) { g_dbcsEnabled = enabled; }

QFont MakeLogicalFont(int height, int weight, const std::string& faceName) {
    QFont font(ToWidgetText(faceName));
    // Logical units are pixels here; the sign only chooses between the
    // character height and the cell height, which the pixel size approximates.
    if (height != 0) font.setPixelSize(std::abs(height));
    font.setWeight(static_cast<QFont::Weight>(weight > 0 ? std::min(weight, 1000) : 400));
    return font;
}

// The smart controls' font: the system font in double-byte mode, else the
// logical font made once from height, weight and face.
static int ApplySmartFont(QWidget& widget, std::optional<QFont>& font, int height, int weight,
                   const std::string& faceName) {
    if (IsDbcsEnabled())
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    else if (!font)
        font = MakeLogicalFont(height, weight, faceName);
    widget.setFont(*font);
    return 1;
}

// ---------------------------------------------------------------------------
// CButtonExt

CButtonExt::CButtonExt() : QPushButton(nullptr) {
    setAutoDefault(false);
    setFocusPolicy(Qt::TabFocus);
}

bool CButtonExt::Create(const std::string& caption, bool ownerDraw, const QRect& rect, QWidget* parent, int id) {
    if (parent && parentWidget() != parent) setParent(parent);
    setText(ToWidgetText(caption));
    setGeometry(rect);
    setProperty("controlId", id);
    m_ownerDraw = ownerDraw;
    if (!OnCreate()) {
        hide();
        return false;
    }
    m_created = true;
    show();
    return true;
}

void CButtonExt::DestroyWindow() {
    hide();
    m_created = false;
}

QSize CButtonExt::GetCaptionExtent() const {
    QFontMetrics fm(font());
    const QString text = ToWidgetText(m_caption);
    return QSize(fm.horizontalAdvance(text), fm.height());
}

void CButtonExt::DrawItem(const DrawItemRecord& record) {
    QPainter& p = *record.painter;
    const QRect& r = record.rect;
    const QString text = ToWidgetText(m_caption);
    if (!m_bitmap.isNull()) {
        QColor back = record.itemState == ODS_DISABLED ? ColorFromRef(kDisabledFace) : ColorFromRef(m_faceColour);
        p.fillRect(r, back);
        const int bw = m_bitmap.width();
        const int bh = m_bitmap.height();
        int top = 0;
        int copied = r.height();
        if (r.height() > bh) {
            top = static_cast<int>(static_cast<float>(r.height() - bh) / 2.0f);
            copied = bh;
        }
        p.drawPixmap(QRect(r.left() + m_leftMargin, r.top() + top, bw, copied), m_bitmap, QRect(0, 0, bw, copied));
        QRect textArea(r.left() + bw + m_bitmapGap + m_leftMargin, r.top(), 0, r.height());
        textArea.setRight(r.right());
        // The text over the face already painted.
        DrawFaceText(p, QRect(), textArea, record.itemState, m_faceColour, text, font());
    } else {
        int textLeft = 1;
        DrawFaceText(p, r, QRect(), record.itemState, m_faceColour, QString(), font());
        if (m_stripeFlag == 0) {
            p.fillRect(QRect(r.left(), r.top(), 2, r.height()), Qt::white);
            textLeft = 2;
        }
        QRect textArea(r.left() + textLeft, r.top(), r.width() - textLeft, r.height());
        DrawFaceText(p, textArea, textArea, record.itemState, m_faceColour, text, font());
    }
    if (m_edgeFlag > 0) DrawRaisedEdge(p, r);
}

void CButtonExt::paintEvent(QPaintEvent* event) {
    if (!m_ownerDraw) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    DrawItem({ItemStateOf(*this), &p, rect()});
}

bool CSmartButtonExt::OnCreate() { return CreateSmartFont(m_fontHeight, m_fontWeight, m_faceName) != 0; }

int CSmartButtonExt::CreateSmartFont(int height, int weight, const std::string& faceName) {
    return ApplySmartFont(*this, m_font, height, weight, faceName);
}

// ---------------------------------------------------------------------------
// CComboBoxExt

CComboBoxExt::CComboBoxExt() : QComboBox(nullptr) {}

bool CComboBoxExt::Create(bool ownerDraw, const QRect& rect, QWidget* parent, int id) {
    if (parent && parentWidget() != parent) setParent(parent);
    setGeometry(rect);
    setProperty("controlId", id);
    m_ownerDraw = ownerDraw;
    if (!OnCreate()) {
        hide();
        return false;
    }
    m_created = true;
    show();
    return true;
}

void CComboBoxExt::DestroyWindow() {
    hide();
    m_created = false;
}

void CComboBoxExt::DrawItem(const DrawItemRecord& record) {
    DrawFaceText(*record.painter, record.rect, record.rect, record.itemState, m_faceColour, currentText(), font());
}

void CComboBoxExt::paintEvent(QPaintEvent* event) {
    if (!m_ownerDraw) {
        QComboBox::paintEvent(event);
        return;
    }
    QPainter p(this);
    DrawItem({ItemStateOf(*this), &p, rect()});
}

bool CSmartComboBox::OnCreate() { return CreateSmartFont(m_fontHeight, m_fontWeight, m_faceName) != 0; }

int CSmartComboBox::CreateSmartFont(int height, int weight, const std::string& faceName) {
    return ApplySmartFont(*this, m_font, height, weight, faceName);
}
