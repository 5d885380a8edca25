#include "document/commands/CombinedRunSelections.h"

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/model/QuorvelDoc.h"

namespace {

constexpr std::size_t kRows = 200;

}  // namespace

std::vector<std::string> CombinedSelectionRowLabels(const CQuorvelDoc& doc, int kind) {
    std::vector<std::string> labels(kRows);
    for (std::size_t r = 0; r < kRows; ++r) {
        if (kind == 0) {
            labels[r] = r < doc.GroupNames.size() ? doc.GroupNames[r] : std::string();
            continue;
        }
        if (r >= doc.SpeciesCodes.size()) continue;
        std::string code = doc.SpeciesCodes[r];
        if (code.empty()) code = "~~~~~";
        if (code.size() < 5) code.append(5 - code.size(), ' ');
        labels[r] = code + " - " + doc.SpeciesLongNames[r];
    }
    return labels;
}

int EditCombinedRunSelections(CQuorvelDoc& doc, int kind, int editOnly, int locked) {
    auto& factory = OptionDialogs().CCombineReportEdit;
    if (!factory) return 0;
    const bool species = kind == 1;
    std::unique_ptr<ICombineReportEdit> dialog = factory();
    ICombineReportEdit& d = *dialog;
    d.kind = species ? 1 : 0;
    d.editOnly = editOnly;
    d.locked = locked;
    d.titles = species ? &doc.SpeciesRunNames : &doc.GroupRunNames;
    d.masks = species ? &doc.SpeciesRunSelections : &doc.GroupRunSelections;
    d.rowLabels = CombinedSelectionRowLabels(doc, d.kind);
    const int result = d.DoModal();
    // Titles and ticks go into the document as they are applied, so a
    // cancelled dialog can still have changed it.
    if (d.applied != 0) doc.SetModifiedFlag();
    if (result != static_cast<int>(IDOK)) return result;
    doc.SetModifiedFlag();
    if (editOnly == 0) {
        doc.CombineGroupsRun = 1;
        doc.CombineSelectedGroups = species ? 0 : 1;
        doc.CombineSelectedSpecies = species ? 1 : 0;
        doc.CombinedRunIndex = d.selection;
    }
    return result;
}
