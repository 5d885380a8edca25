#pragma once
// A forked child process for tests across processes.
#include <functional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

// A child process that runs body(readyFd, goFd): it reports on readyFd when it
// holds what the test needs and waits on goFd before it lets go.
class ForkedChild {
public:
    explicit ForkedChild(const std::function<void(int ready, int go)>& body) {
        int readyPipe[2], goPipe[2];
        if (pipe(readyPipe) != 0 || pipe(goPipe) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(readyPipe[0]);
            close(goPipe[1]);
            body(readyPipe[1], goPipe[0]);
            _exit(0);
        }
        close(readyPipe[1]);
        close(goPipe[0]);
        ready_ = readyPipe[0];
        go_ = goPipe[1];
    }
    ~ForkedChild() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (ready_ >= 0) close(ready_);
        if (go_ >= 0) close(go_);
    }
    // The byte the child reported, or -1.
    int WaitReady() {
        char c = 0;
        return read(ready_, &c, 1) == 1 ? c : -1;
    }
    void Go() { (void)!write(go_, "g", 1); }
    int Wait() {
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    void Kill() {
        kill(pid_, SIGKILL);
        Wait();
    }

    static void Report(int fd, char c) { (void)!write(fd, &c, 1); }
    static void AwaitGo(int fd) {
        char c;
        (void)!read(fd, &c, 1);
    }

private:
    pid_t pid_ = -1;
    int ready_ = -1, go_ = -1;
};

}  // namespace qvtest
