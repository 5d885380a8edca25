#include "app/ViewRunOutput.h"

#include <cstring>

#include "app/QuorvelView.h"
#include "core/RunFiles.h"

void CViewRunOutput::ClearRunFile() { m_view->ClearShownOutput(); }

void CViewRunOutput::ShowRunFile(const std::string& path) {
    const std::size_t n = std::strlen(run_files::kErrors);
    const bool errors = path.size() >= n && path.compare(path.size() - n, n, run_files::kErrors) == 0;
    m_view->ShowOutputFile(path, errors);
}

std::string CViewRunOutput::PageStatusText() const {
    if (m_view->OutputFilePath().empty() || m_view->PageCount() == 0) return {};
    return m_view->PageStatusText(m_view->CurrentPage());
}
