#pragma once
// "Blind audit orginal and audit .qvd pathnames": the original cruise and the
// auditor's cruise of a blind audit, each typed or browsed for. The paths are
// not checked here; the audit command reports documents it cannot use.
#include <string>

#include "core/gui/DialogBase.h"

class CBlindAuditPaths : public CDialog {
public:
    enum { IDD = 376, IDC_AUDIT_PATH = 1974, IDC_ORIGINAL_PATH = 1975, IDC_BROWSE_ORIGINAL = 1976,
           IDC_BROWSE_AUDIT = 1977 };
    explicit CBlindAuditPaths(QWidget* parent = nullptr);

    std::string m_originalPath;
    std::string m_auditPath;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Asks for one of the two documents (it must exist); Cancel keeps the path.
    void Browse(std::string& path, const char* title);
};
