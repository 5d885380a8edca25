#pragma once
// The batch import processor: a text file of job lines, each naming an input
// file and kind, an output file and kind, replace or append, an optional
// template switch and an optional database step. Every line is checked and
// each problem written as a numbered line into the instance's "errorX.tab";
// accepted lines are carried out on the document one after the other.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/UserFile.h"

class CQuorvelDoc;

// Codes of the job line's keyword fields; kBatchUnlisted for a word of no table.
inline constexpr int kBatchUnlisted = 65535;
enum BatchInputKind { kInQvd, kInQve, kInQvr, kInXml, kInQvc, kInQvcdt, kInQvmdb, kInUlText, kInUlTemplate, kInUlDelete };
enum BatchOutputKind {
    kOutQvd, kOutQve, kOutQvr, kOutQvc, kOutQvcdt, kOutXml, kOutNone, kOutUlQvd2Db, kOutUlQvt2Db, kOutUlNone
};

// One job line after its checks.
struct BatchJobLine {
    int inputKind = kBatchUnlisted;
    int outputKind = kBatchUnlisted;
    int option = kBatchUnlisted;          // 0 replace, 1 append
    int templateSwitch = kBatchUnlisted;  // 0 none, 1 switch
    std::string inputPath, templatePath, outputPath, tractId;
    double tractArea = 0.0;
    std::string tractAreaText;  // field 9 as written, handed on to the template creator
    int databaseOption = kBatchUnlisted;  // 0 .. 3
    std::string databaseKeyword;
    std::int16_t databaseNumber = 0;
    std::string textA, outputOptions, textB, textC;
};

// Keyword lookups of the five keyword fields (upper-cased before the lookup).
int BatchInputKindOf(const std::string& word);
int BatchOutputKindOf(const std::string& word);
int BatchOptionOf(const std::string& word);
int BatchSwitchOf(const std::string& word);
int BatchDatabaseOptionOf(const std::string& word);

// Where the checks and jobs write their numbered errors.
class BatchErrorLog {
public:
    explicit BatchErrorLog(std::FILE* file) : file_(file) {}
    // "Error %04d @ Line %06d: %s\n"; the count goes up by one.
    void Write(int number, const std::string& text);
    // The same with " Option = " and a value after the text.
    void WriteWithOption(int number, const std::string& text, const std::string& option);
    // The blank-line notice: the count becomes 1 when it is 0.
    void WriteBlankLine();
    // A line of the batch's own record that is no numbered error (the count
    // stays): "<what> @ Line %06d: <text>", for a refused or stopped batch.
    void WriteNote(const std::string& what, const std::string& text);
    // What a reader of the line noted (a value dropped, clamped, replaced or
    // renamed, a record not read): error 0074 of the line. It is an error of
    // the run, but not one of the batch's own: the count that the 50-error
    // question watches stays.
    void WriteReaderNote(const std::string& text);
    std::FILE* File() const { return file_; }
    // The batch's own errors: its numbered checks and jobs, as the error
    // question counts them.
    int Count() const { return count_; }
    // Every error of the run: the batch's own and the readers' notes.
    int ErrorsOfRun() const { return count_ + notes_; }
    void Raise() { ++count_; }
    int line = 0;                // the batch file's line being worked on, from 1
    std::string lastOutputOption;  // the last output-option code read in this batch

private:
    std::FILE* file_;
    int count_ = 0;
    int notes_ = 0;
};

// The batch file's text of error `number` (the two texts of 0065 and 0067
// are asked for by their numbers in the job and check code directly).
std::string BatchErrorText(int number);

// What one line of the batch file is.
enum class BatchLineKind { Blank, Comment, Job, Malformed };
// Splits a line at commas (fields trimmed, empty ones kept) and tells its kind.
BatchLineKind ClassifyBatchLine(const std::string& line, std::vector<std::string>& fields);

// Runs the checks of a fifteen-field job line: its errors go to the log.
// True when the job may run (warnings may have corrected the line's values).
// The output path gets its kind's extension when it has none, and a line that
// passes every other check has its output file checked last
// (CheckBatchOutputFile) against the batch file's folder.
bool CheckBatchJobLine(const CQuorvelDoc& doc, const std::vector<std::string>& fields, BatchJobLine& job,
                       BatchErrorLog& log, const std::string& batchFolder = {});

// The extension an output kind's file carries (".qvd", ".qve", ".qvr",
// ".qvc" for both code-file kinds, ".xml"); empty for kinds that write no file.
const char* BatchOutputExtension(int outputKind);
// The path with the kind's extension added when its file name has none.
std::string WithBatchOutputExtension(const std::string& path, int outputKind);
// The output file of a line that writes one: its extension must be its
// kind's (0070; a template's ".qvt" serves a document output), a file that
// is there must be one of its kind (0071), and a place outside the allowed
// folders is refused (0072) unless a person running the batch interactively
// answers Yes (the default is No). True when the line may write it.
bool CheckBatchOutputFile(const CQuorvelDoc& doc, const BatchJobLine& job, BatchErrorLog& log,
                          const std::string& batchFolder);

// How the last batch run ended, for the server start-up's exit status.
struct BatchRunOutcome {
    int result = 0;      // ProcessBatchImportFile's result
    int errorCount = 0;  // numbered errors of the run
    std::string errorCopy;  // the "_ERRORS.txt" record beside the batch file, when one was made
    // Why the record beside the batch file was refused or is incomplete;
    // empty when it was written (or the run keeps none).
    std::string recordFailure;
};
const BatchRunOutcome& LastBatchRun();
// True while a batch file is being worked through.
bool BatchRunActive();

// Runs the batch file. jobCode 1 starts the template-creator program only
// when a job needs it; any other value starts it first and refuses the batch
// when it cannot. An empty path lets the user choose one (not in server
// mode). 1 when the file was worked through, 0 when nothing was done or the
// batch was refused. The document that was open is opened again at the end.
int ProcessBatchImportFile(CQuorvelDoc& doc, long jobCode, const std::string& batchPath,
                           const std::string& secondArgument);

// Writes the document's exchange files by the writer given (a line's output,
// or the exchange set of the Work folder): the code file (version
// codeVersion of the code-file writer), the cruise text file and the
// one-line document folder file (blanks as '^'), each only when its path is
// not empty. The files are one set: none takes its place before all are
// complete. 1 when every file asked for was written, else 0 with the
// failing file's result in *failure.
int WriteBatchExchangeFiles(CQuorvelDoc& doc, UserFileWriter writer, const std::string& codePath,
                            const std::string& dataPath, const std::string& folderPath, int codeVersion,
                            UserFileResult* failure = nullptr);
