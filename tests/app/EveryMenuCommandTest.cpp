// Every command of the main window's menus, run on the bundled sample as a
// person would run it (in English units, and again after the measurement
// system is switched to metric), through the real dialogs offscreen:
// - OK on every dialog and the default answer to every message, with
//   nothing edited, leaves the saved document, the side stores and the run's
//   report as they were;
// - Cancel, Escape and the close box at every dialog (and backing out of
//   every question) leave them so too, and leave the document unmarked.
// A command that changes something by design says what, and only that is
// let through. Every item of the menus is in the list of commands covered or
// named below with the reason it is not; a new item fails the first test
// until it is placed.
#include "tests/app/SampleWindowSupport.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/MenuResources.h"
#include "app/RecentFileList.h"
#include "document/model/QuorvelDoc.h"

namespace {

using namespace qvapptest;

// What a command may change by design.
enum May : unsigned {
    kNothing = 0,
    kDocument = 1u << 0,         // the document itself: it converts, adds, removes or makes another
    kReport = 1u << 1,           // what the run reports
    kStores = 1u << 2,           // the shared volume stores
    kTemplatePath = 1u << 3,     // the template the document names
    kPlotSizeRecords = 1u << 4,  // the two plot-size change records
};

// How a command is run.
enum Flag : unsigned {
    kCancelMarks = 1u << 0,  // its Part has Cancel (or the command itself) mark the document changed
    kNeedsChoice = 1u << 1,  // its OK is refused until something is chosen; the dialog is then left by Cancel
    kAfterRun = 1u << 2,     // offered once a run has shown its output
    kRepeats = 1u << 3,      // shows its dialog again after each OK until it is cancelled
    kButtonsOnly = 1u << 4,  // Escape and the close box leave its dialog open; its buttons close it
    kEscapeIgnored = 1u << 7,  // Escape leaves its dialog open: its Cancel button is there but disabled
};

struct Rule {
    int id;
    unsigned ok = kNothing;      // what OK and the default answers may change
    unsigned cancel = kNothing;  // what Cancel, Escape, the close box and backing out may change
    unsigned flags = 0;
    const char* why = "";
};

// The commands covered, by menu; an item that opens no dialog is covered all
// the same (its messages are answered as a dialog would be).
const std::vector<Rule> kCovered = {
    // File
    {57600, kDocument | kReport, kDocument | kReport, 0, "a new document from the template"},  // New
    {57601},  // Open...
    {57603},  // Save
    {57604},  // Save  As...
    {32816, kTemplatePath, 0, 0, "the document names the template it was saved as"},  // Save As Template
    {40033},  // Save Only Visited Plots
    {40111},  // Other Save Options > Upload Qvd-Qve to HTTP Server
    {40113},  // Other Save Options > Upload Qvd-Qve to FTP Server
    {40115},  // Other Save Options > Download/View Project Files
    {32851},  // Other Save Options > Save By Stratum/Plot ID
    {40128},  // Other Save Options > Save By Cruiser
    {32912, 0, 0, kNeedsChoice | kCancelMarks, "OK needs a tree category checked; the command marks the document changed whatever the answer"},  // Other Save Options > Save By Selected Tree Category
    {32889, kDocument | kReport, 0, kCancelMarks, "the remeasurement cruise replaces the open document; the command marks the document changed whatever the answer"},  // Other Save Options > Create a Remeasurement Cruise
    {32888, kDocument | kReport, 0, kCancelMarks, "the audit cruise replaces the open document; the command marks the document changed whatever the answer"},  // Other Save Options > Create an Audit Cruise
    {40068, 0, 0, kCancelMarks, "the command marks the document changed whatever the answer"},  // Other Save Options > Create Blind Audit Sample
    {32910, 0, 0, kCancelMarks, "the command marks the document changed whatever the answer"},  // Other Save Options > Import Data From a qvd Document
    {32897},  // Other Save Options > Change File Storage Location
    {32898},  // Other Save Options > Enforce Subdirectory Structure
    {32879},  // Other Save Options > Create a qve Document
    {32812},  // Save Data In Quorvel ASCII Format
    {32835},  // Save Data In  ASCII Import Format
    {40109},  // Import Options > Standard External Data Import Database Connection
    {40098},  // Import Options > Import Data From Standard Import File Formats
    {40129},  // Import Options > Import Terrain Navigator Cruise File
    {40133},  // Import Options > Import PKN Cruise File
    {40158},  // Import Options > Lidar tree data
    {40014},  // Import Options > Import Parameters From a qvc Document
    {40013},  // Import Options > Process a Batch Import File (Advanced)
    {32778},  // Export Codes to Hand-held > Hand-held Versions 1.00 and 2.00, Caliper and Other Devices
    {32866},  // Export Codes to Hand-held > Hand-held Professional Versions 1.00 and 2.00
    {32869},  // Export Codes to Hand-held > Hand-held Version 3.00
    {32870},  // Export Codes to Hand-held > Hand-held Professional Version 3.00
    {32893},  // Export Codes to Hand-held > Hand-held Version 4.00
    {32894},  // Export Codes to Hand-held > Hand-held Professional Versions 4.00 and 5.00
    {57607},  // Print...
    {57609},  // Print Preview
    {57606},  // Print Setup...
    {57616},  // the first recent file: the sample itself
    // Edit
    {57635},  // Cut  Ctrl+X
    {57634},  // Copy   Ctrl + C
    {57637, 0, 0, kCancelMarks, "pastes what the clipboard holds and marks the document changed; it asks nothing"},  // Paste  Ctrl + V
    // Parameters
    {32806, kPlotSizeRecords, 0, 0, "OK brings the plot-size change records in line with the cruise parameters"},  // Active Cruise parameters
    {32805},  // Tract Information
    {32959, kDocument | kReport, 0, 0, "converts the cruise to a double point sample"},  // Cruise Type Conversions > Change to Double Point Sample
    {32960, kDocument | kReport, kDocument | kReport, 0, "converts the cruise to a plot sample before its parameters are shown"},  // Cruise Type Conversions > Change to Plot Sample
    {40015, kDocument | kReport, kDocument | kReport, 0, "merges every plot into one; it only tells the user what to check"},  // Cruise Type Conversions > Convert to single plot cruise (100% tally)
    {32804},  // Species Groups
    {32783},  // Set a Groups Merchandising Specifications/Prices
    {32796},  // Stumpage Prices
    {32850, 0, 0, kCancelMarks, "marks the document changed on Cancel too"},  // Grade Parameters
    {32803},  // Species/Group Volume Function Assignment
    {32799},  // Local Equation Definitions > Group Code Level > Merchantable Height Equations
    {32800},  // Local Equation Definitions > Group Code Level > DBH Growth Equations
    {32820},  // Local Equation Definitions > Group Code Level > Form Class Equations
    {32813},  // Local Equation Definitions > Group Code Level > Stump Diameter to Dbh Equations
    {32826},  // Local Equation Definitions > Species Code Level > Merchantable Height Equations
    {32827},  // Local Equation Definitions > Species Code Level > DBH Growth Equations
    {32828},  // Local Equation Definitions > Species Code Level > Form Class Equations
    {32832},  // Local Equation Definitions > Species Code Level > Stump diameter to Dbh Equations
    {32792},  // Output/Display/Compute Options
    {32944},  // Entry Form Tally Settings
    {32923},  // Set Measurement System
    {32946},  // Misc. Computation Options
    {32935},  // Volume Calculation Settings
    {40000},  // Height Calculation Options
    {32822},  // Import Profile Function
    {32823},  // Profile Manager
    {32874, kStores, 0, 0, "OK on the table grid stores the chosen table and marks it defined, typed or not"},  // Edit Volume Tables
    {32843},  // Edit Volume Equations
    {32918},  // Edit Ratio Equations
    {32919},  // Edit Tariff Numbers
    {32921, 0, 0, kCancelMarks, "the command marks the document changed whatever the manager answers"},  // Edit Tree Defect Tables > By Species Group
    {32841},  // User Product Names and Codes
    {32862},  // Product by Group Names
    {32865},  // Grade by Group Names
    {32941},  // Duplicate/Copy Merchandising Specifications/Prices
    {32911},  // Edit Tree Category List
    {32947},  // Report Options
    {40008},  // Rename and make standard input fields required
    {32931},  // Custom Information Designers > Stratum level information designer
    {32932},  // Edit custom strata information (the sample defines stratum fields)
    // Plots
    {32807, kDocument | kReport, 0, kCancelMarks,
     "OK on the entry form keeps the new plot; backing out leaves the saved document as it was and marks it changed, as the command does"},  // Create New Plot
    {32808},  // Edit/View Plot
    {44921},  // Edit Plot Info
    {32857},  // Edit Plot by ID
    {32925},  // Edit Plot Level Information
    {32809, kDocument | kReport, 0, 0, "deletes the plot it proposes (the first)"},  // Delete Plot
    {32811},  // Undelete Plot
    {32810, kDocument | kReport, 0, 0, "erases the trees of the plot it proposes (the first)"},  // Erase Plot Data
    {40040, kDocument | kReport, 0, 0, "deactivates the plot it proposes (the first)"},  // Deactivate Plot
    {40039},  // Activate Plot
    {32853},  // Plot Info Prompt on Create
    {32858},  // Fill with Last Stratum
    {32859},  // Fill with Last PlotID
    // Stratify
    {32773},  // Options
    {32855},  // Edit Plot Strata ID List
    {32863},  // Reassign Stratum Names And Plot IDs
    {40032, 0, 0, kEscapeIgnored, "Escape does nothing while the Cancel button is hidden and disabled; Quit or the close box end it"},  // Edit Stratum Cruise Parameters
    {40023},  // Dbh  limit plot size change
    {40045},  // Enhanced product plot size change
    {32771, 0, 0, kNeedsChoice, "OK needs a cruise in the list"},  // Select Strata
    {40134},  // Batch Export CSV Files for External Consumers
    {32864, 0, 0, kRepeats, "shows the land areas again after each OK until Cancel"},  // Edit Stratum Land Area
    // View
    {32814, 0, 0, kAfterRun, "offered once a run has shown its report"},  // View Errors
    {32774, 0, 0, kAfterRun, "offered once a run has shown a report of more than one page"},  // Next Table
    {32793},  // Save Output As ASCII
    {32952},  // Standard
    {32953},  // Setup
    {32954},  // Workup
    {32955},  // Save
    {32926},  // Print all Plot Tree Data
    {32927, 0, 0, kNeedsChoice, "OK needs a plot chosen"},  // Print Tree Data from a Plot List
    {32928},  // Print Plot Level Data
    {32936},  // Print Stratum Level Data
    {32937},  // Generate Stratum From Current Document
    {32939},  // New Menus
    {32886},  // Hide/Order Grid Columns
    {32929},  // Edit Standard Cruise Column Names
    {32930},  // Edit Stump Cruise Column Names
    // Generate Reports
    {32802},  // Run by Groups
    {40191},  // Run by Groups Error Check
    {32782},  // Run Combined > All Groups, and Species Run
    {32844, 0, 0, kNeedsChoice, "OK needs a group chosen"},  // Run Combined > Selected Group Run
    {32845, 0, 0, kNeedsChoice, "OK needs a species chosen"},  // Run Combined > Selected Species Run
    {32846},  // Edit Selected Group Runs
    {32847},  // Edit Selected Species Runs
    {32817},  // Grow by Group
    {40192},  // Grow by Group Error Check
    {32784},  // Grow Combined > All Groups, and Species Run
    {32848, 0, 0, kNeedsChoice, "OK needs a group chosen"},  // Grow Combined > Selected Group Run
    {32849, 0, 0, kNeedsChoice, "OK needs a species chosen"},  // Grow Combined > Selected Species Run
    {40036},  // Run Report Module
    {40047},  // Excel Inventory
    {32842},  // Report Setup > Custom Report Design
    {40105},  // Report Setup > Custom Database Connections > Database Export dll
    {40106},  // Report Setup > Custom Database Connections > Dynamic Custom Report Database Update
    {32913, 0, 0, kButtonsOnly, "the setup closes through its own OK and Cancel only"},  // Report Setup > Log/Tree average setup
    {32914},  // Report Setup > Create Tree/Log Average File
    // Import
    {32818},  // Import ASCII Plot Data From a qvr Document
    {32943, 0, 0, kNeedsChoice | kCancelMarks, "OK needs a cruise in the list; the command marks the document changed whatever the answer"},  // Batch qvd Import
    {32951, 0, 0, kNeedsChoice | kCancelMarks, "OK needs a cruise in the list; the command marks the document changed whatever the answer"},  // Batch qvr Import
    {32942, 0, 0, kCancelMarks, "the command marks the document changed whatever the answer"},  // Batch qve Import
    {32885, 0, 0, kCancelMarks, "the command marks the document changed whatever the answer"},  // Import Data From a qve Document
    {40073},  // Template Replacement
    // Way Points
    {40019},  // Export Visited SOLO way point file
    {40042},  // Export Target SOLO way point file
    {40180},  // Export Visited GPX Xml way point file
    {40181},  // Export Target GPX Xml way point file
    {40038},  // Export Visited Point Waypoint Shape file
    {40043},  // Export Target Point Waypoint Shape file
    {40020},  // Import SOLO way point file
    {40183},  // Import GPX Xml way point file
    {40037},  // Import Point Waypoint Shape file
    {40035, 0, 0, kNeedsChoice, "OK needs a shape file chosen"},  // Overlay a Polygon Shape File
    {40006},  // Way Point to Shape File
    {40007},  // Batch Allocate Plots to a Polygon Shape File
    {40034},  // Allocate plots into the polygons of a shape file
    {40138},  // ESRI File GEQ Database Plot Allocator
    {40001},  // Attach GIS Program
    {40108},  // QVP Document
    {40194},  // EXCEL Universal Import
    {40193},  // Standard EXCEL Import
    // Export  Codes and Parameters
    {40100},  // Create Quorvel Package for Tablet, IOS, Android
    {40153},  // Create ZIPPED Quorvel Package (qvp) for Tablet, IOS, Android
    {40140},  // Create Download Directory structure  for Android or IOS
    {40141},  // Create Download Zip Bundle for Android or IOS
    {40152},  // Extract Uploaded Bundle Zip File for Android or IOS
    {40154},  // Extract Uploaded ZIPPED Quorvel Package (qvp) for Android or IOS
    // Tools
    {32905},  // ExportLaunch
    {32906},  // RDExportLaunch
    {32907},  // AfterRunLaunch
    {32908},  // ToolALaunch
    {32909},  // ToolBLaunch
    {40089},  // Audit
    {40090},  // GYLaunch
    {40053},  // Growth and Yield > OHA Cutover Loblolly
    {40054},  // Growth and Yield > OHA/USFS Cutover Slash
    {40056},  // Growth and Yield > OHA/USFS Natural Longleaf
    {40059},  // Growth and Yield > VPI PTAEDA
    {40061},  // Growth and Yield > OHA PTAEDA Implementation
    {40060},  // Growth and Yield > OHA Bottomland Hardwood
    {40062},  // Growth and Yield > OHA Old Field Loblolly
    {40063},  // Growth and Yield > USFS PLOB
    {40139, 0, 0, kNeedsChoice, "OK is refused with the sample's settings as they are"},  // Growth and Yield > FVS Stand Info Edit
    {40166, 0, 0, kNeedsChoice, "OK is refused with the sample's settings as they are"},  // Growth and Yield > FVS by Stratum Info Editor
    {40172},  // Growth and Yield > Purge Stratum FVS Settings
    {40164, 0, 0, kNeedsChoice, "OK needs a cruise in the list"},  // Growth and Yield > Create FVS Access Database
    {40168},  // Growth and Yield > Convert FVS Access to FVS Sqlite
    {40170},  // Growth and Yield > Convert FVS Access to FVS Xlsx
    {40171},  // Growth and Yield > Create FVS Access From FVS Xlsx
    {40173},  // Growth and Yield > Create FVS Access From Sqlite
    {40175},  // Growth and Yield > Generate FVS Reports
    {40120},  // Valuation > Yarrowby DotNet
    {40122},  // Valuation > Yarrowby Online
    {40124},  // Valuation > Yarrowby Legacy VB6
    {40057},  // Tree Volume Calulator
    {40058},  // Tree Profile Developer
    {40071},  // Log Scale
    {40072},  // QV Handheld Simulator
    {40178},  // QuorvelCloud SQLite to Access Converter
    {40144},  // Weight Factor Document
    {40148},  // Profile List
    {40155},  // Excel Import Template
    {40110},  // Web Data Upload Connection Settings
    {32883},  // Export Raw Data To Custom dll
    {40092},  // Run Cruise Audit Dlls > Standard Audit
    {40094},  // Run Cruise Audit Dlls > Custom Audit
    {40093},  // Run Cruise Audit Dlls > Standard Blind Audit
    {40095},  // Run Cruise Audit Dlls > Custom Blind Audit
    // Options
    {40185},  // Menus and Bars
    {40187},  // Restore Toolbars
    {32899},  // Repair Critical Registry  Entries
    {40003},  // Dll Pathnames
    {32856},  // Backup Options
    {32852},  // Set Export dll Pathname
    {32868},  // Set Import dll Pathname
    {32873},  // Set Profile/Volume Eq./Table dll Pathname
    {32882},  // Set Raw Data Export dll Pathname
    {32933},  // Set Custom Procedure dll Pathname
    {40017},  // Set Error Checker dll pathname
    {40022},  // Set Custom Dialog dll pathname
    {40025},  // Set Growth and Yield dll pathname
    {40078},  // Set Custom Audit dll pathname
    {40079},  // Set Custom Blind Audit dll pathname
    {32900},  // Export dll Launch Program
    {32901},  // Raw Export dll Launch Program
    {32902},  // End of Run Launch Program
    {32903},  // Program Tool A Pathname
    {32904},  // Program Tool B Pathname
    {40091},  // Audit dll Launch Program
    {40088},  // Growth and Yield Launch Program
    {32924},  // Show Startup Dialog
    {32915},  // Registry Manager
    {40004},  // Security > Report
    {32860},  // Security > Lock/Unlock
    {32861},  // Security > Set Lock PW
    // Help
    {32781},  // Quorvel Product Info
    {40147},  // Contact Support
    {40150},  // Build Date
    {40142},  // Update Quorvel Tablet
    {32945},  // Template Setup Guide
    {32948},  // Download Quorvel Manual
    {32949},  // Update Quorvel Desktop
    {32950},  // Update Quorvel Mobile
    {40018},  // Test Code
    {57664},  // About Quorvel...
    // Legacy Procedures (the legacy menu only)
    {32881, 0, 0, kNeedsChoice, "OK needs a plot chosen"},  // Save Plots
};

// The items not covered, and why.
struct NotCovered {
    int id;
    bool greyed;  // greyed by rule with the sample (the walk checks it is)
    const char* why;
};

const std::vector<NotCovered> kNotCovered = {
    {57665, false, "Exit ends the program; closing the window is tested with the main frame"},
    {40126, true, "Save By Auditor: only in an audit cruise with plots"},
    {32880, true, "Save By Measurement Time: only in a remeasurement cruise or with measurement-time records"},
    {32891, true, "Save Audit Cruise By Measurer: only in an audit cruise"},
    {40012, true, "Save Data In XML Import Format: reached through batch lines and the field exchange only"},
    {32871, true, "heavy code exports are never offered"},
    {32872, true, "heavy code exports are never offered"},
    {32895, true, "heavy code exports are never offered"},
    {32896, true, "heavy code exports are never offered"},
    {32892, true, "View Previous Tract Information: only in a remeasurement or audit cruise"},
    {32961, true, "Change to Point Sample: the sample is a point cruise"},
    {32876, true, "the tract information designer is greyed once the document has plots"},
    {32877, true, "the plot information designer is greyed once the document has plots"},
    {32878, true, "the tree information designer is greyed once the document has plots"},
    {32776, true, "stratified reports wait for strata chosen with Select Strata"},
    {32777, true, "stratified reports wait for strata chosen with Select Strata"},
    {32785, true, "stratified reports wait for strata chosen with Select Strata"},
    {32786, true, "stratified reports wait for strata chosen with Select Strata"},
    {40009, true, "the stratified export waits for strata chosen with Select Strata"},
    {40011, true, "the stratified export waits for strata chosen with Select Strata"},
    {32815, true, "View Output: offered only while the errors are shown"},
    {32775, true, "Prev Table: offered only past the first table"},
    {32884, true, "Import a qve Document Best as Can Do: only into a document without plots"},
    {32934, true, "Run Custom dll's General Procedures: needs a custom procedure module bound"},
};

const Rule* FindRule(int id) {
    for (const Rule& r : kCovered)
        if (r.id == id) return &r;
    return nullptr;
}

const NotCovered* FindNotCovered(int id) {
    for (const NotCovered& n : kNotCovered)
        if (n.id == id) return &n;
    return nullptr;
}

// The items of the legacy menu's own popup.
std::vector<MenuItem> LegacyOnlyItems() {
    std::vector<MenuItem> items;
    bool inLegacy = false;
    for (const MenuEntry& e : MenuResource(kLegacyMenu)) {
        if (e.kind == MenuEntry::Popup && e.depth == 0) inLegacy = std::string(e.text) == "&Legacy Procedures";
        if (inLegacy && e.kind == MenuEntry::Item) items.push_back({e.id, std::string("Legacy Procedures > ") + e.text});
    }
    return items;
}

std::string MenuOf(const std::string& path) { return path.substr(0, path.find(" > ")); }

class EveryMenuCommand : public SampleWindowTest {
protected:
    // What the command did, for the failure messages.
    std::string Trail(const DialogAnswerer& answer) const {
        std::ostringstream out;
        for (const auto& d : answer.seen) out << "\n  dialog \"" << d.title << "\" (" << d.kind << ")";
        for (const auto& m : messages_.shown) out << "\n  message \"" << m.text << "\" answered " << m.answer;
        for (const auto& f : choosers_.requests) out << "\n  chooser \"" << f << "\"";
        for (const auto& p : starter_.started) out << "\n  program \"" << p << "\" (not started)";
        return out.str();
    }

    // Runs one command the way says and checks what it left; the number of
    // dialogs it showed.
    std::size_t RunOne(const MenuItem& item, const Rule& rule, Way way) {
        SCOPED_TRACE(item.path + " (" + std::to_string(item.id) + "), " + WayName(way));
        Fresh();
        if (::testing::Test::HasFatalFailure()) return 0;
        CQuorvelDoc& doc = Doc();
        const std::string templatePath = doc.TemplatePath;
        const StratumPlotSizes dbhLimitSizes = doc.DbhLimitPlotSizes;
        const StratumPlotSizes productSizes = doc.EnhancedProductPlotSizes;
        if ((rule.flags & kAfterRun) != 0) Frame().RunDriver().RunCruise(1);

        QAction* action = OpenedMenuAction(Frame(), item.id);
        const bool enabled = action != nullptr ? action->isEnabled() : Frame().Router().IsEnabled(item.id);
        EXPECT_TRUE(enabled) << "the command is greyed with the sample";
        if (!enabled) return 0;

        messages_.way = way;
        choosers_.takeProposed = way == Way::Ok;
        std::size_t dialogs = 0;
        {
            DialogAnswerer answer(way);
            if (action != nullptr)
                action->trigger();
            else
                Frame().OnCommand(item.id);
            QApplication::processEvents();
            // Windows a command leaves open (a listing to look at) are closed by their close box.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->isWindow() && top != &Frame() && top != QApplication::activeModalWidget()) {
                    top->close();
                }
            QApplication::processEvents();
            dialogs = answer.seen.size();
            const std::string trail = Trail(answer);
            const bool buttonsOnly = ((rule.flags & kButtonsOnly) != 0 && (way == Way::Escape || way == Way::CloseBox)) ||
                                     ((rule.flags & kEscapeIgnored) != 0 && way == Way::Escape);
            EXPECT_TRUE(answer.stuck.empty() == (((rule.flags & kNeedsChoice) == 0 || way != Way::Ok) && !buttonsOnly))
                << "dialogs that stayed up: " << ::testing::PrintToString(answer.stuck) << trail;
            EXPECT_TRUE(answer.repeated.empty() == ((rule.flags & kRepeats) == 0 || way != Way::Ok))
                << ::testing::PrintToString(answer.repeated) << trail;

            messages_.way = Way::Ok;
            const unsigned may = way == Way::Ok ? rule.ok : rule.cancel;
            const Snapshot after = Take([&](CQuorvelDoc& d) {
                if ((may & kTemplatePath) != 0) d.TemplatePath = templatePath;
                if ((may & kPlotSizeRecords) != 0) {
                    d.DbhLimitPlotSizes = dbhLimitSizes;
                    d.EnhancedProductPlotSizes = productSizes;
                }
            });
            const Snapshot& before = Baseline();
            if ((may & kDocument) == 0) {
                EXPECT_TRUE(after.document == before.document)
                    << "the saved document changed: " << Snapshot::FirstByteDifference(before.document, after.document)
                    << trail;
            }
            if ((may & kStores) == 0) {
                for (const auto& [name, bytes] : after.stores)
                    EXPECT_TRUE(bytes == before.stores.at(name)) << "the store " << name << " changed" << trail;
            }
            if ((may & kReport) == 0) {
                EXPECT_TRUE(after.report == before.report)
                    << "the report changed: " << Snapshot::FirstLineDifference(before.report, after.report) << trail;
            }
            if (way != Way::Ok && (rule.flags & kCancelMarks) == 0 && (may & kDocument) == 0) {
                EXPECT_FALSE(after.modified) << "the document is marked changed" << trail;
            }
        }
        return dialogs;
    }

    // The items of one menu this test runs: each command once, in the first
    // menu that holds it.
    std::vector<MenuItem> ItemsOf(const std::string& menu) {
        std::vector<MenuItem> all = MenuItems(Frame());
        for (const MenuItem& legacy : LegacyOnlyItems()) all.push_back(legacy);
        std::vector<MenuItem> items;
        std::set<int> earlier;
        for (const MenuItem& item : all) {
            if (earlier.insert(item.id).second && MenuOf(item.path) == menu) items.push_back(item);
        }
        return items;
    }

    void Walk(const std::string& menu, bool metric, bool cancelling) {
        ASSERT_NO_FATAL_FAILURE(StartWithSample(metric));
        const std::vector<MenuItem> items = ItemsOf(menu);
        ASSERT_FALSE(items.empty()) << "no menu " << menu;
        for (const MenuItem& item : items) {
            if (const NotCovered* n = FindNotCovered(item.id)) {
                if (!n->greyed) continue;
                Fresh();
                QAction* action = OpenedMenuAction(Frame(), item.id);
                EXPECT_TRUE(action == nullptr || !action->isEnabled()) << item.path << " is offered: " << n->why;
                continue;
            }
            const Rule* rule = FindRule(item.id);
            ASSERT_NE(rule, nullptr) << item.path << " (" << item.id << ") is in no list";
            if (!cancelling) {
                RunOne(item, *rule, Way::Ok);
                continue;
            }
            // Escape and the close box where the command showed a dialog.
            if (RunOne(item, *rule, Way::CancelButton) == 0) continue;
            RunOne(item, *rule, Way::Escape);
            RunOne(item, *rule, Way::CloseBox);
        }
    }
};

// Every item of the standard and the legacy menu is covered or named, and
// the lists name nothing the menus lack.
TEST_F(EveryMenuCommand, EveryMenuItemIsCoveredOrNamed) {
    ASSERT_NO_FATAL_FAILURE(StartWithSample(false));
    std::vector<MenuItem> items = MenuItems(Frame());
    for (const MenuItem& legacy : LegacyOnlyItems()) items.push_back(legacy);
    std::set<int> inMenus;
    for (const MenuItem& item : items) {
        inMenus.insert(item.id);
        const bool covered = FindRule(item.id) != nullptr;
        const bool named = FindNotCovered(item.id) != nullptr;
        EXPECT_TRUE(covered != named) << item.path << " (" << item.id << ") must be in exactly one list";
    }
    for (const Rule& r : kCovered) EXPECT_TRUE(inMenus.count(r.id)) << r.id << " is in no menu";
    for (const NotCovered& n : kNotCovered) EXPECT_TRUE(inMenus.count(n.id)) << n.id << " is in no menu";
    // The legacy menu holds the standard menu's items and its own.
    CSettingsStore(SettingsScope::User).WriteInt("Options", "MenuSelection", 1);
    CMainFrame legacy(nullptr);
    legacy.ActivateFrame();
    for (const MenuItem& item : MenuItems(legacy))
        EXPECT_TRUE(inMenus.count(item.id) || (item.id >= ID_FILE_MRU_FILE1 && item.id < ID_FILE_MRU_FILE1 + 16))
            << item.path << " (" << item.id << ") of the legacy menu";
}

class EveryMenuCommandWalk : public EveryMenuCommand, public ::testing::WithParamInterface<MenuWalkCase> {};

TEST_P(EveryMenuCommandWalk, ChangesOnlyWhatItNames) {
    const MenuWalkCase& c = GetParam();
    Walk(c.menu, c.metric, c.secondWay);
}

INSTANTIATE_TEST_SUITE_P(Menus, EveryMenuCommandWalk, ::testing::ValuesIn(MenuWalkCases(true)),
                         [](const ::testing::TestParamInfo<MenuWalkCase>& info) {
                             return MenuWalkName(info.param, "Ok", "Cancel");
                         });

}  // namespace
