#pragma once
// Edits of the document's stratum records (the custom stratum data kept per
// stratum name) that the land-area editor makes.
#include <cstdint>
#include <string>

class CQuorvelDoc;

// The index of the stratum record named name (compared after the
// document's stratum case rule), -1 when none.
int FindStratumRecord(CQuorvelDoc& doc, const std::string& name);
// "Edit Stratum Land Area": the land-area dialog again after every OK (each
// applies its edits and marks the document modified), until Cancel; returns
// the number of OKs.
int EditStratumLandArea(CQuorvelDoc& doc);
// Removes record index: the later records close up in their order and the
// record count drops by one. False when a record cannot be moved.
bool DeleteStratumRecord(CQuorvelDoc& doc, std::uint32_t index);
