#include "batch_file.h"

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

}  // namespace

std::vector<BatchItem> ReadBatchItems(std::string_view bytes) {
    std::vector<BatchItem> items;
    std::size_t pos = 0;
    int line = 1;
    while (pos < bytes.size()) {
        while (pos < bytes.size() && bytes[pos] == ' ') ++pos;
        const std::size_t start = pos;
        while (pos < bytes.size() && bytes[pos] != ',' && bytes[pos] != '\r' && bytes[pos] != '\n') ++pos;
        items.push_back({std::string(bytes.substr(start, pos - start)), line});
        if (pos >= bytes.size()) break;
        if (bytes[pos] == ',') {
            ++pos;
            // A comma that closes a line (or the file) leaves one more, empty item there.
            if (pos >= bytes.size()) items.push_back({std::string(), line});
            continue;
        }
        if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
        ++pos;
        ++line;
    }
    return items;
}

std::string BatchFileText(std::string_view outputLine, const std::vector<std::string>& sequences) {
    std::string text;
    for (std::string_view line : kHeadLines) WriteLine(text, line);
    WriteLine(text, outputLine);
    WriteLine(text, "autorun false");
    WriteLine(text, "# Fields appear in the following order:");
    WriteLine(text, SequenceFieldHead());
    WriteLine(text, "############## Sequence Begins Here ################");
    WriteLine(text, "sequences:");
    for (const std::string& sequence : sequences) WriteLine(text, sequence);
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
        if (LowerCase(item).starts_with("output")) contents.output = TrimBlanks(std::string_view(item).substr(6));
    }
    if (items.size() > kAutorunItem) {
        const std::string& item = items[kAutorunItem].text;
        contents.autorun = LowerCase(item).starts_with("autorun") && item.size() >= 4 &&
                           LowerCase(item.substr(item.size() - 4)) == "true";
    }

    std::size_t first = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].text == "sequences:") {
            first = i + 1;
            break;
        }
    }

    for (std::size_t i = first; i < items.size(); ++i) {
        const BatchItem& item = items[i];
        if (item.text.empty()) continue;
        const std::vector<std::string_view> fields = SplitSequenceFields(item.text);
        std::string sequence;
        std::string label = " ";
        // A wood type in field 1 marks a label in field 0, even a label that reads as a wood
        // type ("S"): field 1 of a line without a label holds the units, "Y" or "N".
        if (fields.size() > 1 && IsWoodType(fields[1])) {
            // The reader drops the blank of a blank label: such a line is stored as the
            // program writes an unlabelled one, so that saving gives back the same bytes.
            sequence = fields[0].empty() ? " " + item.text : item.text;
            if (!fields[0].empty()) label = fields[0];
        } else if (IsWoodType(fields[0])) {
            sequence = " \t" + item.text;
        } else if (fields.size() > 1) {
            continue;  // TABs, but no wood type where one belongs: not meant as a sequence
        }
        std::optional<std::string> listText;
        if (!sequence.empty()) listText = FormatSequenceForList(sequence);
        if (!listText) {
            if (contents.firstUnreadableLine == 0) contents.firstUnreadableLine = item.line;
            ++contents.unreadableLines;
            continue;
        }
        if (contents.sequences.size() == kMaxSequences) {
            contents.tooManySequences = true;
            break;
        }
        contents.sequences.push_back(std::move(sequence));
        contents.plotLabels.push_back(std::move(label));
        contents.listTexts.push_back(std::move(*listText));
        contents.sequenceLines.push_back(item.line);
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
