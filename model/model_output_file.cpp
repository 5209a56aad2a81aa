/*
 * Writes a model's output tables to a file through a buffer that is written out once it reaches 1
 * MiB. Open creates the file when needed but keeps its contents. The first TableAppended truncates
 * the file to zero, and Flush writes the whole buffer. Close flushes, then truncates to the count
 * of bytes written, so the tail of a longer older file is dropped.
 */
#include "model_output_file.h"

#include "plain_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kvr {
namespace {

constexpr std::size_t kFlushSize = std::size_t{1} << 20;

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

ModelOutputFile::~ModelOutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool ModelOutputFile::Open(const std::string& path, std::string& error) {
    path_ = path;
    // Reserves the flush size plus 64 KiB, so the buffer can pass the flush size by that much
    // before it must grow.
    buffer_.reserve(kFlushSize + (std::size_t{1} << 16));
    std::string why;
    if (OpenPlainFile(path, O_WRONLY | O_CREAT, 0666, fd_, why) != PlainFileOpen::Opened) {
        error = "cannot open " + path + ": " + why;
        return false;
    }
    return true;
}

bool ModelOutputFile::TableAppended(std::string& error) {
    if (!anyTable_) {
        // Cut at once, so that an interrupted run never leaves an older run's tail behind.
        anyTable_ = true;
        if (::ftruncate(fd_, 0) != 0) {
            error = SystemError("cannot empty", path_);
            return false;
        }
    }
    // Writes only once the buffer holds 1 MiB or more; 900 KiB, for example, stays buffered.
    return buffer_.size() < kFlushSize || Flush(error);
}

bool ModelOutputFile::Flush(std::string& error) {
    const char* data = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0) {
            // A write interrupted by a signal is retried rather than reported.
            if (errno == EINTR) continue;
            error = SystemError("cannot write", path_);
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
        written_ += n;
    }
    buffer_.clear();
    return true;
}

bool ModelOutputFile::Close(std::string& error) {
    if (fd_ < 0) return true;
    bool ok = Flush(error);
    // Needs anyTable_: written_ counts this run's bytes from offset 0, and those match the file
    // only after the first table has emptied it.
    if (ok && anyTable_ && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0) {
        error = SystemError("cannot cut", path_);
        ok = false;
    }
    if (::close(fd_) != 0 && ok) {
        error = SystemError("cannot close", path_);
        ok = false;
    }
    fd_ = -1;
    return ok;
}

}  // namespace kvr
