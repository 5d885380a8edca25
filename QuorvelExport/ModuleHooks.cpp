#include "QuorvelExport/ModuleHooks.h"

#include "QuorvelExport/ModuleState.h"
#include "QuorvelExport/ProcedureSelector.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>

#include <sys/stat.h>

#include "platform/UserFile.h"

namespace qx {

bool InteractiveScreen() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
           QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

namespace {

int DefaultShowMessage(const std::string& text, unsigned type) {
    if (!InteractiveScreen()) return -1;
    const bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    const auto answer = QMessageBox::information(nullptr, QStringLiteral("Quorvel Standard Reports"),
                                                 QString::fromLatin1(text.c_str()),
                                                 yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    if (!yesNo) return IDOK;
    return answer == QMessageBox::Yes ? IDYES : IDNO;
}

void DefaultOpenWorkbook(const std::string& path) {
    // Never from a run without a screen: nobody would see the workbook.
    if (InteractiveScreen()) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

ModuleHooks DefaultHooks() {
    ModuleHooks hooks;
    hooks.ShowMessage = DefaultShowMessage;
    hooks.RunOptionsDialog = RunProcedureSelector;
    hooks.OpenWorkbook = DefaultOpenWorkbook;
    return hooks;
}

}  // namespace

ModuleHooks& Hooks() {
    static ModuleHooks hooks = DefaultHooks();
    return hooks;
}

void ResetHooks() { Hooks() = DefaultHooks(); }

bool Unattended(const ModuleState& s) { return s.RunMode == 1; }

int ModuleMessage(ModuleState& s, const std::string& text, unsigned type) {
    const int answer = Unattended(s) || !Hooks().ShowMessage ? -1 : Hooks().ShowMessage(text, type);
    if (answer >= 0) return answer;
    s.ErrorMessages.push_back(text);
    return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
}

void FlushErrorFile(ModuleState& s) {
    if (s.ErrorFilePath.empty()) return;
    if (s.ErrorMessages.empty()) {
        // An earlier run's messages go; a link, or a file the user may not
        // write, is left alone.
        struct stat st {};
        if (::lstat(s.ErrorFilePath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && CheckUserFileTarget(s.ErrorFilePath).Ok())
            std::remove(s.ErrorFilePath.c_str());
        return;
    }
    std::string text;
    for (const std::string& m : s.ErrorMessages) text += m + "\r\n";
    const UserFileResult written = WriteUserFileBytes(UserFileWriter::ExportModuleFiles, s.ErrorFilePath, text);
    // The file of the messages could not take them: a person at the screen
    // is told; an unattended run has no one else to tell.
    if (!written.Ok() && !Unattended(s) && Hooks().ShowMessage) Hooks().ShowMessage(written.Why(), MB_OK);
}

}  // namespace qx
