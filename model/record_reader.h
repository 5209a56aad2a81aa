#pragma once

// Reads the records of a model input file as free-form values: RECID, MET, NAT, SPEC, LC and
// the 14 reals, separated by blanks, TABs, line ends or commas, so a record may run over
// several lines. A comma where a value is expected, or a repeat count "n*" without a value,
// leaves a field as it was in the previous record (zero before the first); a slash ends the
// record early the same way. Text fields take unquoted or quoted text cut or padded to their
// length. After the 19th value (or a slash) the rest of the line is skipped; a record whose
// line has no line end is kept only when the file ends right after its 19th value. Each value
// is read by the rules of model_field_reading.h, which KVR's check of its records shares.

#include "model_record.h"

#include <cstddef>
#include <string>

namespace kvr {

class ModelRecordReader {
public:
    enum class Result { Record, EndOfInput, BadValue };

    explicit ModelRecordReader(std::string text);

    // Reads the next record. On Record, `Values()` holds it; on BadValue, `Error()` says
    // which record and field could not be read. EndOfInput also ends an incomplete record.
    Result Next();

    // The values as read. Fields a record leaves unset keep what the previous record read,
    // independent of whatever the caller does with its own copy.
    const ModelRecord& Values() const { return values_; }
    const std::string& Error() const { return error_; }
    // 1-based number of the record last read or attempted.
    int RecordNumber() const { return recordNumber_; }

private:
    bool Assign(std::size_t field, const std::string& text, bool quoted);
    void SkipSeparator();
    bool FinishLine(std::size_t valueEnd, bool endOfFileEndsLine);

    std::string text_;
    std::size_t pos_ = 0;
    ModelRecord values_;
    std::string error_;
    int recordNumber_ = 0;
};

}  // namespace kvr
