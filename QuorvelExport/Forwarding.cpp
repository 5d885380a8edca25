#include "QuorvelExport/Forwarding.h"

#include "platform/ModuleLoader.h"

namespace qx {

namespace {
void Bind(ForwardModule& m, const std::string& name) {
    if (m.Handle == nullptr) m.Handle = LoadModuleByName(name);
    m.Entries = ExportEntryTable{};
    if (m.Handle != nullptr) m.Entries.Resolve([&](const char* entry) { return GetModuleEntry(m.Handle, entry); });
}
}  // namespace

const char* DatabaseModuleName(int mode) {
    switch (mode) {
    case 1: return "QuorvelProExportVTL_x64.dll";
    case 2: return "QuorvelProExport_x64.dll";
    default: return "QuorvelProExportKXR.dll";
    }
}

void LoadCustomExportModule(ModuleState& s) {
    if (s.Custom.Handle == nullptr && s.Options.CustomExportModulePath.empty()) return;
    Bind(s.Custom, s.Options.CustomExportModulePath);
}

void LoadDatabaseExportModule(ModuleState& s) {
    if (s.Options.DatabaseExportMode <= 0) return;
    Bind(s.Database, DatabaseModuleName(s.Options.DatabaseExportMode));
}

void FreeExportModules(ModuleState& s) {
    for (ForwardModule* m : {&s.Database, &s.Custom}) {
        FreeModule(m->Handle);
        *m = ForwardModule{};
    }
}

void FreePivotBuffer(ModuleState& s) { s.PivotBuffer.reset(); }

void ExitModule(ModuleState& s) {
    FreeModule(s.Database.Handle);
    s.Database = ForwardModule{};
}

namespace {

// The module's application object: made when the module is loaded, after the
// module-wide state (so it goes before that state when the module is
// unloaded), it lets go of a database-export module that a run left loaded.
struct ModuleApplication {
    ModuleApplication() { (void)State(); }
    ~ModuleApplication() { ExitModule(State()); }
    ModuleApplication(const ModuleApplication&) = delete;
    ModuleApplication& operator=(const ModuleApplication&) = delete;
};
const ModuleApplication g_application;

}  // namespace

void RewriteDatabaseFields(const ModuleState& s, ExportInitBlock& init, ExportSamplingBlock& sampling) {
    init.DatabaseConnection = "";
    init.DatabaseReserved1 = 0;
    init.DatabaseReserved2 = 0;
    init.DatabaseTargetPath = nullptr;
    sampling.DatabaseAppendMode = 0;
    sampling.DatabaseReserved[0] = sampling.DatabaseReserved[1] = 0;
    sampling.DatabaseTarget = 0;
    if (s.Options.DatabaseExportMode == 2) {
        sampling.DatabaseTarget = 255;
        if (s.Options.AppendToFixedDatabase == 1) sampling.DatabaseAppendMode = 3;
    } else {
        init.DatabaseTargetPath = s.TargetDatabasePath.c_str();
        sampling.DatabaseTarget = 254;
    }
}

}  // namespace qx
