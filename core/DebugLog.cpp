#include "core/DebugLog.h"

#include "platform/Folders.h"

std::string DebugLogFilePath() { return MapWindowsPath("C:\\QuorvelInfo\\Debug.txt"); }

UserFileResult WriteDebugLogLine(const std::string& text) {
    // A missing log folder is never made, so the line is dropped there.
    UserFile log(UserFileWriter::DebugLog, DebugLogFilePath(), UserFile::Append);
    if (!log.Open()) return log.Result();
    const std::string line = text + '\n';
    std::FILE* out = log.Stream();
    if (out == nullptr || std::fwrite(line.data(), 1, line.size(), out) != line.size()) log.Fail();
    log.Commit();
    return log.Result();
}
