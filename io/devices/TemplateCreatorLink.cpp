#include "io/devices/TemplateCreatorLink.h"

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "io/devices/DeviceFiles.h"
#include "platform/ChildProcess.h"
#include "platform/File.h"
#include "platform/HelperLink.h"
#include "platform/NamedMutex.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <unistd.h>

TemplateCreatorTimings TemplateCreatorTiming;

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The helper holds the marker while it runs: taking it here then reports
// that another holder exists.
bool HandshakeSeen() {
    CNamedMapping marker(kTemplateCreatorMapping);
    bool exists = false;
    const bool made = marker.Create(&exists);
    marker.Close();
    return made && exists;
}

bool WindowOfProcess(int pid) {
    const std::vector<int> pids = ListHelperWindows(kTemplateCreatorWindowPrefix);
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

int FailStart(int report, TemplateCreatorProcess& info) {
    EndChildProcess(info.pid, 0);
    info = {};
    if (report == 1) QuietMessageBox(kTemplateCreatorStartFailed, MB_OK);
    return 0;
}

}  // namespace

std::string FindTemplateCreatorProgram() {
    std::string found = FindExecutableProgram(ProgramFolder + "/" + kTemplateCreatorProgram);
    if (found.empty()) found = FindExecutableProgram(kTemplateCreatorProgram);
    return found;
}

std::vector<std::string> TemplateCreatorArguments(int metric, int displayStore) {
    std::vector<std::string> args{metric == 1 ? "/QVESAVEM" : "/QVESAVE"};
    if (displayStore == 1) args.push_back("/NewMenu");
    return args;
}

std::string TemplateCreatorExchangeFolder() { return HandheldAppDataProgramFolder + "/Work"; }

HelperExchangeFiles MakeHelperExchangeFileNames(const std::string& folder, const std::string& suffix) {
    const std::string stem = folder + "/" + InstanceFilePrefix;
    HelperExchangeFiles files{stem + "QVESAVEPROCCODEFILE" + suffix + ".txt",
                              stem + "QVESAVEPROCDATAFILE" + suffix + ".txt",
                              stem + "QVESAVEPROCDOCDIRFILE" + suffix + ".txt"};
    CreateDirectoryPath(folder);
    for (const std::string* path : {&files.codeFile, &files.dataFile, &files.docDirFile}) CFile::Remove(*path);
    return files;
}

std::string EncodeHelperText(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '^');
    return text;
}

std::string DecodeHelperText(std::string text) {
    std::replace(text.begin(), text.end(), '^', ' ');
    return text;
}

std::string BuildTemplateCreatorCommand(const std::string& keyword, const HelperExchangeFiles& files,
                                        const std::vector<std::string>& arguments) {
    std::string command = keyword;
    for (const std::string* path : {&files.codeFile, &files.dataFile, &files.docDirFile})
        command += " " + EncodeHelperText(*path);
    for (const std::string& a : arguments) command += " " + EncodeHelperText(a);
    return command;
}

int StartTemplateCreator(int report, TemplateCreatorProcess& info, const std::vector<std::string>& arguments) {
    info = {};
    const std::string program = FindTemplateCreatorProgram();
    info.pid = program.empty() ? -1 : SpawnChildProcess(program, arguments);
    if (info.pid <= 0) return FailStart(report, info);
    SleepMs(TemplateCreatorTiming.startSleepMs);

    bool handshake = false;
    for (int i = 0; i < TemplateCreatorTiming.probeTries && !handshake; ++i) {
        if (!ChildProcessRunning(info.pid)) return FailStart(report, info);
        handshake = HandshakeSeen();
        if (!handshake) SleepMs(TemplateCreatorTiming.probeIntervalMs);
    }
    if (!handshake) return FailStart(report, info);

    for (int i = 0; i < TemplateCreatorTiming.probeTries; ++i) {
        if (WindowOfProcess(info.pid)) {
            info.windowFound = true;
            return 1;
        }
        if (!ChildProcessRunning(info.pid)) break;
        SleepMs(TemplateCreatorTiming.probeIntervalMs);
    }
    return FailStart(report, info);
}

std::int64_t SendTemplateCreatorCommand(const TemplateCreatorProcess& info, const std::string& command) {
    if (!info.windowFound) return 0;
    // The copy-data record: the data word (our process id stands for the
    // main window handle), then the text with its terminating zero.
    std::string bytes;
    const std::uint64_t word = static_cast<std::uint64_t>(::getpid());
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>(word >> (8 * i));
    bytes += command;
    bytes += '\0';
    std::int64_t answer = 0;
    if (!SendHelperMessage(kTemplateCreatorWindowPrefix, info.pid, kHelperCopyData, bytes,
                           TemplateCreatorTiming.sendTimeoutMs, &answer))
        return 0;
    return answer;
}

void CloseTemplateCreator(TemplateCreatorProcess& info) {
    if (info.pid <= 0) return;
    if (info.windowFound)
        SendHelperMessage(kTemplateCreatorWindowPrefix, info.pid, kHelperClose, {}, TemplateCreatorTiming.closeWaitMs,
                          nullptr);
    EndChildProcess(info.pid, TemplateCreatorTiming.closeWaitMs);
    info = {};
}

std::string ReadHelperDocumentPathLine(const std::string& docDirFile) {
    std::string text;
    if (!ReadWholeFile(docDirFile, text)) return {};
    std::string line = text.substr(0, text.find('\n'));
    std::erase(line, '\r');
    if (line.size() > 259) line.resize(259);
    return DecodeHelperText(line);
}
