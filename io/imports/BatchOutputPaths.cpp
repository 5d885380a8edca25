// The output file a job line names. Batch files come from other programs and
// from anyone, so a line may not choose any file to write: an output carries
// its kind's extension, a file that is already there is written over only
// when it is a file of the output's kind, and the output lies in the batch
// file's folder or one of the program's document folders unless the user
// says otherwise (nobody is asked in a server run: the line is refused).
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/MainFrameLink.h"
#include "io/imports/BatchImport.h"
#include "io/imports/ImportHost.h"
#include "platform/UserFile.h"

namespace fs = std::filesystem;

namespace {

std::string LowerAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return text;
}

// The extension of the path's file name, with its dot; empty when the name
// has none (a name that only starts with a dot has none).
std::string ExtensionOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

std::string FirstBytes(const std::string& path, std::size_t count) {
    std::string bytes(count, '\0');
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return {};
    bytes.resize(std::fread(bytes.data(), 1, count, in));
    std::fclose(in);
    return bytes;
}

// True when the existing file is one that an output of this kind writes.
bool IsOwnKind(const CQuorvelDoc& doc, const std::string& path, int outputKind) {
    ImportHost& host = ActiveImportHost();
    switch (outputKind) {
        case kOutQvd: return host.CheckDocumentHeader(doc, path) == 1;
        case kOutQve: return host.CheckDocumentKind(path) == 1;
        case kOutQvr: return FirstBytes(path, 64).rfind("QuorvelStandardAsciiPlotPointDataImportFile", 0) == 0;
        case kOutQvc:
        case kOutQvcdt: return FirstBytes(path, 64).rfind("QuorvelStandardAsciiCodesParametersExportFile", 0) == 0;
        case kOutXml: {
            const std::string start = FirstBytes(path, 1024);
            return start.rfind("<?xml", 0) == 0 && start.find("<Quorvel_Data") != std::string::npos;
        }
        default: return false;
    }
}

// The folder with every link resolved, or empty when it is not given.
fs::path ResolvedFolder(const std::string& folder) {
    if (folder.empty()) return {};
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) return {};
    if (!resolved.has_filename()) resolved = resolved.parent_path();
    return resolved;
}

bool Inside(const fs::path& path, const fs::path& folder) {
    if (folder.empty()) return false;
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// True when the path, links resolved, lies below the batch file's folder,
// the document root or the program's document folder.
bool InAllowedFolder(const std::string& path, const std::string& batchFolder) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    const std::string* const folders[] = {&batchFolder, &DocumentRoot, &UserDocsFolder};
    for (const std::string* folder : folders)
        if (Inside(resolved, ResolvedFolder(*folder))) return true;
    return false;
}

}  // namespace

const char* BatchOutputExtension(int outputKind) {
    switch (outputKind) {
        case kOutQvd: return ".qvd";
        case kOutQve: return ".qve";
        case kOutQvr: return ".qvr";
        case kOutQvc:
        case kOutQvcdt: return ".qvc";
        case kOutXml: return ".xml";
        default: return "";
    }
}

std::string WithBatchOutputExtension(const std::string& path, int outputKind) {
    const std::string extension = BatchOutputExtension(outputKind);
    if (path.empty() || extension.empty() || !ExtensionOf(path).empty()) return path;
    return path + extension;
}

bool CheckBatchOutputFile(const CQuorvelDoc& doc, const BatchJobLine& job, BatchErrorLog& log,
                          const std::string& batchFolder) {
    const std::string extension = BatchOutputExtension(job.outputKind);
    // Kinds that write no file, and a line without an output path (its
    // writer fails with its own error), have nothing to check.
    if (extension.empty() || job.outputPath.empty()) return true;
    const std::string kind = extension.substr(1);  // "qvd", as the error texts write it
    const std::string given = LowerAscii(ExtensionOf(job.outputPath));
    // A template is a cruise document under its own extension.
    if (given != extension && !(job.outputKind == kOutQvd && given == ".qvt")) {
        log.Write(70, "Output file must have the extension " + extension + " of its output type. Line was not "
                      "processed.");
        return false;
    }
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(job.outputPath, ec);
    // A link is never written through; the message names it.
    if (fs::is_symlink(status)) {
        log.Write(71, CheckUserFileTarget(job.outputPath).Why());
        return false;
    }
    if (fs::exists(status) &&
        (!fs::is_regular_file(status) || !IsOwnKind(doc, job.outputPath, job.outputKind))) {
        log.Write(71, "Output file exists and is not a " + kind + " file. Line was not processed.");
        return false;
    }
    if (!InAllowedFolder(job.outputPath, batchFolder)) {
        const bool allowed =
            RunMode == 0 &&
            QuietMessageBox("The output file " + job.outputPath +
                                " lies outside the batch file's folder and the document folders. Write it there?",
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) == static_cast<int>(IDYES);
        if (!allowed) {
            log.Write(72, BatchErrorText(72));
            return false;
        }
    }
    return true;
}
