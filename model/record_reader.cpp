/*
 * Parses free-form model input records from an in-memory text, one per call, into a ModelRecord
 * that persists between calls. Next walks the tokens, spreads repeat counts over fields and stops
 * after 19 values or a slash. Assign converts each value by its field's kind, and FinishLine moves
 * to the next line. Fields without a value keep the previous record's content because values_ is
 * never reset.
 */
#include "record_reader.h"

#include <algorithm>
#include <utility>

#include "model_field_reading.h"

namespace kvr {
namespace {

// Index 0 is RECID; index i above it names plot field i - 1.
std::string FieldName(std::size_t value) {
    return value == 0 ? "RECID" : std::string(PlotFieldName(static_cast<PlotField>(value - 1)));
}

ModelValueKind FieldKind(std::size_t value) {
    return value == 0 ? ModelValueKind::Integer : PlotFieldKind(static_cast<PlotField>(value - 1));
}

// Called from Assign's Real case; fields 5 to 18 are the 14 reals in input order, so 5 maps to SIB
// and 18 to STK.
float* RealField(ModelRecord& r, std::size_t field) {
    float* reals[] = {&r.SIB,   &r.FREQ,  &r.SPX,   &r.SPY,   &r.RAGE,  &r.RDBH, &r.T1Age,
                      &r.T2Age, &r.T1DBH, &r.T2DBH, &r.T1IBA, &r.T2IBA, &r.ISD,  &r.STK};
    return reals[field - 5];
}

}  // namespace

ModelRecordReader::ModelRecordReader(std::string text) : text_(std::move(text)) {}

bool ModelRecordReader::Assign(std::size_t field, const std::string& text, bool quoted) {
    auto fail = [&](const char* what) {
        error_ = "record " + std::to_string(recordNumber_) + ", field " + FieldName(field) + ": \"" +
                 text + "\" " + what;
        return false;
    };
    switch (FieldKind(field)) {
    case ModelValueKind::Text: {
        // Fields 1 and 2 take one character and field 3 takes two. For SPEC, "A" gives 'A',' ' and
        // "ABC" gives 'A','B'.
        char* target = field == 1 ? &values_.MET : field == 2 ? &values_.NAT : values_.SPEC.data();
        const std::size_t length = field == 3 ? 2 : 1;
        for (std::size_t i = 0; i < length; ++i) target[i] = i < text.size() ? text[i] : ' ';
        return true;
    }
    case ModelValueKind::Integer: {
        std::int32_t value = 0;
        // Quoted text is rejected for numeric fields even when it holds digits.
        if (quoted || !ParseModelInteger(text, value)) return fail("is not an integer");
        // Every row of the stand's table starts with its RECID in 10 characters.
        if (field == 0 && !RecidFitsOutput(value)) return fail("does not fit the 10 characters of a table's RECID");
        (field == 0 ? values_.RECID : values_.LC) = value;
        return true;
    }
    case ModelValueKind::Real: {
        float value = 0.0f;
        if (quoted || !ParseModelReal(text, value)) return fail("is not a number");
        *RealField(values_, field) = value;
        return true;
    }
    }
    return false;
}

void ModelRecordReader::SkipSeparator() {
    while (pos_ < text_.size() && IsModelBlank(text_[pos_])) ++pos_;
    // Consumes at most one comma, so in "1,,2" the second comma is left to mark a null.
    if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
}

bool ModelRecordReader::FinishLine(std::size_t valueEnd, bool endOfFileEndsLine) {
    const std::size_t lineEnd = text_.find('\n', valueEnd);
    if (lineEnd != std::string::npos) {
        pos_ = lineEnd + 1;
        return true;
    }
    pos_ = text_.size();
    // Without an LF the record counts only when this is allowed and its last value ended exactly
    // at the end of the text.
    return endOfFileEndsLine && valueEnd == text_.size();
}

ModelRecordReader::Result ModelRecordReader::Next() {
    ++recordNumber_;
    error_.clear();
    std::size_t field = 0;
    bool slash = false;
    while (field < kModelRecordValueCount) {
        while (pos_ < text_.size() && IsModelBlank(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) return Result::EndOfInput;
        // Noted before the token is read, because after a null comma no separator is skipped, so a
        // next comma is not swallowed.
        const bool commaNull = text_[pos_] == ',';
        const ModelToken token = ReadModelToken(text_, pos_);
        if (token.kind == ModelToken::Kind::Unclosed) return Result::EndOfInput;
        if (token.kind == ModelToken::Kind::Slash) {
            slash = true;
            break;
        }
        if (token.repeat < 1) {
            error_ = "record " + std::to_string(recordNumber_) + ", field " + FieldName(field) +
                     ": invalid repeat count";
            return Result::BadValue;
        }
        // The repeat is capped at the fields left: 5*0 read at field 16 fills only fields 16 to
        // 18.
        const std::size_t count =
            std::min<std::size_t>(static_cast<std::size_t>(token.repeat), kModelRecordValueCount - field);
        // A repeat without a value (n*) advances past its fields and leaves them as they were.
        if (token.kind == ModelToken::Kind::Value) {
            for (std::size_t i = 0; i < count; ++i) {
                if (!Assign(field + i, token.text, token.quoted)) return Result::BadValue;
            }
        }
        field += count;
        if (field < kModelRecordValueCount && !commaNull) SkipSeparator();
    }
    // A slash is followed by the rest of its line like a 19th value, but the file ending right
    // after it is not a value ending there: without its line end the record is incomplete.
    if (!FinishLine(pos_, !slash)) return Result::EndOfInput;
    return Result::Record;
}

}  // namespace kvr
