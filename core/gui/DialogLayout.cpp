#include "core/gui/DialogLayout.h"

#include "core/gui/DialogBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <algorithm>
#include <cmath>

QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height) {
    // The units come unrounded from the font: rounding the average letter
    // width to whole pixels first, as the old platform did, makes a control
    // up to a seventh narrower than the captions drawn in it.
    const QFontMetricsF fm(font);
    const double cx = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    const double cy = fm.height();
    auto px = [](int v, double unit) { return static_cast<int>(std::lround(v * unit)); };
    const int left = px(x, cx / 4.0);
    const int top = px(y, cy / 8.0);
    return QRect(left, top, px(x + width, cx / 4.0) - left, px(y + height, cy / 8.0) - top);
}

int ClosedComboHeight(const QComboBox* combo, int height) {
    const int natural = combo->sizeHint().height();
    if (height >= natural) return natural;
    // A lower rectangle is kept while it holds a line of text in the frame.
    const int line = combo->fontMetrics().height() + 4;
    return std::max(height, std::min(line, natural));
}

namespace {

constexpr const char* kUnwrappedCaption = "unwrappedCaption";
constexpr const char* kWrappedCaption = "wrappedCaption";

// The width a control needs to show its whole caption on one line; 0 for
// controls that are not fitted.
int NeededWidth(const QWidget* w) {
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || label->text().isEmpty() ||
            !label->pixmap().isNull())
            return 0;
        int text = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            text = std::max(text, fm.horizontalAdvance(line));
        const QMargins m = label->contentsMargins();
        return text + m.left() + m.right() + 2 * label->margin() + 2 * label->frameWidth();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        QString text = button->text();
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        if (text.isEmpty() || !button->icon().isNull()) return 0;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const QStyle::SubElement part = qobject_cast<const QCheckBox*>(w)      ? QStyle::SE_CheckBoxContents
                                        : qobject_cast<const QRadioButton*>(w) ? QStyle::SE_RadioButtonContents
                                        : qobject_cast<const QPushButton*>(w)  ? QStyle::SE_PushButtonContents
                                                                               : QStyle::SE_CustomBase;
        if (part == QStyle::SE_CustomBase) return 0;
        const QRect contents = button->style()->subElementRect(part, &option, button);
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
        // The indicator or frame stays as it is; the text needs its advance.
        return w->width() - contents.width() + widest + 1;
    }
    return 0;
}

// The caption broken into lines at blanks so that each line fits `width`
// pixels (a word wider than that stands on a line of its own).
QString WrapWords(const QFontMetrics& fm, const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}

bool OverlapsVertically(const QRect& a, const QRect& b) { return a.top() < b.bottom() && b.top() < a.bottom(); }

// The right edge up to which a control at `rect` may grow in its parent;
// `atEdge` tells whether only the parent's own edge stops it.
int RoomRightOf(const QWidget* w, const QRect& rect, bool* atEdge, QWidget** holder = nullptr) {
    const QWidget* parent = w->parentWidget();
    const int edge = parent->width() - 2;
    int limit = edge;
    QWidget* box = nullptr;
    for (const QObject* o : parent->children()) {
        auto* other = qobject_cast<const QWidget*>(o);
        if (!other || other == w || other->isWindow()) continue;
        const QRect r = other->geometry();
        if (r.isEmpty() || !OverlapsVertically(r, rect)) continue;
        if (qobject_cast<const QGroupBox*>(other) && r.contains(rect.topLeft()) && r.left() < rect.left()) {
            // The group box holding the control: its frame is the limit.
            if (r.right() - 2 < limit) box = const_cast<QWidget*>(other);
            limit = std::min(limit, r.right() - 2);
            continue;
        }
        // A control at the same place (a hidden alternate), left of this one
        // or held inside it (this is a group box) is no obstacle.
        if (r.left() <= rect.left() || rect.contains(r)) continue;
        limit = std::min(limit, r.left() - 2);
    }
    *atEdge = limit == edge;
    if (holder) *holder = box && limit == box->geometry().right() - 2 ? box : nullptr;
    return limit;
}

// The caption as the program set it, and the lines it takes when its text
// is `textWidth` pixels wide.
QString Caption(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    return CaptionAsSet(static_cast<const QAbstractButton*>(w));
}

int LinesAt(const QFontMetrics& fm, const QString& caption, int textWidth) {
    return static_cast<int>(WrapWords(fm, caption, textWidth).count(QLatin1Char('\n'))) + 1;
}

// Breaks a caption over the control's lines: a label wraps its words, a
// check box or radio button gets line breaks in its caption.
void WrapCaption(QWidget* w, const QFontMetrics& fm, const QString& caption, int textWidth) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setWordWrap(true);
        return;
    }
    auto* button = static_cast<QAbstractButton*>(w);
    button->setText(WrapWords(fm, caption, textWidth));
    // What the program reads back is the caption it set.
    button->setProperty(kUnwrappedCaption, caption);
    button->setProperty(kWrappedCaption, button->text());
}

// A dialog widens to hold a control that now reaches `right`.
void WidenWindowTo(QWidget* window, int right, int margin) {
    const int width = right + 1 + margin;
    if (width <= window->width()) return;
    if (window->minimumWidth() == window->maximumWidth()) window->setFixedWidth(width);
    else window->resize(width, window->height());
}

// A drop-down list as wide as its widest item: any item may be the one it
// shows. It grows into the room to its right, the dialog with it where only
// the dialog's edge stops it; hemmed in, it takes a font up to a fifth
// smaller.
void FitListToItems(QComboBox* combo) {
    if (combo->count() == 0 || combo->isEditable()) return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const int decoration = combo->width() - field.width();
    const auto widestAt = [&](const QFont& font) {
        const QFontMetrics fm(font);
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
        return widest + decoration;
    };
    const int need = widestAt(combo->font());
    if (need <= combo->width()) return;
    const QRect rect = combo->geometry();
    bool atEdge = false;
    const int room = RoomRightOf(combo, rect, &atEdge) - rect.left() + 1;
    if (room > rect.width()) combo->resize(std::min(need, room), rect.height());
    if (need <= combo->width()) return;
    QWidget* parent = combo->parentWidget();
    if (atEdge && parent->isWindow()) {
        combo->resize(need, rect.height());
        WidenWindowTo(parent, combo->geometry().right(), 2 * QFontMetrics(combo->font()).averageCharWidth());
        return;
    }
    QFont font = combo->font();
    const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    for (qreal smaller = size * 0.95; smaller >= size * 0.8; smaller -= size * 0.05) {
        if (font.pointSizeF() > 0) font.setPointSizeF(smaller);
        else font.setPixelSize(static_cast<int>(smaller));
        if (widestAt(font) <= combo->width()) {
            combo->setFont(font);
            return;
        }
    }
}

}  // namespace

void FitCaptionsToText(const std::vector<QWidget*>& controls) {
    for (QWidget* w : controls) {
        if (!w || !w->parentWidget()) continue;
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            FitListToItems(combo);
            continue;
        }
        const int need = NeededWidth(w);
        if (need <= w->width()) continue;
        QWidget* parent = w->parentWidget();
        const QRect rect = w->geometry();
        bool atEdge = false;
        QWidget* holder = nullptr;
        const int room = RoomRightOf(w, rect, &atEdge, &holder) - rect.left() + 1;
        if (holder && parent->isWindow()) {
            // A group box that reaches the dialog's edge widens with the
            // caption it holds, the dialog with it.
            bool boxAtEdge = false;
            RoomRightOf(holder, holder->geometry(), &boxAtEdge);
            if (boxAtEdge) atEdge = true;
        }
        if (room > rect.width()) w->resize(std::min(need, room), rect.height());
        if (need <= w->width()) continue;

        // Still too narrow. A caption high enough for two lines or more wraps
        // its words, as the platform's multi-line statics and buttons do;
        // a dialog whose edge is all that stops the caption widens for it
        // as far as the caption needs on the lines it has.
        const QFontMetrics fm(w->font());
        const QString caption = Caption(w);
        const int decoration = need - fm.horizontalAdvance(caption);
        const int lines = std::max(1, rect.height() / fm.height());
        const bool pushButton = qobject_cast<QPushButton*>(w) != nullptr;
        if (lines >= 2 && !pushButton) {
            if (LinesAt(fm, caption, w->width() - decoration) <= lines || !atEdge || !parent->isWindow()) {
                WrapCaption(w, fm, caption, w->width() - decoration);
                continue;
            }
        }
        if (!atEdge || !parent->isWindow()) {
            // A one-line caption hemmed in by its neighbours shows whole in
            // a slightly smaller font, down to four fifths.
            if (pushButton || lines >= 2) continue;
            QWidget* label = w;
            QFont font = label->font();
            const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
            for (qreal smaller = size * 0.95; smaller >= size * 0.8; smaller -= size * 0.05) {
                if (font.pointSizeF() > 0) font.setPointSizeF(smaller);
                else font.setPixelSize(static_cast<int>(smaller));
                if (QFontMetrics(font).horizontalAdvance(caption) + decoration <= label->width()) {
                    label->setFont(font);
                    break;
                }
            }
            continue;
        }
        int width = w->width();
        if (lines >= 2 && !pushButton) {
            const int step = std::max(1, fm.averageCharWidth());
            while (width < need && LinesAt(fm, caption, width - decoration) > lines) width += step;
            width = std::min(width, need);
        } else {
            width = need;
        }
        w->resize(width, rect.height());
        if (lines >= 2 && !pushButton && width < need) WrapCaption(w, fm, caption, width - decoration);
        const int margin = 2 * fm.averageCharWidth();
        if (holder) {
            const int right = w->geometry().right() + margin / 2;
            if (right > holder->geometry().right()) holder->resize(right - holder->x() + 1, holder->height());
            WidenWindowTo(parent, holder->geometry().right(), margin);
        } else {
            WidenWindowTo(parent, w->geometry().right(), margin);
        }
    }
}

QString CaptionAsSet(const QAbstractButton* button) {
    const QString shown = button->text();
    const QVariant wrapped = button->property(kWrappedCaption);
    if (wrapped.isValid() && wrapped.toString() == shown) return button->property(kUnwrappedCaption).toString();
    return shown;
}
