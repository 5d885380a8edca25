// A database-export module that does nothing: the unload test loads it as the
// report module's database-export module and looks whether it was freed.
extern "C" int QVExportInitialize(void*, void*, void*) { return 1; }
