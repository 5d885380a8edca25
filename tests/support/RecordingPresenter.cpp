#include "tests/support/RecordingPresenter.h"

namespace qvtest {

RecordingPresenter::RecordingPresenter() : previous_(GetMessagePresenter()) {
    SetMessagePresenter(this);
}

RecordingPresenter::~RecordingPresenter() { SetMessagePresenter(previous_); }

int RecordingPresenter::ShowMessage(const std::string& text, unsigned type) {
    shown_.push_back({text, type});
    if (answers_.empty()) return IDOK;
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace qvtest
