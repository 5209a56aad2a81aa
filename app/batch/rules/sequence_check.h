#pragma once

// Whether a stored sequence line can run. Every sequence is read as the steps read it and
// judged with the steps' own rules (stand_checks.h): steps 2 to 6 and the models' ranges
// before any model starts, step 7 on the choices of the treatment pre-run of its stand, as the
// steps judge it. A line that the steps cannot read (a wood type, unit or regeneration
// code other than those the program writes, a species code its wood type lacks, a number in
// another form than digits and a point, a site index beside a class, a rotation age beside a
// rotation DBH) is refused like a bad value. A hardwood stand run to a rotation DBH or thinned
// at a DBH, which the hardwood steps do not offer, runs once its values pass the same bounds.
// In advanced mode the steps check nothing, and only a line that the model would misread is
// refused: a field it would not read as one value in its own place (model_field_reading.h),
// so that no stand runs with another field's or another stand's value. Texts are ISO 8859-1
// bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch_file.h"
#include "stand_checks.h"

namespace kvr {

// "Sequence 3 (plot P7)" or "Sequence 3 (no plot label)", by list position from 0.
std::string SequenceName(std::size_t position, std::string_view plot);

// Why the line cannot run by what is judged without a model (a sentence to follow "cannot be
// run: "), or nothing: the line as the steps read it, steps 2 to 6, and a value that the
// models refuse to simulate although the steps may ignore it (a removal of the whole basal
// area, a precommercial spacing of 12 m), with the step's message for it.
std::optional<std::string> SequenceRunProblem(std::string_view line, bool advancedMode);

// The stand of a line that SequenceRunProblem let pass outside advanced mode.
StandValues SequenceStand(std::string_view line);
// Why that stand cannot run by step 7, on the choices of the pre-run of its stand, or nothing.
std::optional<std::string> SequenceTreatmentProblem(const StandValues& stand, const TreatmentChoices& choices);

// What a load tells about a batch file's lines that were left out of the list and the listed
// sequences that cannot run: the message in pieces, to be joined by the file's name (its text
// may not be Latin-1), empty when every line was read and every sequence can run; and how
// many sequences cannot run. The lines left out are each named with why, the first
// kNamedLeftOutLines of them; the message then says how many more there are.
inline constexpr std::size_t kNamedLeftOutLines = 10;
struct BatchLoadProblems {
    std::vector<std::string> messagePieces;
    std::size_t cannotRun = 0;
};
BatchLoadProblems BatchLoadMessage(const BatchFileContents& contents, bool advancedMode);

}  // namespace kvr
