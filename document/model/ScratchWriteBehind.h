#pragma once
// While one is open on a thread, the scratch records that thread writes
// reach their files from a thread of their own, in order, while the caller
// goes on: a document's load writes every plot header and tree page once,
// and the file system's work on them then overlaps the reading of the
// document file. A read of a scratch record on the thread first waits for
// the writes before it.
#include <memory>

class ScratchWriteBehind {
public:
    ScratchWriteBehind();
    // Waits for the writes (see Finish).
    ~ScratchWriteBehind();
    ScratchWriteBehind(const ScratchWriteBehind&) = delete;
    ScratchWriteBehind& operator=(const ScratchWriteBehind&) = delete;

    // Waits until every record handed over has been written; false when one
    // could not be. The thread's writes go straight to their files again.
    bool Finish();

    struct Writer;

private:
    std::unique_ptr<Writer> writer_;  // null for one opened inside another
};
