#pragma once
// A pseudo-terminal pair for the serial reader tests: the reader opens the
// slave, the test writes to the master.
#include <string>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

struct PtyPair {
    int master = -1, slave = -1;
    std::string slaveName;
    PtyPair() {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master, &slave, name, &raw, nullptr) == 0) slaveName = name;
    }
    ~PtyPair() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    void Write(const std::string& bytes) const { (void)!write(master, bytes.data(), bytes.size()); }
};
