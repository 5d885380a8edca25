#include "app/MenuSerialization.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "core/gui/GuiText.h"

namespace {

void AppendInt(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void AppendText(std::vector<std::uint8_t>& bytes, const std::string& text) {
    const std::size_t n = text.size() > 255 ? 255 : text.size();
    bytes.push_back(static_cast<std::uint8_t>(n));
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

void AppendItem(const MenuItemData& item, std::vector<std::uint8_t>& bytes) {
    switch (item.kind) {
        case MenuItemData::Separator:
            bytes.push_back(0);
            break;
        case MenuItemData::Command:
            bytes.push_back(1);
            AppendInt(bytes, item.state);
            AppendInt(bytes, static_cast<std::uint32_t>(item.id));
            AppendText(bytes, item.text);
            break;
        case MenuItemData::Popup:
            SerializePopup(item, bytes);
            break;
    }
}

std::string ActionText(const QAction* action) {
    QString text = action->text();
    if (!text.contains(QLatin1Char('\t')) && !action->shortcut().isEmpty())
        text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    return FromWidgetText(text);
}

std::vector<MenuItemData> ReadActions(const QList<QAction*>& actions) {
    std::vector<MenuItemData> items;
    for (const QAction* action : actions) {
        MenuItemData item;
        std::uint32_t flags = 0;
        if (!action->isEnabled()) flags |= MF_GRAYED | MF_DISABLED;
        if (action->isCheckable() && action->isChecked()) flags |= MF_CHECKED;
        if (action->isSeparator()) {
            item.kind = MenuItemData::Separator;
            item.state = MF_SEPARATOR;
        } else if (const QMenu* sub = action->menu()) {
            item.kind = MenuItemData::Popup;
            item.text = ActionText(action);
            item.items = ReadActions(sub->actions());
            item.state = (static_cast<std::uint32_t>(item.items.size()) << 16) | MF_POPUP | flags;
        } else {
            item.kind = MenuItemData::Command;
            item.text = ActionText(action);
            item.state = flags;
            bool ok = false;
            item.id = action->data().toInt(&ok);
            if (!ok) item.id = action->property("commandId").toInt();
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

std::vector<std::uint8_t> SerializeMenu(const std::vector<MenuItemData>& menu) {
    std::vector<std::uint8_t> bytes;
    for (const MenuItemData& item : menu) AppendItem(item, bytes);
    bytes.shrink_to_fit();
    return bytes;
}

void SerializePopup(const MenuItemData& popup, std::vector<std::uint8_t>& bytes) {
    bytes.push_back(2);
    AppendInt(bytes, popup.state & 0xFFFFu);
    AppendText(bytes, popup.text);
    for (const MenuItemData& item : popup.items) AppendItem(item, bytes);
    bytes.push_back(3);
}

std::vector<MenuItemData> ReadMenuItems(const QWidget* menu) {
    if (!menu) return {};
    return ReadActions(menu->actions());
}
