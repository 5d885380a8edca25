#include "platform/XlsxRowStream.h"

#include "platform/File.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace xlsx {

namespace {

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace

void RowStreamFree::operator()(RowStream* stream) const { delete stream; }

RowStream::~RowStream() {
    for (File& file : files_)
        if (file.fd >= 0) ::close(file.fd);
}

int RowStream::MakeFile(std::string& why) {
    const std::string folder = TemporaryFolder();
    std::string path = folder + "/quorvel-rows-XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        why = "the rows could not be kept in " + folder + ": " + std::strerror(errno);
        return -1;
    }
    // Nameless from the start: the file goes with the sheet, or with the program.
    ::unlink(path.c_str());
    return fd;
}

bool RowStream::Open() {
    if (files_[0].fd >= 0 || !failure_.empty()) return files_[0].fd >= 0;
    std::string why;
    files_[0].fd = MakeFile(why);
    if (files_[0].fd < 0) Fail(why);
    return files_[0].fd >= 0;
}

void RowStream::Fail(const std::string& why) {
    failed_ = true;
    failure_ = why;
    info_ = {};
    chunks_ = {};
    firstRow_ = -1;
    foundChunk_ = static_cast<std::size_t>(-1);
    for (File& file : files_)
        if (file.fd >= 0 && ::ftruncate(file.fd, 0) != 0) {
            // The file is nameless: what is left of it goes when it is closed.
        }
}

void RowStream::Append(int firstRow, const RowBatch& batch) {
    if (!failure_.empty() || batch.rows_.empty()) return;
    if (firstRow_ >= 0 && firstRow != EndRow())
        throw LayerError("Streamed rows must follow each other: row " + std::to_string(firstRow + 1) + " after row " +
                         std::to_string(EndRow()) + ".");
    if (!Open()) return;
    Append(firstRow, Write(batch));
}

WrittenRows RowStream::Write(const RowBatch& batch) {
    WrittenRows written;
    if (failed_) return written;
    if (files_[0].fd < 0) throw LayerError("Rows are written to a file not yet made.");
    // A chunk a block of the batch's: its rows' cells one after another
    // from the block's start, their texts one after another in the batch's.
    const auto& rows = batch.rows_;
    written.rows.reserve(rows.size());
    std::uint64_t bytes = 0;
    std::size_t r = 0;
    while (r < rows.size()) {
        const std::uint32_t block = rows[r].block;
        Chunk chunk;
        chunk.firstIndex = r;
        for (; r < rows.size() && (rows[r].block == block || batch.blocks_.empty()); ++r) {
            const RowBatch::Span& span = rows[r];
            if (span.count > 0) chunk.cells = span.offset + span.count;
            written.rows.push_back({static_cast<std::uint16_t>(span.count), span.first, span.last});
        }
        if (!batch.blocks_.empty()) {
            chunk.textBase = batch.blockTexts_[block];
            const std::size_t textEnd = block + 1 < batch.blockTexts_.size() ? batch.blockTexts_[block + 1]
                                                                              : batch.texts_.size();
            chunk.textBytes = textEnd - chunk.textBase;
        }
        chunk.offset = bytes;
        bytes += chunk.cells * sizeof(StoredCell) + chunk.textBytes;
        written.chunks.push_back(chunk);
    }
    // The first file no other thread is writing, or the first file when every one is.
    std::size_t f = 0;
    std::unique_lock<std::mutex> hold(files_[0].lock, std::try_to_lock);
    for (std::size_t k = 1; !hold.owns_lock() && k < kFiles; ++k) {
        hold = std::unique_lock<std::mutex>(files_[k].lock, std::try_to_lock);
        if (hold.owns_lock()) f = k;
    }
    if (!hold.owns_lock()) {
        f = 0;
        hold = std::unique_lock<std::mutex>(files_[0].lock);
    }
    File& file = files_[f];
    if (file.fd < 0) {
        file.fd = MakeFile(written.failure);
        if (file.fd < 0) {
            failed_ = true;
            return written;
        }
    }
    const std::uint64_t at = file.size;
    file.size += bytes;
    for (Chunk& chunk : written.chunks) {
        chunk.offset += at;
        chunk.file = static_cast<std::uint32_t>(f);
        const StoredCell* cells = chunk.cells > 0 ? batch.blocks_[rows[chunk.firstIndex].block].get() : nullptr;
        errno = 0;
        if (!WriteExactlyAt(file.fd, chunk.offset, cells, chunk.cells * sizeof(StoredCell)) ||
            !WriteExactlyAt(file.fd, chunk.offset + chunk.cells * sizeof(StoredCell),
                                      batch.texts_.data() + chunk.textBase, chunk.textBytes)) {
            written.failure = std::string("the rows could not be kept: ") + std::strerror(errno != 0 ? errno : ENOSPC);
            failed_ = true;
            break;
        }
    }
    return written;
}

void RowStream::Append(int firstRow, WrittenRows&& written) {
    if (!failure_.empty() || written.rows.empty()) return;
    if (firstRow_ >= 0 && firstRow != EndRow())
        throw LayerError("Streamed rows must follow each other: row " + std::to_string(firstRow + 1) + " after row " +
                         std::to_string(EndRow()) + ".");
    if (firstRow < 0 || static_cast<long long>(firstRow) + static_cast<long long>(written.rows.size()) > INT_MAX)
        throw LayerError("No row " + std::to_string(firstRow < 0 ? firstRow + 1 : INT_MAX) + ".");
    if (!written.failure.empty() || failed_) {
        Fail(written.failure.empty() ? std::string("the rows could not be kept") : written.failure);
        return;
    }
    if (firstRow_ < 0) firstRow_ = firstRow;
    const std::size_t base = info_.size();
    for (Chunk& chunk : written.chunks) {
        chunk.firstIndex += base;
        chunks_.push_back(chunk);
    }
    info_.insert(info_.end(), written.rows.begin(), written.rows.end());
}

std::size_t RowStream::ChunkOf(std::size_t index) const {
    const auto after = std::upper_bound(chunks_.begin(), chunks_.end(), index,
                                        [](std::size_t i, const Chunk& c) { return i < c.firstIndex; });
    return static_cast<std::size_t>(after - chunks_.begin()) - 1;
}

void RowStream::Load(std::size_t chunk, LoadedChunk& out) const {
    const Chunk& c = chunks_.at(chunk);
    LoadRows(c.firstIndex, chunk + 1 < chunks_.size() ? chunks_[chunk + 1].firstIndex : info_.size(), out);
}

std::size_t RowStream::LoadRows(std::size_t first, std::size_t end, LoadedChunk& out) const {
    const std::size_t chunk = ChunkOf(first);
    const Chunk& c = chunks_.at(chunk);
    end = std::min(end, chunk + 1 < chunks_.size() ? chunks_[chunk + 1].firstIndex : info_.size());
    std::size_t before = 0, count = 0;
    for (std::size_t i = c.firstIndex; i < first; ++i) before += info_[i].cells;
    out.firstIndex = first;
    out.starts.resize(end - first);
    for (std::size_t i = first; i < end; ++i) {
        out.starts[i - first] = static_cast<std::uint32_t>(count);
        count += info_[i].cells;
    }
    auto read = [&](void* into, std::size_t size, std::uint64_t offset) {
        if (size == 0) return;
        errno = 0;  // a read that ends early sets none
        if (!ReadExactlyAt(files_[c.file].fd, offset, into, size))
            throw LayerError(std::string("streamed rows could not be read back: ") +
                             (errno != 0 ? std::strerror(errno) : "the file is short"));
    };
    out.cells.resize(count);
    read(out.cells.data(), count * sizeof(StoredCell), c.offset + before * sizeof(StoredCell));
    // The rows' texts follow each other in the chunk's texts: only their span is read.
    // The span runs from the first text cell's text to the end of the last one's.
    const auto text = [](const StoredCell& cell) { return cell.Kind() == Cell::Text; };
    const auto firstText = std::find_if(out.cells.begin(), out.cells.end(), text);
    const auto lastText = std::find_if(out.cells.rbegin(), out.cells.rend(), text);
    const bool any = firstText != out.cells.end();
    const std::uint64_t low = any ? firstText->TextOffset() : 0;
    const std::uint64_t high = any ? std::uint64_t{lastText->TextOffset()} + lastText->TextLength() : 0;
    out.texts.resize(static_cast<std::size_t>(high - low));
    read(out.texts.data(), out.texts.size(), c.offset + c.cells * sizeof(StoredCell) + (low - c.textBase));
    for (StoredCell& cell : out.cells)
        if (cell.Kind() == Cell::Text) cell.SetText(cell.TextOffset() - static_cast<std::uint32_t>(low), cell.TextLength());
    return end;
}

bool RowStream::Find(std::size_t index, int column, StoredCell& cell, std::string& text) const {
    if (index >= info_.size()) return false;
    const std::size_t chunk = ChunkOf(index);
    if (chunk != foundChunk_) {
        foundChunk_ = static_cast<std::size_t>(-1);
        Load(chunk, found_);
        foundChunk_ = chunk;
    }
    const StoredCell* first = found_.cells.data() + found_.starts[index - found_.firstIndex];
    const StoredCell* last = first + info_[index].cells;
    const StoredCell* at = std::lower_bound(first, last, column, [](const StoredCell& c, int col) { return c.Column() < col; });
    if (at == last || at->Column() != column) return false;
    cell = *at;
    if (cell.Kind() == Cell::Text) text.assign(found_.texts, cell.TextOffset(), cell.TextLength());
    return true;
}

}  // namespace xlsx
