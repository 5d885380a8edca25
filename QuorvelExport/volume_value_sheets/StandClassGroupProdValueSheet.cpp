// Worksheet 20, the stand's value summary class by class of the dual
// grouping: each class's species groups, the class's total, and last the
// grand total of all classes.
#include "QuorvelExport/volume_value_sheets/Blocks.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"

namespace qx::vv {

// The body of worksheets 20 and 21 over the group and class records.
int WriteClassGroupProdValueBody(ModuleState& s, const ValueSheet& sheet, const SummaryArray& groups,
                                 const SummaryArray& classes, int row) {
    return WalkClasses(s, groups, classes, row, [&](const ClassEntry& e, int at) {
        static const char* const kTotals[] = {"Group Total", "Class Total", "Grand Total"};
        return WriteValueEntry(s, sheet, e.record, at, e.caption, e.labels, kTotals[static_cast<int>(e.kind)],
                               e.kind != EntryKind::Group);
    });
}

}  // namespace qx::vv

namespace qx {

void PrepareStandClassGroupProdValueSheet(ModuleState&) { vv::PrepareSheet(vv::kStandClassGroupProdValue); }

int WriteStandClassGroupProdValueHeader(ModuleState& s, int row) {
    return vv::WriteSheetHeader(s, vv::kStandClassGroupProdValue, row);
}

int WriteStandClassGroupProdValueCaption(int row, const std::string& caption) {
    return vv::WriteSheetCaption(vv::kStandClassGroupProdValue, row, caption);
}

int WriteStandClassGroupProdValueSheet(ModuleState& s) {
    return vv::RunSheetPass(s, vv::kStandClassGroupProdValue, [&](int row) {
        return vv::WriteClassGroupProdValueBody(s, {vv::kStandClassGroupProdValue, 400}, vv::StandGroupRecords(s),
                                                vv::StandClassRecords(s), row);
    });
}

}  // namespace qx
