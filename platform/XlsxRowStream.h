#pragma once
// The file a sheet keeps a long list's rows in (see Sheet::StreamRows): the
// rows' cells and texts in chunks, one a block of the batches' cells, and in
// memory only what a save needs of each row before reading it (its cell
// count, the columns of its first and last cell with something to show and
// where its cells begin). The cells are packed row by row: a cell that
// follows its row's cell before it takes no column, a whole number only the
// bytes it needs and a text only its length, so a list's rows take well
// under half the file a cell's twelve bytes each would.
#include "platform/XlsxWorkbook.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace xlsx {

class RowStream {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;
    using RowInfo = WrittenRows::Row;
    // Rows read back: the cells of rows firstIndex, firstIndex + 1, ...
    // (row i's from starts[i - firstIndex]), their texts at the offsets the
    // cells hold.
    struct LoadedChunk {
        std::size_t firstIndex = 0;
        std::vector<std::uint32_t> starts;
        std::vector<StoredCell> cells;
        std::string texts;
    };

    RowStream() = default;
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // The sheet row of the first streamed row (-1 before any) and one past the last.
    int FirstRow() const { return firstRow_; }
    int EndRow() const { return firstRow_ + static_cast<int>(info_.size()); }
    std::size_t Rows() const { return info_.size(); }
    const RowInfo& Info(std::size_t index) const { return info_[index]; }
    const std::string& Failure() const { return failure_; }

    // Appends the batch's rows as rows firstRow, firstRow + 1, ... (firstRow
    // must be EndRow once a row is there). A file that cannot be made or
    // written forgets every row and keeps the reason; later rows are dropped.
    void Append(int firstRow, const RowBatch& batch);
    // Append in two steps: the file made (on the stream's own thread), the
    // batch's rows written to it (on any thread, several at once: each
    // batch's room in the file is taken apart), then appended in order.
    bool Open();
    WrittenRows Write(const RowBatch& batch);
    void Append(int firstRow, WrittenRows&& written);

    std::size_t ChunkCount() const { return chunks_.size(); }
    // The chunk that holds streamed row index.
    std::size_t ChunkOf(std::size_t index) const;
    // Reads a chunk back; a read that fails throws LayerError.
    void Load(std::size_t chunk, LoadedChunk& out) const;
    // Reads rows first .. end - 1 back as far as the chunk of first holds
    // them (their texts alone); the end of the rows read.
    std::size_t LoadRows(std::size_t first, std::size_t end, LoadedChunk& out) const;
    // The streamed row index's cell of column, when there is one (one chunk
    // kept from call to call: for readers going down the rows).
    bool Find(std::size_t index, int column, StoredCell& cell, std::string& text) const;

private:
    using Chunk = WrittenRows::Chunk;
    void Fail(const std::string& why);

    // The files the rows are in: batches written side by side each go to a
    // file no other thread is writing (threads writing one file wait on each
    // other, spinning, in the system), the first file taken first.
    struct File {
        std::mutex lock;  // held by the thread writing to the file
        int fd = -1;
        std::uint64_t size = 0;  // under lock
    };
    static constexpr std::size_t kFiles = 8;
    // A new nameless file; -1 with the reason in why when it cannot be made.
    static int MakeFile(std::string& why);

    std::array<File, kFiles> files_;  // the first made by Open
    std::atomic<bool> failed_{false};  // later writes are not made
    int firstRow_ = -1;
    std::vector<RowInfo> info_;
    std::vector<std::uint32_t> rowAt_;  // each row's packed cells, from its chunk's first
    std::vector<Chunk> chunks_;
    std::string failure_;
    mutable LoadedChunk found_;
    mutable std::size_t foundChunk_ = static_cast<std::size_t>(-1);
};

}  // namespace xlsx
