#pragma once
// The About box: the program's picture, its name and version and the maker.
#include "core/QuietMessageBox.h"
#include "core/gui/DialogBase.h"

inline constexpr const char* kProgramVersionLine = "Quorvel Program Version 6.0.12";

class CAboutDlg : public CDialog {
public:
    static constexpr unsigned IDD = 100;
    explicit CAboutDlg(QWidget* parent = nullptr);
};
