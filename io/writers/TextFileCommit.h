#pragma once
// Writing a whole text file for the user so that a failure costs nothing: the
// text goes to a temporary file beside the target and replaces the target
// only after a clean write, flush and close. A target that exists but is not
// a regular file (a device) is written in place, never replaced.
#include <cstdio>
#include <functional>
#include <string>

enum class TextFileCommit {
    Written,     // the target holds the new text
    OpenFailed,  // nothing could be opened for writing; the target is as it was
    WriteFailed, // a write, flush, close or the rename failed; the target is as it was
};

// Runs write on the open stream (binary mode: the writer chooses the line
// ends); write returns false when it failed.
TextFileCommit CommitTextFile(const std::string& path, const std::function<bool(std::FILE*)>& write);
