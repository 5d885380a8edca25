#pragma once
// The volume and value sheets of the report workbook: their preparations at
// the run's first document, their stand passes at the end of every document
// and their tract passes at the run's end. A pass reads its sheet's row
// cursor (ModuleState::NextRow) and returns the cursor's new value.
#include "QuorvelExport/ModuleState.h"

namespace qx {

void PrepareStandGroupProdValueSheet(ModuleState& s);
void PrepareTractGroupProdValueSheet(ModuleState& s);
void PrepareStandGroupProdDbhSheet(ModuleState& s);
void PrepareTractGroupProdDbhSheet(ModuleState& s);
void PrepareStandClassGroupProdDbhSheet(ModuleState& s);
void PrepareTractClassGroupProdDbhSheet(ModuleState& s);
void PrepareStandClassGroupProdValueSheet(ModuleState& s);
void PrepareTractClassGroupProdValueSheet(ModuleState& s);
void PrepareStandClassGroupProdSheet(ModuleState& s);

int WriteStandGroupProdValueHeader(ModuleState& s, int row);
int WriteTractGroupProdValueHeader(ModuleState& s, int row);
int WriteStandGroupProdDbhHeader(ModuleState& s, int row);
int WriteTractGroupProdDbhHeader(ModuleState& s, int row);
int WriteStandClassGroupProdDbhHeader(ModuleState& s, int row);
int WriteTractClassGroupProdDbhHeader(ModuleState& s, int row);
int WriteStandClassGroupProdValueHeader(ModuleState& s, int row);
int WriteTractClassGroupProdValueHeader(ModuleState& s, int row);
int WriteStandClassGroupProdHeader(ModuleState& s, int row);
int WriteTractClassGroupProdHeader(ModuleState& s, int row);

int WriteStandGroupProdValueCaption(int row, const std::string& caption);
int WriteTractGroupProdValueCaption(int row, const std::string& caption);
int WriteStandGroupProdDbhCaption(int row, const std::string& caption);
int WriteTractGroupProdDbhCaption(int row, const std::string& caption);
int WriteStandClassGroupProdDbhCaption(int row, const std::string& caption);
int WriteTractClassGroupProdDbhCaption(int row, const std::string& caption);
int WriteStandClassGroupProdValueCaption(int row, const std::string& caption);
int WriteTractClassGroupProdValueCaption(int row, const std::string& caption);
int WriteStandClassGroupProdCaption(int row, const std::string& caption);
int WriteTractClassGroupProdCaption(int row, const std::string& caption);

int WriteStandGroupProdValueSheet(ModuleState& s);         // worksheet 7
int WriteTractGroupProdValueSheet(ModuleState& s);         // worksheet 8
int WriteStandGroupProdDbhSheet(ModuleState& s);           // worksheet 5
int WriteTractGroupProdDbhSheet(ModuleState& s);           // worksheet 6
int WriteStandClassGroupProdDbhSheet(ModuleState& s);      // worksheet 18
int WriteTractClassGroupProdDbhSheet(ModuleState& s);      // worksheet 19
int WriteStandClassGroupProdValueSheet(ModuleState& s);    // worksheet 20
int WriteTractClassGroupProdValueSheet(ModuleState& s);    // worksheet 21
int WriteStandClassGroupProdSheet(ModuleState& s);         // worksheet 22
int WriteTractClassGroupProdSheet(ModuleState& s);         // worksheet 23

// The selected sheets' preparations (worksheets 5, 18, 6, 19, 8, 21, 7, 20, 22).
void PrepareVolumeValueSheets(ModuleState& s);
// The selected stand passes (5, 18, 7, 20, 22), each result stored in its cursor.
void WriteStandVolumeValueSheets(ModuleState& s);
// The selected tract passes (6, 19, 8, 21, 23), each result stored in its cursor.
void WriteTractVolumeValueSheets(ModuleState& s);

}  // namespace qx
