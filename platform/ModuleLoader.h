#pragma once
// Loading of plug-in modules by name, in place of LoadLibraryA/GetProcAddress.
// A module the program names "X.dll" (or "X") is the shared object "libX.so"
// or "X.so". A bare name is looked up only in the program's own folder and its
// plug-in folder, never along the system's library path, so that no other
// library of that name can be slipped in; a name with a folder part is looked
// up in that folder only. A file whose name differs only in case is accepted,
// as names in settings come from a system whose file names ignore case.
#include <string>

// Returns the module handle, or null (LastModuleError() tells why).
void* LoadModuleByName(const std::string& name);
// The address of an exported entry, or null.
void* GetModuleEntry(void* module, const char* entry);
// Releases a handle from LoadModuleByName or LoadSystemLibrary; null is ignored.
void FreeModule(void* module);
// The reason of the last failure of a call above on this thread.
std::string LastModuleError();

// A library of the system (e.g. "libsqlite3.so.0"), found by the system
// loader by its soname. Only names without a folder part are accepted.
void* LoadSystemLibrary(const char* soname);

// The files LoadModuleByName tries for a name, in order (for diagnostics and tests).
std::string ModuleFileCandidates(const std::string& name);
