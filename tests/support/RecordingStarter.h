#pragma once
// A process starter for tests: records every start it is asked for and
// starts nothing. Only programs named in `installed` start (and not those in
// `failing`). Installs itself on construction and restores the system
// starter on destruction.
#include "core/ProcessLaunch.h"

#include <set>
#include <string>
#include <vector>

namespace qvtest {

class RecordingStarter : public ProcessStarter {
public:
    using Args = std::vector<std::string>;
    struct Start {
        std::string program;
        Args arguments;
    };
    RecordingStarter() { SetProcessStarter(this); }
    ~RecordingStarter() override { SetProcessStarter(nullptr); }
    RecordingStarter(const RecordingStarter&) = delete;
    RecordingStarter& operator=(const RecordingStarter&) = delete;

    bool StartDetached(const std::string& program, const Args& arguments) override {
        attempts.push_back({program, arguments});
        if (!installed.count(program) || failing.count(program)) return false;
        started.push_back({program, arguments});
        return true;
    }
    std::string FindProgram(const std::string& program) override {
        return installed.count(program) ? "/usr/bin/" + program : std::string();
    }

    std::set<std::string> installed;
    std::set<std::string> failing;  // found, but the start fails
    std::vector<Start> attempts;
    std::vector<Start> started;
};

}  // namespace qvtest
