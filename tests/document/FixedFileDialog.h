#pragma once
// A file dialog that answers every request with one fixed path (empty:
// cancelled), counts the requests and keeps the last one. It installs
// itself for its lifetime.
#include <string>

#include "core/FileDialogs.h"

namespace qvtest {

class FixedDialog : public FileDialogProvider {
public:
    explicit FixedDialog(std::string answer) : answer_(std::move(answer)) { SetFileDialogProvider(this); }
    ~FixedDialog() override { SetFileDialogProvider(nullptr); }
    FixedDialog(const FixedDialog&) = delete;
    FixedDialog& operator=(const FixedDialog&) = delete;
    bool ChooseFile(const FileDialogRequest& request, std::string* chosen) override {
        last = request;
        ++calls;
        if (answer_.empty()) return false;
        *chosen = answer_;
        return true;
    }
    int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string*) override {
        return kFolderCancelled;
    }
    FileDialogRequest last;
    int calls = 0;

private:
    std::string answer_;
};

}  // namespace qvtest
