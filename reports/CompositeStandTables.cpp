#include "reports/CompositeStandTables.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/SyncMutexWaits.h"
#include "core/TextFields.h"
#include "document/model/GridVocabulary.h"
#include "engine/compilation/StandTallies.h"
#include "platform/NamedMutex.h"
#include "platform/NumericLocale.h"
#include "platform/UserFile.h"

namespace {

constexpr std::size_t kNameField = 17;
constexpr std::size_t kTallyBytes = sizeof(double) * kDbhClasses * kProductRows * kCruiseVariables;

// One space-delimited token: inner blanks become hyphens, then periods pad it.
std::string Token(std::string text, int width) {
    for (char& c : text)
        if (c == ' ') c = '-';
    return PadStringToWidth(text, width, '.');
}

std::string FieldText(const char* field) { return std::string(field, strnlen(field, kNameField - 1)); }

}  // namespace

void CompositeClassRange(const CompositeStandSettings& s, int& first, int& last) {
    const int n = s.DbhClassCount, i0 = s.ClassWidthIndex, w = i0 + 1;
    first = s.MinDbh - 1;
    last = s.MaxDbh - 1;
    if (last >= n) last = n - 1;
    if (last <= 2) last = n - 1;
    if (first > last) first = last;
    if (first <= i0) first = i0;
    first -= (first + 1) % w;
    if (first < i0) first = i0;
    last -= (last + 1) % w;
    if (last >= n) last -= i0;
    if (i0 % 2 == 1 && s.OddMidpoints) {
        ++first;
        ++last;
        if (last >= n) last -= i0;
    }
}

std::string CompositeStandTablePath(const std::string& documentPath, bool stratifiedWithoutStrata,
                                    const std::string& txtOutputFolder) {
    namespace fs = std::filesystem;
    if (!stratifiedWithoutStrata) {
        // Documents written on Windows may carry backslashes.
        std::string path = documentPath;
        for (char& c : path)
            if (c == '\\') c = '/';
        const fs::path p(path);
        if (!p.stem().empty()) return (p.parent_path() / (p.stem().string() + "_SCST.txt")).string();
    }
    return txtOutputFolder + (stratifiedWithoutStrata ? "/UntitledStratified_SCST.txt" : "/Untitled_SCST.txt");
}

UserFileResult WriteCompositeStandTables(std::FILE* scratch, const CompositeStandSettings& s, const std::string& path) {
    UserFile file(UserFileWriter::CompositeStandTables, path);
    if (scratch == nullptr) return file.Result();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // After a minute without the lock the file is written unprotected.
    CNamedMutex mutex("QVDT_Mutex_Sync");
    const int waited = WaitForSharedResourceMutex(&mutex, 1, 60000);
    std::FILE* out = file.Open() ? file.Stream() : nullptr;
    if (out == nullptr) {
        file.Abandon();
        ReleaseSharedResourceMutex(&mutex, waited);
        return file.Result();
    }
    CNumericLocaleScope cLocale;
    int first = 0, last = 0;
    CompositeClassRange(s, first, last);
    const int w = s.ClassWidthIndex + 1;
    std::vector<int> columns;
    for (int k = first; k <= last; k += w) columns.push_back(k);

    std::string placeholders;
    for (std::size_t c = 0; c < columns.size(); ++c) placeholders += "CPH........ ";
    placeholders += "CPH........\r\n";

    char names[5][kNameField];
    std::vector<double> tally(kTallyBytes / sizeof(double));
    auto cell = [&](int k, int p, int v) -> double& {
        return tally[(static_cast<std::size_t>(k) * kProductRows + static_cast<std::size_t>(p)) * kCruiseVariables +
                     static_cast<std::size_t>(v)];
    };
    std::rewind(scratch);
    bool intact = std::fread(names, 1, sizeof names, scratch) == sizeof names;
    std::string productLabels[5];
    for (int p = 0; p < 4 && intact; ++p) productLabels[p] = Token(FieldText(names[p + 1]), 16);
    productLabels[4] = "All-products....";

    for (int p = 0; p < kProductRows && intact; ++p) {
        if (p < 4 && s.ProductGroupCounts[p] <= 0) continue;
        for (int j = 0; j < 21 && intact; ++j) {
            if (j == 2 || (s.PrintMask >> j & 1u) != 0) continue;
            if (p == 0 && ((j >= 7 && j <= 17) || j == 19 || j == 20)) continue;
            const int v = j < 2 ? j : j - 1;
            const std::string variable = Token(ReportVariableNames[static_cast<std::size_t>(j)], 16);
            std::vector<double> columnTotals(columns.size(), 0.0);
            double grandTotal = 0.0;
            for (int basis = 0; basis < 2 && intact; ++basis) {
                auto number = [&](double value) {
                    if (basis == 0)
                        std::fprintf(out, "%12.2lf", value);
                    else
                        std::fprintf(out, "%12.0lf", std::floor(s.LandArea * value + 0.5));
                };
                std::fprintf(out, "%s%s", basis == 0 ? "UnitAreaBegin... " : "TotalTractBegin. ", placeholders.c_str());
                std::fprintf(out, "%s %s", productLabels[p].c_str(), placeholders.c_str());
                std::fprintf(out, "%s %s", variable.c_str(), placeholders.c_str());
                std::fprintf(out, "%s%s", basis == 0 ? "UnitArea-basis.. " : "Tot.-tract-basis ", placeholders.c_str());
                std::fprintf(out, "Group-name/Dbh.. ");
                char heading[32];
                for (int k : columns) {
                    std::snprintf(heading, sizeof heading, "Dbh %2d", k + 1);
                    std::fprintf(out, "%s ", Token(heading, 11).c_str());
                }
                std::fprintf(out, "Total......\r\n");
                std::string dashes = "---------------- ";
                for (std::size_t c = 0; c < columns.size(); ++c) dashes += "----------- ";
                dashes += "-----------\r\n";
                std::fprintf(out, "%s", dashes.c_str());
                std::rewind(scratch);
                for (;;) {
                    const std::size_t got = std::fread(names, 1, sizeof names, scratch);
                    if (got == 0) break;
                    if (got != sizeof names ||
                        std::fread(tally.data(), 1, kTallyBytes, scratch) != kTallyBytes) {
                        intact = false;
                        break;
                    }
                    // Classes outside the columns are carried into the end ones.
                    for (int k = 0; k < first; ++k) {
                        cell(first, p, v) += cell(k, p, v);
                        cell(k, p, v) = 0.0;
                    }
                    for (int k = kDbhClasses - 1; k > last; --k) {
                        cell(last, p, v) += cell(k, p, v);
                        cell(k, p, v) = 0.0;
                    }
                    std::fprintf(out, "%s", Token(FieldText(names[0]), 16).c_str());
                    double rowTotal = 0.0;
                    for (int k = first; k <= last; ++k) rowTotal += cell(k, p, v);
                    for (std::size_t c = 0; c < columns.size(); ++c) {
                        const double value = cell(columns[c], p, v);
                        if (basis == 0) columnTotals[c] += value;
                        number(value);
                    }
                    number(rowTotal);
                    if (basis == 0) grandTotal += rowTotal;
                    std::fprintf(out, "\r\n");
                }
                if (!intact) break;
                std::fprintf(out, "%sTotal...........", dashes.c_str());
                for (double total : columnTotals) number(total);
                number(grandTotal);
                std::fprintf(out, "\r\n%s%s", basis == 0 ? "PerUnitAreaEnd.. " : "TotalTractEnd... ",
                             placeholders.c_str());
            }
        }
    }
    // The file takes its place, whole, while the lock is still held.
    file.Commit();
    ReleaseSharedResourceMutex(&mutex, waited);
    return file.Result();
}
