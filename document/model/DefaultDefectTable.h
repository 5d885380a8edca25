#pragma once
// The default defect table: a list of 16-bit words with the table number, a
// marker and, optionally, a defect distribution per log count.
#include <cstdint>
#include <vector>

constexpr int DefectTableWordCount = 125;
constexpr int DefectTableFirstRowWord = 46;

// Empties table and sizes it to DefectTableWordCount zero words; word 0 is
// the table number, word 45 is 10000. With distribute 1, the percentages
// (times 100) of a defect spread over n logs for n = 2 .. highestLogCount
// follow each other from word 46 on; each row sums to 100 %.
void FillDefaultDefectTable(int tableNumber, int highestLogCount, std::vector<std::uint16_t>& table,
                            int distribute);
