/*
 * Builds the one display line for a stored sequence. The line is split into fields, and each piece
 * (label, units, regeneration, species and stocking, site, rotation, treatments) is formatted by a
 * helper in the anonymous namespace and appended in that order. Numeric fields go through
 * LeadingNumber; whole-number fields are truncated with WholePart before GeneralForm prints them.
 * Counted blanks and TABs keep the pieces in their columns. The helpers share no state, but they
 * index the fields unchecked, so FormatSequenceForList tests the field count before calling any of
 * them.
 */
#include "sequence_list_text.h"

#include <vector>

#include "number_text.h"
#include "run_definition.h"
#include "sequence_line.h"

namespace kvr {
namespace {

using Fields = std::vector<std::string_view>;

// These accessors index the fields through SequenceFieldIndex without a bounds check; they rely on
// the field-count test in FormatSequenceForList.
double Value(const Fields& f, PlotField field) { return LeadingNumber(f[SequenceFieldIndex(field)]); }
std::string ValueText(const Fields& f, PlotField field) { return GeneralForm(Value(f, field)); }
double Whole(const Fields& f, PlotField field) { return WholePart(Value(f, field)); }
std::string WholeText(const Fields& f, PlotField field) { return GeneralForm(Whole(f, field)); }
std::string_view Field(const Fields& f, PlotField field) { return f[SequenceFieldIndex(field)]; }

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// Only ASCII a to z change; every other byte, including non-ASCII ones, stays as it is.
std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string LabelPiece(std::string_view label) {
    // A label longer than six characters keeps six and gains an ellipsis, e.g. "Plot12345" becomes
    // "Plot12...\t".
    if (label.size() > 6) return std::string(label.substr(0, 6)) + "...\t";
    return std::string(label) + '\t';
}

std::string UnitsPiece(std::string_view met) {
    // SI gets four blanks and IM three; a MET value other than Y or N adds nothing, so the later
    // pieces move left.
    if (met == "Y") return "SI" + Blanks(4);
    if (met == "N") return "IM" + Blanks(3);
    return {};
}

std::string RegenerationPiece(const Fields& f, std::string_view woodType, bool metric) {
    const std::string_view nat = Field(f, PlotField::NAT);
    // A hardwood stand with NAT of N still shows NAT; a NAT other than Y or N gives only a TAB.
    if (nat == "Y" || (woodType == "H" && nat == "N")) return "NAT\t\t";
    if (nat != "N") return "\t";
    std::string piece = "PLT:";
    // Each spacing text is cut to three characters, e.g. SPX "2.45" and SPY "3" give "PLT:2.4x3m".
    piece += Field(f, PlotField::SPX).substr(0, 3);
    piece += 'x';
    piece += Field(f, PlotField::SPY).substr(0, 3);
    piece += metric ? "m\t" : "ft\t";
    return piece;
}

// The first two letters of the species name's first and second word; a code that the wood
// type does not know is shown as it stands.
std::string SpeciesAbbreviation(std::string_view woodType, std::string_view code) {
    // Any wood type other than S, including an unknown one, is looked up in the hardwood table.
    const ModelKind model = woodType == "S" ? ModelKind::Softwood : ModelKind::Hardwood;
    const std::string name = SpeciesLookup(SpeciesOf(model), code);
    if (name.empty()) return std::string(code);
    std::vector<std::string_view> words;
    std::string_view rest = name;
    // The name is split on single blanks, so two blanks in a row give an empty word.
    for (;;) {
        const std::size_t blank = rest.find(' ');
        words.push_back(rest.substr(0, blank));
        if (blank == std::string_view::npos) break;
        rest.remove_prefix(blank + 1);
    }
    // "Balsam Fir" gives "Ba Fi"; a one-word name gives its two letters and a trailing blank.
    std::string text(words[0].substr(0, 2));
    text += ' ';
    if (words.size() > 1) text += words[1].substr(0, 2);
    return text;
}

std::string SpeciesPiece(const Fields& f, std::string_view woodType) {
    std::string piece = SpeciesAbbreviation(woodType, Field(f, PlotField::SPEC)) + ":" +
                        WholeText(f, PlotField::STK) + "%";
    // The padding depends on the piece's length, e.g. "Ba Fi:80%" (9 characters) gets 10 blanks
    // and "Ba Fi:100%" (10) gets 8.
    switch (piece.size()) {
        case 10: return piece + Blanks(8);
        case 9: return piece + Blanks(10);
        case 8: return piece + Blanks(12);
        // A code the wood type lacks is shown as it stands, still set apart from the site.
        default: return piece + Blanks(piece.size() < 8 ? 20 - piece.size() : 6);
    }
}

std::string SitePiece(const Fields& f) {
    std::string piece;
    // A zero SIB selects land capability; otherwise LC must be zero for the site index, which is
    // shown as stored. When both are nonzero the piece is empty and only padding shows.
    if (Value(f, PlotField::SIB) == 0) piece = "LC:" + WholeText(f, PlotField::LC);
    else if (Whole(f, PlotField::LC) == 0) piece = "SI:" + std::string(Field(f, PlotField::SIB));
    // The text is padded to eight characters; a longer one is kept whole before its TAB.
    if (piece.size() < 8) piece += Blanks(8 - piece.size());
    return piece + '\t';
}

std::string RotationPiece(const Fields& f) {
    std::string piece;
    // A zero RAGE selects DBH, shown as stored; otherwise RDBH must be zero. When neither holds,
    // the piece is six blanks.
    if (Whole(f, PlotField::RAGE) == 0) piece = "DBH:" + std::string(Field(f, PlotField::RDBH));
    else if (Value(f, PlotField::RDBH) == 0) piece = "AGE:" + WholeText(f, PlotField::RAGE);
    // A six-character piece, e.g. "AGE:80", gets 8 blanks; any other length gets 6.
    return piece + Blanks(piece.size() == 6 ? 8 : 6);
}

std::string TreatmentTime(const Fields& f, std::string_view kind) {
    // Age wins over DBH. When both are zero there is no time, so the treatment text starts at its
    // colon.
    if (Value(f, PlotField::T1Age) != 0) return std::string(kind) + "(age " + WholeText(f, PlotField::T1Age) + ")";
    if (Value(f, PlotField::T1DBH) != 0) return std::string(kind) + "(DBH " + ValueText(f, PlotField::T1DBH) + ")";
    return {};
}

std::string Treatment1(const Fields& f, bool metric) {
    // A zero T1IBA selects the spacing form, PCT with ISD; a zero or negative ISD then gives no
    // first treatment.
    if (Whole(f, PlotField::T1IBA) == 0) {
        if (Value(f, PlotField::ISD) <= 0) return {};
        return TreatmentTime(f, "PCT") + ":" + ValueText(f, PlotField::ISD) + (metric ? "m" : "ft");
    }
    // "CT " keeps a blank so both kinds are three characters, e.g. "CT (age 40):30%".
    return TreatmentTime(f, "CT ") + ":" + WholeText(f, PlotField::T1IBA) + "%";
}

std::string Treatment2(const Fields& f) {
    // T2IBA is shown even when it is zero. With neither T2Age nor T2DBH set, there is no second
    // treatment.
    const std::string reduction = "):" + WholeText(f, PlotField::T2IBA) + "%";
    if (Value(f, PlotField::T2Age) != 0) return "CT (age " + WholeText(f, PlotField::T2Age) + reduction;
    if (Value(f, PlotField::T2DBH) != 0) return "CT (DBH " + ValueText(f, PlotField::T2DBH) + reduction;
    return {};
}

}  // namespace

std::optional<std::string> FormatSequenceForList(std::string_view line) {
    const Fields f = SplitSequenceFields(line);
    // A line with too few fields gives nullopt before any helper indexes them.
    if (f.size() < kSequenceFieldCount) return std::nullopt;
    // The wood type is upper-cased once here, so the helpers' tests against "S" and "H" also
    // accept a lower-case entry.
    const std::string woodType = UpperCase(f[kSequenceWoodTypeField]);
    const bool metric = Field(f, PlotField::MET) == "Y";

    std::string text = LabelPiece(f[kSequencePlotField]);
    text += UnitsPiece(Field(f, PlotField::MET));
    text += RegenerationPiece(f, woodType, metric);
    text += SpeciesPiece(f, woodType);
    text += SitePiece(f);
    text += RotationPiece(f);
    text += Treatment1(f, metric);
    const std::string treatment2 = Treatment2(f);
    // The second treatment is joined with a comma only when it is present.
    if (!treatment2.empty()) text += ", " + treatment2;
    return text;
}

}  // namespace kvr
