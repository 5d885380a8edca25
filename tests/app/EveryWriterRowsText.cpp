// The rows of the test over every writer for documents and the text and code
// file exports, each run from its menu command as a person runs it.
#include "tests/app/EveryWriter.h"

#include "io/writers/TextExports.h"

namespace everywriter {
namespace {

// A menu command that asks for its target in a save dialog, its dialogs
// answered with OK.
std::function<Said(World&, const std::string&)> SaveCommand(int id) {
    return [id](World& w, const std::string& target) {
        w.choosers.queued.push_back(target);
        qvapptest::DialogAnswerer answer(qvapptest::Way::Ok);
        w.frame.OnCommand(id);
        return Said{};
    };
}

const Rows kRows({
    {UserFileWriter::Document, "File > Save As", "saved.qvd", SaveCommand(57604), "Document could not be saved."},
    {UserFileWriter::TextExport, "Save Data In Quorvel ASCII Format", "listing.txt", SaveCommand(kSaveDataListingCommand),
     "Could not open ASCII plot data file"},
    {UserFileWriter::TextExport, "Save Data In ASCII Import Format", "cruise.qvr", SaveCommand(kSaveDataAsciiCommand),
     "Could not open ASCII plot data file"},
    // The menu shows this command disabled; other callers reach it.
    {UserFileWriter::TextExport, "Save Data In XML Import Format", "cruise.xml",
     [](World& w, const std::string& target) {
         w.choosers.queued.push_back(target);
         SaveDataInTextFormat(w.doc, 3);
         return Said{};
     },
     "Could not open ASCII plot data file"},
    {UserFileWriter::CodeFileExport, "Export Codes and Parameters (version 4.00 and 5.00)", "codes.qvc",
     SaveCommand(32894), "Could not open ASCII plot data file"},
    {.writer = UserFileWriter::RunTablesCopy,
     .command = "Save Output As ASCII, after Run by Groups",
     .fileName = "report.txt",
     .run = SaveCommand(32793),
     .refusedMessage = "Could not open ASCII out file",
     .prepare = [](World& w) { w.frame.OnCommand(32802); }},
});

}  // namespace
}  // namespace everywriter
