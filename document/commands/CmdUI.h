#pragma once
// What an update rule says about one menu item or toolbar button: enabled,
// checked, its text, why it is greyed, or that it leaves the menu. The window applies it to
// its widgets; the document's rules only fill it.
#include <string>

class CCmdUI {
public:
    explicit CCmdUI(int id = 0) : m_nID(id) {}

    void Enable(bool on = true) { m_enabled = on; }
    // 0 unchecked, 1 checked, 2 indeterminate.
    void SetCheck(int check = 1) { m_check = check; m_checkSet = true; }
    void SetText(const std::string& text) { m_text = text; m_textSet = true; }
    // Takes the item out of its menu.
    void Remove() { m_removed = true; }
    // Why the item is greyed, for its tooltip and the status bar.
    void SetReason(const std::string& reason) { m_reason = reason; }

    int Id() const { return m_nID; }
    bool IsEnabled() const { return m_enabled; }
    bool IsCheckSet() const { return m_checkSet; }
    int Check() const { return m_check; }
    bool IsTextSet() const { return m_textSet; }
    const std::string& Text() const { return m_text; }
    bool IsRemoved() const { return m_removed; }
    const std::string& Reason() const { return m_reason; }

    int m_nID;

private:
    // An item that no rule touches stays enabled, as the framework leaves it.
    bool m_enabled = true;
    bool m_checkSet = false;
    int m_check = 0;
    bool m_textSet = false;
    std::string m_text;
    bool m_removed = false;
    std::string m_reason;
};
