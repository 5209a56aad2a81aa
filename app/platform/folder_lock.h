#pragma once

// The lock on a program folder that a program holds while it runs a model there. It is the
// operating system's lock (flock) on the lock file "_MODELRUN.LCK", opened once for the hold
// and kept open until it ends: the system frees it when the program ends, however it ends, so
// no lock is ever stale and none is ever taken over. The file itself is never removed; the
// holder's name and process number are written into it for people who look, and nothing
// reads them. A lock file of another user that can only be read still serves, since a read
// serves for flock. Whether another program holds the folder can be asked without taking the
// lock: holders also keep a shared record lock on the file, which a look can test.
//
// The lock name is opened without following a link and without waiting, and must be a plain
// file: a folder, a pipe, a device or a link of that name is reported, naming the folder and
// what is wrong, instead of a run that waits for ever or runs without the lock.

#include <string>
#include <string_view>

namespace kvr {

// The lock file in the program folder that a program holds while it runs a model there.
inline constexpr const char* kModelRunLockName = "_MODELRUN.LCK";

struct FolderLockAttempt {
    enum class Outcome {
        Held,           // the folder is this program's until `UnlockFolder(fd)`
        HeldElsewhere,  // another program holds it
        NotWritable,    // no lock file, and none can be made: no model can run in the folder
        Refused,        // the lock name is not a usable file: `problem` says why
    };
    Outcome outcome = Outcome::Refused;
    int fd = -1;          // Held (and NotWritable: -1)
    std::string problem;  // Refused
};

// Tries once, without waiting, to take the lock of `folder` for the program `programName`.
FolderLockAttempt LockFolder(const std::string& folder, std::string_view programName);

// Gives back a lock that `LockFolder` took.
void UnlockFolder(int fd);

// Whether another program holds the lock of `folder` now. Takes nothing, makes nothing and
// changes nothing; a lock name that is not a usable file is held by no one.
bool FolderLockedElsewhere(const std::string& folder);

}  // namespace kvr
