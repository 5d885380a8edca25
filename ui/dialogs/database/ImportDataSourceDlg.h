#pragma once
// "Import data source selector" (template 6002): the source of a standard
// import (a worksheet of standard tree data or one of seven database kinds),
// its connection text or worksheet path, whether that text is used as
// given, the legacy data format and the custom data columns to import.
// Choosing another source shows the text that belongs to it: the last
// worksheet path, or the document's import connection string. Passwords in
// the connection text (PWD=, Password=) are shown masked.
#include <string>

#include "core/gui/DialogBase.h"
#include "document/commands/ImportDataSource.h"

class CQuorvelDoc;

class CImportDataSource : public CDialog {
public:
    enum { IDD = 6002, IDC_SOURCE = 6000, IDC_LEGACY = 6001, IDC_CONNECTION = 6002, IDC_USE_AS_GIVEN = 1957,
           IDC_CUSTOM_STAND = 1972, IDC_CUSTOM_PLOT = 1973, IDC_CUSTOM_TREE = 1974, IDC_CUSTOM_STRATUM = 1975 };
    explicit CImportDataSource(QWidget* parent = nullptr);

    // The list's texts, in source-index order.
    static const char* const kSourceNames[kImportSourceCount];

    int m_sourceIndex = 0;
    int m_legacyFormat = 0;
    int m_sourceLocked = 0;
    int m_useAsGiven = 0;
    std::string m_connectionText;
    CQuorvelDoc* m_document = nullptr;
    int m_customStand = 0, m_customPlot = 0, m_customTree = 0, m_customStratum = 0;

    // The user chose another entry of the source list.
    void OnSourceChanged();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

// The dialog behind the import's interface, for the factory.
class CImportDataSourceCommand : public IImportDataSource {
public:
    int DoModal() override;
};

// Installs (on) or removes the dialog's factory.
void InstallImportDataSourceDialog(bool on);
