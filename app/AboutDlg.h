#pragma once
// The About box: the program's picture, its name and version and the maker.
#include <string>

#include "core/ProgramVersion.h"
#include "core/QuietMessageBox.h"
#include "core/gui/DialogBase.h"

inline const std::string kProgramVersionLine = std::string("Quorvel Program Version ") + kProgramVersion;

class CAboutDlg : public CDialog {
public:
    static constexpr unsigned IDD = 100;
    explicit CAboutDlg(QWidget* parent = nullptr);
};
