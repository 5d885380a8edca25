#include "document/model/DefaultDefectTable.h"

#include <cmath>

namespace {
constexpr double kNextLogShare = 0.78;  // each log above takes 78 % of the defect of the one below
}

void FillDefaultDefectTable(int tableNumber, int highestLogCount, std::vector<std::uint16_t>& table,
                            int distribute) {
    table.assign(DefectTableWordCount, 0);
    table[0] = static_cast<std::uint16_t>(tableNumber);
    table[1] = 0;
    table[45] = 10000;
    if (distribute != 1) return;

    int word = DefectTableFirstRowWord;
    for (int n = 2; n <= highestLogCount; ++n) {
        // The table has room for the rows of up to twelve logs; a row that
        // does not fit whole is left out rather than written past the end.
        if (word + n > DefectTableWordCount) break;
        const double start =
            100.0 / ((1.0 - std::pow(kNextLogShare, n)) / (1.0 - kNextLogShare));
        double share = start;
        int sum = 0;
        for (int i = 0; i < n - 1; ++i) {
            const int percent = static_cast<int>(std::floor(share + 0.5));
            table[word + i] = static_cast<std::uint16_t>(percent * 100);
            sum += percent;
            share *= kNextLogShare;
        }
        table[word + n - 1] = static_cast<std::uint16_t>((100 - sum) * 100);
        word += n;
    }
}
