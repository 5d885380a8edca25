#pragma once
// The first run file of a compilation run that could not be created or
// written, and the one message the run shows for it.
#include <string>

#include "platform/UserFile.h"

struct RunFileFailure {
    std::string File;  // the run file by its own name
    int Error = 0;     // errno of the failure; 0 while none
    std::string Link;  // the one writer's words for a run file that is a link

    explicit operator bool() const { return Error != 0; }
    // Keeps file and error (EIO when 0) when ok is false and no failure is
    // kept yet.
    void Check(bool ok, const std::string& file, int error);
    // The same for a run file the one writer did not write.
    void Check(const UserFileResult& result);
    std::string Message() const;
};

