#pragma once
// The "Overlay a Polygon Shape File" command: its nine settings, the checks
// of its selection dialog, and the command body that overlays the chosen
// shapefiles, or the shapefiles a geodatabase module exports, on the plots.
#include <string>
#include <vector>

#include "io/gis/PolygonOverlay.h"

class CQuorvelDoc;
class CSettingsStore;

// The choices of the selection dialog (dialog 1000).
struct OverlaySelections {
    std::string tableName;
    std::string standIdColumn;
    std::string databasePath;
    std::string searchString;
    int source = 0;  // 0 shapefile, 1 personal geodatabase, 2 file geodatabase
    std::string landAreaColumn;
    int areaUnit = 0;        // 0 acres .. 4 square chains
    int calculateAreas = 0;  // 1: land areas from the polygons
    std::string shapeColumn;
};

// The settings' section, and the names their values are stored by.
inline constexpr const char* kOverlaySettingsSection = "Window size";
const char* OverlaySourceName(int source);     // "SHAPEFILE", "PERSONALGEODB", "FILEGEODB"
const char* OverlayAreaUnitName(int unit);     // "Acres", "Hectares", "Sq.ft.", "Sq.meters", "Sq.chains"

// Reads the nine settings; the database path defaults to defaultDatabasePath
// (the document's report-database connection) and the source follows its extension.
OverlaySelections LoadOverlaySettings(const CSettingsStore& store, const std::string& defaultDatabasePath);
// Writes the nine settings; false when the store could not be written.
bool SaveOverlaySettings(CSettingsStore& store, const OverlaySelections& selections);

// The OK checks of the selection dialog: trims the texts and returns the
// message to show ("" when the choices stand; then, when areas are computed,
// the unit is reset to acres).
std::string CheckOverlaySelections(OverlaySelections& selections);

// The texts of the help list, from the text resource "OVERLAY_TEXT": items end
// at a carriage return, the text at a form feed, and only characters 32 to
// 126 are kept (at most 127 to an item).
std::vector<std::string> OverlayHelpItems();

// What the command asks of the user interface.
class PolygonOverlayUi {
public:
    virtual ~PolygonOverlayUi() = default;
    // The selection dialog: true on OK with the choices taken back.
    virtual bool RunSelections(OverlaySelections& selections) = 0;
    // "Boundary Shape Overlay Open", several files allowed; empty on Cancel.
    virtual std::vector<std::string> ChooseShapeFiles() = 0;
};

// The geodatabase module and its entry.
inline constexpr const char* kGeodatabaseModuleName = "RORedivuzaVivevodeZorivur_a64.dll";
inline constexpr const char* kGeodatabaseEntryName = "QVGetPolygonPointShape";
using GeodatabaseExportEntry = int (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                       const char*, const char*, const char*, const char*, const char*, const char*);

// The command body. The settings are saved only after OK. Returns the number
// of files overlaid.
int OverlayPolygonShapes(CQuorvelDoc& doc, PolygonOverlayUi& ui, CSettingsStore& store,
                         const std::string& defaultDatabasePath, const PolygonSourceOpener& open);
