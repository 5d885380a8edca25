#pragma once
// The document's defect table, volume calculation and height calculation
// commands.
class CQuorvelDoc;

// "By Species Group" (Edit Tree Defect Tables): the defect table manager on
// the document's default and group tables, edited in place; on OK the
// manager's options word becomes the document's. The document is marked
// modified whatever the manager's result.
void EditDefectTablesByGroup(CQuorvelDoc& doc);

// "Volume Calculation Settings": the five volume calculation settings, copied
// back and the document marked modified on OK only.
void EditVolumeCalcSettings(CQuorvelDoc& doc);

// "Height Calculation Options": the default missing measurement height
// procedure and merchantable height adjustment, copied back and the document
// marked modified on OK; the dialog writes the group choices itself.
void EditHeightCalcOptions(CQuorvelDoc& doc);
