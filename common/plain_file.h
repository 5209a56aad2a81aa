#pragma once

// How the models and KVR open the files they exchange: only plain files, and never waiting. A
// named pipe, a device or a folder at the name of the paths file, an input file or an output
// file would leave a program waiting for ever for a writer or a reader, or reading what is no
// table; it is refused at once, and the message says which file is wrong.

#include <sys/types.h>

#include <string>

namespace kvr {

enum class PlainFileOpen { Opened, Missing, Failed };

// Opens `path` with the open(2) `flags` (and `mode` when it may be made). On Opened, `fd` is
// a plain file in blocking mode again; otherwise `why` says what is wrong with it.
PlainFileOpen OpenPlainFile(const std::string& path, int flags, int mode, int& fd, std::string& why);

// Reads the whole plain file at `path` into `bytes`; false with `why` when it is missing, is
// not a plain file or cannot be read.
bool ReadPlainFile(const std::string& path, std::string& bytes, std::string& why);

// What a file of the type in `mode` (of stat(2)) is, as in "is a named pipe, not a file".
std::string NotPlainFileText(mode_t mode);

}  // namespace kvr
