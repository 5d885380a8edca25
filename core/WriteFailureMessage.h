#pragma once
// Telling the user why a file was not written, the same way for every writer:
// a link is named in the rule's own words (no writer's message fits it); a
// target refused or not made shows the writer's own message, a failed write
// its own, and a writer without one shows the rule's words, which name the
// file and the cause. Nothing is shown for a file that was written.
#include <string>

#include "platform/UserFile.h"

// The text to show; empty for a written file.
std::string WriteFailureText(const UserFileResult& result, const std::string& refused, const std::string& failed);
// Shows it through the quiet message box.
void ShowWriteFailure(const UserFileResult& result, const std::string& refused, const std::string& failed);
// The same with the writer's messages as numbered string resources (0: none).
void ShowWriteFailureId(const UserFileResult& result, unsigned refusedId, unsigned failedId);
