#pragma once
// Product defect deduction: CCruiseCalc::ApplyProductDefect (declared in
// engine/CruiseCalc.h) removes the tree's defect percent from its totals or
// from its pieces. The helpers here read a defect table.
#include <cstdint>
#include <vector>

// Word `index` of a defect table, 0 beyond its end.
std::uint16_t DefectTableWord(const std::vector<std::uint16_t>& table, int index);

// Share (hundredths of a percent) of piece j (1-based, from the butt) in the
// allocation row for n pieces (1-7).
std::uint16_t DefectAllocationShare(const std::vector<std::uint16_t>& table, int n, int j);
