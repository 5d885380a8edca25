// Worksheet 19, the tract table class by class of the dual grouping.
#include "QuorvelExport/volume_value_sheets/Blocks.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"

namespace qx {

void PrepareTractClassGroupProdDbhSheet(ModuleState&) { vv::PrepareSheet(vv::kTractClassGroupProdDbh); }

int WriteTractClassGroupProdDbhHeader(ModuleState& s, int row) {
    return vv::WriteSheetHeader(s, vv::kTractClassGroupProdDbh, row);
}

int WriteTractClassGroupProdDbhCaption(int row, const std::string& caption) {
    return vv::WriteSheetCaption(vv::kTractClassGroupProdDbh, row, caption);
}

int WriteTractClassGroupProdDbhSheet(ModuleState& s) {
    return vv::RunSheetPass(s, vv::kTractClassGroupProdDbh, [&](int row) {
        return vv::WriteClassGroupProdDbhBody(s, vv::kTractClassDbhSheet, vv::TractGroupRecords(s),
                                              vv::TractClassRecords(s), row);
    });
}

}  // namespace qx
