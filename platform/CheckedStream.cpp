#include "platform/CheckedStream.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

struct CheckedStream::Device {
    int fd = -1;
    int error = 0;

    void Fail(int cause) {
        if (error == 0) error = cause != 0 ? cause : EIO;
    }
};

namespace {

using Device = CheckedStream::Device;

// The stream's own transfers. A short count tells the stream that the write
// failed; it never retries, so the first cause is kept here.
ssize_t WriteBytes(void* cookie, const char* bytes, size_t count) {
    auto* device = static_cast<Device*>(cookie);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(device->fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            device->Fail(n < 0 ? errno : EIO);
            break;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

int SeekTo(void* cookie, off64_t* offset, int whence) {
    auto* device = static_cast<Device*>(cookie);
    const off64_t at = ::lseek64(device->fd, *offset, whence);
    if (at < 0) {
        device->Fail(errno);
        return -1;
    }
    *offset = at;
    return 0;
}

int CloseDevice(void* cookie) {
    auto* device = static_cast<Device*>(cookie);
    const int fd = device->fd;
    device->fd = -1;
    if (fd >= 0 && ::close(fd) != 0) {
        device->Fail(errno);
        return EOF;
    }
    return 0;
}

}  // namespace

CheckedStream::CheckedStream() : device_(std::make_unique<Device>()) {}

CheckedStream::~CheckedStream() { Close(); }

bool CheckedStream::Create(const std::string& path) {
    Close();
    device_ = std::make_unique<Device>();
    path_ = path;
    device_->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (device_->fd < 0) {
        device_->Fail(errno);
        return false;
    }
    const cookie_io_functions_t io{nullptr, WriteBytes, SeekTo, CloseDevice};
    stream_ = ::fopencookie(device_.get(), "w", io);
    if (!stream_) {
        device_->Fail(errno);
        CloseDevice(device_.get());
        return false;
    }
    return true;
}

bool CheckedStream::Close() {
    if (stream_) {
        // A failed flush or close has left its cause in the device.
        if (std::fclose(stream_) != 0) device_->Fail(EIO);
        stream_ = nullptr;
    }
    return device_->error == 0;
}

int CheckedStream::Error() const { return device_->error; }
