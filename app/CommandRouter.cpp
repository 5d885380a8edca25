#include "app/CommandRouter.h"

void CCommandRouter::SetHandler(Target target, Handler handler, ItemUpdate itemUpdate) {
    m_handlers[target] = std::move(handler);
    m_itemUpdates[target] = std::move(itemUpdate);
}

int CCommandRouter::OwnerOf(int id) const {
    for (int t = View; t <= App; ++t)
        if (m_handlers[t].update && m_handlers[t].update(id) >= 0) return t;
    return -1;
}

bool CCommandRouter::IsEnabled(int id) const {
    const int owner = OwnerOf(id);
    return owner >= 0 && m_handlers[owner].update(id) == 1;
}

bool CCommandRouter::Route(int id) const {
    const int owner = OwnerOf(id);
    if (owner < 0 || m_handlers[owner].update(id) != 1 || !m_handlers[owner].command) return false;
    return m_handlers[owner].command(id);
}

bool CCommandRouter::Update(CCmdUI& ui) const {
    const int owner = OwnerOf(ui.Id());
    if (owner < 0) {
        ui.Enable(false);
        return false;
    }
    const ItemUpdate& itemUpdate = m_itemUpdates[owner];
    if (!itemUpdate || !itemUpdate(ui)) ui.Enable(m_handlers[owner].update(ui.Id()) == 1);
    return true;
}
