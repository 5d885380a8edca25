#pragma once
// The main window's menu as the byte stream that a field or GIS program
// receives in answer to a menu request, so that it can rebuild the menu and
// send its commands back. Records, integers little-endian:
//   separator  0
//   command    1, state (int32), command id (int32), text
//   popup      2, state (int32), text, the popup's item records, 3
// A text is one length byte and at most 255 bytes (the item text with its
// "&" mnemonic and tab-separated accelerator).
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

// The platform's menu item state flags.
enum MenuStateFlags : std::uint32_t {
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_SEPARATOR = 0x0800,
};

// One item of a menu, independent of widgets.
struct MenuItemData {
    enum Kind { Separator, Command, Popup };
    Kind kind = Command;
    std::uint32_t state = 0;  // for a popup the system's value: item count in the high bits
    std::int32_t id = 0;
    std::string text;
    std::vector<MenuItemData> items;  // a popup's items
};

// The stream of a menu's items; empty for a menu without items.
std::vector<std::uint8_t> SerializeMenu(const std::vector<MenuItemData>& menu);
// Appends one popup record with its items (recursively); the state is
// stored as its low 16 bits, the flags.
void SerializePopup(const MenuItemData& popup, std::vector<std::uint8_t>& bytes);

// Reads a QMenuBar's or QMenu's actions as menu items: the command id is the
// action's data (or its "commandId" property), a disabled item is grayed and
// disabled, a checked one checked; a shortcut not already in the text
// follows it after a tab. Texts are converted to the program's 8-bit form.
std::vector<MenuItemData> ReadMenuItems(const QWidget* menu);
