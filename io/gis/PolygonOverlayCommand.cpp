#include "io/gis/PolygonOverlayCommand.h"

#include <filesystem>

#include "core/ProcessLaunch.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/commands/ImportRollback.h"
#include "document/model/GridVocabulary.h"
#include "document/model/QuorvelDoc.h"
#include "platform/ModuleLoader.h"
#include "platform/SettingsStore.h"

namespace {

const char* const kSourceNames[] = {"SHAPEFILE", "PERSONALGEODB", "FILEGEODB"};
const char* const kUnitNames[] = {"Acres", "Hectares", "Sq.ft.", "Sq.meters", "Sq.chains"};

// The help text as the program's text resource holds it: CR LF line ends and
// a closing form feed.
const char* const kOverlayResourceText =
    "The polygon shape dbf, mdb, and gdb files must prescribe to the\r\n"
    "following rules.\r\n"
    "\r\n"
    "1. A character column containg a unique stand/stratum id must be\r\n"
    "present. The default names are StandID and StratumID.\r\n"
    "2. A numeric column containing the land area of the polyygon. The \r\n"
    "area must be in acres for English mode and hectares for metric\r\n"
    "mode. The default names are Area and Acres.\r\n"
    "3. If no land area is column present, select the option for \r\n"
    "calculating net area (ring areas minus hole areas) and the program\r\n"
    "will determine land area from the polygon.\r\n"
    "4. All database column names must be less than or equal to a\r\n"
    "length of 11 and contain no soecial characters uther than - or_\r\n"
    "to be compatible with the Database dbf IV requirements.\r\n"
    "5. The shape file should be in projected coordinates. If it is\r\n"
    "in geographic coordinates, the procedure will auto UTM each \r\n"
    "polygon for the calculation of projected coordinates.\r\n"
    "\f";

int IndexOfName(const std::string& value, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (EqualsNoCase(value, names[i])) return i;
    return 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void RemoveFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The geodatabase branch: the module exports the chosen table as polygon
// shapefiles into a folder of this instance, which are overlaid in turn.
int OverlayGeodatabase(CQuorvelDoc& doc, const OverlaySelections& s, const PolygonOverlayOptions& options,
                       const PolygonSourceOpener& open) {
    void* module = LoadModuleByName(kGeodatabaseModuleName);
    if (module == nullptr) {
        QuietMessageBox("Could not load required dll.");
        return 0;
    }
    auto entry = reinterpret_cast<GeodatabaseExportEntry>(GetModuleEntry(module, kGeodatabaseEntryName));
    if (entry == nullptr) {
        QuietMessageBox("Could not find required function in loaded dll.");
        FreeModule(module);
        return 0;
    }
    const std::string folder = SharedProgramFolder + "/Work/" + InstanceFilePrefix;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The convention goes as its number and its name, "%d,%s".
    const std::vector<std::string>& names = SpecialConventionNames();
    const std::string convention = std::to_string(doc.SpecialConvention) + "," +
                                   (doc.SpecialConvention < names.size() ? names[doc.SpecialConvention] : "");
    const int made = entry(convention.c_str(), s.databasePath.c_str(), folder.c_str(), s.tableName.c_str(),
                           s.standIdColumn.c_str(), s.landAreaColumn.c_str(), OverlayAreaUnitName(s.areaUnit),
                           s.calculateAreas ? "YES" : "NO", s.searchString.c_str(), s.shapeColumn.c_str(), "POLYGON",
                           OverlaySourceName(s.source));
    std::vector<std::string> files;
    const bool listed = made >= 1 && ReadShapeFileList(folder + "/ShapeFilePaths.txt", files) == 1;
    if (!listed) {
        QuietMessageBox(made < 1 ? "Could not create overlay polygons from GEO database" : "No shape files were created.");
        RemoveFolder(folder);
        FreeModule(module);
        return 0;
    }
    bool stopped = false;
    const int applied = OverlayPolygonFiles(files, doc, options, open, true, &stopped);
    if (stopped) {
        FreeModule(module);
        RemoveFolder(folder);
        return applied;
    }
    if (QuietMessageBox("Delete temporary polygon shape files created?", MB_YESNO) == IDYES) {
        RemoveFolder(folder);
    } else if (QuietMessageBox("Browse folder containing the overlay polygon shape files created?", MB_YESNO) ==
               IDYES) {
        OpenWithShell(folder, 1);
    }
    FreeModule(module);
    return applied;
}

}  // namespace

const char* OverlaySourceName(int source) { return kSourceNames[(source >= 0 && source < 3) ? source : 0]; }

const char* OverlayAreaUnitName(int unit) { return kUnitNames[(unit >= 0 && unit < 5) ? unit : 0]; }

OverlaySelections LoadOverlaySettings(const CSettingsStore& store, const std::string& defaultDatabasePath) {
    const std::string section = kOverlaySettingsSection;
    OverlaySelections s;
    s.databasePath = store.GetString(section, "GEO_DBC", defaultDatabasePath);
    const char* defaultSource = EndsWith(s.databasePath, ".mdb")   ? "PERSONALGEODB"
                                : EndsWith(s.databasePath, ".gdb") ? "FILEGEODB"
                                                                   : "SHAPEFILE";
    s.source = IndexOfName(store.GetString(section, "PLOYGON_SOURCE", defaultSource), kSourceNames, 3);
    s.tableName = store.GetString(section, "GEO_TABLE", "Stands");
    s.standIdColumn = store.GetString(section, "GEO_STANDID_COLUMN", "StandId");
    s.landAreaColumn = store.GetString(section, "GEO_AREA_COLUMN", "Acres");
    s.areaUnit = IndexOfName(store.GetString(section, "GEO_AREA_UNITS", "Acres"), kUnitNames, 5);
    s.calculateAreas = EqualsNoCase(store.GetString(section, "GEO_AREA_CALCULATE", "NO"), "NO") ? 0 : 1;
    s.shapeColumn = store.GetString(section, "GEO_SHAPE_COLUMN", "Shape");
    s.searchString = store.GetString(section, "GEO_TABLE_SELECT", "");
    return s;
}

bool SaveOverlaySettings(CSettingsStore& store, const OverlaySelections& s) {
    const std::string section = kOverlaySettingsSection;
    const std::pair<const char*, std::string> values[] = {
        {"GEO_TABLE_SELECT", s.searchString},
        {"GEO_DBC", s.databasePath},
        {"GEO_TABLE", s.tableName},
        {"GEO_STANDID_COLUMN", s.standIdColumn},
        {"PLOYGON_SOURCE", OverlaySourceName(s.source)},
        {"GEO_AREA_COLUMN", s.landAreaColumn},
        {"GEO_AREA_UNITS", OverlayAreaUnitName(s.areaUnit)},
        {"GEO_AREA_CALCULATE", s.calculateAreas ? "YES" : "NO"},
        {"GEO_SHAPE_COLUMN", s.shapeColumn},
    };
    bool ok = true;
    for (const auto& [key, value] : values) ok = store.WriteString(section, key, value) && ok;
    return ok;
}

std::string CheckOverlaySelections(OverlaySelections& s) {
    for (std::string* text : {&s.tableName, &s.standIdColumn, &s.databasePath, &s.landAreaColumn, &s.shapeColumn})
        *text = TrimWhiteSpace(*text);
    if (s.source != 0) {
        if (s.tableName.empty()) return "Please enter a valid database table name.";
        if (s.databasePath.empty()) return "Please provide a databse pathname.";
    }
    if (s.standIdColumn.empty()) return "Please enter a valid database Stand Id column name.";
    if (s.landAreaColumn.empty() && s.calculateAreas == 0)
        return "You should specify the land area column name and unit of measure unless you have selected to "
               "obtain land area from the polygon.Enter a land area column name and unit?";
    if (s.calculateAreas != 0) s.areaUnit = 0;
    return std::string();
}

std::vector<std::string> OverlayHelpItems() {
    std::vector<std::string> items;
    std::string item;
    for (const char* p = kOverlayResourceText; *p != '\0' && *p != '\f'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\r') {
            items.push_back(item);
            item.clear();
        } else if (c >= 32 && c <= 126 && item.size() < 127) {
            item += static_cast<char>(c);
        }
    }
    return items;
}

int OverlayPolygonShapes(CQuorvelDoc& doc, PolygonOverlayUi& ui, CSettingsStore& store,
                         const std::string& defaultDatabasePath, const PolygonSourceOpener& open) {
    OverlaySelections selections = LoadOverlaySettings(store, defaultDatabasePath);
    if (!ui.RunSelections(selections)) return 0;
    SaveOverlaySettings(store, selections);

    PolygonOverlayOptions options;
    options.caseRule = doc.StratumIdCase;
    options.calculateAreas = selections.calculateAreas;
    options.areaUnit = selections.areaUnit;
    options.standIdColumn = selections.standIdColumn;
    options.landAreaColumn = selections.landAreaColumn;
    if (selections.source == 0) {
        const std::vector<std::string> files = ui.ChooseShapeFiles();
        if (files.empty()) return 0;
        return RunImportGuarded(doc, [&] { return OverlayPolygonFiles(files, doc, options, open); }, 0);
    }
    return RunImportGuarded(doc, [&] { return OverlayGeodatabase(doc, selections, options, open); }, 0);
}
