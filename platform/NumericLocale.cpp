#include "platform/NumericLocale.h"

#include <cstdlib>
#include <locale.h>

namespace {

// Made once and never freed: uselocale keeps a pointer to it, and scopes may
// still be open on other threads while the process ends.
locale_t CLocaleObject() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace

CNumericLocaleScope::CNumericLocaleScope() {
    const locale_t c = CLocaleObject();
    if (c != static_cast<locale_t>(0)) previous_ = uselocale(c);
}

CNumericLocaleScope::~CNumericLocaleScope() {
    if (previous_ != nullptr) uselocale(static_cast<locale_t>(previous_));
}

double StrtodC(const char* text, char** end) {
    CNumericLocaleScope scope;
    return std::strtod(text, end);
}
