#include "io/writers/RunTablesCopy.h"

#include <cstdio>

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "io/writers/TextExports.h"
#include "io/writers/TextFileCommit.h"

int CopyReportWithCrLf(const std::string& source, const std::string& target) {
    std::FILE* in = source.empty() ? nullptr : std::fopen(source.c_str(), "rb");
    if (in == nullptr) return 1;
    const TextFileCommit result = CommitTextFile(target, [in](std::FILE* out) {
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
    std::fclose(in);
    switch (result) {
    case TextFileCommit::Written: return 0;
    case TextFileCommit::OpenFailed: return 2;
    default: return 3;
    }
}

int CopyRunTablesToTextFile(CQuorvelDoc* /*doc*/, const std::string& runFilePath) {
    std::FILE* probe = runFilePath.empty() ? nullptr : std::fopen(runFilePath.c_str(), "rb");
    if (probe == nullptr) {
        QuietMessageBox(kRunTablesOpenFailure);
        return 0;
    }
    std::fclose(probe);
    FileDialogRequest request;
    request.title = "Ostrand Solutions Quorvel ASCII Save As";
    request.filters = ParseFileDialogFilter("Text(*.txt)\0*.txt\0All Files(*.*)\0*.*\0\0");
    request.openDialog = false;
    request.overwritePrompt = true;
    request.initialFileName = "QuorvelOut.txt";
    request.initialFolder = ExportStartFolder("/Txt_Output");
    std::string target;
    FileDialogProvider* provider = GetFileDialogProvider();
    if (provider == nullptr || !provider->ChooseFile(request, &target) || target.empty()) return 0;
    switch (CopyReportWithCrLf(runFilePath, target)) {
    case 0: return 1;
    case 1: QuietMessageBox(kRunTablesOpenFailure); return 0;
    case 2: QuietMessageBox(kRunTablesTargetFailure); return 0;
    default: QuietMessageBox(kMsgErrorWritingAsciiFile); return 0;
    }
}
