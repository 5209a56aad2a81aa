// A library preloaded (LD_PRELOAD) into the programs of the tests that share a program folder:
// it slows every step of taking and giving back the folder's locks, so that a fault that
// lets a second program in between two steps shows at once instead of once in a blue moon.
// Before each flock or close of a descriptor open on a folder or on a file whose name ends in
// the lock file's name it sleeps KVR_LOCK_TAKE_GAP_MS milliseconds, and before an unlink or
// rename of such a name by a program that has no such file open (one that has just given its
// lock back) KVR_LOCK_RELEASE_GAP_MS milliseconds (each 300 when not set).
//
// With KVR_LOCK_REFUSE_ERRNO set to an error number, every flock of such a descriptor fails
// with it instead, as on a file system that cannot lock.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <thread>

namespace {

constexpr const char kLockName[] = "_MODELRUN.LCK";

bool NamesLock(const char* path) {
    if (!path) return false;
    const std::size_t length = std::strlen(path);
    const std::size_t name = sizeof kLockName - 1;
    return length >= name && std::strcmp(path + length - name, kLockName) == 0;
}

bool OpenOnLock(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const int saved = errno;
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    errno = saved;
    if (n <= 0) return false;
    target[n] = '\0';
    return NamesLock(target);
}

// Whether `fd` is open on a folder or on a lock file: on what the folder's lock is taken.
bool LockTarget(int fd) {
    struct stat opened {};
    const int saved = errno;
    const bool folder = ::fstat(fd, &opened) == 0 && S_ISDIR(opened.st_mode);
    errno = saved;
    return folder || OpenOnLock(fd);
}

// Whether this program has a lock file open.
bool HoldsLockOpen() {
    for (int fd = 0; fd < 1024; ++fd) {
        if (OpenOnLock(fd)) return true;
    }
    return false;
}

void Gap(const char* variable) {
    const int saved = errno;
    const char* text = std::getenv(variable);
    const long ms = text ? std::atol(text) : 300;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    errno = saved;
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int unlink(const char* path) {
    static auto next = Next<int (*)(const char*)>("unlink");
    if (NamesLock(path) && !HoldsLockOpen()) Gap("KVR_LOCK_RELEASE_GAP_MS");
    return next(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    static auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    if (NamesLock(path) && !HoldsLockOpen()) Gap("KVR_LOCK_RELEASE_GAP_MS");
    return next(dirfd, path, flags);
}

int rename(const char* from, const char* to) {
    static auto next = Next<int (*)(const char*, const char*)>("rename");
    if ((NamesLock(from) || NamesLock(to)) && !HoldsLockOpen()) Gap("KVR_LOCK_RELEASE_GAP_MS");
    return next(from, to);
}

int flock(int fd, int operation) {
    static auto next = Next<int (*)(int, int)>("flock");
    if (!LockTarget(fd)) return next(fd, operation);
    if (const char* refused = std::getenv("KVR_LOCK_REFUSE_ERRNO")) {
        errno = std::atoi(refused);
        return -1;
    }
    Gap("KVR_LOCK_TAKE_GAP_MS");
    return next(fd, operation);
}

int close(int fd) {
    static auto next = Next<int (*)(int)>("close");
    if (LockTarget(fd)) Gap("KVR_LOCK_TAKE_GAP_MS");
    return next(fd);
}

}  // extern "C"
