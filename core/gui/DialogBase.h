#pragma once
// CDialog: the base of the program's dialogs. Controls are registered under
// the numeric ids the dialogs use and found by them; values move between the
// dialog's members and its controls through DoDataExchange, with kinds and
// ranges; a refused value shows the standard prompt and puts the focus back
// on the control. Enter and Escape are routed as the IDOK and IDCANCEL
// commands, so a dialog whose OnOK or OnCancel does nothing stays open.
#include <QDialog>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/KeptValues.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class CDialog;
class QFont;

// Dialog units to pixels for a font, as the platform computes them: a
// horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its height.
QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height);

// Standard prompts of a refused exchange ("%d", "%u" and "%s" are filled in).
inline constexpr const char* kPromptInteger = "Please enter an integer.";
inline constexpr const char* kPromptPositiveInteger = "Please enter a positive integer.";
inline constexpr const char* kPromptNumber = "Please enter a number.";
inline constexpr const char* kPromptIntegerRange = "Please enter an integer between %d and %d.";
inline constexpr const char* kPromptUnsignedRange = "Please enter an integer between %u and %u.";
inline constexpr const char* kPromptNumberRange = "Please enter a number between %s and %s.";
inline constexpr const char* kPromptMaxChars = "Please enter no more than %d characters.";

// One pass of exchange between a dialog's members and its controls.
// Loading (saveAndValidate false) shows the members; saving reads and checks
// the controls. The first refused control ends the pass: later calls do
// nothing, the member of the refused control keeps its value, the prompt is
// shown once and the control gets the focus.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool saveAndValidate);

    bool m_bSaveAndValidate;
    CDialog* m_pDlgWnd;

    bool Failed() const { return m_failed; }
    int FailedControl() const { return m_failedId; }

    // Edit text; maxChars >= 0 limits the edit and refuses longer texts.
    void Text(int id, std::string& value, int maxChars = -1);
    // Whole numbers (signed, unsigned) and reals, with or without a range.
    void Int(int id, int& value);
    void Int(int id, int& value, int minValue, int maxValue);
    void UInt(int id, unsigned& value);
    void UInt(int id, unsigned& value, unsigned minValue, unsigned maxValue);
    void Float(int id, float& value);
    void Float(int id, float& value, float minValue, float maxValue);
    void Double(int id, double& value);
    void Double(int id, double& value, double minValue, double maxValue);
    // Selected index of a combo or list box (-1 none).
    void ComboIndex(int id, int& value);
    // Check box: 0 clear, 1 checked, 2 indeterminate.
    void Check(int id, int& value);
    // Radio group whose first button is firstId: index of the checked
    // button, -1 when none is checked.
    void Radio(int firstId, int& value);

    // Marks the control refused: shows the prompt and ends the pass.
    void Fail(int id, const std::string& prompt);

private:
    bool Skip() const { return m_failed; }
    bool ReadNumberText(int id, std::string* text);
    // Float and Double, with or without a range: digits is the precision shown.
    template <typename T>
    void Real(int id, T& value, const T* minValue, const T* maxValue, int digits);

    bool m_failed = false;
    int m_failedId = 0;
};

class CDialog : public QDialog {
public:
    // templateId: the dialog's resource number (kept for the callers that
    // name their dialogs by it).
    explicit CDialog(unsigned templateId = 0, QWidget* parent = nullptr);
    ~CDialog() override;

    unsigned TemplateId() const { return m_templateId; }

    // Runs the dialog modally; returns the value given to EndDialog (IDOK,
    // IDCANCEL, ...). EndDialog from OnInitDialog ends it before it shows.
    int DoModal();
    // Shows the dialog modelessly (initialising it once).
    bool Create();
    void EndDialog(int result);

    // Dialog units to pixels, from the dialog's font as the platform does.
    QRect MapDialogRect(int x, int y, int width, int height) const;

    // ---- controls by id ----
    // Registers a control under an id (the dialog becomes its parent); the
    // buttons 1 and 2 run OnOK and OnCancel unless a click handler is set.
    QWidget* AddControl(int id, QWidget* control);
    // Convenience creators placing the control at a rectangle in dialog units.
    QLineEdit* AddEdit(int id, int x, int y, int width, int height);
    // A text box of several lines; read-only for notes, help and warnings.
    QPlainTextEdit* AddTextBox(int id, int x, int y, int width, int height, bool readOnly = false);
    QPushButton* AddButton(int id, const std::string& caption, int x, int y, int width, int height,
                           bool isDefault = false);
    QCheckBox* AddCheck(int id, const std::string& caption, int x, int y, int width, int height);
    // newGroup starts a radio group (the platform's group style); a radio
    // registered after another radio otherwise joins its group.
    QRadioButton* AddRadio(int id, const std::string& caption, int x, int y, int width, int height,
                           bool newGroup = false);
    QComboBox* AddCombo(int id, int x, int y, int width, int height, bool editable = false);
    QLabel* AddLabel(int id, const std::string& caption, int x, int y, int width, int height);
    QGroupBox* AddGroupBox(int id, const std::string& caption, int x, int y, int width, int height);

    QWidget* GetDlgItem(int id) const;
    // The id of a registered control (or of the control a child belongs to); 0 when none.
    int GetDlgCtrlID(const QWidget* control) const;
    std::vector<int> ControlIds() const;
    // The ids of the radio group that starts at firstId.
    std::vector<int> RadioGroup(int firstId) const;

    // ---- enable, show, relabel, focus ----
    void EnableItem(int id, bool enable = true);
    void EnableItems(std::initializer_list<int> ids, bool enable);
    void EnableItems(const std::vector<int>& ids, bool enable);
    bool IsItemEnabled(int id) const;
    void ShowItem(int id, bool show = true);
    void ShowItems(std::initializer_list<int> ids, bool show);
    void ShowItems(const std::vector<int>& ids, bool show);
    bool IsItemVisible(int id) const;
    void SetItemText(int id, const std::string& text);
    std::string GetItemText(int id) const;
    void SetItemInt(int id, int value);
    void FocusItem(int id);
    int FocusedItem() const;
    void SetCheck(int id, int state);
    int GetCheck(int id) const;
    // Fills a combo or list box with items (replacing its list).
    void SetListItems(int id, const std::vector<std::string>& items);

    // ---- data exchange ----
    // Moves the members to the controls (false) or the controls to the
    // members with checks (true); false when a value was refused. A real
    // number read back from a control that still holds the text the last
    // move to the controls wrote keeps the member's bits (core/KeptValues.h).
    bool UpdateData(bool saveAndValidate = true);
    virtual void DoDataExchange(CDataExchange& dx);

    // ---- values shown in another form than they are stored ----
    // A dialog that converts a stored value before showing it remembers the
    // stored value with the text its control shows; read back, the control
    // gives the stored value to the bit until the user changes its text.
    template <typename T>
    void RememberShown(int id, const T& stored) {
        m_shown.Remember(id, GetItemText(id), stored);
    }
    // The remembered stored value while the control shows what it showed
    // then; otherwise `typed` (the control's value as read, in stored units).
    template <typename T>
    T KeptUnlessChanged(int id, const T& typed) const {
        return m_shown.Kept<T>(id, GetItemText(id), typed);
    }
    // False while the control shows the text it was remembered with.
    bool ChangedSinceShown(int id) const { return !m_shown.Unchanged(id, GetItemText(id)); }

    // ---- handlers ----
    using Handler = std::function<void()>;
    // The control lost the focus to another control of the dialog. Skipped
    // while the Cancel button is held down, and while another focus-lost
    // handler runs (so a handler may move the focus and show messages).
    void OnFocusLost(int id, Handler handler);
    // A combo box's selection was chosen by the user.
    void OnSelectionEnded(int id, Handler handler);
    // A combo or list box's selection changed.
    void OnSelectionChanged(int id, Handler handler);
    void OnDoubleClick(int id, Handler handler);
    // A button was clicked (replaces the OnOK/OnCancel routing for 1 and 2).
    void OnClicked(int id, Handler handler);
    // An edit's text was changed by the user.
    void OnTextChanged(int id, Handler handler);

    // True while the Cancel button (id 2) is pressed, or while a mouse press
    // on it is moving the focus there.
    bool IsCancelHeld() const;

    // Dialogs that close only through their own buttons.
    void SetEnterDoesNothing(bool value) { m_enterDoesNothing = value; }
    void SetEscapeDoesNothing(bool value) { m_escapeDoesNothing = value; }
    // True when Escape and the close box leave the dialog open.
    bool EscapeDoesNothing() const { return m_escapeDoesNothing; }

    // A command from a button, Enter (IDOK) or Escape / the close box (IDCANCEL).
    virtual void OnCommand(int id);

protected:
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CDataExchange;
    void EnsureInitialized();
    void RunFocusLost(int id, const QWidget* newFocus, int reason);
    void Dispatch(std::map<int, std::vector<Handler>>& table, int id);

    unsigned m_templateId;
    bool m_initialized = false;
    bool m_inInit = false;
    int m_endedDuringInit = -1;  // the result of an EndDialog from OnInitDialog
    bool m_enterDoesNothing = false;
    bool m_escapeDoesNothing = false;
    bool m_inFocusHandler = false;
    int m_loading = 0;  // > 0 while the program itself fills controls
    std::map<int, QWidget*> m_controls;
    std::vector<int> m_order;  // registration order (radio groups follow it)
    std::map<int, bool> m_groupStart;
    std::map<int, QButtonGroup*> m_radioGroups;  // by first id
    ShownForms<int> m_shown;      // RememberShown
    ShownForms<int> m_exchanged;  // the real numbers the last move to the controls wrote
    std::map<int, std::vector<Handler>> m_focusLost, m_selEnded, m_selChanged, m_dblClick, m_clicked,
        m_textChanged;
};

// Empties the dialog's combo box with this id and adds the count texts of the
// list in order, selecting none; returns count, or 0 (changing nothing) when
// the dialog has no control with that id.
int FillComboBoxFromList(CDialog& dialog, int id, const char* const* list, int count);
// The same for a list of texts; returns the list's size.
int FillComboBoxFromList(CDialog& dialog, int id, const std::vector<std::string>& list);
