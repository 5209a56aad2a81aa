#include "record_reader.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace kvr {
namespace {

enum class FieldKind { Integer, Text, Real };

struct FieldInfo {
    const char* name;
    FieldKind kind;
};

constexpr FieldInfo kFields[kModelRecordValueCount] = {
    {"RECID", FieldKind::Integer}, {"MET", FieldKind::Text},   {"NAT", FieldKind::Text},
    {"SPEC", FieldKind::Text},     {"LC", FieldKind::Integer}, {"SIB", FieldKind::Real},
    {"FREQ", FieldKind::Real},     {"SPX", FieldKind::Real},   {"SPY", FieldKind::Real},
    {"RAGE", FieldKind::Real},     {"RDBH", FieldKind::Real},  {"T1Age", FieldKind::Real},
    {"T2Age", FieldKind::Real},    {"T1DBH", FieldKind::Real}, {"T2DBH", FieldKind::Real},
    {"T1IBA", FieldKind::Real},    {"T2IBA", FieldKind::Real}, {"ISD", FieldKind::Real},
    {"STK%", FieldKind::Real},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool EndsValue(char c) { return IsBlank(c) || c == ',' || c == '/'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

float* RealField(ModelRecord& r, std::size_t field) {
    float* reals[] = {&r.SIB,   &r.FREQ,  &r.SPX,   &r.SPY,   &r.RAGE,  &r.RDBH, &r.T1Age,
                      &r.T2Age, &r.T1DBH, &r.T2DBH, &r.T1IBA, &r.T2IBA, &r.ISD,  &r.STK};
    return reals[field - 5];
}

bool ParseInteger(const std::string& text, std::int32_t& value) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (!IsDigit(text[j])) return false;
    }
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Digits with an optional sign, point and exponent (E, D or Q); the value is the nearest float.
bool ParseReal(const std::string& text, float& value) {
    std::string canonical;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') canonical += '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        canonical += text[i++];
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        canonical += text[i++];
        while (i < text.size() && IsDigit(text[i])) {
            canonical += text[i++];
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < text.size()) {
        const char e = text[i];
        if (e != 'e' && e != 'E' && e != 'd' && e != 'D' && e != 'q' && e != 'Q') return false;
        canonical += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            if (text[i] == '-') canonical += '-';
            ++i;
        }
        if (i == text.size()) return false;
        while (i < text.size()) {
            if (!IsDigit(text[i])) return false;
            canonical += text[i++];
        }
    }
    const char* first = canonical.data();
    const char* last = first + canonical.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && end == last) return true;
    if (ec != std::errc::result_out_of_range) return false;
    // Too small for a float reads as zero; too large is an error.
    double wide = 0.0;
    auto [wideEnd, wideEc] = std::from_chars(first, last, wide);
    const bool tiny = wideEc == std::errc() ? std::fabs(wide) < 1.0
                                            : canonical.find("e-") != std::string::npos;
    if (wideEnd != last || !tiny) return false;
    value = canonical[0] == '-' ? -0.0f : 0.0f;
    return true;
}

}  // namespace

ModelRecordReader::ModelRecordReader(std::string text) : text_(std::move(text)) {}

ModelRecordReader::Token ModelRecordReader::ReadToken(std::string& text, bool& quoted,
                                                      long& repeat) {
    text.clear();
    quoted = false;
    repeat = 1;
    const std::size_t size = text_.size();
    if (text_[pos_] == ',') {
        ++pos_;
        return Token::Null;
    }
    if (text_[pos_] == '/') {
        ++pos_;
        return Token::Slash;
    }
    // A repeat count: digits and an asterisk.
    std::size_t p = pos_;
    while (p < size && IsDigit(text_[p])) ++p;
    if (p > pos_ && p < size && text_[p] == '*') {
        long count = 0;
        auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + p, count);
        (void)end;
        repeat = ec == std::errc() ? count : 0;  // 0: rejected by the caller
        pos_ = p + 1;
        if (pos_ >= size || EndsValue(text_[pos_])) return Token::Null;
    }
    const char quote = text_[pos_];
    if (quote == '\'' || quote == '"') {
        quoted = true;
        ++pos_;
        while (true) {
            if (pos_ >= size) return Token::End;
            const char c = text_[pos_++];
            if (c == quote) {
                if (pos_ < size && text_[pos_] == quote) {
                    text += quote;
                    ++pos_;
                    continue;
                }
                return Token::Value;
            }
            // A line end inside quotes is not part of the text.
            if (c == '\n' || (c == '\r' && pos_ < size && text_[pos_] == '\n')) continue;
            text += c;
        }
    }
    while (pos_ < size && !EndsValue(text_[pos_])) text += text_[pos_++];
    return Token::Value;
}

bool ModelRecordReader::Assign(std::size_t field, const std::string& text, bool quoted) {
    const FieldInfo& info = kFields[field];
    auto fail = [&](const char* what) {
        error_ = "record " + std::to_string(recordNumber_) + ", field " + info.name + ": \"" +
                 text + "\" " + what;
        return false;
    };
    switch (info.kind) {
    case FieldKind::Text: {
        char* target = field == 1 ? &values_.MET : field == 2 ? &values_.NAT : values_.SPEC.data();
        const std::size_t length = field == 3 ? 2 : 1;
        for (std::size_t i = 0; i < length; ++i) target[i] = i < text.size() ? text[i] : ' ';
        return true;
    }
    case FieldKind::Integer: {
        std::int32_t value = 0;
        if (quoted || !ParseInteger(text, value)) return fail("is not an integer");
        // Every row of the stand's table starts with its RECID in 10 characters.
        if (field == 0 && !RecidFitsOutput(value)) return fail("does not fit the 10 characters of a table's RECID");
        (field == 0 ? values_.RECID : values_.LC) = value;
        return true;
    }
    case FieldKind::Real: {
        float value = 0.0f;
        if (quoted || !ParseReal(text, value)) return fail("is not a number");
        *RealField(values_, field) = value;
        return true;
    }
    }
    return false;
}

void ModelRecordReader::SkipSeparator() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
}

bool ModelRecordReader::FinishLine(std::size_t valueEnd, bool endOfFileEndsLine) {
    const std::size_t lineEnd = text_.find('\n', valueEnd);
    if (lineEnd != std::string::npos) {
        pos_ = lineEnd + 1;
        return true;
    }
    pos_ = text_.size();
    return endOfFileEndsLine && valueEnd == text_.size();
}

ModelRecordReader::Result ModelRecordReader::Next() {
    ++recordNumber_;
    error_.clear();
    std::size_t field = 0;
    std::string text;
    bool quoted = false;
    long repeat = 1;
    bool slash = false;
    while (field < kModelRecordValueCount) {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) return Result::EndOfInput;
        const bool commaNull = text_[pos_] == ',';
        const Token token = ReadToken(text, quoted, repeat);
        if (token == Token::End) return Result::EndOfInput;
        if (token == Token::Slash) {
            slash = true;
            break;
        }
        if (repeat < 1) {
            error_ = "record " + std::to_string(recordNumber_) + ", field " + kFields[field].name +
                     ": invalid repeat count";
            return Result::BadValue;
        }
        const std::size_t count =
            std::min<std::size_t>(static_cast<std::size_t>(repeat), kModelRecordValueCount - field);
        if (token == Token::Value) {
            for (std::size_t i = 0; i < count; ++i) {
                if (!Assign(field + i, text, quoted)) return Result::BadValue;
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
