#pragma once
// The one way the program writes a file. Every writer names itself (the list
// is UserFileWriters.h) and goes through here, so that one rule holds for all:
// - a target that is a symbolic link (to a file, a folder or nothing) is
//   refused with a message naming it; nothing is written through it;
// - a target the user may not write (no write permission, whoever asks; the
//   immutable or append-only flag; a lock another program holds on it) is
//   refused and left byte for byte as it was;
// - the new bytes go to a new file beside the target, which replaces it only
//   when complete; where nothing can be made beside it (a folder the user may
//   not write) a writable target is written in place from a private copy that
//   is complete first, and its old bytes are put back should that fail;
// - a failed write (disk full, an I/O error, a file size limit) leaves the
//   old file as it was and no temporary file behind, and says why;
// - a new file gets the permissions the umask leaves of 0666 (0600 for a
//   secret); a replaced file keeps its own.
// A target that exists and is not a regular file (a device) is written in
// place, never replaced. Nothing here throws.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/FileModes.h"
#include "platform/UserFileWriters.h"

enum class UserFileStatus {
    Written,      // the target holds the new bytes
    Link,         // the target is a symbolic link: refused, nothing written
    ReadOnly,     // the user may not write the target: refused, left as it was
    NotAFile,     // the target is a folder: refused
    OpenFailed,   // nothing could be made there (a missing folder, no right to create one)
    WriteFailed,  // a write, flush, close or the final step failed; the target is as it was
};

struct UserFileResult {
    UserFileStatus status = UserFileStatus::OpenFailed;
    std::string target;
    int error = 0;  // the errno of the failure; 0 when there is none
    bool keptPart = false;  // a file written straight keeps what was written before the failure

    bool Ok() const { return status == UserFileStatus::Written; }
    // True when nothing was begun: the target was refused or could not be made.
    bool Refused() const { return status != UserFileStatus::Written && status != UserFileStatus::WriteFailed; }
    // What went wrong, naming the target; empty when the file was written.
    std::string Why() const;
    // The message a writer shows: a link's own (no writer's message fits a
    // link), else the writer's message for its kind of failure.
    std::string Message(const std::string& writersMessage) const;
};

class UserFile {
public:
    enum Kind {
        // The whole file is made anew and replaces the target when complete.
        Whole,
        // The file is at its place from the start and written straight, so
        // that whatever was written is there should the program stop (a run's
        // record, a working file read back while it is written). It replaces
        // the last one when opened; a failure leaves what was written.
        Live,
        // The bytes are added to the end of the file (made when missing); a
        // failure cuts the file back to its old length.
        Append,
        // An existing file changed in place where it stands (a mark set in a
        // run's error file, a record of a store rewritten); it is not made
        // when missing.
        Update,
    };
    enum Options : unsigned {
        kSecret = 1u << 0,       // the file holds a secret: 0600, whatever the umask or the old file
        kFromTarget = 1u << 1,   // Whole: the new file starts as a copy of the target (a database updated in it)
        kReadBack = 1u << 2,     // the stream reads as well as writes ("w+b")
    };

    UserFile(UserFileWriter writer, std::string target, Kind kind = Whole, unsigned options = 0);
    ~UserFile();  // abandons a write that was not committed
    UserFile(const UserFile&) = delete;
    UserFile& operator=(const UserFile&) = delete;

    // Checks the target and opens the file the bytes go to; false when the
    // target is refused or nothing could be made (Result() says which).
    bool Open();
    bool IsOpen() const;
    // The open stream (binary; read and write with kReadBack); null when not
    // open. It keeps the cause of the first failed transfer for Result().
    std::FILE* Stream();
    // The descriptor under the stream, for writers that write by position.
    int Descriptor() const;
    // The file the bytes go to until Commit, for a library that opens files by
    // name (a database engine); for Live and Append it is the target itself.
    const std::string& WorkingPath() const;
    const std::string& Target() const;
    UserFileWriter Writer() const;
    // Tells that the writer's own transfer failed; Commit then fails.
    void Fail(int error = 0);
    // Flushes, closes and puts the new bytes in place. False (the target as
    // the rule leaves it) when this or any earlier step failed.
    bool Commit();
    // Drops the new bytes: the target stays as it was (a Live file keeps what
    // was written), and no temporary file is left.
    void Abandon();
    // Live: hands the open file over as a plain stream (one whose descriptor
    // reads and writes by position) that the caller closes; the write is then
    // the caller's, and the result says Written.
    std::FILE* Release();
    const UserFileResult& Result() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// The whole file written by write on an open stream (binary: the writer
// chooses its line ends); write returns false when it failed.
UserFileResult WriteUserFile(UserFileWriter writer, const std::string& target,
                             const std::function<bool(std::FILE*)>& write, unsigned options = 0);
// The bytes as a whole file.
UserFileResult WriteUserFileBytes(UserFileWriter writer, const std::string& target, const std::string& bytes,
                                  unsigned options = 0);
// A file the caller made elsewhere (a private copy, a file another program
// produced) copied as a whole file to target.
UserFileResult CopyToUserFile(UserFileWriter writer, const std::string& source, const std::string& target,
                              unsigned options = 0);
// A working file made afresh at path (Live, read and write) and handed over
// as a plain stream that the caller closes; null when it was refused or could
// not be made (*result says why).
std::FILE* OpenWorkingFile(UserFileWriter writer, const std::string& path, UserFileResult* result = nullptr);
// A new working file beside near, under a name of its own (*path), that no
// one else can have made or planted; a plain stream ("w+b") the caller closes.
std::FILE* OpenNewWorkingFile(const std::string& near, std::string* path);

// What writing the target would meet, without writing it: Written when
// nothing stands in the way. For a writer that asks before long work.
UserFileResult CheckUserFileTarget(const std::string& target);

// The folder for temporary files: TMPDIR when it is set, else /tmp.
std::string TemporaryFolder();

// A new empty private file (0600) in the folder for temporary files, made
// under a name of its own (prefix, then a unique part); *path names it. The
// open descriptor, or -1 (errno set) when none could be made.
int MakePrivateTempFile(const std::string& prefix, std::string* path);
