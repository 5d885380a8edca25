#pragma once
// A C stream over a file that remembers the first write, seek or close that
// failed, and why. Writers that print through many formatted-output calls
// and never look at their results are handed Stream(); the owner asks once,
// when it closes the file, whether everything reached the disk.
#include <cstdio>
#include <memory>
#include <string>

class CheckedStream {
public:
    CheckedStream();
    // Closes a stream still open; its failure then goes unreported.
    ~CheckedStream();
    CheckedStream(const CheckedStream&) = delete;
    CheckedStream& operator=(const CheckedStream&) = delete;

    // Creates the file, or empties an existing one, for writing. False when
    // it cannot be created; Error() then holds the cause.
    bool Create(const std::string& path);
    // The open stream (null before Create and after Close).
    std::FILE* Stream() const { return stream_; }
    const std::string& Path() const { return path_; }
    // Flushes and closes. False when this or any earlier write, seek or
    // close of the file failed.
    bool Close();
    // The errno of the first failure; 0 while there has been none.
    int Error() const;

    struct Device;  // the descriptor under the stream and its first failure

private:
    std::unique_ptr<Device> device_;
    std::FILE* stream_ = nullptr;
    std::string path_;
};
