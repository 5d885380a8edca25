#pragma once
// The cell work the statistics, grade and list sheets share: addresses,
// typed cells, template blocks, the cord words and the grade names.
#include "QuorvelExport/ModuleState.h"
#include "platform/XlsxNumberText.h"

#include <concepts>
#include <initializer_list>
#include <string>

namespace qx::ls {

constexpr int kTemplateSheet = 26;

std::string At(const char* column, int row);
// Numbers that are not finite leave the cell empty. A single-precision
// value is written as the number its shortest text gives.
void Num(const char* column, int row, double value);
template <std::same_as<float> F>
void Num(const char* column, int row, F value) { Num(column, row, xlsx::DecimalOfFloat(value)); }
void Int(const char* column, int row, int value);
void Txt(const char* column, int row, const std::string& text);
// Template rows first..last of worksheet 26, columns A to lastColumn, to row at on.
void CopyRows(int sheet, int at, int first, int last, const char* lastColumn);
// One template block of a header: rows first..last of worksheet 26, columns
// A to lastColumn, copied to the header's row r + offset on.
struct TemplateBlock {
    int offset, first, last;
    const char* lastColumn;
};
void CopyBlocks(int sheet, int r, std::initializer_list<TemplateBlock> blocks);
// The six ton words turned into cord words in whole cells of the range.
void ReplaceCordWords(const std::string& first, const std::string& last);
// The grade names of a species group (its list of the initialisation block,
// the default names for empty items) into ScratchNames 0..9; without an
// initialisation block the default names "Grade 1".."Grade 10".
void LoadGradeNames(ModuleState& s, int speciesGroup);
// A header's stand identity in two columns from row first on: the sampling
// word and tract name, the plot parameter and stand name, the number of
// plots and the location, the area and the cruise date.
void WriteStandIdentity(const ModuleState& s, const char* left, const char* right, int first);
// A header's run identity likewise: the number of stands and the report
// title, the run's plots and the location, the tract area and the run date.
void WriteRunIdentity(const ModuleState& s, const char* left, const char* right, int first);
// The lowest species group of a reporting group of the primary grouping, 0 when none.
int FirstSpecies(const ModuleState& s, int group);
int GroupCount(const ModuleState& s);
std::string GroupName(const ModuleState& s, int group);
// The stand's name without folder and extension.
std::string StandBaseName(const ModuleState& s);
// "Tons" unless the weight unit is Cords.
bool Cords(const ModuleState& s);

}  // namespace qx::ls
