// "Edit Stratum Land Area" and the stratum record edits its dialog makes.
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/commands/dialogs/PlotDialogs.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StratumRecordEdits.h"

int FindStratumRecord(CQuorvelDoc& doc, const std::string& name) {
    for (std::uint32_t r = 0; r < doc.StratumRecordCount; ++r) {
        if (doc.ReadStratumRecord(r, 1) != 1) continue;
        std::string recorded = doc.StratumId;
        NormalizeCodeCase(doc.StratumIdCase, recorded, 1);
        if (recorded == name) return static_cast<int>(r);
    }
    return -1;
}

bool DeleteStratumRecord(CQuorvelDoc& doc, std::uint32_t index) {
    if (index >= doc.StratumRecordCount) return false;
    for (std::uint32_t r = index + 1; r < doc.StratumRecordCount; ++r) {
        if (doc.ReadStratumRecord(r, 0) != 1 || doc.WriteStratumRecord(r - 1, 0) != 1) return false;
    }
    --doc.StratumRecordCount;
    return true;
}

int EditStratumLandArea(CQuorvelDoc& doc) {
    auto& factory = PlotDialogs().CStratumAcres;
    if (!factory) return 0;
    std::unique_ptr<IStratumAcres> dialog = factory();
    int applied = 0;
    for (;;) {
        dialog->document = &doc;
        if (dialog->DoModal() != static_cast<int>(IDOK)) break;
        doc.SetModifiedFlag();
        ++applied;
    }
    return applied;
}
