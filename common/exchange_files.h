#pragma once

// The files through which KVR and the growth models talk, all in the program folder.
// Paths are byte strings (the file system's own encoding). Text files end their lines in
// CR LF; the run script, being a shell script, in LF.

#include <cstddef>
#include <string>
#include <string_view>

namespace kvr {

inline constexpr std::string_view kPathsFileName = "_PATHINF.TMP";
inline constexpr std::string_view kRunScriptName = "_RunTMP.bat";
inline constexpr std::string_view kSingleInputName = "_INPUT.TMP";
inline constexpr std::string_view kSingleOutputName = "_OUTPUT.TMP";
inline constexpr std::string_view kSoftInputName = "_SOFT.TMP";
inline constexpr std::string_view kSoftOutputName = "_SOFTOUT.TMP";
inline constexpr std::string_view kHardInputName = "_HARD.TMP";
inline constexpr std::string_view kHardOutputName = "_HARDOUT.TMP";
inline constexpr std::string_view kSoftwoodModelName = "SWKVR";
inline constexpr std::string_view kHardwoodModelName = "HWKVR";

// The models read each path as a fixed text of this many characters.
inline constexpr std::size_t kMaxExchangePathBytes = 255;

// Whether a path holds a line break or another control character (bytes 0 to 31 and 127).
// The paths file gives each path its own line, so such a path would reach the model cut in
// two: no such path may be written there.
bool HasControlCharacter(std::string_view path);

// folder + "/" + name.
std::string ExchangePath(std::string_view programFolder, std::string_view fileName);

// The paths file: the input path and the output path, each on its own CR LF line.
std::string PathsFileText(std::string_view inputPath, std::string_view outputPath);

// The run script: a POSIX shell script that makes the program folder the working directory
// and the command search path, starts the model and passes on its exit status. The folder is
// single-quoted, so no folder name can change what the script does.
std::string RunScriptText(std::string_view programFolder, std::string_view modelName);

// `text` as one single-quoted shell word.
std::string ShellQuote(std::string_view text);

}  // namespace kvr
