#include "platform/UserFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const UserFileWriterInfo kWriters[] = {
#define QV_USER_FILE_WRITER_INFO(name, category, what) {UserFileWriter::name, #name, UserFileCategory::category, what},
    QV_USER_FILE_WRITERS(QV_USER_FILE_WRITER_INFO)
#undef QV_USER_FILE_WRITER_INFO
};

// The route the new bytes take to the target.
enum class Route {
    None,
    Beside,  // a new file beside the target, renamed over it
    Private, // a private copy, written into the target in place at the end
    Device,  // straight into a target that is not a regular file
    Live,    // straight into the target, which is at its place from the start
    Append,  // added to the end of the target
};

bool MoveAll(int fd, const char* data, std::size_t size, int* error) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool PutAllAt(int fd, off_t at, const char* data, std::size_t size, int* error) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies size bytes from the start of one descriptor to the start of another
// by position, leaving both positions alone.
bool CopyBytes(int from, int to, off_t size, int* error) {
    std::vector<char> buffer(1 << 20);
    off_t at = 0;
    while (at < size) {
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(size - at, static_cast<off_t>(buffer.size())));
        const ssize_t n = ::pread(from, buffer.data(), want, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : EIO;
            return false;
        }
        if (!PutAllAt(to, at, buffer.data(), static_cast<std::size_t>(n), error)) return false;
        at += n;
    }
    return true;
}

// Why the user may not write an existing regular file, as an errno; 0 when
// nothing stands in the way. A file without any write permission is read-only
// whoever asks (the super-user as well), as the file's owner meant it.
int WriteRefusal(const std::string& path, const struct stat& st, UserFile::Kind kind) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno != 0 ? errno : EACCES;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;  // write-only for us: nothing more to ask of it
    int refusal = 0;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        if ((flags & FS_IMMUTABLE_FL) != 0) refusal = EPERM;
        if ((flags & FS_APPEND_FL) != 0 && kind != UserFile::Append) refusal = EPERM;
    }
    if (refusal == 0) {
        // A lock another program holds on the file, of either kind.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK) refusal = EAGAIN;
        if (refusal == 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::flock(fd, LOCK_UN);
            else if (errno == EWOULDBLOCK) refusal = EAGAIN;
        }
    }
    ::close(fd);
    return refusal;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    return path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new file beside the target under a name of its own; -1 (errno set) when
// none can be made.
int MakeBeside(const std::string& target, std::string* path) {
    // The name stays within what a folder entry may hold.
    std::string pattern = FolderOf(target) + "." + NameOf(target).substr(0, 200) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) *path = pattern;
    return fd;
}

}  // namespace

const UserFileWriterInfo* UserFileWriterList(int* count) {
    if (count != nullptr) *count = static_cast<int>(sizeof kWriters / sizeof kWriters[0]);
    return kWriters;
}

const UserFileWriterInfo& UserFileWriterOf(UserFileWriter writer) {
    return kWriters[static_cast<int>(writer)];
}

std::string UserFileResult::Why() const {
    const std::string cause = error != 0 ? std::string(std::strerror(error)) : std::string("the writer failed");
    switch (status) {
        case UserFileStatus::Written: return std::string();
        case UserFileStatus::Link:
            return "The file " + target + " is a symbolic link. A link is never written through; nothing was written.";
        case UserFileStatus::ReadOnly:
            return "The file " + target + " may not be written (it is read-only or in use by another program). "
                   "It was left as it was.";
        case UserFileStatus::NotAFile: return target + " is a folder, not a file. Nothing was written.";
        case UserFileStatus::OpenFailed: return "The file " + target + " could not be made: " + cause + ".";
        case UserFileStatus::WriteFailed:
            return "The file " + target + " could not be written: " + cause +
                   (keptPart ? ". It holds what was written before the failure." : ". It was left as it was.");
    }
    return std::string();
}

std::string UserFileResult::Message(const std::string& writersMessage) const {
    if (status == UserFileStatus::Link || writersMessage.empty()) return Why();
    return writersMessage;
}

struct UserFile::State {
    UserFileWriter writer;
    std::string target;
    Kind kind;
    unsigned options;
    UserFileResult result;
    Route route = Route::None;
    std::string working;
    int fd = -1;
    std::FILE* stream = nullptr;
    int firstError = 0;
    bool failed = false;
    bool existed = false;
    struct stat before {};
    off_t appendFrom = 0;

    void Fail(int cause) {
        failed = true;
        if (firstError == 0) firstError = cause;
    }
    void Finish(UserFileStatus status, int cause = 0) {
        result.status = status;
        result.error = cause;
        result.keptPart = status == UserFileStatus::WriteFailed && route == Route::Live;
    }
    mode_t NewMode() const {
        if ((options & kSecret) != 0) return 0600;
        return existed ? static_cast<mode_t>(before.st_mode & 07777) : static_cast<mode_t>(NewFileMode());
    }
    // The new file takes the target's owner where the process may give it
    // (the super-user replacing a user's file).
    void KeepOwner(int on) const {
        if (existed && ::geteuid() == 0 && (before.st_uid != 0 || before.st_gid != 0))
            (void)::fchown(on, before.st_uid, before.st_gid);
    }
    // What stands in the way of writing the target now; Written when nothing.
    UserFileStatus Check(int* cause, bool* exists, struct stat* st) const;
    bool OpenWhole();
    bool OpenLive();
    bool OpenAppend();
    bool OpenUpdate();
    bool CopyTargetIn();
    bool WriteBackInPlace(int* cause);
    void CloseStream();
    void DropWorking();
};

namespace {

ssize_t StreamRead(void* cookie, char* into, std::size_t size) {
    auto* s = static_cast<UserFile::State*>(cookie);
    for (;;) {
        const ssize_t n = ::read(s->fd, into, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            s->Fail(errno);
            return -1;
        }
        return n;
    }
}

// A short count tells the stream that the write failed; the first cause is
// kept for the message.
ssize_t StreamWrite(void* cookie, const char* data, std::size_t size) {
    auto* s = static_cast<UserFile::State*>(cookie);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(s->fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            s->Fail(n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

int StreamSeek(void* cookie, off64_t* offset, int whence) {
    auto* s = static_cast<UserFile::State*>(cookie);
    const off64_t at = ::lseek64(s->fd, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
}

int StreamClose(void*) { return 0; }  // the descriptor is the state's own

}  // namespace

UserFileStatus UserFile::State::Check(int* cause, bool* exists, struct stat* st) const {
    *exists = false;
    if (target.empty()) {
        *cause = ENOENT;
        return UserFileStatus::OpenFailed;
    }
    if (::lstat(target.c_str(), st) != 0) {
        *cause = errno;
        return errno == ENOENT ? UserFileStatus::Written : UserFileStatus::OpenFailed;
    }
    *exists = true;
    if (S_ISLNK(st->st_mode)) {
        *cause = ELOOP;
        return UserFileStatus::Link;
    }
    if (S_ISDIR(st->st_mode)) {
        *cause = EISDIR;
        return UserFileStatus::NotAFile;
    }
    if (S_ISREG(st->st_mode)) {
        if (const int refusal = WriteRefusal(target, *st, kind); refusal != 0) {
            *cause = refusal;
            return UserFileStatus::ReadOnly;
        }
    }
    *cause = 0;
    return UserFileStatus::Written;
}

bool UserFile::State::CopyTargetIn() {
    if ((options & kFromTarget) == 0 || !existed) return true;
    const int in = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int cause = 0;
    struct stat st {};
    bool ok = in >= 0 && ::fstat(in, &st) == 0 && CopyBytes(in, fd, st.st_size, &cause) &&
              ::lseek(fd, 0, SEEK_END) >= 0;
    if (in < 0) cause = errno;
    if (in >= 0) ::close(in);
    if (!ok) Finish(UserFileStatus::OpenFailed, cause != 0 ? cause : EIO);
    return ok;
}

bool UserFile::State::OpenWhole() {
    std::string made;
    fd = MakeBeside(target, &made);
    if (fd >= 0) {
        route = Route::Beside;
        working = made;
        ::fchmod(fd, NewMode());
        KeepOwner(fd);
        return CopyTargetIn();
    }
    const int cause = errno;
    // A writable file in a folder where nothing new can be made is written
    // in place, once its new bytes are complete in a private copy.
    if (existed && (cause == EACCES || cause == EPERM || cause == EROFS || cause == EDQUOT || cause == ENOSPC)) {
        fd = MakePrivateTempFile("quorvel-write", &made);
        if (fd >= 0) {
            route = Route::Private;
            working = made;
            return CopyTargetIn();
        }
    }
    Finish(UserFileStatus::OpenFailed, cause);
    return false;
}

bool UserFile::State::OpenLive() {
    const int access = (options & kReadBack) != 0 ? O_RDWR : O_WRONLY;
    std::string made;
    fd = MakeBeside(target, &made);
    if (fd >= 0) {
        // The new file takes the target's place at once: whatever stood
        // there (a link planted after the check included) is replaced, never
        // written through.
        ::fchmod(fd, NewMode());
        KeepOwner(fd);
        if (::rename(made.c_str(), target.c_str()) != 0) {
            const int cause = errno;
            ::close(fd);
            fd = -1;
            ::unlink(made.c_str());
            Finish(UserFileStatus::OpenFailed, cause);
            return false;
        }
        route = Route::Live;
        working = target;
        return true;
    }
    const int cause = errno;
    if (existed && (cause == EACCES || cause == EPERM)) {
        fd = ::open(target.c_str(), access | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == before.st_dev && st.st_ino == before.st_ino) {
            route = Route::Live;
            working = target;
            return true;
        }
        const int failure = fd >= 0 ? EBUSY : errno;
        if (fd >= 0) ::close(fd);
        fd = -1;
        Finish(failure == ELOOP ? UserFileStatus::Link : UserFileStatus::OpenFailed, failure);
        return false;
    }
    Finish(UserFileStatus::OpenFailed, cause);
    return false;
}

bool UserFile::State::OpenAppend() {
    const int access = (options & kReadBack) != 0 ? O_RDWR : O_WRONLY;
    fd = ::open(target.c_str(), access | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, NewMode());
    if (fd < 0) {
        const int cause = errno;
        Finish(cause == ELOOP ? UserFileStatus::Link : UserFileStatus::OpenFailed, cause);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (existed && (st.st_dev != before.st_dev || st.st_ino != before.st_ino))) {
        ::close(fd);
        fd = -1;
        Finish(UserFileStatus::OpenFailed, EBUSY);
        return false;
    }
    if (!existed && (options & kSecret) != 0) ::fchmod(fd, 0600);
    appendFrom = st.st_size;
    route = Route::Append;
    working = target;
    return true;
}

bool UserFile::State::OpenUpdate() {
    if (!existed) {
        Finish(UserFileStatus::OpenFailed, ENOENT);
        return false;
    }
    fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == before.st_dev && st.st_ino == before.st_ino) {
        route = Route::Live;
        working = target;
        return true;
    }
    const int cause = fd >= 0 ? EBUSY : errno;
    if (fd >= 0) ::close(fd);
    fd = -1;
    Finish(cause == ELOOP ? UserFileStatus::Link : UserFileStatus::OpenFailed, cause);
    return false;
}

void UserFile::State::CloseStream() {
    if (stream == nullptr) return;
    if (std::fflush(stream) != 0 || std::ferror(stream) != 0) Fail(firstError != 0 ? firstError : EIO);
    std::fclose(stream);
    stream = nullptr;
}

void UserFile::State::DropWorking() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if ((route == Route::Beside || route == Route::Private) && !working.empty()) ::unlink(working.c_str());
    working.clear();
}

// Writes the complete private copy into the target in place. The target's
// old bytes are kept in a second private copy first and its room is made
// before anything is overwritten, so that a failure can put them back.
bool UserFile::State::WriteBackInPlace(int* cause) {
    bool backup = true;
    int out = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (out < 0 && errno == EACCES) {
        backup = false;  // a file we may write and not read: nothing to keep aside
        out = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (out < 0) {
        *cause = errno;
        return false;
    }
    struct stat now {};
    struct stat fresh {};
    if (::fstat(out, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != before.st_dev ||
        now.st_ino != before.st_ino || ::fstat(fd, &fresh) != 0) {
        ::close(out);
        *cause = EBUSY;
        return false;
    }
    const off_t oldSize = now.st_size;
    const off_t newSize = fresh.st_size;
    std::string keptPath;
    int kept = -1;
    if (backup) {
        kept = MakePrivateTempFile("quorvel-kept", &keptPath);
        if (kept < 0 || !CopyBytes(out, kept, oldSize, cause)) {
            if (kept < 0) *cause = errno;
            if (kept >= 0) ::close(kept), ::unlink(keptPath.c_str());
            ::close(out);
            return false;
        }
    }
    bool ok = true;
    if (newSize > oldSize) {
        const int room = ::posix_fallocate(out, oldSize, newSize - oldSize);
        if (room != 0) {
            *cause = room;
            (void)::ftruncate(out, oldSize);
            ok = false;
        }
    }
    bool touched = false;
    if (ok) {
        touched = true;
        ok = CopyBytes(fd, out, newSize, cause);
        if (ok && ::ftruncate(out, newSize) != 0) ok = false, *cause = errno;
        if (ok && ::fsync(out) != 0) ok = false, *cause = errno;
    }
    if (!ok && touched && kept >= 0) {
        int ignored = 0;
        if (CopyBytes(kept, out, oldSize, &ignored)) (void)::ftruncate(out, oldSize);
        (void)::fsync(out);
    }
    if (::close(out) != 0 && ok) ok = false, *cause = errno;
    if (kept >= 0) ::close(kept), ::unlink(keptPath.c_str());
    return ok;
}

UserFile::UserFile(UserFileWriter writer, std::string target, Kind kind, unsigned options)
    : state_(std::make_unique<State>()) {
    state_->writer = writer;
    state_->target = std::move(target);
    state_->kind = kind;
    state_->options = options;
    state_->result.target = state_->target;
}

UserFile::~UserFile() {
    if (IsOpen()) Abandon();
}

bool UserFile::Open() {
    State& s = *state_;
    if (IsOpen()) return true;
    s.failed = false;
    s.firstError = 0;
    int cause = 0;
    const UserFileStatus check = s.Check(&cause, &s.existed, &s.before);
    if (check != UserFileStatus::Written) {
        s.Finish(check, cause);
        return false;
    }
    if (s.existed && !S_ISREG(s.before.st_mode)) {
        // A device is written as it is, never replaced.
        const int access = s.kind == Append ? O_WRONLY | O_APPEND : O_WRONLY;
        s.fd = ::open(s.target.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (s.fd < 0) {
            s.Finish(UserFileStatus::OpenFailed, errno);
            return false;
        }
        ::fcntl(s.fd, F_SETFL, ::fcntl(s.fd, F_GETFL) & ~O_NONBLOCK);
        s.route = Route::Device;
        s.working = s.target;
        return true;
    }
    switch (s.kind) {
        case Whole: return s.OpenWhole();
        case Live: return s.OpenLive();
        case Append: return s.OpenAppend();
        case Update: return s.OpenUpdate();
    }
    return false;
}

bool UserFile::IsOpen() const { return state_->fd >= 0; }

std::FILE* UserFile::Stream() {
    State& s = *state_;
    if (s.fd < 0) return nullptr;
    if (s.stream == nullptr) {
        const cookie_io_functions_t io{StreamRead, StreamWrite, StreamSeek, StreamClose};
        s.stream = ::fopencookie(&s, (s.options & kReadBack) != 0 || s.kind == Update ? "r+" : "w", io);
        if (s.stream != nullptr) std::setvbuf(s.stream, nullptr, _IOFBF, 1 << 16);
        else s.Fail(errno != 0 ? errno : ENOMEM);
    }
    return s.stream;
}

int UserFile::Descriptor() const { return state_->fd; }
const std::string& UserFile::WorkingPath() const { return state_->working; }
const std::string& UserFile::Target() const { return state_->target; }
UserFileWriter UserFile::Writer() const { return state_->writer; }
const UserFileResult& UserFile::Result() const { return state_->result; }

void UserFile::Fail(int error) { state_->Fail(error); }

bool UserFile::Commit() {
    State& s = *state_;
    if (s.fd < 0) return s.result.Ok();
    s.CloseStream();
    int cause = s.firstError;
    bool ok = !s.failed;
    switch (s.route) {
        case Route::Beside:
        case Route::Private: {
            if (ok && s.route == Route::Beside && ::fsync(s.fd) != 0) ok = false, cause = errno;
            // The target is asked again: it may have been made read-only, or
            // a link put in its place, while the new bytes were written.
            if (ok) {
                bool exists = false;
                struct stat now {};
                int refusal = 0;
                const UserFileStatus check = s.Check(&refusal, &exists, &now);
                if (check != UserFileStatus::Written || (s.route == Route::Private && !exists)) {
                    s.DropWorking();
                    s.Finish(check != UserFileStatus::Written ? check : UserFileStatus::WriteFailed,
                             refusal != 0 ? refusal : ENOENT);
                    return false;
                }
            }
            if (ok && s.route == Route::Beside) {
                if (::close(s.fd) != 0) ok = false, cause = errno;
                s.fd = -1;
                if (ok && ::rename(s.working.c_str(), s.target.c_str()) != 0) ok = false, cause = errno;
                if (ok) s.working.clear();  // it is the target now
            } else if (ok) {
                ok = s.WriteBackInPlace(&cause);
            }
            s.DropWorking();
            break;
        }
        case Route::Append:
            if (!ok) (void)::ftruncate(s.fd, s.appendFrom);
            [[fallthrough]];
        case Route::Device:
        case Route::Live:
            if (::close(s.fd) != 0 && ok) ok = false, cause = errno;
            s.fd = -1;
            break;
        case Route::None: break;
    }
    s.Finish(ok ? UserFileStatus::Written : UserFileStatus::WriteFailed, ok ? 0 : cause);
    return ok;
}

void UserFile::Abandon() {
    State& s = *state_;
    if (s.fd < 0) return;
    s.CloseStream();
    if (s.route == Route::Append) (void)::ftruncate(s.fd, s.appendFrom);
    s.DropWorking();
    s.Finish(UserFileStatus::WriteFailed, s.firstError);
}

std::FILE* UserFile::Release() {
    State& s = *state_;
    if (s.fd < 0 || s.route != Route::Live) return nullptr;
    s.CloseStream();
    if (s.kind == Update) ::lseek(s.fd, 0, SEEK_SET);
    std::FILE* stream = s.failed ? nullptr : ::fdopen(s.fd, (s.options & kReadBack) != 0 ? "r+b" : "wb");
    if (stream == nullptr) {
        Commit();
        return nullptr;
    }
    s.fd = -1;
    s.Finish(UserFileStatus::Written);
    return stream;
}

std::FILE* OpenWorkingFile(UserFileWriter writer, const std::string& path, UserFileResult* result) {
    UserFile file(writer, path, UserFile::Live, UserFile::kReadBack);
    std::FILE* stream = file.Open() ? file.Release() : nullptr;
    if (result != nullptr) *result = file.Result();
    return stream;
}

std::FILE* OpenNewWorkingFile(const std::string& near, std::string* path) {
    std::string made;
    const int fd = MakeBeside(near, &made);
    if (fd < 0) return nullptr;
    ::fchmod(fd, NewFileMode());
    std::FILE* stream = ::fdopen(fd, "w+b");
    if (stream == nullptr) {
        ::close(fd);
        ::unlink(made.c_str());
        return nullptr;
    }
    if (path != nullptr) *path = made;
    return stream;
}

UserFileResult WriteUserFile(UserFileWriter writer, const std::string& target,
                             const std::function<bool(std::FILE*)>& write, unsigned options) {
    UserFile file(writer, target, UserFile::Whole, options);
    if (!file.Open()) return file.Result();
    std::FILE* stream = file.Stream();
    if (stream == nullptr || !write(stream)) file.Fail();
    file.Commit();
    return file.Result();
}

UserFileResult WriteUserFileBytes(UserFileWriter writer, const std::string& target, const std::string& bytes,
                                  unsigned options) {
    UserFile file(writer, target, UserFile::Whole, options);
    if (!file.Open()) return file.Result();
    int cause = 0;
    if (!MoveAll(file.Descriptor(), bytes.data(), bytes.size(), &cause)) file.Fail(cause);
    file.Commit();
    return file.Result();
}

UserFileResult CopyToUserFile(UserFileWriter writer, const std::string& source, const std::string& target,
                              unsigned options) {
    UserFile file(writer, target, UserFile::Whole, options & ~UserFile::kFromTarget);
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        UserFileResult result;
        result.target = target;
        result.status = UserFileStatus::OpenFailed;
        result.error = errno;
        return result;
    }
    struct stat st {};
    if (file.Open()) {
        int cause = 0;
        if (::fstat(in, &st) != 0 || !CopyBytes(in, file.Descriptor(), st.st_size, &cause))
            file.Fail(cause != 0 ? cause : errno);
        file.Commit();
    }
    ::close(in);
    return file.Result();
}

UserFileResult CheckUserFileTarget(const std::string& target) {
    UserFile::State state;
    state.target = target;
    state.kind = UserFile::Whole;
    UserFileResult result;
    result.target = target;
    bool exists = false;
    struct stat st {};
    int cause = 0;
    result.status = state.Check(&cause, &exists, &st);
    result.error = cause;
    if (result.status == UserFileStatus::Written && !exists) {
        // A new file needs a folder to hold it.
        const std::string folder = FolderOf(target);
        struct stat dir {};
        if (::stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) {
            result.status = UserFileStatus::OpenFailed;
            result.error = errno;
        } else if (!S_ISDIR(dir.st_mode)) {
            result.status = UserFileStatus::OpenFailed;
            result.error = ENOTDIR;
        }
    }
    return result;
}

unsigned NewFileMode() {
    // The umask is read from the process's status rather than set and put
    // back, which would leave other threads' new files unmasked meanwhile.
    unsigned mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = static_cast<unsigned>(std::strtoul(line + 6, nullptr, 8)) & 0777;
                break;
            }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

int MakePrivateTempFile(const std::string& prefix, std::string* path) {
    std::string pattern = TemporaryFolder() + "/" + prefix + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0 && path != nullptr) *path = pattern;
    return fd;
}
