#include "fuzz/FuzzDocument.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"

namespace {

// Removes the folder once this process has ended, however it ends: a small
// child waits on a pipe whose only writer is this process, so it reads the
// end of the pipe when the process exits, is killed or crashes (libFuzzer
// leaves by _Exit after a crash, -max_total_time or an interrupt, which runs
// no destructor).
void RemoveAtProcessEnd(const std::string& folder) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[1]);
        // Nor may it hold the output open for whoever reads it.
        for (int fd = 0; fd <= 2; ++fd) ::close(fd);
        // An interrupt of the process group must not end the watcher first.
        ::signal(SIGINT, SIG_IGN);
        ::signal(SIGTERM, SIG_IGN);
        ::signal(SIGHUP, SIG_IGN);
        char c;
        while (::read(fds[0], &c, 1) != 0 && errno == EINTR) {
        }
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        ::_exit(0);
    }
    ::close(fds[0]);
    if (child < 0) ::close(fds[1]);
    // Otherwise the write end stays open until the process ends.
}

// The folder that holds the process's files: memory (/dev/shm) where there
// is one, else the temporary folder. Every input rewrites files, and a disk
// file system that flushes a truncated file on close would set the pace.
std::filesystem::path ScratchBase() {
    if (const char* chosen = std::getenv("QV_FUZZ_TMPDIR"); chosen != nullptr && *chosen != '\0') return chosen;
    if (::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// Owns the document and its folder: at exit the document goes first (it
// removes its own files), then whatever is left of the folder.
struct FuzzInstance {
    std::filesystem::path root;
    std::unique_ptr<CQuorvelDoc> doc;

    explicit FuzzInstance(const char* filePrefix) {
        std::string pattern = (ScratchBase() / "qv_fuzz_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        RemoveAtProcessEnd(pattern);
        // Anything that asks for the program's folders lands below the same root.
        ::setenv("QUORVEL_ROOT", pattern.c_str(), 1);
        for (const char* sub : {"QuorvelPC/Work", "QuorvelCE/Work", "Shared/VolumeEquationAndTableStore"})
            std::filesystem::create_directories(root / sub);
        AppDataProgramFolder = (root / "QuorvelPC").string();
        HandheldAppDataProgramFolder = (root / "QuorvelCE").string();
        SharedProgramFolder = (root / "Shared").string();
        InstanceFilePrefix = filePrefix;
        SharedTempFilePath = (root / "QuorvelPC/Work" / (std::string(filePrefix) + "SharedTemp.bin")).string();
        RunMode = 1;
        QuietFlag = 1;
        doc = std::make_unique<CQuorvelDoc>();
    }

    ~FuzzInstance() {
        doc.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

}  // namespace

CQuorvelDoc& FuzzDocument(const char* filePrefix) {
    static FuzzInstance instance(filePrefix);
    return *instance.doc;
}

CQuorvelDoc& QuietFuzzDocument(const char* filePrefix) {
    CQuorvelDoc& doc = FuzzDocument(filePrefix);
    RunMode = 1;
    doc.SuppressMessages = 1;
    return doc;
}
