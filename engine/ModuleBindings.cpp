#include "engine/ModuleBindings.h"

#include "engine/CruiseCalc.h"
#include "platform/ModuleLoader.h"

#include <type_traits>

CustomProcedureModuleBinding CustomProcedureModule;
GrowthProcedureModuleBinding GrowthProcedureModule;
CustomErrorModuleBinding CustomErrorModule;
CustomDialogModuleBinding CustomDialogModule;

// The computation object keeps its own copies of the entries it calls.
static_assert(std::is_same_v<decltype(CCruiseCalc::CustomProcedureIdEntry), CustomProcedureIdEntry>);
static_assert(std::is_same_v<decltype(CCruiseCalc::CustomProcedureEntry), CustomProcedureEntry>);
static_assert(std::is_same_v<decltype(CCruiseCalc::CustomProcedureHTEntry), CustomProcedureHeightEntry>);
static_assert(std::is_same_v<decltype(CCruiseCalc::GrowthProcedureEntry), CustomProcedureEntry>);

namespace {

template <typename T>
T Entry(void* module, const char* name) {
    return reinterpret_cast<T>(GetModuleEntry(module, name));
}

template <typename Binding>
void Unbind(Binding& binding) {
    FreeModule(binding.Module);
    binding = Binding{};
}

// Loads the module of a binding already cleared; false when it cannot be loaded.
template <typename Binding>
bool Load(Binding& binding, const std::string& moduleName) {
    if (moduleName.empty()) return false;
    binding.Module = LoadModuleByName(moduleName);
    return binding.Module != nullptr;
}

// The error-check and dialog modules are of use only with both entries:
// without them the module is freed at once.
template <typename Binding, typename Setup, typename Run>
int BindSetupRunPair(Binding& binding, const std::string& moduleName, Setup Binding::*setup, const char* setupName,
                     Run Binding::*run, const char* runName) {
    Unbind(binding);
    if (!Load(binding, moduleName)) return 0;
    binding.*setup = Entry<Setup>(binding.Module, setupName);
    binding.*run = Entry<Run>(binding.Module, runName);
    if (binding.*setup && binding.*run) return 1;
    Unbind(binding);
    return 0;
}

// The procedure pair of the custom procedure and growth-and-yield modules;
// an incomplete pair is cleared but the module stays loaded.
template <typename Binding>
int ResolveProcedurePair(Binding& binding) {
    binding.QVCustomProcedure = Entry<CustomProcedureEntry>(binding.Module, "QVCustomProcedure");
    binding.QVCustomProcedureID = Entry<CustomProcedureIdEntry>(binding.Module, "QVCustomProcedureID");
    if (binding.QVCustomProcedure && binding.QVCustomProcedureID) return 1;
    binding.QVCustomProcedure = nullptr;
    binding.QVCustomProcedureID = nullptr;
    return 0;
}

}  // namespace

int BindCustomProcedureModule(const std::string& moduleName) {
    Unbind(CustomProcedureModule);
    if (!Load(CustomProcedureModule, moduleName)) return 0;
    CustomProcedureModule.QVCustomProcedureHT =
        Entry<CustomProcedureHeightEntry>(CustomProcedureModule.Module, "QVCustomProcedureHT");
    return ResolveProcedurePair(CustomProcedureModule);
}

int BindGrowthProcedureModule(const std::string& moduleName) {
    Unbind(GrowthProcedureModule);
    if (!Load(GrowthProcedureModule, moduleName)) return 0;
    return ResolveProcedurePair(GrowthProcedureModule);
}

int BindCustomErrorModule(const std::string& moduleName) {
    return BindSetupRunPair(CustomErrorModule, moduleName, &CustomErrorModuleBinding::QVCustomErrorProcedureSetup,
                            "QVCustomErrorProcedureSetup", &CustomErrorModuleBinding::QVCustomErrorProcedureRun,
                            "QVCustomErrorProcedureRun");
}

int BindCustomDialogModule(const std::string& moduleName) {
    return BindSetupRunPair(CustomDialogModule, moduleName, &CustomDialogModuleBinding::QVCustomDialogProcedureSetup,
                            "QVCustomDialogProcedureSetup", &CustomDialogModuleBinding::QVCustomDialogProcedureRun,
                            "QVCustomDialogProcedureRun");
}

void UnbindGrowthAndCustomProcedureModules() {
    Unbind(GrowthProcedureModule);
    Unbind(CustomProcedureModule);
}

void UnbindErrorAndDialogModules() {
    Unbind(CustomErrorModule);
    Unbind(CustomDialogModule);
}

void HandBoundModuleEntries(CCruiseCalc& calc) {
    calc.CustomProcedureIdEntry = CustomProcedureModule.QVCustomProcedureID;
    calc.CustomProcedureEntry = CustomProcedureModule.QVCustomProcedure;
    calc.CustomProcedureHTEntry = CustomProcedureModule.QVCustomProcedureHT;
    calc.GrowthProcedureEntry = GrowthProcedureModule.QVCustomProcedure;
}
