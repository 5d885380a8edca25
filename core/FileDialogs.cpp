#include "core/FileDialogs.h"

#include <cstring>

namespace {
FileDialogProvider* g_provider = nullptr;
}

void SetFileDialogProvider(FileDialogProvider* provider) { g_provider = provider; }

FileDialogProvider* GetFileDialogProvider() { return g_provider; }

std::vector<std::pair<std::string, std::string>> ParseFileDialogFilter(const char* filter) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!filter) return pairs;
    const char* p = filter;
    while (*p) {
        std::string description = p;
        p += description.size() + 1;
        if (!*p) break;
        std::string patterns = p;
        p += patterns.size() + 1;
        pairs.emplace_back(std::move(description), std::move(patterns));
    }
    return pairs;
}
