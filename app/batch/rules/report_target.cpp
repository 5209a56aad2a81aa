#include "report_target.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "html_report_head.h"
#include "report_lines.h"

namespace kvr {
namespace {

namespace fs = std::filesystem;

// A report head is one short line: more than this without a line end is no report. The end
// of an HTML report is read from as many bytes at the end of the file.
constexpr std::size_t kLongestHead = 4096;
constexpr std::size_t kEndBytes = 512;

std::string FirstLineOf(std::string_view text) {
    std::string line(text.substr(0, text.find('\n')));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The last lines of a text, the empty ones at its end left out, the last line last.
std::vector<std::string> LastLinesOf(std::string_view text, std::size_t count) {
    std::vector<std::string> lines;
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    while (lines.size() < count && end > 0) {
        const std::size_t newline = text.rfind('\n', end - 1);
        const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (newline == std::string_view::npos) break;
        end = newline;
    }
    return lines;
}

bool IsSameFile(const fs::path& a, const std::string& b) {
    if (b.empty()) return false;
    std::error_code error;
    return fs::equivalent(a, fs::path(b), error) && !error;
}

std::string ReadBytes(std::ifstream& file, std::size_t count) {
    std::string bytes(count, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

}  // namespace

bool IsBatchReport(std::string_view firstBytes, std::string_view lastBytes) {
    const std::string firstLine = FirstLineOf(firstBytes);
    if (firstLine == BatchTextHeadLine()) return true;
    if (firstLine != FirstLineOf(BatchGetHTMLHeader(false))) return false;
    // "</TABLE><br>" or "<BODY>", an empty line, "</BODY>", "</HTML>": the batch report's end.
    const std::vector<std::string> last = LastLinesOf(lastBytes, 4);
    return last.size() == 4 && last[0] == "</HTML>" && last[1] == "</BODY>" && last[2].empty() &&
           (last[3] == "</TABLE><br>" || last[3] == "<BODY>");
}

ReportTarget ReportTargetOf(const std::string& reportPath, const std::vector<std::string>& batchFiles) {
    const fs::path report(reportPath);
    std::error_code error;
    if (!fs::exists(report, error)) return ReportTarget::NewFile;
    for (const std::string& batchFile : batchFiles) {
        if (IsSameFile(report, batchFile)) return ReportTarget::BatchFile;
    }
    if (!fs::is_regular_file(report, error)) return ReportTarget::NewFile;
    std::ifstream file(report, std::ios::binary);
    if (!file) return ReportTarget::OtherFile;  // there, but unreadable: the user decides
    const std::string head = ReadBytes(file, kLongestHead);
    if (head.empty()) return ReportTarget::NewFile;  // nothing in it that could be lost
    std::string tail = head;
    if (head.size() == kLongestHead) {
        file.clear();
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        file.seekg(std::max<std::streamoff>(0, size - static_cast<std::streamoff>(kEndBytes)));
        tail = ReadBytes(file, kEndBytes);
    }
    return IsBatchReport(head, tail) ? ReportTarget::BatchReport : ReportTarget::OtherFile;
}

bool IsControlCharacter(unsigned int code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

bool HoldsControlCharacter(std::string_view latin1) {
    for (const char c : latin1) {
        if (IsControlCharacter(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

}  // namespace kvr
