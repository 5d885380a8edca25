// Worksheet 23, the tract's trees, weights and board feet by class, species
// group and tree category. It has no preparation: the master's own content
// stays wherever the writer neither writes nor clears.
#include "QuorvelExport/volume_value_sheets/Blocks.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"

namespace qx {

int WriteTractClassGroupProdHeader(ModuleState& s, int row) {
    return vv::WriteSheetHeader(s, vv::kTractClassGroupProd, row);
}

int WriteTractClassGroupProdCaption(int row, const std::string& caption) {
    return vv::WriteSheetCaption(vv::kTractClassGroupProd, row, caption);
}

int WriteTractClassGroupProdSheet(ModuleState& s) {
    return vv::RunSheetPass(s, vv::kTractClassGroupProd, [&](int row) {
        return vv::WriteClassGroupProdBody(s, {vv::kTractClassGroupProd, 1700}, vv::TractGroupRecords(s),
                                           vv::TractClassRecords(s), row);
    });
}

}  // namespace qx
