#pragma once
// Passing every call on to the user's custom export module and to the
// database-export module of the chosen mode, and the run-disabled state that
// a database module without a needed entry leaves.
#include "QuorvelExport/ModuleState.h"

namespace qx {

// The database-export module's file name for a mode above 0.
const char* DatabaseModuleName(int mode);

// Loads the custom module from the options' path (nothing when the path is
// empty or the file does not load) and looks its entries up.
void LoadCustomExportModule(ModuleState& s);
// Loads the database-export module of the options' mode; absent when it does
// not load (the caller reports that).
void LoadDatabaseExportModule(ModuleState& s);
// Frees both modules (each once).
void FreeExportModules(ModuleState& s);
void FreePivotBuffer(ModuleState& s);
// What the module does when it is unloaded (or the program ends with it
// loaded): the database-export module a run left loaded is freed.
void ExitModule(ModuleState& s);

// The database fields the database-export module's initialisation sees.
void RewriteDatabaseFields(const ModuleState& s, ExportInitBlock& init, ExportSamplingBlock& sampling);

// The forwarding of one entry: the custom module's entry when bound, then,
// in a database export mode, the database module's. When required and the
// database module lacks the entry the run is disabled; false then.
template <class Entry, class... Args>
bool Forward(ModuleState& s, Entry ExportEntryTable::*entry, bool required, Args... args) {
    if (Entry custom = s.Custom.Entries.*entry) custom(args...);
    if (s.Options.DatabaseExportMode > 0) {
        if (Entry database = s.Database.Entries.*entry) {
            database(args...);
        } else if (required) {
            s.RunDisabled = 1;
            return false;
        }
    }
    return true;
}

}  // namespace qx
