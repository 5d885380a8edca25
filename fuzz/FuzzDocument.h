#pragma once
// The one cruise document that a fuzz process feeds its inputs to, with its
// program folders in a private temporary folder (in /dev/shm where there is
// one, or QV_FUZZ_TMPDIR) that goes when the process ends.
class CQuorvelDoc;

// Makes the folders and the document on the first call (the file prefix
// names the instance's scratch files); later calls return the same document.
CQuorvelDoc& FuzzDocument(const char* filePrefix);

// The same document made ready for an import: the run mode of a server run
// (no message box waits for an answer) and the document's messages held back.
CQuorvelDoc& QuietFuzzDocument(const char* filePrefix);
