#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "core/StringHelpers.h"
#include "core/StringTokenizer.h"
#include "core/TextFields.h"
#include "io/imports/AsciiNumbers.h"
#include "io/imports/BatchImport.h"
#include "io/imports/ImportHost.h"

namespace {

int LookUp(const std::string& word, std::initializer_list<std::pair<const char*, int>> table) {
    std::string upper = word;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    for (const auto& [name, code] : table)
        if (upper == name) return code;
    return kBatchUnlisted;
}

constexpr const char* kOutputOptionCodes[] = {"SI", "ST", "PL", "TR", "PV", "PG", "TG", "SR",
                                              "MS", "PN", "GN", "PR", "GR", "SP", "SD"};

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return text;
}

}  // namespace

int BatchInputKindOf(const std::string& w) {
    return LookUp(w, {{"QVD", 0}, {"0", 0}, {"QVE", 1}, {"1", 1}, {"QVR", 2}, {"2", 2}, {"XML", 3}, {"3", 3},
                      {"QVC", 4}, {"4", 4}, {"QVCDT", 5}, {"5", 5}, {"QVMDB", 6}, {"6", 6}, {"ULTEXT", 7}, {"7", 7},
                      {"ULTEMPLATE", 8}, {"8", 8}, {"ULDELETETEMPLATES", 9}, {"9", 9}});
}

int BatchOutputKindOf(const std::string& w) {
    return LookUp(w, {{"QVD", 0}, {"0", 0}, {"QVE", 1}, {"1", 1}, {"QVR", 2}, {"2", 2}, {"QVC", 3}, {"3", 3},
                      {"QVCDT", 4}, {"4", 4}, {"XML", 5}, {"5", 5}, {"NONE", 6}, {"6", 6}, {"ULQVD2DB", 7}, {"7", 7},
                      {"ULQVT2DB", 8}, {"8", 8}, {"ULNONE", 9}, {"9", 9}});
}

int BatchOptionOf(const std::string& w) {
    return LookUp(w, {{"1", 1}, {"APPEND", 1}, {"0", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"REPLACE", 0},
                      {"CREATE", 0}, {"AUDIT", 0}, {"REMEAS", 0}});
}

int BatchSwitchOf(const std::string& w) { return LookUp(w, {{"1", 1}, {"TSWITCH", 1}, {"0", 0}, {"NONE", 0}}); }

int BatchDatabaseOptionOf(const std::string& w) {
    return LookUp(w, {{"NO_EXPORT_TO_DB", 0}, {"0", 0}, {"DROP_TABLES_AND_ADD", 1}, {"1", 1},
                      {"REMOVE_AND_RELOAD_CRUISE", 2}, {"2", 2}, {"IMPORTING_DB", 3}, {"3", 3}});
}

std::string BatchErrorText(int number) {
    static const std::pair<int, const char*> kTexts[] = {
        {1, "Qvd or qvt template file is bad or not found. Line was not processed."},
        {2, "Replace (0) and append (1) options are the only ones allowed. Line was not processed."},
        {3, "Invalid option flag. Line was not processed."},
        {4, "Output file must be QVD for a template switch. Switch ignored."},
        {5, "Template file must exist for a template switch. Line was not processed."},
        {6, "Unknown file input file type. Line was not processed."},
        {7, "Qvd input file is bad or not found. Line was not processed."},
        {8, "Qve input file is bad or not found. Line was not processed."},
        {9, "XML file input type is not yet supported. Line was not processed."},
        {10, "QVC file input type is not yet supported. Line was not processed."},
        {11, "Unknown file output type. Line was not processed."},
        {12, "Cannot append to a nonexisting or bad qvd file. Output file will be created.."},
        {13, "Cannot append to a nonexisting or bad qvd file. Output file will be created."},
        {14, "Cannot append to a nonexisting or bad qvd file. Output file will be created."},
        {15, "Cannot append to a nonexisting or bad qvd file. Output file will be created."},
        {16, "Cannot append to a nonexisting or bad qvc file. Output file will be created."},
        {17, "Unknown database export option. Line was not processed."},
        {18, "Output file must be QVD or QVE to port to a database. Database update was ignored."},
        {19, "Invalid output option. Line was not processed."},
        {20, "Qvd input file is bad or not found. Line was not processed."},
        {21, "Scratch data files could not be created. Line was not processed."},
        {22, "Qvd input file is bad or not found. Line was not processed."},
        {23, "Template file load failed. Line was not processed."},
        {24, "Embedded template  not found. Default was used"},
        {25, "Qvd output file is bad or not found. Line was not processed."},
        {26, "Scratch data files could not be created. Line was not processed."},
        {27, "Qvt template file is bad or not found. Line was not processed."},
        {28, "Scratch data files could not be opened. Line was not processed."},
        {29, "Error reading qvr file. Line was not processed."},
        {30, "Scratch data files could not be opened. Line was not processed."},
        {31, "Error reading qvr file. Line was not processed."},
        {32, "Could not write qvd to file. Line was not processed."},
        {33, "Qve creation failed. Line was not processed."},
        {35, "Qve file load failed. Line was not processed."},
        {36, "Code file load failed. Line was not processed."},
        {37, "Qvd or qvt template file is bad or not found. Line was not processed."},
        {38, "Qvd or qvt template file is bad or not found. Line was not processed."},
        {39, "Qvd or qvt template file is bad or not found. Line was not processed."},
        {40, "Qvr could not be opened. Line was not processed."},
        {41, "Error reading qvr file. Line was not processed."},
        {42, "Bad qvt. Qvr import needs a template file. Line was not processed."},
        {43, "Qvr could not be opened. Line was not processed."},
        {44, "Error reading qvr file. Line was not processed."},
        {45, "Scratch data files could not be created. Line was not processed."},
        {52, "Scratch QVD could not be created. Line was not processed."},
        {53, "Qvr data file could not be created. Line was not processed."},
        {54, "Qvc data file could not be created. Line was not processed."},
        {55, "Qvc for caliper data file could not be created. Line was not processed."},
        {57, "XML data file could not be created. Line was not processed."},
        {58, "Database update problems were encountered. Verify the database update."},
        {59, "Database update problems were encountered. Verify the database update."},
        {60, "Export dll load failure. Verify the database update."},
        {61, "Blank lines are skipped."},
        {62, "The line does not have the fifteen comma-separated fields of a job line. Line was not processed."},
        {63, "Input and output file pathnames cannot be the same. Line was not processed."},
        {66, "Database import problems were encountered. Verify the database import."},
        {68, "Qvr could not be opened. Line was not processed."},
        {69, "Error reading qvr file. Line was not processed."},
        {72, "Output file is outside the batch file's folder and the document folders. Line was not processed."},
        {73, "The batch's record could not be written."},
    };
    for (const auto& [n, text] : kTexts)
        if (n == number) return text;
    return {};
}

void BatchErrorLog::Write(int number, const std::string& text) {
    ++count_;
    if (file_ != nullptr) std::fprintf(file_, "Error %04d @ Line %06d: %s\n", number, line, text.c_str());
}

void BatchErrorLog::WriteWithOption(int number, const std::string& text, const std::string& option) {
    ++count_;
    if (file_ != nullptr)
        std::fprintf(file_, "Error %04d @ Line %06d: %s Option = %s\n", number, line, text.c_str(), option.c_str());
}

void BatchErrorLog::WriteReaderNote(const std::string& text) {
    ++notes_;
    if (file_ != nullptr) std::fprintf(file_, "Error %04d @ Line %06d: %s\n", 74, line, text.c_str());
}

void BatchErrorLog::WriteNote(const std::string& what, const std::string& text) {
    if (file_ != nullptr) std::fprintf(file_, "%s @ Line %06d: %s\n", what.c_str(), line, text.c_str());
}

void BatchErrorLog::WriteBlankLine() {
    if (file_ != nullptr) std::fprintf(file_, "Error %04d @ Line %06d: %s\n", 61, line, BatchErrorText(61).c_str());
    if (count_ == 0) count_ = 1;
}

BatchLineKind ClassifyBatchLine(const std::string& line, std::vector<std::string>& fields) {
    fields.clear();
    if (line.find_first_not_of(" \t") == std::string::npos) return BatchLineKind::Blank;
    StringTokenizer tokens(line, ',', 0, 1);
    tokens.SplitAll(fields);
    const std::string& first = fields.empty() ? std::string() : fields[0];
    if (first.rfind("//", 0) == 0 || (!first.empty() && std::string("'#*;@").find(first[0]) != std::string::npos))
        return BatchLineKind::Comment;
    return fields.size() == 15 ? BatchLineKind::Job : BatchLineKind::Malformed;
}

bool CheckBatchJobLine(const CQuorvelDoc& doc, const std::vector<std::string>& f, BatchJobLine& job,
                       BatchErrorLog& log, const std::string& batchFolder) {
    ImportHost& host = ActiveImportHost();
    const auto error = [&](int number) { log.Write(number, BatchErrorText(number)); };
    job.inputKind = BatchInputKindOf(f[0]);
    job.outputKind = BatchOutputKindOf(f[1]);
    job.option = BatchOptionOf(f[2]);
    job.templateSwitch = BatchSwitchOf(f[3]);
    job.inputPath = f[4];
    job.templatePath = f[5];
    job.outputPath = WithBatchOutputExtension(f[6], job.outputKind);
    job.tractId = f[7];
    job.tractArea = AsciiToDouble(f[8]);
    job.tractAreaText = f[8];
    job.databaseKeyword = Upper(f[9]);
    job.databaseOption = BatchDatabaseOptionOf(f[9]);
    job.databaseNumber = static_cast<std::int16_t>(AsciiToLong(f[10]));
    job.textA = f[11];
    job.outputOptions = f[12];
    job.textB = f[13];
    job.textC = f[14];

    bool accepted = true;
    const auto refuse = [&](int number) {
        error(number);
        accepted = false;
    };
    if (Upper(job.inputPath) == Upper(job.outputPath)) refuse(63);
    if (!job.templatePath.empty() && host.CheckDocumentHeader(doc, job.templatePath) != 1) refuse(1);
    if (job.option == kBatchUnlisted) refuse(2);
    if (job.templateSwitch == 1) {
        if (job.outputKind != kOutQvd) {
            error(4);
            job.templateSwitch = 0;
        } else if (host.CheckDocumentHeader(doc, job.templatePath) != 1) {
            refuse(5);
        }
    } else if (job.templateSwitch == kBatchUnlisted) {
        refuse(3);
    }
    switch (job.inputKind) {
        case kBatchUnlisted: refuse(6); break;
        case kInQvd:
            if (host.CheckDocumentHeader(doc, job.inputPath) != 1) refuse(7);
            break;
        case kInQve:
            if (host.CheckDocumentKind(job.inputPath) != 1) refuse(8);
            break;
        case kInXml: refuse(9); break;
        case kInQvc:
        case kInQvcdt: refuse(10); break;
        case kInQvmdb:
            if (job.databaseOption != 3) {
                log.Write(65, "Database option must be IMPORTING_DB for MDB import. Line was not processed.");
                accepted = false;
            }
            break;
        default: break;
    }
    if (job.outputKind == kBatchUnlisted) {
        refuse(11);
    } else if (job.option == 1) {
        int warning = 0;
        if (job.outputKind == kOutQvd && host.CheckDocumentHeader(doc, job.outputPath) != 1) warning = 12;
        if (job.outputKind == kOutQve && host.CheckDocumentKind(job.outputPath) != 1) warning = 13;
        if (job.outputKind == kOutQvr) warning = 14;
        if (job.outputKind == kOutQvc) warning = 15;
        if (job.outputKind == kOutQvcdt || job.outputKind == kOutXml) warning = 16;
        if (warning != 0) {
            error(warning);
            job.option = 0;
        }
    }
    if (job.databaseOption == kBatchUnlisted) refuse(17);
    if ((job.databaseOption == 1 || job.databaseOption == 2) && job.outputKind != kOutQvd &&
        job.outputKind != kOutQve && job.outputKind != kOutUlQvd2Db && job.outputKind != kOutUlQvt2Db &&
        job.outputKind != kOutUlNone) {
        error(18);
        job.databaseOption = 0;
        job.databaseKeyword = "NO_EXPORT_TO_DB";
    }
    if (!job.outputOptions.empty()) {
        StringTokenizer parts(job.outputOptions, ':', 0, 1);
        std::vector<std::string> codes;
        parts.SplitAll(codes);
        for (const std::string& part : codes) {
            const std::string code = Upper(part);
            log.lastOutputOption = code;
            if (std::find_if(std::begin(kOutputOptionCodes), std::end(kOutputOptionCodes),
                             [&](const char* c) { return code == c; }) == std::end(kOutputOptionCodes)) {
                log.WriteWithOption(19, BatchErrorText(19), code);
                return false;
            }
        }
    }
    if (job.tractId.size() > 80) {
        job.tractId.resize(80);
        log.WriteWithOption(65, "Tract ID > 80 characters. Tract ID was truncated to 80 characters.",
                            log.lastOutputOption);
    }
    // Only a line that would run has its output file checked (and a person asked about its place).
    return accepted && CheckBatchOutputFile(doc, job, log, batchFolder);
}
