// Worksheet 18, the stand table class by class of the dual grouping: each
// class's species groups by tree category and dbh class, the class's totals,
// and last the grand totals.
#include "QuorvelExport/volume_value_sheets/Blocks.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"

namespace qx::vv {

int WriteClassGroupProdDbhBody(ModuleState& s, const DbhSheet& sheet, const SummaryArray& groups,
                               const SummaryArray& classes, int row) {
    return WalkClasses(s, groups, classes, row, [&](const ClassEntry& e, int at) {
        static const char* const kLevels[] = {"Group", "Class", "Grand"};
        return WriteDbhEntry(s, sheet, e.record, at, e.caption, e.labels, kLevels[static_cast<int>(e.kind)],
                             e.kind != EntryKind::Group, false);
    });
}

}  // namespace qx::vv

namespace qx {

void PrepareStandClassGroupProdDbhSheet(ModuleState&) { vv::PrepareSheet(vv::kStandClassGroupProdDbh); }

int WriteStandClassGroupProdDbhHeader(ModuleState& s, int row) {
    return vv::WriteSheetHeader(s, vv::kStandClassGroupProdDbh, row);
}

int WriteStandClassGroupProdDbhCaption(int row, const std::string& caption) {
    return vv::WriteSheetCaption(vv::kStandClassGroupProdDbh, row, caption);
}

int WriteStandClassGroupProdDbhSheet(ModuleState& s) {
    return vv::RunSheetPass(s, vv::kStandClassGroupProdDbh, [&](int row) {
        return vv::WriteClassGroupProdDbhBody(s, vv::kStandClassDbhSheet, vv::StandGroupRecords(s),
                                              vv::StandClassRecords(s), row);
    });
}

}  // namespace qx
