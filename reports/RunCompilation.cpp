#include "reports/RunCompilation.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <sys/stat.h>

#include "document/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/StratumCompilation.h"
#include "engine/VolumeFunctions.h"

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
    // Binary mode: lines end in a single line feed on every platform.
    std::FILE* report = std::fopen(result.ReportPath.c_str(), "wb");
    if (!report) return result;
    std::FILE* errors = std::fopen(result.ErrorPath.c_str(), "wb");
    if (!errors) {
        std::fclose(report);
        return result;
    }

    std::vector<std::string> strata = options.ByStratum ? StrataToCompile(doc) : std::vector<std::string>{};
    if (strata.empty()) strata.emplace_back();

    TextReportWriter writer(options.Suppressions);
    int errorCount = 0;
    for (const std::string& stratum : strata) {
        // One computation object per compilation, as for a stratum document
        // of its own; the stores are opened for it and closed after it.
        VolumeFunctionStores stores;
        stores.OpenFrom(doc);  // stores that cannot be opened give no volumes, logged per tree
        stores.MakeTablesActive();
        auto calc = std::make_unique<CCruiseCalc>();
        calc->ReportFile = report;
        calc->VolumeStores = &stores;
        CompileStratum(doc, *calc, errors, &errorCount, 0, &writer, stratum.empty() ? nullptr : &stratum);
        calc.reset();
        result.Strata.push_back(stratum);
    }

    std::fclose(errors);
    std::fclose(report);
    result.Compiled = true;
    result.ErrorCount = errorCount;
    result.ShowErrors = FileSize(result.ErrorPath) > 5;
    return result;
}
