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
#include "tests/app/PlotLayoutNormalForm.h"
#include "tests/core/gui/GuiTestSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/MenuResources.h"
#include "core/KeptValues.h"
#include "app/RecentFileList.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchRecords.h"
#include "ui/dialogs/entry/EntryPromptDlgs.h"
#include "ui/dialogs/volumes/VolumeTableDlgs.h"

namespace {

using namespace qvapptest;

// What a command may change by design, beyond the named fields of its rule.
enum May : unsigned {
    kNothing = 0,
    kDocument = 1u << 0,  // the document itself: it converts, adds, removes or makes another
    kReport = 1u << 1,    // what the run reports
    kStores = 1u << 2,    // the shared volume stores
};

// The named fields of the saved document a command's OK may change; plot is
// the plot it was given (from 1; 0 none).
using FieldsOf = std::function<std::vector<DocumentField>(int plot)>;

// How a command is run.
enum Flag : unsigned {
    kNeedsChoice = 1u << 1,  // its OK is refused until something is chosen; the dialog is then left by Cancel
    kAfterRun = 1u << 2,     // offered once a run has shown its output
    kRepeats = 1u << 3,      // shows its dialog again after each OK until it is cancelled
    kButtonsOnly = 1u << 4,  // Escape and the close box leave its dialog open; its buttons close it
    kEscapeIgnored = 1u << 7,  // Escape leaves its dialog open: its Cancel button is there but disabled
    kReadsExchangeSet = 1u << 8,  // its first file chooser is given the sample's exchange cruise
};


// One run of a command: how its dialogs are left, the plot it is given
// where it asks for one, and the one question answered, or the one file or
// folder chooser cancelled, otherwise than the way says.
struct Case {
    Way way = Way::Ok;
    int plot = 0;  // from 1; 0: what the command proposes, left as the way says
    int question = -1;
    int answer = 0;
    int chooser = -1;

    std::string Name() const {
        std::string name = WayName(way);
        if (plot > 0) name += ", plot or item " + std::to_string(plot);
        if (question >= 0) name += ", question " + std::to_string(question + 1) + " answered " + std::to_string(answer);
        if (chooser >= 0) name += ", chooser " + std::to_string(chooser + 1) + " cancelled";
        return name;
    }
};

struct Rule {
    int id;
    unsigned ok = kNothing;      // what OK and the default answers may change
    unsigned cancel = kNothing;  // what Cancel, Escape, the close box and backing out may change
    unsigned flags = 0;
    const char* why = "";
    FieldsOf okFields = {};      // the named fields OK may change (the report follows them)
    std::set<std::string> okSettings = {};  // the settings ("section/key") OK may change
    // A command that asks for an item other than a plot: how many there are
    // to walk, and how item n (from 1) is chosen in the dialog that asks
    // (true when w was that dialog, answered with OK).
    int items = 0;
    std::function<bool(QWidget*, int)> pickItem = {};
    // What a run as the case says must have done: "" when it did.
    std::function<std::string(const struct Outcome&)> expect = {};
};

// A run's result for a rule's expectation: the saved documents read back and
// the snapshots, after and before, and the case.
struct Outcome {
    CQuorvelDoc& after;
    CQuorvelDoc& before;
    const Snapshot& afterSnapshot;
    const Snapshot& beforeSnapshot;
    const Case& c;
    const fs::path& folder;  // where a rule may write documents of its own
};

// The volume table setup: table n - 1 chosen in its title list, then OK.
bool PickVolumeTable(QWidget* w, int n) {
    auto* setup = dynamic_cast<CVolumeTableSetup*>(w);
    if (setup == nullptr) return false;
    if (auto* titles = qobject_cast<QComboBox*>(setup->GetDlgItem(CVolumeTableSetup::kTitleListId))) {
        titles->setCurrentIndex(n - 1);
        emit titles->activated(n - 1);
    }
    DialogAnswerer::ClickOrCommand(setup, IDOK);
    return true;
}

// A value of the program's "Options" settings, as the settings file names it.
std::string OptionsKey(const char* name) {
    return std::string("Ostrand%20Solutions%20Quorvel/Options\\") + name;
}

// The recent-file list, which a document made by a command joins.
std::set<std::string> RecentFileKeys() {
    std::set<std::string> keys;
    for (int n = 1; n <= 16; ++n) keys.insert("Ostrand%20Solutions%20Quorvel/Recent%20File%20List\\File" + std::to_string(n));
    return keys;
}

// One plot's field (plot from 1; 0 is the plot a command proposes, the
// first), put back from the plot as it was.
DocumentField PlotField(int plot, const std::string& what, std::function<void(CQuorvelDoc&, CQuorvelDoc&)> put) {
    const std::uint32_t index = static_cast<std::uint32_t>(plot > 0 ? plot - 1 : 0);
    return {"plot " + std::to_string(index + 1) + "'s " + what, [index, put](CQuorvelDoc& after, CQuorvelDoc& before) {
                if (after.ReadPlotHeader(index) != 1 || before.ReadPlotHeader(index) != 1) return;
                put(after, before);
                after.WritePlotHeader(index);
            }};
}

// The counts of kept and removed plots the plot commands keep in step.
DocumentField PlotTallies() {
    return {"plot tallies", [](CQuorvelDoc& after, CQuorvelDoc& before) { after.PlotTallies = before.PlotTallies; }};
}

// Delete Plot: the plot's kept mark.
std::vector<DocumentField> DeletedPlot(int plot) {
    return {PlotField(plot, "kept mark", [](CQuorvelDoc& a, CQuorvelDoc& b) { a.PlotStatus = b.PlotStatus; }),
            PlotTallies()};
}

// Deactivate Plot: the plot's visit byte, which holds its deactivated mark.
std::vector<DocumentField> DeactivatedPlot(int plot) {
    return {PlotField(plot, "visit byte", [](CQuorvelDoc& a, CQuorvelDoc& b) { a.GpsVisitType = b.GpsVisitType; }),
            PlotTallies()};
}

// Erase Plot Data: the plot's tree pages, emptied. The document as it was
// has the same plot's pages emptied for the comparison, as the command does.
std::vector<DocumentField> ErasedPlot(int plot) {
    const std::uint32_t index = static_cast<std::uint32_t>(plot > 0 ? plot - 1 : 0);
    return {{"plot " + std::to_string(index + 1) + "'s trees", [index](CQuorvelDoc&, CQuorvelDoc& before) {
                 if (before.ReadPlotHeader(index) != 1) return;
                 before.ResetTreeRows(before.RowsPerPage, before.PlotFrequency, -1, std::string());
                 for (std::size_t slot = 0; slot < before.PageList.size(); ++slot) {
                     const std::uint32_t page = before.PageList[slot];
                     if (static_cast<std::int32_t>(page) < 0) continue;
                     before.WriteTreePage(page);
                     before.KeepTreeRowExtras(page, before.RowsPerPage);
                 }
             }}};
}

// The plots a command appends after the sample's own, with the tree pages
// they hold.
DocumentField PlotsAfterTheSamples() {
    return {"the plots appended after the sample's", [](CQuorvelDoc& after, CQuorvelDoc& before) {
                after.PlotCount = std::min(after.PlotCount, before.PlotCount);
                after.NextPageNumber = before.NextPageNumber;
            }};
}

// Create New Plot: the plot it appends and the counts of kept plots.
std::vector<DocumentField> NewPlot(int) { return {PlotsAfterTheSamples(), PlotTallies()}; }

// The plots an import appends after the sample's own, and the counts of
// kept plots they join.
std::vector<DocumentField> AppendedPlots(int) {
    return {PlotsAfterTheSamples(), PlotTallies(),
            // The set's tract and stratum land areas replace the document's
            // (in metric they come back through the set's hectares).
            {"the tract and stratum land areas", [](CQuorvelDoc& after, CQuorvelDoc& before) {
                 after.TractArea = before.TractArea;
                 after.StratumAreas = before.StratumAreas;
                 // and each stratum record's own copy of its area
                 const std::uint32_t strata = std::min(after.StratumRecordCount, before.StratumRecordCount);
                 for (std::uint32_t k = 0; k < strata; ++k) {
                     if (after.ReadStratumRecord(k) != 1 || before.ReadStratumRecord(k) != 1) continue;
                     after.StratumAcres = before.StratumAcres;
                     after.WriteStratumRecord(k);
                 }
             }},
            // The set's tract custom values replace the document's: a value
            // that is no list item takes its field's default item byte
            // there, where the cruise text left the byte it found.
            {"the tract's custom values", [](CQuorvelDoc& after, CQuorvelDoc& before) {
                 after.CustomTractTexts = before.CustomTractTexts;
                 after.CustomTractValues = before.CustomTractValues;
                 after.CustomTractBytes = before.CustomTractBytes;
             }}};
}

// The exchange import of the sample into itself: the sample's plots again,
// kept in the open document whether its Save As saved it or not.
std::string ImportedTheSampleAgain(const Outcome& o) {
    if (o.c.chooser == 0) return {};  // no source chosen: nothing to import
    if (o.after.PlotCount == 2 * o.before.PlotCount) return {};
    return "the document holds " + std::to_string(o.after.PlotCount) + " plots, not the sample's " +
           std::to_string(o.before.PlotCount) + " twice";
}

// The audit cruise's count: every eligible plot.
bool AuditEveryPlot(QWidget* w, int) {
    auto* count = dynamic_cast<CAuditPlotNumber*>(w);
    return count != nullptr && AnswerAuditPlotCount(w, count->m_maximum);
}

// An audit of every plot holds each tree twice, and its run counts each
// once: it reports the sample's figures.
std::string AuditReportsTheSamplesFigures(const Outcome& o) {
    if (o.c.plot <= 0 || o.c.question >= 0 || o.after.AlternateMeasurement != 2) return {};
    const std::string difference = ReportFigureDifference(o.beforeSnapshot.report, o.afterSnapshot.report);
    return difference.empty() ? difference : "the audit's report differs from the sample's at " + difference;
}

// The identity of the current plot header, to match a plot of a rewritten
// cruise with the plot it was made from.
std::string PlotKey(const CQuorvelDoc& d) { return d.StratumId + "|" + d.PlotId; }

// An auditable plot: kept, active and visited.
bool Auditable(const CQuorvelDoc& d) { return d.PlotStatus == 1 && d.GpsVisitType < 16; }

// Create an Audit Cruise, Create a Remeasurement Cruise: the chosen plots
// (the auditable ones the cruise holds) with each of their trees twice, as
// the previous record holding the values as they are and the current one
// holding them again (its dbh cleared for remeasuring in a plot or point
// cruise); the previous measurement's copy of the tract, plot and stratum
// information; the new cruise's measurer, date and cruisers; its kind, the
// share drawn, and pages grown to hold the doubled rows.
std::vector<DocumentField> MeasurementCruiseFields(bool remeasurement) {
    return {{"the chosen plots, each tree as its previous and its current record, in grown pages",
             [remeasurement](CQuorvelDoc& after, CQuorvelDoc& before) {
                 std::set<std::string> chosen;
                 for (std::uint32_t p = 0; p < after.PlotCount; ++p)
                     if (after.ReadPlotHeader(p) == 1) chosen.insert(PlotKey(after));
                 // The plot-level values the new measurement takes by design,
                 // and the plot as stored, which its previous measurement's
                 // copy holds.
                 std::map<std::string, std::string> cruisers;
                 std::map<std::string, std::string> stored;
                 auto storedForm = [](double latitude, double longitude, double elevation, const std::string& id,
                                      const std::string& stratum, const auto& custom) {
                     std::string form = ExactForm(latitude) + ExactForm(longitude) + ExactForm(elevation) + id + "|" + stratum;
                     for (double v : custom) form += ExactForm(v);
                     return form;
                 };
                 const auto plotsBefore = CarryPlots(
                     before,
                     [&](CQuorvelDoc& d, std::uint32_t) {
                         if (!Auditable(d) || chosen.count(PlotKey(d)) == 0) return false;
                         cruisers[PlotKey(d)] = d.CruiserId;
                         stored[PlotKey(d)] = storedForm(d.Latitude, d.Longitude, d.LocationValue, d.PlotId,
                                                         d.StratumId, d.CustomPlotValues);
                         return true;
                     },
                     [](CQuorvelDoc& d, std::size_t r) {
                         if (d.TreeRecordType[r] == 2) return false;  // an older previous record is dropped
                         d.TreeRecordType[r] = 0;
                         return true;
                     });
                 // Each previous record stands for the tree; the current one
                 // after it must hold the same values.
                 CarriedRow previous;
                 bool pending = false;
                 const bool clearsDbh = remeasurement && after.CruiseType != 3;
                 float previousDbh = 0.0f;
                 const auto plotsAfter = CarryPlots(
                     after,
                     [&](CQuorvelDoc& d, std::uint32_t) {
                         pending = false;
                         const std::string key = PlotKey(d);
                         if (const auto it = cruisers.find(key); it != cruisers.end()) d.CruiserId = it->second;
                         // A previous measurement that is not the plot as stored stays to be seen.
                         if (storedForm(d.LatitudeAlt, d.LongitudeAlt, d.LocationValueAlt, d.PlotIdAlt, d.StratumIdAlt,
                                        d.CustomPlotValuesAlt) != stored[key])
                             d.PlotId += " (its previous measurement differs)";
                         return true;
                     },
                     [&](CQuorvelDoc& d, std::size_t r) {
                         if (d.TreeRecordType[r] == 2) {
                             d.TreeRecordType[r] = 0;
                             previous = CarryRow(d, r);
                             previousDbh = d.TreeDbh[r];
                             pending = true;
                             return true;
                         }
                         if (d.TreeRecordType[r] == 1 && pending) {
                             pending = false;
                             d.TreeRecordType[r] = 0;
                             if (clearsDbh && d.TreeDbh[r] == 0.0f) d.TreeDbh[r] = previousDbh;
                             // A current record that is not its tree again stays to be seen.
                             return !(CarryRow(d, r) == previous);
                         }
                         return true;
                     });
                 LayPlots(before, plotsBefore);
                 LayPlots(after, plotsAfter);
                 after.EntryFormLayout = before.EntryFormLayout;
             }},
            PlotTallies(),
            {"the measurement kind, the measurer and the share drawn", [](CQuorvelDoc& after, CQuorvelDoc& before) {
                 after.AuditorName = before.AuditorName;
                 after.SplitFraction = before.SplitFraction;
                 after.SplitPlotCount = before.SplitPlotCount;
             }},
            {"the new measurement's cruise date and cruisers", [](CQuorvelDoc& after, CQuorvelDoc& before) {
                 after.CruiseDate = before.CruiseDate;
                 after.Cruisers = before.Cruisers;
             }},
            {"the previous measurement's tract information", [](CQuorvelDoc& after, CQuorvelDoc& before) {
                 after.TractAreaAlt = before.TractAreaAlt;
                 after.CruiseDateAlt = before.CruiseDateAlt;
                 after.CruisersAlt = before.CruisersAlt;
                 after.OtherTractInfoAlt = before.OtherTractInfoAlt;
                 after.TractLocationAlt = before.TractLocationAlt;
                 after.TractIdAlt = before.TractIdAlt;
                 after.TractOwnersAlt = before.TractOwnersAlt;
                 after.CustomTractTextsAlt = before.CustomTractTextsAlt;
                 after.CustomTractValuesAlt = before.CustomTractValuesAlt;
                 after.CustomTractBytesAlt = before.CustomTractBytesAlt;
             }}};
}

// Convert to single plot cruise: the trees of every kept plot merged into
// one plot, the first kept plot's header numbered 1, on one page of 500
// rows in the one-plot form.
std::vector<DocumentField> SinglePlotFields(int) {
    return {{"every kept plot's trees merged into the first kept plot, in the one-plot form",
             [](CQuorvelDoc& after, CQuorvelDoc& before) {
                 std::vector<CarriedPlot> merged = CarryPlots(
                     before, [](CQuorvelDoc& d, std::uint32_t) { return d.PlotStatus == 1; },
                     [](CQuorvelDoc&, std::size_t) { return true; });
                 for (std::size_t k = 1; k < merged.size(); ++k)
                     merged[0].rows.insert(merged[0].rows.end(), merged[k].rows.begin(), merged[k].rows.end());
                 if (merged.size() > 1) merged.resize(1);
                 const auto plotsAfter = CarryPlots(
                     after, [](CQuorvelDoc&, std::uint32_t) { return true; },
                     [](CQuorvelDoc&, std::size_t) { return true; });
                 LayPlots(before, merged);
                 LayPlots(after, plotsAfter);
                 before.EntryFormLayout = after.EntryFormLayout;
             }},
            PlotTallies(),
            // The one plot stands for the plots merged: the cruise's sizes
            // are theirs and its counts of points and plots their number.
            {"the cruise's plot sizes and its counts of points, reproduction and submerchantable plots",
             [](CQuorvelDoc& after, CQuorvelDoc& before) {
                 after.DefaultPlotSize = before.DefaultPlotSize;
                 after.DefaultPwPlotSize = before.DefaultPwPlotSize;
                 after.NumberOfPoints = before.NumberOfPoints;
                 after.ReproPlotCount = before.ReproPlotCount;
                 after.SubmerchPlotCount = before.SubmerchPlotCount;
             }}};
}

// Whether every kept plot samples with the first kept plot's sizes.
bool SharedSizes(CQuorvelDoc& d) {
    bool first = true;
    std::uint16_t kind = 0;
    double size = 0.0;
    for (std::uint32_t p = 0; p < d.PlotCount; ++p) {
        if (d.ReadPlotHeader(p) != 1 || d.PlotStatus != 1) continue;
        if (!first && (d.PlotKind != kind || d.PlotSize != size)) return false;
        first = false;
        kind = d.PlotKind, size = d.PlotSize;
    }
    return true;
}

// The merge into one plot completes, where the plots share their sizes,
// when every question is answered with its default.
std::string MergedIntoOnePlot(const Outcome& o) {
    if (o.c.question >= 0 || o.c.chooser >= 0 || !SharedSizes(o.before)) return {};
    if (o.after.PlotCount == 1 && o.after.EntryFormLayout == o.after.OnePlotFormLayout) return {};
    return "the document holds " + std::to_string(o.after.PlotCount) + " plots in layout " +
           std::to_string(o.after.EntryFormLayout) + ", not one merged plot";
}

// Change to Double Point Sample: the cruise's method and the pulpwood plot
// type of new plots, and every plot's main and pulpwood plot types.
std::vector<DocumentField> DoublePointTypes(int) {
    return {{"the cruise method and the pulpwood plot type of new plots",
             [](CQuorvelDoc& after, CQuorvelDoc& before) {
                 after.CruiseType = before.CruiseType;
                 after.DefaultPwPlotKind = before.DefaultPwPlotKind;
             }},
            {"every plot's main and pulpwood plot types", [](CQuorvelDoc& after, CQuorvelDoc& before) {
                 ForEachPlotOf(after, before, [](std::uint32_t, CQuorvelDoc& a, CQuorvelDoc& b) {
                     a.PlotKind = b.PlotKind;
                     a.PwPlotKind = b.PwPlotKind;
                 });
             }}};
}

// File New makes a document of the program's defaults with the settings of
// the template chosen (none when the chooser was cancelled): nothing of the
// document it replaces stays.
std::string NewDocumentIsTheTemplates(const Outcome& o) {
    const std::string chosen = o.after.TemplatePath;
    // The chooser is cancelled when the case says so, and by every way but OK.
    const bool cancelled = o.c.chooser == 0 || o.c.way != Way::Ok;
    if (cancelled && !chosen.empty()) return "the cancelled chooser left the template " + chosen;
    if (!cancelled && chosen.empty()) return "no template was taken";
    std::string made;
    {
        CQuorvelDoc* active = ActiveDocument;
        CQuorvelDoc fresh;
        ActiveDocument = active;
        fresh.SuppressMessages = 1;
        fresh.ResetDocumentDefaults(1);
        if (!chosen.empty()) {
            if (fresh.LoadDocumentChecked(chosen, 0) != 1) return "the template " + chosen + " does not read";
            fresh.TemplatePath = chosen;
        }
        // Saving asks for the dbh precision a new document leaves unset: OK
        // there takes the "0.1" shown, any other way leaves it unset.
        if (fresh.DbhPrecision <= 999 && o.c.way == Way::Ok) fresh.DbhPrecision = 1000;
        const fs::path path = o.folder / "expected_new.qvd";
        if (fresh.OnSaveDocument(path.string()) == 1) made = qvtest::ReadFileBytes(path);
        std::error_code ec;
        fs::remove(path, ec);
        ActiveDocument = active;
    }
    if (made.empty()) return "the expected new document could not be saved";
    const std::string difference = Snapshot::FirstByteDifference(made, o.afterSnapshot.document);
    return difference.empty() ? difference : "the new document is not the template's: " + difference;
}

// A remeasurement cruise's run compiles the current records, which are the
// sample's: it reports the sample's figures.
std::string RemeasurementReportsTheSamplesFigures(const Outcome& o) {
    if (o.c.question >= 0 || o.after.AlternateMeasurement != 1) return {};
    const std::string difference = ReportFigureDifference(o.beforeSnapshot.report, o.afterSnapshot.report);
    return difference.empty() ? difference : "the remeasurement's report differs from the sample's at " + difference;
}

// The document's template path, which Save As Template names.
std::vector<DocumentField> TemplatePathField(int) {
    return {{"the template path", [](CQuorvelDoc& after, CQuorvelDoc& before) { after.TemplatePath = before.TemplatePath; }}};
}

// The commands covered, by menu; an item that opens no dialog is covered all
// the same (its messages are answered as a dialog would be).
const std::vector<Rule> kCovered = {
    // File
    {57600, kDocument | kReport, kDocument | kReport, 0,
     "a new document from the template, or from the defaults when the template chooser is cancelled", {}, {}, 0, {},
     NewDocumentIsTheTemplates},  // New
    {57601},  // Open...
    {57603},  // Save
    {57604},  // Save  As...
    {32816, 0, 0, 0, "the document names the template it was saved as", TemplatePathField},  // Save As Template
    {40033},  // Save Only Visited Plots
    {40111},  // Other Save Options > Upload Qvd-Qve to HTTP Server
    {40113},  // Other Save Options > Upload Qvd-Qve to FTP Server
    {40115},  // Other Save Options > Download/View Project Files
    {32851},  // Other Save Options > Save By Stratum/Plot ID
    {40128},  // Other Save Options > Save By Cruiser
    {32912, 0, 0, kNeedsChoice, "OK needs a tree category checked; the new document is written beside the open one"},  // Other Save Options > Save By Selected Tree Category
    {32889, kReport, 0, 0, "the remeasurement cruise replaces the open document and joins the recent files",
     [](int) { return MeasurementCruiseFields(true); }, RecentFileKeys(), 0, {},
     RemeasurementReportsTheSamplesFigures},  // Other Save Options > Create a Remeasurement Cruise
    {32888, kReport, 0, 0, "the audit cruise replaces the open document and joins the recent files",
     [](int) { return MeasurementCruiseFields(false); }, RecentFileKeys(), 1, AuditEveryPlot,
     AuditReportsTheSamplesFigures},  // Other Save Options > Create an Audit Cruise
    {40068, 0, 0, 0, "the blind audit sample is written beside the open document"},  // Other Save Options > Create Blind Audit Sample
    {32910, 0, 0, 0, "asks first whether to save; the merge marks the document only when it ran"},  // Other Save Options > Import Data From a qvd Document
    {32897},  // Other Save Options > Change File Storage Location
    {32898, 0, 0, 0, "switches the document sub-folders", {}, {OptionsKey("InforceSubDirs")}},  // Other Save Options > Enforce Subdirectory Structure
    {32879},  // Other Save Options > Create a qve Document
    {32812},  // Save Data In Quorvel ASCII Format
    {32835},  // Save Data In  ASCII Import Format
    {40109},  // Import Options > Standard External Data Import Database Connection
    {40098},  // Import Options > Import Data From Standard Import File Formats
    {40129},  // Import Options > Import Terrain Navigator Cruise File
    {40133, kReport, kReport, kReadsExchangeSet, "imports the sample's exchange cruise after its own plots", AppendedPlots, {}, 0, {},
     ImportedTheSampleAgain},  // Import Options > Import PKN Cruise File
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
    {57637, 0, 0, 0, "pastes what the clipboard holds (nothing here); it asks nothing"},  // Paste  Ctrl + V
    // Parameters
    {32806},  // Active Cruise parameters
    {32805},  // Tract Information
    {32959, kReport, 0, 0, "converts the cruise to a double point sample", DoublePointTypes},  // Cruise Type Conversions > Change to Double Point Sample
    {32960, 0, 0, 0, "the parameters open without a plot size for the new method: OK without one backs the change out"},  // Cruise Type Conversions > Change to Plot Sample
    {40015, kReport, 0, 0, "merges every plot into one; it only tells the user what to check", SinglePlotFields, {}, 0,
     {}, MergedIntoOnePlot},  // Cruise Type Conversions > Convert to single plot cruise (100% tally)
    {32804},  // Species Groups
    {32783},  // Set a Groups Merchandising Specifications/Prices
    {32796},  // Stumpage Prices
    {32850},  // Grade Parameters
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
    {32874, 0, 0, 0, "", {}, {}, 2,
     PickVolumeTable},  // Edit Volume Tables
    {32843},  // Edit Volume Equations
    {32918},  // Edit Ratio Equations
    {32919},  // Edit Tariff Numbers
    {32921},  // Edit Tree Defect Tables > By Species Group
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
    {32807, kReport, 0, 0, "OK on the entry form keeps the new plot; backing out keeps nothing and marks nothing",
     NewPlot},  // Create New Plot
    {32808},  // Edit/View Plot
    {44921},  // Edit Plot Info
    {32857},  // Edit Plot by ID
    {32925},  // Edit Plot Level Information
    {32809, 0, 0, 0, "deletes the plot it is given", DeletedPlot},  // Delete Plot
    {32811},  // Undelete Plot
    {32810, 0, 0, 0, "erases the trees of the plot it is given", ErasedPlot},  // Erase Plot Data
    {40040, 0, 0, 0, "deactivates the plot it is given", DeactivatedPlot},  // Deactivate Plot
    {40039},  // Activate Plot
    {32853, 0, 0, 0, "switches the plot information prompt of new plots", {}, {OptionsKey("PlotInfoPrompt")}},  // Plot Info Prompt on Create
    {32858, 0, 0, 0, "switches the carried stratum of new plots", {}, {OptionsKey("LastStrataFill")}},  // Fill with Last Stratum
    {32859, 0, 0, 0, "switches the carried plot ID of new plots", {}, {OptionsKey("LastPlotIDFill")}},  // Fill with Last PlotID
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
    {32943, 0, 0, kNeedsChoice, "OK needs a cruise in the list"},  // Batch qvd Import
    {32951, 0, 0, kNeedsChoice, "OK needs a cruise in the list"},  // Batch qvr Import
    {32942},  // Batch qve Import
    {32885},  // Import Data From a qve Document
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
    {32899, 0, 0, 0, "resets the column display, which takes the paper tally settings with it", {}, {OptionsKey("PTS")}},  // Repair Critical Registry  Entries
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

// Settings a command's run may leave otherwise, whatever it is: none yet.
const std::set<std::string>& VolatileSettings() {
    static const std::set<std::string> keys = {};
    return keys;
}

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


// What a run showed: the dialogs, the questions asked and the choosers.
struct Shown {
    std::size_t dialogs = 0;
    bool pickedPlot = false;
    std::vector<WayPresenter::Shown> questions;
    std::vector<bool> choosersTaken;
};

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

    // Runs one command as the case says and checks what it left.
    Shown RunOne(const MenuItem& item, const Rule& rule, const Case& c) {
        SCOPED_TRACE(item.path + " (" + std::to_string(item.id) + "), " + c.Name());
        Shown shown;
        Fresh();
        if (::testing::Test::HasFatalFailure()) return shown;
        if ((rule.flags & kAfterRun) != 0) Frame().RunDriver().RunCruise(1);

        QAction* action = OpenedMenuAction(Frame(), item.id);
        const bool enabled = action != nullptr ? action->isEnabled() : Frame().Router().IsEnabled(item.id);
        EXPECT_TRUE(enabled) << "the command is greyed with the sample";
        if (!enabled) return shown;

        const Way way = c.way;
        messages_.way = way;
        if (c.question >= 0) messages_.answerAt[static_cast<std::size_t>(c.question)] = c.answer;
        if (c.chooser >= 0) choosers_.cancelAt.insert(static_cast<std::size_t>(c.chooser));
        choosers_.takeProposed = way == Way::Ok || c.plot > 0;
        if ((rule.flags & kReadsExchangeSet) != 0) choosers_.queued.push_back(ExchangeSet());
        {
            DialogAnswerer answer(c.plot > 0 ? Way::Ok : way);
            bool picked = false;
            std::size_t seenAtPick = 0, boxesAtPick = 0;
            answer.script = [&](QWidget* w) {
                if (AsksForPlot(w)) shown.pickedPlot = true;
                // The plot (or item) is given with OK; what follows is left as the way says.
                if (c.plot <= 0 || picked) return false;
                if (!(rule.pickItem ? rule.pickItem(w, c.plot) : PickPlot(w, c.plot))) return false;
                picked = true;
                seenAtPick = answer.seen.size();
                boxesAtPick = messages_.shown.size();
                answer.SetWay(way);
                messages_.way = way;
                return true;
            };
            if (c.plot > 0) messages_.way = Way::Ok;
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
            shown.dialogs = answer.seen.size();
            shown.questions = messages_.shown;
            shown.choosersTaken = choosers_.taken;
            const std::string trail = Trail(answer);
            if (std::getenv("QV_WALK_TRACE"))
                std::fprintf(stderr, "  %d %s | %s%s\n", item.id, item.path.c_str(), c.Name().c_str(),
                             trail.c_str());
            // A command that asks nothing (after the plot it was given) has
            // nothing to back out of: what it did was its OK.
            bool asked = answer.seen.size() > seenAtPick;
            for (std::size_t m = boxesAtPick; m < messages_.shown.size(); ++m)
                asked = asked || WayPresenter::Buttons(messages_.shown[m].type).size() > 1;
            const bool cancelling = way != Way::Ok && asked;
            const bool buttonsOnly = ((rule.flags & kButtonsOnly) != 0 && (way == Way::Escape || way == Way::CloseBox)) ||
                                     ((rule.flags & kEscapeIgnored) != 0 && way == Way::Escape);
            if (c.plot <= 0 && c.question < 0 && c.chooser < 0) {
                EXPECT_TRUE(answer.stuck.empty() == (((rule.flags & kNeedsChoice) == 0 || cancelling) && !buttonsOnly))
                    << "dialogs that stayed up: " << ::testing::PrintToString(answer.stuck) << trail;
                EXPECT_TRUE(answer.repeated.empty() == ((rule.flags & kRepeats) == 0 || cancelling))
                    << ::testing::PrintToString(answer.repeated) << trail;
            }

            messages_.way = Way::Ok;
            messages_.answerAt.clear();
            choosers_.cancelAt.clear();
            // Another answer or a cancelled chooser may take the command
            // either way: what its OK may change bounds what it may do.
            const bool okRun = !cancelling;
            const unsigned may = okRun ? rule.ok : rule.cancel;
            const Snapshot after = Take();
            const Snapshot& before = Baseline();
            const std::vector<DocumentField> fields =
                okRun && rule.okFields ? rule.okFields(c.plot) : std::vector<DocumentField>{};
            if ((may & kDocument) == 0) {
                const std::string difference = DocumentDifference(before.document, after.document, fields, root_.parent_path());
                EXPECT_TRUE(difference.empty()) << "the saved document changed: " << difference << trail;
            }
            if (rule.expect && !cancelling) {
                DecodedDocument was(before.document, root_.parent_path()), now(after.document, root_.parent_path());
                EXPECT_TRUE(was.Loaded() && now.Loaded());
                const std::string missing =
                    rule.expect(Outcome{now.Doc(), was.Doc(), after, before, c, root_.parent_path()});
                EXPECT_TRUE(missing.empty()) << missing << trail;
            }
            if ((may & kStores) == 0) {
                for (const auto& [name, bytes] : after.stores)
                    EXPECT_TRUE(bytes == before.stores.at(name))
                        << "the store " << name << " changed:" << StoreDifference(name, before.stores.at(name), bytes)
                        << trail;
            }
            std::set<std::string> maySettings = VolatileSettings();
            if (!cancelling) maySettings.insert(rule.okSettings.begin(), rule.okSettings.end());
            const std::string settings = SettingDifferences(before.settings, after.settings, maySettings);
            EXPECT_TRUE(settings.empty()) << "the settings changed:" << settings << trail;
            if ((may & kReport) == 0 && fields.empty()) {
                EXPECT_TRUE(after.report == before.report)
                    << "the report changed: " << Snapshot::FirstLineDifference(before.report, after.report) << trail;
            }
            if (cancelling && (may & kDocument) == 0) {
                EXPECT_FALSE(after.modified) << "the document is marked changed" << trail;
            }
        }
        return shown;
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

    // The command as a person meets it: OK everywhere with the default
    // answers; then each question answered each other way it can be, each
    // chooser it answered cancelled, and, where it asks for a plot, each
    // plot of the sample in turn. The cancelling walk leaves the dialogs by
    // Cancel, Escape and the close box, and by Cancel after each plot.
    void WalkCommand(const MenuItem& item, const Rule& rule, bool cancelling) {
        if (!cancelling) {
            const Shown first = RunOne(item, rule, Case{});
            for (std::size_t q = 0; q < first.questions.size(); ++q) {
                const std::vector<int> buttons = WayPresenter::Buttons(first.questions[q].type);
                for (int b : buttons)
                    if (b != first.questions[q].answer) RunOne(item, rule, Case{Way::Ok, 0, static_cast<int>(q), b});
            }
            for (std::size_t f = 0; f < first.choosersTaken.size(); ++f)
                if (first.choosersTaken[f]) RunOne(item, rule, Case{Way::Ok, 0, -1, 0, static_cast<int>(f)});
            for (int pick = 1; pick <= Picks(rule, first); ++pick) RunOne(item, rule, Case{Way::Ok, pick});
            return;
        }
        const Shown first = RunOne(item, rule, Case{Way::CancelButton});
        if (first.dialogs == 0) return;
        RunOne(item, rule, Case{Way::Escape});
        RunOne(item, rule, Case{Way::CloseBox});
        for (int pick = 1; pick <= Picks(rule, first); ++pick) RunOne(item, rule, Case{Way::CancelButton, pick});
    }

    // How many plots or items a command that asks for one is walked over.
    int Picks(const Rule& rule, const Shown& first) const {
        if (rule.items > 0) return rule.items;
        return first.pickedPlot ? static_cast<int>(PlotsOfSample()) : 0;
    }

    void Walk(const std::string& menu, bool metric, bool cancelling) {
        ASSERT_NO_FATAL_FAILURE(StartWithSample(metric));
        const std::vector<MenuItem> items = ItemsOf(menu);
        ASSERT_FALSE(items.empty()) << "no menu " << menu;
        for (const MenuItem& item : items) {
            if (const char* only = std::getenv("QV_WALK_ONLY"); only && std::atoi(only) != item.id) continue;
            if (const NotCovered* n = FindNotCovered(item.id)) {
                if (!n->greyed) continue;
                Fresh();
                QAction* action = OpenedMenuAction(Frame(), item.id);
                EXPECT_TRUE(action == nullptr || !action->isEnabled()) << item.path << " is offered: " << n->why;
                continue;
            }
            const Rule* rule = FindRule(item.id);
            ASSERT_NE(rule, nullptr) << item.path << " (" << item.id << ") is in no list";
            if (std::getenv("QV_WALK_TRACE")) std::fprintf(stderr, "%s\n", item.path.c_str());
            WalkCommand(item, *rule, cancelling);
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

// The sample samples with two basal-area factors, which the merge into one
// plot refuses. With every kept plot given the first kept plot's sizes the
// merge completes, in English and in metric, and changes only the plots it
// merges: the command walked over that document, each way.
class SinglePlotMerge : public EveryMenuCommand, public ::testing::WithParamInterface<bool> {};

TEST_P(SinglePlotMerge, ChangesOnlyTheMergedPlots) {
    ASSERT_NO_FATAL_FAILURE(StartWithSample(GetParam()));
    CQuorvelDoc& doc = Doc();
    bool first = true;
    std::uint16_t kind = 0;
    std::int16_t pulpwoodKind = 0;
    double size = 0.0, pulpwoodSize = 0.0, submerchSize = 0.0;
    float reproSize = 0.0f;
    for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
        ASSERT_EQ(doc.ReadPlotHeader(p), 1);
        if (doc.PlotStatus != 1) continue;
        if (first) {
            first = false;
            kind = doc.PlotKind, pulpwoodKind = doc.PwPlotKind, size = doc.PlotSize;
            pulpwoodSize = doc.PwPlotSize, submerchSize = doc.SubmerchPlotSize, reproSize = doc.ReproPlotSize;
            continue;
        }
        doc.PlotKind = kind, doc.PwPlotKind = pulpwoodKind, doc.PlotSize = size;
        doc.PwPlotSize = pulpwoodSize, doc.SubmerchPlotSize = submerchSize, doc.ReproPlotSize = reproSize;
        doc.NestedSizeCount = 0;
        ASSERT_EQ(doc.WritePlotHeader(p), 1);
    }
    ASSERT_EQ(doc.OnSaveDocument(DocumentPath()), 1);
    doc.SetModifiedFlag(false);
    App().ExitInstance();
    world_.Keep(root_);
    ASSERT_NO_FATAL_FAILURE(Fresh());
    baseline_ = Take();

    const MenuItem item{40015, "Parameters > Cruise Type Conversions > Convert to single plot cruise (100% tally)"};
    const Rule* rule = FindRule(item.id);
    ASSERT_NE(rule, nullptr);
    WalkCommand(item, *rule, false);
    WalkCommand(item, *rule, true);

    // The merged cruise's run in the window, as the user reads it after the merge.
    Fresh();
    messages_.way = Way::Ok;
    DialogAnswerer answer(Way::Ok);
    Frame().OnCommand(item.id);
    QApplication::processEvents();
    EXPECT_EQ(Doc().PlotCount, 1u);
    EXPECT_TRUE(Frame().RunDriver().RunCruise(1).Succeeded);
    QApplication::processEvents();
    Frame().grab().save(QString::fromStdString(
        qvguitest::RenderPath(std::string("single_plot_merge_") + (GetParam() ? "metric" : "english") + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Units, SinglePlotMerge, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Metric" : "English"); });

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
