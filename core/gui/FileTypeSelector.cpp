#include "core/gui/FileTypeSelector.h"

CFileTypeSelector::CFileTypeSelector(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle(QStringLiteral("File type selector"));
    AddRadio(kExcelButton, "Microsoft Excel spread sheet", 20, 10, 110, 10, true);
    AddRadio(kCommaButton, "Comma delimited text", 20, 24, 110, 10);
    AddRadio(kTabButton, "Tab delimited text", 20, 38, 110, 10);
    AddButton(2, "Cancel", 7, 54, 50, 14);
    AddButton(1, "OK", 82, 54, 50, 14, true);
    setFixedSize(MapDialogRect(0, 0, 139, 73).size());
}

void CFileTypeSelector::DoDataExchange(CDataExchange& dx) { dx.Radio(kExcelButton, m_selectedType); }
