#pragma once
// The store edits of the user volume functions.
//
// "Edit Volume Equations", "Edit Ratio Equations", "Edit Tariff Numbers":
// the store's editor on its open Work copy, the name scan, then the copy
// back of the records the editor wrote (none written: nothing is copied, so
// another instance's newer entries stay). A Work copy that cannot be opened
// stops with a message before the editor.
//
// "Edit Volume Tables": the table setup and grid dialogs on the Work copies
// of the table pair, then the copy back of the pair when anything was
// written. A pair that cannot be opened, read or written stops with a
// message and nothing is copied back.
class CQuorvelDoc;

enum class VolumeStore;

void EditVolumeStore(CQuorvelDoc& doc, VolumeStore store);
void ManageVolumeTables(CQuorvelDoc& doc);
