#pragma once
// CToolBarWithCombo: a main-window toolbar whose resource buttons are
// replaced by the program's own captioned buttons in the layout's colour: a
// logo at the left, a label naming the group, then one button per command.
// The main frame loads a toolbar resource, sets the layout kind (0 standard,
// 1 set-up, 2 work-up, 3 save, 4 spatial and sampling tools) and calls
// CreateControls once.
#include "core/gui/OwnerDrawControls.h"

#include <QToolBar>

#include <array>
#include <functional>
#include <vector>

class QAction;

// One entry of a toolbar layout.
struct ToolBarLayoutEntry {
    int commandId;
    const char* caption;
    int entryType;  // 0: a captioned button; -1: no control
    int position;   // slot in the toolbar (equal to the entry's index)
    int bitmapId;   // 0: none
    int edgeFlag;   // 1: raised edge
};

struct ToolBarLayout {
    int kind;
    COLORREF faceColour;
    std::vector<ToolBarLayoutEntry> entries;
};

// The layout of a kind 0..4; null for any other kind.
const ToolBarLayout* GetToolBarLayout(int kind);

// Command ids of the layouts' fixed slots.
constexpr int kLogoSlotCommand = 2136;
constexpr int kGroupLabelCommand = 2149;
constexpr int kHiddenSlotCommand = 2137;
// A command the toolbar swallows.
constexpr int kIgnoredToolBarCommand = 189;

class CToolBarWithCombo : public QToolBar {
public:
    // Size of a resource (image) button.
    static constexpr int kButtonWidth = 23;
    static constexpr int kButtonHeight = 22;
    // Width a slot gets while its button is measured.
    static constexpr int kMeasureWidth = 60;

    explicit CToolBarWithCombo(QWidget* parent = nullptr);
    ~CToolBarWithCombo() override;

    // Loads one of the program's toolbar resources (435 standard, 436 tools,
    // 437 set-up, 438 save, 439 work-up); false for an unknown id.
    bool LoadToolBar(int resourceId);
    // Loads resource buttons with these command ids.
    void LoadButtons(const std::vector<int>& commandIds);

    void SetToolBarKind(int kind);
    int GetToolBarKind() const { return m_layoutKind; }
    // Replaces the resource buttons by the layout's controls.
    void CreateControls();

    // Commands go to the main window's command routing through this handler.
    void SetCommandHandler(std::function<void(int)> handler) { m_commandHandler = std::move(handler); }
    virtual void OnCommand(int id);

    // The toolbar's slots, in order.
    int GetButtonCount() const { return static_cast<int>(m_slots.size()); }
    int GetItemID(int index) const;
    int CommandToIndex(int commandId) const;
    bool IsButtonHidden(int index) const;
    bool IsSeparator(int index) const;
    int SlotWidth(int index) const;
    // The logo button over slot 0, when the logo bitmap loaded.
    CSmartButtonExt* LogoButton() const { return m_logo; }

    // A window too narrow for the whole bar: the trailing command buttons
    // that do not fit in width move, in their order, to a continuation bar,
    // which the frame docks on a row of its own; a wide enough window takes
    // them back. Returns the continuation, or null when every button fits.
    QToolBar* WrapToWidth(int width);
    QToolBar* Continuation() const { return m_continuation; }

    // Member controls, as the layouts use them.
    CComboBoxExt* m_comboBox;
    CButtonExt* m_button;
    CSmartComboBox* m_smartCombo1;
    CSmartComboBox* m_smartCombo2;
    int m_layoutKind = -1;
    COLORREF m_faceColour = 0xC0C0C0;
    std::array<CSmartButtonExt*, 18> m_buttons{};
    std::array<CSmartComboBox*, 18> m_combos{};

protected:
    bool event(QEvent* event) override;

private:
    struct Slot {
        int commandId;
        bool separator;
        int width;
        bool hidden;
        QAction* action;
    };
    void CreateEntryButton(const ToolBarLayoutEntry& entry, int layoutIndex);
    void PlaceLogo();

    std::vector<Slot> m_slots;
    CSmartButtonExt* m_logo = nullptr;
    QToolBar* m_continuation = nullptr;
    std::function<void(int)> m_commandHandler;
};
