#include "platform/Folders.h"

#include <QSettings>

#include <QStandardPaths>
#include <QString>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace {

std::string FromQt(const QString& s) { return s.toLocal8Bit().toStdString(); }

std::string StripTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

const char* TestRootVariable() {
    const char* r = std::getenv("QUORVEL_ROOT");
    return (r && *r) ? r : nullptr;
}

// Creates the folder with its parents; the path is returned either way so the
// caller's own file operation reports the failure.
std::string Ensure(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

std::string Slashes(std::string p) {
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

}  // namespace

std::string QuorvelRootFolder() {
    if (const char* r = TestRootVariable()) return StripTrailingSlash(Slashes(r));
    std::string base = FromQt(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.local/share";
    }
    return StripTrailingSlash(base) + "/Quorvel";
}

std::string GetShellFolder(const std::string& name) {
    const std::string root = QuorvelRootFolder();
    if (name == "Personal") {
        if (!TestRootVariable()) {
            std::string docs = FromQt(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
            if (!docs.empty()) return Ensure(StripTrailingSlash(docs));
        }
        return Ensure(root + "/Personal");
    }
    if (name == "AppData") return Ensure(root + "/AppData");
    if (name == "Local AppData") return Ensure(root + "/Local AppData");
    // On Windows this is machine-wide; here it is shared by every instance
    // the user runs, which is all the program relies on.
    if (name == "Common Documents") return Ensure(root + "/Common Documents");
    return {};
}

std::string MachineSettingsFolder() { return Ensure(QuorvelRootFolder() + "/Machine"); }

std::string GetProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return StripTrailingSlash(exe.parent_path().string());
}

std::string GetPluginFolder() {
    const std::string program = GetProgramFolder();
    return program.empty() ? std::string() : program + "/plugins";
}

std::string MapWindowsPath(const std::string& path) {
    std::string p = Slashes(path);
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
        const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
        std::string rest = p.substr(2);
        if (!rest.empty() && rest.front() != '/') rest.insert(rest.begin(), '/');
        return QuorvelRootFolder() + "/drive_" + drive + rest;
    }
    return p;
}

std::string SharedLockFolder() {
    if (!TestRootVariable()) {
        // The runtime folder is local to the machine (flock is unreliable on
        // network home folders) and is emptied at log-out, like the kernel
        // objects the locks stand in for.
        // Read the variable directly: without it Qt warns on every call and
        // invents a folder of its own in /tmp.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && *runtime) return Ensure(StripTrailingSlash(runtime) + "/Quorvel/Locks");
    }
    return Ensure(QuorvelRootFolder() + "/Locks");
}

std::string UserRuntimeFolder() {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!TestRootVariable() && runtime && *runtime)
        folder = StripTrailingSlash(runtime) + "/Quorvel/Run";
    else
        folder = QuorvelRootFolder() + "/Run";
    Ensure(folder);
    // Other users must not reach the sockets nor read the exchange file.
    ::chmod(folder.c_str(), 0700);
    return folder;
}

void PlaceToolkitSettings() {
    const char* root = TestRootVariable();
    if (!root) return;
    const QString folder = QString::fromLocal8Bit(Ensure(StripTrailingSlash(root) + "/qt-settings").c_str());
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, folder);
}
