#pragma once

// Where a batch run may write its report. The report never goes over the batch file that is
// run (whatever way the path names it: "./x", a symbolic or a hard link), and it replaces an
// existing file without asking only when that file is an earlier batch report: a text report
// whose first line is the batch head (two TABs and the parameter labels; a single-run text
// report starts with the labels), or an HTML report that starts with the document head and
// ends as only a batch report ends, with an empty line in front of "</BODY>". A single-run
// HTML report starts with the same head, but its table is closed by "</TABLE>" on the line in
// front of "</BODY>"; a batch report closes each output file's tables with "</TABLE><br>"
// and an empty line, or has no table at all. A report path holding
// a control character (a line break, a TAB, ...) is refused as well: the batch file keeps the
// path on one line of its own, and reading it back would cut it there. Paths are the file
// system's bytes.

#include <string>
#include <string_view>
#include <vector>

namespace kvr {

enum class ReportTarget {
    NewFile,      // no file at the path yet, an empty file, or something that is no file
    BatchReport,  // an earlier batch report: replaced without asking
    BatchFile,    // one of the batch files of the run itself: refused
    OtherFile,    // a file of the user's: replaced only when the user says so
};

// `batchFiles` are the paths of the batch sequence file (as the panel shows it and as last
// loaded or saved); empty paths are left out.
ReportTarget ReportTargetOf(const std::string& reportPath, const std::vector<std::string>& batchFiles);

// Whether a file is a batch report, text or HTML, from its first and its last bytes (the
// whole file when it is short; CR LF or LF line ends).
bool IsBatchReport(std::string_view firstBytes, std::string_view lastBytes);

// A control character: below a blank, DEL, or one of the Latin-1 controls 0x80 to 0x9F.
bool IsControlCharacter(unsigned int code);
// Whether a Latin-1 text holds a control character.
bool HoldsControlCharacter(std::string_view latin1);

}  // namespace kvr
