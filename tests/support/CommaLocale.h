#pragma once
// A user locale that writes decimal commas, for the tests that show numbers
// are written and read in the C locale whatever the user's locale.
#include <string>

namespace qvtest {

// Switches the process to de_DE.UTF-8 while it lives: the C locale of every
// category, and the LC_ALL environment variable, so that a Qt application
// object constructed inside the scope takes the same locale. Where the
// system lacks the locale it is compiled with localedef below the test root
// (once per process). Restores locale and environment as it found them.
class ScopedCommaLocale {
public:
    ScopedCommaLocale();
    ~ScopedCommaLocale();
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    // False when no such locale could be had (the test then skips), or when
    // it does not write a decimal comma after all.
    bool Active() const { return active_; }

private:
    bool active_ = false;
    bool setLocPath_ = false;
    std::string savedLocale_;
    bool hadLcAll_ = false;
    std::string savedLcAll_;
};

// True when text has a digit, the separator and another digit in a row.
bool HasDecimalNumber(const std::string& text, char separator);

}  // namespace qvtest
