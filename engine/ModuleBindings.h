#pragma once
// The optional procedure modules besides the stem-profile plug-in: the custom
// procedure module, the growth-and-yield procedure module, the custom
// error-check module and the custom dialog module. Each is bound by the file
// name its setting holds; the handles and entry addresses are program-wide
// and read by every caller, which tests an entry before calling it. A module
// that is missing, or lacks its required pair of entries, leaves its feature
// off without a message.
#include <cstdint>
#include <string>

class CCruiseCalc;

// The second text is the document root where the caller has one, else null.
using CustomProcedureIdEntry = int (*)(int id, int convention, const char* text, const char* secondText);
using CustomProcedureEntry = int (*)(int mode, int convention, void* request, void* reply);
using CustomProcedureHeightEntry = float (*)(int id, int convention, void* request);
// The setup record carries the dialog number in and the data size out.
using CustomDialogSetupEntry = int (*)(void* setupRecord);
// The run record carries the dialog number, the data length in and out, the
// buffer size and the result; the buffer holds the current data.
using CustomDialogRunEntry = int (*)(void* runRecord, void* buffer);
using CustomErrorEntry = int (*)();

// The custom procedure module: QVCustomProcedure and QVCustomProcedureID are
// bound together or not at all; QVCustomProcedureHT on its own keeps the
// module loaded for height solving.
struct CustomProcedureModuleBinding {
    void* Module = nullptr;
    CustomProcedureEntry QVCustomProcedure = nullptr;
    CustomProcedureIdEntry QVCustomProcedureID = nullptr;
    CustomProcedureHeightEntry QVCustomProcedureHT = nullptr;
};

// The growth-and-yield module: its QVCustomProcedure is called per tree and
// at the end of a stratum of a growth run; its QVCustomProcedureID is only
// required. The module stays loaded when the pair is incomplete.
struct GrowthProcedureModuleBinding {
    void* Module = nullptr;
    CustomProcedureEntry QVCustomProcedure = nullptr;
    CustomProcedureIdEntry QVCustomProcedureID = nullptr;
};

// The custom error-check module (bound only; nothing calls it yet).
struct CustomErrorModuleBinding {
    void* Module = nullptr;
    CustomErrorEntry QVCustomErrorProcedureSetup = nullptr;
    CustomErrorEntry QVCustomErrorProcedureRun = nullptr;
};

// Records handed to the custom dialog module.
struct CustomDialogSetupRecord {
    std::int32_t dialogNumber = 0;
    std::int32_t capacity = 128;
    std::int32_t third = 1;
};
struct CustomDialogRunRecord {
    std::int32_t dialogNumber = 0;
    std::int32_t dataLength = 0;
    std::int32_t bufferSize = 0;
    std::int32_t result = 0;
};

// The custom dialog module of the "Dialog" custom fields.
struct CustomDialogModuleBinding {
    void* Module = nullptr;
    CustomDialogSetupEntry QVCustomDialogProcedureSetup = nullptr;
    CustomDialogRunEntry QVCustomDialogProcedureRun = nullptr;
};

extern CustomProcedureModuleBinding CustomProcedureModule;
extern GrowthProcedureModuleBinding GrowthProcedureModule;
extern CustomErrorModuleBinding CustomErrorModule;
extern CustomDialogModuleBinding CustomDialogModule;

// Each binder frees the module of its kind first, then loads the named one
// (see platform/ModuleLoader.h for where it is looked for) and resolves its
// entries. 1 when the required entries are bound, else 0.
int BindCustomProcedureModule(const std::string& moduleName);
int BindGrowthProcedureModule(const std::string& moduleName);
int BindCustomErrorModule(const std::string& moduleName);
int BindCustomDialogModule(const std::string& moduleName);

// Frees the four modules (each only when loaded) and clears their entries,
// in the order the program's exit frees them: growth-and-yield, custom
// procedure, then, after the caller's plug-in, error-check and dialog.
void UnbindGrowthAndCustomProcedureModules();
void UnbindErrorAndDialogModules();

// Hands the bound entries to a computation object before it compiles.
void HandBoundModuleEntries(CCruiseCalc& calc);
