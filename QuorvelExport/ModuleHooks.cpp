#include "QuorvelExport/ModuleHooks.h"

#include "QuorvelExport/ModuleState.h"
#include "QuorvelExport/ProcedureSelector.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>
#include <fstream>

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
        std::remove(s.ErrorFilePath.c_str());
        return;
    }
    std::ofstream out(s.ErrorFilePath, std::ios::binary | std::ios::trunc);
    for (const std::string& m : s.ErrorMessages) out << m << "\r\n";
}

}  // namespace qx
