#pragma once

// The lock on a program folder that a program holds while it runs a model there. It is the
// operating system's lock (flock) on the program folder itself, taken on the folder opened
// once for the hold and kept open until it ends: the folder holds the models, so it cannot be
// removed or replaced while they run, and the system frees the lock when the program ends,
// however it ends, so no lock is ever stale and none is ever taken over. The holder also locks
// the lock file "_MODELRUN.LCK" in the folder, which keeps programs of other machines out where
// a network file system shares file locks but not folder locks; removing or replacing that
// file lets no second program in, since the folder stays locked. The holder's name and process
// number are written into the file for people who look, and nothing reads them. A lock file
// of another user that can only be read still serves, since a read serves for flock.
//
// The lock name is opened without following a link and without waiting, and must be a plain
// file: a folder, a pipe, a device or a link of that name is reported, naming the folder and
// what is wrong, instead of a run that waits for ever or runs without the lock. A folder
// whose file system cannot lock is reported too: no two programs could be kept apart there.
//
// Whether another program holds the folder is asked by trying, without waiting, a shared lock
// of the same locks and giving it back at once; a holder that takes its lock in that instant
// is told that the folder is held, and tries again.

#include <string>
#include <string_view>

namespace kvr {

// The lock file in the program folder that a program holds while it runs a model there.
inline constexpr const char* kModelRunLockName = "_MODELRUN.LCK";

// What a program holds while the folder is its own: the open folder and the open lock file
// (-1 where the folder takes no lock file).
struct HeldFolder {
    int folder = -1;
    int file = -1;
};

struct FolderLockAttempt {
    enum class Outcome {
        Held,           // the folder is this program's until `UnlockFolder(held)`
        HeldElsewhere,  // another program holds it
        Refused,        // the folder cannot be locked: `problem` says why
    };
    Outcome outcome = Outcome::Refused;
    HeldFolder held;      // Held
    std::string problem;  // Refused
};

// Tries once, without waiting, to take the lock of `folder` for the program `programName`.
// A folder where no lock file can be made (it cannot be written, or its disk is full) is held
// without one: no exchange file can be written there either, and the run reports that.
FolderLockAttempt LockFolder(const std::string& folder, std::string_view programName);

// Gives back a lock that `LockFolder` took.
void UnlockFolder(HeldFolder& held);

// Whether another program holds the lock of `folder` now. Makes nothing and changes nothing;
// a lock name that is not a usable file is held by no one.
bool FolderLockedElsewhere(const std::string& folder);

}  // namespace kvr
