#include "platform/UsableProcessors.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace platform {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// A whole number that is all of text; false for anything else.
bool WholeNumber(std::string_view text, long long& value) {
    text = Trimmed(text);
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && at == end;
}

std::size_t QuotaProcessors(long long quota, long long period) {
    if (quota <= 0 || period <= 0) return 0;
    return static_cast<std::size_t>((quota + period - 1) / period);
}

// A small file's text; empty when it cannot be read.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
}

// The least non-zero limit, 0 when neither is one.
std::size_t Tighter(std::size_t a, std::size_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    return std::min(a, b);
}

// The folder and every folder above it up to root, root last. A group
// path that does not lie below root (a container sees its own group as the
// root) gives root alone.
std::vector<std::string> GroupFolders(const std::string& root, std::string_view group) {
    std::vector<std::string> folders;
    std::string path(Trimmed(group));
    while (!path.empty() && path.back() == '/') path.pop_back();
    if (path.find("..") != std::string::npos) path.clear();
    while (!path.empty()) {
        folders.push_back(root + path);
        const std::size_t slash = path.rfind('/');
        path.resize(slash == std::string::npos ? 0 : slash);
    }
    folders.push_back(root);
    return folders;
}

std::size_t AffinityProcessors() {
    for (int cpus = 1024; cpus <= (1 << 16); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (set == nullptr) break;
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const int got = sched_getaffinity(0, size, set);
        const int count = got == 0 ? CPU_COUNT_S(size, set) : 0;
        const bool tooSmall = got != 0 && errno == EINVAL;
        CPU_FREE(set);
        if (got == 0 && count > 0) return static_cast<std::size_t>(count);
        if (!tooSmall) break;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

}  // namespace

std::size_t ProcessorsOfCpuMax(std::string_view text) {
    text = Trimmed(text);
    const std::size_t space = text.find_first_of(" \t");
    if (space == std::string_view::npos) return 0;
    long long quota = 0, period = 0;
    if (!WholeNumber(text.substr(0, space), quota) || !WholeNumber(text.substr(space + 1), period)) return 0;
    return QuotaProcessors(quota, period);
}

std::size_t ProcessorsOfCfsQuota(std::string_view quota, std::string_view period) {
    long long q = 0, p = 0;
    if (!WholeNumber(quota, q) || !WholeNumber(period, p)) return 0;
    return QuotaProcessors(q, p);
}

std::size_t ProcessorsOfCgroups(const std::string& root, std::string_view cgroupText) {
    std::size_t limit = 0;
    // Each line: "id:controllers:path"; cgroup v2's is "0::path", v1's CPU
    // controller's lists "cpu" among its controllers.
    while (!cgroupText.empty()) {
        const std::size_t end = cgroupText.find('\n');
        const std::string_view line = cgroupText.substr(0, end);
        cgroupText.remove_prefix(end == std::string_view::npos ? cgroupText.size() : end + 1);
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view group = line.substr(second + 1);
        if (controllers.empty()) {
            for (const std::string& folder : GroupFolders(root, group))
                limit = Tighter(limit, ProcessorsOfCpuMax(FileText(folder + "/cpu.max")));
            continue;
        }
        bool cpu = false;
        for (std::string_view rest = controllers; !rest.empty();) {
            const std::size_t comma = rest.find(',');
            cpu = cpu || rest.substr(0, comma) == "cpu";
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        }
        if (!cpu) continue;
        for (const std::string& mount : {root + "/" + std::string(controllers), root + "/cpu"})
            for (const std::string& folder : GroupFolders(mount, group))
                limit = Tighter(limit, ProcessorsOfCfsQuota(FileText(folder + "/cpu.cfs_quota_us"),
                                                           FileText(folder + "/cpu.cfs_period_us")));
    }
    return limit;
}

namespace {
std::atomic<std::size_t> processorsForTests{0};
}  // namespace

ScopedUsableProcessors::ScopedUsableProcessors(std::size_t count)
    : before_(QvSetUsableProcessorsForTests(count)) {}

ScopedUsableProcessors::~ScopedUsableProcessors() { QvSetUsableProcessorsForTests(before_); }

std::size_t UsableProcessors() {
    if (const std::size_t forTests = processorsForTests.load(std::memory_order_relaxed)) return forTests;
    const std::size_t mask = AffinityProcessors();
    const std::size_t quota = ProcessorsOfCgroups("/sys/fs/cgroup", FileText("/proc/self/cgroup"));
    return std::max<std::size_t>(1, quota > 0 ? std::min(mask, quota) : mask);
}

std::size_t ThreadCapFromEnvironment() {
    const char* text = std::getenv("QUORVEL_THREADS");
    if (text == nullptr) return 0;
    char* end = nullptr;
    errno = 0;
    const long cap = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && cap > 0 ? static_cast<std::size_t>(cap) : 0;
}

std::size_t ThreadBudget(std::size_t setting) {
    std::size_t threads = UsableProcessors();
    for (const std::size_t cap : {setting, ThreadCapFromEnvironment()})
        if (cap > 0 && cap < threads) threads = cap;
    return threads;
}

}  // namespace platform

extern "C" std::size_t QvSetUsableProcessorsForTests(std::size_t count) {
    return platform::processorsForTests.exchange(count);
}
