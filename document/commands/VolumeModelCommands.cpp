#include "document/commands/VolumeModelCommands.h"

#include <array>
#include <utility>
#include <vector>

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/GrowthDialogs.h"
#include "document/commands/dialogs/VolumeDialogs.h"
#include "document/model/QuorvelDoc.h"

void EditDefectTablesByGroup(CQuorvelDoc& doc) {
    const auto& factory = VolumeDialogs().CVolumeDefectEditMgr;
    if (!factory) return;
    // The manager and its table editor work on copies of the tables: the
    // manager's OK puts them in place, its Cancel drops every edit made
    // through it and leaves the document as it was.
    std::vector<std::uint16_t> defaultTable = doc.BySpeciesGroupList;
    std::array<std::vector<std::uint16_t>, kGroupCapacity> groupTables = doc.GroupWordLists;
    std::unique_ptr<IVolumeDefectEditMgr> manager = factory();
    manager->groupNames = doc.GroupNames.data();
    manager->defaultTable = &defaultTable;
    manager->groupTables = groupTables.data();
    manager->options = doc.DefectOptions;
    if (manager->DoModal() != static_cast<int>(IDOK)) return;
    doc.DefectOptions = manager->options;
    doc.BySpeciesGroupList = std::move(defaultTable);
    doc.GroupWordLists = std::move(groupTables);
    doc.SetModifiedFlag();
}

void EditVolumeCalcSettings(CQuorvelDoc& doc) {
    const auto& factory = VolumeDialogs().CVolumeCalcSettings;
    if (!factory) return;
    std::unique_ptr<IVolumeCalcSettings> dialog = factory();
    dialog->southernDoyle = doc.SouthernDoyle;
    dialog->boltLength = doc.CubicBoltLength;
    dialog->cubicFormula = doc.CubicVolumeRule;
    dialog->boardFootRule = doc.BoardFootRule;
    dialog->scribnerApproximation = doc.ScribnerApproximation;
    if (dialog->DoModal() != static_cast<int>(IDOK)) return;
    doc.SouthernDoyle = static_cast<std::uint16_t>(dialog->southernDoyle);
    doc.CubicBoltLength = dialog->boltLength;
    doc.CubicVolumeRule = static_cast<std::int16_t>(dialog->cubicFormula);
    doc.BoardFootRule = static_cast<std::int16_t>(dialog->boardFootRule);
    doc.ScribnerApproximation = static_cast<std::int16_t>(dialog->scribnerApproximation);
    doc.SetModifiedFlag();
}

void EditHeightCalcOptions(CQuorvelDoc& doc) {
    const auto& factory = GrowthDialogs().CHeightCalcOptions;
    if (!factory) return;
    std::unique_ptr<IHeightCalcOptions> dialog = factory();
    dialog->defaultHm = doc.MissingHeightProcedure;
    dialog->defaultAdjustment = doc.MerchHeightAdjustment;
    dialog->hmProcedures = doc.GroupMissingHeightProcedure.data();
    dialog->adjustments = doc.GroupMerchHeightAdjustment.data();
    dialog->groupNames = doc.GroupNames.data();
    if (dialog->DoModal() != static_cast<int>(IDOK)) return;
    // A default without a choice keeps the stored one.
    if (dialog->defaultHm >= 0) doc.MissingHeightProcedure = static_cast<std::uint8_t>(dialog->defaultHm);
    if (dialog->defaultAdjustment >= 0)
        doc.MerchHeightAdjustment = static_cast<std::uint8_t>(dialog->defaultAdjustment);
    doc.SetModifiedFlag();
}
