#include "platform/XlsxRowStream.h"

#include "platform/File.h"
#include "platform/UserFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace xlsx {

namespace {

// A packed cell begins with a byte: its kind (the two low bits), whether
// its key (column, kind and format) follows whole, else the cell is in the
// column after the row's cell before it with no format, and the form of
// what follows.
constexpr unsigned kWholeKey = 1u << 2;
constexpr unsigned kFormShift = 3;
// Forms: a number as its eight bytes, as a whole number in one byte or in
// four, or +0 (nothing follows).
enum NumberForm : unsigned { kRaw = 0, kByte = 1, kWord = 2, kZero = 3 };
// Forms: a text where the one before it in the chunk ended (its length in a
// byte or in four), or anywhere (its offset and length in four bytes each).
enum TextForm : unsigned { kNextShort = 0, kNextLong = 1, kAnywhere = 2 };

// The room a cell takes packed at most: the byte, a key, eight bytes.
constexpr std::size_t kPackedCellRoom = 1 + 4 + 8;

template <class T>
char* PutRaw(char* p, T v) {
    std::memcpy(p, &v, sizeof v);
    return p + sizeof v;
}

template <class T>
const char* GetRaw(const char* p, T& v) {
    std::memcpy(&v, p, sizeof v);
    return p + sizeof v;
}

// A row's cells packed at p; nextText: where the chunk's next text is
// expected (moved on past the row's texts). The row begins with that offset,
// so that a row is read back without those before it.
char* PackRow(char* p, const StoredCell* cell, std::size_t count, std::uint32_t& nextText) {
    p = PutRaw(p, nextText);
    int column = -1;
    for (const StoredCell* end = cell + count; cell != end; ++cell) {
        const auto kind = static_cast<unsigned>(cell->Kind());
        const std::uint32_t key = static_cast<std::uint32_t>(cell->Column()) | (kind << 14) |
                                  (static_cast<std::uint32_t>(cell->Format()) << 16);
        const bool implicit = cell->Column() == column + 1 && cell->Format() == 0;
        column = cell->Column();
        char* const tag = p++;
        if (!implicit) p = PutRaw(p, key);
        unsigned form = kRaw;
        if (kind == Cell::Text) {
            const std::uint32_t offset = cell->TextOffset(), length = cell->TextLength();
            if (offset != nextText) {
                form = kAnywhere;
                p = PutRaw(PutRaw(p, offset), length);
            } else if (length < 0xFF) {
                form = kNextShort;
                *p++ = static_cast<char>(length);
            } else {
                form = kNextLong;
                p = PutRaw(p, length);
            }
            nextText = offset + length;
        } else {
            const double v = cell->Number();
            const auto bits = std::bit_cast<std::uint64_t>(v);
            if (bits == 0) {
                form = kZero;
            } else if (kind == Cell::Number && v >= -2147483648.0 && v < 2147483648.0 &&
                       std::bit_cast<std::uint64_t>(static_cast<double>(static_cast<std::int32_t>(v))) == bits) {
                const auto n = static_cast<std::int32_t>(v);  // never -0: its bits are not those of 0
                if (n >= -128 && n < 128) {
                    form = kByte;
                    *p++ = static_cast<char>(static_cast<std::int8_t>(n));
                } else {
                    form = kWord;
                    p = PutRaw(p, n);
                }
            } else {
                p = PutRaw(p, bits);
            }
        }
        *tag = static_cast<char>(kind | (implicit ? 0u : kWholeKey) | (form << kFormShift));
    }
    return p;
}

// Unpacks count cells of a row packed at p into out; the end of the row.
const char* UnpackRow(const char* p, std::size_t count, StoredCell* out) {
    std::uint32_t nextText;
    p = GetRaw(p, nextText);
    int column = -1;
    for (StoredCell* end = out + count; out != end; ++out) {
        const auto tag = static_cast<unsigned char>(*p++);
        const unsigned kind = tag & 3u, form = tag >> kFormShift;
        std::uint32_t key;
        if (tag & kWholeKey) {
            p = GetRaw(p, key);
        } else {
            key = static_cast<std::uint32_t>(column + 1) | (kind << 14);
        }
        *out = StoredCell::Make(static_cast<int>(key & 0x3FFFu), static_cast<Cell::Kind>(kind), static_cast<int>(key >> 16));
        column = out->Column();
        if (kind == Cell::Text) {
            std::uint32_t offset = nextText, length;
            if (form == kAnywhere) {
                p = GetRaw(GetRaw(p, offset), length);
            } else if (form == kNextShort) {
                length = static_cast<unsigned char>(*p++);
            } else {
                p = GetRaw(p, length);
            }
            out->SetText(offset, length);
            nextText = offset + length;
            continue;
        }
        std::uint64_t bits = 0;
        if (form == kByte) {
            bits = std::bit_cast<std::uint64_t>(static_cast<double>(static_cast<std::int8_t>(*p++)));
        } else if (form == kWord) {
            std::int32_t n;
            p = GetRaw(p, n);
            bits = std::bit_cast<std::uint64_t>(static_cast<double>(n));
        } else if (form == kRaw) {
            p = GetRaw(p, bits);
        }
        out->SetNumber(std::bit_cast<double>(bits));
    }
    return p;
}

}  // namespace

void RowStreamFree::operator()(RowStream* stream) const { delete stream; }

RowStream::~RowStream() {
    for (File& file : files_)
        if (file.fd >= 0) ::close(file.fd);
}

int RowStream::MakeFile(std::string& why) {
    std::string path;
    const int fd = MakePrivateTempFile("quorvel-rows", &path);
    if (fd < 0) {
        why = "the rows could not be kept in " + TemporaryFolder() + ": " + std::strerror(errno);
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
    rowAt_ = {};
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
    // A chunk a block of the batch's: its rows' cells packed one after
    // another, their texts one after another in the batch's.
    const auto& rows = batch.rows_;
    written.rows.reserve(rows.size());
    written.rowAt.reserve(rows.size());
    // The packed cells of every chunk, one after another (each thread packs into room of its own).
    thread_local std::vector<char> packed;
    std::size_t used = 0;
    std::uint64_t bytes = 0;
    std::size_t r = 0;
    while (r < rows.size()) {
        const std::uint32_t block = rows[r].block;
        Chunk chunk;
        chunk.firstIndex = r;
        if (!batch.blocks_.empty()) {
            chunk.textBase = batch.blockTexts_[block];
            const std::size_t textEnd = block + 1 < batch.blockTexts_.size() ? batch.blockTexts_[block + 1]
                                                                              : batch.texts_.size();
            chunk.textBytes = textEnd - chunk.textBase;
        }
        const std::size_t chunkStart = used;
        std::uint32_t nextText = chunk.textBase;
        for (; r < rows.size() && (rows[r].block == block || batch.blocks_.empty()); ++r) {
            const RowBatch::Span& span = rows[r];
            if (span.count > 0) chunk.cells = span.offset + span.count;
            written.rows.push_back({static_cast<std::uint16_t>(span.count), span.first, span.last});
            written.rowAt.push_back(static_cast<std::uint32_t>(used - chunkStart));
            const std::size_t room = sizeof nextText + span.count * kPackedCellRoom;
            if (packed.size() < used + room) packed.resize(std::max(used + room, packed.size() * 2));
            const StoredCell* cells = span.count > 0 ? batch.blocks_[block].get() + span.offset : nullptr;
            used = static_cast<std::size_t>(PackRow(packed.data() + used, cells, span.count, nextText) - packed.data());
        }
        chunk.cellBytes = used - chunkStart;
        chunk.offset = bytes;
        bytes += chunk.cellBytes + chunk.textBytes;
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
    std::size_t from = 0;
    for (Chunk& chunk : written.chunks) {
        chunk.offset += at;
        chunk.file = static_cast<std::uint32_t>(f);
        errno = 0;
        if (!WriteExactlyAt(file.fd, chunk.offset, packed.data() + from, chunk.cellBytes) ||
            !WriteExactlyAt(file.fd, chunk.offset + chunk.cellBytes, batch.texts_.data() + chunk.textBase,
                            chunk.textBytes)) {
            written.failure = std::string("the rows could not be kept: ") + std::strerror(errno != 0 ? errno : ENOSPC);
            failed_ = true;
            break;
        }
        from += chunk.cellBytes;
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
    rowAt_.insert(rowAt_.end(), written.rowAt.begin(), written.rowAt.end());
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
    const std::size_t chunkEnd = chunk + 1 < chunks_.size() ? chunks_[chunk + 1].firstIndex : info_.size();
    std::size_t count = 0;
    end = std::min(end, chunkEnd);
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
    // The rows' packed cells, read whole and unpacked row by row.
    const std::uint64_t packedFrom = first < end ? rowAt_[first] : 0;
    const std::uint64_t packedEnd = first >= end ? 0 : end < chunkEnd ? rowAt_[end] : c.cellBytes;
    thread_local std::vector<char> packed;
    packed.resize(static_cast<std::size_t>(packedEnd - packedFrom));
    read(packed.data(), packed.size(), c.offset + packedFrom);
    out.cells.resize(count);
    const char* p = packed.data();
    for (std::size_t i = first; i < end; ++i) p = UnpackRow(p, info_[i].cells, out.cells.data() + out.starts[i - first]);
    if (p != packed.data() + packed.size()) throw LayerError("streamed rows could not be read back: the file is damaged");
    // The rows' texts follow each other in the chunk's texts: only their span is read.
    // The span runs from the first text cell's text to the end of the last one's.
    const auto text = [](const StoredCell& cell) { return cell.Kind() == Cell::Text; };
    const auto firstText = std::find_if(out.cells.begin(), out.cells.end(), text);
    const auto lastText = std::find_if(out.cells.rbegin(), out.cells.rend(), text);
    const bool any = firstText != out.cells.end();
    const std::uint64_t low = any ? firstText->TextOffset() : 0;
    const std::uint64_t high = any ? std::uint64_t{lastText->TextOffset()} + lastText->TextLength() : 0;
    out.texts.resize(static_cast<std::size_t>(high - low));
    read(out.texts.data(), out.texts.size(), c.offset + c.cellBytes + (low - c.textBase));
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
