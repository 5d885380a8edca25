#include "app/AboutDlg.h"

#include <QLabel>

#include "app/LogoWnd.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle(QStringLiteral("About Quorvel"));
    QLabel* icon = AddLabel(-1, "", 7, 7, 40, 28);
    icon->setPixmap(ProgramPicture().scaled(icon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    AddLabel(-2, kProgramVersionLine, 55, 8, 150, 10);
    AddLabel(-3, "Ostrand Solutions", 55, 20, 150, 10);
    AddLabel(-4, "Copyright (C) Ostrand Solutions", 55, 32, 150, 10);
    AddButton(IDOK, "OK", 210, 7, 50, 14, true);
    resize(MapDialogRect(0, 0, 267, 50).size());
}
