#include "app/ViewRunOutput.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "app/QuorvelView.h"
#include "document/QuorvelDoc.h"

void CViewRunOutput::ClearRunFile() {
    m_view->LoadOutputFile(std::string());
    m_view->viewport()->update();
}

void CViewRunOutput::ShowRunFile(const std::string& path) {
    m_view->LoadOutputFile(path);
    // View Errors and View Output alternate from what the run showed.
    if (CQuorvelDoc* doc = m_view->GetDocument()) {
        const bool errors = path.size() >= 9 && path.compare(path.size() - 9, 9, "error.tab") == 0;
        doc->OutputShown = errors ? 0 : 1;
        doc->ErrorsShown = errors ? 1 : 0;
        doc->ClearOutputView = 0;
    }
    m_view->horizontalScrollBar()->setValue(0);
    m_view->verticalScrollBar()->setValue(0);
    m_view->viewport()->update();
}

std::string CViewRunOutput::PageStatusText() const {
    if (m_view->OutputFilePath().empty() || m_view->PageCount() == 0) return {};
    return "Page " + std::to_string(m_view->CurrentPage()) + " of " + std::to_string(m_view->PageCount());
}
