#include "app/SampleJob.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/AsciiCruiseReader.h"
#include "platform/Folders.h"
#include "platform/UserFile.h"
#include "reports/SampleCruise.h"

namespace {

namespace fs = std::filesystem;

// Writes the report to the user's Text folder; the path, or "" on failure
// with the reason in *why.
std::string SaveReportCopy(const std::string& report, std::string* why) {
    if (UserDocsFolder.empty()) return {};
    const fs::path folder = fs::path(UserDocsFolder) / "Text";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = (folder / "small_cruise_tables.txt").string();
    const UserFileResult written = WriteUserFileBytes(UserFileWriter::SampleOutput, path, report);
    if (!written.Ok()) *why = written.Why();
    return written.Ok() ? path : std::string();
}

}  // namespace

std::string FindSampleCruise() {
    fs::path folder = GetProgramFolder();
    for (int up = 0; up < 4 && !folder.empty(); ++up) {
        const fs::path candidate = folder / kSampleCruiseName;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
        folder = folder.parent_path();
    }
    return {};
}

std::string ImportSampleCruise(CQuorvelDoc& doc, const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return path + " could not be opened.";
    doc.ResetDocumentDefaults(0);
    ApplySampleCruiseTemplate(doc);
    std::int32_t importErrors = 0;
    doc.InputFile = in;
    const int read = ReadCruiseTextFile(doc, nullptr, &importErrors, 0);
    doc.InputFile = nullptr;
    std::fclose(in);
    if (read != 0) return path + " could not be read.";
    // The sample is read onto its own template: a value it drops, clamps or
    // renames is a fault of the bundle, not something to run on.
    if (importErrors > 0)
        return path + " was read with " + std::to_string(importErrors) +
               " notes of values dropped, clamped or renamed on the sample's template.";
    doc.SetModifiedFlag(true);
    return {};
}

SampleJobResult RunSampleJob(CQuorvelDoc& doc, CRunDriver& driver) {
    SampleJobResult result;
    const std::string sample = FindSampleCruise();
    if (sample.empty()) {
        result.Failure = std::string("the sample cruise ") + kSampleCruiseName + " was not found.";
        return result;
    }
    result.Failure = ImportSampleCruise(doc, sample);
    if (!result.Failure.empty()) return result;

    // A run needs a named document: the sample gets its own name in the
    // document folder.
    const fs::path folder = CQuorvelDoc::DocumentFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    result.DocumentPath = (folder / kSampleDocumentName).string();
    if (doc.OnSaveDocument(result.DocumentPath) != 1) {
        result.Failure = result.DocumentPath + " could not be saved.";
        return result;
    }
    doc.SetPathName(result.DocumentPath);
    doc.SetTitle(kSampleDocumentName);
    doc.SetModifiedFlag(false);

    driver.SetDocument(&doc);
    doc.CombineGroupsRun = doc.CombineSelectedGroups = doc.CombineSelectedSpecies = 0;
    result.Run = driver.RunCruise(1);
    if (!result.Run.Started) {
        result.Failure = "the run did not start.";
        return result;
    }
    if (!result.Run.Succeeded) {
        result.Failure = "the run files could not be written in " + AppDataProgramFolder + "/Work.";
        return result;
    }
    result.ReportCopy = SaveReportCopy(ReadRunFile(result.Run.ReportPath), &result.ReportCopyFailure);
    result.Status = 0;
    return result;
}

void PrintSampleJob(const SampleJobResult& result) {
    // The report's pages, each ended by its form feed, as a printer takes
    // them; the error file instead when the run found data errors.
    if (!result.Run.ShownFile.empty()) {
        const std::string shown = ReadRunFile(result.Run.ShownFile);
        std::fwrite(shown.data(), 1, shown.size(), stdout);
    }
    if (result.Status != 0) {
        std::fprintf(stderr, "Quorvel: %s\n", result.Failure.c_str());
        return;
    }
    std::printf("The sample cruise was saved as %s; %d data errors; report saved to %s\n",
                result.DocumentPath.c_str(), result.Run.ErrorCount,
                result.ReportCopy.empty() ? "(nowhere: the Text folder could not be written)"
                                          : result.ReportCopy.c_str());
    std::fflush(stdout);
    if (!result.ReportCopyFailure.empty()) std::fprintf(stderr, "Quorvel: %s\n", result.ReportCopyFailure.c_str());
}
