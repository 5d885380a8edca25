#pragma once
// The link with the outside template-creator program, which makes and reads
// template exchange documents (.qve). The program is started with an argument
// list; once it runs it holds the handshake marker "QVWinCEHinstanceMapFile"
// and listens as the helper window "QVESAVEPRO<pid>" (platform/HelperLink.h).
// Only the process started here is ever talked to. A command names three
// exchange files in the exchange Work folder; the answer is the helper's
// reply (non-zero: done).
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kTemplateCreatorProgram = "QuorvelQVECreator_x64";
inline constexpr const char* kTemplateCreatorWindowPrefix = "QVESAVEPRO";
inline constexpr const char* kTemplateCreatorMapping = "QVWinCEHinstanceMapFile";
inline constexpr const char* kTemplateCreatorStartFailed = "Could not create qve creator process.";

// The waits of the link; tests shorten them.
struct TemplateCreatorTimings {
    int startSleepMs = 2500;      // before the handshake probe
    int probeTries = 101;         // handshake probes, then window searches
    int probeIntervalMs = 250;
    int sendTimeoutMs = 30 * 60 * 1000;  // a command may take the user a while
    int closeWaitMs = 5000;       // for the helper to end after the close message
};
extern TemplateCreatorTimings TemplateCreatorTiming;

// A started template creator: its process id and whether its window answered.
struct TemplateCreatorProcess {
    int pid = -1;
    bool windowFound = false;
};

// The program: ProgramFolder's "QuorvelQVECreator_x64", then the one on PATH.
std::string FindTemplateCreatorProgram();
// "/QVESAVE" ("/QVESAVEM" when metric) and, when displayStore is 1, "/NewMenu".
std::vector<std::string> TemplateCreatorArguments(int metric, int displayStore);

// The three exchange files: folder + "/" + InstanceFilePrefix + base name + suffix + ".txt".
struct HelperExchangeFiles {
    std::string codeFile, dataFile, docDirFile;
};
// The exchange Work folder of the hand-held side's application-data folder.
std::string TemplateCreatorExchangeFolder();
// Names the three files, creates the folder and deletes old files.
HelperExchangeFiles MakeHelperExchangeFileNames(const std::string& folder, const std::string& suffix);

// Blanks become "^" on the way to the helper and back again on the way in.
std::string EncodeHelperText(std::string text);
std::string DecodeHelperText(std::string text);
// keyword, the three paths and the further arguments, each encoded and
// separated by one blank.
std::string BuildTemplateCreatorCommand(const std::string& keyword, const HelperExchangeFiles& files,
                                        const std::vector<std::string>& arguments = {});

// Starts the template creator and waits for its handshake and window.
// 1 with info filled; 0 (the process ended, the message shown when report
// is 1) when it cannot be started, gives no handshake or shows no window.
int StartTemplateCreator(int report, TemplateCreatorProcess& info, const std::vector<std::string>& arguments);
// Sends a command to the started helper; its reply, or 0 when it did not
// answer in time or is not the started process.
std::int64_t SendTemplateCreatorCommand(const TemplateCreatorProcess& info, const std::string& command);
// Asks the helper to close and reaps it (killed when it does not end in time).
void CloseTemplateCreator(TemplateCreatorProcess& info);

// Reads line 1 of the document-path file: the "^" turned back into blanks,
// CR and LF dropped; empty when the file cannot be read.
std::string ReadHelperDocumentPathLine(const std::string& docDirFile);
