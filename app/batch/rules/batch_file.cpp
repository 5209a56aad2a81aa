#include "batch_file.h"

#include <algorithm>

#include "batch_paths.h"
#include "sequence_line.h"
#include "sequence_list_text.h"

namespace kvr {
namespace {

constexpr std::string_view kRule = "####################################################";

constexpr std::string_view kHeadLines[] = {
    kRule,
    "# New Batch file created...",
    "# A comment can be added using # ",
    "# Optional Params: ",
    "#       output FILENAME  (can use 'default' or 'default txt' or 'default html')",
    "#       autorun True     (defaults to false)",
    "# Required:",
    "#       Sequence String  (at least one)",
    "# S: Softwood",
    "# H: Hardwood",
    kRule,
};

constexpr std::string_view kFieldsLine = "# Fields appear in the following order:";
constexpr std::string_view kSequencesBeginLine = "############## Sequence Begins Here ################";

constexpr std::size_t kOutputItem = 11;
constexpr std::size_t kAutorunItem = 12;

void WriteLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool IsWoodType(std::string_view field) { return IsSoftwoodType(field) || IsHardwoodType(field); }

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

bool IsOutputSetting(std::string_view item) { return LowerCase(item.substr(0, 6)) == "output"; }
bool IsAutorunSetting(std::string_view item) { return LowerCase(item.substr(0, 7)) == "autorun"; }

// How often the header that every save writes (the settings aside) holds `line`.
std::size_t ProgramHeadCount(std::string_view line) {
    std::size_t count = 0;
    for (std::string_view head : kHeadLines)
        if (line == head) ++count;
    if (line == kFieldsLine || line == SequenceFieldHead() || line == kSequencesBeginLine) ++count;
    return count;
}

// The lines of the file as the item reader counts them: a line ends at CR LF, LF or CR.
std::vector<std::string_view> FileLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// What one item among the sequences is: a sequence as the list stores it, or why it is none.
struct ItemReading {
    std::string sequence;
    std::string label = " ";
    std::string listText;
    std::string problem;  // empty for a sequence
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Why a line with no wood type where one belongs is no sequence. A line of a sequence's
// length names the field that would hold its wood type: the second when the line has room
// for a label, the first otherwise.
std::string WoodTypeProblem(const std::vector<std::string_view>& fields) {
    if (fields.size() == 1) return "it holds no fields separated by TABs";
    if (fields.size() + 1 < kSequenceFieldCount) return "it has no wood type (S or H) in its first two fields";
    const bool labelled =
        fields.size() > kSequenceFieldCount || (fields.size() == kSequenceFieldCount && !fields.back().empty());
    const std::string_view woodType = fields[labelled ? 1 : 0];
    if (woodType.empty()) return "its wood type (S or H) is missing";
    return "its wood type " + Quoted(woodType) + " is neither S nor H";
}

ItemReading ReadSequenceItem(const std::string& text) {
    ItemReading reading;
    const std::vector<std::string_view> fields = SplitSequenceFields(text);
    // A wood type in field 1 marks a label in field 0, even a label that reads as a wood
    // type ("S"): field 1 of a line without a label holds the units, "Y" or "N".
    if (fields.size() > 1 && IsWoodType(fields[1])) {
        // The reader drops the blank of a blank label: such a line is stored as the
        // program writes an unlabelled one, so that saving gives back the same bytes.
        reading.sequence = fields[0].empty() ? " " + text : text;
        if (!fields[0].empty()) reading.label = std::string(fields[0]);
    } else if (IsWoodType(fields[0])) {
        reading.sequence = " \t" + text;
    } else {
        reading.problem = WoodTypeProblem(fields);
        return reading;
    }
    if (std::optional<std::string> listText = FormatSequenceForList(reading.sequence)) {
        reading.listText = std::move(*listText);
    } else {
        std::vector<std::string_view> stored = SplitSequenceFields(reading.sequence);
        if (stored.size() > 1 && stored.back().empty()) stored.pop_back();
        reading.problem = "it has " + std::to_string(stored.size()) + " of the " +
                          std::to_string(kSequenceFieldCount) + " fields of a sequence";
    }
    return reading;
}

}  // namespace

std::vector<BatchItem> ReadBatchItems(std::string_view bytes) {
    std::vector<BatchItem> items;
    std::size_t pos = 0;
    int line = 1;
    while (pos < bytes.size()) {
        while (pos < bytes.size() && bytes[pos] == ' ') ++pos;
        const std::size_t start = pos;
        while (pos < bytes.size() && bytes[pos] != ',' && bytes[pos] != '\r' && bytes[pos] != '\n') ++pos;
        items.push_back({std::string(bytes.substr(start, pos - start)), line, start});
        if (pos >= bytes.size()) break;
        if (bytes[pos] == ',') {
            ++pos;
            // A comma that closes a line (or the file) leaves one more, empty item there.
            if (pos >= bytes.size()) items.push_back({std::string(), line, pos});
            continue;
        }
        if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
        ++pos;
        ++line;
    }
    return items;
}

std::string BatchFileText(std::string_view outputLine, const std::vector<std::string>& sequences,
                          const std::vector<LeftOutLine>& leftOut, const std::vector<std::string>& headerNotes) {
    std::string text;
    for (std::string_view line : kHeadLines) WriteLine(text, line);
    WriteLine(text, outputLine);
    WriteLine(text, "autorun false");
    for (const std::string& note : headerNotes) WriteLine(text, note);
    WriteLine(text, kFieldsLine);
    WriteLine(text, SequenceFieldHead());
    WriteLine(text, kSequencesBeginLine);
    WriteLine(text, "sequences:");
    std::size_t next = 0;
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        while (next < leftOut.size() && leftOut[next].before <= i) WriteLine(text, leftOut[next++].text);
        WriteLine(text, sequences[i]);
    }
    while (next < leftOut.size()) WriteLine(text, leftOut[next++].text);
    return text;
}

std::string DefaultReportPath(std::string_view batchPath, bool html) {
    return WithReportExtension(batchPath, html);
}

std::string BatchOutputLine(std::string_view batchPath, std::string_view reportPath) {
    if (reportPath == DefaultReportPath(batchPath, false)) return "output default txt";
    if (reportPath == DefaultReportPath(batchPath, true)) return "output default html";
    return "output " + std::string(reportPath);
}

ReportSetting ReportSettingOf(std::string_view output, std::string_view batchPath) {
    if (output == "default" || output == "default txt") return {DefaultReportPath(batchPath, false), false, true};
    if (output == "default html") return {DefaultReportPath(batchPath, true), true, true};
    return {std::string(output), std::nullopt, false};
}

BatchFileContents ReadBatchFile(std::string_view bytes) {
    const std::vector<BatchItem> items = ReadBatchItems(bytes);
    BatchFileContents contents;

    if (items.size() > kOutputItem) {
        const std::string& item = items[kOutputItem].text;
        if (IsOutputSetting(item)) contents.output = TrimBlanks(std::string_view(item).substr(6));
    }
    if (items.size() > kAutorunItem) {
        const std::string& item = items[kAutorunItem].text;
        contents.autorun =
            IsAutorunSetting(item) && item.size() >= 4 && LowerCase(item.substr(item.size() - 4)) == "true";
    }

    std::size_t first = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].text == "sequences:") {
            first = i + 1;
            break;
        }
    }

    const std::vector<std::string_view> lines = FileLines(bytes);
    // The lines above "sequences:" that the header a save writes does not hold: the user's
    // own comments, say. A setting line is the save's own, wherever it stood: the save writes
    // both settings at their places. A header line the save writes is its own only as often
    // as the save writes it: a copy the user added (a rule of "#" around a note, say) is one of
    // the user's lines.
    if (first > 0) {
        const std::size_t sequencesLine = static_cast<std::size_t>(items[first - 1].line);
        std::vector<std::string_view> headSeen;
        for (std::size_t n = 1; n < sequencesLine && n <= lines.size(); ++n) {
            const std::string_view line = lines[n - 1];
            const std::string_view start = line.substr(std::min(line.find_first_not_of(' '), line.size()));
            if (IsBlank(line) || IsOutputSetting(start) || IsAutorunSetting(start)) continue;
            const std::size_t written = ProgramHeadCount(line);
            if (written > 0 && static_cast<std::size_t>(std::count(headSeen.begin(), headSeen.end(), line)) < written) {
                headSeen.push_back(line);
                continue;
            }
            contents.headerNotes.emplace_back(line);
        }
    }

    // The sequences are read line by line: a line is listed when every item on it is a
    // sequence, and otherwise left out whole, so that a save can give it back as it was.
    for (std::size_t i = first; i < items.size();) {
        const int lineNumber = items[i].line;
        std::size_t end = i;
        while (end < items.size() && items[end].line == lineNumber) ++end;

        std::vector<ItemReading> readings;
        std::string problem;
        for (std::size_t k = i; k < end; ++k) {
            if (IsBlank(items[k].text)) continue;
            readings.push_back(ReadSequenceItem(items[k].text));
            if (problem.empty()) problem = readings.back().problem;
        }
        if (!problem.empty() && end - i > 1) problem = "it holds a comma, which cuts a sequence short";

        if (!readings.empty()) {
            const bool full = contents.sequences.size() + readings.size() > kMaxSequences;
            if (problem.empty() && !full) {
                for (ItemReading& reading : readings) {
                    contents.sequences.push_back(std::move(reading.sequence));
                    contents.plotLabels.push_back(std::move(reading.label));
                    contents.listTexts.push_back(std::move(reading.listText));
                    contents.sequenceLines.push_back(lineNumber);
                }
            } else {
                if (!problem.empty()) {
                    if (contents.firstUnreadableLine == 0) {
                        contents.firstUnreadableLine = lineNumber;
                        contents.firstUnreadableReason = problem;
                    }
                    ++contents.unreadableLines;
                } else {
                    contents.tooManySequences = true;
                }
                // The line as the file holds it; on the line of "sequences:", what follows it.
                const std::size_t lineIndex = static_cast<std::size_t>(lineNumber - 1);
                const std::string_view line = lineIndex < lines.size() ? lines[lineIndex] : std::string_view();
                const bool wholeLine = i == 0 || items[i - 1].line != lineNumber;
                const std::size_t lineStart = static_cast<std::size_t>(line.data() - bytes.data());
                contents.leftOut.push_back(
                    {lineNumber, std::string(wholeLine ? line : line.substr(items[i].offset - lineStart)),
                     contents.sequences.size(), problem});
            }
        }
        i = end;
    }
    return contents;
}

std::string AppendedSequenceBytes(std::string_view existingFile, std::string_view woodType,
                                  std::string_view recordText) {
    std::string bytes;
    if (!existingFile.empty() && existingFile.back() != '\n' && existingFile.back() != '\r') bytes += "\r\n";
    bytes += '\t';
    bytes += woodType;
    bytes += '\t';
    bytes += recordText;
    bytes += "\r\n";
    return bytes;
}

}  // namespace kvr
