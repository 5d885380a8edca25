#include "core/FileDialogs.h"

#include <cstring>

namespace {
FileDialogProvider* g_provider = nullptr;
}

void SetFileDialogProvider(FileDialogProvider* provider) { g_provider = provider; }

FileDialogProvider* GetFileDialogProvider() { return g_provider; }

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
    if (extension.empty() || path.empty()) return path;
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    // A dot that opens the name (".profile") starts no extension.
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > nameStart) return path;
    if (nameStart >= path.size()) return path;
    return path + "." + extension;
}

bool ChooseFileName(const FileDialogRequest& request, std::string* chosenPath) {
    std::string chosen;
    if (g_provider == nullptr || !g_provider->ChooseFile(request, &chosen) || chosen.empty()) return false;
    if (!request.openDialog) chosen = WithDefaultExtension(chosen, request.defaultExtension);
    if (chosenPath) *chosenPath = chosen;
    return true;
}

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
