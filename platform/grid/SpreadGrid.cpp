#include "platform/grid/SpreadGrid.h"

#include "platform/grid/CellRule.h"
#include "platform/grid/SpreadGridModel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimeEdit>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qvgrid {

namespace {
const char* kDateFormat = "MM/dd/yyyy";
const char* kTimeFormat = "HH:mm:ss";
// The cell an editor edits, (column, row) from 1.
const char* kCellProperty = "qvgridCell";

// Asks the cell's rule about every text the editor would hold: a key that
// no further key could mend is refused (Invalid), a half-typed or
// out-of-range number is held but not taken (Intermediate).
class CellValidator : public QValidator {
public:
    CellValidator(const SS_CELLTYPE& type, QObject* parent) : QValidator(parent), type_(type) {}
    State validate(QString& input, int&) const override {
        switch (CheckCellText(type_, input).take) {
        case CellCheck::Taken: return Acceptable;
        case CellCheck::Unfinished: return Intermediate;
        default: return Invalid;
        }
    }
    const SS_CELLTYPE& Type() const { return type_; }

private:
    SS_CELLTYPE type_;
};

// The line an editor types into: the edit itself or an editable list's.
QLineEdit* LineOf(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->lineEdit();
    return nullptr;
}

const CellValidator* ValidatorOf(QWidget* editor) {
    QLineEdit* line = LineOf(editor);
    return line ? dynamic_cast<const CellValidator*>(line->validator()) : nullptr;
}

// The editor's text with `typed` put in at the cursor (over the selection).
QString WithTyped(const QLineEdit* line, const QString& typed) {
    QString text = line->text();
    if (line->hasSelectedText())
        text.replace(line->selectionStart(), line->selectedText().size(), typed);
    else
        text.insert(line->cursorPosition(), typed);
    return text;
}
}  // namespace

// Draws and edits each cell by its cell type.
class SpreadGridDelegate : public QStyledItemDelegate {
public:
    explicit SpreadGridDelegate(CSpreadGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // The grid going away: editors still open are torn down after the grid
    // itself is gone, and what they tell then must not reach it.
    void Detach() { grid_ = nullptr; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const SS_CELLTYPE& ct = grid_->Sheet()->TypeAt(index.column() + 1, index.row() + 1);
        switch (ct.Type) {
        case SS_TYPE_EDIT: {
            auto* e = new QLineEdit(parent);
            e->setFrame(false);
            // No maximum length of the line's own: it would drop the keys
            // past it without a word. The cell's rule refuses them instead.
            e->setMaxLength(32767);
            Guard(e, index, ct);
            if (ct.EditCase != SS_CASE_NOCASE) {
                bool upper = ct.EditCase == SS_CASE_UPPER;
                QObject::connect(e, &QLineEdit::textEdited, e, [e, upper](const QString& t) {
                    int pos = e->cursorPosition();
                    e->setText(upper ? t.toUpper() : t.toLower());
                    e->setCursorPosition(pos);
                });
            }
            e->setAlignment(Qt::Alignment(HAlignOf(ct)));
            return e;
        }
        case SS_TYPE_NUMBER: {
            auto* e = new QLineEdit(parent);
            e->setFrame(false);
            Guard(e, index, ct);
            e->setAlignment(Qt::Alignment(HAlignOf(ct)));
            return e;
        }
        case SS_TYPE_DATE: {
            auto* e = new QDateEdit(parent);
            e->setDisplayFormat(QString::fromLatin1(kDateFormat));
            return e;
        }
        case SS_TYPE_TIME: {
            auto* e = new QTimeEdit(parent);
            e->setDisplayFormat(QString::fromLatin1(kTimeFormat));
            return e;
        }
        case SS_TYPE_COMBOBOX: {
            auto* e = new QComboBox(parent);
            bool editable = (ct.Style & SSS_COMBO_EDITABLE) != 0;
            e->setEditable(editable);
            for (const auto& item : SplitList(ct.Text)) e->addItem(ToQString(item));
            e->setMaxVisibleItems(std::max<int>(1, ct.ListRows));
            if (editable) Guard(e, index, ct);
            QPersistentModelIndex where(index);
            QObject::connect(e, &QComboBox::activated, e, [this, e, where](int) {
                auto* self = const_cast<SpreadGridDelegate*>(this);
                emit self->commitData(e);
                grid_->NotifyComboChoice(where);
            });
            return e;
        }
        default:
            return nullptr;
        }
        Q_UNUSED(option);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The cell's own text goes in as the program put it there, whatever
        // the rule says of it: no refusal is told for it.
        const QScopedValueRollback<bool> filling(fillingEditor_, true);
        QString text = ToQString(grid_->Sheet()->Text(index.column() + 1, index.row() + 1));
        if (auto* e = qobject_cast<QComboBox*>(editor)) {
            int i = e->findText(text);
            if (i >= 0) e->setCurrentIndex(i);
            else if (e->isEditable()) e->setEditText(text);
            else e->setCurrentIndex(-1);
            // What is typed replaces the cell's text, as in an edit cell
            // (the view selects the text of a plain line edit only).
            if (e->isEditable()) e->lineEdit()->selectAll();
        } else if (auto* d = qobject_cast<QDateEdit*>(editor)) {
            QDate date = QDate::fromString(text, QString::fromLatin1(kDateFormat));
            d->setDate(date.isValid() ? date : QDate::currentDate());
        } else if (auto* t = qobject_cast<QTimeEdit*>(editor)) {
            QTime time = QTime::fromString(text, QString::fromLatin1(kTimeFormat));
            t->setTime(time.isValid() ? time : QTime(0, 0));
        } else if (auto* l = qobject_cast<QLineEdit*>(editor)) {
            l->setText(text);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        QString text;
        if (auto* e = qobject_cast<QComboBox*>(editor)) {
            text = e->isEditable() || e->currentIndex() >= 0 ? e->currentText() : QString();
        } else if (auto* d = qobject_cast<QDateEdit*>(editor)) {
            text = d->date().toString(QString::fromLatin1(kDateFormat));
        } else if (auto* t = qobject_cast<QTimeEdit*>(editor)) {
            text = t->time().toString(QString::fromLatin1(kTimeFormat));
        } else if (auto* l = qobject_cast<QLineEdit*>(editor)) {
            text = l->text();
        }
        // A text the cell does not take (a number outside its range, or
        // half typed) never reaches it: the editor keeps it open until it is
        // mended, and the cell keeps its value.
        if (Unaccepted(editor)) return;
        model->setData(index, text, Qt::EditRole);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        int col = index.column() + 1, row = index.row() + 1;
        const SpreadGridModel* sheet = grid_->Sheet();
        const SS_CELLTYPE& ct = sheet->TypeAt(col, row);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        if (ct.Type == SS_TYPE_BUTTON) {
            QVariant bg = index.data(Qt::BackgroundRole);
            if (bg.isValid()) p->fillRect(option.rect, bg.value<QColor>());
            QStyleOptionButton b;
            b.rect = option.rect.adjusted(1, 1, -1, -1);
            b.text = ToQString(ct.Text);
            b.state = QStyle::State_Raised;
            if (!(sheet->Protect() && sheet->LockAt(col, row))) b.state |= QStyle::State_Enabled;
            b.fontMetrics = option.fontMetrics;
            b.palette = option.palette;
            style->drawControl(QStyle::CE_PushButton, &b, p, w);
        } else if (ct.Type == SS_TYPE_CHECKBOX) {
            QStyleOptionViewItem o = option;
            initStyleOption(&o, index);
            o.features |= QStyleOptionViewItem::HasCheckIndicator;
            o.checkState = sheet->Text(col, row) == "1" ? Qt::Checked : Qt::Unchecked;
            style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        } else {
            QStyledItemDelegate::paint(p, option, index);
        }
        unsigned short type = 0, lineStyle = 0;
        SSCOLORREF colour = 0;
        sheet->BorderAt(col, row, &type, &lineStyle, &colour);
        if (type && lineStyle != SS_BORDERSTYLE_NONE) {
            Qt::PenStyle ps = lineStyle == SS_BORDERSTYLE_DASH  ? Qt::DashLine
                              : lineStyle == SS_BORDERSTYLE_DOT ? Qt::DotLine
                                                                 : Qt::SolidLine;
            p->save();
            p->setPen(QPen(ToQColor(colour), 1, ps));
            QRect r = option.rect.adjusted(0, 0, -1, -1);
            if (type & SS_BORDER_LEFT) p->drawLine(r.topLeft(), r.bottomLeft());
            if (type & SS_BORDER_RIGHT) p->drawLine(r.topRight(), r.bottomRight());
            if (type & SS_BORDER_TOP) p->drawLine(r.topLeft(), r.topRight());
            if (type & SS_BORDER_BOTTOM) p->drawLine(r.bottomLeft(), r.bottomRight());
            p->restore();
        }
    }

public:
    // An editor whose text its cell does not take as it stands. The cell's
    // own text, as the program put it there, is taken back unchanged.
    bool Unaccepted(QWidget* editor) const {
        if (!grid_) return false;
        const CellValidator* validator = ValidatorOf(editor);
        QLineEdit* line = LineOf(editor);
        if (!validator || !line || line->text().isEmpty()) return false;
        if (CheckCellText(validator->Type(), line->text()).take == CellCheck::Taken) return false;
        const QPoint cell = editor->property(kCellProperty).toPoint();
        return FromQString(line->text()) != grid_->Sheet()->Text(cell.x(), cell.y());
    }
    // Whether the cell's editor holds a text the cell does not take; if so
    // the refusal is told and the cursor stays: true.
    bool RefuseToLeave(QWidget* editor) const {
        if (!Unaccepted(editor)) return false;
        const QString text = LineOf(editor)->text();
        Refuse(editor, text, CheckCellText(ValidatorOf(editor)->Type(), text));
        return true;
    }

protected:
    // Keys that end editing still reach the dialog's key-down hook. Keys the
    // editor does not take (arrows in an edit cell) go on to the grid, which
    // reports them itself.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (!grid_) return QStyledItemDelegate::eventFilter(object, event);
        // An editor that holds what its cell does not take stays open when
        // the focus goes (to the refusal's own message, another program, or
        // a click the guard below turns back), so nothing typed is lost.
        if (event->type() == QEvent::FocusOut && editor && (grid_->Reporting() || Unaccepted(editor)))
            return true;
        if (event->type() == QEvent::KeyPress && editor) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const bool keypad = (ke->modifiers() & Qt::KeypadModifier) != 0;
            // A key (or a paste) that would take the cell past its width, its
            // decimals or its range's digits is refused where it is typed.
            if (RefuseKey(editor, ke)) return true;
            // A number the cell refuses (half typed, or outside its range)
            // keeps its cell: no key that leaves the cell takes the cursor
            // elsewhere until it is mended or Escape gives the old value back.
            if (LeavingKey(ke->key()) && RefuseToLeave(editor)) return true;
            switch (ke->key()) {
            case Qt::Key_Return: case Qt::Key_Enter:
                // The cell is committed and its editor closed before the key
                // is reported: the hook may move the cursor, and a commit
                // left queued would then reach an editor that is gone. The
                // key stays in the grid; it never presses a dialog button.
                emit const_cast<SpreadGridDelegate*>(this)->commitData(editor);
                emit const_cast<SpreadGridDelegate*>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
                grid_->NotifyKey(ke->key(), ke->modifiers(), keypad);
                return true;
            case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Escape:
                grid_->NotifyKey(ke->key(), ke->modifiers(), keypad);
                break;
            default:
                break;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Turns back a click or a shortcut elsewhere in the editor's window
    // while the editor holds what its cell does not take: the click would
    // close the editor and lose the text, or press a button that reads the
    // grid without it.
    class LeaveGuard : public QObject {
    public:
        LeaveGuard(QWidget* editor, const SpreadGridDelegate* delegate)
            : QObject(editor), editor_(editor), delegate_(delegate) {
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* object, QEvent* event) override {
            const QEvent::Type type = event->type();
            if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::Shortcut)
                return false;
            auto* widget = qobject_cast<QWidget*>(object);
            if (!widget || !editor_ || widget == editor_ || editor_->isAncestorOf(widget)) return false;
            if (widget->window() != editor_->window() || !delegate_->Unaccepted(editor_)) return false;
            // Told once the press is over: a message box opened in the middle
            // of a press would leave the mouse to it.
            if (!told_) {
                told_ = true;
                QTimer::singleShot(0, editor_, [this] {
                    told_ = false;
                    if (editor_) delegate_->RefuseToLeave(editor_);
                });
            }
            return true;
        }

    private:
        QPointer<QWidget> editor_;
        const SpreadGridDelegate* delegate_;
        bool told_ = false;
    };

    // The editor's cell, its rule on every text and its guard.
    void Guard(QWidget* editor, const QModelIndex& index, const SS_CELLTYPE& ct) const {
        editor->setProperty(kCellProperty, QPoint(index.column() + 1, index.row() + 1));
        QLineEdit* line = LineOf(editor);
        if (!line) return;
        line->setValidator(new CellValidator(ct, line));
        // What the keys below do not see (a paste from the line's own menu)
        // is refused by the line itself: said here.
        QPointer<QWidget> cell(editor);
        QObject::connect(line, &QLineEdit::inputRejected, line, [this, cell, ct] {
            if (cell && !fillingEditor_) Refuse(cell, QString(), CellCheck{CellCheck::Refused, CellRuleText(ct)});
        });
        new LeaveGuard(editor, this);
    }

    void Refuse(QWidget* editor, const QString& text, const CellCheck& check) const {
        const QPoint cell = editor->property(kCellProperty).toPoint();
        QPointer<QWidget> keep(editor);
        grid_->ReportRefusal(cell.x(), cell.y(), RefusalMessage(grid_->Sheet()->Text(cell.x(), 0), 0, text, check));
        if (keep) keep->setFocus();
    }

    bool RefuseKey(QWidget* editor, QKeyEvent* ke) const {
        const CellValidator* validator = ValidatorOf(editor);
        QLineEdit* line = LineOf(editor);
        if (!validator || !line) return false;
        QString typed;
        if (ke->matches(QKeySequence::Paste)) {
            typed = QGuiApplication::clipboard()->text();
        } else if (!(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                   !ke->text().isEmpty() && ke->text().at(0).isPrint()) {
            typed = ke->text();
        }
        if (typed.isEmpty()) return false;
        const QString text = WithTyped(line, typed);
        const CellCheck check = CheckCellText(validator->Type(), text);
        if (check.take != CellCheck::Refused) return false;
        Refuse(editor, text, check);
        return true;
    }

    static bool LeavingKey(int key) {
        switch (key) {
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab:
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }
    CSpreadGrid* grid_;
    mutable bool fillingEditor_ = false;
};

// The columns that do not scroll: a second view over the same model and
// selection, laid over the left edge of the grid.
class FrozenColumnsView : public QTableView {
public:
    explicit FrozenColumnsView(CSpreadGrid* grid) : QTableView(grid), grid_(grid) {}

    // The grid keeps the keyboard focus; editing a frozen cell is handed here
    // so that the editor opens above the frozen columns, not under them.
    bool StartEdit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
        return edit(index, trigger, event);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QModelIndex idx = indexAt(event->position().toPoint());
        if (idx.isValid() && event->button() == Qt::LeftButton && !grid_->MayLeaveTo(idx)) {
            event->accept();
            return;
        }
        QTableView::mousePressEvent(event);
        if (idx.isValid() && event->button() == Qt::LeftButton && currentIndex() == idx)
            grid_->PressCell(idx);
    }
    // Moves are the grid's: this view hides the columns that scroll.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        return grid_->MoveCursor(action, modifiers);
    }
    // Only keys an editor of a frozen cell did not take arrive here.
    void keyPressEvent(QKeyEvent* event) override {
        // A key the key hook used to move the cursor goes no further.
        if (!grid_->NotifyKeyLeavesCursor(event)) QTableView::keyPressEvent(event);
        event->accept();   // never again to the grid below
    }
    // The keyboard belongs to the grid (a closed editor hands the focus back here).
    void focusInEvent(QFocusEvent*) override { grid_->setFocus(); }
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        // A Tab out of the last frozen column goes on editing in the grid.
        if (index.isValid() && index.column() >= grid_->FrozenCols())
            return grid_->StartEdit(index, trigger, event);
        bool started = QTableView::edit(index, trigger, event);
        if (started && state() == EditingState) grid_->NoteEditStarted(index);
        return started;
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        bool hadFocus = editor && editor->hasFocus();
        grid_->NoteEditEnding();
        QTableView::closeEditor(editor, hint);
        QWidget* now = QApplication::focusWidget();
        if (hadFocus && (!now || now == this)) grid_->setFocus();
    }

private:
    CSpreadGrid* grid_;
};

}  // namespace qvgrid

using qvgrid::SpreadGridModel;

CSpreadGrid::CSpreadGrid(QWidget* parent) : QTableView(parent) {
    sheet_ = new SpreadGridModel(this);
    // The sheet's font description says 12 pixels; the view shows just that.
    QFont base = font();
    base.setPixelSize(12);
    setFont(base);
    sheet_->SetBaseFont(base);
    setModel(sheet_);
    delegate_ = new qvgrid::SpreadGridDelegate(this);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setTabKeyNavigation(true);
    // Uniform fixed rows keep half a million rows cheap: nothing is measured.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(HeightToPixels(15));
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(WidthToPixels(9));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);

    for (short o : {SSB_PROTECT, SSB_ALLOWCOLRESIZE, SSB_SHOWCOLHEADERS, SSB_SHOWROWHEADERS,
                    SSB_GRIDLINES, SSB_HORZSCROLLBAR, SSB_VERTSCROLLBAR, SSB_REDRAW, SSB_PRINTCOLHEADERS})
        options_[o] = true;

    sheet_->onUserChange = [this](int col, int row) {
        editChanged_ = true;
        if (notify_) notify_->DataChange(this, col, row);
    };
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (notify_) notify_->Click(this, i.column() + 1, i.row() + 1);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (notify_) notify_->DblClick(this, i.column() + 1, i.row() + 1);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        if (notify_) notify_->Click(this, s + 1, 0);
    });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        if (notify_) notify_->Click(this, 0, s + 1);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int s, int, int size) {
        if (frozen_ && s < frozenCols_) {
            frozen_->setColumnWidth(s, size);
            UpdateFrozenGeometry();
        }
    });
    setCurrentIndex(sheet_->index(0, 0));
}

CSpreadGrid::~CSpreadGrid() {
    // The views' own teardown closes open editors and moves the focus; by
    // then only the QWidget of this grid is left, so nothing may call back
    // into it. The frozen view goes first, while the grid is whole.
    for (QObject* child : children())
        if (auto* d = dynamic_cast<qvgrid::SpreadGridDelegate*>(child)) d->Detach();
    delete frozen_;
    frozen_ = nullptr;
}

bool CSpreadGrid::Option(short option) const {
    return option >= 0 && option < 16 && options_[option];
}

void CSpreadGrid::SetOption(short option, bool value) {
    if (option < 0 || option >= 16) return;
    options_[option] = value;
    switch (option) {
    case SSB_PROTECT:
        sheet_->SetProtect(value);
        break;
    case SSB_ALLOWCOLRESIZE:
        horizontalHeader()->setSectionResizeMode(value ? QHeaderView::Interactive : QHeaderView::Fixed);
        break;
    case SSB_ALLOWROWRESIZE:
        verticalHeader()->setSectionResizeMode(value ? QHeaderView::Interactive : QHeaderView::Fixed);
        break;
    case SSB_SHOWCOLHEADERS:
        horizontalHeader()->setVisible(value);
        if (frozen_) frozen_->horizontalHeader()->setVisible(value);
        break;
    case SSB_SHOWROWHEADERS:
        verticalHeader()->setVisible(value);
        break;
    case SSB_GRIDLINES:
        setShowGrid(value);
        if (frozen_) frozen_->setShowGrid(value);
        break;
    case SSB_HORZSCROLLBAR:
        setHorizontalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        break;
    case SSB_VERTSCROLLBAR:
        setVerticalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        break;
    case SSB_REDRAW:
        sheet_->SetRedraw(value);
        break;
    default:
        break;
    }
    UpdateFrozenGeometry();
}

int CSpreadGrid::WidthToPixels(double width) {
    return std::max(0, static_cast<int>(std::lround(width * 8.0)));
}
double CSpreadGrid::PixelsToWidth(int px) { return px / 8.0; }
int CSpreadGrid::HeightToPixels(double height) {
    return std::max(0, static_cast<int>(std::lround(height * 4.0 / 3.0)));
}
double CSpreadGrid::PixelsToHeight(int px) { return px * 0.75; }

double CSpreadGrid::SizeInUnits(bool column, int index, int px) const {
    const auto& sizes = column ? widths_ : heights_;
    auto it = sizes.find(index);
    if (it != sizes.end() && (column ? WidthToPixels(it->second) : HeightToPixels(it->second)) == px)
        return it->second;
    return column ? PixelsToWidth(px) : PixelsToHeight(px);
}

void CSpreadGrid::SetRowHeightPx(int row, int px) {
    if (row == -1) {
        verticalHeader()->setDefaultSectionSize(px);
        if (frozen_) frozen_->verticalHeader()->setDefaultSectionSize(px);
    } else if (row == 0) {
        horizontalHeader()->setFixedHeight(px);
        if (frozen_) frozen_->horizontalHeader()->setFixedHeight(px);
    } else if (row <= sheet_->MaxRows()) {
        verticalHeader()->resizeSection(row - 1, px);
        if (frozen_) frozen_->verticalHeader()->resizeSection(row - 1, px);
    }
    UpdateFrozenGeometry();
}

void CSpreadGrid::SetColHiddenAt(int col, bool hidden) {
    setColumnHidden(col - 1, hidden);
    if (frozen_ && col - 1 < frozenCols_) frozen_->setColumnHidden(col - 1, hidden);
    UpdateFrozenGeometry();
}

void CSpreadGrid::SetRowHiddenAt(int row, bool hidden) {
    setRowHidden(row - 1, hidden);
    if (frozen_) frozen_->setRowHidden(row - 1, hidden);
}

void CSpreadGrid::SetFreeze(int cols, int rows) {
    frozenCols_ = std::clamp(cols, 0, sheet_->MaxCols());
    frozenRows_ = std::max(0, rows);
    UpdateFrozen();
}

void CSpreadGrid::UpdateFrozen() {
    if (frozenCols_ <= 0) {
        if (frozen_) frozen_->hide();
        return;
    }
    if (!frozen_) {
        frozen_ = new qvgrid::FrozenColumnsView(this);
        frozen_->setModel(sheet_);
        // A delegate of its own: a delegate's editor signals go to every view it serves.
        frozen_->setItemDelegate(new qvgrid::SpreadGridDelegate(this));
        frozen_->setSelectionModel(selectionModel());
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->verticalHeader()->hide();
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->verticalHeader()->setMinimumSectionSize(1);
        frozen_->horizontalHeader()->setMinimumSectionSize(0);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setEditTriggers(editTriggers());
        frozen_->setWordWrap(false);
        viewport()->stackUnder(frozen_);
        connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged,
                verticalScrollBar(), &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged,
                frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
        connect(frozen_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
            if (notify_) notify_->Click(this, i.column() + 1, i.row() + 1);
        });
        connect(frozen_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
            if (notify_) notify_->DblClick(this, i.column() + 1, i.row() + 1);
        });
    }
    QHeaderView* vh = verticalHeader();
    frozen_->verticalHeader()->setDefaultSectionSize(vh->defaultSectionSize());
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // Whether the headers are shown, not whether the grid is on screen yet:
    // a grid frozen by its layout file before its dialog opens keeps a header
    // row above its frozen cells, or they would sit one row too high.
    frozen_->horizontalHeader()->setVisible(!horizontalHeader()->isHidden());
    frozen_->setShowGrid(showGrid());
    for (int c = 0; c < sheet_->MaxCols(); ++c) {
        frozen_->setColumnHidden(c, c >= frozenCols_ || isColumnHidden(c));
        if (c < frozenCols_) frozen_->setColumnWidth(c, columnWidth(c));
    }
    // Rows sized or hidden one by one before freezing.
    for (int r = 0; r < sheet_->MaxRows(); ++r) {
        if (vh->isSectionHidden(r)) frozen_->setRowHidden(r, true);
        else if (vh->sectionSize(r) != vh->defaultSectionSize())
            frozen_->verticalHeader()->resizeSection(r, vh->sectionSize(r));
    }
    frozen_->show();
    UpdateFrozenGeometry();
}

void CSpreadGrid::UpdateFrozenGeometry() {
    if (!frozen_ || frozenCols_ <= 0) return;
    int w = 0;
    for (int c = 0; c < frozenCols_; ++c) w += isColumnHidden(c) ? 0 : columnWidth(c);
    int headerH = !horizontalHeader()->isHidden() ? horizontalHeader()->height() : 0;
    frozen_->horizontalHeader()->setFixedHeight(std::max(0, horizontalHeader()->height()));
    int x = (!verticalHeader()->isHidden() ? verticalHeader()->width() : 0) + frameWidth();
    frozen_->setGeometry(x, frameWidth(), w, viewport()->height() + headerH);
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void CSpreadGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    FitColumnsToText();
}

// Layout files size their columns for the fonts of the program they came
// from: a column narrower than its text here shows a cut caption or value,
// and a cut number reads as another number.
void CSpreadGrid::FitColumnsToText() {
    QHeaderView* header = horizontalHeader();
    const int headerMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const auto widest = [](const QFontMetrics& fm, const QString& text) {
        int width = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) width = std::max(width, fm.horizontalAdvance(line));
        return width;
    };
    const int rows = std::min(sheet_->rowCount(), kFitRows);
    bool widened = false;
    for (int c = 0; c < sheet_->columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        int need = 0;
        if (!header->isHidden()) {
            const QString caption = sheet_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const QVariant font = sheet_->headerData(c, Qt::Horizontal, Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : header->font());
            if (!caption.isEmpty()) need = widest(fm, caption) + headerMargin;
        }
        for (int r = 0; r < rows; ++r) {
            if (isRowHidden(r)) continue;
            const QModelIndex index = sheet_->index(r, c);
            const QString text = sheet_->data(index, Qt::DisplayRole).toString().trimmed();
            if (text.isEmpty()) continue;
            const QVariant font = sheet_->data(index, Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : this->font());
            need = std::max(need, widest(fm, text) + cellMargin);
        }
        if (need > columnWidth(c)) {
            setColumnWidth(c, need);
            widened = true;
        }
    }
    if (widened && frozen_) {
        for (int c = 0; c < frozenCols_; ++c) frozen_->setColumnWidth(c, columnWidth(c));
        UpdateFrozenGeometry();
    }
}

void CSpreadGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    UpdateFrozenGeometry();
}

void CSpreadGrid::updateGeometries() {
    QTableView::updateGeometries();
    UpdateFrozenGeometry();
}

void CSpreadGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!frozen_ || frozenCols_ <= 0 || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    int h = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < frozenCols_) {
        horizontalScrollBar()->setValue(h);
        return;
    }
    // A cell hidden under the frozen columns is brought out to their right.
    int frozenW = frozen_->width();
    QRect r = visualRect(index);
    if (r.left() < frozenW) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (frozenW - r.left()));
}

void CSpreadGrid::TopLeftCell(int* col, int* row) const {
    const int x = frozen_ && frozenCols_ > 0 ? frozen_->width() + 1 : 1;
    const int c = columnAt(x);
    const int r = rowAt(1);
    *col = c < 0 ? 1 : c + 1;
    *row = r < 0 ? 1 : r + 1;
}

void CSpreadGrid::scrollContentsBy(int dx, int dy) {
    // The cell that was top-left before this scroll is what the grid's
    // top-left-change handlers ask for.
    prevTopCol_ = lastTopCol_;
    prevTopRow_ = lastTopRow_;
    QTableView::scrollContentsBy(dx, dy);
    TopLeftCell(&lastTopCol_, &lastTopRow_);
}

void CSpreadGrid::SetActiveCellQuietly(int col, int row) {
    QModelIndex idx = sheet_->index(row - 1, col - 1);
    if (!idx.isValid()) return;
    ++quietMoves_;
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    scrollTo(idx);
}

bool CSpreadGrid::MayLeaveTo(const QModelIndex& to) {
    QModelIndex cur = currentIndex();
    if (!notify_ || inLeaveCell_ || !cur.isValid() || !to.isValid() || to == cur) return true;
    inLeaveCell_ = true;
    unsigned moves = quietMoves_;
    bool refuse = notify_->LeaveCell(this, cur.column() + 1, cur.row() + 1, to.column() + 1,
                                     to.row() + 1);
    inLeaveCell_ = false;
    if (quietMoves_ != moves) return false;   // the hook placed the cursor itself
    return !refuse;
}

void CSpreadGrid::PressCell(const QModelIndex& index) {
    int col = index.column() + 1, row = index.row() + 1;
    const SS_CELLTYPE& ct = sheet_->TypeAt(col, row);
    if (ct.Type != SS_TYPE_BUTTON && ct.Type != SS_TYPE_CHECKBOX) return;
    if (sheet_->Protect() && sheet_->LockAt(col, row)) return;
    if (ct.Type == SS_TYPE_CHECKBOX) {
        sheet_->SetText(col, row, sheet_->Text(col, row) == "1" ? "0" : "1");
        sheet_->Changed({col, col, false}, {row, row, false});
        if (notify_) notify_->DataChange(this, col, row);
    }
    if (notify_) notify_->ButtonClicked(this, col, row);
}

void CSpreadGrid::NotifyKey(int qtKey, Qt::KeyboardModifiers mods, bool keypad) {
    if (!notify_) return;
    int vk = VirtualKeyOf(qtKey, keypad);
    if (!vk) return;
    int shift = ((mods & Qt::ShiftModifier) ? 1 : 0) | ((mods & Qt::ControlModifier) ? 2 : 0) |
                ((mods & Qt::AltModifier) ? 4 : 0);
    notify_->KeyDown(this, vk, shift);
}

void CSpreadGrid::NotifyComboChoice(const QModelIndex& index) {
    if (notify_ && index.isValid()) notify_->ComboSelChange(this, index.column() + 1, index.row() + 1);
}

int CSpreadGrid::VirtualKeyOf(int key, bool keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 96 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return keypad ? 106 : 0;
    case Qt::Key_Plus: return keypad ? 107 : 0;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 191;
    case Qt::Key_Comma: return 188;
    default: return 0;
    }
}

QModelIndex CSpreadGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    QModelIndex cur = currentIndex();
    QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!next.isValid() || !cur.isValid() || next == cur) return next;
    if (!MayLeaveTo(next)) return currentIndex();
    return next;
}

void CSpreadGrid::mousePressEvent(QMouseEvent* event) {
    QModelIndex idx = indexAt(event->position().toPoint());
    bool left = event->button() == Qt::LeftButton;
    if (idx.isValid() && left && !MayLeaveTo(idx)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    if (idx.isValid() && left && currentIndex() == idx) PressCell(idx);
}

bool CSpreadGrid::NotifyKeyLeavesCursor(QKeyEvent* event) {
    const unsigned moves = quietMoves_;
    NotifyKey(event->key(), event->modifiers(), (event->modifiers() & Qt::KeypadModifier) != 0);
    return quietMoves_ == moves;
}

void CSpreadGrid::keyPressEvent(QKeyEvent* event) {
    // The clipboard keys of cells (an open editor takes its own).
    if (state() != EditingState) {
        if (event->matches(QKeySequence::Copy)) {
            CopySelection();
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Cut)) {
            CutSelection();
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            PasteClipboard();
            event->accept();
            return;
        }
    }
    // A key the key hook used to move the cursor (a product digit that
    // moves on past the product name) is not typed again into the cell it
    // moved to, nor does it move the cursor once more.
    if (!NotifyKeyLeavesCursor(event) && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Enter belongs to the grid (its key hook moves the cursor); it does not
    // fall through to the dialog's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (state() != EditingState && currentIndex().isValid()) {
            emit activated(currentIndex());
            // A grid without a key hook moves on to the next row, as a
            // spreadsheet does; a hooked grid's hook decides the move.
            const QModelIndex cur = currentIndex();
            if (!notify_ && cur.row() + 1 < model()->rowCount()) {
                const QModelIndex below = model()->index(cur.row() + 1, cur.column());
                if (MayLeaveTo(below)) selectionModel()->setCurrentIndex(below, QItemSelectionModel::ClearAndSelect);
            }
        }
        event->accept();
        return;
    }
    // Delete outside editing empties the selected cells a user can type in
    // (hidden ones of a selected row too), each as if emptied by hand.
    if (event->key() == Qt::Key_Delete && !(event->modifiers() & ~Qt::KeypadModifier) && state() != EditingState) {
        ClearSelectedCells();
        event->accept();
        return;
    }
    // Backspace and Ctrl+A on a cell not yet in editing open its editor with
    // the text selected; Backspace then clears it.
    const bool backspace = event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::KeypadModifier);
    if ((backspace || event->matches(QKeySequence::SelectAll)) && state() != EditingState &&
        currentIndex().isValid() && edit(currentIndex(), EditKeyPressed, event)) {
        if (backspace && QApplication::focusWidget()) {
            QKeyEvent again(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, event->text());
            QApplication::sendEvent(QApplication::focusWidget(), &again);
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && state() != EditingState && currentIndex().isValid()) {
        const SS_CELLTYPE& ct = sheet_->TypeAt(currentIndex().column() + 1, currentIndex().row() + 1);
        if (ct.Type == SS_TYPE_BUTTON || ct.Type == SS_TYPE_CHECKBOX) {
            PressCell(currentIndex());
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

namespace {
SSRefusalReporter& Reporter() {
    static SSRefusalReporter reporter;
    return reporter;
}
}  // namespace

void CSpreadGrid::ReportRefusal(int col, int row, const std::string& message) {
    ++reporting_;
    if (Reporter()) {
        Reporter()(this, col, row, message);
    } else {
        QApplication::beep();
        const QRect cell = visualRect(sheet_->index(row - 1, col - 1));
        QToolTip::showText(viewport()->mapToGlobal(cell.bottomLeft()), qvgrid::ToQString(message), this);
    }
    --reporting_;
}

void CSpreadGrid::SelectedBlock(std::vector<int>& cols, std::vector<int>& rows) const {
    cols.clear();
    rows.clear();
    const QItemSelection selection = selectionModel()->selection();
    int top = 0, left = 0, bottom = -1, right = -1;
    if (selection.isEmpty()) {
        const QModelIndex cur = currentIndex();
        if (!cur.isValid()) return;
        top = bottom = cur.row();
        left = right = cur.column();
    } else {
        top = left = std::numeric_limits<int>::max();
        for (const QItemSelectionRange& range : selection) {
            top = std::min(top, range.top());
            left = std::min(left, range.left());
            bottom = std::max(bottom, range.bottom());
            right = std::max(right, range.right());
        }
    }
    for (int c = left; c <= right; ++c)
        if (!isColumnHidden(c)) cols.push_back(c + 1);
    for (int r = top; r <= bottom; ++r)
        if (!isRowHidden(r)) rows.push_back(r + 1);
}

bool CSpreadGrid::CopySelection() {
    std::vector<int> cols, rows;
    SelectedBlock(cols, rows);
    if (cols.empty() || rows.empty()) return false;
    // Whole columns end with the last row that holds data.
    const int last = std::max(sheet_->LastDataRow(), rows.front());
    while (rows.size() > 1 && rows.back() > last) rows.pop_back();
    QString text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) text += QLatin1Char('\n');
        for (std::size_t j = 0; j < cols.size(); ++j) {
            if (j > 0) text += QLatin1Char('\t');
            QString cell = qvgrid::ToQString(sheet_->Text(cols[j], rows[i]));
            cell.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            text += cell;
        }
    }
    QGuiApplication::clipboard()->setText(text);
    return true;
}

bool CSpreadGrid::CutSelection() {
    if (!CopySelection()) return false;
    // Only what was copied is emptied: hidden cells keep their values.
    std::vector<int> cols, rows;
    SelectedBlock(cols, rows);
    for (int r : rows) {
        for (int c : cols) {
            const SS_CELLTYPE& type = sheet_->TypeAt(c, r);
            if (!sheet_->Editable(c, r) || (type.Type == SS_TYPE_COMBOBOX && (type.Style & SSS_COMBO_EDITABLE) == 0))
                continue;
            sheet_->setData(sheet_->index(r - 1, c - 1), QString(), Qt::EditRole);
        }
    }
    return true;
}

bool CSpreadGrid::PasteClipboard() {
    QString text = QGuiApplication::clipboard()->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    std::vector<int> cols, rows;
    SelectedBlock(cols, rows);
    if (text.isEmpty() || cols.empty() || rows.empty()) return false;
    std::vector<QStringList> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.split(QLatin1Char('\t')));

    struct Put {
        int col, row;
        QString text;
    };
    std::vector<Put> puts;
    const auto refuse = [this](int col, int row, const std::string& why) {
        ReportRefusal(col, row, why + " Nothing is pasted.");
        return false;
    };
    if (lines.size() == 1 && lines[0].size() == 1 && (cols.size() > 1 || rows.size() > 1)) {
        // One value fills the selected block.
        for (int r : rows)
            for (int c : cols) puts.push_back({c, r, lines[0][0]});
    } else {
        // The shown columns and rows from the block's top-left cell on.
        std::size_t width = 0;
        for (const QStringList& line : lines) width = std::max<std::size_t>(width, static_cast<std::size_t>(line.size()));
        std::vector<int> toCols, toRows;
        for (int c = cols.front(); c <= sheet_->MaxCols() && toCols.size() < width; ++c)
            if (!isColumnHidden(c - 1)) toCols.push_back(c);
        for (int r = rows.front(); r <= sheet_->MaxRows() && toRows.size() < lines.size(); ++r)
            if (!isRowHidden(r - 1)) toRows.push_back(r);
        if (toCols.size() < width || toRows.size() < lines.size())
            return refuse(cols.front(), rows.front(), "The copied cells reach past the grid's last column or row.");
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t j = 0; j < static_cast<std::size_t>(lines[i].size()); ++j)
                puts.push_back({toCols[j], toRows[i], lines[i][static_cast<qsizetype>(j)]});
    }
    // Every value is checked before any cell changes: a paste goes in whole.
    for (Put& put : puts) {
        const std::string caption = sheet_->Text(put.col, 0);
        const SS_CELLTYPE& type = sheet_->TypeAt(put.col, put.row);
        if (!sheet_->Editable(put.col, put.row)) {
            const qvgrid::CellCheck locked{qvgrid::CellCheck::Refused, "no input"};
            return refuse(put.col, put.row, qvgrid::RefusalMessage(caption, put.row, put.text, locked));
        }
        if (type.Type != SS_TYPE_EDIT && !(type.Type == SS_TYPE_COMBOBOX && (type.Style & SSS_COMBO_EDITABLE)))
            put.text = put.text.trimmed();
        const qvgrid::CellCheck check = qvgrid::CheckCellText(type, put.text);
        if (check.take != qvgrid::CellCheck::Taken)
            return refuse(put.col, put.row, qvgrid::RefusalMessage(caption, put.row, put.text, check));
    }
    for (const Put& put : puts) sheet_->setData(sheet_->index(put.row - 1, put.col - 1), put.text, Qt::EditRole);
    return true;
}

void CSpreadGrid::ClearSelectedCells() {
    QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty() && currentIndex().isValid()) selection.select(currentIndex(), currentIndex());
    for (const QItemSelectionRange& range : selection) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            for (int c = range.left(); c <= range.right(); ++c) {
                const int col = c + 1, row = r + 1;
                // A list cell one can only choose in has no empty choice: it
                // keeps its own. One that takes typing is emptied.
                const SS_CELLTYPE& type = sheet_->TypeAt(col, row);
                if (!sheet_->Editable(col, row) ||
                    (type.Type == SS_TYPE_COMBOBOX && (type.Style & SSS_COMBO_EDITABLE) == 0))
                    continue;
                sheet_->setData(sheet_->index(r, c), QString(), Qt::EditRole);
            }
        }
    }
}

bool CSpreadGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (frozen_ && frozen_->isVisible() && index.isValid() && index.column() < frozenCols_)
        return frozen_->StartEdit(index, trigger, event);
    bool started = QTableView::edit(index, trigger, event);
    if (started && state() == EditingState) NoteEditStarted(index);
    return started;
}

void CSpreadGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    NoteEditEnding();
    QTableView::closeEditor(editor, hint);
}

void CSpreadGrid::NoteEditStarted(const QModelIndex& index) {
    if (editing_.isValid()) return;
    editing_ = index;
    editChanged_ = false;
    if (notify_) notify_->EditModeOn(this, index.column() + 1, index.row() + 1);
}

void CSpreadGrid::SetFieldLook() {
    fieldLook_ = true;
    const QFont font = parentWidget() ? parentWidget()->font() : QApplication::font();
    setFont(font);
    sheet_->SetBaseFont(font);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setStretchLastSection(true);
    ShowFieldSelection(hasFocus());
}

void CSpreadGrid::ShowFieldSelection(bool shown) {
    // The field's cell is selected while the grid has the keyboard, as an
    // edit field's text is; a cell editor shows its own selection.
    const QModelIndex cell = currentIndex();
    if (shown && cell.isValid())
        selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
    else if (!shown)
        selectionModel()->clearSelection();
}

void CSpreadGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (fieldLook_) ShowFieldSelection(true);
}

void CSpreadGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    if (fieldLook_) ShowFieldSelection(false);
}

void CSpreadGrid::NoteEditEnding() {
    QPersistentModelIndex idx = editing_;
    bool changed = editChanged_;
    editing_ = QPersistentModelIndex();
    editChanged_ = false;
    if (idx.isValid() && notify_) notify_->EditModeOff(this, idx.column() + 1, idx.row() + 1, changed);
}

HSPREAD SpreadHandle(QWidget* window) {
    return dynamic_cast<CSpreadGrid*>(window);
}

void SSSetRefusalReporter(SSRefusalReporter reporter) { Reporter() = std::move(reporter); }

SSBOOL SSCellTakesText(HSPREAD h, int col, int row, const char* text, std::string* message) {
    if (!h || !text) return 0;
    qvgrid::SpreadGridModel* sheet = h->Sheet();
    const QString typed = qvgrid::ToQString(text);
    const qvgrid::CellCheck check = qvgrid::CheckCellText(sheet->TypeAt(col, row), typed);
    if (check.take == qvgrid::CellCheck::Taken) return 1;
    if (message) *message = qvgrid::RefusalMessage(sheet->Text(col, 0), 0, typed, check);
    return 0;
}

SSBOOL SSClipboardCopy(HSPREAD h) { return h && h->CopySelection() ? 1 : 0; }

SSBOOL SSClipboardCut(HSPREAD h) { return h && h->CutSelection() ? 1 : 0; }

SSBOOL SSClipboardPaste(HSPREAD h) { return h && h->PasteClipboard() ? 1 : 0; }
