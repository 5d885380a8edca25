#pragma once
// The one route a command id takes from a menu, toolbar button or dialog
// bar: the view first, then the document, the frame and the application,
// the first target that knows the id handles it. The same order answers
// whether a command is enabled; an id no target knows is disabled, so a
// command whose work is not in the program yet shows greyed.
#include <functional>
#include <string>
#include <vector>

#include "document/commands/CmdUI.h"

class CCommandRouter {
public:
    enum Target { View, Document, Frame, App };

    struct Handler {
        // True when the target handled the id.
        std::function<bool(int)> command;
        // 1 enabled, 0 disabled, -1 the target does not know the id.
        std::function<int(int)> update;
    };
    // Fills the whole item state (enable, check, text, removal); false
    // leaves the item to the handler's `update`.
    using ItemUpdate = std::function<bool(CCmdUI&)>;

    void SetHandler(Target target, Handler handler, ItemUpdate itemUpdate = {});
    // True when a target handled the command (a disabled one is not run).
    bool Route(int id) const;
    bool IsEnabled(int id) const;
    // Runs the owner's update handler on the item; an id no target knows is
    // disabled. False when no target knows it.
    bool Update(CCmdUI& ui) const;
    // The target that answers for the id; -1 when none.
    int OwnerOf(int id) const;

private:
    Handler m_handlers[4];
    ItemUpdate m_itemUpdates[4];
};
