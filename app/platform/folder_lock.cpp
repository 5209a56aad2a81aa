#include "folder_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kvr {
namespace {

std::string LockPath(const std::string& folder) { return folder + "/" + kModelRunLockName; }

std::string Problem(const std::string& folder, const std::string& what) {
    return "the lock file \"" + std::string(kModelRunLockName) + "\" in the program folder \"" + folder +
           "\" " + what + ". Remove it, or ask whoever runs the program there to, and try again.";
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a named pipe, not a file";
    if (S_ISLNK(mode)) return "is a symbolic link, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a plain file";
}

// Why the lock name cannot be opened, as a user can act on it.
std::string OpenProblem(const std::string& folder, const std::string& path, int error) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) return Problem(folder, KindOf(entry.st_mode));
    return Problem(folder, std::string("cannot be opened (") + std::strerror(error) + ")");
}

int OpenLockName(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

struct flock WholeFile(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    return range;
}

// Whether the system's lock table lists a flock on the file `opened`. A program that holds
// the flock without the record lock (an older KVR, or a lock taken by hand with flock(1)) is
// seen so. Where the table names the file otherwise (some layered file systems), the record
// lock alone tells.
bool FlockListed(const struct stat& opened) {
    std::FILE* table = std::fopen("/proc/locks", "re");
    if (!table) return false;
    bool listed = false;
    char line[512];
    while (!listed && std::fgets(line, sizeof line, table)) {
        char kind[16] = {};
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long inode = 0;
        // "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a waiting lock reads "1: -> FLOCK ...".
        if (std::sscanf(line, "%*d: %15s %*s %*s %*d %x:%x:%lu", kind, &major, &minor, &inode) == 4 &&
            std::strcmp(kind, "FLOCK") == 0) {
            listed = inode == opened.st_ino && major == ::major(opened.st_dev) && minor == ::minor(opened.st_dev);
        }
    }
    std::fclose(table);
    return listed;
}

}  // namespace

FolderLockAttempt LockFolder(const std::string& folder, std::string_view programName) {
    const std::string path = LockPath(folder);
    FolderLockAttempt attempt;
    // A lock file replaced by hand between opening and locking is opened again; the program
    // never removes or replaces it itself.
    for (int tries = 0; tries < 5; ++tries) {
        bool writable = true;
        int fd = OpenLockName(path, O_RDWR | O_CREAT);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            writable = false;
            fd = OpenLockName(path, O_RDONLY);
            // Neither there nor makeable: the folder cannot be written, so neither can the
            // exchange files, and the run reports that.
            if (fd < 0 && errno == ENOENT) {
                attempt.outcome = FolderLockAttempt::Outcome::NotWritable;
                return attempt;
            }
        }
        if (fd < 0 && (errno == ENOSPC || errno == EDQUOT)) {
            // No room for the lock file, nor for any exchange file: the run reports it.
            attempt.outcome = FolderLockAttempt::Outcome::NotWritable;
            return attempt;
        }
        if (fd < 0) {
            attempt.problem = OpenProblem(folder, path, errno);
            return attempt;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            attempt.problem = Problem(folder, KindOf(opened.st_mode));
            ::close(fd);
            return attempt;
        }
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                attempt.outcome = FolderLockAttempt::Outcome::HeldElsewhere;
            } else {
                attempt.problem = Problem(folder, std::string("cannot be locked (") + std::strerror(error) + ")");
            }
            return attempt;
        }
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || !SameFile(named, opened)) {
            ::close(fd);
            continue;
        }
        // For looks from other programs (see FolderLockedElsewhere); the flock alone decides.
        struct flock shared = WholeFile(F_RDLCK);
        (void)::fcntl(fd, F_OFD_SETLK, &shared);
        if (writable) {
            const std::string holder = std::string(programName) + " " + std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, holder.data(), holder.size(), 0);
        }
        attempt.outcome = FolderLockAttempt::Outcome::Held;
        attempt.fd = fd;
        return attempt;
    }
    attempt.problem = Problem(folder, "keeps being replaced");
    return attempt;
}

void UnlockFolder(int fd) {
    if (fd < 0) return;
    // Emptied while still held, so that it never names a program that no longer holds it.
    (void)!::ftruncate(fd, 0);
    ::close(fd);
}

bool FolderLockedElsewhere(const std::string& folder) {
    const int fd = OpenLockName(LockPath(folder), O_RDONLY);
    if (fd < 0) return false;
    struct stat opened {};
    struct flock probe = WholeFile(F_WRLCK);
    const bool locked = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                        ((::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) || FlockListed(opened));
    ::close(fd);
    return locked;
}

}  // namespace kvr
