#pragma once
// What a person sees of a dialog, checked from the widgets: no two visible
// controls overlap (a group box may hold others), no label, check box, radio
// button or push button has a text wider than its control, every combo box
// is closed to one line and shows its current value, no grid's caption or
// cell text is cut by its column, and a grid wider than its box scrolls
// sideways. Used by the tests
// that open every dialog, with a picture of each under the build folder.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QWidget>

#include <string>
#include <vector>

namespace qvguitest {

struct PlacedControl {
    QWidget* widget;
    QRect rect;  // in the dialog's coordinates
};

inline std::string Describe(const QWidget* w) {
    std::string text = w->metaObject()->className();
    QVariant id = w->property("controlId");
    if (id.isValid()) text += " " + std::to_string(id.toInt());
    QString caption;
    if (auto* l = qobject_cast<const QLabel*>(w)) caption = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w)) caption = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w)) caption = g->title();
    if (!caption.isEmpty()) text += " \"" + caption.left(40).toStdString() + "\"";
    return text;
}

// The controls a person sees: widgets of the kinds a dialog places, not
// the parts inside them (a combo's edit, a grid's scroll bars).
inline bool IsControl(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w);
}

inline void CollectControls(QWidget* root, QWidget* parent, std::vector<PlacedControl>* out) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(root)) continue;
        if (IsControl(w)) {
            // A check box or radio button shows (and takes clicks) only on its
            // box and caption; the rest of its rectangle is empty.
            QRect shown(QPoint(0, 0), w->size());
            if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
                auto* button = static_cast<QAbstractButton*>(w);
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                shown = button->style()->subElementRect(qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxClickRect
                                                                                   : QStyle::SE_RadioButtonClickRect,
                                                        &option, button);
            }
            out->push_back({w, shown.translated(w->mapTo(root, QPoint(0, 0)))});
            // A group box frames controls that are its children.
            if (qobject_cast<QGroupBox*>(w)) CollectControls(root, w, out);
            continue;
        }
        CollectControls(root, w, out);  // plain containers
    }
}

inline std::vector<PlacedControl> VisibleControls(QWidget* dialog) {
    std::vector<PlacedControl> controls;
    CollectControls(dialog, dialog, &controls);
    return controls;
}

inline bool IsFrame(const QWidget* w) {
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w)) return true;
    // A label without text drawn as a frame or rectangle.
    auto* l = qobject_cast<const QLabel*>(w);
    return l && l->text().isEmpty() && l->pixmap().isNull() && l->frameShape() != QFrame::NoFrame;
}

// The caption as drawn: a single '&' marks the mnemonic and takes no room.
inline QString DrawnText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

inline int TextWidth(const QFontMetrics& fm, const QString& text) {
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) width = std::max(width, fm.horizontalAdvance(line));
    return width;
}

// Pixels a text may lose before a person misses it: the edge of a glyph.
constexpr int kCutTolerance = 3;

// Faults of one control's own text.
inline void CheckText(const QWidget* w, std::vector<std::string>* faults) {
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->textFormat() == Qt::RichText || label->text().isEmpty()) return;
        const QString text = label->text();
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        if (label->wordWrap()) {
            QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
            if (need.height() > room.height() + 2 || need.width() > room.width())
                faults->push_back(Describe(w) + ": wrapped text needs " + std::to_string(need.height()) +
                                  " px, has " + std::to_string(room.height()));
            return;
        }
        const int need = TextWidth(fm, text);
        if (need > room.width())
            faults->push_back(Describe(w) + ": text is " + std::to_string(need) + " px wide, the label " +
                              std::to_string(room.width()));
        const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
        if (fm.height() * lines > room.height() + 2)
            faults->push_back(Describe(w) + ": text is " + std::to_string(fm.height() * lines) +
                              " px high, the label " + std::to_string(room.height()));
        return;
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QString text = DrawnText(button->text());
        if (text.isEmpty()) return;
        const int need = TextWidth(fm, text);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const QStyle::SubElement part = qobject_cast<const QCheckBox*>(w)      ? QStyle::SE_CheckBoxContents
                                        : qobject_cast<const QRadioButton*>(w) ? QStyle::SE_RadioButtonContents
                                                                               : QStyle::SE_PushButtonContents;
        const int room = button->style()->subElementRect(part, &option, button).width();
        if (need > room)
            faults->push_back(Describe(w) + ": text is " + std::to_string(need) + " px wide, the control has " +
                              std::to_string(room));
        const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
        if (fm.height() * lines > w->height() + 2)
            faults->push_back(Describe(w) + ": text is " + std::to_string(fm.height() * lines) +
                              " px high, the control " + std::to_string(w->height()));
        return;
    }
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        // Closed, a drop-down is one line high: its list opens below it.
        const int closed = combo->sizeHint().height();
        if (combo->height() > closed + closed / 4)
            faults->push_back(Describe(w) + ": a closed combo box " + std::to_string(combo->height()) +
                              " px high (one line is " + std::to_string(closed) + ")");
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.currentText = combo->currentText();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        if (field.height() < fm.height() - 2)
            faults->push_back(Describe(w) + ": its value has " + std::to_string(field.height()) +
                              " px, a line needs " + std::to_string(fm.height()));
        if (!combo->isEditable() && combo->count() > 0 && combo->currentIndex() < 0 && combo->placeholderText().isEmpty())
            faults->push_back(Describe(w) + ": has " + std::to_string(combo->count()) + " items and shows none");
        // Any item may be the one shown: the widest must fit the field.
        for (int i = 0; i < combo->count(); ++i) {
            const int need = fm.horizontalAdvance(combo->itemText(i));
            if (need > field.width() + kCutTolerance) {
                faults->push_back(Describe(w) + ": item \"" + combo->itemText(i).toStdString() + "\" needs " +
                                  std::to_string(need) + " px, its field has " + std::to_string(field.width()));
                break;
            }
        }
        return;
    }
}

// Faults of a grid: a caption or a cell's text wider than its column (a
// column cannot scroll within itself), and columns wider than the box
// without a scroll bar to reach them.
inline void CheckGrid(const QTableView* view, std::vector<std::string>* faults) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    QStyle* style = view->style();
    const QHeaderView* top = view->horizontalHeader();
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, top);
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    int columnsWidth = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (view->isColumnHidden(c)) continue;
        const int width = view->columnWidth(c);
        columnsWidth += width;
        if (width <= 0) continue;
        if (!top->isHidden()) {
            QFont font = top->font();
            const QVariant headerFont = model->headerData(c, Qt::Horizontal, Qt::FontRole);
            if (headerFont.isValid()) font = headerFont.value<QFont>();
            const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const int need = TextWidth(QFontMetrics(font), caption) + headerMargin;
            if (!caption.isEmpty() && need > width + kCutTolerance)
                faults->push_back(Describe(view) + ": caption \"" + caption.toStdString() + "\" needs " +
                                  std::to_string(need) + " px, its column has " + std::to_string(width));
        }
        for (int r = 0; r < model->rowCount(); ++r) {
            if (view->isRowHidden(r)) continue;
            const QModelIndex index = model->index(r, c);
            const QString text = model->data(index, Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty()) continue;
            QFont font = view->font();
            const QVariant cellFont = model->data(index, Qt::FontRole);
            if (cellFont.isValid()) font = cellFont.value<QFont>();
            const int need = TextWidth(QFontMetrics(font), text.trimmed()) + cellMargin;
            if (need > width + kCutTolerance) {
                faults->push_back(Describe(view) + ": cell " + std::to_string(r + 1) + "," + std::to_string(c + 1) +
                                  " \"" + text.trimmed().toStdString() + "\" needs " + std::to_string(need) +
                                  " px, its column has " + std::to_string(width));
                break;  // one cut cell tells of its column
            }
        }
    }
    const int room = view->viewport()->width();
    const bool scrolls = view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                         view->horizontalScrollBar()->maximum() > 0;
    if (columnsWidth > room + kCutTolerance && !scrolls)
        faults->push_back(Describe(view) + ": columns " + std::to_string(columnsWidth) + " px wide in a box of " +
                          std::to_string(room) + " px, without a horizontal scroll bar");
}

// Every fault of the dialog's layout, one line each (empty: none).
inline std::vector<std::string> LayoutFaults(QWidget* dialog) {
    std::vector<std::string> faults;
    const std::vector<PlacedControl> controls = VisibleControls(dialog);
    for (const PlacedControl& c : controls) {
        CheckText(c.widget, &faults);
        if (auto* grid = qobject_cast<const QTableView*>(c.widget)) CheckGrid(grid, &faults);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const PlacedControl& a = controls[i];
            const PlacedControl& b = controls[j];
            if (IsFrame(a.widget) || IsFrame(b.widget)) continue;
            const QRect both = a.rect.intersected(b.rect);
            // A pixel of rounding between neighbours is not an overlap.
            if (both.width() <= 1 || both.height() <= 1) continue;
            faults.push_back(Describe(a.widget) + " and " + Describe(b.widget) + " overlap by " +
                             std::to_string(both.width()) + "x" + std::to_string(both.height()) + " px");
        }
    }
    // A control that reaches beyond the dialog is cut off.
    const QRect inside = dialog->rect();
    for (const PlacedControl& c : controls) {
        if (!inside.contains(c.rect))
            faults.push_back(Describe(c.widget) + " reaches beyond the dialog's edge");
    }
    return faults;
}

}  // namespace qvguitest
