#pragma once
// The program's menus as data: the standard menu (128), the legacy menu
// (187: the standard menu and the older commands) and the IMPORT drop-down
// (434). Each entry is a popup, an item or a separator at a nesting depth;
// the frame builds its Qt menus from these lists.
#include <vector>

inline constexpr int kStandardMenu = 128;
inline constexpr int kLegacyMenu = 187;
inline constexpr int kImportMenu = 434;

struct MenuEntry {
    enum Kind { Popup, Item, Separator };
    Kind kind;
    int depth;         // 0: a popup of the bar; 1: inside it; ...
    int id;            // the command of an item; 0 otherwise
    const char* text;  // the text as shown ("&" marks the key, "\t" the shortcut)
};

// The entries of a menu resource; empty for an unknown id.
const std::vector<MenuEntry>& MenuResource(int resourceId);

// Every command id that a menu resource carries, in order.
std::vector<int> MenuCommandIds(int resourceId);
