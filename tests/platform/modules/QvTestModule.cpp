// A tiny plug-in for the module-loader tests; each build of it reports its own id.
extern "C" __attribute__((visibility("default"))) int QvTestModuleId() { return QV_MODULE_ID; }
