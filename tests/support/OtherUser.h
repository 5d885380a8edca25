#pragma once
// Children that write as an ordinary user would. The tests run as root on
// the test machines, where mode bits stop no write: a test of a read-only
// file or folder runs its write in a child that has become "nobody"; a test
// of a write that fails half way runs it in a child with a file size limit.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

constexpr uid_t kNobody = 65534;

// The exit status of a child that ran body, or -1 when it did not end by exiting.
inline int WaitChild(pid_t child) {
    if (child < 0) return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// body's result in a child, 124 when it threw: an exception must not leave
// the child, where it would unwind into the copy of the test runner.
inline int ChildResult(const std::function<int()>& body) {
    try {
        return body() & 0xff;
    } catch (...) {
        return 124;
    }
}

// Runs body in a forked child that has dropped to uid and gid 65534 with no
// other groups; when the test does not run as root, the child keeps the
// test's own user, to whom the mode bits apply already. 125 when the child
// could not switch; else body's result.
inline int InChildAsNobody(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                ::setresuid(kNobody, kNobody, kNobody) != 0)
                ::_exit(125);
        }
        ::_exit(ChildResult(body));
    }
    return WaitChild(child);
}

// Runs body in a forked child whose files may not grow past bytes; a write
// past it fails with EFBIG instead of ending the child.
inline int InChildWithFileSizeLimit(std::uint64_t bytes, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
        ::_exit(ChildResult(body));
    }
    return WaitChild(child);
}

// Lets "nobody" reach below path: the folder and each folder above it up to
// the root get search permission for others (a test's own folders are private).
inline void OpenPathForNobody(const std::filesystem::path& path) {
    for (std::filesystem::path p = path; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IXOTH) == 0)
            ::chmod(p.c_str(), (st.st_mode & 07777) | S_IXOTH);
    }
}

// Sets or clears the immutable flag; false when the file system or the
// process cannot.
inline bool SetImmutable(const std::filesystem::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace qvtest
