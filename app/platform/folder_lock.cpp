#include "folder_lock.h"

#include "plain_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvr {
namespace {

std::string LockPath(const std::string& folder) { return folder + "/" + kModelRunLockName; }

std::string Problem(const std::string& folder, const std::string& what) {
    return "the lock file \"" + std::string(kModelRunLockName) + "\" in the program folder \"" + folder +
           "\" " + what + ". Remove it, or ask whoever runs the program there to, and try again.";
}

// The lock cannot be had where the folder is: removing a file would not help.
std::string FolderProblem(const std::string& folder, int error) {
    if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) {
        return "the program folder \"" + folder + "\" is on a file system that cannot lock files (" +
               std::strerror(error) +
               "), so KVR cannot keep two programs there from running models at once. Copy the "
               "programs to a folder on a local disk and start KVR from there.";
    }
    return "the program folder \"" + folder + "\" cannot be locked (" + std::strerror(error) + ").";
}

// Why the lock name cannot be opened, as a user can act on it.
std::string OpenProblem(const std::string& folder, const std::string& path, int error) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
        return Problem(folder, NotPlainFileText(entry.st_mode));
    }
    return Problem(folder, std::string("cannot be opened (") + std::strerror(error) + ")");
}

int OpenLockName(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int OpenFolder(const std::string& folder) {
    int fd;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// flock without waiting; errno tells why not.
bool Flock(int fd, int operation) {
    int locked;
    do {
        locked = ::flock(fd, operation | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked == 0;
}

void Close(int& fd) {
    if (fd >= 0) ::close(std::exchange(fd, -1));
}

// Whether a lock that conflicts with a shared one is held on `fd` now. The shared lock that
// tells goes with the descriptor.
bool LockedElsewhere(int fd) { return fd >= 0 && !Flock(fd, LOCK_SH) && errno == EWOULDBLOCK; }

// Opens the lock file for a hold: made when missing, read-only when it cannot be written.
// -1 without `problem` where no lock file can be had (the folder cannot be written or its
// disk is full), -1 with `problem` where the name is not a usable file.
int OpenLockFile(const std::string& folder, bool& writable, std::string& problem) {
    const std::string path = LockPath(folder);
    writable = true;
    int fd = OpenLockName(path, O_RDWR | O_CREAT);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        writable = false;
        fd = OpenLockName(path, O_RDONLY);
        if (fd < 0 && errno == ENOENT) return -1;
    }
    if (fd < 0 && (errno == ENOSPC || errno == EDQUOT)) return -1;
    if (fd < 0) {
        problem = OpenProblem(folder, path, errno);
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        problem = Problem(folder, NotPlainFileText(opened.st_mode));
        Close(fd);
    }
    return fd;
}

// A lock of the folder that could not be taken with `error`: another program holds it, or
// the folder cannot have it. Whatever the attempt opened is closed.
void NotTaken(FolderLockAttempt& attempt, const std::string& folder, int error) {
    Close(attempt.held.file);
    Close(attempt.held.folder);
    if (error == EWOULDBLOCK) {
        attempt.outcome = FolderLockAttempt::Outcome::HeldElsewhere;
    } else {
        attempt.problem = FolderProblem(folder, error);
    }
}

}  // namespace

FolderLockAttempt LockFolder(const std::string& folder, std::string_view programName) {
    FolderLockAttempt attempt;
    HeldFolder& held = attempt.held;
    held.folder = OpenFolder(folder);
    if (held.folder < 0) {
        attempt.problem = "the program folder \"" + folder + "\" cannot be opened (" + std::strerror(errno) + ").";
        return attempt;
    }
    if (!Flock(held.folder, LOCK_EX)) {
        NotTaken(attempt, folder, errno);
        return attempt;
    }
    bool writable = true;
    held.file = OpenLockFile(folder, writable, attempt.problem);
    if (!attempt.problem.empty()) {
        Close(held.folder);
        return attempt;
    }
    if (held.file >= 0 && !Flock(held.file, LOCK_EX)) {
        NotTaken(attempt, folder, errno);  // the file's text is its holder's, who keeps it
        return attempt;
    }
    if (held.file >= 0 && writable) {
        const std::string holder = std::string(programName) + " " + std::to_string(::getpid()) + "\n";
        if (::ftruncate(held.file, 0) == 0) (void)!::pwrite(held.file, holder.data(), holder.size(), 0);
    }
    attempt.outcome = FolderLockAttempt::Outcome::Held;
    return attempt;
}

void UnlockFolder(HeldFolder& held) {
    // Emptied while still held, so that it never names a program that no longer holds it.
    if (held.file >= 0) (void)!::ftruncate(held.file, 0);
    Close(held.file);
    Close(held.folder);
}

bool FolderLockedElsewhere(const std::string& folder) {
    int fd = OpenFolder(folder);
    bool locked = LockedElsewhere(fd);
    Close(fd);
    if (locked) return true;
    fd = OpenLockName(LockPath(folder), O_RDONLY);
    struct stat opened {};
    locked = fd >= 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && LockedElsewhere(fd);
    Close(fd);
    return locked;
}

}  // namespace kvr
