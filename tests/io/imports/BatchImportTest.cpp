// The batch import processor: every check of a job line and its numbered
// error line, blank, comment and malformed lines, the error question, the
// error copies; and jobs on small fixtures, from cruise text files and
// cruise documents to documents, text, code and XML files.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/ProgramGlobals.h"
#include "io/imports/BatchImport.h"
#include "io/imports/CodeFileReader.h"
#include "io/imports/ImportHost.h"
#include "io/devices/TemplateCreatorLink.h"
#include "io/imports/PartnerModules.h"
#include "tests/io/CruiseFixture.h"
#include "tests/io/imports/ImportTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

using qvtest::FixturePath;
using qvtest::ImportTest;

class BatchTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        savedRunMode_ = RunMode;
        RunMode = 1;  // unattended: every box answers with its preset
        dir = qvtest::MakeTempDir("batch");
        // A template document (no plots) and a cruise document of twelve plots.
        qvtest::HoldFixtureCruiseCodes(*doc);
        templatePath = (dir / "template.qvt").string();
        ASSERT_EQ(doc->WriteDocumentToPath(templatePath), 1);
        cruisePath = (dir / "cruise.qvd").string();
        ASSERT_EQ(ImportFixture("small_cruise.qvr").result, 0);
        ASSERT_EQ(doc->WriteDocumentToPath(cruisePath), 1);
        doc->ResetDocumentDefaults(1);
        doc->SetPathName("");
    }
    void TearDown() override {
        RunMode = savedRunMode_;
        ImportTest::TearDown();
    }
    // Runs a batch file of the lines; the text of its error copy ("" when
    // the batch wrote none).
    std::string Run(const std::vector<std::string>& lines, int expectedResult = 1, long jobCode = 1) {
        const std::string batch = (dir / "jobs.qvb").string();
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        qvtest::WriteFileBytes(batch, text);
        fs::remove(dir / "jobs_ERRORS.txt");
        EXPECT_EQ(ProcessBatchImportFile(*doc, jobCode, batch, ""), expectedResult);
        return fs::exists(dir / "jobs_ERRORS.txt") ? qvtest::ReadFileBytes(dir / "jobs_ERRORS.txt") : std::string();
    }
    std::string P(const std::string& name) const { return (dir / name).string(); }
    // A job line of the fifteen fields.
    static std::string Job(const std::string& in, const std::string& out, const std::string& option,
                           const std::string& sw, const std::string& input, const std::string& templ,
                           const std::string& output, const std::string& tract = "", const std::string& db = "0",
                           const std::string& options = "") {
        return in + "," + out + "," + option + "," + sw + "," + input + "," + templ + "," + output + "," + tract +
               ",0," + db + ",0,," + options + ",,";
    }
    // The plot count of a document file.
    int PlotsOf(const std::string& path) {
        auto other = std::make_unique<CQuorvelDoc>();
        other->ResetDocumentDefaults(0);
        if (other->LoadDocumentChecked(path, 1) != 1) return -1;
        return static_cast<int>(other->PlotCount);
    }

    fs::path dir;
    std::string templatePath, cruisePath;
    int savedRunMode_ = 0;
    qvtest::RecordingPresenter boxes;
};

struct LineCase {
    const char* name;
    std::vector<std::string> lines;   // "%T" template, "%C" cruise, "%D" the test folder
    std::vector<std::string> errors;  // error lines expected, whole
};

class BatchLines : public BatchTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(BatchLines, WriteTheirNumberedErrors) {
    std::vector<std::string> lines;
    for (std::string l : GetParam().lines) {
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%T", templatePath},
                                          {"%C", cruisePath}, {"%D", dir.string()}})
            for (std::size_t at; (at = l.find(mark)) != std::string::npos;) l.replace(at, 2, value);
        lines.push_back(l);
    }
    const std::string text = Run(lines);
    std::string expected;
    for (const std::string& e : GetParam().errors) expected += e + "\n";
    if (!expected.empty()) expected += "\f";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(LastBatchRun().errorCount, static_cast<int>(GetParam().errors.size()));
}

const std::string kLong81(81, 'T');

INSTANTIATE_TEST_SUITE_P(
    Checks, BatchLines,
    ::testing::Values(
        LineCase{"BlankLine", {""}, {"Error 0061 @ Line 000001: Blank lines are skipped."}},
        LineCase{"CommentsOfAnyLength", {"# a,b", "// x", "; 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", "@x", "*", "'q"}, {}},
        LineCase{"FourteenAndSixteenFields",
                 {"1,2,3,4,5,6,7,8,9,10,11,12,13,14", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"},
                 {"Error 0062 @ Line 000001: " + BatchErrorText(62), "Error 0062 @ Line 000002: " + BatchErrorText(62)}},
        LineCase{"SamePathsBothEmpty", {"QVR,QVR,0,0,,,,,,0,,,,,"},
                 {"Error 0063 @ Line 000001: Input and output file pathnames cannot be the same. Line was not processed."}},
        LineCase{"BadTemplate", {"QVR,QVD,0,0,%D/in.qvr,%D/none.qvt,%D/out.qvd,,,0,,,,,"},
                 {"Error 0001 @ Line 000001: Qvd or qvt template file is bad or not found. Line was not processed."}},
        LineCase{"UnknownOption", {"QVR,QVD,BOGUS,0,%D/in.qvr,,%D/out.qvd,,,0,,,,,"},
                 {"Error 0002 @ Line 000001: Replace (0) and append (1) options are the only ones allowed. Line was "
                  "not processed."}},
        LineCase{"UnknownSwitch", {"QVR,QVD,REMEAS,MAYBE,%D/in.qvr,,%D/out.qvd,,,0,,,,,"},
                 {"Error 0003 @ Line 000001: Invalid option flag. Line was not processed."}},
        LineCase{"SwitchWithoutTemplate", {"QVR,QVD,CREATE,TSWITCH,%D/in.qvr,,%D/out.qvd,,,0,,,,,"},
                 {"Error 0005 @ Line 000001: Template file must exist for a template switch. Line was not processed."}},
        LineCase{"InputKinds",
                 {"BOGUS,QVD,0,0,a,,b,,,0,,,,,", "qvd,QVD,0,0,%D/none.qvd,,b,,,0,,,,,", "XML,QVD,0,0,a,,b,,,0,,,,,",
                  "QVC,QVD,0,0,a,,b,,,0,,,,,", "5,QVD,0,0,a,,b,,,0,,,,,", "QVMDB,QVD,0,0,a,,b,,,0,,,,,",
                  "QVE,QVD,0,0,a,,b,,,0,,,,,"},
                 {"Error 0006 @ Line 000001: Unknown file input file type. Line was not processed.",
                  "Error 0007 @ Line 000002: Qvd input file is bad or not found. Line was not processed.",
                  "Error 0009 @ Line 000003: XML file input type is not yet supported. Line was not processed.",
                  "Error 0010 @ Line 000004: QVC file input type is not yet supported. Line was not processed.",
                  "Error 0010 @ Line 000005: QVC file input type is not yet supported. Line was not processed.",
                  "Error 0065 @ Line 000006: Database option must be IMPORTING_DB for MDB import. Line was not "
                  "processed.",
                  "Error 0008 @ Line 000007: Qve input file is bad or not found. Line was not processed."}},
        LineCase{"OutputAndDatabaseOptions",
                 {"QVR,BOGUS,0,0,a,,b,,,0,,,,,", "QVR,QVD,0,0,a,,b,,,SOMEDAY,,,,,"},
                 {"Error 0011 @ Line 000001: Unknown file output type. Line was not processed.",
                  "Error 0017 @ Line 000002: Unknown database export option. Line was not processed."}},
        // Warnings correct the line, which then runs (and here finds no input).
        LineCase{"AppendWarningsAndIgnoredDatabaseStep",
                 {"QVR,QVR,APPEND,0,%D/none.qvr,,%D/o.qvr,,,0,,,,,",
                  "QVR,XML,0,0,%D/none.qvr,,%D/o.xml,,,DROP_TABLES_AND_ADD,,,,,",
                  "QVR,QVE,0,TSWITCH,%D/none.qvr,,%D/o.qve,,,0,,,,,"},
                 {"Error 0014 @ Line 000001: Cannot append to a nonexisting or bad qvd file. Output file will be "
                  "created.",
                  "Error 0040 @ Line 000001: Qvr could not be opened. Line was not processed.",
                  "Error 0018 @ Line 000002: Output file must be QVD or QVE to port to a database. Database update "
                  "was ignored.",
                  "Error 0040 @ Line 000002: Qvr could not be opened. Line was not processed.",
                  "Error 0004 @ Line 000003: Output file must be QVD for a template switch. Switch ignored.",
                  "Error 0040 @ Line 000003: Qvr could not be opened. Line was not processed."}},
        LineCase{"OutputOptionCodes",
                 {"QVR,QVD,0,0,a,,b,,,0,,,SI:,,", "QVR,QVD,0,0,a,,b,,,0,,,si::PL,,", "QVR,QVD,0,0,a,,b,,,0,,,SI:XX,,"},
                 {"Error 0019 @ Line 000001: Invalid output option. Line was not processed. Option = ",
                  "Error 0019 @ Line 000002: Invalid output option. Line was not processed. Option = ",
                  "Error 0019 @ Line 000003: Invalid output option. Line was not processed. Option = XX"}},
        LineCase{"LongTractIdIsCut",
                 {"QVR,QVD,0,0,%D/none.qvr,,%D/o.qvd," + kLong81 + ",,0,,,PL:SD,,"},
                 {"Error 0065 @ Line 000001: Tract ID > 80 characters. Tract ID was truncated to 80 characters. "
                  "Option = SD",
                  "Error 0040 @ Line 000001: Qvr could not be opened. Line was not processed."}}),
    [](const auto& info) { return std::string(info.param.name); });

// A hidden batch answers no to the question at 50 errors and stops there.
TEST_F(BatchTest, HiddenBatchStopsAtFiftyErrors) {
    std::vector<std::string> lines(52, "1,2,3");
    const std::string text = Run(lines);
    EXPECT_EQ(LastBatchRun().errorCount, 50);
    EXPECT_NE(text.find("Line 000050"), std::string::npos);
    EXPECT_EQ(text.find("Line 000051"), std::string::npos);
}

// Forty-nine errors and then a line with two: the count passes 50 without
// resting on it, so nothing is asked and the batch goes on.
TEST_F(BatchTest, CountPassingFiftyAsksNothing) {
    std::vector<std::string> lines(49, "1,2,3");
    lines.push_back("QVR,QVR,APPEND,0,%none,,%o,,,0,,,,,");
    lines.push_back("1,2,3");
    const std::string text = Run(lines);
    EXPECT_EQ(LastBatchRun().errorCount, 52);
    EXPECT_NE(text.find("Line 000051"), std::string::npos);
}

// The question watches the batch's own errors. A line whose reader notes
// exactly fifty values (25 trees with a count and a dbh out of range) is
// fifty errors of the run, and the batch still goes on to its next line.
TEST_F(BatchTest, FiftyReaderNotesOfALineAskNothing) {
    std::string text = qvtest::ReadFileBytes(FixturePath("small_cruise.qvr"));
    int changed = 0;
    for (std::size_t at = 0; changed < 25 && (at = text.find("\n", at)) != std::string::npos; ++at) {
        const std::size_t start = at + 1;
        // A tree record: its species code, blanks to column 11, the count 1.
        if (text.compare(start + 2, 8, "        ") != 0 || text.compare(start + 10, 2, "1 ") != 0) continue;
        const std::size_t dbhEnd = text.find_first_of(" ", text.find_first_not_of(' ', start + 11));
        text.replace(start + 10, dbhEnd - (start + 10), "-5 1e38");
        ++changed;
    }
    ASSERT_EQ(changed, 25);
    const std::string input = P("noted.qvr");
    qvtest::WriteFileBytes(input, text);
    const std::string record = Run({Job("QVR", "QVD", "REPLACE", "NONE", input, templatePath, P("o/noted.qvd")),
                                    Job("QVR", "QVD", "REPLACE", "NONE", FixturePath("small_cruise.qvr"),
                                        templatePath, P("o/next.qvd"))});
    std::size_t notes = 0;
    for (std::size_t at = 0; (at = record.find("Error 0074 @ Line 000001: ", at)) != std::string::npos; ++at) ++notes;
    EXPECT_EQ(notes, 50u) << record;
    EXPECT_EQ(record.find("Batch stopped"), std::string::npos) << record;
    EXPECT_EQ(LastBatchRun().result, 1);
    EXPECT_EQ(LastBatchRun().errorCount, 50) << "the notes are errors of the run";
    EXPECT_EQ(PlotsOf(P("o/next.qvd")), 12) << "the line after the notes runs";
}

TEST_F(BatchTest, RefusedAndEmptyBatches) {
    RunMode = 1;
    EXPECT_EQ(ProcessBatchImportFile(*doc, 1, "", ""), 0);  // no path, nobody to ask
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(ProcessBatchImportFile(*doc, 1, P("missing.qvb"), ""), 0);
    EXPECT_EQ(LastBatchRun().result, 0);
    // A clean batch makes no error copy.
    EXPECT_EQ(Run({"# only a comment"}), "");
    EXPECT_EQ(LastBatchRun().errorCount, 0);
}

// The exchange files: only the files asked for, 1 when all were written;
// they are one set, so a file that cannot be written leaves every old one
// of the set as it was and makes none of the others.
TEST_F(BatchTest, ExchangeFilesAreWrittenAsOneSet) {
    ASSERT_EQ(doc->LoadDocumentChecked(cruisePath, 1), 1);
    doc->TemplatePath = "/t/Pine Template.qvt";
    EXPECT_EQ(WriteBatchExchangeFiles(*doc, UserFileWriter::BatchOutput, {}, P("x/only.qvr"), {}, 0), 1);
    EXPECT_TRUE(fs::exists(P("x/only.qvr")));
    EXPECT_EQ(std::distance(fs::directory_iterator(P("x")), fs::directory_iterator()), 1);
    EXPECT_EQ(WriteBatchExchangeFiles(*doc, UserFileWriter::ExchangeFiles, P("y/code.txt"), P("y/data.txt"),
                                      P("y/dir.txt"), -5),
              1);
    EXPECT_EQ(qvtest::ReadFileBytes(P("y/dir.txt")), "/t/Pine^Template.qvt\n");
    // A data file below a regular file cannot be made: the code file keeps
    // its old bytes and the folder file after it is not written.
    qvtest::WriteFileBytes(P("y/code.txt"), "old code file");
    qvtest::WriteFileBytes(P("plain"), "x");
    UserFileResult failure;
    EXPECT_EQ(WriteBatchExchangeFiles(*doc, UserFileWriter::ExchangeFiles, P("y/code.txt"), P("plain/data.txt"),
                                      P("z/dir.txt"), -5, &failure),
              0);
    EXPECT_EQ(failure.target, P("plain/data.txt"));
    EXPECT_EQ(qvtest::ReadFileBytes(P("y/code.txt")), "old code file");
    EXPECT_FALSE(fs::exists(P("z/dir.txt")));
    EXPECT_EQ(std::distance(fs::directory_iterator(P("y")), fs::directory_iterator()), 3) << "a temporary file stayed";
}

// A refused batch says so and never that it ran without error, although its
// error count is set back to 0.
TEST_F(BatchTest, RefusedBatchIsNotReportedAsDone) {
    RunMode = 0;
    boxes.QueueAnswer(IDYES);  // the start question
    EXPECT_EQ(ProcessBatchImportFile(*doc, 1, P("missing.qvb"), ""), 0);
    std::vector<std::string> texts;
    for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "Batch import file could not be processed.");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Your batch commands were processed without error."), 0);
}

// ------------------------------------------------------------------ jobs

TEST_F(BatchTest, CruiseTextToDocumentReplaceAppendAndSwitch) {
    const std::string qvr = FixturePath("small_cruise.qvr");
    const std::string out = P("out/stand.qvd");
    EXPECT_EQ(Run({Job("QVR", "QVD", "REPLACE", "NONE", qvr, templatePath, out, "Stand 7")}), "");
    ASSERT_EQ(PlotsOf(out), 12);
    {
        auto check = std::make_unique<CQuorvelDoc>();
        check->ResetDocumentDefaults(0);
        ASSERT_EQ(check->LoadDocumentChecked(out, 1), 1);
        EXPECT_EQ(check->TractId, "Stand 7");
    }
    EXPECT_EQ(Run({Job("QVR", "QVD", "APPEND", "NONE", qvr, "", out)}), "");
    EXPECT_EQ(PlotsOf(out), 24);
    // Appending with a template switch puts the output's plots and the new ones on the template.
    EXPECT_EQ(Run({Job("QVR", "QVD", "APPEND", "TSWITCH", qvr, templatePath, out)}), "");
    EXPECT_EQ(PlotsOf(out), 36);
    // Without any template the document is made on the program's defaults,
    // with a warning, and every value the defaults cannot hold is an error
    // of the line: the tree categories they name otherwise, and the species
    // codes their list lacks, whose trees a run would not compute.
    const std::string plain = P("out/plain.qvd");
    const std::string text = Run({Job("QVR", "QVD", "REPLACE", "NONE", qvr, "", plain)});
    EXPECT_NE(text.find("Error 0024 @ Line 000001: Embedded template  not found. Default was used\n"),
              std::string::npos)
        << text;
    const std::string prefix = "Error 0074 @ Line 000001: ";
    EXPECT_NE(text.find(prefix + qvr + " @ Import file record 55: Tree category A 0 is \"Live\" in the file and "
                                      "\"Leav\" in the document"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(prefix + qvr + " @ Import file record 55: Tree category B 0 is \"None\""), std::string::npos)
        << text;
    for (const char* code : {"HI", "LP", "RO", "SG", "WO"})
        EXPECT_NE(text.find(prefix + plain + " @ Plot "), std::string::npos) << code << "\n" << text;
    EXPECT_NE(text.find(": Species code RO is not in the species code list; 7 trees carry it. A run computes no "
                        "volume for them.\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(LastBatchRun().errorCount, 1 + 2 + 5) << text;
    EXPECT_EQ(PlotsOf(plain), 12);
}

// Every note of a reader is an error of the batch line that met it: a value
// dropped, clamped or renamed, a tree not read, a species code the
// document's list lacks. The line is still carried out; the record keeps the
// note with the batch line, the file and the place in it, and the run ends
// with errors. The input is the fixture cruise with one edit.
struct NoteCase {
    const char* name;
    const char* from;  // the first text of the fixture that the edit replaces
    const char* to;
    std::vector<std::string> notes;  // after "Error 0074 @ Line 000001: "; %I the input, %O the output
};

class BatchReaderNotes : public BatchTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(BatchReaderNotes, AreErrorsOfTheirLine) {
    const NoteCase& c = GetParam();
    std::string text = qvtest::ReadFileBytes(FixturePath("small_cruise.qvr"));
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::strlen(c.from), c.to);
    const std::string input = P("edited.qvr"), output = P("o/edited.qvd");
    qvtest::WriteFileBytes(input, text);
    const std::string record = Run({Job("QVR", "QVD", "REPLACE", "NONE", input, templatePath, output),
                                    Job("QVR", "QVD", "REPLACE", "NONE", FixturePath("small_cruise.qvr"),
                                        templatePath, P("o/clean.qvd"))});
    std::string expected;
    for (std::string note : c.notes) {
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%I", input}, {"%O", output}})
            for (std::size_t m; (m = note.find(mark)) != std::string::npos;) note.replace(m, 2, value);
        expected += "Error 0074 @ Line 000001: " + note + "\n";
    }
    EXPECT_EQ(record, expected + "\f");
    EXPECT_EQ(LastBatchRun().result, 1);
    EXPECT_EQ(LastBatchRun().errorCount, static_cast<int>(c.notes.size()));
    EXPECT_EQ(PlotsOf(output), 12) << "the line is still carried out";
    EXPECT_EQ(PlotsOf(P("o/clean.qvd")), 12);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfNote, BatchReaderNotes,
    ::testing::Values(
        NoteCase{"CountAboveTheLimit", "RO        1   15.0", "RO        2147483647   15.0",
                 {"%I @ Import file record 54: Frequency field value is out of range."}},
        NoteCase{"CountBeyond32Bits", "RO        1   15.0", "RO        4294967297   15.0",
                 {"%I @ Import file record 54: Frequency field value is out of range."}},
        NoteCase{"CountInExponentForm", "RO        1   15.0", "RO        1e23   15.0",
                 {"%I @ Import file record 54: Frequency field value is out of range."}},
        NoteCase{"NegativeCount", "RO        1   15.0", "RO        -5   15.0",
                 {"%I @ Import file record 54: Frequency field value is out of range."}},
        NoteCase{"HugeDbh", "RO        1   15.0", "RO        1   1e38",
                 {"%I @ Import file record 54: Dbh field value is out of range."}},
        NoteCase{"PercentDefect", "No  No  No  0  5", "No  No  No  0  150",
                 {"%I @ Import file record 54: Percent defect is out of range."}},
        NoteCase{"IllegalProduct", "78  CT     0  64.0", "78  QQ     0  64.0",
                 {"%I @ Import file record 54: Illegal product field code."}},
        NoteCase{"TreeNotRead", "RO        1   15.0", "RO        1   15.x",
                 {"%I @ Import file record 54: Plot 1 (P001), field 3: \"15.x\" is not a number. The tree record "
                  "was not read."}},
        NoteCase{"LongSpeciesCodeCutToAListedOne", "RO        1   15.0", "ROBURX    1   15.0",
                 {"%I @ Import file record 54: Species code exceeds maximum characters.",
                  "%O @ Plot 1, Page 1, Record 1: Species code ROBUR is not in the species code list; 1 tree "
                  "carries it. A run computes no volume for it."}},
        NoteCase{"UnlistedSpecies", "RO        1   15.0", "ZZ        1   15.0",
                 {"%O @ Plot 1, Page 1, Record 1: Species code ZZ is not in the species code list; 1 tree carries it. "
                  "A run computes no volume for it."}},
        NoteCase{"RenamedCategory", "& 000Live", "& 001Alive",
                 {"%I @ Import file record 55: Tree category A 1 is \"Alive\" in the file and \"Cull\" in the "
                  "document: its trees keep the number under the document's name."}},
        NoteCase{"DroppedCustomValue", "& 000Live  000None    0.50 0\r\n",
                 "& 000Live  000None    0.50 0\r\n% 4 1 crook\r\n",
                 {"%I @ Import file record 176: 1 custom value of the file was not kept: the document does not "
                  "define their custom fields (tree field 5)."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchTest, DocumentToTextCodeAndXmlOutputs) {
    const std::string text = Run({Job("QVD", "QVR", "0", "0", cruisePath, "", P("o/c.qvr")),
                                  Job("QVD", "QVC", "0", "0", cruisePath, "", P("o/c.qvc")),
                                  Job("QVD", "QVCDT", "0", "0", cruisePath, "", P("o/dt.qvc")),
                                  Job("QVD", "XML", "0", "0", cruisePath, templatePath, P("o/c.xml")),
                                  Job("QVD", "NONE", "0", "0", cruisePath, "", P("o/none"))});
    EXPECT_EQ(text, "");
    // The text output reads back whole.
    const auto run = ImportFile(P("o/c.qvr"));
    EXPECT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(doc->PlotCount, 12u);
    EXPECT_EQ(qvtest::ReadFileBytes(P("o/c.qvc")).rfind("QuorvelStandardAsciiCodesParametersExportFileVer3-5", 0), 0u);
    EXPECT_EQ(qvtest::ReadFileBytes(P("o/dt.qvc")).rfind("QuorvelStandardAsciiCodesParametersExportFile\r\n", 0), 0u);
    EXPECT_NE(qvtest::ReadFileBytes(P("o/c.xml")).find("Miller Creek Tract"), std::string::npos);
    EXPECT_FALSE(fs::exists(P("o/none")));
}

// A text output rebuilt on a given template still takes the input's
// settings from its code file, and keeps the template that code file names:
// only the cruise text read after it leaves the template path as it found it.
TEST_F(BatchTest, TextOutputNamesTheTemplateOfItsCodeFile) {
    const std::string other = P("other.qvt");
    auto cruise = std::make_unique<CQuorvelDoc>();
    cruise->ResetDocumentDefaults(0);
    ASSERT_EQ(cruise->LoadDocumentChecked(templatePath, 0), 1);
    ASSERT_EQ(cruise->WriteDocumentToPath(other), 1);
    ASSERT_EQ(cruise->LoadDocumentChecked(cruisePath, 1), 1);
    cruise->TemplatePath = other;
    const std::string input = P("on_other.qvd");
    ASSERT_EQ(cruise->WriteDocumentToPath(input), 1);

    EXPECT_EQ(Run({Job("QVD", "QVC", "0", "0", input, templatePath, P("t/c.qvc"))}), "");
    auto codes = std::make_unique<CQuorvelDoc>();
    codes->ResetDocumentDefaults(0);
    codes->SuppressMessages = 1;
    ASSERT_EQ(ReadParameterCodeFile(*codes, P("t/c.qvc")), 1);
    EXPECT_EQ(codes->TemplatePath, other);
}

// A document of accented names goes through the jobs that make the code
// file and the helper files from it: the code file, the XML and the cruise
// text all come out, and the program's own readers take them back.
TEST_F(BatchTest, DocumentWithAccentedNamesToCodeXmlAndText) {
    std::string text = qvtest::ReadFileBytes(FixturePath("small_cruise.qvr"));
    for (std::size_t at; (at = text.find("UPLAND")) != std::string::npos;) text.replace(at, 6, "CAF\xC9-2");
    for (std::size_t at; (at = text.find("Miller Creek Tract")) != std::string::npos;)
        text.replace(at, 18, "M\xFChle Creek \xBD");
    qvtest::WriteFileBytes(P("accented.qvr"), text);
    const auto holds = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    ASSERT_EQ(ImportFile(P("accented.qvr")).result, 0);
    ASSERT_TRUE(holds(doc->StratumNames, "CAF\xC9-2"));
    const std::string accented = P("accented.qvd");
    ASSERT_EQ(doc->WriteDocumentToPath(accented), 1);
    doc->ResetDocumentDefaults(1);
    doc->SetPathName("");

    EXPECT_EQ(Run({Job("QVD", "QVC", "0", "0", accented, "", P("a/c.qvc")),
                   Job("QVD", "XML", "0", "0", accented, templatePath, P("a/c.xml")),
                   Job("QVD", "QVR", "0", "0", accented, "", P("a/c.qvr"))}),
              "");
    const std::string xml = qvtest::ReadFileBytes(P("a/c.xml"));
    EXPECT_NE(xml.find("CAF\xC3\x89-2"), std::string::npos);
    EXPECT_NE(xml.find("M\xC3\xBChle Creek \xC2\xBD"), std::string::npos);

    auto codes = std::make_unique<CQuorvelDoc>();
    codes->ResetDocumentDefaults(0);
    codes->SuppressMessages = 1;
    ASSERT_EQ(ReadParameterCodeFile(*codes, P("a/c.qvc")), 1);
    EXPECT_TRUE(holds(codes->StratumNames, "CAF\xC9-2"));
    EXPECT_TRUE(holds(codes->StratumNames, "BOTTOM"));
    EXPECT_EQ(codes->TractId, "M\xFChle Creek \xBD");

    const auto run = ImportFile(P("a/c.qvr"));
    EXPECT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(doc->PlotCount, 12u);
    EXPECT_EQ(doc->TractId, "M\xFChle Creek \xBD");
    EXPECT_TRUE(holds(doc->StratumNames, "CAF\xC9-2"));
}

// The code file made from the line's input is read back before the output
// is written; when it cannot be, the line ends with the qvc error whatever
// kind of file the line gave.
TEST_F(BatchTest, UnreadableExchangeCodeFileEndsTheLine) {
    // A stratum name holding a tab (which data entry never lets in) ends
    // its line of the stratum list early: it stands in for any code file
    // the reader refuses.
    doc->StratumNames = {"Unknown", "A\tB"};
    doc->StratumAreas = {1.0, 2.0};
    const std::string odd = P("odd.qvd");
    ASSERT_EQ(doc->WriteDocumentToPath(odd), 1);
    doc->ResetDocumentDefaults(1);
    doc->SetPathName("");
    EXPECT_EQ(Run({Job("QVD", "QVC", "0", "0", odd, "", P("odd/c.qvc"))}),
              "Error 0067 @ Line 000001: Error reading qvc file. Line was not processed.\n\f");
    EXPECT_FALSE(fs::exists(P("odd/c.qvc")));
}

// An output that cannot be written (its folder is a regular file) is an
// error of its own; a text output over an existing file keeps the old one.
TEST_F(BatchTest, OutputWriteFailuresAreReported) {
    qvtest::WriteFileBytes(dir / "blocker", "x");
    const std::string text = Run({Job("QVD", "QVR", "0", "0", cruisePath, "", P("blocker/c.qvr")),
                                  Job("QVD", "QVD", "0", "0", cruisePath, "", P("blocker/c.qvd")),
                                  Job("QVD", "XML", "0", "0", cruisePath, "", P("blocker/c.xml"))});
    EXPECT_NE(text.find("Error 0053 @ Line 000001"), std::string::npos) << text;
    EXPECT_NE(text.find("Error 0032 @ Line 000002"), std::string::npos) << text;
    EXPECT_NE(text.find("Error 0057 @ Line 000003"), std::string::npos) << text;
}

// A line chooses neither the kind nor the place of what it writes: an
// output gets its kind's extension when it has none and is refused with
// another; a file that is there is written over only when it is of the
// output's kind; a place outside the batch file's folder and the document
// folders is refused unattended, and asked about (No by default) otherwise.
TEST_F(BatchTest, OutputsKeepTheirKindAndTheirPlace) {
    const fs::path elsewhere = qvtest::MakeTempDir("elsewhere");
    qvtest::WriteFileBytes(elsewhere / ".bashrc", "export PATH=/usr/bin\n");
    qvtest::WriteFileBytes(elsewhere / "notes.txt", "my notes\n");
    qvtest::WriteFileBytes(P("notes.qvr"), "my notes\n");
    const std::string outsideCode = (elsewhere / ".bashrc").string();
    const std::string text =
        Run({Job("QVD", "QVC", "REPLACE", "NONE", cruisePath, "", outsideCode),
             Job("QVD", "XML", "REPLACE", "NONE", cruisePath, "", (elsewhere / ".." / elsewhere.filename() / "notes.txt").string()),
             Job("QVD", "QVR", "REPLACE", "NONE", cruisePath, "", P("notes.qvr")),
             Job("QVD", "QVD", "CREATE", "NONE", cruisePath, "", P("o/copy")),
             Job("QVD", "QVR", "REPLACE", "NONE", cruisePath, "", P("o/copy")),
             Job("QVD", "QVR", "REPLACE", "NONE", cruisePath, "", P("o/copy.qvr"))});
    EXPECT_EQ(text,
              "Error 0072 @ Line 000001: Output file is outside the batch file's folder and the document folders. "
              "Line was not processed.\n"
              "Error 0070 @ Line 000002: Output file must have the extension .xml of its output type. Line was not "
              "processed.\n"
              "Error 0071 @ Line 000003: Output file exists and is not a qvr file. Line was not processed.\n\f");
    EXPECT_EQ(qvtest::ReadFileBytes(elsewhere / ".bashrc"), "export PATH=/usr/bin\n");
    EXPECT_FALSE(fs::exists(elsewhere / ".bashrc.qvc"));
    EXPECT_EQ(qvtest::ReadFileBytes(elsewhere / "notes.txt"), "my notes\n");
    EXPECT_EQ(qvtest::ReadFileBytes(P("notes.qvr")), "my notes\n");
    EXPECT_EQ(PlotsOf(P("o/copy.qvd")), 12);
    // The cruise text made twice: the second line writes over the first's own kind of file.
    EXPECT_EQ(qvtest::ReadFileBytes(P("o/copy.qvr")).rfind("QuorvelStandardAsciiPlotPointDataImportFile", 0), 0u);
    EXPECT_FALSE(fs::exists(P("o/copy")));

    // A link in the batch folder to a file elsewhere is no way out.
    fs::create_symlink(elsewhere, P("link"));
    EXPECT_NE(Run({Job("QVD", "QVC", "0", "0", cruisePath, "", P("link/codes.qvc"))}).find("Error 0072"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(elsewhere / "codes.qvc"));

    // Interactively the user is asked, with No as the default answer; a
    // server run with its window shown asks nobody and refuses.
    const std::string outside = (elsewhere / "asked.qvc").string();
    const struct {
        int runMode;
        int answer;
        bool asked, written;
    } cases[] = {{0, IDNO, true, false}, {0, IDYES, true, true}, {2, IDYES, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.runMode) + " " + std::to_string(c.answer));
        fs::remove(outside);
        RunMode = c.runMode;
        boxes.Clear();
        boxes.QueueAnswer(IDYES);  // the start question
        boxes.QueueAnswer(c.answer);
        Run({Job("QVD", "QVC", "0", "0", cruisePath, "", outside)});
        const auto asked = std::find_if(boxes.Boxes().begin(), boxes.Boxes().end(), [&](const auto& box) {
            return box.text == "The output file " + outside +
                                   " lies outside the batch file's folder and the document folders. Write it there?";
        });
        EXPECT_EQ(asked != boxes.Boxes().end(), c.asked);
        if (asked != boxes.Boxes().end()) EXPECT_EQ(asked->type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        EXPECT_EQ(fs::exists(outside), c.written);
    }
}

// Without an export module a database step reports it and the batch goes
// on; a template job whose template creator cannot be started refuses the
// rest of the batch, and the record keeps the errors before it and says why.
TEST_F(BatchTest, MissingOutsidePrograms) {
    TemplateCreatorTimings saved = TemplateCreatorTiming;
    TemplateCreatorTiming.startSleepMs = 0;
    TemplateCreatorTiming.probeTries = 1;
    std::string text = Run({Job("QVD", "QVD", "0", "0", cruisePath, "", P("o/db.qvd"), "", "DROP_TABLES_AND_ADD"),
                            Job("QVD", "QVE", "0", "0", cruisePath, "", P("o/c.qve")),
                            Job("QVD", "QVR", "0", "0", cruisePath, "", P("o/after.qvr"))},
                           0);
    EXPECT_EQ(text,
              "Error 0060 @ Line 000001: Export dll load failure. Verify the database update.\n"
              "Batch refused @ Line 000002: The template-creator program could not be started, and this line needs "
              "it. Batch import file could not be processed.\n");
    EXPECT_EQ(LastBatchRun().result, 0);
    EXPECT_TRUE(fs::exists(P("o/db.qvd")));
    EXPECT_FALSE(fs::exists(P("o/after.qvr")));

    fs::remove_all(P("o"));
    text = Run({Job("QVD", "QVD", "0", "0", cruisePath, "", P("o/db.qvd"), "", "DROP_TABLES_AND_ADD"),
                Job("QVD", "QVR", "0", "0", cruisePath, "", P("o/after.qvr"))});
    TemplateCreatorTiming = saved;
    EXPECT_NE(text.find("Error 0060 @ Line 000001"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(P("o/after.qvr")));
}

// A caller's job code other than 1 asks for the template creator before the
// first line: without it the batch is refused (the record says so before
// line 1) and no line runs, where code 1 runs the same line.
TEST_F(BatchTest, JobCodeOtherThanOneNeedsTheTemplateCreatorAtTheStart) {
    TemplateCreatorTimings saved = TemplateCreatorTiming;
    TemplateCreatorTiming.startSleepMs = 0;
    TemplateCreatorTiming.probeTries = 1;
    const std::string line = Job("QVD", "QVR", "0", "0", cruisePath, "", P("o/after.qvr"));
    for (const long code : {0L, 12L}) {
        EXPECT_EQ(Run({line}, 0, code),
                  "Batch refused @ Line 000000: The template-creator program could not be started. Batch import "
                  "file could not be processed.\n")
            << code;
        EXPECT_EQ(LastBatchRun().result, 0) << code;
        EXPECT_FALSE(fs::exists(P("o/after.qvr"))) << code;
    }
    Run({line}, 1, 1);
    TemplateCreatorTiming = saved;
    EXPECT_TRUE(fs::exists(P("o/after.qvr")));
}

// ------------------------------------------------------- outside programs

// The application's side of the batch: template exchange documents are what
// the template-creator stand-in writes, and each database update records
// the document it compiles and answers with the next scripted status.
class RecordingHost : public ImportHost {
public:
    int CheckDocumentKind(const std::string& path) override {
        return qvtest::ReadFileBytes(path).find("FAKEQVE\n") != std::string::npos ? 1 : 0;
    }
    int RunDatabaseUpdate(CQuorvelDoc& doc) override {
        updates.push_back(doc.BatchJobText4 + " " + std::to_string(doc.BatchJobWord) + " plots=" +
                          std::to_string(doc.PlotCount) + " template=" + doc.TemplatePath);
        updatedPaths.push_back(doc.GetPathName());
        if (statuses.empty()) return 0;
        const int status = statuses.front();
        statuses.erase(statuses.begin());
        return status;
    }
    std::vector<std::string> updates;
    std::vector<std::string> updatedPaths;
    std::vector<int> statuses;
};

class BatchHostTest : public BatchTest {
protected:
    void SetUp() override {
        BatchTest::SetUp();
        SetImportHost(&host);
    }
    void TearDown() override {
        SetImportHost(nullptr);
        BatchTest::TearDown();
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::string line;
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }
    RecordingHost host;
};

// A text output that cannot be written ends its line: the line's database
// step does not run; a line whose output is written goes on to it.
TEST_F(BatchHostTest, AFailedTextOutputEndsTheLineBeforeTheDatabaseStep) {
    qvtest::WriteFileBytes(dir / "blocker", "x");
    const struct {
        const char* kind;
        const char* file;
        const char* error;
    } cases[] = {{"QVR", "out.qvr", "0053"}, {"QVC", "out.qvc", "0054"}, {"QVCDT", "out.qvc", "0055"},
                 {"XML", "out.xml", "0057"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        host.updatedPaths.clear();
        const std::string out = P(std::string("o/") + c.file);
        const std::string text =
            Run({Job("QVD", c.kind, "0", "0", cruisePath, "", P(std::string("blocker/") + c.file), "", "IMPORTING_DB"),
                 Job("QVD", c.kind, "0", "0", cruisePath, "", out, "", "IMPORTING_DB")});
        EXPECT_EQ(Lines(text).size(), 1u) << text;
        EXPECT_EQ(text.rfind(std::string("Error ") + c.error + " @ Line 000001:", 0), 0u) << text;
        // Only the second line reaches its database step.
        EXPECT_EQ(host.updatedPaths, std::vector<std::string>{out});
        EXPECT_EQ(LastBatchRun().errorCount, 1);
    }
}

class PartnerJobs : public BatchHostTest {
protected:
    void SetUp() override {
        BatchHostTest::SetUp();
        log = P("partner.log");
        setenv("QV_TEST_PARTNER_LOG", log.c_str(), 1);
        setenv("QV_TEST_PARTNER_TEMPLATE", templatePath.c_str(), 1);
        setenv("QV_TEST_PARTNER_QVR", FixturePath("small_cruise.qvr").c_str(), 1);
        unsetenv("QV_TEST_PARTNER_RESULT");
    }
    void TearDown() override {
        for (const char* name : {"QV_TEST_PARTNER_LOG", "QV_TEST_PARTNER_TEMPLATE", "QV_TEST_PARTNER_QVR",
                                 "QV_TEST_PARTNER_RESULT"})
            unsetenv(name);
        BatchHostTest::TearDown();
    }
    std::vector<std::string> Calls() const { return Lines(qvtest::ReadFileBytes(log)); }
    // A partner text file of the lines.
    std::string PartnerFile(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        qvtest::WriteFileBytes(P("partner.txt"), text);
        return P("partner.txt");
    }
    std::string log;
};

// Each cruise block of a partner file becomes a cruise on the template its
// identifier names and goes to the database update; blank lines are dropped
// and keywords are read without case, blanks, "_" or "-".
TEST_F(PartnerJobs, TextFileBlocksConvertedOnTheirTemplates) {
    const std::string input = PartnerFile({"BEGIN_CRUISE, x", "Template-ID, STAND17", "plot, 1, 2", "", "EndCruise",
                                           "  begincruise", "TEMPLATEID,STAND18", "End Cruise"});
    host.statuses = {0, 1};
    // The failed update below leaves an error count without an error line.
    EXPECT_EQ(Run({"ULTEXT,ULQVD2DB,0,0," + input + ",," + P("unused") + ",,,DROP_TABLES_AND_ADD,,,,,"}), "\f");
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "ID STAND17",
                           "CONVERT 4 system=0 batch=1 keyword=",
                           "ID STAND18",
                           "CONVERT 3 system=0 batch=1 keyword=",
                       }));
    // Each block is a cruise of its own: the second does not carry the first's plots.
    EXPECT_EQ(host.updates, (std::vector<std::string>{"DROP_TABLES_AND_ADD 1 plots=12 template=" + templatePath,
                                                      "DROP_TABLES_AND_ADD 1 plots=12 template=" + templatePath}));
    // A failed update counts against the batch without a line of its own.
    EXPECT_EQ(LastBatchRun().result, 1);
    EXPECT_EQ(LastBatchRun().errorCount, 1);
}

TEST_F(PartnerJobs, TemplateAndDeleteJobs) {
    host.statuses = {2};
    Run({"ULTEMPLATE,NONE,0,0," + templatePath + ",," + P("x") + ",,,0,,,,,", "ULDELETETEMPLATES,ULNONE,0,0,none,,nothing,,,0,,,,,"});
    EXPECT_EQ(host.updates, (std::vector<std::string>{"TEMPLATE 1000 plots=0 template=" + templatePath}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DELETE"}));
    EXPECT_EQ(LastBatchRun().errorCount, 1);
}

// Any broken block or failing partner call refuses the whole batch; the
// line after it is never run.
TEST_F(PartnerJobs, BrokenBlocksRefuseTheBatch) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* result;
    };
    const Case cases[] = {
        {"BeginNotFirst", {"header", "BEGINCRUISE"}, nullptr},
        {"BeginTwice", {"BEGINCRUISE", "TEMPLATEID,A", "BEGINCRUISE"}, nullptr},
        {"NoTemplate", {"BEGINCRUISE", "data", "ENDCRUISE"}, nullptr},
        {"TemplateOutsideBlock", {"TEMPLATEID,A"}, nullptr},
        {"TemplateWithThreeFields", {"BEGINCRUISE", "TEMPLATEID,A,B", "ENDCRUISE"}, nullptr},
        {"UnknownTemplate", {"BEGINCRUISE", "TEMPLATEID,UNKNOWN", "ENDCRUISE"}, nullptr},
        {"EndWithoutBegin", {"ENDCRUISE"}, nullptr},
        {"OpenAtTheEnd", {"BEGINCRUISE", "TEMPLATEID,A"}, nullptr},
        {"ConversionFails", {"BEGINCRUISE", "TEMPLATEID,A", "ENDCRUISE"}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.result != nullptr) setenv("QV_TEST_PARTNER_RESULT", c.result, 1);
        else unsetenv("QV_TEST_PARTNER_RESULT");
        host.updates.clear();
        const std::string input = PartnerFile(c.lines);
        Run({"ULTEXT,ULQVD2DB,0,0," + input + ",," + P("unused") + ",,,0,,,,,",
             Job("QVD", "QVR", "0", "0", cruisePath, "", P("after.qvr"))},
            0);
        EXPECT_EQ(LastBatchRun().result, 0);
        EXPECT_TRUE(host.updates.empty());
        EXPECT_FALSE(fs::exists(P("after.qvr")));
    }
    // A partner input that cannot be opened refuses it as well.
    Run({"ULTEXT,ULQVD2DB,0,0," + P("none.txt") + ",," + P("unused") + ",,,0,,,,,"}, 0);
}

TEST(PartnerRecords, ConversionSeesStoredUnitsAndTheMeasurementSystem) {
    qvtest::InstanceFolders folders;
    const int saved = MeasurementSystem;
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    doc->TractArea = 40.0;
    doc->DefaultPlotSize = 0.2;
    doc->BatchJobText4 = "IMPORTING_DB";
    doc->DefaultProduct = 4;
    doc->DefaultHeightsAreAboveStump = 1;
    doc->DefaultTreeCount = 3;
    doc->ReportWord = 0x25;
    doc->SouthernDoyle = 1;
    doc->CubicBoltLength = 8.0f;
    for (int metric : {0, 1}) {
        MeasurementSystem = metric;
        PartnerPluginRecords records;
        FillImportPluginRecords(*doc, records);
        // Copied as stored, not converted to hectares.
        EXPECT_DOUBLE_EQ(records.records.FileInfo.TractArea, 40.0);
        EXPECT_DOUBLE_EQ(records.records.CruiseParams.MainPlotSize, 0.2);
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(&records.records.FileInfo)[673], metric);
        EXPECT_EQ(records.records.CruiseParams.MeasurementSystem, metric);
        const auto* job = static_cast<const BatchJobRecord*>(records.records.FileInfo.BatchJob);
        EXPECT_STREQ(job->OptionKeyword->Text, "IMPORTING_DB");
        // The listed fields are there; the import driver's others are not.
        const PluginFileInfo& f = records.records.FileInfo;
        const PluginCruiseParams& c = records.records.CruiseParams;
        EXPECT_NE(f.DocumentPath, nullptr);
        EXPECT_NE(f.GroupNames, nullptr);
        EXPECT_NE(f.GroupTables[0], nullptr);
        EXPECT_NE(f.DocumentTables[4], nullptr);
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(&f)[674], 4);
        EXPECT_EQ(c.HeightsAboveStump, 1);
        EXPECT_EQ(c.DefaultTreeFrequency, 3);
        EXPECT_EQ(records.records.RunOptions.ReportSwitches, 0x25);
        EXPECT_EQ(f.ReportFilePath, nullptr);
        EXPECT_EQ(f.DataFolder, nullptr);
        EXPECT_EQ(f.SpeciesGroups, nullptr);
        EXPECT_EQ(f.ProductCodes, nullptr);
        EXPECT_EQ(f.GroupTables[4], nullptr);
        EXPECT_EQ(f.GroupTables[6], nullptr);
        EXPECT_EQ(f.DocumentTables[10], nullptr);
        EXPECT_EQ(f.Minus1, 0);
        EXPECT_EQ(c.SouthernDoyle, 0);
        EXPECT_EQ(c.CubicSectionLength, 0.0f);
        EXPECT_EQ(records.records.RunOptions.HeightsAboveStump, 0);
    }
    MeasurementSystem = saved;
}

// Template exchange jobs through the template-creator stand-in: a document
// goes out to a .qve and comes back; the load command carries the line's
// tract ID and area; a .qve output with a database step is read back into
// the scratch document and compiled there.
class QveJobs : public BatchHostTest {
protected:
    void SetUp() override {
        BatchHostTest::SetUp();
        savedProgram_ = ProgramFolder;
        savedTiming_ = TemplateCreatorTiming;
        ProgramFolder = QV_FAKE_PROGRAM_FOLDER;
        TemplateCreatorTiming.startSleepMs = 0;
        TemplateCreatorTiming.probeIntervalMs = 50;
        // The helper answers within milliseconds: the limit only ends a wait
        // for one that never does, however loaded the machine is.
        TemplateCreatorTiming.probeTries = 1200;
        creatorLog = P("creator.log");
        setenv("FAKE_QVE_LOG", creatorLog.c_str(), 1);
        unsetenv("FAKE_QVE_MODE");
        unsetenv("FAKE_QVE_REPLY");
    }
    void TearDown() override {
        ProgramFolder = savedProgram_;
        TemplateCreatorTiming = savedTiming_;
        unsetenv("FAKE_QVE_LOG");
        unsetenv("FAKE_QVE_REPLY");
        BatchHostTest::TearDown();
    }
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (const std::string& l : Lines(qvtest::ReadFileBytes(creatorLog)))
            if (l.rfind("COMMAND ", 0) == 0) commands.push_back(l.substr(8, l.find(' ', 8) - 8) + l.substr(l.rfind(".txt") + 4));
        return commands;
    }
    std::string creatorLog;

private:
    std::string savedProgram_;
    TemplateCreatorTimings savedTiming_;
};

TEST_F(QveJobs, DocumentOutAndBackThroughTheTemplateCreator) {
    // A cruise that names its template: the template creator hands the name
    // back with the cruise, and the cruise comes back on that template.
    const std::string named = P("named.qvd");
    {
        auto cruise = std::make_unique<CQuorvelDoc>();
        cruise->ResetDocumentDefaults(0);
        ASSERT_EQ(cruise->LoadDocumentChecked(cruisePath, 1), 1);
        cruise->TemplatePath = templatePath;
        ASSERT_EQ(cruise->WriteDocumentToPath(named), 1);
    }
    const std::string qve = P("out/c.qve");
    EXPECT_EQ(Run({Job("QVD", "QVE", "0", "0", named, "", qve),
                   "QVE,QVD,0,0," + qve + ",," + P("out/back.qvd") + ",Tract 9,12.5,0,,,,,",
                   "QVE,QVR,0,0," + qve + ",," + P("out/back.qvr") + ",,0,0,,,,,"}),
              "");
    EXPECT_EQ(PlotsOf(P("out/back.qvd")), 12);
    auto back = std::make_unique<CQuorvelDoc>();
    back->ResetDocumentDefaults(0);
    ASSERT_EQ(back->LoadDocumentChecked(P("out/back.qvd"), 1), 1);
    EXPECT_EQ(back->TractId, "Tract 9");
    EXPECT_TRUE(fs::exists(P("out/back.qvr")));
    // One creator for the batch; its commands in order, with what follows the exchange files.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"QVESAVEPROC REPLACEDOCUMENT " + qve,
                                                    "QVEIMPORTQVEDOCPROC NAMEDFILELOAD " + qve + " Tract^9 12.5",
                                                    "QVEIMPORTQVEDOCPROC NAMEDFILELOAD " + qve + " ^ ^"}));
    EXPECT_EQ(Lines(qvtest::ReadFileBytes(creatorLog)).front().rfind("ARGS /QVESAVE", 0), 0u);
}

TEST_F(QveJobs, QveOutputWithADatabaseStepCompilesItsScratchDocument) {
    EXPECT_EQ(Run({Job("QVD", "QVE", "APPEND", "0", cruisePath, templatePath, P("db.qve"), "", "DROP_TABLES_AND_ADD")}),
              "Error 0013 @ Line 000001: Cannot append to a nonexisting or bad qvd file. Output file will be "
              "created.\n\f");
    ASSERT_EQ(host.updates.size(), 1u);
    EXPECT_EQ(host.updates[0].substr(0, 31), "DROP_TABLES_AND_ADD 1 plots=12 ");
    // The scratch document lies in the Work folder beside the exchange
    // files, where closing the document also clears it.
    EXPECT_EQ(host.updatedPaths[0], (folders.handheld / "Work" / (InstanceFilePrefix + "QV_ScratchTempQVD.qvd")).string());
    EXPECT_NE(folders.handheld, folders.appData);
}

// With a job code other than 1 the creator is started before the first line,
// even when no line needs it, and the batch runs.
TEST_F(QveJobs, JobCodeOtherThanOneStartsTheCreatorFirst) {
    EXPECT_EQ(Run({Job("QVD", "QVR", "0", "0", cruisePath, "", P("first.qvr"))}, 1, 12), "");
    EXPECT_TRUE(fs::exists(P("first.qvr")));
    ASSERT_TRUE(fs::exists(creatorLog));
    EXPECT_EQ(Lines(qvtest::ReadFileBytes(creatorLog)).front().rfind("ARGS /QVESAVE", 0), 0u);
    EXPECT_TRUE(Commands().empty());
}

// A creator that refuses a command ends that line only.
TEST_F(QveJobs, RefusedCommandsEndTheirLines) {
    setenv("FAKE_QVE_REPLY", "0", 1);
    qvtest::WriteFileBytes(P("in.qve"), "FAKEQVE\n");
    const std::string text = Run({Job("QVD", "QVE", "0", "0", cruisePath, "", P("x.qve")),
                                  "QVE,QVD,0,0," + P("in.qve") + ",," + P("y.qvd") + ",,,0,,,,,",
                                  Job("QVD", "QVR", "0", "0", cruisePath, "", P("after.qvr"))});
    EXPECT_EQ(text, "Error 0033 @ Line 000001: Qve creation failed. Line was not processed.\n"
                    "Error 0035 @ Line 000002: Qve file load failed. Line was not processed.\n\f");
    EXPECT_TRUE(fs::exists(P("after.qvr")));
}

}  // namespace
