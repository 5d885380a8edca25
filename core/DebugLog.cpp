#include "core/DebugLog.h"

#include "platform/Folders.h"

#include <cstdio>

std::string DebugLogFilePath() { return MapWindowsPath("C:\\QuorvelInfo\\Debug.txt"); }

void WriteDebugLogLine(const std::string& text) {
    // fopen does not create folders, so a missing log folder drops the line.
    std::FILE* file = std::fopen(DebugLogFilePath().c_str(), "ab");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
}
