#pragma once
// The open, create, convert and scan steps shared by the three single-file
// volume stores; each store describes itself with a SingleFileStoreSpec.
// Used only by the store sources of document/.
#include <array>
#include <cstdint>
#include <string>

class CFile;
class CQuorvelDoc;

struct SingleFileStoreSpec {
    const char* fileName;
    std::uint32_t recordSize;
    std::array<std::string, 100>* names;
    std::int32_t* count;
    // Writes the header fields into block 0 (record size bytes, zeroed).
    void (*writeHeader)(unsigned char* block);
    // Sets the per-store defaults of a new record (zeroed, name already set).
    void (*fillNewRecord)(unsigned char* record);
    // Judges the first 16 bytes of an existing file and its length:
    // 0 current version, 1 an older version that convert() handles, -1 damaged.
    int (*checkHeader)(const unsigned char* head, std::uint64_t fileLength);
    // Writes the current version of the older file from into to (both open);
    // null when the store has no older version.
    bool (*convert)(CFile& from, CFile& to);
    // The record's in-use marker is not zero.
    bool (*inUse)(const unsigned char* record);
};

// The open of Part of every single-file store: see OpenVolumeEquationStore.
int OpenSingleFileStore(CQuorvelDoc& doc, const SingleFileStoreSpec& spec, int scan, int shared,
                        CFile& field);
// Scan through the Work copy, closing it afterwards.
int ScanSingleFileStore(CQuorvelDoc& doc, const SingleFileStoreSpec& spec, CFile& field);

// Writes bytes to path through a temporary file beside it and a rename.
bool WriteStoreFileAtomically(const std::string& path, const unsigned char* bytes, std::size_t size);
