#pragma once
// The application's message box: shows what QuietMessageBox and AfxMessageBox
// ask for as a modal QMessageBox with the platform's button sets (MB_OK ..
// MB_RETRYCANCEL), icons and default button, and returns IDOK .. IDNO.
#include "core/QuietMessageBox.h"

#include <string>

class QMessageBox;
class QWidget;

class QtMessagePresenter : public MessagePresenter {
public:
    // parent: the window the boxes belong to; null uses the active window.
    explicit QtMessagePresenter(QWidget* parent = nullptr);
    ~QtMessagePresenter() override;
    QtMessagePresenter(const QtMessagePresenter&) = delete;
    QtMessagePresenter& operator=(const QtMessagePresenter&) = delete;

    int ShowMessage(const std::string& text, unsigned type) override;

private:
    QWidget* m_parent;
};

// Fills a box for the text and type: caption, icon, buttons in the
// platform's order, default button and which key or the close box answers.
void ConfigureMessageBox(QMessageBox& box, const std::string& text, unsigned type);
// The dialog result (IDOK .. IDNO) of a configured box after it ran.
int MessageBoxResult(const QMessageBox& box, unsigned type);
