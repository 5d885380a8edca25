// A stand-in for the custom procedure, growth-and-yield, error-check and
// dialog modules. Build variants choose which entries it exports; each entry
// answers with a value that tells the tests it was the one called.
#define QV_EXPORT extern "C" __attribute__((visibility("default")))

#ifdef WITH_PROCEDURE
QV_EXPORT int QVCustomProcedure(int mode, int, void*, void*) { return 100 + mode; }
#endif
#ifdef WITH_ID
QV_EXPORT int QVCustomProcedureID(int, int convention, const char*, const char*) { return convention; }
#endif
#ifdef WITH_HT
QV_EXPORT float QVCustomProcedureHT(int, int, void*) { return 77.5f; }
#endif
#ifdef WITH_DIALOG_SETUP
QV_EXPORT int QVCustomDialogProcedureSetup(void*) { return 16; }
#endif
#ifdef WITH_DIALOG_RUN
QV_EXPORT int QVCustomDialogProcedureRun(void*, void*) { return 0; }
#endif
#ifdef WITH_ERROR_PAIR
QV_EXPORT int QVCustomErrorProcedureSetup() { return 1; }
QV_EXPORT int QVCustomErrorProcedureRun() { return 1; }
#endif
QV_EXPORT int QvTestProcedureModule() { return 1; }
