#include "platform/HelperLink.h"

#include "platform/ExchangeServer.h"
#include "platform/Folders.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, RemainingMs(deadline));
        if (rc > 0) return (p.revents & events) != 0;
        if (rc == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool WriteAll(int fd, const std::string& bytes, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (!WaitFor(fd, POLLOUT, deadline)) return false;
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, unsigned char* out, std::size_t count, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < count) {
        if (!WaitFor(fd, POLLIN, deadline)) return false;
        const ssize_t n = ::recv(fd, out + done, count - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string HelperWindowPath(const std::string& prefix, int pid) {
    return UserRuntimeFolder() + "/" + prefix + std::to_string(pid);
}

std::vector<int> ListHelperWindows(const std::string& prefix) {
    std::vector<int> pids;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(UserRuntimeFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        if (entry.is_socket(ec)) pids.push_back(std::stoi(digits));
    }
    return pids;
}

bool SendHelperMessage(const std::string& prefix, int pid, std::uint64_t kind, const std::string& bytes,
                       int timeoutMs, std::int64_t* answer) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const std::string path = HelperWindowPath(prefix, pid);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
              (errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline));
    if (ok) {
        ucred peer{};
        socklen_t length = sizeof peer;
        ok = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.pid == pid &&
             peer.uid == ::getuid();
    }
    ok = ok && WriteAll(fd, EncodeExchangeFrame(kind, bytes), deadline);
    unsigned char reply[8] = {};
    ok = ok && ReadAll(fd, reply, sizeof reply, deadline);
    ::close(fd);
    if (!ok) return false;
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | reply[i];
    if (answer) *answer = static_cast<std::int64_t>(v);
    return true;
}
