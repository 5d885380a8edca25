// Worksheet 6, the tract's stand table by report group, tree category and
// dbh class, from the tract records after the roll-up.
#include "QuorvelExport/volume_value_sheets/Blocks.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"

namespace qx {

void PrepareTractGroupProdDbhSheet(ModuleState&) { vv::PrepareSheet(vv::kTractGroupProdDbh); }

int WriteTractGroupProdDbhHeader(ModuleState& s, int row) { return vv::WriteSheetHeader(s, vv::kTractGroupProdDbh, row); }

int WriteTractGroupProdDbhCaption(int row, const std::string& caption) {
    return vv::WriteSheetCaption(vv::kTractGroupProdDbh, row, caption);
}

int WriteTractGroupProdDbhSheet(ModuleState& s) {
    return vv::RunSheetPass(s, vv::kTractGroupProdDbh, [&](int row) {
        return vv::WriteGroupProdDbhBody(s, vv::kTractDbhSheet, vv::TractGroupRecords(s), row);
    });
}

}  // namespace qx
