#pragma once
// The output view as the run driver's target: a run's error or report file
// is loaded into the view, shown from its first page, and the page text goes
// to the frame's status pane.
#include <string>

#include "run/RunOutputTarget.h"

class CQuorvelView;

class CViewRunOutput : public IRunOutputTarget {
public:
    explicit CViewRunOutput(CQuorvelView* view) : m_view(view) {}

    void ClearRunFile() override;
    void ShowRunFile(const std::string& path) override;
    std::string PageStatusText() const override;

private:
    CQuorvelView* m_view;
};
