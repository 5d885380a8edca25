#pragma once
// "Batch Export CSV Files for External Consumers": the chosen cruise files
// (the Select Strata list) exported into the exchange schema.
class CQuorvelDoc;
class CQuorvelApp;

// Runs the export on the view's document; app, when given, reopens the
// document afterwards as the user's document. Returns the export's result.
int RunBatchExportCommand(CQuorvelDoc& doc, CQuorvelApp* app);
