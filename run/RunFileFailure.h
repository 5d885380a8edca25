#pragma once
// The first run file of a compilation run that could not be created or
// written, and the one message the run shows for it.
#include <string>

struct RunFileFailure {
    std::string File;  // the run file by its own name
    int Error = 0;     // errno of the failure; 0 while none

    explicit operator bool() const { return Error != 0; }
    // Keeps file and error (EIO when 0) when ok is false and no failure is
    // kept yet.
    void Check(bool ok, const std::string& file, int error);
    std::string Message() const;
};

// The name a run file is written under until the run has succeeded; it then
// takes its own name.
std::string PendingRunFilePath(const std::string& path);
