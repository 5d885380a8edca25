// The program's entry: starts through the application object. With
// --sample-report (what `make run` does), or when there is no display to
// show a window on, it compiles the bundled sample cruise and prints its
// report instead of opening the window.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/QuorvelApp.h"
#include "app/SampleReport.h"

namespace {

bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    std::vector<std::string> args;
    bool sampleReport = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == kSampleReportSwitch)
            sampleReport = true;
        else
            args.emplace_back(argv[i]);
    }
    const bool hasDisplay =
        HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY") || HasEnvironment("QT_QPA_PLATFORM");
    const bool server = ParseServerArguments(args).server;
    if (!hasDisplay && !server && !sampleReport) {
        std::fprintf(stderr, "Quorvel: no display to show the window on; printing the sample report.\n");
        sampleReport = true;
    }
    // A server process and the headless job still make their (hidden) window.
    if ((sampleReport || !hasDisplay) && !HasEnvironment("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);

    CQuorvelApp app(argc, argv);
    app.SetCommandArguments(args);
    if (sampleReport) {
        const int status = app.SettleFoldersAndInstance() ? RunSampleReport() : 1;
        app.ExitInstance();
        return status;
    }
    if (!app.InitInstance()) return app.ExitInstance();
    const int loop = app.exec();
    const int status = app.ExitInstance();
    return loop != 0 ? loop : status;
}
