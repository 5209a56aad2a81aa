/*
 * Opens files only when they are regular files, and never blocks while opening them. The open adds
 * O_NONBLOCK so that a named pipe or a device cannot stall it, then fstat checks what was really
 * opened, and only then is blocking mode restored for later reads and writes. ReadPlainFile opens
 * through OpenPlainFile and reads the whole file in 64 KiB blocks. Refusal messages come from
 * NotPlainFileText with "it " in front.
 */
#include "plain_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvr {
namespace {

// Gives messages such as "it is a folder, not a file".
std::string NotPlain(mode_t mode) { return "it " + NotPlainFileText(mode); }

}  // namespace

std::string NotPlainFileText(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a named pipe, not a file";
    if (S_ISLNK(mode)) return "is a symbolic link, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    // Any type not tested above, such as the mode 0 left by a failed fstat, gets this general
    // text.
    return "is not a plain file";
}

PlainFileOpen OpenPlainFile(const std::string& path, int flags, int mode, int& fd, std::string& why) {
    do {
        // O_NONBLOCK keeps the open of a pipe or device from waiting for its other end, and
        // O_CLOEXEC keeps the descriptor out of child processes; an interrupted open is retried.
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved because strerror and stat may change errno; it is put back at the end so the
        // caller sees the open's own error.
        const int error = errno;
        if (error == ENOENT) {
            why = std::strerror(error);
            return PlainFileOpen::Missing;
        }
        // A pipe without a reader cannot be opened for writing without waiting (ENXIO).
        struct stat entry {};
        // If the name exists and is not a regular file, the message names its type; otherwise it
        // is the system's text for the open's error.
        why = ::stat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode) ? NotPlain(entry.st_mode)
                                                                           : std::strerror(error);
        errno = error;
        return PlainFileOpen::Failed;
    }
    struct stat opened {};
    // Checks the opened descriptor, not the name; on fstat failure `opened` stays zeroed and the
    // text reads "it is not a plain file".
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        why = NotPlain(opened.st_mode);
        ::close(fd);
        fd = -1;
        return PlainFileOpen::Failed;
    }
    const int status = ::fcntl(fd, F_GETFL);
    // Clears only O_NONBLOCK and keeps the other status flags.
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        why = std::strerror(errno);
        ::close(fd);
        fd = -1;
        return PlainFileOpen::Failed;
    }
    // The caller owns `fd` and must close it.
    return PlainFileOpen::Opened;
}

bool ReadPlainFile(const std::string& path, std::string& bytes, std::string& why) {
    int fd = -1;
    if (OpenPlainFile(path, O_RDONLY, 0, fd, why) != PlainFileOpen::Opened) return false;
    // Cleared only after a successful open, so a failed open leaves `bytes` as it was, while a
    // failed read keeps what was read so far.
    bytes.clear();
    char block[1 << 16];
    while (true) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        // A read of zero bytes is the end of the file.
        if (got == 0) break;
        bytes.append(block, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

}  // namespace kvr
