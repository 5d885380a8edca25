#include "core/QuietMessageBox.h"

#include "core/ProgramGlobals.h"
#include "platform/StringTable.h"

#include <cstdio>

namespace {

MessagePresenter* g_presenter = nullptr;
thread_local std::vector<KeptMessage>* t_kept = nullptr;

int AnswerUnattended(unsigned type, unsigned presetAnswer) {
    // Unsigned on purpose: a preset of -1 (or a help id) counts as none.
    if (presetAnswer >= IDOK && presetAnswer <= IDHELP) return static_cast<int>(presetAnswer);
    return UnattendedDefaultAnswer(type);
}

}  // namespace

bool UserCanAnswer() { return (RunMode == 0 || RunMode == 2) && QuietFlag == 0; }

void SetMessagePresenter(MessagePresenter* presenter) { g_presenter = presenter; }

MessagePresenter* GetMessagePresenter() { return g_presenter; }

int UnattendedDefaultAnswer(unsigned type) {
    switch (type) {
    case MB_ABORTRETRYIGNORE: return IDIGNORE;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

MessageKeeperScope::MessageKeeperScope(std::vector<KeptMessage>& into) : previous_(t_kept) { t_kept = &into; }

MessageKeeperScope::~MessageKeeperScope() { t_kept = previous_; }

void ShowKeptMessages(const std::vector<KeptMessage>& messages) {
    for (const KeptMessage& m : messages) AfxMessageBox(m.Text, m.Type);
}

int AfxMessageBox(const std::string& text, unsigned type) {
    if (t_kept) {
        t_kept->push_back({text, type});
        return UnattendedDefaultAnswer(type);
    }
    if (g_presenter) return g_presenter->ShowMessage(text, type);
    // No window to show it in: keep the message visible and never block.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    return UnattendedDefaultAnswer(type);
}

int QuietMessageBox(const std::string& text, unsigned type, unsigned presetAnswer) {
    if (UserCanAnswer()) return AfxMessageBox(text, type);
    return AnswerUnattended(type, presetAnswer);
}

int QuietMessageBoxId(unsigned stringId, unsigned type, unsigned presetAnswer) {
    // The text is only loaded when a box is really shown.
    if (UserCanAnswer()) return AfxMessageBox(LoadStringResource(stringId), type);
    return AnswerUnattended(type, presetAnswer);
}
