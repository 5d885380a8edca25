#pragma once
// Running a helper program to its end: started with an argument list (never
// through a shell), its output collected, and killed when it overruns the
// time it is given.
#include <functional>
#include <string>
#include <vector>

struct ChildProcessResult {
    bool started = false;   // false: the program could not be started
    bool finished = false;  // false: it was killed after the time-out (or crashed)
    bool stopped = false;   // true: it was killed because its watcher said stop
    int exitCode = -1;
    std::string output;     // standard output
    bool Succeeded() const { return started && finished && exitCode == 0; }
};

// Runs program with the arguments and waits at most timeoutMs for it.
ChildProcessResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                                   int timeoutMs);
// The same, asking keepGoing every pollMs while the program runs: the program
// is killed as soon as keepGoing answers false, for work whose harm shows
// only while it runs (an unpacking that writes more than it may).
ChildProcessResult RunChildProcessWatched(const std::string& program, const std::vector<std::string>& arguments,
                                          int timeoutMs, int pollMs, const std::function<bool()>& keepGoing);

// The full path of an executable file: a path with a folder part is taken
// as it is when it is executable; a bare name is looked up on PATH. Empty
// when not found.
std::string FindExecutableProgram(const std::string& program);

// A program started without waiting for it, whose process id is kept so
// that it can be asked about, ended and reaped.
// The process id, or -1 when the program could not be started.
int SpawnChildProcess(const std::string& program, const std::vector<std::string>& arguments);
// True while the child runs (a child that ended is reaped here).
bool ChildProcessRunning(int pid);
// Waits at most waitMs for the child to end, then kills it; always reaps it.
void EndChildProcess(int pid, int waitMs);
