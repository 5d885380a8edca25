#include "io/gis/WaypointCommands.h"

#include "core/CruiseCodes.h"
#include "core/FileDialogs.h"
#include "core/ProcessLaunch.h"
#include "core/QuietMessageBox.h"
#include "document/commands/ImportRollback.h"
#include "document/model/PlotRecordExchange.h"
#include "document/model/QuorvelDoc.h"
#include "io/gis/PointShapeFile.h"
#include "io/gis/WaypointFiles.h"
#include "io/gis/WaypointPaths.h"

#include <string>
#include <vector>

namespace {

using Filters = std::vector<std::pair<std::string, std::string>>;

// The chosen path, or the empty text when the user cancelled.
std::string ChoosePath(const char* title, Filters filters, bool open) {
    FileDialogRequest request;
    request.title = title;
    request.filters = std::move(filters);
    request.openDialog = open;
    request.fileMustExist = open;
    request.overwritePrompt = !open;
    FileDialogProvider* provider = GetFileDialogProvider();
    std::string path;
    if (provider == nullptr || !provider->ChooseFile(request, &path)) return std::string();
    return path;
}

// The records an export writes: the plots or the target list.
std::vector<StratumPlotSizes> ExportList(CQuorvelDoc& doc, int visited) {
    std::vector<StratumPlotSizes> list;
    if (visited == 1)
        CollectPlotRecords(doc, list);
    else
        list = doc.WaypointPlotSizeList;
    return list;
}

// The questions after an import, then the plots for unmatched way points.
// Way points the import took for ones already there (same place, same ids)
// are counted first, so that none is merged without a word.
void OfferPlotCreation(CQuorvelDoc& doc, const char* question, int merged) {
    std::string text = question;
    if (merged > 0)
        text = std::to_string(merged) + (merged == 1 ? " way point was" : " way points were") +
               " merged with a way point of the same ids at the same place.\n" + text;
    if (QuietMessageBox(text, MB_YESNO) != IDYES) return;
    if (QuietMessageBox("Are you absolutely sure you want to create all of the plots?", MB_YESNO) != IDYES) return;
    int withoutId = 0;
    if (CreatePlotsFromWaypoints(doc, 0, &doc.WaypointPlotSizeList, 1, &withoutId) > 0) doc.SetModifiedFlag();
    if (withoutId > 0)
        QuietMessageBox(std::to_string(withoutId) +
                        (withoutId == 1 ? " way point has no plot id and made no plot."
                                        : " way points have no plot id and made no plot."));
}

bool RefuseDoublePointSampling(const CQuorvelDoc& doc) {
    if (doc.CruiseType != CruiseTypeDoublePoint) return false;
    AfxMessageBox("Double point sampling import is not supported on the desktop. Use the CE/Moble side import "
                  "facility.");
    return true;
}

}  // namespace

int ExportSoloWaypointsCommand(CQuorvelDoc& doc, int visited) {
    if (visited == 0 && doc.WaypointPlotSizeList.empty()) {
        QuietMessageBox("No target way points are loaded.");
        return 0;
    }
    std::string path =
        ChoosePath("SOLO Way point export", {{"Way(*.way)", "*.way"}, {"All Files(*.*)", "*.*"}}, false);
    if (path.empty()) return 0;
    path = WithFormatExtension(path, ".way");
    const std::vector<StratumPlotSizes> list = ExportList(doc, visited);
    if (SaveWaypointFile(list, path, 0, visited, 0, 0) == 0) {
        AfxMessageBox("Way file was not exported.");
        return 0;
    }
    return 1;
}

int ExportGpxWaypointsCommand(CQuorvelDoc& doc, int visited) {
    if (visited == 0 && doc.WaypointPlotSizeList.empty()) {
        QuietMessageBox("No target way points are loaded.");
        return 0;
    }
    std::string path = ChoosePath("Gpx Xml Way point export", {{"Gpx(*.gpx)", "*.gpx"}}, false);
    if (path.empty()) return 0;
    path = WithFormatExtension(path, ".gpx");
    const std::vector<StratumPlotSizes> list = ExportList(doc, visited);
    if (SaveWaypointFile(list, path, kGpxWaypointMode, visited, 0, 0) == 0) {
        QuietMessageBox("Gpx xml file was not exported.");
        return 0;
    }
    QuietMessageBox("The patname of the exported file is " + path);
    return 1;
}

int ExportShapeWaypointsCommand(CQuorvelDoc& doc, int visited) {
    std::string path =
        ChoosePath("SOLO Shape Way point export", {{"Shape(*.shp)", "*.shp"}, {"All Files(*.*)", "*.*"}}, false);
    if (path.empty()) return 0;
    path = WithFormatExtension(path, ".shp");
    const std::vector<StratumPlotSizes> list = ExportList(doc, visited);
    if (ExportPointShapeFile(list, path) == 0) {
        AfxMessageBox("Way file was not exported.");
        return 0;
    }
    return 1;
}

namespace {

// What one import command asks and says around its reader.
struct ImportCommand {
    const char* title;
    Filters filters;
    int (*read)(CQuorvelDoc& doc, const std::string& path, int* merged);
    const char* failure;
    bool failureShownDirectly;
    const char* question;
};

int RunImport(CQuorvelDoc& doc, const ImportCommand& command) {
    if (RefuseDoublePointSampling(doc)) return 0;
    const std::string path = ChoosePath(command.title, command.filters, true);
    if (path.empty()) return 0;
    int merged = 0;
    const int read = RunImportGuarded(doc, [&] { return command.read(doc, path, &merged); }, -1);
    if (read < 0) return 0;  // out of memory, said and undone
    if (read == 0) {
        if (command.failureShownDirectly)
            AfxMessageBox(command.failure);
        else
            QuietMessageBox(command.failure);
        return 0;
    }
    doc.SetModifiedFlag();
    OfferPlotCreation(doc, command.question, merged);
    return 1;
}

}  // namespace

int ImportSoloWaypointsCommand(CQuorvelDoc& doc) {
    return RunImport(doc, {"SOLO Way point Open",
                           {{"Way(*.way)", "*.way"}, {"All Files(*.*)", "*.*"}},
                           [](CQuorvelDoc& d, const std::string& path, int* merged) {
                               std::vector<StratumPlotSizes> work;
                               return ImportSoloWaypoints(d, work, d.WaypointPlotSizeList, path, 0, merged);
                           },
                           "Errors were detected in the way file, and it was not imported.", true,
                           "Create plots in the waypoint list that do not exist?"});
}

int ImportGpxWaypointsCommand(CQuorvelDoc& doc) {
    return RunImport(doc, {"GPX XML Way point Open",
                           {{"GPX(*.gpx)", "*.gpx"}},
                           [](CQuorvelDoc& d, const std::string& path, int* merged) {
                               std::vector<StratumPlotSizes> work;
                               return ImportGpxWaypoints(d, work, d.WaypointPlotSizeList, path, 0, merged);
                           },
                           "Errors were detected in the gpx xml way file, and it was not imported.", false,
                           "Create plots in the waypoint list that do not exist?"});
}

int ImportShapeWaypointsCommand(CQuorvelDoc& doc) {
    return RunImport(doc, {"SOLO Shape Way point Open",
                           {{"Shape(*.shp)", "*.shp"}, {"All Files(*.*)", "*.*"}},
                           [](CQuorvelDoc& d, const std::string& path, int* merged) {
                               std::vector<StratumPlotSizes> work;
                               return ImportPointShapeFile(path, 0, 1, d, work, d.WaypointPlotSizeList, merged);
                           },
                           "Errors were detected in the shape file, and it was not imported.", true,
                           "Create plots in the shape waypoint list that do not exist?"});
}

bool IsWaypointCommand(int id) {
    switch (id) {
    case ID_EXPORT_VISITED_SOLO_WAYPOINTS:
    case ID_IMPORT_SOLO_WAYPOINTS:
    case ID_TEST_IN_DOC:
    case ID_RUN_REPORT_MODULE:
    case ID_IMPORT_SHAPE_WAYPOINTS:
    case ID_EXPORT_VISITED_SHAPE_WAYPOINTS:
    case ID_EXPORT_TARGET_SOLO_WAYPOINTS:
    case ID_EXPORT_TARGET_SHAPE_WAYPOINTS:
    case ID_EXCEL_INVENTORY:
    case ID_EXPORT_VISITED_GPX_WAYPOINTS:
    case ID_EXPORT_TARGET_GPX_WAYPOINTS:
    case ID_IMPORT_GPX_WAYPOINTS: return true;
    default: return false;
    }
}

bool RunWaypointCommand(CQuorvelDoc& doc, int id) {
    switch (id) {
    case ID_EXPORT_VISITED_SOLO_WAYPOINTS: ExportSoloWaypointsCommand(doc, 1); return true;
    case ID_EXPORT_TARGET_SOLO_WAYPOINTS: ExportSoloWaypointsCommand(doc, 0); return true;
    case ID_EXPORT_VISITED_GPX_WAYPOINTS: ExportGpxWaypointsCommand(doc, 1); return true;
    case ID_EXPORT_TARGET_GPX_WAYPOINTS: ExportGpxWaypointsCommand(doc, 0); return true;
    case ID_EXPORT_VISITED_SHAPE_WAYPOINTS: ExportShapeWaypointsCommand(doc, 1); return true;
    case ID_EXPORT_TARGET_SHAPE_WAYPOINTS: ExportShapeWaypointsCommand(doc, 0); return true;
    case ID_IMPORT_SOLO_WAYPOINTS: ImportSoloWaypointsCommand(doc); return true;
    case ID_IMPORT_GPX_WAYPOINTS: ImportGpxWaypointsCommand(doc); return true;
    case ID_IMPORT_SHAPE_WAYPOINTS: ImportShapeWaypointsCommand(doc); return true;
    case ID_RUN_REPORT_MODULE: OpenOfficeLinkDocumentCommand(1); return true;
    case ID_EXCEL_INVENTORY: OpenOfficeLinkDocumentCommand(0); return true;
    case ID_TEST_IN_DOC: return true;
    default: return false;
    }
}
