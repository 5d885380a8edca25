// The program, headless for now: compiles the bundled sample cruise and
// prints its report. The main window comes in a later step.
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <QCoreApplication>

#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "document/QuorvelDoc.h"
#include "io/imports/AsciiCruiseReader.h"
#include "platform/Folders.h"
#include "reports/RunCompilation.h"
#include "reports/SampleCruise.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSampleName = "resources/samples/small_cruise.qvr";

// The program's folders as start-up makes them: application data, hand-held
// and shared folders, each with its Work folder, and this instance's prefix.
bool SetUpFolders() {
    const std::string appData = GetShellFolder("AppData");
    const std::string common = GetShellFolder("Common Documents");
    if (appData.empty() || common.empty()) return false;
    CommonDocumentsFolder = common;
    AppDataProgramFolder = appData + "/QuorvelPC";
    HandheldAppDataProgramFolder = appData + "/QuorvelCE";
    SharedProgramFolder = common + "/QuorvelPC";
    std::error_code ec;
    for (const std::string& folder : {AppDataProgramFolder + "/Work", HandheldAppDataProgramFolder + "/Work",
                                      SharedProgramFolder + "/VolumeEquationAndTableStore"}) {
        fs::create_directories(folder, ec);
        if (ec) return false;
    }
    InstanceFilePrefix = "Z_" + NewUuidString() + "_";
    SharedTempFilePath = AppDataProgramFolder + "/Work/" + InstanceFilePrefix + "SharedTemp.bin";
    return true;
}

// The sample beside the program, or in the source tree the program was
// built in (a build folder lies below it).
std::string FindSample() {
    fs::path folder = GetProgramFolder();
    for (int up = 0; up < 4 && !folder.empty(); ++up) {
        const fs::path candidate = folder / kSampleName;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
        folder = folder.parent_path();
    }
    return {};
}

std::string ReadWholeFile(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[8192];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// Writes the report to the user's Text folder; the path, or "" on failure.
std::string SaveReportCopy(const std::string& report) {
    const std::string personal = GetShellFolder("Personal");
    if (personal.empty()) return {};
    const fs::path folder = fs::path(personal) / "QuorvelPC" / "Text";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return {};
    const std::string path = (folder / "small_cruise_tables.txt").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    const bool written = std::fwrite(report.data(), 1, report.size(), f) == report.size();
    return std::fclose(f) == 0 && written ? path : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The application object has just set the whole process locale from the
    // environment; numbers are written and read in the C locale, so take
    // that part back before start-up reads any settings or files.
    std::setlocale(LC_NUMERIC, "C");
    if (!SetUpFolders()) {
        std::fprintf(stderr, "Quorvel: the program folders could not be created.\n");
        return 1;
    }
    const std::string sample = FindSample();
    if (sample.empty()) {
        std::fprintf(stderr, "Quorvel: the sample cruise %s was not found.\n", kSampleName);
        return 1;
    }

    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    ApplySampleCruiseTemplate(*doc);
    std::FILE* in = std::fopen(sample.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "Quorvel: %s could not be opened.\n", sample.c_str());
        return 1;
    }
    std::int32_t importErrors = 0;
    doc->InputFile = in;
    const int read = ReadCruiseTextFile(*doc, nullptr, &importErrors, 0);
    doc->InputFile = nullptr;
    std::fclose(in);
    if (read != 0) {
        std::fprintf(stderr, "Quorvel: %s could not be read.\n", sample.c_str());
        return 1;
    }

    const CompilationRunResult run = RunCompilation(*doc);
    if (!run.Compiled) {
        std::fprintf(stderr, "Quorvel: the run files could not be created in %s/Work.\n",
                     AppDataProgramFolder.c_str());
        return 1;
    }
    // The report's pages, each ended by its form feed, as a printer takes them.
    const std::string report = ReadWholeFile(run.ReportPath);
    std::fwrite(report.data(), 1, report.size(), stdout);
    // The run files go with the document; the report is kept as a text file
    // in the user's Text folder.
    const std::string kept = SaveReportCopy(report);
    std::printf("%d data errors were logged. Report saved to %s\n", run.ErrorCount,
                kept.empty() ? "(nowhere: the Text folder could not be written)" : kept.c_str());
    return 0;
}
