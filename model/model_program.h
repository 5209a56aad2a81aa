#pragma once

// The frame both growth models run in (SWKVR and HWKVR): it reads "_PATHINF.TMP" from the
// working directory, opens the input and output files, reads the input one record at a time
// and hands each record to the model, writes the console progress lines and returns the exit
// status. A model supplies only what it does with one record.
//
// How to use it (a model's main.cpp):
//
//     void SimulateStand(const kvr::ModelRecord& asRead, kvr::ModelRun& run) {
//         kvr::ModelRecord stand = asRead;       // a working copy the model may change
//         ... run.ConsoleLine("ERROR... ") for a problem worth reporting ...
//         std::vector<kvr::YieldRowValues> rows = ...;   // SAGE ... CSMAI per stored period
//         run.WriteYieldTable(stand.RECID, ytbh, rows.data(), rows.size());
//     }
//     int main() { return kvr::RunModelProgram("HWKVR", SimulateStand); }
//
// Every call of the callback should write exactly one table, so KVR finds one table per input
// line. The frame writes the RECID console line after the callback returns. Nulls in a record
// take the previous record's values as read, never the values a model derived from them.
//
// Console lines: " Path file opened", the two paths (255 characters each), " Input file
// opened", " Output file opened", per record the model's lines and the RECID, then " Input
// file closed.", " Output file closed.", " Program is complete." Exit status 0 after a complete
// run; after a fatal error a diagnostic naming the file (and record) on the error stream, the
// output cut after the tables written so far, and one of the non-zero statuses below.

#include "model_record.h"
#include "yield_row.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace kvr {

class ModelOutputFile;

inline constexpr int kExitComplete = 0;
inline constexpr int kExitNoPathsFile = 2;    // missing or short "_PATHINF.TMP"
inline constexpr int kExitCannotOpen = 3;     // "_PATHINF.TMP", the input or the output file
                                              // cannot be opened, or is not a plain file
inline constexpr int kExitBadRecord = 4;      // an input value cannot be read
inline constexpr int kExitCannotWrite = 5;    // the output file cannot be written

// Console lines in the models' free form: one leading blank, then the text.
class ModelConsole {
public:
    explicit ModelConsole(std::FILE* stream) : stream_(stream) {}
    void Line(std::string_view text);
    void Line(std::int32_t value);

private:
    std::FILE* stream_;
};

// What a model sees of the run while it simulates one record.
class ModelRun {
public:
    ModelRun(ModelConsole& console, ModelOutputFile& output) : console_(console), output_(output) {}

    void ConsoleLine(std::string_view text) { console_.Line(text); }

    // Appends one table: the YTBH line and `count` rows, each starting with `recid`.
    void WriteYieldTable(std::int32_t recid, float ytbh, const YieldRowValues* rows,
                         std::size_t count);

    // Refuses the stand (model_range.h): its console line, then the table of a stand that
    // was not simulated, so that every input line keeps its table: years to breast height 0
    // and one row of `firstAge` whose other values are all 0.
    void RefuseStand(std::int32_t recid, const ModelRefusal& refusal, float firstAge);

    bool Failed() const { return !writeError_.empty(); }
    const std::string& WriteError() const { return writeError_; }

private:
    ModelConsole& console_;
    ModelOutputFile& output_;
    std::string writeError_;
};

using SimulateRecord = std::function<void(const ModelRecord& asRead, ModelRun& run)>;

struct ModelProgramStreams {
    std::FILE* console = stdout;
    std::FILE* errors = stderr;
};

// Runs the whole program in the working directory; returns the exit status.
int RunModelProgram(std::string_view programName, const SimulateRecord& simulate,
                    ModelProgramStreams streams = {});

// One line of the paths file as the models take it: a trailing CR dropped, cut after 255
// characters, trailing blanks dropped.
std::string PathsFileLine(std::string_view line);

}  // namespace kvr
