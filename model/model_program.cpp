/*
 * Drives one model run. It reads the paths file whole and takes its first two lines as the input
 * and output paths. It then reads the input file whole and hands each parsed record to the model
 * callback through a ModelRun, which appends tables to the output buffer. Console progress lines
 * mark each step. Every fatal exit after the output opens closes it first, so the tables written
 * so far stay and the rest of the old file is cut.
 */
#include "model_program.h"

#include "exchange_files.h"
#include "model_output_file.h"
#include "plain_file.h"
#include "record_reader.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kvr {
namespace {

constexpr std::string_view kPathsFile = kPathsFileName;

enum class FileRead { Ok, Missing, Failed };

// Reads in 64 KiB blocks until read returns 0. Missing and Failed come from OpenPlainFile, with
// why set by it, or by strerror on a read error.
FileRead ReadWholeFile(const std::string& path, std::string& text, std::string& why) {
    int fd = -1;
    switch (OpenPlainFile(path, O_RDONLY, 0, fd, why)) {
        case PlainFileOpen::Opened:
            break;
        case PlainFileOpen::Missing:
            return FileRead::Missing;
        case PlainFileOpen::Failed:
            return FileRead::Failed;
    }
    text.clear();
    char block[65536];
    while (true) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            return FileRead::Failed;
        }
        text.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return FileRead::Ok;
}

// Splits off the next line (without its LF); false at the end of the text.
bool NextLine(std::string_view& text, std::string_view& line) {
    if (text.empty()) return false;
    const std::size_t end = text.find('\n');
    line = text.substr(0, end);
    // With no LF left, the remainder is the last line. A final LF leaves the text empty, so no
    // extra empty line follows it.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return true;
}

std::string Padded(const std::string& path) {
    std::string text = path;
    // Blank-pads, or cuts, to the path width for the console echo.
    text.resize(kMaxExchangePathBytes, ' ');
    return text;
}

}  // namespace

void ModelConsole::Line(std::string_view text) {
    std::fputc(' ', stream_);
    std::fwrite(text.data(), 1, text.size(), stream_);
    std::fputc('\n', stream_);
}

void ModelConsole::Line(std::int32_t value) { Line(std::to_string(value)); }

void ModelRun::WriteYieldTable(std::int32_t recid, float ytbh, const YieldRowValues* rows,
                               std::size_t count) {
    std::string& out = output_.Buffer();
    AppendYtbhLine(out, ytbh);
    for (std::size_t i = 0; i < count; ++i) AppendYieldRow(out, recid, rows[i]);
    std::string error;
    // Only the first write error is kept, so the message names the first cause; it also makes
    // Failed() true for the record loop.
    if (!output_.TableAppended(error) && writeError_.empty()) writeError_ = error;
}

void ModelRun::RefuseStand(std::int32_t recid, const ModelRefusal& refusal, float firstAge) {
    ConsoleLine(RefusalConsoleLine(refusal));
    // Value-initialised, so every column except kSage is zero.
    YieldRowValues row{};
    row[kSage] = firstAge;
    WriteYieldTable(recid, 0.0f, &row, 1);
}

std::string PathsFileLine(std::string_view line) {
    // For example, "in.dat  \r" becomes "in.dat", and a line of only blanks becomes empty.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxExchangePathBytes) line = line.substr(0, kMaxExchangePathBytes);
    const std::size_t last = line.find_last_not_of(' ');
    return std::string(last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1));
}

int RunModelProgram(std::string_view programName, const SimulateRecord& simulate,
                    ModelProgramStreams streams) {
    ModelConsole console(streams.console);
    const std::string name(programName);
    // Flushes the console first, so progress lines come out before the diagnostic when both
    // streams share a terminal.
    auto fatal = [&](int status, const std::string& message) {
        std::fflush(streams.console);
        std::fprintf(streams.errors, "%s: %s\n", name.c_str(), message.c_str());
        std::fflush(streams.errors);
        return status;
    };

    std::string pathsText;
    std::string why;
    const std::string pathsFile(kPathsFile);
    switch (ReadWholeFile(pathsFile, pathsText, why)) {
        case FileRead::Ok:
            break;
        case FileRead::Missing:
            return fatal(kExitNoPathsFile, "cannot read " + pathsFile + ": no such file");
        case FileRead::Failed:
            return fatal(kExitCannotOpen, "cannot open " + pathsFile + ": " + why);
    }
    console.Line("Path file opened");
    std::string_view rest(pathsText);
    std::string_view line;
    // The paths file needs two lines; a file with fewer gets the same status as a missing one.
    if (!NextLine(rest, line)) return fatal(kExitNoPathsFile, "end of file in " + pathsFile);
    const std::string inputPath = PathsFileLine(line);
    console.Line(Padded(inputPath));
    if (!NextLine(rest, line)) return fatal(kExitNoPathsFile, "end of file in " + pathsFile);
    const std::string outputPath = PathsFileLine(line);
    console.Line(Padded(outputPath));

    // A missing input file is a run without stands.
    std::string inputText;
    // Missing input leaves inputText empty, so the reader returns EndOfInput at once and the
    // existing output file is left as found.
    if (ReadWholeFile(inputPath, inputText, why) == FileRead::Failed) {
        return fatal(kExitCannotOpen, "cannot open " + inputPath + ": " + why);
    }
    console.Line("Input file opened");
    ModelOutputFile output;
    std::string error;
    if (!output.Open(outputPath, error)) return fatal(kExitCannotOpen, error);
    console.Line("Output file opened");

    ModelRecordReader reader(std::move(inputText));
    ModelRun run(console, output);
    while (true) {
        const ModelRecordReader::Result result = reader.Next();
        if (result == ModelRecordReader::Result::EndOfInput) break;
        if (result == ModelRecordReader::Result::BadValue) {
            std::string closeError;
            // Close keeps the tables written so far; its own error is dropped because the read
            // error is the one reported.
            output.Close(closeError);
            return fatal(kExitBadRecord, "cannot read " + inputPath + ", " + reader.Error());
        }
        // The callback gets the reader's values, which the reader keeps for the null fields of the
        // next record.
        simulate(reader.Values(), run);
        if (run.Failed()) {
            std::string closeError;
            output.Close(closeError);
            return fatal(kExitCannotWrite, run.WriteError());
        }
        // The RECID line follows the model's own lines for the record.
        console.Line(reader.Values().RECID);
    }
    console.Line("Input file closed.");
    if (!output.Close(error)) return fatal(kExitCannotWrite, error);
    console.Line("Output file closed.");
    console.Line("Program is complete.");
    std::fflush(streams.console);
    return kExitComplete;
}

}  // namespace kvr
