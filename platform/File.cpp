#include "platform/File.h"
#include "platform/UserFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

CFile::~CFile() { Close(); }

CFile::CFile(CFile&& other) noexcept
    : fp_(other.fp_), fd_(other.fd_), owned_(other.owned_), path_(std::move(other.path_)),
      lastWasWrite_(other.lastWasWrite_), lastWasRead_(other.lastWasRead_) {
    other.fp_ = nullptr;
    other.fd_ = -1;
}

CFile& CFile::operator=(CFile&& other) noexcept {
    if (this != &other) {
        Close();
        fp_ = other.fp_;
        fd_ = other.fd_;
        owned_ = other.owned_;
        path_ = std::move(other.path_);
        lastWasWrite_ = other.lastWasWrite_;
        lastWasRead_ = other.lastWasRead_;
        other.fp_ = nullptr;
        other.fd_ = -1;
    }
    return *this;
}

bool CFile::Open(const std::string& path, unsigned flags, std::string* error) {
    Close();
    const unsigned access = flags & 0x3;
    const bool create = (flags & modeCreate) != 0;
    const bool noTruncate = (flags & modeNoTruncate) != 0;
    const bool writing = access != modeRead || create;
    if (writing) {
        // A file opened for writing meets the rule every writer meets: a link
        // or a file the user may not write is refused.
        const UserFileResult check = CheckUserFileTarget(path);
        if (!check.Ok()) {
            if (error) *error = check.Why();
            errno = check.error != 0 ? check.error : EACCES;
            return false;
        }
    }
    int fd = -1;
    const char* mode = "rb";
    if (!writing) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } else {
        int how = access == modeReadWrite ? O_RDWR : (create && !noTruncate ? O_WRONLY : O_RDWR);
        if (create) how |= O_CREAT;
        if (create && !noTruncate) how |= O_TRUNC;
        fd = ::open(path.c_str(), how | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(0666));
        mode = (how & O_ACCMODE) == O_WRONLY ? "wb" : (create && !noTruncate ? "w+b" : "r+b");
    }
    fp_ = fd >= 0 ? ::fdopen(fd, mode) : nullptr;
    if (!fp_) {
        const int cause = errno;
        if (fd >= 0) ::close(fd);
        if (error) *error = std::strerror(cause);
        errno = cause;
        return false;
    }
    fd_ = fd;
    owned_ = true;
    path_ = path;
    lastWasWrite_ = lastWasRead_ = false;
    return true;
}

bool CFile::Attach(UserFile& file) {
    Close();
    if (!file.IsOpen() || file.Stream() == nullptr) return false;
    fp_ = file.Stream();
    fd_ = file.Descriptor();
    owned_ = false;
    path_ = file.WorkingPath();
    lastWasWrite_ = lastWasRead_ = false;
    return true;
}

bool CFile::Close() {
    if (!fp_) return true;
    const bool ok = owned_ ? std::fclose(fp_) == 0 : std::fflush(fp_) == 0 && std::ferror(fp_) == 0;
    fp_ = nullptr;
    fd_ = -1;
    owned_ = true;
    return ok;
}

// C streams need a positioning call between a write and a read on one handle.
void CFile::SwitchDirection(bool toWrite) {
    if ((toWrite && lastWasRead_) || (!toWrite && lastWasWrite_)) std::fseek(fp_, 0, SEEK_CUR);
    lastWasWrite_ = toWrite;
    lastWasRead_ = !toWrite;
}

std::size_t CFile::Read(void* buffer, std::size_t count) {
    if (!fp_ || count == 0) return 0;
    SwitchDirection(false);
    return std::fread(buffer, 1, count, fp_);
}

bool CFile::Write(const void* buffer, std::size_t count) {
    if (!fp_) return false;
    if (count == 0) return true;
    SwitchDirection(true);
    return std::fwrite(buffer, 1, count, fp_) == count;
}

bool CFile::Seek(std::int64_t offset, SeekPosition from) {
    if (!fp_) return false;
    lastWasWrite_ = lastWasRead_ = false;
    if (from == begin && offset < 0) return false;
    return ::fseeko(fp_, static_cast<off_t>(offset), static_cast<int>(from)) == 0;
}

std::uint64_t CFile::GetPosition() const {
    if (!fp_) return 0;
    const off_t p = ::ftello(fp_);
    return p < 0 ? 0 : static_cast<std::uint64_t>(p);
}

std::uint64_t CFile::GetLength() const {
    if (!fp_) return 0;
    std::fflush(fp_);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

bool CFile::SetLength(std::uint64_t length) {
    if (!fp_ || std::fflush(fp_) != 0) return false;
    return ::ftruncate(fd_, static_cast<off_t>(length)) == 0;
}

bool CFile::Flush() { return fp_ && std::fflush(fp_) == 0; }

bool CFile::HasError() const { return fp_ && std::ferror(fp_) != 0; }

bool CFile::Remove(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool CFile::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool CFile::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

namespace {

// Moves size bytes at offset with transfer (pread or pwrite) until all are
// moved; false when a call fails or moves nothing.
template <class Transfer>
bool WholeAt(int fd, std::uint64_t offset, std::size_t size, Transfer transfer) {
    if (fd < 0 || offset > static_cast<std::uint64_t>(INT64_MAX) - size) return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = transfer(done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool ReadExactlyAt(int fd, std::uint64_t offset, void* into, std::size_t size) {
    char* at = static_cast<char*>(into);
    return WholeAt(fd, offset, size, [&](std::size_t done, off_t where) {
        return ::pread(fd, at + done, size - done, where);
    });
}

bool WriteExactlyAt(int fd, std::uint64_t offset, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    return WholeAt(fd, offset, size, [&](std::size_t done, off_t where) {
        return ::pwrite(fd, at + done, size - done, where);
    });
}
