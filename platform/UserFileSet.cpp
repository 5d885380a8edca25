#include "platform/UserFileSet.h"


UserFileSet::UserFileSet(std::vector<Member> members) : members_(std::move(members)) {
    result_.status = UserFileStatus::OpenFailed;
    if (!members_.empty()) result_.target = members_.front().target;
}

UserFileSet::~UserFileSet() { Abandon(); }

void UserFileSet::Take(const UserFileResult& result) {
    if (failed_) return;
    failed_ = true;
    result_ = result;
}

bool UserFileSet::Open() {
    Abandon();
    failed_ = false;
    completed_ = false;
    // Every target is asked before any file is made, so that a refusal of
    // the last leaves no trace of the first.
    for (const Member& m : members_) {
        const UserFileResult check = CheckUserFileTarget(m.target);
        if (!check.Ok()) {
            Take(check);
            return false;
        }
    }
    for (const Member& m : members_) {
        files_.push_back(std::make_unique<UserFile>(m.writer, m.target, UserFile::Whole, m.options));
        if (!files_.back()->Open()) {
            Take(files_.back()->Result());
            Abandon();
            return false;
        }
    }
    return true;
}

void UserFileSet::Fail(int error) {
    for (auto& file : files_) file->Fail(error);
    if (!failed_) {
        UserFileResult failure;
        failure.status = UserFileStatus::WriteFailed;
        failure.target = result_.target;
        failure.error = error;
        Take(failure);
    }
}

bool UserFileSet::Complete() {
    if (files_.empty()) return !failed_;
    if (!failed_) {
        for (std::size_t i = 0; i < files_.size() && !failed_; ++i) {
            UserFile& file = *files_[i];
            std::FILE* stream = file.IsOpen() ? file.Stream() : nullptr;
            if (stream != nullptr && (std::fflush(stream) != 0 || std::ferror(stream) != 0)) {
                // A failed file commits to nothing: it says why, and goes.
                file.Fail();
                file.Commit();
                Take(file.Result());
            }
        }
    }
    if (failed_) {
        Abandon();
        return false;
    }
    completed_ = true;
    return true;
}

bool UserFileSet::Commit() {
    if (!completed_ && !Complete()) return false;
    if (files_.empty()) return !failed_;
    // Every member is complete: what can still fail here is the last step
    // of a file (its sync, its rename), which leaves that file as it was.
    bool ok = true;
    for (auto& file : files_) {
        if (!ok) {
            file->Abandon();
            continue;
        }
        if (!file->Commit()) {
            Take(file->Result());
            ok = false;
        }
    }
    files_.clear();
    completed_ = false;
    if (ok) {
        result_.status = UserFileStatus::Written;
        result_.error = 0;
        result_.target = members_.empty() ? std::string() : members_.front().target;
    }
    return ok;
}

void UserFileSet::Abandon() {
    for (auto& file : files_)
        if (file->IsOpen()) file->Abandon();
    files_.clear();
    completed_ = false;
}
