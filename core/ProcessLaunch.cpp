#include "core/ProcessLaunch.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"
#include "platform/UserFile.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

const char* const kDownloadNoteText =
    "Your download will be placed in the download directory. Do not exit the browser until the download is "
    "complete.";
const char* const kOfficeProgramsSection = "OfficePrograms";

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsExecutableFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Starts programs with fork and exec. The intermediate child exits at once,
// so the started program is re-parented and never left as a zombie; a
// close-on-exec pipe tells whether exec succeeded.
class SystemProcessStarter : public ProcessStarter {
public:
    std::string FindProgram(const std::string& program) override {
        if (program.empty()) return std::string();
        std::string name = program;
        if (name.find('\\') != std::string::npos) name = MapWindowsPath(name);
        if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
        const char* pathVariable = std::getenv("PATH");
        std::string searchPath = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
        std::size_t start = 0;
        while (start <= searchPath.size()) {
            std::size_t end = searchPath.find(':', start);
            if (end == std::string::npos) end = searchPath.size();
            // An empty entry would mean the current folder; it is not searched.
            if (end > start) {
                std::string candidate = searchPath.substr(start, end - start) + "/" + name;
                if (IsExecutableFile(candidate)) return candidate;
            }
            start = end + 1;
        }
        return std::string();
    }

    bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) override {
        std::string path = FindProgram(program);
        if (path.empty()) return false;

        // Everything the children need is prepared before fork.
        std::vector<std::string> argvText;
        argvText.push_back(program);
        argvText.insert(argvText.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& text : argvText) argv.push_back(text.data());
        argv.push_back(nullptr);

        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0) return false;

        pid_t child = ::fork();
        if (child < 0) {
            ::close(report[0]);
            ::close(report[1]);
            return false;
        }
        if (child == 0) {
            ::setsid();
            pid_t grandchild = ::fork();
            if (grandchild == 0) {
                sigset_t none;
                sigemptyset(&none);
                ::sigprocmask(SIG_SETMASK, &none, nullptr);
#ifdef CLOSE_RANGE_CLOEXEC
                // The started program inherits no descriptors beyond the standard three.
                ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
                ::execv(path.c_str(), argv.data());
                int error = errno;
                ssize_t ignored = ::write(report[1], &error, sizeof error);
                (void)ignored;
                ::_exit(127);
            }
            ::_exit(grandchild < 0 ? 1 : 0);
        }
        ::close(report[1]);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        bool forked = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        int execError = 0;
        ssize_t got;
        do {
            got = ::read(report[0], &execError, sizeof execError);
        } while (got < 0 && errno == EINTR);
        ::close(report[0]);
        return forked && got == 0;  // end of file: exec closed the pipe
    }
};

}  // namespace

namespace {

// The output of a waited run: the program writes into a pipe, and the run's
// file is written from it by the one writer, so that a link or a read-only
// file is refused before the program starts, and a write that fails (a full
// disk, a file size limit) leaves the old file as it was and is told of.
struct WaitedOutput {
    int pipe = -1;  // the read end, not blocking
    std::unique_ptr<UserFile> file;
    std::function<void(const UserFileResult&)> told;
    bool stopped = false;
};

std::mutex g_outputsLock;
std::map<long, WaitedOutput> g_outputs;

// Moves what the pipe holds now into the file; false at the end of the pipe.
bool Drain(WaitedOutput& out) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(out.pipe, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        if (n == 0) return false;
        int written = 0;
        while (written < n) {
            const ssize_t w = ::write(out.file->Descriptor(), buffer + written, static_cast<std::size_t>(n - written));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                // The rest is read and dropped, so the program is never held up.
                out.file->Fail(w < 0 ? errno : EIO);
                break;
            }
            written += static_cast<int>(w);
        }
    }
}

// Puts the output in place (a stopped run leaves the old file) and tells.
void FinishOutput(WaitedOutput& out) {
    Drain(out);
    ::close(out.pipe);
    out.pipe = -1;
    if (out.stopped)
        out.file->Abandon();
    else
        out.file->Commit();
    if (out.told) out.told(out.file->Result());
}

// Reaps the run, moving its output meanwhile; 1 ended, 0 running, -1 unknown.
int Reap(long id, bool block, int* status, WaitedOutput* out) {
    for (;;) {
        if (out != nullptr) Drain(*out);
        pid_t got;
        do {
            got = ::waitpid(static_cast<pid_t>(id), status, out != nullptr || !block ? WNOHANG : 0);
        } while (got < 0 && errno == EINTR);
        if (got < 0) return -1;
        if (got > 0) return 1;
        if (!block) return 0;
        if (out != nullptr) {
            pollfd ready{out->pipe, POLLIN, 0};
            ::poll(&ready, 1, 50);
        }
    }
}

}  // namespace

long ProcessStarter::StartWaited(const WaitedRun& run) {
    std::unique_ptr<UserFile> output;
    int pipeFds[2] = {-1, -1};
    if (!run.outputFile.empty()) {
        output = std::make_unique<UserFile>(UserFileWriter::ProcessOutput, run.outputFile);
        if (!output->Open()) {
            if (run.outputWritten) run.outputWritten(output->Result());
            return -1;
        }
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            output->Fail(errno);
            output->Abandon();
            if (run.outputWritten) run.outputWritten(output->Result());
            return -1;
        }
    }
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        if (output) ::close(pipeFds[0]), ::close(pipeFds[1]);
        return -1;
    }
    bool ready = true;
    if (!run.workingFolder.empty())
        ready = ready && posix_spawn_file_actions_addchdir_np(&actions, run.workingFolder.c_str()) == 0;
    if (!run.inputFile.empty())
        ready = ready && posix_spawn_file_actions_addopen(&actions, 0, run.inputFile.c_str(), O_RDONLY, 0) == 0;
    if (output) {
        ready = ready && posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1) == 0;
        ready = ready && posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2) == 0;
    }
    std::vector<std::string> argvText;
    argvText.push_back(run.program);
    argvText.insert(argvText.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (auto& text : argvText) argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    // glibc reports a failed exec (and a failed file action) as the spawn's result.
    const int rc = ready ? ::posix_spawn(&child, run.program.c_str(), &actions, nullptr, argv.data(), environ) : -1;
    posix_spawn_file_actions_destroy(&actions);
    const bool started = rc == 0 && child > 0;
    if (output) {
        ::close(pipeFds[1]);
        if (!started) {
            ::close(pipeFds[0]);
            output->Abandon();  // nothing ran: the old file stays, and nothing is told of it
            return -1;
        }
        ::fcntl(pipeFds[0], F_SETFL, ::fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
        const std::lock_guard<std::mutex> hold(g_outputsLock);
        WaitedOutput& kept = g_outputs[static_cast<long>(child)];
        kept.pipe = pipeFds[0];
        kept.file = std::move(output);
        kept.told = run.outputWritten;
    }
    return started ? static_cast<long>(child) : -1;
}

int ProcessStarter::PollWaited(long id, bool block, int* exitCode) {
    if (id <= 0) return -1;
    WaitedOutput out;
    bool withOutput = false;
    {
        const std::lock_guard<std::mutex> hold(g_outputsLock);
        const auto found = g_outputs.find(id);
        if (found != g_outputs.end()) {
            out = std::move(found->second);
            g_outputs.erase(found);
            withOutput = true;
        }
    }
    int status = 0;
    const int ended = Reap(id, block, &status, withOutput ? &out : nullptr);
    if (withOutput) {
        if (ended == 0) {
            const std::lock_guard<std::mutex> hold(g_outputsLock);
            g_outputs[id] = std::move(out);
        } else {
            FinishOutput(out);
        }
    }
    if (ended != 1) return ended;
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return 1;
}

void ProcessStarter::StopWaited(long id) {
    if (id <= 0) return;
    {
        const std::lock_guard<std::mutex> hold(g_outputsLock);
        const auto found = g_outputs.find(id);
        if (found != g_outputs.end()) found->second.stopped = true;
    }
    ::kill(static_cast<pid_t>(id), SIGTERM);
    PollWaited(id, true, nullptr);
}

namespace {

SystemProcessStarter g_systemStarter;
ProcessStarter* g_starter = nullptr;

bool IsRegistryEditor(const std::string& program) {
    std::string name = GetFileNamePart(program);
    if (name.empty()) name = program;
    name = Lowered(name);
    return name == "regedit.exe" || name == "regedit" || name == "regedt32.exe";
}

// A registry-editor switch such as "/s"; an absolute path also begins with '/'.
bool IsSwitch(const std::string& argument) {
    if (argument.empty()) return true;
    if (argument[0] == '-') return true;
    return argument[0] == '/' && argument.size() <= 3 && argument.find('/', 1) == std::string::npos;
}

void ImportSettingsFileWithConsent(const std::vector<std::string>& arguments) {
    // The file is the last argument that is not a switch.
    std::string file;
    for (std::size_t i = 1; i < arguments.size(); ++i)
        if (!IsSwitch(arguments[i])) file = arguments[i];
    if (file.empty()) return;

    // The default button is "No" so that an unattended run imports nothing.
    int answer = QuietMessageBox("Import the settings of the file\n" + file + "\ninto the program's settings?",
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer != static_cast<int>(IDYES)) return;
    std::string error;
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    if (!store.ImportRegFile(MapWindowsPath(file), &error))
        QuietMessageBox("The settings file could not be imported.\n" + error, MB_OK | MB_ICONEXCLAMATION);
}

bool StartCommandWithDocument(const std::string& command, const std::string& document) {
    std::vector<std::string> arguments = SplitCommandLine(command);
    if (arguments.empty()) return false;
    std::string program = arguments.front();
    arguments.erase(arguments.begin());
    arguments.push_back(document);
    return GetProcessStarter().StartDetached(program, arguments);
}

}  // namespace

void SetProcessStarter(ProcessStarter* starter) { g_starter = starter; }

ProcessStarter& GetProcessStarter() { return g_starter ? *g_starter : g_systemStarter; }

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> arguments;
    const std::string& s = commandLine;
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n && IsBlank(s[i])) ++i;
    if (i >= n) return arguments;

    // The program name: no escapes, a quote only groups.
    std::string program;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(s[i]))) {
        if (s[i] == '"')
            quoted = !quoted;
        else
            program += s[i];
        ++i;
    }
    arguments.push_back(program);

    for (;;) {
        while (i < n && IsBlank(s[i])) ++i;
        if (i >= n) break;
        std::string argument;
        bool inQuotes = false;
        while (i < n && (inQuotes || !IsBlank(s[i]))) {
            if (s[i] == '\\') {
                std::size_t count = 0;
                while (i < n && s[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < n && s[i] == '"') {
                    argument.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument.append(count, '\\');
                }
            } else if (s[i] == '"') {
                if (inQuotes && i + 1 < n && s[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                } else {
                    inQuotes = !inQuotes;
                    ++i;
                }
            } else {
                argument += s[i++];
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}

void StartProcess(const std::string& commandLine) {
    std::vector<std::string> arguments = SplitCommandLine(commandLine);
    if (arguments.empty() || arguments.front().empty()) return;
    if (IsRegistryEditor(arguments.front())) {
        ImportSettingsFileWithConsent(arguments);
        return;
    }
    std::string program = arguments.front();
    arguments.erase(arguments.begin());
    GetProcessStarter().StartDetached(program, arguments);
}

int OpenWithShell(const std::string& target, int quietFlag) {
    if (quietFlag != 1) QuietMessageBox(kDownloadNoteText, MB_OK);
    if (target.empty()) return 0;
    std::string opened = target;
    bool isAddress = opened.find("://") != std::string::npos || Lowered(opened.substr(0, 7)) == "mailto:";
    if (!isAddress) {
        for (char& c : opened)
            if (c == '\\') c = '/';
    }
    // A leading dash would be read as an option of the opener.
    if (opened[0] == '-') opened = "./" + opened;
    return GetProcessStarter().StartDetached("xdg-open", {opened}) ? 1 : 0;
}

std::string OfficeLinkDocumentPath(int mode, bool excel32Bit) {
    const std::string& common = CommonDocumentsFolder;
    if (mode > 0) return common + "/QuorvelPC/Database/QuorvelReportClass_DllLink.accdb";
    switch (mode) {
        case 0:
            return common + "/QuorvelPC/Excel/QuorvelStatisticsOptimumAllocationDllLink.xlsm";
        case -1:
            return common + "/OHA Orvast-Havrel Apps/ Tamsel/" +
                   (excel32Bit ? "OHA_Tamsel.xls" : "OHA_Tamselx64.xls");
        case -2:
            return MapWindowsPath(
                "C:\\Program Files\\Ostrand Solutions Applications\\Quorvel_x64\\NEW_Tree Weight Factors Table.xlsx");
        case -3:
            return MapWindowsPath(
                "C:\\Program Files\\Ostrand Solutions Applications\\Quorvel_x64\\Quorvel Profile List Oct 2020.xlsx");
        case -4:
            return MapWindowsPath(
                "C:\\Program Files\\Ostrand Solutions Applications\\Quorvel_x64\\Quorvel Excel ImportTemplate.xlsx");
        default:
            return std::string();
    }
}

std::string CutOfficeCommandValue(const std::string& value, bool keepCase) {
    std::string upper = value;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string result = keepCase ? value : upper;
    auto exe = upper.find(".EXE");
    if (exe != std::string::npos) {
        auto slash = upper.find('/', exe);
        if (slash != std::string::npos) result.resize(slash);
    }
    return result;
}

int OpenOfficeLinkDocument(int mode) {
    bool excel32Bit = false;
    if (mode == -1)
        excel32Bit = AfxMessageBox("Is your installed version of Excel 32 bit?", MB_YESNO) == static_cast<int>(IDYES);
    std::string document = OfficeLinkDocumentPath(mode, excel32Bit);
    if (document.empty()) return 0;
    const bool database = mode > 0;

    // A command registered for this machine comes first. File names here are
    // case-sensitive, so the cut keeps the value's own case.
    CSettingsStore machine(SettingsScope::Machine);
    std::string registered = machine.GetString(kOfficeProgramsSection, database ? "Access" : "Excel");
    if (!registered.empty() && StartCommandWithDocument(CutOfficeCommandValue(registered, true), document))
        return 1;

    struct Candidate {
        const char* program;
        const char* option;
    };
    static const Candidate spreadsheet[] = {{"libreoffice", "--calc"}, {"soffice", "--calc"}, {"localc", nullptr}};
    static const Candidate databases[] = {{"libreoffice", "--base"}, {"soffice", "--base"}, {"lobase", nullptr}};
    ProcessStarter& starter = GetProcessStarter();
    for (const Candidate& candidate : database ? databases : spreadsheet) {
        if (starter.FindProgram(candidate.program).empty()) continue;
        std::vector<std::string> arguments;
        if (candidate.option) arguments.push_back(candidate.option);
        arguments.push_back(document);
        if (starter.StartDetached(candidate.program, arguments)) return 1;
    }
    return 0;
}

std::string MissingDocumentText(const std::string& path) {
    return "The document \"" + path + "\" was not found. Install it there to use this command.";
}

int OpenOfficeLinkDocumentCommand(int mode, const std::string& leadLine) {
    const std::string lead = leadLine.empty() ? std::string() : leadLine + "\n";
    // The Tamsel workbook's copy is only known once its question is answered.
    const std::string document = mode == -1 ? std::string() : OfficeLinkDocumentPath(mode, false);
    if (mode != -1) {
        std::error_code error;
        if (document.empty()) return 0;
        if (!std::filesystem::is_regular_file(document, error)) {
            QuietMessageBox(lead + MissingDocumentText(document));
            return 0;
        }
    }
    if (OpenOfficeLinkDocument(mode) == 1) return 1;
    const bool database = mode > 0;
    QuietMessageBox(lead + "Could not open " + (document.empty() ? "the document" : "\"" + document + "\"") +
                    ": no " + (database ? "database" : "spreadsheet") +
                    " program could be started. Install LibreOffice, or name the program as \"" +
                    (database ? "Access" : "Excel") + "\" in the settings section \"" + kOfficeProgramsSection + "\".");
    return 0;
}
