#pragma once
// CFileTypeSelector: asks in which form grid data are saved. The selected
// type is the index of the chosen radio button: 0 an Excel workbook, 1 comma
// delimited text, 2 tab delimited text.
#include "core/gui/DialogBase.h"

class CFileTypeSelector : public CDialog {
public:
    enum : unsigned { IDD = 266 };
    enum : int { kExcelButton = 1836, kCommaButton = 1837, kTabButton = 1838 };

    explicit CFileTypeSelector(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange& dx) override;

    int m_selectedType = 0;
};
