#pragma once

// The batch sequence file (*.kvb): a comment header, the report setting ("output ..."), the
// autorun setting and one sequence line per stand, every line ending in CR LF. Texts are
// Latin-1 bytes.
//
// The file is read as comma-delimited items, not line by line: an item ends at a comma or at
// the end of a line, a blank line gives one empty item, and blanks in front of an item are
// skipped. The report setting is item 11 and the autorun setting item 12 (lines 12 and 13 of
// the header the program writes); a comma or a blank line above them moves them away from
// their places, and a setting that is not at its place is not recognised. The sequences
// start behind the first item "sequences:" (at the first item when there is none).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvr {

// The list holds at most this many sequences.
inline constexpr std::size_t kMaxSequences = 1025;

struct BatchItem {
    std::string text;
    int line = 0;            // the line the item stands on, from 1
    std::size_t offset = 0;  // where its text starts in the file
};

std::vector<BatchItem> ReadBatchItems(std::string_view bytes);

// A line among the sequences that the list cannot show: a comment, a damaged sequence, one
// with a wood type other than S and H, one behind the last the list can hold. A save writes it
// back as it stands, at its place among the sequences, so that no line of the user's is lost.
struct LeftOutLine {
    int line = 0;            // where the file held it, from 1
    std::string text;        // its bytes, without the line end
    std::size_t before = 0;  // how many listed sequences stand above it
    // Why it cannot be read, a clause such as "its wood type "X" is neither S nor H"; empty
    // for a line left out only because the list was full.
    std::string reason;
};

// The whole file as the program writes it: the header with `outputLine` as its line 12,
// "autorun false", the `headerNotes`, the field head, "sequences:" and one line per entry of
// `sequences`, with each left-out line in front of the sequence it stood in front of (behind
// the last one when its place is at or behind the end of the list). The notes stand behind
// the two settings, so that none of them moves a setting from its place.
std::string BatchFileText(std::string_view outputLine, const std::vector<std::string>& sequences,
                          const std::vector<LeftOutLine>& leftOut = {},
                          const std::vector<std::string>& headerNotes = {});

// The report path that "output default" stands for: the batch file's path with the extension
// of its file name (the text from the last point of the file name, when it has one) replaced
// by ".html" or ".txt". Points in folder names do not count.
std::string DefaultReportPath(std::string_view batchPath, bool html);

// The output line a save writes: "output default txt" or "output default html" when the
// report path is exactly the default one of the batch file, "output " and the path otherwise.
std::string BatchOutputLine(std::string_view batchPath, std::string_view reportPath);

// What the report setting of a file means for the panel, given the batch file's path.
struct ReportSetting {
    std::string path;
    std::optional<bool> html;  // nothing: the HTML box keeps its state
    bool derived = false;      // the path is made from the batch file's path (a "default")
};

struct BatchFileContents {
    // Behind "output" (any letter case), blanks around it removed; nothing when item 11 is no
    // output setting.
    std::optional<std::string> output;
    bool autorun = false;
    // The sequences as the list stores them: a line without a label (or with a blank or an
    // empty one) gets a single blank as its label; with its plot label and its list text.
    std::vector<std::string> sequences;
    std::vector<std::string> plotLabels;
    std::vector<std::string> listTexts;
    // The first line among the sequences that is neither blank nor sequences only (a line
    // that a comma cuts into items is a sequence only when every item is one); 0 when there
    // is none. With why it cannot be read, a clause such as "its wood type "X" is neither S
    // nor H", and how many such lines there are.
    int firstUnreadableLine = 0;
    std::string firstUnreadableReason;
    int unreadableLines = 0;
    // The line each sequence stands on, from 1.
    std::vector<int> sequenceLines;
    // More than kMaxSequences sequences: the lines behind the limit were left out.
    bool tooManySequences = false;
    // Every line left out of the list, unreadable or behind the limit, in file order.
    std::vector<LeftOutLine> leftOut;
    // The lines above "sequences:" other than the header every save writes, its two settings
    // and blank lines (comments the user added, say, and copies of header lines beyond those
    // the header holds), as the file holds them.
    std::vector<std::string> headerNotes;
};

BatchFileContents ReadBatchFile(std::string_view bytes);

// The report setting of an "output" value: "default", "default txt" and "default html" (exact
// case) name the default report path of `batchPath`; any other value is the report path.
ReportSetting ReportSettingOf(std::string_view output, std::string_view batchPath);

// The line that appending a stand adds: an empty label, TAB, the wood type, TAB, the record's
// text, CR LF; preceded by CR LF when the file so far does not end with a line end, so that
// two sequences are never glued together.
std::string AppendedSequenceBytes(std::string_view existingFile, std::string_view woodType,
                                  std::string_view recordText);

}  // namespace kvr
