#include "platform/NamedMutex.h"

#include "platform/Folders.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr std::size_t kMaxNameChars = 120;

int OpenLockFile(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int Flock(int fd, int op) {
    int rc;
    do {
        rc = ::flock(fd, op);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

std::string NamedObjectFileName(const std::string& prefix, const std::string& name) {
    std::string safe;
    bool changed = name.empty() || name.size() > kMaxNameChars;
    for (char c : name.substr(0, kMaxNameChars)) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.';
        safe += ok ? c : '_';
        changed = changed || !ok;
    }
    if (!safe.empty() && safe[0] == '.') {
        safe[0] = '_';
        changed = true;
    }
    if (changed) {
        std::uint64_t h = 14695981039346656037ull;  // FNV-1a
        for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
        char buf[20];
        std::snprintf(buf, sizeof buf, "-%016llx", static_cast<unsigned long long>(h));
        safe += buf;
    }
    return prefix + safe + ".lock";
}

// ---------------------------------------------------------------------------

CNamedMutex::CNamedMutex(const std::string& name)
    : name_(name), path_(SharedLockFolder() + "/" + NamedObjectFileName("mutex-", name)) {}

CNamedMutex::~CNamedMutex() {
    if (depth_ > 0) {
        depth_ = 1;
        Unlock();
    }
    CloseFd(fd_);
}

bool CNamedMutex::Create() {
    if (fd_ < 0) fd_ = OpenLockFile(path_);
    return fd_ >= 0;
}

bool CNamedMutex::Lock(unsigned timeoutMs) {
    if (depth_ > 0) {
        ++depth_;
        return true;
    }
    if (fd_ < 0) fd_ = OpenLockFile(path_);
    if (fd_ < 0) return false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (Flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            depth_ = 1;
            return true;
        }
        if (errno != EWOULDBLOCK) return false;
        const auto now = std::chrono::steady_clock::now();
        if (timeoutMs != kInfinite && now >= deadline) return false;
        auto wait = kPollInterval;
        if (timeoutMs != kInfinite && deadline - now < wait)
            wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) + std::chrono::milliseconds(1);
        std::this_thread::sleep_for(wait);
    }
}

void CNamedMutex::Unlock() {
    if (depth_ == 0) return;
    if (--depth_ == 0) Flock(fd_, LOCK_UN);
}

// ---------------------------------------------------------------------------

CNamedMapping::CNamedMapping(const std::string& name) {
    const std::string folder = SharedLockFolder() + "/";
    path_ = folder + NamedObjectFileName("mapping-", name);
    guardPath_ = folder + NamedObjectFileName("mapping-guard-", name);
}

CNamedMapping::~CNamedMapping() { Close(); }

bool CNamedMapping::Create(bool* alreadyExists) {
    if (alreadyExists) *alreadyExists = false;
    Close();
    // Every holder keeps a shared lock on the marker. A newcomer can take an
    // exclusive lock only when nobody holds it; the guard keeps two newcomers
    // from testing at the same moment (the test and the change to a shared
    // lock are two steps).
    int guard = OpenLockFile(guardPath_);
    if (guard < 0) return false;
    if (Flock(guard, LOCK_EX) != 0) {
        CloseFd(guard);
        return false;
    }
    int fd = OpenLockFile(path_);
    bool ok = false;
    if (fd >= 0) {
        if (Flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ok = Flock(fd, LOCK_SH) == 0;
        } else if (errno == EWOULDBLOCK) {
            if (alreadyExists) *alreadyExists = true;
            ok = Flock(fd, LOCK_SH) == 0;
        }
    }
    Flock(guard, LOCK_UN);
    CloseFd(guard);
    if (!ok) {
        CloseFd(fd);
        if (alreadyExists) *alreadyExists = false;
        return false;
    }
    fd_ = fd;
    return true;
}

void CNamedMapping::Close() { CloseFd(fd_); }

bool CreateFirstInstanceMarker(const std::string& name, bool* alreadyExists) {
    static std::mutex guard;
    static std::vector<std::unique_ptr<CNamedMapping>> held;  // released by the kernel at exit
    auto mapping = std::make_unique<CNamedMapping>(name);
    if (!mapping->Create(alreadyExists)) return false;
    std::lock_guard<std::mutex> lock(guard);
    held.push_back(std::move(mapping));
    return true;
}
