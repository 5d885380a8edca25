#include "core/WriteFailureMessage.h"

#include "core/QuietMessageBox.h"
#include "platform/StringTable.h"

std::string WriteFailureText(const UserFileResult& result, const std::string& refused, const std::string& failed) {
    if (result.Ok()) return std::string();
    return result.Message(result.status == UserFileStatus::WriteFailed ? failed : refused);
}

void ShowWriteFailure(const UserFileResult& result, const std::string& refused, const std::string& failed) {
    const std::string text = WriteFailureText(result, refused, failed);
    if (!text.empty()) QuietMessageBox(text, MB_OK);
}

void ShowWriteFailureId(const UserFileResult& result, unsigned refusedId, unsigned failedId) {
    ShowWriteFailure(result, refusedId != 0 ? LoadStringResource(refusedId) : std::string(),
                     failedId != 0 ? LoadStringResource(failedId) : std::string());
}
