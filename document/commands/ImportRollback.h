#pragma once
// What an import may change in the open document, taken before it begins, so
// that an import that fails leaves the document as it was: an import either
// happens or does not.
#include <cstdint>
#include <functional>
#include <memory>

class CQuorvelDoc;

class ImportRollback {
public:
    // Takes the document's counts, lists and import-reachable values and the
    // lengths of its scratch files.
    explicit ImportRollback(CQuorvelDoc& doc);
    ~ImportRollback();
    ImportRollback(const ImportRollback&) = delete;
    ImportRollback& operator=(const ImportRollback&) = delete;

    // Keeps the bytes of stratum record `record` before the import rewrites
    // it; records the import appends need nothing kept. False when the record
    // could not be read (the import must not rewrite it then).
    bool KeepStratumRecord(std::uint32_t record);

    // Puts everything taken back, cuts from the scratch files what the import
    // appended and reads the current plot's header again. Once only.
    void Restore();

private:
    struct Saved;
    CQuorvelDoc& doc_;
    std::unique_ptr<Saved> saved_;
};

// What the user is told when an import runs out of memory.
inline constexpr const char* kImportOutOfMemoryMessage =
    "The import needs more memory than there is. It was stopped, and the document is as it was before it.";

// Runs an import command's work. When memory runs out on the way (a file
// larger than the memory, or made to look so), the document is taken back to
// where it was before the work began, the user is told, and `failed` comes
// back; otherwise the work's own result.
int RunImportGuarded(CQuorvelDoc& doc, const std::function<int()>& work, int failed);
