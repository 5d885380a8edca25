#include "core/gui/ToolBarWithCombo.h"

#include "core/gui/GuiText.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QToolButton>

namespace {

// A layout: logo slot, group label, command buttons (raised edge), hidden slot.
ToolBarLayout MakeLayout(int kind, COLORREF face, int logoBitmap, const char* label,
                         std::vector<std::pair<const char*, int>> commands) {
    ToolBarLayout layout{kind, face, {}};
    int position = 0;
    layout.entries.push_back({kLogoSlotCommand, "DUMMY", -1, position++, logoBitmap, 0});
    layout.entries.push_back({kGroupLabelCommand, label, 0, position++, 0, 0});
    for (const auto& [caption, id] : commands) layout.entries.push_back({id, caption, 0, position++, 0, 1});
    layout.entries.push_back({kHiddenSlotCommand, "DUMMY2", -1, position++, 0, 0});
    return layout;
}

const std::vector<ToolBarLayout>& Layouts() {
    static const std::vector<ToolBarLayout> layouts = {
        MakeLayout(0, 0xFFD590, 471, "STANDARD",
                   {{"New qvt", 57600}, {"Open qvd", 57601}, {"Save qvd", 57603}, {"Print", 57607},
                    {"Cut", 57635}, {"Copy", 57634}, {"Paste", 57637}}),
        MakeLayout(1, 0xE0FFFF, 470, "SETUP",
                   {{"Current Parameters", 32806}, {"Merch/Specs/Species/Prices", 32783},
                    {"Volume Function Assign", 32803}, {"Reports Options", 32947}}),
        MakeLayout(2, 0x90EE90, 473, "WORKUP",
                   {{"Load qvt", 57600}, {"Import Data", 2113}, {"Tract Info", 32805},
                    {"Print Tree Data", 32926}, {"New Plot", 32807}, {"Edit Plot", 32808},
                    {"Edit Plot Info", 44921}, {" Run Error Check", 40191}, {"Run Non Stratified", 32802},
                    {"Auto Stratify", 44922}, {"Select Strata", 32771}, {"Run Stratified", 32776},
                    {"View Errors", 32814}, {"View Report", 32815}, {"Page Up", 32775}, {"Page Down", 32774}}),
        MakeLayout(3, 0xCBCCFF, 469, "SAVE",
                   {{"Save Plots", 32881}, {"Save by Category", 32912}, {"Save by Stratum", 32851}}),
        MakeLayout(4, 0x7BA4C4, 472, "PRO",
                   {{"Sample Size Estimation", 40047}, {"Plot Allocation", 40034}, {"Spatial Overlay", 40035}}),
    };
    return layouts;
}

// The toolbar resources: the layout of the kind they are loaded for and their
// button count. Each button carries its layout entry's command, the last one
// the hidden slot's.
struct ToolBarResource {
    int resourceId;
    int kind;
    int buttons;
};
constexpr ToolBarResource kResources[] = {
    {435, 0, 10}, {437, 1, 7}, {439, 2, 18}, {438, 3, 6}, {436, 4, 6}};

}  // namespace

const ToolBarLayout* GetToolBarLayout(int kind) {
    for (const ToolBarLayout& layout : Layouts())
        if (layout.kind == kind) return &layout;
    return nullptr;
}

CToolBarWithCombo::CToolBarWithCombo(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("CToolBarWithCombo"));
    // Controls that no layout creates stay hidden children of the toolbar.
    auto keep = [this](QWidget* w) {
        w->setParent(this);
        w->hide();
    };
    m_comboBox = new CComboBoxExt;
    keep(m_comboBox);
    m_button = new CButtonExt;
    keep(m_button);
    m_smartCombo1 = new CSmartComboBox;
    keep(m_smartCombo1);
    m_smartCombo2 = new CSmartComboBox;
    keep(m_smartCombo2);
    for (auto& b : m_buttons) {
        b = new CSmartButtonExt;
        keep(b);
    }
    for (auto& c : m_combos) {
        c = new CSmartComboBox;
        keep(c);
    }
}

CToolBarWithCombo::~CToolBarWithCombo() = default;

bool CToolBarWithCombo::LoadToolBar(int resourceId) {
    for (const ToolBarResource& r : kResources) {
        if (r.resourceId != resourceId) continue;
        const ToolBarLayout* layout = GetToolBarLayout(r.kind);
        std::vector<int> ids;
        for (int i = 0; i < r.buttons - 1; ++i)
            ids.push_back(i < static_cast<int>(layout->entries.size()) ? layout->entries[i].commandId : 0);
        ids.push_back(kHiddenSlotCommand);
        LoadButtons(ids);
        return true;
    }
    return false;
}

void CToolBarWithCombo::LoadButtons(const std::vector<int>& commandIds) {
    for (const Slot& s : m_slots) {
        removeAction(s.action);
        delete s.action;
    }
    m_slots.clear();
    for (int id : commandIds) {
        QAction* action = addAction(QString());
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        if (QWidget* w = widgetForAction(action)) w->setFixedSize(kButtonWidth, kButtonHeight);
        m_slots.push_back({id, false, kButtonWidth, false, action});
    }
}

void CToolBarWithCombo::SetToolBarKind(int kind) { m_layoutKind = kind; }

void CToolBarWithCombo::CreateEntryButton(const ToolBarLayoutEntry& entry, int layoutIndex) {
    if (entry.position < 0 || entry.position >= GetButtonCount() || entry.position >= 18) return;
    CSmartButtonExt* b = m_buttons[static_cast<std::size_t>(entry.position)];
    b->m_commandId = entry.commandId;
    b->m_entryType = entry.entryType;
    b->m_layoutKind = m_layoutKind;
    b->m_toolbarIndex = entry.position;
    b->m_owner = this;
    b->m_caption = entry.caption;
    b->m_faceColour = m_faceColour;
    b->m_stripeFlag = 0;
    b->m_edgeFlag = entry.edgeFlag;
    b->m_layoutIndex = layoutIndex;

    int extra = 4;
    if (entry.bitmapId != 0) {
        QPixmap bitmap = LoadBitmapResource(entry.bitmapId);
        b->m_bitmapGap = 0;
        if (!bitmap.isNull()) {
            b->m_bitmap = bitmap;
            b->m_leftMargin = 4;
            extra = bitmap.width() + 8;
        } else {
            b->m_leftMargin = 0;
            extra = 0;
        }
    }
    extra += entry.edgeFlag ? 10 : 5;

    // The slot becomes a separator carrying the command; the button is made
    // plain first to measure its caption in its own font, then owner-drawn
    // at the measured width.
    Slot& slot = m_slots[static_cast<std::size_t>(entry.position)];
    slot.separator = true;
    slot.commandId = entry.commandId;
    slot.width = kMeasureWidth;
    b->Create(entry.caption, false, QRect(0, 0, slot.width, kButtonHeight), this, entry.commandId);
    const QSize extent = b->GetCaptionExtent();
    b->DestroyWindow();
    slot.width = extent.width() + extra;
    b->Create(entry.caption, true, QRect(0, 0, slot.width, kButtonHeight), this, entry.commandId);
    b->setFixedSize(slot.width, kButtonHeight);

    QAction* old = slot.action;
    slot.action = insertWidget(old, b);
    slot.action->setData(entry.commandId);
    removeAction(old);
    delete old;
    const int id = entry.commandId;
    connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
}

void CToolBarWithCombo::CreateControls() {
    const ToolBarLayout* layout = GetToolBarLayout(m_layoutKind);
    if (!layout) return;
    m_faceColour = layout->faceColour;
    for (std::size_t i = 0; i < layout->entries.size(); ++i)
        if (layout->entries[i].entryType == 0) CreateEntryButton(layout->entries[i], static_cast<int>(i));

    int hidden = CommandToIndex(kHiddenSlotCommand);
    if (hidden >= 0) {
        m_slots[static_cast<std::size_t>(hidden)].hidden = true;
        m_slots[static_cast<std::size_t>(hidden)].action->setVisible(false);
    }
    adjustSize();

    // The logo: a bitmap button over slot 0, which itself stays as it is.
    const ToolBarLayoutEntry& logoEntry = layout->entries.front();
    if (logoEntry.bitmapId != 0 && GetButtonCount() > 0) {
        CSmartButtonExt* logo = m_buttons[0];
        QPixmap bitmap = LoadBitmapResource(logoEntry.bitmapId);
        if (!bitmap.isNull()) {
            logo->m_bitmap = bitmap;
            logo->m_caption.clear();
            logo->Create(std::string(), false, QRect(0, 0, kButtonWidth, kButtonHeight), this, kLogoSlotCommand);
            logo->setIcon(QIcon(bitmap));
            logo->setIconSize(bitmap.size());
            m_logo = logo;
            PlaceLogo();
        }
    }
}

void CToolBarWithCombo::PlaceLogo() {
    if (!m_logo || m_slots.empty()) return;
    if (QLayout* l = layout()) l->activate();
    m_logo->setGeometry(actionGeometry(m_slots.front().action));
    m_logo->raise();
}

QToolBar* CToolBarWithCombo::WrapToWidth(int width) {
    // Every button comes home first, in front of the hidden last slot.
    if (m_continuation != nullptr) {
        const int hidden = CommandToIndex(kHiddenSlotCommand);
        QAction* before = hidden >= 0 ? m_slots[static_cast<std::size_t>(hidden)].action : nullptr;
        for (QAction* a : m_continuation->actions()) {
            m_continuation->removeAction(a);
            insertAction(before, a);
        }
    }
    const auto measured = [this] {
        if (QLayout* l = layout()) l->invalidate();
        return sizeHint().width();
    };
    if (measured() <= width) {
        if (m_continuation != nullptr) m_continuation->hide();
        return nullptr;
    }
    if (m_continuation == nullptr) {
        m_continuation = new QToolBar(parentWidget());
        m_continuation->setObjectName(objectName() + QStringLiteral("More"));
        m_continuation->setWindowTitle(windowTitle());
        m_continuation->setMovable(isMovable());
        m_continuation->setStyleSheet(styleSheet());
    }
    // The command buttons from the last one back, the group's logo, label
    // and first command staying where they are.
    std::vector<QAction*> moving;
    for (std::size_t i = m_slots.size(); i-- > 3 && measured() > width;) {
        const Slot& slot = m_slots[i];
        if (slot.hidden || slot.commandId == kHiddenSlotCommand) continue;
        removeAction(slot.action);
        moving.insert(moving.begin(), slot.action);
    }
    for (QAction* a : moving) m_continuation->addAction(a);
    PlaceLogo();
    return moving.empty() ? nullptr : m_continuation;
}

bool CToolBarWithCombo::event(QEvent* e) {
    bool handled = QToolBar::event(e);
    switch (e->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest: PlaceLogo(); break;
    default: break;
    }
    return handled;
}

void CToolBarWithCombo::OnCommand(int id) {
    if (id == kIgnoredToolBarCommand) return;
    if (m_commandHandler) m_commandHandler(id);
}

int CToolBarWithCombo::GetItemID(int index) const {
    if (index < 0 || index >= GetButtonCount()) return 0;
    return m_slots[static_cast<std::size_t>(index)].commandId;
}

int CToolBarWithCombo::CommandToIndex(int commandId) const {
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].commandId == commandId) return static_cast<int>(i);
    return -1;
}

bool CToolBarWithCombo::IsButtonHidden(int index) const {
    return index >= 0 && index < GetButtonCount() && m_slots[static_cast<std::size_t>(index)].hidden;
}

bool CToolBarWithCombo::IsSeparator(int index) const {
    return index >= 0 && index < GetButtonCount() && m_slots[static_cast<std::size_t>(index)].separator;
}

int CToolBarWithCombo::SlotWidth(int index) const {
    return index >= 0 && index < GetButtonCount() ? m_slots[static_cast<std::size_t>(index)].width : 0;
}
