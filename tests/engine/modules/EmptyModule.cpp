// A module that exports none of the entries the engine looks for.
extern "C" __attribute__((visibility("default"))) int QvUnrelatedEntry() { return 1; }
