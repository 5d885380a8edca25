// The main frame's binders of the optional modules: each reads its module's
// file name from the frame's settings and binds it program-wide.
#include "app/MainFrame.h"

#include "engine/ModuleBindings.h"
#include "engine/profiles/ProfilePlugin.h"

int CMainFrame::BindProfileDll() {
    return BindStemProfilePlugIn(m_settings.ProfileDll) ? StemProfilePlugIn.InitializeResult : 0;
}

int CMainFrame::BindCustomProcedureDll() { return BindCustomProcedureModule(m_settings.CustomProcDll); }

int CMainFrame::BindCustomErrorDll() { return BindCustomErrorModule(m_settings.ErrorCheckDll); }

int CMainFrame::BindCustomDialogDll() { return BindCustomDialogModule(m_settings.CustomDialogDll); }

int CMainFrame::BindGrowthProcedureDll() { return BindGrowthProcedureModule(m_settings.GYProcDll); }

void CMainFrame::BindModules() {
    BindProfileDll();
    BindCustomProcedureDll();
    BindCustomErrorDll();
    BindCustomDialogDll();
    BindGrowthProcedureDll();
}

void CMainFrame::FreeModules() {
    UnbindGrowthAndCustomProcedureModules();
    UnbindStemProfilePlugIn();
    UnbindErrorAndDialogModules();
}
