#pragma once
// Named locks shared between the instances of the program, in place of the
// platform's named mutexes and the named file mappings used to detect the
// first running instance. Both are lock files in SharedLockFolder() held with
// flock(), so the kernel releases them when a holder dies. Each object opens
// its own file description: two objects of one process exclude each other
// just as two processes do.
#include <memory>
#include <string>

class CNamedMutex {
public:
    static constexpr unsigned kInfinite = 0xFFFFFFFFu;

    explicit CNamedMutex(const std::string& name);
    ~CNamedMutex();  // unlocks
    CNamedMutex(const CNamedMutex&) = delete;
    CNamedMutex& operator=(const CNamedMutex&) = delete;

    // Makes the lock now (its file in the shared lock folder); false when it
    // cannot be made, and every Lock then fails.
    bool Create();
    // Waits up to timeoutMs (kInfinite: without limit; 0: a single try) for
    // the lock. Locking again while this object holds it succeeds and must be
    // matched by another Unlock, as with the platform's mutexes.
    bool Lock(unsigned timeoutMs);
    void Unlock();
    bool IsLocked() const { return depth_ > 0; }

    const std::string& Name() const { return name_; }
    const std::string& LockFilePath() const { return path_; }

private:
    std::string name_;
    std::string path_;
    int fd_ = -1;
    int depth_ = 0;
};

// A marker that tells whether another object of the same name (in this or
// another process) is alive: the first holder sees alreadyExists false, every
// later one true, until all holders are gone. Held for the object's life.
class CNamedMapping {
public:
    explicit CNamedMapping(const std::string& name);
    ~CNamedMapping();
    CNamedMapping(const CNamedMapping&) = delete;
    CNamedMapping& operator=(const CNamedMapping&) = delete;

    // Takes the marker; false when the lock file cannot be used. *alreadyExists
    // tells whether another holder existed.
    bool Create(bool* alreadyExists);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& LockFilePath() const { return path_; }

private:
    std::string path_;
    std::string guardPath_;
    int fd_ = -1;
};

// Takes a first-instance marker that lives until the process ends (the
// program keeps its two mappings for its whole run). Returns false when the
// marker could not be made; *alreadyExists is true when another instance holds it.
bool CreateFirstInstanceMarker(const std::string& name, bool* alreadyExists);

// The lock-file name for an object name: safe characters kept, others
// replaced, with a hash of the full name when anything was changed, so that
// distinct names never share a file.
std::string NamedObjectFileName(const std::string& prefix, const std::string& name);
