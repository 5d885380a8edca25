#pragma once
// A user who answers the program from a script: each file chooser by its
// title, each message box by a piece of its text. A chooser or a question
// the script did not expect fails the test (and is cancelled, or answered
// No), so a command that asks more than it should is caught. Both install
// themselves for their lifetime and put back what was there before.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"

namespace qvapptest {

class ScriptedFiles : public FileDialogProvider {
public:
    ScriptedFiles() : previous_(GetFileDialogProvider()) { SetFileDialogProvider(this); }
    ~ScriptedFiles() override { SetFileDialogProvider(previous_); }
    ScriptedFiles(const ScriptedFiles&) = delete;
    ScriptedFiles& operator=(const ScriptedFiles&) = delete;

    // The next chooser with this title answers path (empty: Cancel).
    void Answer(const std::string& title, const std::string& path) { files_[title].push_back(path); }
    // The next folder chooser answers folder.
    void AnswerFolder(const std::string& folder) { folders_.push_back(folder); }
    // Every answer was taken.
    void ExpectAllTaken() const {
        for (const auto& [title, answers] : files_)
            EXPECT_TRUE(answers.empty()) << "the chooser \"" << title << "\" was not shown";
        EXPECT_TRUE(folders_.empty()) << "the folder chooser was not shown";
    }

    bool ChooseFile(const FileDialogRequest& request, std::string* chosen) override {
        asked.push_back(request.title);
        auto at = files_.find(request.title);
        if (at == files_.end() || at->second.empty()) {
            ADD_FAILURE() << "unexpected file chooser \"" << request.title << "\"";
            return false;
        }
        const std::string path = at->second.front();
        at->second.pop_front();
        if (path.empty()) return false;
        *chosen = path;
        return true;
    }
    int ChooseFolder(const std::string& title, const std::string&, void*, unsigned, std::string* chosen) override {
        asked.push_back(title);
        if (folders_.empty()) {
            ADD_FAILURE() << "unexpected folder chooser \"" << title << "\"";
            return kFolderCancelled;
        }
        *chosen = folders_.front();
        folders_.pop_front();
        return kFolderChosen;
    }

    std::vector<std::string> asked;  // the titles, in the order shown

private:
    FileDialogProvider* previous_;
    std::map<std::string, std::deque<std::string>> files_;
    std::deque<std::string> folders_;
};

class ScriptedBoxes : public MessagePresenter {
public:
    ScriptedBoxes() : previous_(GetMessagePresenter()) { SetMessagePresenter(this); }
    ~ScriptedBoxes() override { SetMessagePresenter(previous_); }
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    // Every box whose text holds piece is answered so until the rule is
    // replaced or dropped; a box of OK alone needs no rule.
    void Answer(const std::string& piece, int answer) { rules_[piece] = answer; }
    void Drop(const std::string& piece) { rules_.erase(piece); }
    void Clear() { shown.clear(); }
    // The texts shown since the last Clear.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : shown) texts.push_back(box.first);
        return texts;
    }
    bool Showed(const std::string& piece) const {
        for (const auto& box : shown)
            if (box.first.find(piece) != std::string::npos) return true;
        return false;
    }

    int ShowMessage(const std::string& text, unsigned type) override {
        shown.emplace_back(text, type);
        for (const auto& [piece, answer] : rules_)
            if (text.find(piece) != std::string::npos) return answer;
        switch (type & MB_TYPEMASK) {
        case MB_OK: return IDOK;
        case MB_OKCANCEL:
            ADD_FAILURE() << "unexpected question: " << text;
            return IDCANCEL;
        default:
            ADD_FAILURE() << "unexpected question: " << text;
            return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
        }
    }

    std::vector<std::pair<std::string, unsigned>> shown;

private:
    MessagePresenter* previous_;
    std::map<std::string, int> rules_;
};

}  // namespace qvapptest
