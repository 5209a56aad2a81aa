/*
 * Checks and reads single plot-record fields the way the growth models read them. ReadModelToken
 * splits off one token: a quoted text, a repeat count, a comma, a slash or a plain value.
 * ReadField appends the record's TAB, reads one token and parses it by the field's kind. It then
 * sorts what follows into a FieldReading. The public readers all go through ReadField and return
 * either that class, the parsed number, or a message for a user.
 */
#include "model_field_reading.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kvr {
namespace {

// Quote characters do not end a value, so a'b reads as one token.
bool EndsValue(char c) { return IsModelBlank(c) || c == ',' || c == '/'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

ModelValueKind PlotFieldKind(PlotField field) {
    switch (field) {
        case PlotField::MET:
        case PlotField::NAT:
        case PlotField::SPEC:
            return ModelValueKind::Text;
        case PlotField::LC:
            return ModelValueKind::Integer;
        default:
            return ModelValueKind::Real;
    }
}

bool IsModelBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Accepts an optional sign followed by digits only. A leading '+' is skipped because from_chars
// refuses it, while '-' is left for from_chars. A value outside int32 fails through ec; "+12"
// gives 12, and "1.0" and "-" both fail.
bool ParseModelInteger(std::string_view text, std::int32_t& value) {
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

// Rebuilds the text as a literal that from_chars accepts. The sign is kept only when it is '-',
// and at least one mantissa digit is needed. An exponent letter e, d or q in either case becomes
// 'e'. For example, "-1.5D+3" becomes "-1.5e3".
bool ParseModelReal(std::string_view text, float& value) {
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
    // An underflow is told from an overflow by reading the text again as a double. "1e-50" fits a
    // double below 1, so it becomes a zero with the text's sign, while "1e50" fails. If the double
    // is out of range too, an "e-" in the text decides.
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

// Reads the token at pos, which must lie inside text, and leaves pos just after it. A leading
// comma gives Unread and a slash gives Slash, each taking one character. An unquoted value ends
// before the next blank, comma or slash.
ModelToken ReadModelToken(std::string_view text, std::size_t& pos) {
    ModelToken token;
    const std::size_t size = text.size();
    if (text[pos] == ',' || text[pos] == '/') {
        token.kind = text[pos] == ',' ? ModelToken::Kind::Unread : ModelToken::Kind::Slash;
        ++pos;
        return token;
    }
    // A repeat count: digits and an asterisk.
    std::size_t p = pos;
    while (p < size && IsDigit(text[p])) ++p;
    // Digits followed by '*' are a repeat count: "3*5" is the counted token "5" with repeat 3. A
    // "3*" before a blank, comma, slash or the end is a counted Unread. Digits without a '*' are
    // read below as the value.
    if (p > pos && p < size && text[p] == '*') {
        long count = 0;
        auto [end, ec] = std::from_chars(text.data() + pos, text.data() + p, count);
        (void)end;
        token.counted = true;
        token.repeat = ec == std::errc() ? count : 0;
        pos = p + 1;
        if (pos >= size || EndsValue(text[pos])) {
            token.kind = ModelToken::Kind::Unread;
            return token;
        }
    }
    const char quote = text[pos];
    // A doubled quote inside stands for one quote, so 'it''s' reads as it's. Reaching the end with
    // no closing quote gives Unclosed.
    if (quote == '\'' || quote == '"') {
        token.quoted = true;
        ++pos;
        while (true) {
            if (pos >= size) {
                token.kind = ModelToken::Kind::Unclosed;
                return token;
            }
            const char c = text[pos++];
            if (c == quote) {
                if (pos < size && text[pos] == quote) {
                    token.text += quote;
                    ++pos;
                    continue;
                }
                return token;
            }
            // A line end inside quotes is not part of the text.
            if (c == '\n' || (c == '\r' && pos < size && text[pos] == '\n')) continue;
            token.text += c;
        }
    }
    while (pos < size && !EndsValue(text[pos])) token.text += text[pos++];
    return token;
}

namespace {

// ReadFieldAsModel, with the token that the field's value was read from.
FieldReading ReadField(std::string_view text, ModelValueKind kind, ModelToken& token) {
    // The TAB that follows every field of a record.
    std::string field(text);
    field += '\t';
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < field.size() && IsModelBlank(field[pos])) ++pos;
    };
    skipBlanks();
    // Empty or blank-only text is Empty, because the appended TAB is itself a blank.
    if (pos == field.size()) return FieldReading::Empty;
    // After the value of the field before, a comma belongs to that value; after an unread field
    // it leaves this one unread. Which of the two depends on the field before, so a comma is
    // refused wherever it stands.
    if (field[pos] == ',') return FieldReading::Comma;
    token = ReadModelToken(field, pos);
    switch (token.kind) {
        case ModelToken::Kind::Unclosed:
            return FieldReading::OpenQuote;
        case ModelToken::Kind::Slash:
            return FieldReading::EndsRecord;
        case ModelToken::Kind::Unread:
            return FieldReading::RepeatCount;
        case ModelToken::Kind::Value:
            break;
    }
    // "2*7" is refused even though 7 parses, because the model would fill two fields from it.
    if (token.counted) return FieldReading::RepeatCount;
    // Quoted text is never accepted as a number; a Text field takes any single value.
    if (kind == ModelValueKind::Integer) {
        std::int32_t value = 0;
        if (token.quoted || !ParseModelInteger(token.text, value)) return FieldReading::NotAWholeNumber;
    } else if (kind == ModelValueKind::Real) {
        float value = 0.0f;
        if (token.quoted || !ParseModelReal(token.text, value)) return FieldReading::NotANumber;
    }
    // Only blanks may follow the value. "12 /" ends the record, "12,3" holds a comma and "12 3" is
    // several values.
    skipBlanks();
    if (pos == field.size()) return FieldReading::OneValue;
    if (field[pos] == '/') return FieldReading::EndsRecord;
    if (field[pos] == ',') return FieldReading::Comma;
    return FieldReading::SeveralValues;
}

}  // namespace

FieldReading ReadFieldAsModel(std::string_view text, ModelValueKind kind) {
    ModelToken token;
    return ReadField(text, kind, token);
}

std::optional<float> ModelRealOf(std::string_view text) {
    ModelToken token;
    float value = 0.0f;
    if (ReadField(text, ModelValueKind::Real, token) != FieldReading::OneValue) return std::nullopt;
    // The same parse has already succeeded inside ReadField, so its result is not checked.
    ParseModelReal(token.text, value);
    return value;
}

std::optional<std::int32_t> ModelIntegerOf(std::string_view text) {
    ModelToken token;
    std::int32_t value = 0;
    if (ReadField(text, ModelValueKind::Integer, token) != FieldReading::OneValue) return std::nullopt;
    ParseModelInteger(token.text, value);
    return value;
}

// Returns nothing for exactly one value. Otherwise the message continues a sentence about the
// record: for SPEC "a,b" it reads: its field SPEC "a,b" holds a comma, followed by the
// explanation. An empty field is named without its text.
std::optional<std::string> FieldReadingProblem(std::string_view name, std::string_view text, ModelValueKind kind) {
    const FieldReading reading = ReadFieldAsModel(text, kind);
    if (reading == FieldReading::OneValue) return std::nullopt;
    std::string message = "its field " + std::string(name) + " ";
    if (reading == FieldReading::Empty) return message + "is empty.";
    message += Quoted(text) + " ";
    switch (reading) {
        case FieldReading::Comma:
            return message + "holds a comma, which the model reads as a separator between values.";
        case FieldReading::EndsRecord:
            return message + "holds a slash, which ends the model's record: the fields from there on would keep "
                             "the previous stand's values.";
        case FieldReading::RepeatCount:
            return message + "begins with a repeat count, which the model reads as that many fields.";
        case FieldReading::SeveralValues:
            return message + "would be read by the model as more than one value, which moves every later field.";
        case FieldReading::NotANumber:
            return message + "is not a number the model can read.";
        case FieldReading::NotAWholeNumber:
            return message + "is not a whole number the model can read.";
        case FieldReading::OpenQuote:
            return message + "opens a quotation that the model would read on into the later fields.";
        case FieldReading::OneValue:
        case FieldReading::Empty:
            break;
    }
    return message;
}

}  // namespace kvr
