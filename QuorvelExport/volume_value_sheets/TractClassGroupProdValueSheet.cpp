// Worksheet 21, the tract's value summary class by class of the dual grouping.
#include "QuorvelExport/volume_value_sheets/Blocks.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"

namespace qx {

void PrepareTractClassGroupProdValueSheet(ModuleState&) { vv::PrepareSheet(vv::kTractClassGroupProdValue); }

int WriteTractClassGroupProdValueHeader(ModuleState& s, int row) {
    return vv::WriteSheetHeader(s, vv::kTractClassGroupProdValue, row);
}

int WriteTractClassGroupProdValueCaption(int row, const std::string& caption) {
    return vv::WriteSheetCaption(vv::kTractClassGroupProdValue, row, caption);
}

int WriteTractClassGroupProdValueSheet(ModuleState& s) {
    return vv::RunSheetPass(s, vv::kTractClassGroupProdValue, [&](int row) {
        return vv::WriteClassGroupProdValueBody(s, {vv::kTractClassGroupProdValue, 500}, vv::TractGroupRecords(s),
                                                vv::TractClassRecords(s), row);
    });
}

}  // namespace qx
