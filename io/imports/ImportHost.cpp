#include "io/imports/ImportHost.h"

namespace {
ImportHost* g_host = nullptr;
}

void SetImportHost(ImportHost* host) { g_host = host; }
ImportHost* GetImportHost() { return g_host; }
