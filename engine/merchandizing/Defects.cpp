#include "engine/merchandizing/Defects.h"

#include <algorithm>

#include "core/CruiseCodes.h"
#include "engine/CruiseCalc.h"

std::uint16_t DefectTableWord(const std::vector<std::uint16_t>& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[static_cast<std::size_t>(index)] : 0;
}

std::uint16_t DefectAllocationShare(const std::vector<std::uint16_t>& table, int n, int j) {
    return DefectTableWord(table, 45 + n * (n - 1) / 2 + (j - 1));
}

namespace {

const std::vector<std::uint16_t>* DefectTableInUse(const CCruiseCalc& c) {
    if (c.GroupDefectTables && c.TreeGroup >= 0 && c.TreeGroup < 200) {
        const auto& t = c.GroupDefectTables[c.TreeGroup];
        if (!t.empty()) return &t;
    }
    return c.DefaultDefectTable;
}

// One volume field of a piece with its deduction field and the tree totals
// it is rebuilt into.
struct FieldLink {
    double TreeLogDataDistribution::*value;
    double TreeLogDataDistribution::*defect;
    double CCruiseCalc::*total;
    double CCruiseCalc::*defectTotal;
};

constexpr FieldLink kOb[2] = {
    {&TreeLogDataDistribution::PulpCubicOb, &TreeLogDataDistribution::PulpCubicObDefect, &CCruiseCalc::TreePulpCubicOb,
     &CCruiseCalc::TreePulpCubicObDefect},
    {&TreeLogDataDistribution::SawCubicOb, &TreeLogDataDistribution::SawCubicObDefect, &CCruiseCalc::TreeSawCubicOb,
     &CCruiseCalc::TreeSawCubicObDefect},
};
constexpr FieldLink kIb[2] = {
    {&TreeLogDataDistribution::PulpCubicIb, &TreeLogDataDistribution::PulpCubicIbDefect, &CCruiseCalc::TreePulpCubicIb,
     &CCruiseCalc::TreePulpCubicIbDefect},
    {&TreeLogDataDistribution::SawCubicIb, &TreeLogDataDistribution::SawCubicIbDefect, &CCruiseCalc::TreeSawCubicIb,
     &CCruiseCalc::TreeSawCubicIbDefect},
};
constexpr FieldLink kBoard[3] = {
    {&TreeLogDataDistribution::International, &TreeLogDataDistribution::InternationalDefect,
     &CCruiseCalc::TreeInternational, &CCruiseCalc::TreeInternationalDefect},
    {&TreeLogDataDistribution::Doyle, &TreeLogDataDistribution::DoyleDefect, &CCruiseCalc::TreeDoyle,
     &CCruiseCalc::TreeDoyleDefect},
    {&TreeLogDataDistribution::Scribner, &TreeLogDataDistribution::ScribnerDefect, &CCruiseCalc::TreeScribner,
     &CCruiseCalc::TreeScribnerDefect},
};

}  // namespace

void CCruiseCalc::ApplyProductDefect(int pieces) {
    if ((DefectOptions & 1u) == 0) return;
    const bool straight = (DefectOptions >> 1) != 0 || ProductCategory == ProductPulpwood;
    const std::vector<std::uint16_t>* table = DefectTableInUse(*this);
    if (!table) return;
    const unsigned units = DefectTableWord(*table, 1);
    const double c = DefectPercent / 100.0;

    if (pieces == 0) {
        auto deduct = [c](double& total, double& defect) {
            defect = c * total;
            total -= defect;
        };
        if (ProductCategory > ProductPulpwood) {
            if (units & 1u) {
                deduct(TreeSawCubicOb, TreeSawCubicObDefect);
                deduct(TreeSawWeight, TreeSawWeightDefect);
            }
            if (units & 2u) deduct(TreeSawCubicIb, TreeSawCubicIbDefect);
            if (units & 4u) deduct(TreeInternational, TreeInternationalDefect);
            if (units & 8u) deduct(TreeDoyle, TreeDoyleDefect);
            if (units & 16u) deduct(TreeScribner, TreeScribnerDefect);
        } else {
            if (units & 1u) {
                deduct(TreePulpCubicOb, TreePulpCubicObDefect);
                deduct(TreePulpWeight, TreePulpWeightDefect);
            }
            if (units & 2u) deduct(TreePulpCubicIb, TreePulpCubicIbDefect);
        }
        return;
    }

    const int n = static_cast<int>(TreeLogs.size()) - 1;  // the stump piece is never deducted
    if (n < 1) return;
    const double dob = c * (TreePulpCubicOb + TreeSawCubicOb);
    const double dib = c * (TreePulpCubicIb + TreeSawCubicIb);
    const double boardAmount[3] = {c * TreeInternational, c * TreeDoyle, c * TreeScribner};

    // Selected totals are rebuilt from the pieces.
    if (units & 1u) TreePulpCubicOb = TreeSawCubicOb = 0.0;
    if (units & 2u) TreePulpCubicIb = TreeSawCubicIb = 0.0;
    for (int u = 0; u < 3; ++u)
        if (units & (4u << u)) this->*kBoard[u].total = 0.0;

    auto addUnchanged = [&](const TreeLogDataDistribution& piece) {
        for (int i = 0; i < 2; ++i) {
            if (units & 1u) this->*kOb[i].total += piece.*kOb[i].value;
            if (units & 2u) this->*kIb[i].total += piece.*kIb[i].value;
        }
        for (int u = 0; u < 3; ++u)
            if (units & (4u << u)) this->*kBoard[u].total += piece.*kBoard[u].value;
    };

    if (straight) {
        for (int j = 1; j <= n; ++j) {
            TreeLogDataDistribution& piece = TreeLogs[static_cast<std::size_t>(j)];
            // A piece deducted by an earlier pass keeps its volumes; the
            // percent is taken only once.
            if (piece.DefectDeducted == 1) {
                addUnchanged(piece);
                continue;
            }
            piece.DefectDeducted = 1;
            auto take = [&](const FieldLink& f) {
                const double part = c * (piece.*f.value);
                piece.*f.value -= part;
                piece.*f.defect = part;
                this->*f.defectTotal += part;
                this->*f.total += piece.*f.value;
            };
            for (int i = 0; i < 2; ++i) {
                if (units & 1u) take(kOb[i]);
                if (units & 2u) take(kIb[i]);
            }
            for (int u = 0; u < 3; ++u)
                if (units & (4u << u)) take(kBoard[u]);
        }
        return;
    }

    const int m = std::min(n, 7);
    for (int j = 1; j <= n; ++j) {
        TreeLogDataDistribution& piece = TreeLogs[static_cast<std::size_t>(j)];
        if (j > m || piece.DefectDeducted == 1) {
            addUnchanged(piece);
            continue;
        }
        const double p = DefectAllocationShare(*table, m, j) / 10000.0;
        piece.DefectDeducted = 1;
        auto cubic = [&](const FieldLink (&f)[2], double amount) {
            const double s = piece.*f[0].value + piece.*f[1].value;
            if (s > 0.0) {
                const double q = p * amount;
                for (int i = 0; i < 2; ++i) {
                    const double part = std::min(piece.*f[i].value / s * q, piece.*f[i].value);
                    piece.*f[i].value -= part;
                    piece.*f[i].defect = part;
                    this->*f[i].defectTotal += part;
                }
            }
            for (int i = 0; i < 2; ++i) this->*f[i].total += piece.*f[i].value;
        };
        if (units & 1u) cubic(kOb, dob);
        if (units & 2u) cubic(kIb, dib);
        for (int u = 0; u < 3; ++u) {
            if (!(units & (4u << u))) continue;
            const FieldLink& f = kBoard[u];
            if (piece.*f.value > 0.0) {
                const double part = std::min(p * boardAmount[u], piece.*f.value);
                piece.*f.value -= part;
                piece.*f.defect = part;
                this->*f.defectTotal += part;
            }
            this->*f.total += piece.*f.value;
        }
    }
}
