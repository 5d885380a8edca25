#include "core/gui/MessageBoxPresenter.h"

#include "core/gui/GuiText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <utility>
#include <vector>

namespace {

using Buttons = std::vector<std::pair<QMessageBox::StandardButton, int>>;

// The buttons of each box kind, in the platform's order, with their results.
Buttons ButtonsOf(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

// Boxes without a Cancel button (other than the lone OK) cannot be
// dismissed by Escape or the close box: the user has to choose.
class NoEscapeFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }
};

bool Dismissable(unsigned type) {
    unsigned kind = type & MB_TYPEMASK;
    return kind != MB_YESNO && kind != MB_ABORTRETRYIGNORE;
}

}  // namespace

QtMessagePresenter::QtMessagePresenter(QWidget* parent) : m_parent(parent) {}

QtMessagePresenter::~QtMessagePresenter() {
    if (GetMessagePresenter() == this) SetMessagePresenter(nullptr);
}

void ConfigureMessageBox(QMessageBox& box, const std::string& text, unsigned type) {
    box.setWindowTitle(QStringLiteral("Quorvel"));
    box.setText(ToWidgetText(text));
    box.setTextFormat(Qt::PlainText);
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const Buttons buttons = ButtonsOf(type);
    QMessageBox::StandardButtons set;
    for (const auto& b : buttons) set |= b.first;
    box.setStandardButtons(set);

    std::size_t def = (type & MB_DEFMASK) >> 8;
    if (def >= buttons.size()) def = 0;
    box.setDefaultButton(buttons[def].first);

    if (Dismissable(type)) {
        // Escape answers Cancel, or OK in a box with OK alone.
        QMessageBox::StandardButton escape = buttons.size() == 1 ? buttons[0].first : QMessageBox::Cancel;
        box.setEscapeButton(escape);
    } else {
        box.installEventFilter(new NoEscapeFilter(&box));
    }
}

int MessageBoxResult(const QMessageBox& box, unsigned type) {
    const Buttons buttons = ButtonsOf(type);
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& b : buttons)
        if (clicked && box.button(b.first) == clicked) return b.second;
    // Closed without a button (only possible where Escape is allowed).
    return buttons.size() == 1 ? buttons[0].second : static_cast<int>(IDCANCEL);
}

int QtMessagePresenter::ShowMessage(const std::string& text, unsigned type) {
    QPointer<QWidget> wasActive = QApplication::activeWindow();
    QWidget* parent = m_parent ? m_parent : wasActive.data();
    QMessageBox box(parent);
    ConfigureMessageBox(box, text, type);
    // A box asked for by work behind a wait cursor shows the ordinary
    // pointer; the wait cursor returns when the box is answered.
    const bool overWaitCursor = QApplication::overrideCursor() != nullptr;
    if (overWaitCursor) QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (overWaitCursor) QApplication::restoreOverrideCursor();
    // Give the activation back to the window the box came from, so that a
    // caller that moves the focus after the box (a field check) reaches it.
    if (wasActive && wasActive->isVisible()) wasActive->activateWindow();
    return MessageBoxResult(box, type);
}
