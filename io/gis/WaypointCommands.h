#pragma once
// The document's way-point and shape-file menu commands: export of the
// plots ("visited") or of the target way-point list as SOLO, GPX or point
// shape files, imports of those files into the target list with the
// optional creation of plots, and the two office link documents. The file
// dialogs go through the installed file-dialog provider.
class CQuorvelDoc;

enum WaypointCommandId : int {
    ID_EXPORT_VISITED_SOLO_WAYPOINTS = 40019,
    ID_IMPORT_SOLO_WAYPOINTS = 40020,
    ID_TEST_IN_DOC = 40021,
    ID_RUN_REPORT_MODULE = 40036,
    ID_IMPORT_SHAPE_WAYPOINTS = 40037,
    ID_EXPORT_VISITED_SHAPE_WAYPOINTS = 40038,
    ID_EXPORT_TARGET_SOLO_WAYPOINTS = 40042,
    ID_EXPORT_TARGET_SHAPE_WAYPOINTS = 40043,
    ID_EXCEL_INVENTORY = 40047,
    ID_EXPORT_VISITED_GPX_WAYPOINTS = 40180,
    ID_EXPORT_TARGET_GPX_WAYPOINTS = 40181,
    ID_IMPORT_GPX_WAYPOINTS = 40183,
};

// visited 1: one record per plot of the document; 0: the target list.
// Each returns 1 when a file set was written, else 0.
int ExportSoloWaypointsCommand(CQuorvelDoc& doc, int visited);
int ExportGpxWaypointsCommand(CQuorvelDoc& doc, int visited);
int ExportShapeWaypointsCommand(CQuorvelDoc& doc, int visited);
// Each returns 1 when the file was imported, else 0. An import that changed
// the target list or added plots marks the document modified.
int ImportSoloWaypointsCommand(CQuorvelDoc& doc);
int ImportGpxWaypointsCommand(CQuorvelDoc& doc);
int ImportShapeWaypointsCommand(CQuorvelDoc& doc);

// True when the id is one of the twelve commands.
bool IsWaypointCommand(int id);
// Runs the command of the id; false for an id that is not one of them.
bool RunWaypointCommand(CQuorvelDoc& doc, int id);
