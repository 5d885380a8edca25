#pragma once
// The file and folder choosers of the program on Qt: the standard open and
// save dialog (QFileDialog) and the folder browser (CFolderDialog2). The
// application installs one with SetFileDialogProvider.
#include "core/FileDialogs.h"

class QFileDialog;

class QtFileDialogProvider : public FileDialogProvider {
public:
    QtFileDialogProvider() = default;
    ~QtFileDialogProvider() override;

    bool ChooseFile(const FileDialogRequest& request, std::string* chosenPath) override;
    int ChooseFolder(const std::string& title, const std::string& initialFolder, void* parentWindow,
                     unsigned browseFlags, std::string* chosenFolder) override;
    bool ChooseFiles(const FileDialogRequest& request, std::vector<std::string>* chosenPaths) override;
};

// Sets up a file dialog for a request: mode, title, filters (a Windows
// description such as "Templates(*.qvt;*.qvd)" with its pattern list), folder,
// file name and the overwrite and must-exist rules.
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request);
