#include "report_target.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "html_report_head.h"
#include "report_lines.h"

namespace kvr {
namespace {

namespace fs = std::filesystem;

// A report head is one short line: more than this without a line end is no report.
constexpr std::size_t kLongestHead = 4096;

std::string FirstLineOf(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool IsSameFile(const fs::path& a, const std::string& b) {
    if (b.empty()) return false;
    std::error_code error;
    return fs::equivalent(a, fs::path(b), error) && !error;
}

}  // namespace

bool IsBatchReportHead(std::string_view firstLine) {
    return firstLine == BatchTextHeadLine() || firstLine == FirstLineOf(BatchGetHTMLHeader(false));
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
    std::string head(kLongestHead, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    if (head.empty()) return ReportTarget::NewFile;  // nothing in it that could be lost
    return IsBatchReportHead(FirstLineOf(head)) ? ReportTarget::BatchReport : ReportTarget::OtherFile;
}

bool IsControlCharacter(unsigned int code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

bool HoldsControlCharacter(std::string_view latin1) {
    for (const char c : latin1) {
        if (IsControlCharacter(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

}  // namespace kvr
