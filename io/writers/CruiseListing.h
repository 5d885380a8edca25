#pragma once
// The readable listing that opens a cruise file saved for people (mode 1 of
// WriteCruiseTextFile): tract, cruise and site-index parameters, every
// species group with its four product specifications, and the species codes.
// No reader parses it; the record body follows it unchanged.

class CQuorvelDoc;
class TextOutput;

void WriteCruiseListing(const CQuorvelDoc& doc, TextOutput& out);
