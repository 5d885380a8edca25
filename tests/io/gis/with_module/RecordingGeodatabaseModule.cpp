// A stand-in for the overlay's geodatabase module: it writes the twelve texts
// it receives, one a line, into the file QV_GEODB_LOG names and makes nothing.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

extern "C" __attribute__((visibility("default"))) int QVGetPolygonPointShape(
    const char* a1, const char* a2, const char* a3, const char* a4, const char* a5, const char* a6,
    const char* a7, const char* a8, const char* a9, const char* a10, const char* a11, const char* a12) {
    const char* log = std::getenv("QV_GEODB_LOG");
    if (log == nullptr) return 0;
    std::FILE* out = std::fopen(log, "wb");
    if (out == nullptr) return 0;
    for (const char* text : {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12}) std::fprintf(out, "%s\n", text);
    std::fclose(out);
    return 0;
}
