#pragma once
// The one cruise document that a fuzz process feeds its inputs to, with its
// program folders in a private temporary folder that goes at exit.
class CQuorvelDoc;

// Makes the folders and the document on the first call (the file prefix
// names the instance's scratch files); later calls return the same document.
CQuorvelDoc& FuzzDocument(const char* filePrefix);
