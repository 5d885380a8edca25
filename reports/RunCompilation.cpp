#include "reports/RunCompilation.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>
#include <sys/stat.h>

#include "core/QuietMessageBox.h"
#include "document/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/ExportClient.h"
#include "engine/ModuleBindings.h"
#include "engine/StratumCompilation.h"
#include "engine/VolumeFunctions.h"
#include "platform/CheckedStream.h"
#include "reports/TreeAverageTable.h"

namespace {

std::string Trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

long FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

}  // namespace

std::vector<std::string> StrataToCompile(CQuorvelDoc& doc) {
    std::set<std::string> used;
    for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
        if (doc.ReadPlotHeader(p) != 1 || doc.PlotStatus != 1 || doc.GpsVisitType >= 16) continue;
        used.insert(Trimmed(doc.StratumId));
    }
    std::vector<std::string> strata;
    for (const std::string& name : doc.StratumNames) {
        const std::string t = Trimmed(name);
        if (!t.empty() && used.count(t) && std::find(strata.begin(), strata.end(), t) == strata.end())
            strata.push_back(t);
    }
    if (strata.size() < 2 || strata.size() != used.size()) strata.clear();
    return strata;
}

CompilationRunResult RunCompilation(CQuorvelDoc& doc, const CompilationRunOptions& options) {
    CompilationRunResult result;
    result.ReportPath = doc.WorkFilePath("tables.xxx");
    result.ErrorPath = doc.WorkFilePath("error.tab");
    RunFileFailure failure;

    // Both files are written under their pending names and take their own
    // names when the whole run has reached the disk. Binary mode: lines end
    // in a single line feed on every platform.
    CheckedStream report, errors;
    const bool reportCreated = report.Create(PendingRunFilePath(result.ReportPath));
    failure.Check(reportCreated, result.ReportPath, report.Error());
    if (!failure) {
        const bool errorsCreated = errors.Create(PendingRunFilePath(result.ErrorPath));
        failure.Check(errorsCreated, result.ErrorPath, errors.Error());
    }

    std::vector<std::string> strata = options.ByStratum ? StrataToCompile(doc) : std::vector<std::string>{};
    if (strata.empty()) strata.emplace_back();

    TextReportWriter writer(options.Suppressions);
    writer.SetTreeAverages(options.TreeAverages);
    int errorCount = 0;
    for (std::size_t s = 0; s < strata.size() && !failure; ++s) {
        const std::string& stratum = strata[s];
        // One computation object per compilation, as for a stratum document
        // of its own; the stores are opened for it and closed after it.
        VolumeFunctionStores stores;
        stores.OpenFrom(doc);  // stores that cannot be opened give no volumes, logged per tree
        stores.MakeTablesActive();
        auto calc = std::make_unique<CCruiseCalc>();
        calc->ReportFile = report.Stream();
        calc->VolumeStores = &stores;
        HandBoundModuleEntries(*calc);
        if (options.TreeAverageClassSettings != nullptr)
            GiveTreeAverageClassSettings(*calc, *options.TreeAverageClassSettings);
        calc->Export->VolumesFile = options.VolumesFile;
        calc->Export->VolumesDocumentNumber = options.VolumesDocumentNumber;
        calc->Export->VolumesStratumKey = options.VolumesStratumKey;
        CompileStratum(doc, *calc, errors.Stream(), &errorCount, 0, &writer, stratum.empty() ? nullptr : &stratum);
        if (calc->Export->VolumesWriteFailed) result.VolumesWriteFailed = true;
        failure.Check(calc->WriteFailureError == 0, calc->WriteFailureFile, calc->WriteFailureError);
        if (calc->Export->Used) result.ExportModuleUsed = true;
        calc.reset();
        failure.Check(std::ferror(errors.Stream()) == 0, result.ErrorPath, errors.Error());
        failure.Check(std::ferror(report.Stream()) == 0, result.ReportPath, report.Error());
        result.Strata.push_back(stratum);
    }

    const bool errorsClosed = errors.Close();
    failure.Check(errorsClosed, result.ErrorPath, errors.Error());
    const bool reportClosed = report.Close();
    failure.Check(reportClosed, result.ReportPath, report.Error());
    for (const CheckedStream* file : {&errors, &report}) {
        const std::string& name = file == &errors ? result.ErrorPath : result.ReportPath;
        if (!failure) {
            const bool renamed = std::rename(file->Path().c_str(), name.c_str()) == 0;
            failure.Check(renamed, name, errno);
        }
    }
    if (failure) {
        // Nothing of a failed run is shown as its report.
        std::remove(report.Path().c_str());
        std::remove(errors.Path().c_str());
        result.Strata.clear();
        result.Failure = failure.Message();
        QuietMessageBox(result.Failure, MB_OK | MB_ICONSTOP);
        return result;
    }
    result.Compiled = true;
    result.ErrorCount = errorCount;
    result.ShowErrors = FileSize(result.ErrorPath) > 5;
    return result;
}
