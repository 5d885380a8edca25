#include "core/gui/FolderDialog.h"

#include "core/gui/GuiText.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>

namespace {

std::string ForwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

// The browser window: a folder chooser that reports to its CFolderDialog2.
class FolderBrowserWindow : public QFileDialog {
public:
    FolderBrowserWindow(CFolderDialog2* owner, QWidget* parent) : QFileDialog(parent), m_owner(owner) {}

    void accept() override {
        const QStringList chosen = selectedFiles();
        const QString path = chosen.value(0);
        if (!path.isEmpty() && QFileInfo(path).isDir()) {
            QFileDialog::accept();
            return;
        }
        // A typed name that is no folder: the handler decides whether the
        // browser stays open (nonzero) or ends without a choice.
        if (CFolderDialog2::BrowseCallbackProc(this, BFFM_VALIDATEFAILEDA, FromWidgetText(path), m_owner) != 0)
            return;
        reject();
    }

private:
    CFolderDialog2* m_owner;
};

CFolderDialog2::CFolderDialog2(const char* title, const char* initialFolder, QWidget* parent, unsigned flags)
    : m_title(title ? title : ""), m_initialFolder(initialFolder ? initialFolder : ""), m_parent(parent),
      m_flags(flags) {}

CFolderDialog2::~CFolderDialog2() = default;

int CFolderDialog2::BrowseCallbackProc(QFileDialog* browser, unsigned message, const std::string& parameter,
                                       CFolderDialog2* dialog) {
    if (!dialog) return 0;
    dialog->m_browseWindow = browser;
    int result = 0;
    switch (message) {
    case BFFM_INITIALIZED: dialog->OnInitialized(); break;
    case BFFM_SELCHANGED: dialog->OnSelChanged(parameter); break;
    case BFFM_VALIDATEFAILEDA: result = dialog->OnValidateFailed(parameter); break;
    case BFFM_IUNKNOWN: dialog->OnIUnknown(); break;
    default: break;
    }
    dialog->m_browseWindow = nullptr;
    return result;
}

void CFolderDialog2::OnInitialized() {
    if (!m_initialFolder.empty()) SetSelection(m_initialFolder);
}

void CFolderDialog2::OnSelChanged(const std::string& item) {
    if (!(m_flags & BIF_STATUSTEXT)) return;
    // Only items with a file-system path have a status text.
    if (!item.empty() && QFileInfo::exists(ToWidgetText(item))) SetStatusText(item);
}

int CFolderDialog2::OnValidateFailed(const std::string&) {
    QApplication::beep();
    return 1;
}

void CFolderDialog2::OnIUnknown() {}

void CFolderDialog2::SetSelection(const std::string& folder) {
    if (!m_browseWindow) return;
    m_browseWindow->setDirectory(ToWidgetText(ForwardSlashes(folder)));
}

void CFolderDialog2::SetStatusText(const std::string& text) {
    if (!m_browseWindow) return;
    m_statusText = text;
    if (m_statusLabel) m_statusLabel->setText(ToWidgetText(text));
}

int CFolderDialog2::DoModal() {
    m_selectedPath.clear();
    m_statusText.clear();
    QWidget* parent = m_parent ? m_parent : QApplication::activeWindow();
    FolderBrowserWindow browser(this, parent);
    // Our own browser, so that the notifications and flags work everywhere.
    browser.setOption(QFileDialog::DontUseNativeDialog, true);
    browser.setOption(QFileDialog::ShowDirsOnly, true);
    browser.setFileMode(QFileDialog::Directory);
    browser.setAcceptMode(QFileDialog::AcceptOpen);
    // Without the new dialog style the browser offers no "new folder".
    browser.setOption(QFileDialog::ReadOnly, !(m_flags & BIF_NEWDIALOGSTYLE));
    browser.setWindowTitle(m_title.empty() ? QStringLiteral("Browse For Folder") : ToWidgetText(m_title));

    m_statusLabel = nullptr;
    if (m_flags & BIF_STATUSTEXT) {
        if (auto* grid = qobject_cast<QGridLayout*>(browser.layout())) {
            m_statusLabel = new QLabel(&browser);
            grid->addWidget(m_statusLabel, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    QObject::connect(&browser, &QFileDialog::currentChanged, &browser, [this, &browser](const QString& path) {
        BrowseCallbackProc(&browser, BFFM_SELCHANGED, FromWidgetText(path), this);
    });

    BrowseCallbackProc(&browser, BFFM_INITIALIZED, std::string(), this);
    const int outcome = browser.exec();
    m_statusLabel = nullptr;
    if (outcome != QDialog::Accepted) return kFolderCancelled;

    const QUrl url = browser.selectedUrls().value(0);
    const QString local = url.isLocalFile() ? url.toLocalFile() : QString();
    if (local.isEmpty()) return kFolderNotFileSystem;
    m_selectedPath = FromWidgetText(local);
    return kFolderChosen;
}
