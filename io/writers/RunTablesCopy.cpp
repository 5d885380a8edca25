#include "io/writers/RunTablesCopy.h"

#include <cstdio>
#include <filesystem>

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "document/QuorvelDoc.h"

int CopyRunTablesToTextFile(CQuorvelDoc* doc, const std::string& runFilePath) {
    std::FILE* source = runFilePath.empty() ? nullptr : std::fopen(runFilePath.c_str(), "rb");
    if (!source) {
        QuietMessageBox(kRunTablesOpenFailure);
        return 0;
    }
    FileDialogRequest request;
    request.title = "Save Output As ASCII";
    request.filters = {{"Text files (*.txt)", "*.txt"}, {"All files (*.*)", "*.*"}};
    request.openDialog = false;
    request.overwritePrompt = true;
    request.initialFileName = "tables.txt";
    if (doc && !doc->GetPathName().empty())
        request.initialFolder = std::filesystem::path(doc->GetPathName()).parent_path().string();
    std::string target;
    FileDialogProvider* provider = GetFileDialogProvider();
    if (!provider || !provider->ChooseFile(request, &target) || target.empty()) {
        std::fclose(source);
        return 0;
    }
    std::FILE* out = std::fopen(target.c_str(), "wb");
    bool ok = out != nullptr;
    char buffer[1 << 14];
    std::size_t n;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, source)) > 0) ok = std::fwrite(buffer, 1, n, out) == n;
    if (out && std::fclose(out) != 0) ok = false;
    std::fclose(source);
    if (!ok) QuietMessageBox("Could not write " + target + ".");
    return ok ? 1 : 0;
}
