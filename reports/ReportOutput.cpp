#include "reports/ReportOutput.h"

#include "platform/NumericLocale.h"
#include "platform/StringTable.h"
#include "reports/ReportContext.h"

#include <cstdarg>

void ReportPrintf(std::FILE* file, const char* format, ...) {
    if (file == nullptr) return;
    CNumericLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
}

const char* ReportFormat(unsigned id, const char* literal) {
    // The table is sorted by id; its texts are static.
    std::size_t lo = 0, hi = StringResourceCount();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const StringResourceEntry& entry = StringResourceAt(mid);
        if (entry.id == id) return entry.text;
        if (entry.id < id) lo = mid + 1;
        else hi = mid;
    }
    return literal;
}

const char* ReportVariantWord(const ReportContext& ctx, const char* plain, const char* future, const char* past) {
    if (ctx.GrowthProjectionRun == 1) return ctx.GrowBackwards != 0 ? past : future;
    return plain;
}
