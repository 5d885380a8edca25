#include "io/writers/RunTablesCopy.h"

#include <cstdio>

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "io/writers/TextExports.h"
#include "platform/UserFile.h"
#include "core/WriteFailureMessage.h"

UserFileResult CopyReportWithCrLf(std::FILE* in, const std::string& target) {
    return WriteUserFile(UserFileWriter::RunTablesCopy, target, [in](std::FILE* out) {
        char buffer[1 << 14];
        std::string converted;
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
            converted.clear();
            for (std::size_t i = 0; i < n; ++i) {
                if (buffer[i] == '\n') converted.push_back('\r');
                converted.push_back(buffer[i]);
            }
            if (std::fwrite(converted.data(), 1, converted.size(), out) != converted.size()) return false;
        }
        return std::ferror(in) == 0;
    });
}

int CopyRunTablesToTextFile(CQuorvelDoc* /*doc*/, const std::string& runFilePath) {
    std::FILE* source = runFilePath.empty() ? nullptr : std::fopen(runFilePath.c_str(), "rb");
    if (source == nullptr) {
        QuietMessageBox(kRunTablesOpenFailure);
        return 0;
    }
    FileDialogRequest request;
    request.title = "Ostrand Solutions Quorvel ASCII Save As";
    request.filters = ParseFileDialogFilter("Text(*.txt)\0*.txt\0All Files(*.*)\0*.*\0\0");
    request.openDialog = false;
    request.overwritePrompt = true;
    request.initialFileName = "QuorvelOut.txt";
    request.initialFolder = ExportStartFolder("/Txt_Output");
    std::string target;
    FileDialogProvider* provider = GetFileDialogProvider();
    if (provider == nullptr || !provider->ChooseFile(request, &target) || target.empty()) {
        std::fclose(source);
        return 0;
    }
    const UserFileResult copied = CopyReportWithCrLf(source, target);
    std::fclose(source);
    ShowWriteFailure(copied, kRunTablesTargetFailure, kMsgErrorWritingAsciiFile);
    return copied.Ok() ? 1 : 0;
}
