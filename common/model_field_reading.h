#pragma once

// How the growth models read the values of a model input file, in one place for the models'
// record reader and for KVR's check of every record it sends them, so that the two cannot read
// a field differently. A value ends at a blank (space, TAB, CR, LF), a comma or a slash; a
// comma where a value is expected leaves a field unread, a slash ends the record, "n*" before a
// value repeats it n times (alone: n unread fields), and text may be quoted.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plot_record.h"

namespace kvr {

enum class ModelValueKind { Integer, Text, Real };

// LC is an integer, MET, NAT and SPEC are text, every other field a real (RECID, written before
// the record, is an integer).
ModelValueKind PlotFieldKind(PlotField field);

bool IsModelBlank(char c);

// An integer: digits with an optional sign, within 32 bits.
bool ParseModelInteger(std::string_view text, std::int32_t& value);
// A real: an optional sign, digits with an optional point, and an optional exponent (E, D or
// Q with an optional sign); the value is the nearest float, a value too small for a float 0.
bool ParseModelReal(std::string_view text, float& value);

struct ModelToken {
    enum class Kind {
        Value,
        Unread,    // a comma, or a repeat count without a value: fields that keep their values
        Slash,     // the end of the record
        Unclosed,  // a quotation that the text ends inside
    };
    Kind kind = Kind::Value;
    std::string text;
    bool quoted = false;
    bool counted = false;  // a repeat count "n*" came first
    long repeat = 1;       // its count; 0 when the count cannot be read
};

// Reads the token that starts at `pos` (not a blank, not the text's end) and leaves `pos` just
// after it: after the comma or slash, after the closing quote, or at the character that ended
// the value.
ModelToken ReadModelToken(std::string_view text, std::size_t& pos);

// How the model reads the text of one field of a record, written as KVR writes it: between
// TABs, with a value before it.
enum class FieldReading {
    OneValue,       // one value of its kind, in its own place
    Empty,          // nothing but blanks: the field vanishes and the later ones move up
    Comma,          // a separator between values
    EndsRecord,     // a slash: this field or the ones after it keep the previous stand's values
    RepeatCount,    // "n*": the value (or an unread field) stands for n fields
    SeveralValues,  // more than one value: the later fields move
    NotANumber,     // the model stops at it
    NotAWholeNumber,
    OpenQuote,      // the quotation runs on into the fields after it
};
FieldReading ReadFieldAsModel(std::string_view text, ModelValueKind kind);

// The number that the model reads a field as, when it reads it as one number of its kind in its
// own place; nothing otherwise.
std::optional<float> ModelRealOf(std::string_view text);
std::optional<std::int32_t> ModelIntegerOf(std::string_view text);

// Why the model would not read a field as one value in its own place, as a sentence that
// names the field ("its field SI \"18 5\" would be read by the model as more than one value,
// which moves every later field."), or nothing when it would.
std::optional<std::string> FieldReadingProblem(std::string_view name, std::string_view text, ModelValueKind kind);

}  // namespace kvr
