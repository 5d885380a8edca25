#pragma once
// "Cruise file combine list": an ordered list of file paths (cruise
// documents to stratify or import, exchange templates, ASCII cruise files)
// built by browsing, read from and saved to list files, and checked by kind
// on OK. "FVS by Stratum Info Editor": the choice of one stratum by name.
#include <QListWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"

class IStrataList;

// The list box: Delete removes the selected entry.
class CStrataFileListBox : public QListWidget {
public:
    explicit CStrataFileListBox(QWidget* parent = nullptr);
    std::function<void(int row)> deleteRow;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The document checks the list makes on OK: 1 when the file passes. The
// application installs them (ui/ cannot reach the application object).
struct DocumentFileChecks {
    std::function<int(const std::string&)> header;  // a cruise document or template
    std::function<int(const std::string&)> kind;    // an accepted exchange template
};
void SetDocumentFileChecks(DocumentFileChecks checks);

// The order of the list: by text without case, then by text.
bool StrataListLess(const std::string& a, const std::string& b);

// The paths of a list file: one a line, leading and trailing blanks dropped;
// a line that names an existing file is taken whole, otherwise its text up
// to the first comma. False when the file cannot be read.
bool ReadFileList(const std::string& path, std::vector<std::string>& paths);
// Writes one path a line (CR LF) through a temporary file renamed over the
// target; false (target untouched) when it cannot be written.
bool WriteFileList(const std::string& path, const std::vector<std::string>& paths);

class CStrataList : public CDialog {
public:
    enum { IDD = 133, IDC_LIST = 1025, IDC_BROWSE_FILES = 1026, IDC_CLEAR = 1870, IDC_APPEND_LIST = 1926,
           IDC_SAVE_LIST = 1927, IDC_TEMPLATE_PATH = 1929, IDC_BROWSE_TEMPLATE = 1971, IDC_TEMPLATE_LABEL = 1973 };
    explicit CStrataList(QWidget* parent = nullptr);

    // The caller's list (its first m_count entries are shown); replaced on OK.
    std::vector<std::string>* m_list = nullptr;
    int m_count = 0;
    int m_mode = 0;
    std::string m_templatePath;

    // The working copy, in list order.
    const std::vector<std::string>& Entries() const { return m_entries; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void Browse(int mode);
    void AddEntry(const std::string& path);
    void ShowEntries();
    void OnBrowseTemplate();

    CStrataFileListBox* m_box = nullptr;
    std::vector<std::string> m_entries;
    int m_initialMode = 0;
};

// "FVS by Stratum Info Editor": picks one of the names; the selected index in and out.
class CStratumSelect : public CDialog {
public:
    enum { IDD = 428, IDC_STRATUM = 1965 };
    explicit CStratumSelect(QWidget* parent = nullptr);

    int m_selected = 0;
    const std::vector<std::string>* m_names = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

std::unique_ptr<IStrataList> MakeStrataList();
