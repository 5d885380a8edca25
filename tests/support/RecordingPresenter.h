#pragma once
// A message presenter for tests: records every box shown and answers from a
// scripted queue (IDOK once the queue is empty). Installs itself on
// construction and restores the previous presenter on destruction.
#include "core/QuietMessageBox.h"

#include <deque>
#include <string>
#include <vector>

namespace qvtest {

class RecordingPresenter : public MessagePresenter {
public:
    struct ShownBox {
        std::string text;
        unsigned type;
    };

    RecordingPresenter();
    ~RecordingPresenter() override;
    RecordingPresenter(const RecordingPresenter&) = delete;
    RecordingPresenter& operator=(const RecordingPresenter&) = delete;

    int ShowMessage(const std::string& text, unsigned type) override;

    // Queues the answer of the next box not yet answered.
    void QueueAnswer(int answer) { answers_.push_back(answer); }

    const std::vector<ShownBox>& Boxes() const { return shown_; }
    std::size_t Count() const { return shown_.size(); }
    // Text of the last box shown ("" when none).
    std::string LastText() const { return shown_.empty() ? std::string() : shown_.back().text; }
    void Clear() { shown_.clear(); answers_.clear(); }

private:
    std::vector<ShownBox> shown_;
    std::deque<int> answers_;
    MessagePresenter* previous_;
};

}  // namespace qvtest
