#include "QuorvelExport/list_stat_sheets/SheetCells.h"

#include "QuorvelExport/volume_value_sheets/SheetFrame.h"
#include "platform/XlsxWorkbook.h"

#include <cmath>

namespace qx::ls {

std::string At(const char* column, int row) { return vv::At(column, row); }

void Num(const char* column, int row, double value) { vv::SetNumber(column, row, value); }

void Int(const char* column, int row, int value) { ExcelSetCellValue(At(column, row), value); }

void Txt(const char* column, int row, const std::string& text) { vv::SetText(column, row, text); }

void CopyRows(int sheet, int at, int first, int last, const char* lastColumn) {
    ExcelCopyTemplateBlock(At("A", at), At(lastColumn, at + last - first), At("A", first), At(lastColumn, last), sheet,
                           kTemplateSheet);
}

void CopyBlocks(int sheet, int r, std::initializer_list<TemplateBlock> blocks) {
    for (const TemplateBlock& b : blocks) CopyRows(sheet, r + b.offset, b.first, b.last, b.lastColumn);
}

void ReplaceCordWords(const std::string& first, const std::string& last) {
    static const char* const kWords[6][2] = {{"$/Ton", "$/Cord"},     {"Tons/Tree", "Cords/Tree"},
                                             {"Tons", "Cords"},       {"Tons/MBF", "Cords/MBF"},
                                             {"PW Tons", "PW Cords"}, {"Saw Tons", "Saw Cords"}};
    for (const auto& word : kWords) ExcelReplaceInRange(first, last, word[0], word[1]);
}

void LoadGradeNames(ModuleState& s, int speciesGroup) {
    std::string defaults[11];
    const ExportInitBlock* init = s.InitBlockForSheets;
    const auto* defaultList = init ? static_cast<const QvString*>(init->DocumentTables[5]) : nullptr;
    const auto* groupLists = init ? static_cast<const QvString*>(init->DocumentTables[9]) : nullptr;
    for (int i = 0; i < 11; ++i)
        defaults[i] = defaultList && defaultList[i].Text ? std::string(defaultList[i].Text)
                                                         : "Grade " + std::to_string(i + 1);
    s.Names.GradeListBuffer.clear();
    if (groupLists && speciesGroup >= 0 && speciesGroup < 200 && groupLists[speciesGroup].Text)
        s.Names.GradeListBuffer = groupLists[speciesGroup].Text;
    SplitGradeNameList(s.Names, defaults, s.Names.ScratchNames);
}

void WriteStandIdentity(const ModuleState& s, const char* left, const char* right, int first) {
    Txt(left, first, s.SampleWord);
    Txt(right, first, s.StandHeader.TractName);
    vv::SetSamplingValue(s, left, first + 1);
    Txt(right, first + 1, s.StandHeader.StandName);
    Int(left, first + 2, static_cast<int>(s.StandPlotCount));
    Txt(right, first + 2, s.Location);
    Num(left, first + 3, s.StandArea);
    Txt(right, first + 3, s.StandHeader.CruiseDate);
}

void WriteRunIdentity(const ModuleState& s, const char* left, const char* right, int first) {
    Int(left, first, s.InitializeCount);
    Txt(right, first, s.Options.ReportTitle);
    Num(left, first + 1, s.RunPlotTotal);
    Txt(right, first + 1, s.Options.ReportLocation);
    Num(left, first + 2, s.TotalTractArea);
    Txt(right, first + 2, s.HeaderDateText);
}

int FirstSpecies(const ModuleState& s, int group) { return vv::FirstSpeciesOfGroup(s, group); }

int GroupCount(const ModuleState& s) { return vv::PrimaryGroupCount(s); }

std::string GroupName(const ModuleState& s, int group) { return vv::PrimaryGroupName(s, group); }

std::string StandBaseName(const ModuleState& s) {
    std::string name = s.StandHeader.StandName;
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

bool Cords(const ModuleState& s) { return s.Options.WeightUnit == 1; }

}  // namespace qx::ls
