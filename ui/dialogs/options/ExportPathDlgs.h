#pragma once
// The module and program path dialog (one module's path, or one slot of the
// outside-program launcher with its command line, menu name and automatic
// launch), the export instructions shown before the parameter export, and
// the batch export's choice of file types and extras.
#include <memory>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"

class IExportPathName;

class CExportPathName : public CDialog {
public:
    enum { IDD = 200, IDC_PATH = 1585, IDC_LABEL = 1638, IDC_BROWSE = 1728, IDC_COMMAND_LINE = 1729,
           IDC_AUTO_LAUNCH = 1730, IDC_COMMAND_LABEL = 1731, IDC_MENU_NAME = 1732, IDC_MENU_LABEL = 1733,
           IDC_HELP_GROUP = 1861, IDC_HELP = 1863 };
    explicit CExportPathName(QWidget* parent = nullptr);

    std::string m_path;
    std::string m_commandLine;
    int m_autoLaunch = 0;
    std::string m_menuName;
    int m_kind = 0;
    int m_slot = -1;  // below 0: module mode

    const std::string& LabelText() const { return m_label; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnBrowse();

    std::string m_label;
};

// The substitution tokens a launch command line may hold, as the dialog shows them.
std::string LaunchTokenHelpText();

class CExportParamsInstructions : public CDialog {
public:
    enum { IDD = 149, IDC_LINES = 1059 };
    explicit CExportParamsInstructions(QWidget* parent = nullptr);
    // The shown lines of an instruction text: a carriage return ends a line,
    // characters 32 to 127 are kept (127 a line), a form feed ends the text.
    static std::vector<std::string> InstructionLines(const std::string& text);

protected:
    bool OnInitDialog() override;
};

// Our instructions for moving the exported parameter and code file to the
// field devices.
extern const char kExportParamsText[];

// Shows the instructions dialog before each code file export (on), or no
// longer (off).
void InstallExportInstructionsDialog(bool on);

class CExportStandardOptions : public CDialog {
public:
    enum { IDD = 385, IDC_FIRST_TYPE = 2002, IDC_VOLUME_TABLE = 1957, IDC_EXCHANGE_FORMAT = 1972,
           IDC_EXTENDED_METADATA = 1970, IDC_REPORT_WORKBOOK = 2009, IDC_PACKAGE = 2087 };
    explicit CExportStandardOptions(QWidget* parent = nullptr);

    // After OK with the report workbook ticked, -1 - the chosen index.
    int m_fileTypes = 1;
    int m_volumeTable = 1;
    int m_exchangeFormat = 1;
    int m_extendedMetadata = 0;
    int m_reportWorkbook = 0;
    int m_package = 1;

    // The caller's reading of m_fileTypes: the index, and the workbook request.
    static int FileTypeIndex(int fileTypes) { return fileTypes < 0 ? -1 - fileTypes : fileTypes; }
    static bool WantsReportWorkbook(int fileTypes) { return fileTypes < 0; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;
};

std::unique_ptr<IExportPathName> MakeExportPathName();
