#pragma once
// A file-dialog provider for dialog tests: answers each open or save dialog
// from a queue (one entry a dialog, several paths for a multiple selection;
// an empty entry or an empty queue cancels) and records every request.
#include <deque>
#include <string>
#include <vector>

#include "core/FileDialogs.h"

namespace qvtest {

struct ScriptedFiles : FileDialogProvider {
    std::deque<std::vector<std::string>> answers;
    std::vector<FileDialogRequest> seen;
    ScriptedFiles() { SetFileDialogProvider(this); }
    ~ScriptedFiles() override { SetFileDialogProvider(nullptr); }
    bool Next(const FileDialogRequest& r, std::vector<std::string>* out) {
        seen.push_back(r);
        if (answers.empty()) return false;
        std::vector<std::string> answer = answers.front();
        answers.pop_front();
        if (answer.empty() || answer.front().empty()) return false;
        *out = answer;
        return true;
    }
    bool ChooseFile(const FileDialogRequest& r, std::string* chosen) override {
        std::vector<std::string> paths;
        if (!Next(r, &paths)) return false;
        *chosen = paths.front();
        return true;
    }
    bool ChooseFiles(const FileDialogRequest& r, std::vector<std::string>* chosen) override {
        return Next(r, chosen);
    }
    int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string*) override {
        return kFolderCancelled;
    }
};

}  // namespace qvtest
