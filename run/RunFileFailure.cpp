#include "run/RunFileFailure.h"

#include <cerrno>
#include <cstring>

void RunFileFailure::Check(bool ok, const std::string& file, int error) {
    if (ok || Error != 0) return;
    File = file;
    Error = error != 0 ? error : EIO;
}

void RunFileFailure::Check(const UserFileResult& result) {
    if (result.Ok() || Error != 0) return;
    Check(false, result.target, result.error);
    // A link is named in the rule's own words: no run failure fits it.
    if (result.status == UserFileStatus::Link) Link = result.Why();
}

std::string RunFileFailure::Message() const {
    if (!Link.empty()) return Link;
    return "The compilation was stopped: the run file " + File + " could not be written (" + std::strerror(Error) +
           ").";
}

