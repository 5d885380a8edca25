#pragma once
// "Dll pathnames": the paths of the outside modules, each typed or browsed
// for among existing module files, plus the "Send data to server" switch and
// the upload server's address, which is shown only.
#include <array>
#include <memory>
#include <string>

#include "core/gui/DialogBase.h"

class IDllPaths;

class CDllPaths : public CDialog {
public:
    enum { IDD = 288, IDC_SEND_TO_SERVER = 1922, IDC_SERVER_ADDRESS = 1921 };
    static constexpr int kShownPaths = 12;
    // Edits and browse buttons of the shown paths, in the order of kDllPathKeys.
    static constexpr std::array<int, kShownPaths> kEditIds{1585, 1586, 1587, 1588, 1589, 1590,
                                                          1591, 1593, 1594, 1595, 1592, 1596};
    static constexpr std::array<int, kShownPaths> kBrowseIds{1894, 1895, 1896, 1897, 1898, 1899,
                                                            1900, 1901, 1902, 1903, 1904, 1905};
    explicit CDllPaths(QWidget* parent = nullptr);

    // The 18 paths (the last six have no control and pass through).
    std::array<std::string, 18> m_paths;
    int m_sendToServer = 0;
    std::string m_serverAddress;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void Browse(int index);
};

// The file dialog's filter for modules: "*.so" beside "*.dll".
extern const char kModuleFilter[];

std::unique_ptr<IDllPaths> MakeDllPaths();
