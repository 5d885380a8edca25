#pragma once
// Handing work to other programs: starting a command line as a detached
// process, opening a file or address with the desktop's handler, and opening
// the companion office documents in a spreadsheet or database program.
// Programs are always started with an argument list, never through a shell.
#include <functional>
#include <string>
#include <vector>

#include "platform/UserFile.h"

// Starts programs. The system starter is used unless another is installed
// (tests install a recorder so that nothing real is started).
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts the program (a path or a name looked up on PATH) with the
    // arguments, without waiting for it. True when the process started.
    virtual bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // The path the program would be started from; empty when not found.
    virtual std::string FindProgram(const std::string& program) = 0;

    // A program run the caller waits for: started in its working folder,
    // its standard input read from inputFile and its output and errors
    // written to outputFile (an empty name keeps the caller's). The output
    // reaches the file through the one writer: a link or a read-only file
    // keeps the program from starting, and the file replaces the old one
    // when the program has ended (a stopped run, or a write that failed,
    // leaves the old one).
    struct WaitedRun {
        std::string program;  // a path
        std::vector<std::string> arguments;
        std::string workingFolder;
        std::string inputFile;
        std::string outputFile;
        // Told what became of outputFile: when it kept the program from
        // starting, or when the run has ended.
        std::function<void(const UserFileResult&)> outputWritten = {};
    };
    // Starts the run; its id (above 0), or -1 when it could not be started.
    virtual long StartWaited(const WaitedRun& run);
    // 1 when the run has ended (*exitCode set, -1 when it did not exit
    // normally), 0 while it runs, -1 for an unknown id. block waits for the end.
    virtual int PollWaited(long id, bool block, int* exitCode);
    // Ends a run early and collects it.
    virtual void StopWaited(long id);
};

// Installs a starter (null restores the system starter). The caller keeps ownership.
void SetProcessStarter(ProcessStarter* starter);
ProcessStarter& GetProcessStarter();

// Splits a Windows-style command line into its arguments: the program name
// ends at the first blank or, when quoted, at the closing quote; the other
// arguments follow the usual quoting rules (quotes group, \" is a quote,
// backslashes before a quote are halved, "" inside quotes is a quote).
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Starts the command line as a detached process; failures are ignored.
// A registry-editor command line ("Regedit.exe /s <file>") runs nothing: the
// user is asked, and only on yes are the file's values of this program's own
// key imported into its settings.
void StartProcess(const std::string& commandLine);

// The note shown before a download is opened.
extern const char* const kDownloadNoteText;

// Opens a file, web address or "mailto:" link with the desktop's handler.
// Unless quietFlag is 1 the download note is shown first. Returns 1 when the
// handler was started, else 0.
int OpenWithShell(const std::string& target, int quietFlag);

// The settings section (machine scope) where the commands of the office
// programs can be registered, as values "Excel" and "Access".
extern const char* const kOfficeProgramsSection;

// The companion document of a mode: above 0 the report database, 0 the
// statistics workbook, -1 the Tamsel workbook (32- or 64-bit copy), -2 to -4
// the workbooks of the program folder; empty for other modes.
std::string OfficeLinkDocumentPath(int mode, bool excel32Bit);

// A registered command value made ready to start: upper-cased (unless
// keepCase) and, when it holds ".EXE", cut before the first "/" at or after
// it, which removes switches such as an automation switch.
std::string CutOfficeCommandValue(const std::string& value, bool keepCase = false);

// Starts the spreadsheet (mode 0 and below) or database program (above 0)
// with the mode's companion document: first the registered command, then
// LibreOffice found on PATH. Mode -1 first asks which Excel copy is wanted.
// Returns 1 when a program was started, else 0.
int OpenOfficeLinkDocument(int mode);
// The menu command behind a companion document: like OpenOfficeLinkDocument,
// but it tells the user which file is missing, or that no program could
// open it; a lead line, when given, opens that message. Returns 1 when a
// program was started, else 0.
int OpenOfficeLinkDocumentCommand(int mode, const std::string& leadLine = std::string());
// What the user is told when a companion document is not installed.
std::string MissingDocumentText(const std::string& path);
