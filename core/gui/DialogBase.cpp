#include "core/gui/DialogBase.h"

#include "core/ListHelpers.h"
#include "core/QuietMessageBox.h"
#include "core/gui/DialogLayout.h"
#include "core/gui/GuiText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);
// Set once the captions have been fitted to the font (at the first showing).
constexpr const char* kCaptionsFitted = "captionsFitted";

std::string Trimmed(const std::string& text) {
    std::size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    std::size_t e = text.find_last_not_of(" \t\r\n");
    return text.substr(b, e - b + 1);
}

// The platform shows reals with as many digits as the type holds.
template <typename T>
std::string FormatReal(T value, int digits) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    return std::string(buf, r.ptr);
}


// A bound in a prompt: whole numbers in full ("1000000", not "1e+06").
std::string FormatBound(double value, int digits) {
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
        return std::string(buf, r.ptr);
    }
    return digits == 6 ? FormatReal(static_cast<float>(value), 6) : FormatReal(value, digits);
}

// Whole text as a number of type T (a leading '+' allowed); false otherwise.
template <typename T>
bool ParseWhole(std::string text, T* value) {
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    if (text.empty()) return false;
    T v{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return false;
    }
    *value = v;
    return true;
}

// The prompts are fixed texts of this file, so their formats are known.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string Format(const char* pattern, long long a, long long b) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, static_cast<int>(a), static_cast<int>(b));
    return buf;
}

std::string FormatU(const char* pattern, unsigned a, unsigned b) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

std::string FormatS(const char* pattern, const std::string& a, const std::string& b) {
    char buf[512];
    std::snprintf(buf, sizeof buf, pattern, a.c_str(), b.c_str());
    return buf;
}

std::string FormatMaxChars(int count) {
    char buf[128];
    std::snprintf(buf, sizeof buf, kPromptMaxChars, count);
    return buf;
}
#pragma GCC diagnostic pop

}  // namespace

// ---------------------------------------------------------------------------
// CDataExchange

CDataExchange::CDataExchange(CDialog* dialog, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

void CDataExchange::Fail(int id, const std::string& prompt) {
    if (m_failed) return;
    m_failed = true;
    m_failedId = id;
    if (!prompt.empty()) AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
    m_pDlgWnd->FocusItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(m_pDlgWnd->GetDlgItem(id))) edit->selectAll();
}

void CDataExchange::Text(int id, std::string& value, int maxChars) {
    if (Skip()) return;
    if (!m_bSaveAndValidate) {
        if (maxChars >= 0) {
            if (auto* edit = qobject_cast<QLineEdit*>(m_pDlgWnd->GetDlgItem(id)))
                edit->setMaxLength(maxChars > 0 ? maxChars : 32767);
        }
        m_pDlgWnd->SetItemText(id, value);
        return;
    }
    std::string text = m_pDlgWnd->GetItemText(id);
    if (maxChars >= 0 && static_cast<int>(text.size()) > maxChars) {
        Fail(id, FormatMaxChars(maxChars));
        return;
    }
    value = text;
}

bool CDataExchange::ReadNumberText(int id, std::string* text) {
    *text = Trimmed(m_pDlgWnd->GetItemText(id));
    return true;
}

void CDataExchange::Int(int id, int& value) {
    if (Skip()) return;
    if (!m_bSaveAndValidate) {
        m_pDlgWnd->SetItemText(id, std::to_string(value));
        return;
    }
    std::string text;
    ReadNumberText(id, &text);
    int parsed = 0;
    if (!ParseWhole(text, &parsed)) return Fail(id, kPromptInteger);
    value = parsed;
}

void CDataExchange::Int(int id, int& value, int minValue, int maxValue) {
    if (Skip()) return;
    if (!m_bSaveAndValidate) return Int(id, value);
    std::string text;
    ReadNumberText(id, &text);
    int parsed = 0;
    if (!ParseWhole(text, &parsed)) return Fail(id, kPromptInteger);
    if (parsed < minValue || parsed > maxValue)
        return Fail(id, Format(kPromptIntegerRange, minValue, maxValue));
    value = parsed;
}

void CDataExchange::UInt(int id, unsigned& value) {
    if (Skip()) return;
    if (!m_bSaveAndValidate) {
        m_pDlgWnd->SetItemText(id, std::to_string(value));
        return;
    }
    std::string text;
    ReadNumberText(id, &text);
    unsigned parsed = 0;
    if (!text.empty() && text[0] == '-') return Fail(id, kPromptPositiveInteger);
    if (!ParseWhole(text, &parsed)) return Fail(id, kPromptPositiveInteger);
    value = parsed;
}

void CDataExchange::UInt(int id, unsigned& value, unsigned minValue, unsigned maxValue) {
    if (Skip()) return;
    if (!m_bSaveAndValidate) return UInt(id, value);
    std::string text;
    ReadNumberText(id, &text);
    unsigned parsed = 0;
    if (!text.empty() && text[0] == '-') return Fail(id, kPromptPositiveInteger);
    if (!ParseWhole(text, &parsed)) return Fail(id, kPromptPositiveInteger);
    if (parsed < minValue || parsed > maxValue)
        return Fail(id, FormatU(kPromptUnsignedRange, minValue, maxValue));
    value = parsed;
}

template <typename T>
void CDataExchange::Real(int id, T& value, const T* minValue, const T* maxValue, int digits) {
    if (Skip()) return;
    if (!m_bSaveAndValidate) {
        m_pDlgWnd->SetItemText(id, FormatReal(value, digits));
        std::string shown;
        ReadNumberText(id, &shown);
        m_pDlgWnd->m_exchanged.Remember(id, shown, value);
        return;
    }
    std::string text;
    ReadNumberText(id, &text);
    // The shown digits may not give the member's bits back: a text left as
    // it was written stands for the value it was written from.
    bool number = true;
    const T parsed = m_pDlgWnd->m_exchanged.Read<T>(id, text, [&](const std::string& typed) {
        T v = 0;
        number = ParseWhole(typed, &v);
        return v;
    });
    if (!number) return Fail(id, kPromptNumber);
    if (minValue && (parsed < *minValue || parsed > *maxValue))
        return Fail(id, FormatS(kPromptNumberRange, FormatBound(*minValue, digits), FormatBound(*maxValue, digits)));
    value = parsed;
}

void CDataExchange::Float(int id, float& value) { Real<float>(id, value, nullptr, nullptr, 6); }

void CDataExchange::Float(int id, float& value, float minValue, float maxValue) {
    Real(id, value, &minValue, &maxValue, 6);
}

void CDataExchange::Double(int id, double& value) { Real<double>(id, value, nullptr, nullptr, 15); }

void CDataExchange::Double(int id, double& value, double minValue, double maxValue) {
    Real(id, value, &minValue, &maxValue, 15);
}

void CDataExchange::ComboIndex(int id, int& value) {
    if (Skip()) return;
    QWidget* w = m_pDlgWnd->GetDlgItem(id);
    auto* combo = qobject_cast<QComboBox*>(w);
    auto* list = qobject_cast<QListWidget*>(w);
    if (!m_bSaveAndValidate) {
        ++m_pDlgWnd->m_loading;
        if (combo) combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
        if (list) list->setCurrentRow(value >= 0 && value < list->count() ? value : -1);
        --m_pDlgWnd->m_loading;
        return;
    }
    if (combo) value = combo->currentIndex();
    else if (list) value = list->currentRow();
}

void CDataExchange::Check(int id, int& value) {
    if (Skip()) return;
    auto* button = qobject_cast<QAbstractButton*>(m_pDlgWnd->GetDlgItem(id));
    if (!button) return;
    auto* check = qobject_cast<QCheckBox*>(button);
    if (!m_bSaveAndValidate) {
        if (check) {
            if (value == 2) check->setTristate(true);
            check->setCheckState(value == 2 ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
        } else {
            button->setChecked(value != 0);
        }
        return;
    }
    if (check)
        value = check->checkState() == Qt::PartiallyChecked ? 2 : check->checkState() == Qt::Checked ? 1 : 0;
    else
        value = button->isChecked() ? 1 : 0;
}

void CDataExchange::Radio(int firstId, int& value) {
    if (Skip()) return;
    std::vector<int> ids = m_pDlgWnd->RadioGroup(firstId);
    if (!m_bSaveAndValidate) {
        auto it = m_pDlgWnd->m_radioGroups.find(firstId);
        QButtonGroup* group = it != m_pDlgWnd->m_radioGroups.end() ? it->second : nullptr;
        if (group) group->setExclusive(false);  // lets every button be cleared
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (auto* b = qobject_cast<QAbstractButton*>(m_pDlgWnd->GetDlgItem(ids[i])))
                b->setChecked(static_cast<int>(i) == value);
        if (group) group->setExclusive(true);
        return;
    }
    value = -1;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto* b = qobject_cast<QAbstractButton*>(m_pDlgWnd->GetDlgItem(ids[i]));
        if (b && b->isChecked()) {
            value = static_cast<int>(i);
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// CDialog

CDialog::CDialog(unsigned templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
    // The dialog watches its own first showing, to fit the captions then.
    installEventFilter(this);
}

CDialog::~CDialog() = default;

void CDialog::EnsureInitialized() {
    if (m_initialized) return;
    m_initialized = true;
    m_inInit = true;
    OnInitDialog();
    m_inInit = false;
}

int CDialog::DoModal() {
    EnsureInitialized();
    // A dialog that ended itself while initialising never opens.
    if (m_endedDuringInit >= 0) return m_endedDuringInit;
    return exec();
}

bool CDialog::Create() {
    EnsureInitialized();
    show();
    return true;
}

void CDialog::EndDialog(int result) {
    if (m_inInit) m_endedDuringInit = result;
    done(result);
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (!UpdateData(true)) return;
    EndDialog(kOk);
}

void CDialog::OnCancel() { EndDialog(kCancel); }

void CDialog::DoDataExchange(CDataExchange&) {}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    if (!saveAndValidate) ++m_loading;
    DoDataExchange(dx);
    if (!saveAndValidate) --m_loading;
    return !dx.Failed();
}

QRect CDialog::MapDialogRect(int x, int y, int width, int height) const {
    return DialogUnitsToPixels(font(), x, y, width, height);
}

QWidget* CDialog::AddControl(int id, QWidget* control) {
    if (!control) return nullptr;
    if (control->parentWidget() != this && !isAncestorOf(control)) control->setParent(this);
    m_controls[id] = control;
    m_order.push_back(id);
    control->setProperty("controlId", id);
    control->installEventFilter(this);

    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
        if (id == kOk || id == kCancel) {
            if (auto* push = qobject_cast<QPushButton*>(button)) push->setDefault(id == kOk);
        }
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        connect(combo, &QComboBox::activated, this, [this, id](int) { Dispatch(m_selEnded, id); });
        connect(combo, &QComboBox::currentIndexChanged, this, [this, id](int) {
            if (m_loading == 0) Dispatch(m_selChanged, id);
        });
        if (combo->lineEdit()) {
            combo->lineEdit()->installEventFilter(this);
            connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                    [this, id](const QString&) { Dispatch(m_textChanged, id); });
        }
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString&) { Dispatch(m_textChanged, id); });
    if (auto* view = qobject_cast<QAbstractItemView*>(control))
        connect(view, &QAbstractItemView::doubleClicked, this, [this, id](const QModelIndex&) {
            Dispatch(m_dblClick, id);
        });
    if (auto* list = qobject_cast<QListWidget*>(control))
        connect(list, &QListWidget::currentRowChanged, this, [this, id](int) {
            if (m_loading == 0) Dispatch(m_selChanged, id);
        });
    return control;
}

QLineEdit* CDialog::AddEdit(int id, int x, int y, int width, int height) {
    auto* w = new QLineEdit(this);
    w->setGeometry(MapDialogRect(x, y, width, height));
    AddControl(id, w);
    return w;
}

QPlainTextEdit* CDialog::AddTextBox(int id, int x, int y, int width, int height, bool readOnly) {
    auto* w = new QPlainTextEdit(this);
    w->setReadOnly(readOnly);
    w->setGeometry(MapDialogRect(x, y, width, height));
    AddControl(id, w);
    return w;
}

QPushButton* CDialog::AddButton(int id, const std::string& caption, int x, int y, int width, int height,
                                bool isDefault) {
    auto* w = new QPushButton(ToWidgetText(caption), this);
    w->setGeometry(MapDialogRect(x, y, width, height));
    AddControl(id, w);
    if (isDefault) w->setDefault(true);
    return w;
}

QCheckBox* CDialog::AddCheck(int id, const std::string& caption, int x, int y, int width, int height) {
    auto* w = new QCheckBox(ToWidgetText(caption), this);
    w->setGeometry(MapDialogRect(x, y, width, height));
    AddControl(id, w);
    return w;
}

QRadioButton* CDialog::AddRadio(int id, const std::string& caption, int x, int y, int width, int height,
                                bool newGroup) {
    auto* w = new QRadioButton(ToWidgetText(caption), this);
    w->setGeometry(MapDialogRect(x, y, width, height));
    w->setAutoExclusive(false);  // groups are ours, not the parent's
    bool follows = !m_order.empty() && qobject_cast<QRadioButton*>(GetDlgItem(m_order.back()));
    bool starts = newGroup || !follows;
    AddControl(id, w);
    m_groupStart[id] = starts;
    int first = id;
    if (!starts) {
        // Walk back to the first button of the group this one joins.
        for (auto it = m_order.rbegin() + 1; it != m_order.rend(); ++it) {
            first = *it;
            if (m_groupStart[*it]) break;
        }
    }
    QButtonGroup*& group = m_radioGroups[first];
    if (!group) group = new QButtonGroup(this);
    group->addButton(w);
    return w;
}

QComboBox* CDialog::AddCombo(int id, int x, int y, int width, int height, bool editable) {
    auto* w = new QComboBox(this);
    w->setEditable(editable);
    // The rectangle of a drop-down counts its open list; closed it is one line.
    QRect r = MapDialogRect(x, y, width, height);
    r.setHeight(ClosedComboHeight(w, r.height()));
    w->setGeometry(r);
    AddControl(id, w);
    return w;
}

QLabel* CDialog::AddLabel(int id, const std::string& caption, int x, int y, int width, int height) {
    auto* w = new QLabel(ToWidgetText(caption), this);
    w->setGeometry(MapDialogRect(x, y, width, height));
    AddControl(id, w);
    return w;
}

QGroupBox* CDialog::AddGroupBox(int id, const std::string& caption, int x, int y, int width, int height) {
    auto* w = new QGroupBox(ToWidgetText(caption), this);
    w->setGeometry(MapDialogRect(x, y, width, height));
    AddControl(id, w);
    w->lower();  // behind the controls it frames
    return w;
}

QWidget* CDialog::GetDlgItem(int id) const {
    auto it = m_controls.find(id);
    return it != m_controls.end() ? it->second : nullptr;
}

int CDialog::GetDlgCtrlID(const QWidget* control) const {
    for (const QWidget* w = control; w && w != this; w = w->parentWidget())
        for (const auto& [id, c] : m_controls)
            if (c == w) return id;
    return 0;
}

std::vector<int> CDialog::ControlIds() const { return m_order; }

std::vector<int> CDialog::RadioGroup(int firstId) const {
    std::vector<int> ids;
    bool inGroup = false;
    for (int id : m_order) {
        if (!inGroup) {
            if (id == firstId) {
                inGroup = true;
                ids.push_back(id);
            }
            continue;
        }
        auto start = m_groupStart.find(id);
        if (!qobject_cast<QRadioButton*>(GetDlgItem(id)) || start == m_groupStart.end() || start->second) break;
        ids.push_back(id);
    }
    return ids;
}

void CDialog::EnableItem(int id, bool enable) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable);
}

void CDialog::EnableItems(std::initializer_list<int> ids, bool enable) {
    for (int id : ids) EnableItem(id, enable);
}

void CDialog::EnableItems(const std::vector<int>& ids, bool enable) {
    for (int id : ids) EnableItem(id, enable);
}

bool CDialog::IsItemEnabled(int id) const {
    QWidget* w = GetDlgItem(id);
    return w && w->isEnabled();
}

void CDialog::ShowItem(int id, bool show) {
    // Hidden explicitly, so the control stays hidden when the dialog is shown.
    if (QWidget* w = GetDlgItem(id)) w->setVisible(show);
}

void CDialog::ShowItems(std::initializer_list<int> ids, bool show) {
    for (int id : ids) ShowItem(id, show);
}

void CDialog::ShowItems(const std::vector<int>& ids, bool show) {
    for (int id : ids) ShowItem(id, show);
}

bool CDialog::IsItemVisible(int id) const {
    QWidget* w = GetDlgItem(id);
    return w && !w->isHidden();
}

void CDialog::SetItemText(int id, const std::string& text) {
    QWidget* w = GetDlgItem(id);
    if (!w) return;
    const QString q = ToWidgetText(text);
    ++m_loading;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(q);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable()) combo->setEditText(q);
        else combo->setCurrentIndex(combo->findText(q, Qt::MatchExactly));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(q);
    else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(q);
    else if (auto* box = qobject_cast<QGroupBox*>(w)) box->setTitle(q);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) plain->setPlainText(q);
    else if (auto* rich = qobject_cast<QTextEdit*>(w)) rich->setPlainText(q);
    else w->setWindowTitle(q);
    --m_loading;
    // A caption changed on an open dialog gets the room it needs too.
    if (property(kCaptionsFitted).toBool()) FitCaptionsToText({w});
}

std::string CDialog::GetItemText(int id) const {
    QWidget* w = GetDlgItem(id);
    if (!w) return std::string();
    QString q;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) q = edit->text();
    else if (auto* combo = qobject_cast<QComboBox*>(w)) q = combo->currentText();
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) q = CaptionAsSet(button);
    else if (auto* label = qobject_cast<QLabel*>(w)) q = label->text();
    else if (auto* box = qobject_cast<QGroupBox*>(w)) q = box->title();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) q = plain->toPlainText();
    else if (auto* rich = qobject_cast<QTextEdit*>(w)) q = rich->toPlainText();
    else q = w->windowTitle();
    return FromWidgetText(q);
}

void CDialog::SetItemInt(int id, int value) { SetItemText(id, std::to_string(value)); }

void CDialog::FocusItem(int id) {
    if (QWidget* w = GetDlgItem(id)) w->setFocus(Qt::OtherFocusReason);
}

int CDialog::FocusedItem() const { return GetDlgCtrlID(QApplication::focusWidget()); }

void CDialog::SetCheck(int id, int state) {
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id))) {
        ++m_loading;
        if (auto* check = qobject_cast<QCheckBox*>(b)) {
            if (state == 2) check->setTristate(true);
            check->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
        } else {
            b->setChecked(state != 0);
        }
        --m_loading;
    }
}

int CDialog::GetCheck(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    if (!b) return 0;
    if (auto* check = qobject_cast<QCheckBox*>(b))
        return check->checkState() == Qt::PartiallyChecked ? 2 : check->checkState() == Qt::Checked ? 1 : 0;
    return b->isChecked() ? 1 : 0;
}

void CDialog::SetListItems(int id, const std::vector<std::string>& items) {
    QWidget* w = GetDlgItem(id);
    QStringList list;
    for (const std::string& item : items) list << ToWidgetText(item);
    ++m_loading;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->clear();
        combo->addItems(list);
    } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
        lw->clear();
        lw->addItems(list);
    }
    --m_loading;
}

int FillComboBoxFromList(CDialog& dialog, int id, const char* const* list, int count) {
    if (!dialog.GetDlgItem(id)) return 0;
    FillComboBoxFromList(dialog, id, ComboBoxItemsFromList(list, count));
    return count;
}

int FillComboBoxFromList(CDialog& dialog, int id, const std::vector<std::string>& list) {
    QWidget* control = dialog.GetDlgItem(id);
    if (!control) return 0;
    dialog.SetListItems(id, list);
    // A combo box takes its first item when items arrive; the list is to
    // show no choice until the caller makes one.
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(-1);
    }
    return static_cast<int>(list.size());
}

void CDialog::OnFocusLost(int id, Handler handler) { m_focusLost[id].push_back(std::move(handler)); }
void CDialog::OnSelectionEnded(int id, Handler handler) { m_selEnded[id].push_back(std::move(handler)); }
void CDialog::OnSelectionChanged(int id, Handler handler) { m_selChanged[id].push_back(std::move(handler)); }
void CDialog::OnDoubleClick(int id, Handler handler) { m_dblClick[id].push_back(std::move(handler)); }
void CDialog::OnClicked(int id, Handler handler) { m_clicked[id].push_back(std::move(handler)); }
void CDialog::OnTextChanged(int id, Handler handler) { m_textChanged[id].push_back(std::move(handler)); }

void CDialog::Dispatch(std::map<int, std::vector<Handler>>& table, int id) {
    auto it = table.find(id);
    if (it == table.end()) return;
    // Copy: a handler may register further handlers.
    std::vector<Handler> handlers = it->second;
    for (auto& h : handlers) h();
}

bool CDialog::IsCancelHeld() const {
    auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kCancel));
    if (!cancel) return false;
    if (cancel->isDown()) return true;
    // A press on the button moves the focus before the button goes down.
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) &&
           (QApplication::focusWidget() == cancel || cancel->underMouse());
}

void CDialog::RunFocusLost(int id, const QWidget* newFocus, int reason) {
    if (m_inFocusHandler) return;
    auto it = m_focusLost.find(id);
    if (it == m_focusLost.end() || it->second.empty()) return;
    if (IsCancelHeld()) return;
    if (reason == Qt::MouseFocusReason && newFocus && newFocus == GetDlgItem(kCancel)) return;
    m_inFocusHandler = true;
    Dispatch(m_focusLost, id);
    m_inFocusHandler = false;
}

bool CDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this) {
        // The first time the dialog shows, its captions get the room their
        // real font needs: every registered control, also the many
        // captions that share an id.
        if (event->type() == QEvent::Show && !property(kCaptionsFitted).toBool()) {
            setProperty(kCaptionsFitted, true);
            std::vector<QWidget*> controls;
            for (QWidget* w : findChildren<QWidget*>())
                if (w->property("controlId").isValid()) controls.push_back(w);
            FitCaptionsToText(controls);
        }
        return QDialog::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && event->type() == QEvent::FocusOut) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // A combo's own list popping up, or another window taking the
        // activation (a message box), is not leaving the control.
        Qt::FocusReason reason = fe->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            int id = GetDlgCtrlID(widget);
            QWidget* newFocus = QApplication::focusWidget();
            bool staysInside = newFocus && id != 0 && GetDlgCtrlID(newFocus) == id;
            if (id != 0 && !staysInside) RunFocusLost(id, newFocus, reason);
        }
    } else if (widget && event->type() == QEvent::MouseButtonDblClick &&
               !qobject_cast<QAbstractItemView*>(widget)) {
        int id = GetDlgCtrlID(widget);
        if (id != 0) Dispatch(m_dblClick, id);
    }
    return QDialog::eventFilter(watched, event);
}

void CDialog::OnCommand(int id) {
    auto it = m_clicked.find(id);
    if (it != m_clicked.end() && !it->second.empty()) {
        Dispatch(m_clicked, id);
        return;
    }
    if (id == kOk) OnOK();
    else if (id == kCancel) OnCancel();
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
        event->accept();
        if (m_enterDoesNothing) return;
        for (QPushButton* b : findChildren<QPushButton*>()) {
            if (!b->isDefault() || !b->isVisible()) continue;
            if (!b->isEnabled()) return;
            int id = GetDlgCtrlID(b);
            if (id) OnCommand(id);
            else b->click();
            return;
        }
        QWidget* ok = GetDlgItem(kOk);
        if (ok && !ok->isEnabled()) return;
        OnCommand(kOk);
        return;
    }
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (EscapeDoesNothing()) return;
        QWidget* cancel = GetDlgItem(kCancel);
        if (cancel && !cancel->isEnabled()) return;
        OnCommand(kCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialog::reject() {
    // The close box: the same as Escape.
    if (EscapeDoesNothing()) return;
    OnCommand(kCancel);
}
