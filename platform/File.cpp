#include "platform/File.h"
#include "platform/FileModes.h"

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
    : fp_(other.fp_), path_(std::move(other.path_)),
      lastWasWrite_(other.lastWasWrite_), lastWasRead_(other.lastWasRead_) {
    other.fp_ = nullptr;
}

CFile& CFile::operator=(CFile&& other) noexcept {
    if (this != &other) {
        Close();
        fp_ = other.fp_;
        path_ = std::move(other.path_);
        lastWasWrite_ = other.lastWasWrite_;
        lastWasRead_ = other.lastWasRead_;
        other.fp_ = nullptr;
    }
    return *this;
}

bool CFile::Open(const std::string& path, unsigned flags, std::string* error) {
    Close();
    const unsigned access = flags & 0x3;
    const bool create = (flags & modeCreate) != 0;
    const bool noTruncate = (flags & modeNoTruncate) != 0;
    const char* mode = "rb";
    if (access == modeRead && !create) {
        mode = "rb";
    } else if (create && !noTruncate) {
        mode = (access == modeReadWrite) ? "w+b" : "wb";
    } else if (create && noTruncate) {
        // Open existing for update, or create it when missing.
        struct stat st {};
        mode = (::stat(path.c_str(), &st) == 0) ? "r+b" : "w+b";
    } else {
        mode = "r+b";  // write or read-write on an existing file
    }
    fp_ = std::fopen(path.c_str(), mode);
    if (!fp_) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    path_ = path;
    lastWasWrite_ = lastWasRead_ = false;
    return true;
}

unsigned NewFileMode() {
    // The umask is read from the process's status rather than set and put
    // back, which would leave other threads' new files unmasked meanwhile.
    unsigned mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = static_cast<unsigned>(std::strtoul(line + 6, nullptr, 8)) & 0777;
                break;
            }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

std::FILE* OpenNewFileBeside(const std::string& target, std::string* tempPath, std::string* error) {
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = folder + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : static_cast<mode_t>(NewFileMode());
    ::fchmod(fd, mode);
    std::FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        if (error) *error = std::strerror(errno);
        ::close(fd);
        ::unlink(pattern.c_str());
        return nullptr;
    }
    if (tempPath) *tempPath = pattern;
    return file;
}

bool CFile::OpenNewBeside(const std::string& target, std::string* error) {
    Close();
    std::string temp;
    fp_ = OpenNewFileBeside(target, &temp, error);
    if (!fp_) return false;
    path_ = temp;
    lastWasWrite_ = lastWasRead_ = false;
    return true;
}

bool CFile::Close() {
    if (!fp_) return true;
    const bool ok = std::fclose(fp_) == 0;
    fp_ = nullptr;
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
    if (::fstat(::fileno(fp_), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

bool CFile::SetLength(std::uint64_t length) {
    if (!fp_ || std::fflush(fp_) != 0) return false;
    return ::ftruncate(::fileno(fp_), static_cast<off_t>(length)) == 0;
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

bool CFile::IsReadOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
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
