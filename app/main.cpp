// The program's entry: starts through the application object. With
// --run-sample (what `make run` does) the program runs its main job on the
// bundled sample cruise in place of the start-up dialog. Without a display
// to show a window on, it runs that job without a window and prints the
// report instead.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/QuorvelApp.h"
#include "app/SampleJob.h"
#include "platform/CoreDumps.h"

namespace {

bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A platform plug-in that draws nowhere counts as no display: nobody could
// see the window or answer its dialogs.
bool HasDisplay() {
    if (HasEnvironment("QT_QPA_PLATFORM")) {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        return std::strncmp(platform, "offscreen", 9) != 0 && std::strncmp(platform, "minimal", 7) != 0;
    }
    return HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    // Before any password is read: a crash leaves no core file to find one in.
    DisableCoreDumps();
    // A file size limit turns a write past it into a failed write that the
    // writer tells of, rather than a signal that ends the program unsaid.
    std::signal(SIGXFSZ, SIG_IGN);
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    std::vector<std::string> args;
    bool runSample = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == kRunSampleSwitch)
            runSample = true;
        else
            args.emplace_back(argv[i]);
    }
    const bool hasDisplay = HasDisplay();
    const bool server = ParseServerArguments(args).server;
    const bool headless = !hasDisplay && !server;
    if (headless) {
        std::fprintf(stderr, "Quorvel: no display to show the window on; running the sample job without a window.\n");
        runSample = true;
    }
    // A server process and the headless job still make their (hidden) window.
    if (!hasDisplay) setenv("QT_QPA_PLATFORM", "offscreen", 1);

    CQuorvelApp app(argc, argv);
    app.SetCommandArguments(args);
    app.SetSampleJob(runSample && !server, headless);
    if (!app.InitInstance()) return app.ExitInstance();
    if (headless) {
        PrintSampleJob(app.SampleJob());
        return app.ExitInstance();
    }
    const int loop = app.exec();
    const int status = app.ExitInstance();
    return loop != 0 ? loop : status;
}
