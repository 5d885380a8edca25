// The volume and value sheets in the orders the run start and ends call them.
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"

namespace qx {

namespace {

bool Selected(const ModuleState& s, int sheet) { return s.SheetSelected[sheet] == 1; }

}  // namespace

void PrepareVolumeValueSheets(ModuleState& s) {
    static const std::pair<int, void (*)(ModuleState&)> kOrder[] = {
        {5, PrepareStandGroupProdDbhSheet},        {18, PrepareStandClassGroupProdDbhSheet},
        {6, PrepareTractGroupProdDbhSheet},        {19, PrepareTractClassGroupProdDbhSheet},
        {8, PrepareTractGroupProdValueSheet},      {21, PrepareTractClassGroupProdValueSheet},
        {7, PrepareStandGroupProdValueSheet},      {20, PrepareStandClassGroupProdValueSheet},
        {22, PrepareStandClassGroupProdSheet}};
    for (const auto& [sheet, prepare] : kOrder)
        if (Selected(s, sheet)) prepare(s);
}

namespace {

void RunPasses(ModuleState& s, std::initializer_list<std::pair<int, int (*)(ModuleState&)>> order) {
    for (const auto& [sheet, pass] : order)
        if (Selected(s, sheet)) s.NextRow[sheet] = pass(s);
}

}  // namespace

void WriteStandVolumeValueSheets(ModuleState& s) {
    RunPasses(s, {{5, WriteStandGroupProdDbhSheet},
                  {18, WriteStandClassGroupProdDbhSheet},
                  {7, WriteStandGroupProdValueSheet},
                  {20, WriteStandClassGroupProdValueSheet},
                  {22, WriteStandClassGroupProdSheet}});
}

void WriteTractVolumeValueSheets(ModuleState& s) {
    RunPasses(s, {{6, WriteTractGroupProdDbhSheet},
                  {19, WriteTractClassGroupProdDbhSheet},
                  {8, WriteTractGroupProdValueSheet},
                  {21, WriteTractClassGroupProdValueSheet},
                  {23, WriteTractClassGroupProdSheet}});
}

}  // namespace qx
