#pragma once
#include <string>
#include <vector>

#include "document/file/DocumentViewCallbacks.h"
#include "tests/support/RecordingPresenter.h"

namespace qvtest {

// The window's side of the document commands: the wait cursor and the recent
// files, with the message boxes shown while the cursor was on.
class WindowRecorder : public DocumentViewCallbacks {
public:
    explicit WindowRecorder(const qvtest::RecordingPresenter& presenter)
        : presenter_(presenter), previous_(GetDocumentViewCallbacks()) {
        SetDocumentViewCallbacks(this);
    }
    ~WindowRecorder() override { SetDocumentViewCallbacks(previous_); }
    void RequireDbhPrecision(CQuorvelDoc&) override {}
    void ShowWaitCursor(bool on) override {
        cursor.push_back(on);
        if (on) boxesWhenShown_ = presenter_.Count();
        else boxesUnderCursor += presenter_.Count() - boxesWhenShown_;
    }
    void AddToRecentFiles(const std::string& path) override { recent.push_back(path); }

    std::vector<bool> cursor;
    std::size_t boxesUnderCursor = 0;
    std::vector<std::string> recent;

private:
    const qvtest::RecordingPresenter& presenter_;
    DocumentViewCallbacks* previous_;
    std::size_t boxesWhenShown_ = 0;
};

}  // namespace qvtest
