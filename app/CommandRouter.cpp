#include "app/CommandRouter.h"

void CCommandRouter::SetHandler(Target target, Handler handler) { m_handlers[target] = std::move(handler); }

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
