#pragma once
// The file and folder choosers seen from the model layers. The application
// installs a provider backed by real dialogs; without one every chooser
// behaves as if the user had cancelled (server mode, tests).
#include <string>
#include <utility>
#include <vector>

// One request for the standard open or save dialog.
struct FileDialogRequest {
    std::string title;
    // (description, pattern list) pairs, e.g. ("Templates(*.qvt;*.qvd)", "*.qvt;*.qvd").
    std::vector<std::pair<std::string, std::string>> filters;
    std::string initialFolder;
    std::string initialFileName;
    bool openDialog = true;       // false: save dialog
    bool fileMustExist = false;   // open dialogs
    bool overwritePrompt = false; // save dialogs
    void* ownerWindow = nullptr;  // the main window, when there is one
    // Save dialogs: the extension (without its dot) that a typed name
    // without one gets, as the file type's own.
    std::string defaultExtension;
};

// Outcomes of a folder choice.
constexpr int kFolderChosen = 1;       // a folder with a file-system path
constexpr int kFolderNotFileSystem = -1;  // an item without a path
constexpr int kFolderCancelled = 2;

// Shell browse flags the program passes to a folder chooser unchanged.
constexpr unsigned BIF_RETURNONLYFSDIRS = 0x0001;
constexpr unsigned BIF_STATUSTEXT = 0x0004;
constexpr unsigned BIF_EDITBOX = 0x0010;
constexpr unsigned BIF_NEWDIALOGSTYLE = 0x0040;

class FileDialogProvider {
public:
    virtual ~FileDialogProvider() = default;
    // Shows the dialog; true with *chosenPath set when the user pressed OK.
    virtual bool ChooseFile(const FileDialogRequest& request, std::string* chosenPath) = 0;
    // Shows a folder chooser; returns kFolderChosen (with *chosenFolder set),
    // kFolderNotFileSystem or kFolderCancelled.
    virtual int ChooseFolder(const std::string& title, const std::string& initialFolder,
                             void* parentWindow, unsigned browseFlags, std::string* chosenFolder) = 0;
    // The open dialog with multiple selection: true with *chosenPaths set
    // (one or more existing files) when the user pressed OK. Providers that
    // pick one file at a time answer with that one.
    virtual bool ChooseFiles(const FileDialogRequest& request, std::vector<std::string>* chosenPaths) {
        std::string one;
        if (!ChooseFile(request, &one)) return false;
        if (chosenPaths) *chosenPaths = {one};
        return true;
    }
};

// The path with "." and the extension added when its file name has no
// extension of its own; unchanged for an empty extension.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// Asks the installed provider for one file: false without a provider, on
// Cancel or for an empty answer. The chosen name gets the request's default
// extension when it has none.
bool ChooseFileName(const FileDialogRequest& request, std::string* chosenPath);

// Installs the provider (null removes it). The caller keeps ownership.
void SetFileDialogProvider(FileDialogProvider* provider);
FileDialogProvider* GetFileDialogProvider();

// Reads a Windows file-dialog filter: pairs of zero-terminated texts
// (description, pattern list) ended by an empty text. Null gives no pairs;
// a description without its pattern list is dropped.
std::vector<std::pair<std::string, std::string>> ParseFileDialogFilter(const char* filter);
