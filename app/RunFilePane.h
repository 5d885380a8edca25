#pragma once
// A plain text pane that shows a run file in a fixed font, the frame's
// central widget until the paging output view is connected in its place.
#include <QPlainTextEdit>

#include <string>

#include "app/RunOutputTarget.h"

class CRunFilePane : public QPlainTextEdit, public IRunOutputTarget {
public:
    explicit CRunFilePane(QWidget* parent = nullptr);

    void ClearRunFile() override;
    void ShowRunFile(const std::string& path) override;
    std::string PageStatusText() const override;

    const std::string& ShownPath() const { return m_path; }
    int PageCount() const { return m_pages; }

private:
    std::string m_path;
    int m_pages = 0;
};

// Pages of a run file's text: one per form feed that ends a page, and one
// for text after the last form feed.
int CountRunFilePages(const std::string& text);
