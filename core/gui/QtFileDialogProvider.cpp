#include "core/gui/QtFileDialogProvider.h"

#include "core/gui/FolderDialog.h"
#include "core/gui/GuiText.h"

#include <QApplication>
#include <QFileDialog>

namespace {

std::string ForwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

QtFileDialogProvider::~QtFileDialogProvider() {
    if (GetFileDialogProvider() == this) SetFileDialogProvider(nullptr);
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.openDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.openDialog && request.fileMustExist ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    dialog.setWindowTitle(ToWidgetText(request.title));

    QStringList filters;
    for (const auto& [description, patterns] : request.filters) {
        // Qt takes the patterns from the last parentheses, separated by blanks.
        QString list = ToWidgetText(patterns);
        list.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << ToWidgetText(description) + QStringLiteral(" (") + list.simplified() + QLatin1Char(')');
    }
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // The dialog adds the extension itself, so that its overwrite question
    // asks about the file that will be written.
    if (!request.openDialog && !request.defaultExtension.empty())
        dialog.setDefaultSuffix(ToWidgetText(request.defaultExtension));

    if (!request.initialFolder.empty()) dialog.setDirectory(ToWidgetText(ForwardSlashes(request.initialFolder)));
    if (!request.initialFileName.empty()) dialog.selectFile(ToWidgetText(request.initialFileName));
}

bool QtFileDialogProvider::ChooseFile(const FileDialogRequest& request, std::string* chosenPath) {
    QWidget* parent = static_cast<QWidget*>(request.ownerWindow);
    if (!parent) parent = QApplication::activeWindow();
    QFileDialog dialog(parent);
    ConfigureFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty()) return false;
    if (chosenPath) *chosenPath = FromWidgetText(chosen);
    return true;
}

bool QtFileDialogProvider::ChooseFiles(const FileDialogRequest& request, std::vector<std::string>* chosenPaths) {
    QWidget* parent = static_cast<QWidget*>(request.ownerWindow);
    if (!parent) parent = QApplication::activeWindow();
    QFileDialog dialog(parent);
    ConfigureFileDialog(dialog, request);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted) return false;
    std::vector<std::string> chosen;
    for (const QString& file : dialog.selectedFiles())
        if (!file.isEmpty()) chosen.push_back(FromWidgetText(file));
    if (chosen.empty()) return false;
    if (chosenPaths) *chosenPaths = std::move(chosen);
    return true;
}

int QtFileDialogProvider::ChooseFolder(const std::string& title, const std::string& initialFolder,
                                       void* parentWindow, unsigned browseFlags, std::string* chosenFolder) {
    CFolderDialog2 dialog(title.c_str(), initialFolder.c_str(), static_cast<QWidget*>(parentWindow),
                          browseFlags);
    int outcome = dialog.DoModal();
    if (outcome == kFolderChosen && chosenFolder) *chosenFolder = dialog.GetFolderPath();
    return outcome;
}
