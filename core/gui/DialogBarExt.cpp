#include "core/gui/DialogBarExt.h"

#include "core/gui/DialogBase.h"  // DialogUnitsToPixels
#include "core/gui/GuiText.h"

#include <QLabel>
#include <QPainter>

namespace {

// An owner-drawn template button that no bar object took over: nothing
// paints it but the bar's background.
class UnclaimedBarButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

std::vector<BarTemplate> MakeTemplates() {
    const std::vector<BarTemplateButton> standard = {
        {57600, "New .qvt", 21, 50}, {57601, "Open .qvd", 75, 50}, {57603, "Save .qvd", 129, 50},
        {57607, "Print", 183, 28},   {57635, "Cut", 215, 28},      {57634, "Copy", 247, 28},
        {57637, "Paste", 279, 28}};
    const std::vector<BarTemplateButton> setupShort = {
        {32806, "Params", 33, 50}, {32783, "Specs/Price", 85, 50}, {32803, "Volume Fnxs", 137, 50},
        {32947, "Report Options", 189, 54}};
    const std::vector<BarTemplateButton> setupLong = {
        {32806, "Current Parameters", 33, 75}, {32783, "Merch Specs/Species/Price", 112, 104},
        {32803, " Volume Function Assign", 219, 89}, {32947, "Report Options", 313, 56}};
    const std::vector<BarTemplateButton> workupShort = {
        {57600, "Load .qvt", 44, 50},  {32885, "Import .qve", 97, 50},   {32805, "Tract Info", 150, 50},
        {32926, "Print Tree Data", 203, 56}, {32807, "New Plot", 262, 50}, {32808, "Edit Plot", 315, 50},
        {32802, "Run By Group", 368, 50}, {1870, "GIS", 421, 50},          {32814, "View Errors", 474, 50},
        {32815, "View Report", 527, 50}, {32775, "Page Up", 582, 45},      {32774, "Page Down", 632, 45}};
    // "Edit Plot Info" carries the command of the menu item of that name
    // (one plot's information dialog), as the toolbar's button does, so
    // the work-up bar takes that button over.
    const std::vector<BarTemplateButton> workupLong = {
        {57600, "Load .qvt", 44, 50},        {2112, "Import  data", 97, 50},      {32805, "Tract Info", 150, 50},
        {32926, "Print Tree Data", 203, 56}, {32807, "New Plot", 262, 50},        {32808, "Edit Plot Data", 315, 58},
        {44921, "Edit Plot Info", 377, 58},  {40191, "Run Error Check", 440, 64}, {32802, "Run Non-Stratified", 508, 69},
        {32771, "Select Strata", 582, 50},   {32776, "Run Stratified", 635, 54},  {32814, "View Errors", 692, 50},
        {32815, "View Report", 745, 50},     {32775, "Page Up", 800, 45},         {32774, "Page Down", 850, 45}};
    const std::vector<BarTemplateButton> save = {
        {32881, "Save By Plot", 28, 50}, {32912, "Save By Tree Cat", 81, 66}, {32851, "Save By Stratum", 151, 60}};

    return {
        {6017, 317, "STD", 2, 16, true, standard},      {6022, 317, "STD", 2, 16, true, standard},
        {6018, 256, "SETUP", 4, 25, true, setupShort},  {6023, 375, "SETUP", 4, 25, true, setupLong},
        {6016, 685, "WORKUP", 6, 34, true, workupShort}, {6021, 901, "WORKUP", 6, 34, true, workupLong},
        {6019, 224, "SAVE", 5, 20, true, save},         {6024, 224, "SAVE", 5, 20, true, save},
        // Variant 1: the same bars with plain push buttons.
        {282, 317, "STD", 2, 16, false, standard},      {283, 256, "SETUP", 4, 25, false, setupShort},
        {284, 685, "WORKUP", 6, 34, false, workupShort}, {285, 224, "SAVE", 5, 20, false, save},
    };
}

}  // namespace

const BarTemplate* GetBarTemplate(int templateId) {
    static const std::vector<BarTemplate> templates = MakeTemplates();
    for (const BarTemplate& t : templates)
        if (t.templateId == templateId) return &t;
    return nullptr;
}

std::vector<int> BarButtonList(int kind, int variant) {
    switch (kind) {
    case 0: return {57600, 57601, 57603, 57607, 57635, 57634, 57637};
    case 1: return {32806, 32783, 32803, 32947};
    case 2:
        // The wide work-up bar's "Edit Plot Info" is the template's 44921.
        if (variant == 2)
            return {57600, 2112, 32805, 32926, 32807, 32808, 44921, 40191, 32802, 32771, 32776, 32814, 32815,
                    32775, 32774};
        return {57600, 32885, 32805, 32926, 32807, 32808, 32802, 1870, 32814, 32815, 32775, 32774};
    case 3: return {32881, 32912, 32851};
    case 4: return {40047, 40034, 40035};
    default: return {};
    }
}

COLORREF BarFaceColour(int kind) {
    static constexpr COLORREF kColours[] = {0xFFD590, 0xE0FFFF, 0x90EE90, 0xCBCCFF, 0x7BA4C4};
    return kind >= 0 && kind <= 4 ? kColours[kind] : 0;
}

// ---------------------------------------------------------------------------
// CDialogBarButtonExt

CDialogBarButtonExt::CDialogBarButtonExt() : QPushButton(nullptr) { setAutoDefault(false); }

void CDialogBarButtonExt::DrawItem(const DrawItemRecord& record) {
    QPainter& p = *record.painter;
    QColor back = ColorFromRef(m_faceColour);
    QColor fore = Qt::black;
    if (record.itemState == ODS_DISABLED) {
        fore = palette().color(QPalette::Disabled, QPalette::ButtonText);
        back = ColorFromRef(kDisabledFace);
    }
    p.fillRect(record.rect, back);
    p.setFont(font());
    p.setPen(fore);
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(record.rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text());
    DrawRaisedEdge(p, record.rect);
}

void CDialogBarButtonExt::paintEvent(QPaintEvent* event) {
    if (!m_attached) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    DrawItem({ItemStateOf(*this), &p, rect()});
}

// ---------------------------------------------------------------------------
// CDialogBarExt

CDialogBarExt::CDialogBarExt(QWidget* parent) : QWidget(parent) {
    for (auto& b : m_barButtons) {
        b = new CDialogBarButtonExt;
        b->setParent(this);
        b->hide();
    }
}

CDialogBarExt::~CDialogBarExt() = default;

bool CDialogBarExt::Create(QWidget* parent, int templateId, int controlId) {
    const BarTemplate* t = GetBarTemplate(templateId);
    if (!t) return false;
    if (m_created) DestroyWindow();
    if (parent && parentWidget() != parent) setParent(parent);
    m_templateId = templateId;
    setProperty("controlId", controlId);

    const QFont f = font();
    setFixedSize(DialogUnitsToPixels(f, 0, 0, t->width, kBarHeight).size());
    m_label = new QLabel(ToWidgetText(t->label), this);
    m_label->setGeometry(DialogUnitsToPixels(f, t->labelX, 4, t->labelWidth, 9));
    m_label->show();
    for (const BarTemplateButton& tb : t->buttons) {
        QPushButton* b = t->ownerDraw ? new UnclaimedBarButton(this) : new QPushButton(this);
        b->setText(ToWidgetText(tb.caption));
        b->setAutoDefault(false);
        b->setGeometry(DialogUnitsToPixels(f, tb.x, 1, tb.width, kButtonHeight));
        b->setProperty("controlId", tb.id);
        const int id = tb.id;
        connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
        b->show();
        m_templateButtons.push_back(b);
    }
    m_created = true;
    return true;
}

void CDialogBarExt::DestroyWindow() {
    for (CDialogBarButtonExt* b : m_barButtons) {
        if (!b->m_attached) continue;
        b->m_attached = false;
        b->disconnect(this);
        b->hide();
    }
    for (QPushButton* b : m_templateButtons)
        if (!dynamic_cast<CDialogBarButtonExt*>(b)) delete b;
    m_templateButtons.clear();
    delete m_label;
    m_label = nullptr;
    m_created = false;
}

int CDialogBarExt::SubclassBarButtons() {
    const std::vector<int> ids = BarButtonList(m_layoutKind, m_variant);
    if (ids.empty()) return 0;
    m_faceColour = BarFaceColour(m_layoutKind);
    for (std::size_t i = 0; i < ids.size() && i < m_barButtons.size(); ++i) {
        CDialogBarButtonExt* ext = m_barButtons[i];
        ext->m_layoutKind = m_layoutKind;
        ext->m_commandId = ids[i];
        ext->m_barIndex = static_cast<int>(i);
        ext->m_faceColour = m_faceColour;
        // Take the template's control with that id over: the bar's object
        // stands in its place with its caption, position and state.
        for (QPushButton*& b : m_templateButtons) {
            if (b == ext || b->property("controlId").toInt() != ids[i] || dynamic_cast<CDialogBarButtonExt*>(b))
                continue;
            ext->setText(b->text());
            ext->setGeometry(b->geometry());
            ext->setEnabled(b->isEnabled());
            ext->setProperty("controlId", ids[i]);
            ext->m_attached = true;
            const int id = ids[i];
            connect(ext, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
            ext->show();
            delete b;
            b = ext;
            break;
        }
    }
    return static_cast<int>(ids.size());
}

QPushButton* CDialogBarExt::GetButton(int id) const {
    for (QPushButton* b : m_templateButtons)
        if (b->property("controlId").toInt() == id) return b;
    return nullptr;
}

void CDialogBarExt::OnCommand(int id) {
    if (m_commandHandler) m_commandHandler(id);
}
