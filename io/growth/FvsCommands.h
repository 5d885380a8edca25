#pragma once
// The growth-simulator commands of the Tools menu ("Growth and Yield") that
// reach beyond the document: the FVS database build, the conversions and
// imports, and the FVS runs. The main window routes their ids here.
#include <functional>
#include <string>
#include <vector>

class CQuorvelDoc;

inline constexpr int ID_CREATE_FVS_ACCESS_DATABASE = 40164;
inline constexpr int ID_CONVERT_FVS_ACCESS_TO_SQLITE = 40168;
inline constexpr int ID_CONVERT_FVS_ACCESS_TO_XLSX = 40170;
inline constexpr int ID_CREATE_FVS_ACCESS_FROM_XLSX = 40171;
inline constexpr int ID_CREATE_FVS_ACCESS_FROM_SQLITE = 40173;
inline constexpr int ID_GENERATE_FVS_REPORTS = 40175;

// The cruise documents chosen for the build; kept for the program's life.
extern std::vector<std::string> FvsStratumFiles;

// What the application lends the build: its cruise-document check and its
// way of giving the document back (the file again, or a new document).
struct FvsBuildHooks {
    std::function<bool(const std::string&)> isCruiseDocument;
    std::function<void(CQuorvelDoc&, const std::string&)> restoreDocument;
};
void SetFvsBuildHooks(FvsBuildHooks hooks);

bool IsFvsCommand(int id);
// Runs the command; false for an id that is not one of them.
bool RunFvsCommand(CQuorvelDoc& doc, int id);

// "Create FVS Access Database": the file list, the append and plot-table
// choices, the confirmation and the build (into the SQLite database).
void OnCreateFvsAccessDatabase(CQuorvelDoc& doc);
