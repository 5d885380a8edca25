#include "app/MenuResources.h"

#include "document/commands/DocumentCommandTable.h"

namespace {

using K = MenuEntry::Kind;

constexpr MenuEntry P(int depth, const char* text) { return {K::Popup, depth, 0, text}; }
constexpr MenuEntry I(int depth, int id, const char* text) { return {K::Item, depth, id, text}; }
constexpr MenuEntry S(int depth) { return {K::Separator, depth, 0, ""}; }
// A document command: its text is the one of the document's command table.
constexpr MenuEntry D(int depth, int id) { return {K::Item, depth, id, nullptr}; }

// The IMPORT popup, also the import part of the bar menus.
const MenuEntry kImportItems[] = {
    I(1, 40133, "PKN Cruise File"),     I(1, 32885, "QVE Document"),
    I(1, 32942, "Batch QVE Import"),    I(1, 32943, "QVD Document"),
    I(1, 40108, "QVP Document"),        I(1, 40158, "LIDAR Dataset"),
    I(1, 40194, "EXCEL Universal Import"), I(1, 40193, "Standard EXCEL Import"),
};

const MenuEntry kStandardEntries[] = {
    P(0, "&File"),
    I(1, 57600, "&New\tCtrl+N"),
    I(1, 57601, "&Open...\tCtrl+O"),
    I(1, 57603, "&Save\tCtrl+S"),
    I(1, 57604, "Save  &As..."),
    I(1, 32816, "Save As &Template"),
    I(1, 40033, "Save Only Visited Plots"),
    P(1, "Other Save Options"),
    I(2, 40111, "Upload Qvd-Qve to HTTP Server"),
    I(2, 40113, "Upload Qvd-Qve to FTP Server"),
    I(2, 40115, "Download/View Project Files"),
    S(2),
    D(2, 32851),
    D(2, 40126),
    D(2, 40128),
    D(2, 32880),
    D(2, 32891),
    D(2, 32912),
    S(2),
    D(2, 32889),
    D(2, 32888),
    D(2, 40068),
    D(2, 32910),
    S(2),
    D(2, 32897),
    D(2, 32898),
    I(2, 32879, "Create a qve Document"),
    S(1),
    D(1, 32812),
    D(1, 32835),
    D(1, 40012),
    P(1, "Import Options"),
    D(2, 40109),
    D(2, 40098),
    I(2, 40129, "Import Terrain Navigator Cruise File"),
    I(2, 40133, "Import PKN Cruise File"),
    I(2, 40158, "Lidar tree data"),
    D(2, 40014),
    D(2, 40013),
    P(1, "Export Codes to Hand-held"),
    I(2, 32778, "Hand-held Versions 1.00 and 2.00, Caliper and Other Devices"),
    I(2, 32866, "Hand-held Professional Versions 1.00 and 2.00"),
    I(2, 32869, "Hand-held Version 3.00"),
    I(2, 32870, "Hand-held Professional Version 3.00"),
    I(2, 32871, "Hand-held Version 3.00, Heavy Codes"),
    I(2, 32872, "Hand-held Professional Version 3.00, Heavy Codes"),
    I(2, 32893, "Hand-held Version 4.00"),
    I(2, 32894, "Hand-held Professional Versions 4.00 and 5.00"),
    I(2, 32895, "Hand-held Version 4.00, Heavy Codes"),
    I(2, 32896, "Hand-held Professional Version 4.00, Heavy Codes"),
    S(1),
    I(1, 57607, "&Print...\tCtrl+P"),
    I(1, 57609, "Print Pre&view"),
    I(1, 57606, "P&rint Setup..."),
    S(1),
    I(1, 57665, "E&xit"),
    P(0, "&Edit"),
    // The keys are written into the texts, as the view (not the menu) takes them.
    I(1, 57635, "Cu&t  Ctrl+X"),
    I(1, 57634, "&Copy   Ctrl + C"),
    I(1, 57637, "Paste  Ctrl + V"),
    P(0, "&Parameters"),
    D(1, 32806),
    D(1, 32805),
    D(1, 32892),
    P(1, "Cruise Type Conversions"),
    D(2, 32959),
    D(2, 32960),
    D(2, 32961),
    D(2, 40015),
    S(1),
    D(1, 32804),
    D(1, 32783),
    D(1, 32796),
    D(1, 32850),
    D(1, 32803),
    P(1, "Local Equation Definitions"),
    P(2, "Group Code Level"),
    D(3, 32799),
    D(3, 32800),
    D(3, 32820),
    D(3, 32813),
    P(2, "Species Code Level"),
    D(3, 32826),
    D(3, 32827),
    D(3, 32828),
    D(3, 32832),
    S(1),
    D(1, 32792),
    D(1, 32944),
    D(1, 32923),
    D(1, 32946),
    D(1, 32935),
    D(1, 40000),
    S(1),
    D(1, 32822),
    D(1, 32823),
    D(1, 32874),
    D(1, 32843),
    D(1, 32918),
    D(1, 32919),
    P(1, "Edit Tree Defect Tables"),
    D(2, 32921),
    S(1),
    D(1, 32841),
    D(1, 32862),
    D(1, 32865),
    D(1, 32941),
    D(1, 32911),
    D(1, 32947),
    D(1, 40008),
    P(1, "Custom Information Designers"),
    D(2, 32876),
    D(2, 32877),
    D(2, 32878),
    D(2, 32931),
    D(1, 32932),
    P(0, "P&lots"),
    D(1, 32807),
    D(1, 32808),
    D(1, 44921),
    D(1, 32857),
    I(1, 32925, "Edit Plot Level Information"),
    S(1),
    D(1, 32809),
    D(1, 32811),
    D(1, 32810),
    D(1, 40040),
    D(1, 40039),
    S(1),
    D(1, 32853),
    D(1, 32858),
    D(1, 32859),
    P(0, "St&ratify"),
    D(1, 32773),
    I(1, 32855, "Edit Plot Strata ID List"),
    I(1, 32863, "Reassign Stratum Names And Plot IDs"),
    I(1, 40032, "Edit Stratum Cruise Parameters"),
    S(1),
    I(1, 40023, "Dbh  limit plot size change"),
    I(1, 40045, "Enhanced product plot size change"),
    I(1, 32771, "&Select Strata"),
    I(1, 40134, "Batch Export CSV Files for External Consumers"),
    D(1, 32864),
    S(1),
    I(1, 32776, "Prepare Current Report By Species Group"),
    I(1, 32777, "Prepare Future Report By Species Group"),
    I(1, 32785, "Prepare Current Combined Species Group Report "),
    I(1, 32786, "Prepare Future Combined Species Group Report "),
    P(1, "Stratified Export"),
    I(2, 40009, "Without Reports "),
    I(2, 40011, "With Reports"),
    P(0, "&View"),
    I(1, 32814, "View &Errors"),
    I(1, 32815, "View &Output"),
    I(1, 32775, "&Prev Table\tPgUp"),
    I(1, 32774, "&Next Table\tPgDn"),
    I(1, 32793, "Save O&utput As ASCII"),
    S(1),
    I(1, 32952, "Standard"),
    I(1, 32953, "Setup"),
    I(1, 32954, "Workup"),
    I(1, 32955, "Save"),
    I(1, 40067, "Pro"),
    S(1),
    I(1, 32926, "Print all Plot Tree Data"),
    I(1, 32927, "Print Tree Data from a Plot List"),
    I(1, 32928, "Print Plot Level Data"),
    I(1, 32936, "Print Stratum Level Data"),
    S(1),
    I(1, 32937, "Generate Stratum From Current Document"),
    I(1, 32939, "New Menus"),
    S(1),
    I(1, 32886, "Hide/Order Grid Columns"),
    I(1, 32929, "Edit Standard Cruise Column Names"),
    I(1, 32930, "Edit Stump Cruise Column Names"),
    P(0, "&Generate Reports"),
    I(1, 32802, "&Run by Groups"),
    I(1, 40191, "Run by Groups Error Check"),
    P(1, "Run Combined"),
    I(2, 32782, "All Groups, and Species Run"),
    I(2, 32844, "Selected Group Run"),
    I(2, 32845, "Selected Species Run"),
    I(1, 32846, "Edit Selected Group Runs"),
    I(1, 32847, "Edit Selected Species Runs"),
    S(1),
    I(1, 32817, "&Grow by Group"),
    I(1, 40192, "Grow by Group Error Check"),
    P(1, "Grow Combined"),
    I(2, 32784, "All Groups, and Species Run"),
    I(2, 32848, "Selected Group Run"),
    I(2, 32849, "Selected Species Run"),
    S(1),
    I(1, 40036, "Run Report Module"),
    I(1, 40047, "Excel Inventory"),
    P(1, "Report Setup"),
    D(2, 32842),
    P(2, "Custom Database Connections"),
    D(3, 40105),
    D(3, 40106),
    I(2, 32913, "Log/Tree average setup"),
    I(2, 32914, "Create Tree/Log Average File"),
    P(0, "&Import"),
    I(1, 32818, "&Import ASCII Plot Data From a qvr Document"),
    D(1, 32943),
    D(1, 32951),
    I(1, 32942, "Batch qve Import"),
    I(1, 32885, "Import Data From a qve Document"),
    I(1, 32884, "Import a qve Document Best as Can Do"),
    I(1, 40073, "Template Replacement"),
    S(1),
    P(0, "&Way Points"),
    I(1, 40019, "Export Visited SOLO way point file"),
    I(1, 40042, "Export Target SOLO way point file"),
    I(1, 40180, "Export Visited GPX Xml way point file"),
    I(1, 40181, "Export Target GPX Xml way point file"),
    I(1, 40038, "Export Visited Point Waypoint Shape file"),
    I(1, 40043, "Export Target Point Waypoint Shape file"),
    S(1),
    I(1, 40020, "Import SOLO way point file"),
    I(1, 40183, "Import GPX Xml way point file"),
    I(1, 40037, "Import Point Waypoint Shape file"),
    S(1),
    I(1, 40035, "Overlay a Polygon Shape File"),
    S(1),
    I(1, 40006, "Way Point to Shape File"),
    I(1, 40007, "Batch Allocate Plots to a Polygon Shape File"),
    I(1, 40034, "Allocate plots into the polygons of a shape file"),
    I(1, 40138, "ESRI File GEQ Database Plot Allocator"),
    S(1),
    I(1, 40001, "Attach GIS Program"),
};

// Cruises to and from tablets and phones.
const MenuEntry kDeviceExportEntries[] = {
    P(0, "Export  Codes and Parameters"),
    I(1, 40100, "Create Quorvel Package for Tablet, IOS, Android"),
    I(1, 40153, "Create ZIPPED Quorvel Package (qvp) for Tablet, IOS, Android"),
    I(1, 40108, "Import from Quorvel Package for Tablet, IOS, Android"),
    S(1),
    I(1, 40140, "Create Download Directory structure  for Android or IOS"),
    I(1, 40141, "Create Download Zip Bundle for Android or IOS"),
    I(1, 40152, "Extract Uploaded Bundle Zip File for Android or IOS"),
    I(1, 40154, "Extract Uploaded ZIPPED Quorvel Package (qvp) for Android or IOS"),
};

// The launch commands: the user's launch slots, the maker's and partners'
// programs and the companion documents.
const MenuEntry kToolsEntries[] = {
    P(0, "&Tools"),
    I(1, 32905, "ExportLaunch"),
    I(1, 32906, "RDExportLaunch"),
    I(1, 32907, "AfterRunLaunch"),
    I(1, 32908, "ToolALaunch"),
    I(1, 32909, "ToolBLaunch"),
    I(1, 40089, "Audit"),
    I(1, 40090, "GYLaunch"),
    S(1),
    P(1, "Growth and Yield"),
    I(2, 40053, "OHA Cutover Loblolly"),
    I(2, 40054, "OHA/USFS Cutover Slash"),
    I(2, 40056, "OHA/USFS Natural Longleaf"),
    I(2, 40059, "VPI PTAEDA"),
    I(2, 40061, "OHA PTAEDA Implementation"),
    I(2, 40060, "OHA Bottomland Hardwood"),
    I(2, 40062, "OHA Old Field Loblolly"),
    I(2, 40063, "USFS PLOB"),
    S(2),
    I(2, 40139, "FVS Stand Info Edit"),
    I(2, 40166, "FVS by Stratum Info Editor"),
    I(2, 40172, "Purge Stratum FVS Settings"),
    I(2, 40164, "Create FVS Access Database"),
    I(2, 40168, "Convert FVS Access to FVS Sqlite"),
    I(2, 40170, "Convert FVS Access to FVS Xlsx"),
    I(2, 40171, "Create FVS Access From FVS Xlsx"),
    I(2, 40173, "Create FVS Access From Sqlite"),
    I(2, 40175, "Generate FVS Reports"),
    P(1, "Valuation"),
    I(2, 40120, "Yarrowby DotNet"),
    I(2, 40122, "Yarrowby Online"),
    I(2, 40124, "Yarrowby Legacy VB6"),
    I(1, 40057, "Tree Volume Calulator"),
    I(1, 40058, "Tree Profile Developer"),
    I(1, 40071, "Log Scale"),
    I(1, 40072, "QV Handheld Simulator"),
    I(1, 40178, "QuorvelCloud SQLite to Access Converter"),
    S(1),
    I(1, 40144, "Weight Factor Document"),
    I(1, 40148, "Profile List"),
    I(1, 40155, "Excel Import Template"),
    S(1),
    I(1, 40110, "Web Data Upload Connection Settings"),
    S(1),
    I(1, 32883, "Export Raw Data To Custom dll"),
    P(1, "Run Cruise Audit Dlls"),
    I(2, 40092, "Standard Audit"),
    I(2, 40094, "Custom Audit"),
    I(2, 40093, "Standard Blind Audit"),
    I(2, 40095, "Custom Blind Audit"),
    I(1, 32934, "Run Custom dll's General Procedures"),
};

const MenuEntry kStandardTail[] = {
    P(0, "&Options"),
    I(1, 40185, "Menus and Bars"),
    I(1, 40187, "Restore Toolbars"),
    I(1, 32899, "Repair Critical Registry  Entries"),
    I(1, 40021, "Test in doc"),
    I(1, 40030, "GY Settings"),
    I(1, 40031, "GY Species Maps"),
    D(1, 40003),
    D(1, 32856),
    D(1, 32852),
    D(1, 32868),
    D(1, 32873),
    D(1, 32882),
    D(1, 32933),
    D(1, 40017),
    D(1, 40022),
    D(1, 40025),
    D(1, 40078),
    D(1, 40079),
    D(1, 32900),
    D(1, 32901),
    D(1, 32902),
    D(1, 32903),
    D(1, 32904),
    D(1, 40091),
    D(1, 40088),
    I(1, 32924, "Show Startup Dialog"),
    I(1, 32915, "Registry Manager"),
    P(1, "Security"),
    D(2, 40004),
    I(2, 32860, "Lock/Unlock"),
    I(2, 32861, "Set Lock PW"),
    P(0, "&Help"),
    I(1, 57667, "&Help Topics"),
    I(1, 32887, "E-Mail Support"),
    I(1, 32781, "Quorvel Product Info"),
    I(1, 40069, "Brisvik Management Systems"),
    I(1, 40147, "Contact Support"),
    I(1, 40150, "Build Date"),
    I(1, 40142, "Update Quorvel Tablet"),
    D(1, 32945),
    D(1, 32948),
    D(1, 32949),
    D(1, 32950),
    D(1, 40018),
    S(1),
    I(1, 57664, "&About Quorvel..."),
};

// What the legacy menu holds besides the standard menu's items.
const MenuEntry kLegacyEntries[] = {
    P(0, "&Legacy Procedures"),
    I(1, 32881, "Save Plots"),
    D(1, 32912),
    D(1, 32851),
};

template <std::size_t N>
void Append(std::vector<MenuEntry>& to, const MenuEntry (&entries)[N], int depthShift = 0) {
    for (MenuEntry e : entries) {
        e.depth += depthShift;
        if (e.kind == K::Item && e.text == nullptr) e.text = FindDocumentCommand(e.id)->menuText;
        to.push_back(e);
    }
}

std::vector<MenuEntry> MakeBarMenu(bool legacy) {
    std::vector<MenuEntry> menu;
    Append(menu, kStandardEntries);
    // The Way Points menu ends with the import items, set apart.
    menu.push_back(S(1));
    Append(menu, kImportItems);
    Append(menu, kDeviceExportEntries);
    Append(menu, kToolsEntries);
    Append(menu, kStandardTail);
    if (legacy) {
        // The legacy menu names three of the standard items in its own words.
        for (MenuEntry& e : menu) {
            if (e.kind != K::Item) continue;
            if (e.id == 32781) e.text = "WWW Site";
            if (e.id == 32915) e.text = "QV Registry Manager";
            if (e.id == 40138) e.text = "ESRI File GEQ Databas Plot Allocator";
        }
        Append(menu, kLegacyEntries);
    }
    return menu;
}

}  // namespace

const std::vector<MenuEntry>& MenuResource(int resourceId) {
    static const std::vector<MenuEntry> standard = MakeBarMenu(false);
    static const std::vector<MenuEntry> legacyMenu = MakeBarMenu(true);
    static const std::vector<MenuEntry> import = [] {
        std::vector<MenuEntry> m{P(0, "IMPORT")};
        Append(m, kImportItems);
        return m;
    }();
    static const std::vector<MenuEntry> none;
    switch (resourceId) {
    case kStandardMenu: return standard;
    case kLegacyMenu: return legacyMenu;
    case kImportMenu: return import;
    default: return none;
    }
}

std::vector<int> MenuCommandIds(int resourceId) {
    std::vector<int> ids;
    for (const MenuEntry& e : MenuResource(resourceId))
        if (e.kind == MenuEntry::Item) ids.push_back(e.id);
    return ids;
}
