// The group and species editors: group merchandising and prices, grade
// parameters, the group name list and the species code table with its
// function association.
#include <cmath>
#include <cstdio>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/BuiltinFunctions.h"
#include "document/commands/dialogs/ProductDialogs.h"
#include "document/model/FunctionListPositions.h"
#include "document/model/GroupMerchDataSet.h"
#include "document/model/MainFrameLink.h"
#include "document/stores/ProfileStore.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "platform/SettingsStore.h"

namespace {

constexpr int kIdOk = static_cast<int>(IDOK);
constexpr const char* kQuickGradeDefault = "0~0~0~000~00~0~0~0~0~";

// An empty group name is given back as "Group n", n counted from 1.
std::string GroupNameOrDefault(const std::string& name, std::size_t group) {
    if (!name.empty()) return name;
    char text[32];
    std::snprintf(text, sizeof text, "Group %d", static_cast<int>(group) + 1);
    return text;
}

void CopyGroupNamesBack(const std::array<std::string, kGroupCapacity>& names, CQuorvelDoc& doc) {
    for (std::size_t g = 0; g < kGroupCapacity; ++g) doc.GroupNames[g] = GroupNameOrDefault(names[g], g);
}

// Species codes never hold the characters the cruise files use as separators.
void RemoveSpeciesCodeSeparators(std::string& code) {
    std::erase_if(code, [](char c) { return c == ' ' || c == ',' || c == '|' || c == '/' || c == '*' || c == '+'; });
}

std::string QuickGradeText() {
    if (MainFrameSettings != nullptr) return MainFrameSettings->QuickGrade;
    return CSettingsStore::ForRunMode(RunMode).GetString("Options", "QuickGrade", kQuickGradeDefault);
}

void WriteQuickGradeText(const std::string& text) {
    if (MainFrameSettings != nullptr) MainFrameSettings->QuickGrade = text;
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    store.WriteString("Options", "QuickGrade", text);
}

bool FlagCharacter(const std::string& text, std::size_t index) { return index < text.size() && text[index] == '1'; }

void SetFlagCharacter(std::string& text, std::size_t index, int on) {
    if (text.size() <= index) text.resize(index + 1, '0');
    text[index] = on ? '1' : '0';
}

}  // namespace

int CQuorvelDoc::EditGroupMerchSpecs() {
    auto& factory = ProductDialogs().CGroupCodeSS;
    if (!factory) return 0;
    std::unique_ptr<IGroupCodeSS> editor = factory();
    editor->document = this;
    editor->keepSeparateGradePricesByProduct = OutputOption3;
    for (std::size_t g = 0; g < kGroupCapacity; ++g) editor->groupNames[g] = GroupNames[g];
    CopyGroupMerchToEditor(*this, *editor->data, true);
    const bool wasModified = IsModified();
    const int result = editor->DoModal();
    if (result != kIdOk) {
        // The sub-editors commit into the copy on their own OK; the group
        // editor's Cancel drops the copy with all of it.
        SetModifiedFlag(wasModified);
        return result;
    }
    SetModifiedFlag();
    CopyGroupNamesBack(editor->groupNames, *this);
    CopyGroupMerchFromEditor(*editor->data, *this, true);
    return result;
}

int CQuorvelDoc::EditGradeParameters() {
    auto& factory = ProductDialogs().CGradeOptions;
    if (!factory) return 0;
    std::unique_ptr<IGradeOptions> dialog = factory();
    std::string quickGrade = QuickGradeText();
    dialog->defaultSegmentType = DefaultSegmentGrade;
    dialog->defaultStopperHeight = DefaultSegmentFormat;
    dialog->gradeReportsByProduct = OutputOption4;
    dialog->keepSeparateGradePricesByProduct = OutputOption3;
    dialog->printUnitAreaGradeReport = PrintUnitAreaGradeReport;
    dialog->printTotalTractGradeReport = PrintTotalTractGradeReport;
    dialog->gradeReportsByProductAndDbh = VolumeWord1;
    dialog->gradeReportsByDbh = VolumeWord2;
    dialog->useQuickGrade = FlagCharacter(quickGrade, 0) ? 1 : 0;
    dialog->autoGrade = FlagCharacter(quickGrade, 2) ? 1 : 0;
    dialog->quickGradeLengthEnglish = static_cast<int>(DefaultLogLengthFeet);
    dialog->quickGradeLengthMetric = static_cast<int>(DefaultLogLengthDecimetres);
    dialog->noPlots = PlotCount == 0 ? 1 : 0;
    dialog->defaultOptions = 0;
    const int result = dialog->DoModal();
    if (result == kIdOk) {
        DefaultSegmentGrade = static_cast<std::int16_t>(dialog->defaultSegmentType);
        DefaultSegmentFormat = static_cast<std::int16_t>(dialog->defaultStopperHeight);
        OutputOption4 = static_cast<std::int16_t>(dialog->gradeReportsByProduct);
        OutputOption3 = static_cast<std::int16_t>(dialog->keepSeparateGradePricesByProduct);
        PrintUnitAreaGradeReport = static_cast<std::uint16_t>(dialog->printUnitAreaGradeReport);
        PrintTotalTractGradeReport = static_cast<std::uint16_t>(dialog->printTotalTractGradeReport);
        VolumeWord1 = static_cast<std::int16_t>(dialog->gradeReportsByProductAndDbh);
        VolumeWord2 = static_cast<std::int16_t>(dialog->gradeReportsByDbh);
        DefaultLogLengthFeet = static_cast<float>(dialog->quickGradeLengthEnglish);
        DefaultLogLengthDecimetres = static_cast<float>(dialog->quickGradeLengthMetric);
        // The segment-string conversions read the default log length from these.
        QuickGradeLogLengthFeet = DefaultLogLengthFeet;
        QuickGradeLogLengthDecimetres = DefaultLogLengthDecimetres;
        SetFlagCharacter(quickGrade, 0, dialog->useQuickGrade);
        SetFlagCharacter(quickGrade, 2, dialog->autoGrade);
        WriteQuickGradeText(quickGrade);
        SetModifiedFlag();
    }
    return result;
}

int CQuorvelDoc::EditSpeciesGroups() {
    auto& factory = ProductDialogs().CGroupNamesSS;
    if (!factory) return 0;
    std::unique_ptr<IGroupNamesSS> editor = factory();
    const std::array<std::array<std::int16_t, kGroupCapacity>*, IGroupNamesSS::kGroupings> assignments = {
        &GroupingOfGroupA, &GroupingOfGroupB, &GroupingOfGroupC, &GroupingOfGroupD, &GroupingOfGroupE};
    const std::array<std::array<std::string, kGroupingNameCapacity>*, IGroupNamesSS::kGroupings> names = {
        &GroupingNamesA, &GroupingNamesB, &GroupingNamesC, &GroupingNamesD, &GroupingNamesE};
    for (std::size_t g = 0; g < kGroupCapacity; ++g) editor->groupNames[g] = GroupNames[g];
    for (std::size_t k = 0; k < IGroupNamesSS::kGroupings; ++k) {
        editor->assignments[k] = *assignments[k];
        editor->groupingNames[k] = *names[k];
    }
    editor->sizes = ComputeOptionWords;
    editor->titles = AllGroupsText;
    const int result = editor->DoModal();
    if (result != kIdOk) return result;
    SetModifiedFlag();
    CopyGroupNamesBack(editor->groupNames, *this);
    for (std::size_t k = 0; k < IGroupNamesSS::kGroupings; ++k) {
        *assignments[k] = editor->assignments[k];
        *names[k] = editor->groupingNames[k];
    }
    ComputeOptionWords = editor->sizes;
    AllGroupsText = editor->titles;
    return result;
}

int CQuorvelDoc::AssignSpeciesVolumeFunctions() {
    auto& factory = ProductDialogs().CSpcCodeSS;
    if (!factory) return 0;
    // Every assigned equation, table, ratio equation and tariff must be listed.
    RaiseStoreCountsToAssignments(*this);
    const FunctionListCounts counts = FunctionListCounts::Current(ImportedProfileCount);
    std::unique_ptr<ISpcCodeSS> editor = factory();
    editor->document = this;
    editor->keepSeparateGradePricesByProduct = OutputOption3;
    editor->minTopPulpwoodPieceLength = LengthSetting;
    editor->defaultPulpwoodInTops = DefaultPulpwoodInTopsOptions;
    for (std::size_t g = 0; g < kGroupCapacity; ++g) editor->groupNames[g] = GroupNames[g];
    CopyGroupMerchToEditor(*this, *editor->data, false);
    for (std::size_t s = 0; s < kSpeciesCodeCapacity; ++s) {
        // The cleaned code stays in the document whatever the editor's result.
        RemoveSpeciesCodeSeparators(SpeciesCodes[s]);
        editor->codes[s] = SpeciesCodes[s];
        editor->names[s] = SpeciesLongNames[s];
        editor->groupIndex[s] = SpeciesGroup[s];
        editor->value[s] = LocalModelValues[s];
        editor->volumeParams[0][s] = SpeciesVolumeParam1[s];
        editor->volumeParams[1][s] = SpeciesVolumeParam2[s];
        editor->volumeParams[2][s] = SpeciesVolumeParam3[s];
        for (std::size_t t = 0; t < kLocalModelTypeCount; ++t) editor->modelTypes[t][s] = LocalModelTypes[t][s];
        for (std::size_t i = 0; i < kLocalModelCoefficientCount; ++i)
            editor->coefficients[i][s] = LocalModelCoefficients[i][s];
        editor->primaryInvalidKind[s] = 0;
        editor->secondaryInvalidKind[s] = 0;
        editor->primaryPosition[s] = FunctionCodeToListIndex(SpeciesFunction[s], counts, &editor->primaryInvalidKind[s], 0);
        editor->secondaryPosition[s] = FunctionCodeToListIndex(
            static_cast<std::uint16_t>(SpeciesVolumeFunctions[s]), counts, &editor->secondaryInvalidKind[s], 1);
    }
    editor->functionNames = &FunctionNames;
    editor->importedProfileCount = ImportedProfileCount;
    const bool wasModified = IsModified();
    const int result = editor->DoModal();
    if (result != kIdOk) {
        // What the editor's group editor took goes with the editor's Cancel.
        SetModifiedFlag(wasModified);
        return result;
    }
    SetModifiedFlag();
    LengthSetting = editor->minTopPulpwoodPieceLength;
    DefaultPulpwoodInTopsOptions = editor->defaultPulpwoodInTops;
    for (std::size_t s = 0; s < kSpeciesCodeCapacity; ++s) {
        SpeciesCodes[s] = editor->codes[s];
        RemoveSpeciesCodeSeparators(SpeciesCodes[s]);
        LocalModelValues[s] = editor->value[s];
        SpeciesVolumeParam1[s] = editor->volumeParams[0][s];
        SpeciesVolumeParam2[s] = editor->volumeParams[1][s];
        SpeciesVolumeParam3[s] = editor->volumeParams[2][s];
        for (std::size_t t = 0; t < kLocalModelTypeCount; ++t) LocalModelTypes[t][s] = editor->modelTypes[t][s];
        for (std::size_t i = 0; i < kLocalModelCoefficientCount; ++i)
            LocalModelCoefficients[i][s] = editor->coefficients[i][s];
        SpeciesFunction[s] =
            static_cast<std::uint16_t>(ListIndexToFunctionCode(editor->primaryPosition[s], counts, 0));
        SpeciesVolumeFunctions[s] =
            static_cast<std::int16_t>(ListIndexToFunctionCode(editor->secondaryPosition[s], counts, 1));
        SpeciesGroup[s] = editor->groupIndex[s];
        SpeciesLongNames[s] = editor->names[s];
    }
    // The editor's own group editor commits with the editor's OK.
    for (std::size_t g = 0; g < kGroupCapacity; ++g) GroupNames[g] = editor->groupNames[g];
    CopyGroupMerchFromEditor(*editor->data, *this, false);
    return result;
}
