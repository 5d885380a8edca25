// The rows of the test over every writer for the batch processor, the
// imports, the cruise texts, the device files and the exchange with the field
// programs. Batch lines run as a server job runs them: the batch processor on
// a batch file of the row's own, the record beside it.
#include "tests/app/EveryWriter.h"

#include <sys/stat.h>

#include "app/DeviceCommands.h"
#include "app/FieldProgramExchange.h"
#include "app/SampleJob.h"
#include "core/ProgramGlobals.h"
#include "core/RunFiles.h"
#include "io/devices/DevicePackage.h"
#include "io/imports/BatchImport.h"
#include "io/imports/CruiseFileAppend.h"
#include "io/writers/AsciiCruiseWriter.h"

namespace everywriter {
namespace {

namespace fs = std::filesystem;

// The folder of the batch file a row runs; made anew before each case,
// outside the program's root, so that a batch's record and outputs are the
// only files that change there.
std::string& BatchFolder() {
    static std::string folder;
    return folder;
}

std::string InBatchFolder(const std::string& name) { return BatchFolder() + "/" + name; }

// A record of an earlier run that the run's own replaces, so that a run
// whose line has an error makes no new file beside the batch file.
void WriteEarlierRecord() {
    qvtest::WriteFileBytes(InBatchFolder("job_ERRORS.txt"), "an earlier run's record\n");
    ::chmod(InBatchFolder("job_ERRORS.txt").c_str(), 0666);
}

// Makes the batch folder with the batch file of the lines (given the folder)
// and, when asked, the record of an earlier run.
void PrepareBatch(const std::function<std::string()>& lines, bool earlierRecord) {
    BatchFolder() = qvtest::MakeTempDir("batch-jobs").string();
    qvtest::WriteFileBytes(InBatchFolder("job.qvb"), lines());
    if (earlierRecord) WriteEarlierRecord();
}

// Runs the batch file as the server start-up does, unattended; what it said: the
// run's error file, and what it tells its caller of its record.
Said RunBatch(World& w) {
    RunMode = 1;
    ProcessBatchImportFile(w.doc, 1, InBatchFolder("job.qvb"), "run");
    Said said;
    said.lines = RecordLines(w.doc.WorkFilePath(run_files::kErrors));
    if (!LastBatchRun().recordFailure.empty()) said.lines.push_back(LastBatchRun().recordFailure);
    const std::vector<std::string> record = RecordLines(InBatchFolder("job_ERRORS.txt"));
    said.lines.insert(said.lines.end(), record.begin(), record.end());
    return said;
}

// A batch row whose line writes target, a file of the line's output kind in
// the batch folder.
Row BatchLineRow(const std::string& outputKind, const std::string& fileName, const std::string& refused,
                 const std::string& oldBytes) {
    Row row;
    row.writer = UserFileWriter::BatchOutput;
    row.command = "Batch line QVD to " + outputKind;
    row.fileName = fileName;
    row.refusedMessage = refused;
    row.oldBytes = oldBytes;
    row.prepare = [outputKind, fileName](World& w) {
        const std::string input = w.documentPath;
        PrepareBatch(
            [&] {
                return "QVD," + outputKind + ",REPLACE,NONE," + input + ",," + InBatchFolder(fileName) +
                       ",,,0,0,,,,\r\n";
            },
            false);
        // The server keeps settings of its own: they are there before the
        // case, as after any earlier server run.
        const int mode = RunMode;
        RunMode = 1;
        ProcessBatchImportFile(w.doc, 1, InBatchFolder("job.qvb"), "run");
        RunMode = mode;
        WriteEarlierRecord();
    };
    row.fixedTarget = [fileName](World&) { return InBatchFolder(fileName); };
    row.run = [](World& w, const std::string&) { return RunBatch(w); };
    return row;
}

const std::string kOldCruiseText =
    "QuorvelStandardAsciiPlotPointDataImportFileStandardCruise\r\nold bytes, kept\r\n";
const std::string kOldXml = "<?xml version=\"1.0\"?>\r\n<Quorvel_Data>old bytes, kept</Quorvel_Data>\r\n";

Row BatchRecordRow() {
    Row row;
    row.writer = UserFileWriter::BatchRecord;
    row.command = "A server batch whose blank line is an error";
    row.fileName = "job_ERRORS.txt";
    row.refusedMessage = "The batch's record could not be written.";
    row.live = true;
    row.prepare = [](World&) { PrepareBatch([] { return std::string("\r\n"); }, false); };
    row.fixedTarget = [](World&) { return InBatchFolder("job_ERRORS.txt"); };
    row.run = [](World& w, const std::string&) { return RunBatch(w); };
    return row;
}

// The run's report file in the Work folder starts each batch empty.
Row BatchScratchRow() {
    Row row;
    row.writer = UserFileWriter::ImportScratch;
    row.command = "A server batch's run files";
    row.fileName = run_files::kReport;
    row.notApplicable = kFailsHalfWay;
    row.why = "the run's report file is made empty at the start of a batch: no write of it can stop half way";
    row.prepare = [](World&) { PrepareBatch([] { return std::string("\r\n"); }, true); };
    row.fixedTarget = [](World& w) { return w.doc.WorkFilePath(run_files::kReport); };
    row.run = [](World& w, const std::string&) { return RunBatch(w); };
    return row;
}

Row MakeRow(UserFileWriter writer, const std::string& command, const std::string& fileName,
            std::function<Said(World&, const std::string&)> run, const std::string& refused = {}) {
    Row row;
    row.writer = writer;
    row.command = command;
    row.fileName = fileName;
    row.run = std::move(run);
    row.refusedMessage = refused;
    return row;
}

// The function the cruise text export of other programs calls.
Row CruiseTextRow() {
    return MakeRow(UserFileWriter::CruiseText, "Export the cruise as a cruise text", "cruise.qvr",
                   [](World& w, const std::string& target) {
                       UserFileResult result;
                       Said said;
                       if (ExportCruiseTextFile(w.doc, target, 2, 0, &result) != 0) said.lines.push_back(result.Why());
                       return said;
                   });
}

// An append of cruise texts (the merge and the template creator's import
// call it) writes the data errors it finds into the run's error file.
Row ImportRecordRow() {
    Row row = MakeRow(
        UserFileWriter::ImportRecord, "Append a cruise text with data errors", run_files::kErrors,
        [](World& w, const std::string&) {
            qvapptest::DialogAnswerer answer(qvapptest::Way::Ok);
            AppendCruiseTextFiles(w.doc, {std::string(QV_SOURCE_DIR) + "/tests/fixtures/qvr/errors/33079.qvr"}, 0);
            return Said{};
        },
        "Could not open required error message  file.");
    row.fixedTarget = [](World& w) { return w.doc.WorkFilePath(run_files::kErrors); };
    return row;
}

Row DevicePackageRow() {
    Row row = MakeRow(
        UserFileWriter::DevicePackage, "Create Package", "small_cruise.qvp",
        [](World& w, const std::string&) {
            qvapptest::DialogAnswerer answer(qvapptest::Way::Ok);
            w.frame.OnCommand(ID_CREATE_PACKAGE);
            return Said{};
        },
        kPackageCreateFailedMessage);
    row.fixedTarget = [](World& w) { return PackagePathForDocument(w.documentPath, ".qvp"); };
    return row;
}

// A field program asks for the cruise as an XML file it names.
Row ExchangeFilesRow() {
    return MakeRow(UserFileWriter::ExchangeFiles, "Field program request 6 (the cruise as XML)", "field.xml",
                   [](World& w, const std::string& target) {
                       w.frame.FieldExchange().ExchangeWithFieldProgram("T,1,S1,~06" + target + "~,0,0,0,0", 0);
                       return Said{};
                   });
}

Row SampleOutputRow() {
    Row row = MakeRow(UserFileWriter::SampleOutput, "Quorvel --run-sample", "small_cruise_tables.txt",
                      [](World& w, const std::string&) {
                          const SampleJobResult result = RunSampleJob(w.doc, w.frame.RunDriver());
                          // What the job prints on its error output.
                          Said said;
                          if (!result.Failure.empty()) said.lines.push_back(result.Failure);
                          if (!result.ReportCopyFailure.empty()) said.lines.push_back(result.ReportCopyFailure);
                          return said;
                      });
    row.fixedTarget = [](World&) { return UserDocsFolder + "/Text/small_cruise_tables.txt"; };
    // The job saves the sample as its document before it runs: the document
    // is as the job saves it before the case.
    row.prepare = [](World& w) { RunSampleJob(w.doc, w.frame.RunDriver()); };
    return row;
}

const Rows kRows({
    BatchRecordRow(),
    BatchLineRow("QVR", "out.qvr", "Qvr data file could not be created.", kOldCruiseText),
    BatchLineRow("XML", "out.xml", "XML data file could not be created.", kOldXml),
    BatchScratchRow(),
    CruiseTextRow(),
    ImportRecordRow(),
    DevicePackageRow(),
    ExchangeFilesRow(),
    SampleOutputRow(),
});

}  // namespace
}  // namespace everywriter
