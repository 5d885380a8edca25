#include "platform/ChildProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
QString Q(const std::string& s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

ChildProcessResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                                   int timeoutMs) {
    return RunChildProcessWatched(program, arguments, timeoutMs, timeoutMs, {});
}

ChildProcessResult RunChildProcessWatched(const std::string& program, const std::vector<std::string>& arguments,
                                          int timeoutMs, int pollMs, const std::function<bool()>& keepGoing) {
    ChildProcessResult result;
    QStringList args;
    for (const std::string& a : arguments) args << Q(a);
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(Q(program), args, QIODevice::ReadOnly);
    if (!process.waitForStarted(10000)) return result;
    result.started = true;
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    while (!ended) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) break;
        if (process.waitForFinished(static_cast<int>(std::min<qint64>(left, std::max(pollMs, 1))))) {
            ended = true;
        } else if (process.state() == QProcess::NotRunning) {
            break;  // it died in a way waitForFinished does not report
        } else if (keepGoing && !keepGoing()) {
            result.stopped = true;
            break;
        }
    }
    if (ended) {
        result.finished = process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
    } else {
        process.kill();
        process.waitForFinished(2000);
    }
    const QByteArray out = process.readAllStandardOutput();
    result.output.assign(out.constData(), static_cast<std::size_t>(out.size()));
    return result;
}

std::string FindExecutableProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos) {
        const QFileInfo info(Q(program));
        return info.isFile() && info.isExecutable() ? program : std::string();
    }
    return QStandardPaths::findExecutable(Q(program)).toStdString();
}

int SpawnChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string path = FindExecutableProgram(program);
    if (path.empty()) return -1;
    std::vector<std::string> all{path};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return static_cast<int>(pid);
}

bool ChildProcessRunning(int pid) {
    if (pid <= 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

void EndChildProcess(int pid, int waitMs) {
    if (pid <= 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
