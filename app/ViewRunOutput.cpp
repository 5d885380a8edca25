#include "app/ViewRunOutput.h"

#include "app/QuorvelView.h"

void CViewRunOutput::ClearRunFile() {
    m_view->LoadOutputFile(std::string());
    m_view->viewport()->update();
}

void CViewRunOutput::ShowRunFile(const std::string& path) {
    const bool errors = path.size() >= 9 && path.compare(path.size() - 9, 9, "error.tab") == 0;
    m_view->ShowOutputFile(path, errors);
}

std::string CViewRunOutput::PageStatusText() const {
    if (m_view->OutputFilePath().empty() || m_view->PageCount() == 0) return {};
    return m_view->PageStatusText(m_view->CurrentPage());
}
