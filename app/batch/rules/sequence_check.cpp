/*
 * Judges stored sequence lines before a batch runs and when a batch file loads. SequenceRunProblem
 * checks the field count, the blank fields and the wood type, then in advanced mode only how the
 * model would read each field; otherwise ReadForCheck turns the line into StandValues as the steps
 * read it, CheckStandBeforeTreatments applies steps 2 to 6, and ModelRangeProblem catches values
 * the steps ignore but the models refuse. SequenceStand and SequenceTreatmentProblem serve the
 * later step-7 check on the pre-run's choices, and BatchLoadMessage folds the verdicts and the
 * file's left-out lines into one message split where the file's name goes.
 */
#include "sequence_check.h"

#include <array>
#include <vector>

#include "model_field_reading.h"
#include "model_range.h"
#include "number_text.h"
#include "plot_record.h"
#include "report_lines.h"
#include "run_definition.h"
#include "sequence_line.h"
#include "stand_checks.h"

namespace kvr {
namespace {

// These messages name the fields behind the plot label as the text report does.
constexpr const std::array<std::string_view, kSequenceFieldCount - 1>& kFieldNames = kParameterLabels;

// Line field 0 is the plot label, which has no parameter label, so the line's index is shifted
// down by one into kFieldNames.
std::string_view NameOf(PlotField field) { return kFieldNames[SequenceFieldIndex(field) - 1]; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one decimal point (and a digit somewhere), as the program writes its
// numbers: no sign, exponent, blank or separator that the model would read otherwise.
bool IsPlainNumber(std::string_view text, bool whole) {
    // Anything longer than 15 characters is refused outright. For example, "12.5" passes unless
    // `whole` is set, "1.2.3" fails at its second point, "." fails for having no digit, and "-3"
    // fails at the sign.
    if (text.empty() || text.size() > 15) return false;
    bool digit = false, point = false;
    for (char c : text) {
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.' && !point && !whole) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

std::string ModelName(ModelKind model) { return model == ModelKind::Softwood ? "softwood" : "hardwood"; }

std::string SpeciesCodes(ModelKind model) {
    std::string codes;
    for (const SpeciesEntry& species : SpeciesOf(model)) {
        if (!codes.empty()) codes += ", ";
        codes += species.code;
    }
    return codes;
}

// The line read as the steps read it; the reason when they cannot.
struct ReadStand {
    StandValues values;
    std::string refusal;
};

// `f` must hold at least kSequenceFieldCount fields; SequenceRunProblem makes sure of that before
// calling, and SequenceStand relies on its line having passed it.
ReadStand ReadForCheck(const std::vector<std::string_view>& f) {
    ReadStand read;
    StandValues& s = read.values;
    auto field = [&](PlotField p) { return f[SequenceFieldIndex(p)]; };
    // Returns the partly filled read with the reason set, so callers test `refusal`, not the
    // values.
    auto refuse = [&](std::string reason) {
        read.refusal = std::move(reason);
        return read;
    };

    const std::string_view wood = f[kSequenceWoodTypeField];
    if (wood != "S" && wood != "H")
        return refuse("its wood type " + Quoted(wood) + " is neither S (softwood) nor H (hardwood).");
    const ModelKind model = wood == "S" ? ModelKind::Softwood : ModelKind::Hardwood;
    s.model = model;

    const std::string_view met = field(PlotField::MET);
    if (met != "Y" && met != "N")
        return refuse("its field UNIT " + Quoted(met) + " is neither Y (metric) nor N (imperial).");
    s.metric = met == "Y";

    const std::string_view nat = field(PlotField::NAT);
    if (nat != "Y" && nat != "N")
        return refuse("its field NAT " + Quoted(nat) + " is neither Y (natural) nor N (plantation).");
    // Plantation is judged against the wood type only once NAT is known to be Y or N.
    if (nat == "N" && model == ModelKind::Hardwood)
        return refuse("its field NAT is N (plantation), but hardwood stands are always naturally regenerated.");
    s.plantation = nat == "N";

    const std::string_view code = field(PlotField::SPEC);
    // There is no break, so the last matching entry names the species; an unknown code leaves
    // speciesName empty and is refused below.
    for (const SpeciesEntry& species : SpeciesOf(model))
        if (species.code == code) s.speciesName = species.name;
    if (s.speciesName.empty())
        return refuse("its species code " + Quoted(code) + " is not one of the " + ModelName(model) +
                      " species (" + SpeciesCodes(model) + ").");

    // Here the line's field i is PlotField i - 2, and every field from LC to the end of the line
    // must be a plain number; only LC must be whole.
    for (std::size_t i = SequenceFieldIndex(PlotField::LC); i < kSequenceFieldCount; ++i) {
        const PlotField p = static_cast<PlotField>(i - 2);
        if (!IsPlainNumber(f[i], p == PlotField::LC)) {
            return refuse("its field " + std::string(NameOf(p)) + " " + Quoted(f[i]) + " is not a " +
                          (p == PlotField::LC ? "whole number" : "number") + " written in digits" +
                          (p == PlotField::LC ? "." : " and a decimal point."));
        }
    }
    auto value = [&](PlotField p) { return LeadingNumber(field(p)); };

    s.landCapClass = value(PlotField::LC);
    s.siteIndex = value(PlotField::SIB);
    // A zero site index counts as none given, so both SI and LC zero passes to the steps and only
    // both non-zero is refused here.
    s.bySiteIndex = s.siteIndex != 0;
    if (s.bySiteIndex && s.landCapClass != 0)
        return refuse("it gives both a site index (SI " + std::string(field(PlotField::SIB)) +
                      ") and a Land Capability class (LC " + std::string(field(PlotField::LC)) + ").");
    s.plantDensity = value(PlotField::FREQ);
    s.spacingX = value(PlotField::SPX);
    s.spacingY = value(PlotField::SPY);
    s.rotationAge = value(PlotField::RAGE);
    s.rotationDBH = value(PlotField::RDBH);
    // As with SI and LC: zero means not given, and only a non-zero rotation age beside a non-zero
    // rotation DBH is refused.
    s.byRotationAge = s.rotationAge != 0;
    if (s.byRotationAge && s.rotationDBH != 0)
        return refuse("it gives both a rotation age (RAGE " + std::string(field(PlotField::RAGE)) +
                      ") and a rotation DBH (RDBH " + std::string(field(PlotField::RDBH)) + ").");
    // GivenUnlessZero marks a zero entry as not given, so 0 in both the age and the DBH of a
    // treatment passes; only both non-zero is refused.
    auto entry = [&](PlotField p) { return GivenUnlessZero(value(p)); };
    s.t1Age = entry(PlotField::T1Age);
    s.t1DBH = entry(PlotField::T1DBH);
    if (s.t1Age.given && s.t1DBH.given)
        return refuse("it times treatment 1 both by age (T1AGE " + std::string(field(PlotField::T1Age)) +
                      ") and by DBH (T1DBH " + std::string(field(PlotField::T1DBH)) + ").");
    s.t2Age = entry(PlotField::T2Age);
    s.t2DBH = entry(PlotField::T2DBH);
    if (s.t2Age.given && s.t2DBH.given)
        return refuse("it times treatment 2 both by age (T2AGE " + std::string(field(PlotField::T2Age)) +
                      ") and by DBH (T2DBH " + std::string(field(PlotField::T2DBH)) + ").");
    // Set true for every line read here, whatever its wood type.
    s.hardwoodByDbh = true;
    s.t1Reduction = entry(PlotField::T1IBA);
    s.t1Spacing = entry(PlotField::ISD);
    s.t2Reduction = entry(PlotField::T2IBA);
    s.stocking = value(PlotField::STK);
    return read;
}

// A value of a stand that the steps pass and that the models refuse to simulate: one the
// steps ignore (a removal or a spacing of a treatment whose box the pre-run would keep
// closed). No model is given it: the message is the step's own for that value, where the
// steps have one.
std::optional<std::string> ModelRangeProblem(const std::vector<std::string_view>& f, const StandValues& stand) {
    // Rebuilds the plot record in PlotField order from the line, whose field positions differ, for
    // the model-range check.
    PlotRecord record;
    for (std::size_t i = 0; i < kPlotFieldCount; ++i)
        record.fields[i] = std::string(f[SequenceFieldIndex(static_cast<PlotField>(i))]);
    const std::optional<ModelRangeValues> values = ModelRangeValuesOf(record);
    // When no range values can be formed from the record, no problem is reported here.
    const std::optional<PlotField> outside = values ? FieldOutsideModelRange(*values) : std::nullopt;
    if (!outside) return std::nullopt;
    std::string message;
    // The spacing and the two removals take the step's own message; any other field, or an empty
    // step message, takes the sentence built from the model's console refusal line for that field.
    if (*outside == PlotField::ISD)
        message = PrecommercialSpacingProblem(stand.model == ModelKind::Softwood, stand.metric, stand.t1Spacing.value);
    if (*outside == PlotField::T1IBA) message = Reduction1Problem(stand.t1Reduction.value);
    if (*outside == PlotField::T2IBA) message = Reduction2Problem(stand.t2Reduction.value);
    if (message.empty()) message = ConsoleErrorSentence(RefusalConsoleLine({RefusalKind::Value, *outside}));
    return message;
}

// A field that the model would not read as one value in its own place: with the fields after
// it moved, or left at the previous stand's values. Checked mode refuses these as the steps
// cannot read them either.
std::optional<std::string> ModelReadingProblem(const std::vector<std::string_view>& f) {
    // The first field in PlotField order that FieldReadingProblem objects to gives the message;
    // later fields are not looked at.
    for (std::size_t i = 0; i < kPlotFieldCount; ++i) {
        const PlotField p = static_cast<PlotField>(i);
        const std::string_view text = f[SequenceFieldIndex(p)];
        if (std::optional<std::string> problem = FieldReadingProblem(NameOf(p), text, PlotFieldKind(p)))
            return problem;
    }
    return std::nullopt;
}

ReadStand ReadChecked(std::string_view line) {
    return ReadForCheck(SplitSequenceFields(line));
}

}  // namespace

// The position counts from 0 and is shown from 1: position 2 with plot P7 gives "Sequence 3 (plot
// P7)"; an empty or single-blank label counts as none.
std::string SequenceName(std::size_t position, std::string_view plot) {
    std::string name = "Sequence " + std::to_string(position + 1);
    if (!plot.empty() && plot != " ") return name + " (plot " + std::string(plot) + ")";
    return name + " (no plot label)";
}

std::optional<std::string> SequenceRunProblem(std::string_view line, bool advancedMode) {
    const std::vector<std::string_view> fields = SplitSequenceFields(line);
    // A short line is refused before any field is indexed, so the checks below can read every
    // field.
    if (fields.size() < kSequenceFieldCount) {
        return "it has " + std::to_string(fields.size()) + " of its " + std::to_string(kSequenceFieldCount) +
               " fields.";
    }
    // Field 0, the plot label, may be blank; every other field must hold something other than
    // blanks.
    for (std::size_t f = 1; f < kSequenceFieldCount; ++f) {
        if (fields[f].find_first_not_of(' ') == std::string_view::npos)
            return "its field " + std::string(kFieldNames[f - 1]) + " is empty.";
    }
    const std::string_view wood = fields[kSequenceWoodTypeField];
    // The wood type is tested in both modes; outside advanced mode ReadForCheck then also requires
    // exactly S or H.
    if (!IsSoftwoodType(wood) && !IsHardwoodType(wood))
        return "its wood type " + Quoted(wood) + " is neither S (softwood) nor H (hardwood).";
    // Advanced mode stops after the reading check, so no step rule or model range is applied.
    if (advancedMode) return ModelReadingProblem(fields);

    const ReadStand read = ReadForCheck(fields);
    if (!read.refusal.empty()) return read.refusal;
    // Reading, then steps 2 to 6, then the model ranges: the first refusal found is the message.
    if (std::optional<StandProblem> problem = CheckStandBeforeTreatments(read.values)) return problem->message;
    return ModelRangeProblem(fields, read.values);
}

StandValues SequenceStand(std::string_view line) { return ReadChecked(line).values; }

std::optional<std::string> SequenceTreatmentProblem(const StandValues& stand, const TreatmentChoices& choices) {
    if (std::optional<StandProblem> problem = TreatmentProblem(stand, choices)) return problem->message;
    return std::nullopt;
}

BatchLoadProblems BatchLoadMessage(const BatchFileContents& contents, bool advancedMode) {
    BatchLoadProblems problems;
    std::string firstRefusal;
    // Every sequence is checked, so cannotRun counts all that cannot run, but only the first one
    // builds the message pieces.
    for (std::size_t i = 0; i < contents.sequences.size(); ++i) {
        const std::optional<std::string> problem = SequenceRunProblem(contents.sequences[i], advancedMode);
        if (!problem) continue;
        // The post-increment counts this sequence and then skips the message for all but the
        // first.
        if (problems.cannotRun++ > 0) continue;
        // The two pieces split where the file's name goes: the first ends with "of the batch file
        // " and the second begins " cannot be run: ".
        firstRefusal = SequenceName(i, contents.plotLabels[i]) + " on line " +
                       std::to_string(contents.sequenceLines[i]) + " of the batch file ";
        std::string why = " cannot be run: " + *problem;
        // A problem that already ends in a full stop is not given a second one.
        if (why.back() != '.') why += '.';
        why += " It is listed, so that it can be edited or deleted; Start runs the batch once every sequence can run.";
        problems.messagePieces = {firstRefusal, why};
    }
    std::vector<std::string> pieces;
    // Zero means every line of the file was read.
    if (contents.firstUnreadableLine != 0) {
        pieces = {"Line " + std::to_string(contents.firstUnreadableLine) + " of the batch file ",
                  " is not a sequence that can be read: " + contents.firstUnreadableReason +
                      ". It was left out of the list; saving keeps it in the file as it is."};
        // The others too, each with why, up to a screenful; then how many more there are.
        std::size_t others = 0;
        for (const LeftOutLine& line : contents.leftOut) {
            // Lines with no reason, and the first unreadable line already named above, are
            // skipped.
            if (line.reason.empty() || line.line == contents.firstUnreadableLine) continue;
            // `others` counts every further left-out line but names only those counted 1 to 9.
            // With kNamedLeftOutLines 10 and 12 others, nine are named and 12 - 9 = 3 are counted
            // as more.
            if (++others >= kNamedLeftOutLines) continue;
            pieces.back() += " Line " + std::to_string(line.line) + " was left out too: " + line.reason + ".";
        }
        if (others >= kNamedLeftOutLines) {
            const std::size_t more = others - (kNamedLeftOutLines - 1);
            pieces.back() += " " + std::to_string(more) + (more == 1 ? " more line was" : " more lines were") +
                             " left out as well, each kept in the file as it is.";
        }
    }
    if (problems.cannotRun > 0) {
        if (pieces.empty()) {
            // With no left-out lines, the refusal's two pieces are the whole message.
            pieces = problems.messagePieces;
        } else {
            // Otherwise the refusal's first piece joins the last left-out piece, so the joined
            // message names the file twice, once for each part.
            pieces.back() += " " + problems.messagePieces[0];
            pieces.push_back(problems.messagePieces[1]);
        }
    }
    const std::size_t leftOut = static_cast<std::size_t>(contents.unreadableLines);
    // The summary is added only when there are more than one problem in all, for example 2 lines
    // left out and 1 sequence that cannot run.
    if (leftOut + problems.cannotRun > 1) {
        pieces.back() += " In all, " + std::to_string(leftOut) + (leftOut == 1 ? " line was" : " lines were") +
                         " left out of the list and " + std::to_string(problems.cannotRun) +
                         (problems.cannotRun == 1 ? " sequence cannot" : " sequences cannot") + " run.";
    }
    problems.messagePieces = std::move(pieces);
    return problems;
}

}  // namespace kvr
