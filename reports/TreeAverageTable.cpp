#include "reports/TreeAverageTable.h"

#include <algorithm>
#include <cstring>


namespace {

// Names shared by no other program file; the instance prefix keeps two
// running instances apart.
constexpr const char* kScratchStem = "510CED6C-3F78-4381-8DB7-FE8EB7B3B813_";

}  // namespace

UnitVariable PulpwoodUnitVariable(int choice) {
    switch (choice) {
    case 0: return {PulpwoodTons, 1.0};
    case 1: return {PulpwoodCords, 1.0};
    case 2: return {PulpwoodCvib, 100.0};
    case 3: return {PulpwoodCvib, 1.0};
    default: return {PulpwoodCvob, 1.0};
    }
}

UnitVariable SawlogUnitVariable(int choice) {
    switch (choice) {
    case 0: return {International, 1.0};
    case 1: return {Doyle, 1.0};
    case 2: return {Scribner, 1.0};
    case 3: return {SawwoodTons, 1.0};
    case 4: return {SawwoodCords, 1.0};
    case 5: return {SawwoodCvib, 100.0};
    case 6: return {SawwoodCvib, 1.0};
    default: return {SawwoodCvob, 1.0};
    }
}

TreeAverageTable::TreeAverageTable(const LogAverageOptionSet& options, int classBound, const std::string& workFolder,
                                   const std::string& instancePrefix)
    : options_(options), classBound_(std::clamp(classBound, 1, kDbhClasses)) {
    notOpened_.status = UserFileStatus::Written;
    for (int i = 0; i < 6; ++i) {
        paths_[i] = workFolder + "/" + instancePrefix + kScratchStem + std::to_string(i);
        UserFileResult opened;
        files_[i] = OpenWorkingFile(UserFileWriter::RunScratch, paths_[i], &opened);
        if (files_[i] == nullptr && notOpened_.Ok()) notOpened_ = opened;
    }
    ApplyLayoutOptions();
}

TreeAverageTable::~TreeAverageTable() {
    for (int i = 0; i < 6; ++i) {
        // Only the files it made go: one refused (a link, a read-only file)
        // is not the table's.
        if (files_[i] == nullptr) continue;
        std::fclose(files_[i]);
        std::remove(paths_[i].c_str());
    }
}

void TreeAverageTable::ApplyLayoutOptions() {
    const LogAverageOptionSet& o = options_;
    if (o.ByProductClass) {
        layoutKind_ = !o.AggregateTopPulpwood ? 'C' : o.SeparateTopwoodPulpwood ? 'A' : 'B';
        volumeColumns_[0] = layoutKind_ == 'A' ? 5 : layoutKind_ == 'B' ? 4 : 7;
        products_[0] = 4;
    } else {
        layoutKind_ = o.SeparateTopwoodPulpwood ? 'D' : 'E';
        volumeColumns_[0] = layoutKind_ == 'D' ? 3 : 2;
        products_[0] = 2;
    }
    units_[0] = PulpwoodUnitVariable(o.PulpwoodUnits);
    units_[1] = SawlogUnitVariable(o.AllSawlogUnits);
    units_[2] = PulpwoodUnitVariable(o.PulpwoodProductUnits);
    units_[3] = SawlogUnitVariable(o.ChipNSawUnits);
    units_[4] = SawlogUnitVariable(o.PeelerUnits);
    units_[5] = SawlogUnitVariable(o.SawlogUnits);
    minClass_ = std::min<int>(o.MinDbhClassIndex, classBound_ - 1);
    maxClass_ = std::min<int>(o.MaxDbhClassIndex, classBound_ - 1);
}

TreeAverageTable::Row TreeAverageTable::BuildRow(int layout, const double* tpa, const double* counts,
                                                 const double (*values)[kCruiseVariables]) const {
    const char kind = layout == 1 ? layoutKind_ : layout == 2 ? 'C' : 'D';
    auto V = [&](int p, int unit) { return values[p][units_[unit].Variable] / units_[unit].Divisor; };
    enum { pp = 0, ss = 1, pw = 2, cs = 3, pe = 4, sl = 5 };
    const double tpa123 = tpa[1] + tpa[2] + tpa[3];
    Row r;
    switch (kind) {
    case 'A':
        r.volume = {V(0, pw), V(1, pw) + V(2, pw) + V(3, pw), V(1, cs), V(2, pe), V(3, sl)};
        r.divisor = {tpa[0], tpa123, tpa[1], tpa[2], tpa[3]};
        break;
    case 'B':
        r.volume = {V(0, pw) + V(1, pw) + V(2, pw) + V(3, pw), V(1, cs), V(2, pe), V(3, sl)};
        r.divisor = {tpa[0] + tpa123, tpa[1], tpa[2], tpa[3]};
        break;
    case 'C':
        r.volume = {V(0, pw), V(1, pw), V(1, cs), V(2, pw), V(2, pe), V(3, pw), V(3, sl)};
        r.divisor = {tpa[0], tpa[1], tpa[1], tpa[2], tpa[2], tpa[3], tpa[3]};
        break;
    case 'D':
        r.volume = {V(0, pp), V(1, pp) + V(2, pp) + V(3, pp), V(1, ss) + V(2, ss) + V(3, ss)};
        r.divisor = {tpa[0], tpa123, tpa123};
        break;
    default:
        r.volume = {V(0, pp) + V(1, pp) + V(2, pp) + V(3, pp), V(1, ss) + V(2, ss) + V(3, ss)};
        r.divisor = {tpa[0] + tpa123, tpa123};
        break;
    }
    if (kind == 'D' || kind == 'E') {
        r.tally = {counts[0], counts[1] + counts[2] + counts[3]};
        r.tpua = {tpa[0], tpa123};
    } else {
        r.tally = {counts[0], counts[1], counts[2], counts[3]};
        r.tpua = {tpa[0], tpa[1], tpa[2], tpa[3]};
    }
    return r;
}

void TreeAverageTable::WriteRow(int file, int classNumber, const Row& row) {
    std::FILE* f = files_[file];
    if (f == nullptr) return;
    const std::uint16_t length = static_cast<std::uint16_t>(GroupName.size() + 1);
    const std::int32_t number = classNumber;
    std::fseek(f, 0, SEEK_END);
    std::fwrite(&length, sizeof length, 1, f);
    std::fwrite(GroupName.c_str(), 1, length, f);
    std::fwrite(&number, sizeof number, 1, f);
    for (const std::vector<double>* part : {&row.volume, &row.tally, &row.tpua})
        std::fwrite(part->data(), sizeof(double), part->size(), f);
    std::fflush(f);
}

std::vector<TreeAverageRow> TreeAverageTable::Rows(int file) const {
    std::vector<TreeAverageRow> rows;
    std::FILE* f = files_[file];
    if (f == nullptr) return rows;
    const int layout = file <= 1 ? 1 : file <= 3 ? 2 : 3;
    const std::size_t values =
        static_cast<std::size_t>(volumeColumns_[layout - 1] + 2 * products_[layout - 1]);
    std::rewind(f);
    std::uint16_t length = 0;
    while (std::fread(&length, sizeof length, 1, f) == 1) {
        TreeAverageRow row;
        std::string name(length, '\0');
        std::int32_t number = 0;
        row.Values.resize(values);
        if (std::fread(name.data(), 1, length, f) != length || std::fread(&number, sizeof number, 1, f) != 1 ||
            std::fread(row.Values.data(), sizeof(double), values, f) != values)
            break;
        row.Group = name.c_str();
        row.ClassNumber = number;
        rows.push_back(std::move(row));
    }
    std::fseek(f, 0, SEEK_END);
    return rows;
}

void TreeAverageTable::SmoothClassAverages(unsigned width) {
    const int w = static_cast<int>(std::max(1u, width));
    const int keptRemainder = oddMidpoints_ == 1 ? 1 : 0;
    std::vector<double> observedTrees(static_cast<std::size_t>(classBound_));
    for (int p = 0; p < kProductRows; ++p) {
        // Which classes hold trees is decided once per product: the marker an
        // estimated class receives for one variable must not make it an
        // observed class, without an estimate, for the variables after it.
        for (int k = 0; k < classBound_; ++k) observedTrees[static_cast<std::size_t>(k)] = Cell(k, p, NumberOfTrees);
        for (int v = 2; v < kCruiseVariables; ++v) {
            int first = -1, last = -1;
            std::vector<double> xs, ys;
            for (int k = 0; k < classBound_; ++k) {
                const double tpa = observedTrees[static_cast<std::size_t>(k)];
                double& value = Cell(k, p, v);
                if (!(tpa > 0.0) || !(value > 0.0)) continue;
                value /= tpa;
                if (first < 0) first = k;
                last = k;
                xs.push_back(static_cast<double>((k + 1) * (k + 1)));
                ys.push_back(value);
            }
            if (first < 0) continue;
            bool line = false;
            double a = 0.0, b = 0.0;
            if (xs.size() > 1) {
                double mx = 0.0, my = 0.0;
                for (std::size_t i = 0; i < xs.size(); ++i) {
                    mx += xs[i];
                    my += ys[i];
                }
                mx /= static_cast<double>(xs.size());
                my /= static_cast<double>(xs.size());
                double sxx = 0.0, sxy = 0.0;
                for (std::size_t i = 0; i < xs.size(); ++i) {
                    sxx += (xs[i] - mx) * (xs[i] - mx);
                    sxy += (xs[i] - mx) * (ys[i] - my);
                }
                if (sxx > 0.0) {
                    line = true;
                    b = sxy / sxx;
                    a = my - b * mx;
                }
            }
            for (int k = first; k <= last && line; ++k) {
                double& tpa = Cell(k, p, NumberOfTrees);
                double& value = Cell(k, p, v);
                const double fitted = a + b * static_cast<double>((k + 1) * (k + 1));
                if (observedTrees[static_cast<std::size_t>(k)] > 0.0) {
                    if (options_.SmoothVolumes) value = fitted;
                } else {
                    const bool kept = w % 2 == 1 || (k + 1) % w == keptRemainder;
                    if (options_.EstimateMissingVolumes && kept) {
                        value = fitted;
                        // The estimated class counts as holding trees, too few to show.
                        tpa = kTreeAverageMarker;
                    }
                }
                if (value < 0.0) value = 0.0;
            }
            for (int k = first; k <= last; ++k) Cell(k, p, v) *= Cell(k, p, NumberOfTrees);
        }
        for (int v = 2; v < kCruiseVariables; ++v) {
            double sum = 0.0;
            for (int k = 0; k < classBound_; ++k)
                if (Cell(k, p, NumberOfTrees) > 0.0) sum += Cell(k, p, v);
            Means[p][v] = sum;
        }
    }
}

void TreeAverageTable::WriteGroupAverages(unsigned classWidthIndex, int oddMidpoints) {
    if (DbhClassTally == nullptr || StratumMeans == nullptr || SampleTreeCounts == nullptr) return;
    oddMidpoints_ = oddMidpoints;
    const int w = static_cast<int>(classWidthIndex) + 1;
    const int keptRemainder = oddMidpoints == 1 ? 1 : 0;
    // Even widths keep every other class: the range ends move outward onto kept classes.
    if (w % 2 == 0) {
        if (minClass_ % w == keptRemainder) {
            --minClass_;
            if (minClass_ < 0) minClass_ = w - 1;
            maxClass_ = std::max(maxClass_, minClass_);
        }
        if (maxClass_ % w == keptRemainder) {
            ++maxClass_;
            if (maxClass_ >= classBound_) maxClass_ -= w;
            maxClass_ = std::max(maxClass_, minClass_);
        }
    }
    FirstWrittenClass = minClass_;
    LastWrittenClass = maxClass_;

    const std::size_t cells = static_cast<std::size_t>(kDbhClasses * kProductRows * kCruiseVariables);
    Tally.assign(&DbhClassTally[0][0][0], &DbhClassTally[0][0][0] + cells);
    std::memcpy(Means, StratumMeans, sizeof Means);
    if (options_.SmoothVolumes || options_.EstimateMissingVolumes) SmoothClassAverages(static_cast<unsigned>(w));
    counts_.assign(&SampleTreeCounts[0][0][0], &SampleTreeCounts[0][0][0] + kDbhClasses * kProductRows * 2);
    auto count = [&](int k, int p, int i) -> double& {
        return counts_[(static_cast<std::size_t>(k) * kProductRows + static_cast<std::size_t>(p)) * 2 +
                       static_cast<std::size_t>(i)];
    };
    auto addClassInto = [&](int from, int to) {
        for (int p = 0; p < kProductRows; ++p) {
            for (int v = 0; v < kCruiseVariables; ++v) Cell(to, p, v) += Cell(from, p, v);
            for (int i = 0; i < 2; ++i) count(to, p, i) += count(from, p, i);
        }
    };
    if (options_.AggregateBelowMin)
        for (int k = 0; k < minClass_; ++k) {
            bool volume = false;
            for (int v = 2; v < kCruiseVariables; ++v) volume = volume || Cell(k, kAllProducts, v) > 0.0;
            if (volume) addClassInto(k, minClass_);
        }
    if (options_.AggregateAboveMax)
        for (int k = maxClass_ + 1; k < classBound_; ++k) addClassInto(k, maxClass_);

    Row sums[3];
    auto addInto = [](Row& total, const Row& row) {
        auto add = [](std::vector<double>& into, const std::vector<double>& from) {
            if (into.empty()) into.assign(from.size(), 0.0);
            for (std::size_t i = 0; i < from.size(); ++i) into[i] += from[i];
        };
        add(total.volume, row.volume);
        add(total.divisor, row.divisor);
        add(total.tally, row.tally);
        add(total.tpua, row.tpua);
    };
    auto average = [](Row& row) {
        double trees = 0.0;
        for (std::size_t i = 0; i < row.volume.size(); ++i)
            if (row.divisor[i] > 0.0) {
                trees += row.divisor[i];
                row.volume[i] /= row.divisor[i];
            }
        return trees;
    };
    for (int c = minClass_; c <= maxClass_; ++c) {
        double tpa[kProductRows], counts[kProductRows];
        double values[kProductRows][kCruiseVariables];
        for (int p = 0; p < kProductRows; ++p) {
            tpa[p] = Cell(c, p, NumberOfTrees);
            counts[p] = count(c, p, 0);
            for (int v = 0; v < kCruiseVariables; ++v) values[p][v] = Cell(c, p, v);
        }
        const bool keptClass = w % 2 == 1 || (c + 1) % w == keptRemainder;
        for (int layout = 1; layout <= 3; ++layout) {
            Row row = BuildRow(layout, tpa, counts, values);
            addInto(sums[layout - 1], row);
            const double trees = average(row);
            const double floorTrees = (layout == 1 ? volumeColumns_[0] + 10 : 17) * kTreeAverageMarker;
            bool write = keptClass || trees > floorTrees;
            if (options_.SkipZeroVolumeClasses && trees == 0.0) write = false;
            if (write) WriteRow(2 * (layout - 1), c + 1, row);
        }
    }
    for (int layout = 1; layout <= 3; ++layout) {
        Row& total = sums[layout - 1];
        if (total.volume.empty()) {
            const double zeros[kProductRows] = {};
            const double none[kProductRows][kCruiseVariables] = {};
            total = BuildRow(layout, zeros, zeros, none);
        }
        average(total);
        if (layout == 1 && options_.AllClassesLine) WriteRow(0, 0, total);
        if (layout > 1) WriteRow(2 * layout - 1, 0, total);
    }
    // The stratum line: every class of the group's means, the tallies of the
    // written range.
    for (int c = minClass_ + 1; c <= maxClass_; ++c)
        for (int p = 0; p < kProductRows; ++p) count(minClass_, p, 0) += count(c, p, 0);
    double tpa[kProductRows], counts[kProductRows];
    for (int p = 0; p < kProductRows; ++p) {
        tpa[p] = Means[p][NumberOfTrees];
        counts[p] = count(minClass_, p, 0);
    }
    Row stratum = BuildRow(1, tpa, counts, Means);
    average(stratum);
    WriteRow(1, 0, stratum);
}
