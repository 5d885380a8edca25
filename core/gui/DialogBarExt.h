#pragma once
// CDialogBarExt: a command bar built from a bar template (a label and one row
// of push buttons whose ids are commands). In the variants with owner-drawn
// templates the bar takes its buttons over as CDialogBarButtonExt controls,
// painted in the group's colour with a raised edge.
#include "core/gui/OwnerDrawControls.h"

#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QLabel;

struct BarTemplateButton {
    int id;
    const char* caption;
    int x;      // dialog units
    int width;  // dialog units
};

struct BarTemplate {
    int templateId;
    int width;  // dialog units; the bar is 17 units high
    const char* label;
    int labelX;
    int labelWidth;
    bool ownerDraw;  // variants 2 and 3: owner-drawn buttons
    std::vector<BarTemplateButton> buttons;
};

// The template of a bar (6016..6019, 6021..6024, 282..285); null when unknown.
const BarTemplate* GetBarTemplate(int templateId);
// The command ids a bar of this kind takes over, in order (empty for an
// invalid kind), and the kind's face colour (0 for an invalid kind).
std::vector<int> BarButtonList(int kind, int variant);
COLORREF BarFaceColour(int kind);

class CDialogBarButtonExt : public QPushButton {
public:
    CDialogBarButtonExt();

    virtual void DrawItem(const DrawItemRecord& record);
    bool IsAttached() const { return m_attached; }

    COLORREF m_faceColour = 0xC0C0C0;
    int m_layoutKind = -1;
    int m_commandId = -1;
    int m_barIndex = -1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class CDialogBarExt;
    bool m_attached = false;
};

class CDialogBarExt : public QWidget {
public:
    // Height of a bar and of its buttons, in dialog units.
    static constexpr int kBarHeight = 17;
    static constexpr int kButtonHeight = 14;

    explicit CDialogBarExt(QWidget* parent = nullptr);
    ~CDialogBarExt() override;

    // Builds the bar's controls from a template; false for an unknown template.
    bool Create(QWidget* parent, int templateId, int controlId);
    void DestroyWindow();
    bool IsWindowCreated() const { return m_created; }
    int TemplateId() const { return m_templateId; }

    void SetBarKind(int kind) { m_layoutKind = kind; }
    void SetBarIndex(int index) { m_barIndex = index; }
    void SetBarVariant(int variant) { m_variant = variant; }

    // Takes over the template's buttons of the kind's list; returns the
    // list's length (0 for an invalid kind).
    int SubclassBarButtons();

    // The button control with this command id (taken over or not); null when none.
    QPushButton* GetButton(int id) const;
    QLabel* GetLabel() const { return m_label; }

    void SetCommandHandler(std::function<void(int)> handler) { m_commandHandler = std::move(handler); }
    virtual void OnCommand(int id);

    std::array<CDialogBarButtonExt*, 18> m_barButtons{};
    int m_layoutKind = -1;
    COLORREF m_faceColour = 0x7AC0C0;
    int m_barIndex = -1;
    int m_variant = -1;

private:
    bool m_created = false;
    int m_templateId = 0;
    QLabel* m_label = nullptr;
    std::vector<QPushButton*> m_templateButtons;  // by template order
    std::function<void(int)> m_commandHandler;
};
