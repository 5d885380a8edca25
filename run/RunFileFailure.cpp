#include "run/RunFileFailure.h"

#include <cerrno>
#include <cstring>

void RunFileFailure::Check(bool ok, const std::string& file, int error) {
    if (ok || Error != 0) return;
    File = file;
    Error = error != 0 ? error : EIO;
}

std::string RunFileFailure::Message() const {
    return "The compilation was stopped: the run file " + File + " could not be written (" + std::strerror(Error) +
           ").";
}

std::string PendingRunFilePath(const std::string& path) { return path + ".new"; }
