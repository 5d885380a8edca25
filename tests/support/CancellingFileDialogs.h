// A file dialog provider for tests that cancels every dialog and remembers
// the titles it was asked with; it is installed for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "core/FileDialogs.h"

namespace qvtest {

class CancellingDialogs : public FileDialogProvider {
public:
    CancellingDialogs() { SetFileDialogProvider(this); }
    ~CancellingDialogs() override { SetFileDialogProvider(nullptr); }
    bool ChooseFile(const FileDialogRequest& request, std::string*) override {
        titles.push_back(request.title);
        return false;
    }
    int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string*) override {
        return kFolderCancelled;
    }
    std::vector<std::string> titles;
};

}  // namespace qvtest
