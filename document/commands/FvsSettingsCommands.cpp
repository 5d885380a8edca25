// The growth-simulator (FVS) settings commands of the document.
#include <algorithm>
#include <utility>

#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/commands/dialogs/GrowthDialogs.h"
#include "document/model/QuorvelDoc.h"

namespace {

std::vector<std::string> SpeciesCodeList(const CQuorvelDoc& doc) {
    return std::vector<std::string>(doc.SpeciesCodes.begin(), doc.SpeciesCodes.end());
}

// Runs the parameters dialog on a copy of record, which its sub-dialogs
// edit too; OK puts the copy in place (true), Cancel drops it.
bool EditFvsRecord(CQuorvelDoc& doc, FvsGySettings& record) {
    auto& make = GrowthDialogs().CFVS_Input;
    if (!make) return false;
    FvsGySettings work = record;
    auto dialog = make();
    dialog->record = &work;
    dialog->speciesCodes = SpeciesCodeList(doc);
    if (dialog->DoModal() != static_cast<int>(IDOK)) return false;
    record = std::move(work);
    return true;
}

}  // namespace

void CQuorvelDoc::OnFvsStandInfoEdit() {
    if (EditFvsRecord(*this, FvsSettings)) SetModifiedFlag(true);
}

void CQuorvelDoc::OnFvsByStratumInfoEditor() {
    auto& make = GrowthDialogs().CStratumSelect;
    if (!make) return;
    auto select = make();
    select->names = StratumNames;
    select->selected = 0;
    if (select->DoModal() != static_cast<int>(IDOK)) return;
    if (select->selected < 0 || static_cast<std::size_t>(select->selected) >= StratumNames.size()) return;
    const std::string name = StratumNames[static_cast<std::size_t>(select->selected)];
    // A stratum edited for the first time starts from the document's settings.
    int found = -1;
    for (std::size_t i = 0; i < FvsStrata.size() && found < 0; ++i)
        if (EqualsNoCase(TrimWhiteSpace(FvsStrata[i].stratumName), TrimWhiteSpace(name))) found = static_cast<int>(i);
    FvsGyStratumData work;
    if (found >= 0) {
        work = FvsStrata[static_cast<std::size_t>(found)];
    } else {
        work.stratumName = name;
        work.settings = FvsSettings;
    }
    if (!EditFvsRecord(*this, work.settings)) return;
    if (found >= 0)
        FvsStrata[static_cast<std::size_t>(found)] = work;
    else
        FvsStrata.push_back(work);
    SetModifiedFlag(true);
}

void CQuorvelDoc::OnPurgeStratumFvsSettings() {
    if (QuietMessageBox("All FVS stratum settings not found in the sstratum list will be PERMANENTLY deleted. Continue?",
                        MB_YESNO) == IDNO)
        return;
    const auto gone = [&](const FvsGyStratumData& s) {
        return std::none_of(StratumNames.begin(), StratumNames.end(), [&](const std::string& n) {
            return EqualsNoCase(TrimWhiteSpace(n), TrimWhiteSpace(s.stratumName)) != 0;
        });
    };
    const std::size_t before = FvsStrata.size();
    FvsStrata.erase(std::remove_if(FvsStrata.begin(), FvsStrata.end(), gone), FvsStrata.end());
    if (FvsStrata.size() != before) SetModifiedFlag(true);
}
