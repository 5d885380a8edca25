#pragma once
// The tree (log) average accumulator of a run: every species group's dbh
// class tallies turned into average volumes per tree by dbh class and
// product, with tallied tree counts and trees per unit area, written as
// records into six scratch files that the "Tree averages" dialog shows and
// exports. Plain C++; the dialog lives in ui/.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "document/model/MainFrameLink.h"
#include "engine/compilation/StandTallies.h"
#include "platform/UserFile.h"

// Trees that an estimated class stands for: too few to print, enough to
// count the class as holding trees.
inline constexpr double kTreeAverageMarker = 1.7e-308;

// The tally variable and divisor of a pulpwood or sawlog unit choice.
struct UnitVariable {
    int Variable;
    double Divisor;
};
UnitVariable PulpwoodUnitVariable(int choice);
UnitVariable SawlogUnitVariable(int choice);

struct TreeAverageRow {
    std::string Group;
    int ClassNumber = 0;  // class index + 1; 0 for an all-classes or stratum line
    std::vector<double> Values;
};

class TreeAverageTable {
public:
    // classBound: 50 classes in an English run, 130 in a metric one. The six
    // scratch files are made in workFolder with the instance's prefix.
    TreeAverageTable(const LogAverageOptionSet& options, int classBound, const std::string& workFolder,
                     const std::string& instancePrefix);
    ~TreeAverageTable();  // closes and removes the scratch files
    TreeAverageTable(const TreeAverageTable&) = delete;
    TreeAverageTable& operator=(const TreeAverageTable&) = delete;

    // Column counts, unit variables and the class range from the options.
    void ApplyLayoutOptions();

    // The current group, borrowed from the computation object.
    const double (*DbhClassTally)[kProductRows][kCruiseVariables] = nullptr;
    const double (*StratumMeans)[kCruiseVariables] = nullptr;
    const double (*SampleTreeCounts)[kProductRows][2] = nullptr;
    std::string GroupName;
    double LandArea = 1.0;

    // Appends the group's rows; classWidthIndex 0 to 4, oddMidpoints 1 when
    // two-unit classes have odd midpoints.
    void WriteGroupAverages(unsigned classWidthIndex, int oddMidpoints);

    // The rows of scratch file 0 to 5, in the order written.
    std::vector<TreeAverageRow> Rows(int file) const;
    const std::string& ScratchPath(int file) const { return paths_[static_cast<std::size_t>(file)]; }
    int VolumeColumns(int layout) const { return volumeColumns_[layout - 1]; }
    int Products(int layout) const { return products_[layout - 1]; }
    int MinClass() const { return minClass_; }
    // The row layout of file 0 and 1: 'A' to 'E'.
    char LayoutKind() const { return layoutKind_; }
    // The open scratch file (null when it could not be made).
    std::FILE* ScratchFile(int file) const { return files_[file]; }
    // Why the first scratch file that could not be made was not; Ok() when
    // every one was. A file that fails loses its rows.
    const UserFileResult& ScratchFailure() const { return notOpened_; }
    const LogAverageOptionSet& Options() const { return options_; }
    int MaxClass() const { return maxClass_; }
    // The class range of the last WriteGroupAverages, after its moves.
    int FirstWrittenClass = 0, LastWrittenClass = 0;

    // The working copies of the last group (per unit area after smoothing).
    std::vector<double> Tally;                   // [class][product][variable]
    double Means[kProductRows][kCruiseVariables] = {};
    void SmoothClassAverages(unsigned width);

private:
    struct Row {
        std::vector<double> volume, divisor, tally, tpua;
    };
    Row BuildRow(int layout, const double* tpa, const double* counts, const double (*values)[kCruiseVariables]) const;
    void WriteRow(int file, int classNumber, const Row& row);
    double& Cell(int k, int p, int v) {
        return Tally[(static_cast<std::size_t>(k) * kProductRows + static_cast<std::size_t>(p)) * kCruiseVariables +
                     static_cast<std::size_t>(v)];
    }

    LogAverageOptionSet options_;
    int classBound_;
    int minClass_ = 0, maxClass_ = 0;
    int volumeColumns_[3] = {5, 7, 3};
    int products_[3] = {4, 4, 2};
    char layoutKind_ = 'A';
    UnitVariable units_[6] = {};  // plain pulpwood, plain sawlog, by-product pulpwood, C&S, peeler, sawlog
    std::string paths_[6];
    std::FILE* files_[6] = {};
    UserFileResult notOpened_;
    int oddMidpoints_ = 0;
    std::vector<double> counts_;  // [class][product][2]
};
