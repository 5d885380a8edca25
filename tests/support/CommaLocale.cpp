#include "tests/support/CommaLocale.h"

#include "tests/support/TestSupport.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace qvtest {
namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// The folder of a de_DE.UTF-8 compiled with localedef (when the system has
// it and its sources), or "" when that fails; made once per process.
const std::string& CompiledLocaleFolder() {
    static const std::string folder = [] {
        const std::filesystem::path dir = MakeTempDir("locale");
        const std::string out = (dir / kCommaLocale).string();
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
            return std::string();
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || !std::filesystem::exists(out))
            return std::string();
        return dir.string();
    }();
    return folder;
}

}  // namespace

ScopedCommaLocale::ScopedCommaLocale() {
    savedLocale_ = std::setlocale(LC_ALL, nullptr);
    const char* lcAll = std::getenv("LC_ALL");
    hadLcAll_ = lcAll != nullptr;
    if (hadLcAll_) savedLcAll_ = lcAll;
    setenv("LC_ALL", kCommaLocale, 1);
    if (std::setlocale(LC_ALL, kCommaLocale) == nullptr) {
        const std::string& folder = CompiledLocaleFolder();
        if (folder.empty()) return;
        setenv("LOCPATH", folder.c_str(), 1);
        setLocPath_ = true;
        if (std::setlocale(LC_ALL, kCommaLocale) == nullptr) return;
    }
    active_ = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

ScopedCommaLocale::~ScopedCommaLocale() {
    // The saved locale may be one of the system's, which LOCPATH would hide.
    if (setLocPath_) unsetenv("LOCPATH");
    std::setlocale(LC_ALL, savedLocale_.c_str());
    if (hadLcAll_) setenv("LC_ALL", savedLcAll_.c_str(), 1);
    else unsetenv("LC_ALL");
}

bool HasDecimalNumber(const std::string& text, char separator) {
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == separator && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
            std::isdigit(static_cast<unsigned char>(text[i + 1])))
            return true;
    return false;
}

}  // namespace qvtest
