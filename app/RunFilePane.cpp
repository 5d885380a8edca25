#include "app/RunFilePane.h"

#include <QFontDatabase>
#include <QScrollBar>

#include "app/RunDriver.h"

CRunFilePane::CRunFilePane(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

int CountRunFilePages(const std::string& text) {
    int pages = 0;
    bool pending = false;
    for (char c : text) {
        if (c == '\f') {
            ++pages;
            pending = false;
        } else if (c != '\n' && c != '\r') {
            pending = true;
        }
    }
    return pages + (pending ? 1 : 0);
}

void CRunFilePane::ClearRunFile() {
    m_path.clear();
    m_pages = 0;
    clear();
}

void CRunFilePane::ShowRunFile(const std::string& path) {
    const std::string text = ReadRunFile(path);
    m_path = path;
    m_pages = CountRunFilePages(text);
    // Report texts are 8-bit Windows-1252; a form feed shows as a page break line.
    QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace(QLatin1Char('\f'), QString());
    setPlainText(shown);
    verticalScrollBar()->setValue(0);
}

std::string CRunFilePane::PageStatusText() const {
    if (m_path.empty() || m_pages == 0) return {};
    return "Page 1 of " + std::to_string(m_pages);
}
