#pragma once
// The rows of the FVS input database: one FVS_StandInit row per stand, one
// FVS_TreeInit row per tree (or per plot without trees) and, when asked, one
// FVS_PlotInit row per plot. The compilation hands its plots and trees to
// these writers while the build mode is set; each row is one INSERT with its
// values bound (texts as UTF-8), leaving out the columns whose value is not
// set.
#include <cstdint>
#include <string>
#include <vector>

class CCruiseCalc;
class CDatabase;
class FvsGySettings;

// State of the running build (set up and cleared by the build driver).
extern CDatabase* FvsDatabase;            // the target connection; null outside a build
extern FvsGySettings* FvsStandRecord;     // the settings of the stand being built
extern unsigned char FvsTreeRowKind;      // 8: the next tree row is a plot's no-tree row
// By 0-based document plot index: the plot's 1-based position in the stand,
// 0 when the plot belongs to another stand.
extern std::vector<int> FvsPlotPositions;
// By stand plot position - 1: 0 no tree row yet, 1 a tree row written,
// 2 skipped by the compilation.
extern std::vector<unsigned char> FvsPlotTreeFlags;
// By stand plot position - 1: 1 once the plot's FVS_PlotInit row is written.
extern std::vector<unsigned char> FvsPlotRowFlags;
extern int FvsNonStockedPlots;  // plots of the stand that got a no-tree row
extern int FvsStockedPlots;     // usable plots of the stand less the non-stocked
// Rows the database refused during the build, and the driver's first reason.
extern int FvsRefusedRows;
extern std::string FvsFirstRefusal;
// The species-code entry of the first tree whose species has no FVS code
// (the tree got no row); -1 while every tree had one.
extern int FvsUnmappedSpecies;

// The writers prepare each INSERT once and keep it for the build; the build
// releases them before it closes the connection.
void ReleaseFvsStatements();

// The year of a cruise date "MM/DD/YYYY"; 0 when the date holds no
// four-digit year.
int CruiseYear(const std::string& cruiseDate);

// The stand identifier "%04d-%s" (stand number, stratum name) and the
// stand plot identifier "%s-%05d" (stand identifier, plot position).
std::string FvsStandId(int standNumber, const std::string& stratumName);
std::string FvsStandPlotId(const std::string& standId, int plotPosition);

// The current plot's position in the stand (0 outside it).
int FvsPlotPosition(const CCruiseCalc& calc);
// Height to the top kill of the current tree (feet; 0 when none).
double FvsHeightToTopKill(const CCruiseCalc& calc);

// The writers; each returns 1. A refused statement is counted in
// FvsRefusedRows, and the build goes on.
int WriteFvsStandInit(CCruiseCalc& calc, const FvsGySettings& stand);
int WriteFvsTreeInit(CCruiseCalc& calc, const FvsGySettings& stand);
int WriteFvsPlotInit(CCruiseCalc& calc, const FvsGySettings& stand);

// Joins the fuel values into the 23 TAB-separated fields of a fuel settings
// text (integers "%d", loads "%.1lf", TABs in the photo code dropped). When
// litter, duff and the eighteen loads add up to 0 or less the text is empty
// and the result 0; otherwise 1.
int BuildFvsFuelSettings(std::string& text, int fuelModel, int photoRef, const std::string& photoCode,
                         double litter, double duff, const double hard[9], const double soft[9]);
