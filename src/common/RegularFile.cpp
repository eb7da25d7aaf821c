// SPDX-License-Identifier: Apache-2.0

#include "common/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor when it leaves scope, so each early return below releases it. A negative
// value from a failed open is never closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Turns an errno value into a Failed result carrying the system's message in the local encoding.
RegularFileRead failed(int error) {
    RegularFileRead result;
    result.status = RegularFileRead::Status::Failed;
    result.reason = QString::fromLocal8Bit(std::strerror(error));
    return result;
}

} // namespace

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        // Only a missing file counts as Missing; any other open error, such as a refused
        // permission, is Failed.
        if (error == ENOENT) {
            RegularFileRead result;
            result.status = RegularFileRead::Status::Missing;
            return result;
        }
        return failed(error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return failed(errno);
    RegularFileRead result;
    // Directories, FIFOs and devices are refused here, before any read.
    if (!S_ISREG(info.st_mode)) {
        result.status = RegularFileRead::Status::NotRegular;
        return result;
    }
    // One byte past the limit tells whether the file holds more. The size is
    // only a hint: the file may grow while it is read.
    const qint64 wanted = maxBytes + 1;
    // Sizes the buffer so the stated size plus one byte, and with it end of file, fits in one
    // read. It takes 4096 at least for files that report size 0, and never more than wanted. With
    // maxBytes 1000 and st_size 100 it is min(1001, 4096) = 1001.
    result.bytes.resize(std::min<qint64>(wanted, std::max<qint64>(info.st_size + 1, 4096)));
    qint64 got = 0;
    while (got < wanted) {
        // When the buffer is full it doubles, capped at wanted, so a growing file is still read.
        if (got == result.bytes.size())
            result.bytes.resize(std::min<qint64>(wanted, got * 2));
        const ssize_t n = ::read(fd.get(), result.bytes.data() + got,
                                 static_cast<size_t>(result.bytes.size() - got));
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(errno);
        if (n == 0)
            break;
        got += n;
    }
    // With maxBytes 10 and a 15-byte file, 11 bytes are read, cut is set and 10 bytes are kept.
    result.cut = got > maxBytes;
    result.bytes.resize(result.cut ? maxBytes : got);
    result.status = RegularFileRead::Status::Read;
    return result;
}
