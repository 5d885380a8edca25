// A stand-in for the external database updater: records every call with its
// texts in the file named by QV_UPDATER_LOG, one line per call, and answers
// UPDATER_RESULT (1 unless defined otherwise).
#include <cstdio>
#include <cstdlib>

#ifndef UPDATER_RESULT
#define UPDATER_RESULT 1
#endif

namespace {
void Record(const char* entry, int count, const char* const* texts) {
    const char* path = std::getenv("QV_UPDATER_LOG");
    if (path == nullptr) return;
    if (std::FILE* f = std::fopen(path, "ab")) {
        std::fprintf(f, "%s", entry);
        for (int i = 0; i < count; ++i) std::fprintf(f, "|%s", texts[i]);
        std::fprintf(f, "\n");
        std::fclose(f);
    }
}
}  // namespace

extern "C" {
int QVStandTableUpdateInitialize(const char* run) {
    Record("init", 1, &run);
    return 1;
}
int QVStandTableUpdateTerminate(const char* run) {
    Record("end", 1, &run);
    return UPDATER_RESULT;
}
int QVStandTableUpdateDatabase(const char* a1, const char* a2, const char* a3, const char* a4, const char* a5,
                               const char* a6, const char* a7, const char* a8, const char* a9, const char* a10,
                               const char* a11, const char* a12, const char* a13, const char* a14, const char* a15) {
    const char* texts[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
    Record("line", 15, texts);
    return UPDATER_RESULT;
}
#ifndef NO_DBH_ENTRY
int QVStandTableUpdateDatabaseDbh(const char* a1, const char* a2, const char* a3, const char* a4, const char* a5,
                                  const char* a6, const char* a7, const char* a8, const char* a9, const char* a10,
                                  const char* a11, const char* a12, const char* a13, const double* block,
                                  const char* f6, const char* f8, const char* f7, const char* type) {
    char pair[64];
    std::snprintf(pair, sizeof pair, "%g,%g", block[2 * 12], block[2 * 12 + 1]);
    const char* texts[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, pair, f6, f8, f7, type};
    Record("dbh", 18, texts);
    return UPDATER_RESULT;
}
#endif
}
