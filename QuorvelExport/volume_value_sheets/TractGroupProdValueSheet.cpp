// Worksheet 8, the tract's trees, weights, board feet and dollars by report
// group and product, from the tract records after the roll-up.
#include "QuorvelExport/volume_value_sheets/Blocks.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"

namespace qx {

void PrepareTractGroupProdValueSheet(ModuleState&) { vv::PrepareSheet(vv::kTractGroupProdValue); }

int WriteTractGroupProdValueHeader(ModuleState& s, int row) {
    return vv::WriteSheetHeader(s, vv::kTractGroupProdValue, row);
}

int WriteTractGroupProdValueCaption(int row, const std::string& caption) {
    return vv::WriteSheetCaption(vv::kTractGroupProdValue, row, caption);
}

int WriteTractGroupProdValueSheet(ModuleState& s) {
    return vv::RunSheetPass(s, vv::kTractGroupProdValue, [&](int row) {
        return vv::WriteGroupProdValueBody(s, {vv::kTractGroupProdValue, 500}, vv::TractGroupRecords(s), row);
    });
}

}  // namespace qx
