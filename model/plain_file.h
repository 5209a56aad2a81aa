#pragma once

// How the models open their files: only plain files, and never waiting. A named pipe, a
// device or a folder given as the paths file, the input file or the output file would leave a
// model waiting for ever for a writer or a reader, or reading what is no table; it is
// refused at once, and the message says which file is wrong.

#include <string>

namespace kvr {

enum class PlainFileOpen { Opened, Missing, Failed };

// Opens `path` with the open(2) `flags` (and `mode` when it may be made). On Opened, `fd` is
// a plain file in blocking mode again; otherwise `why` says what is wrong with it.
PlainFileOpen OpenPlainFile(const std::string& path, int flags, int mode, int& fd, std::string& why);

}  // namespace kvr
