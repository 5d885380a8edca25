// The statistics, grade and list sheets in the orders the run start and ends call them.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"

#include "platform/LargeBlocks.h"
#include "platform/XlsxWorkbook.h"

namespace qx {

namespace {

bool Selected(const ModuleState& s, int sheet) { return s.SheetSelected[sheet] == 1; }

void StoreRow(ModuleState& s, int sheet, int (*write)(ModuleState&, int)) {
    if (Selected(s, sheet)) s.NextRow[sheet] = write(s, s.NextRow[sheet]);
}

}  // namespace

void PrepareListStatSheets(ModuleState& s) {
    static const std::pair<int, void (*)(ModuleState&)> kOrder[] = {
        {13, PrepareStandStatsSheet},     {3, PrepareStandLogDistributionSheet}, {4, PrepareTractLogDistributionSheet},
        {14, PrepareTractStatsSheet},     {9, PrepareStandGradeSheet},           {10, PrepareTractGradeSheet},
        {27, PrepareStandRowGradeSheet},  {28, PrepareTractRowGradeSheet},       {11, PrepareStandGradeValueSheet},
        {12, PrepareTractGradeValueSheet}};
    for (const auto& [sheet, prepare] : kOrder)
        if (Selected(s, sheet)) prepare(s);
    // The list sheets fill from row 2, below their headings.
    for (int sheet : {15, 16, 17, 40}) s.NextRow[sheet] = 2;
    s.TreeSumSheetRow = 1;
    using Header = int (*)(ModuleState&, int);
    for (auto [sheet, header] : {std::pair<int, Header>{2, WriteCruiseInfoHeader}, {41, WriteBiomassStatsHeader}}) {
        if (!Selected(s, sheet)) continue;
        ExcelActivateWorksheet(static_cast<short>(sheet));
        ExcelClearRange("A12", "O27");
        s.NextRow[sheet] = header(s, s.NextRow[sheet]);
    }
}

void WriteStandListStatSheetsFirst(ModuleState& s) {
    StoreRow(s, 3, WriteStandLogDistributionSheet);
    if (Selected(s, 2)) s.NextRow[2] = WriteStandCruiseInfoBlock(s, s.NextRow[2], s.FileIndex);
    if (Selected(s, 41)) s.NextRow[41] = WriteStandBiomassStatsBlock(s, s.NextRow[41], s.FileIndex);
    StoreRow(s, 13, WriteStandStatsSheet);
}

void WriteStandListStatSheetsLast(ModuleState& s, StandTreeListsInProgress* lists) {
    StoreRow(s, 9, WriteStandGradeSheet);
    StoreRow(s, 27, WriteStandRowGradeSheet);
    StoreRow(s, 11, WriteStandGradeValueSheet);
    StoreRow(s, 16, WriteStandListerSheet);
    if (s.PivotBuffer) StoreRow(s, 17, WritePivotTableDataSheet);
    if (lists != nullptr && lists->Begun()) {
        lists->Put(s);
    } else if (Selected(s, 15) && Selected(s, 40)) {
        WriteStandTreeLists(s, s.NextRow[15], s.NextRow[40]);
    } else if (Selected(s, 15)) {
        WriteTreeSumCsvPath(s);
        s.NextRow[15] = WriteTreeSumCsv(s, s.NextRow[15], 0);
    } else if (Selected(s, 40)) {
        WriteTreeBiomassCsvPath(s);
        s.NextRow[40] = WriteStandTreeBiomassRows(s, s.NextRow[40]);
    }
    // Blocks made ready for the lists and not taken are not kept past the stand.
    DropReadyLargeBlocks();
}

void WriteTractListStatSheetsFirst(ModuleState& s) {
    if (Selected(s, 2)) {
        WriteTractInfoAndStatsStandCount(s);
        s.NextRow[2] = WriteTractInfoAndStatsSummary(s, s.NextRow[2]);
    }
    if (Selected(s, 41)) {
        WriteTractBiomassStatsStandCount(s);
        s.NextRow[41] = WriteTractBiomassStatsSummary(s, s.NextRow[41]);
    }
    StoreRow(s, 14, WriteTractStatsSheet);
    if (Selected(s, 4)) s.NextRow[4] = WriteTractLogDistributionSheet(s);
}

void WriteTractListStatSheetsLast(ModuleState& s) {
    StoreRow(s, 10, WriteTractGradeSheet);
    StoreRow(s, 12, WriteTractGradeValueSheet);
    StoreRow(s, 28, WriteTractRowGradeSheet);
    if (Selected(s, 15)) {
        s.NextRow[15] = WriteTreeSumCsv(s, s.NextRow[15], 1);
        LeaveOutLostList(s, 15);
    }
    if (Selected(s, 40)) {
        s.NextRow[40] = FinishTreeBiomassCsv(s, s.NextRow[40], 1);
        LeaveOutLostList(s, 40);
    }
}

}  // namespace qx
