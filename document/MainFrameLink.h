#pragma once
// The main window's settings that the document reads and writes directly:
// the column display settings of the data-entry forms and the logs-to-feet
// and maximum-logs settings of new plots. The main window owns one of these
// and installs it in MainFrameSettings while it exists; the model layer sees
// no widget. Null while no main window exists (server runs, tests): the
// document then uses fixed defaults.
#include <cstdint>
#include <string>

struct MainFrameDocumentSettings {
    // Column orders: one character per column, column i is code 48 + i.
    std::string QVColumnOrder;
    std::string QVSCColumnOrder;
    std::string QVColumnOrderSMPCYL;
    std::string QVColumnOrderDBLCYL;
    std::uint32_t QVColumns = 0xFFFF;
    std::uint32_t QVSCColumns = 4071;
    std::uint32_t QVColumns2 = 0;
    std::uint32_t QVSCColumns2 = 0;
    std::uint32_t QVColumnsSMPCYL = 0xFFFF;
    std::uint32_t QVColumnsDBLCYL = 0xFFFF;
    std::uint32_t QVColumnsSMPCYL2 = 0;
    std::uint32_t QVColumnsDBLCYL2 = 0;
    std::uint32_t QVSMPCYL = 65538;
    std::uint32_t QVDBLCYL = 65540;
    std::uint32_t QVDoSMPCYL = 0;
    std::uint32_t QVDoDBLCYL = 0;
    std::uint32_t FxColsRC = 0;
    std::uint32_t FxColsSC = 0;
    // Profile settings read at start-up.
    std::int16_t LogsToFeet = 160;
    std::int16_t LogsToFeetMetric = 0;
    std::int16_t MaxLogs = 8;
};

extern MainFrameDocumentSettings* MainFrameSettings;

// The identity column order: the 79 characters of codes 48 to 126.
std::string IdentityColumnOrder();
