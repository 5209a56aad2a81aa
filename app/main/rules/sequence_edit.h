#pragma once

// What the edit of a batch sequence puts into the seven steps, read from its stored sequence
// line field by field: the options to switch on and the texts to type. A line that breaks
// the rules (a wood type, unit or regeneration code other than those the program writes, a
// site index together with a Land Capability class, a rotation age together with a rotation
// DBH, fewer than 20 fields, a hardwood stand run to a rotation DBH or thinned at a DBH, which
// the hardwood steps do not offer) cannot be edited. Whether the steps offer the species and the
// class, and which treatments the pre-run allows, is decided in the steps themselves.

#include <optional>
#include <string>
#include <string_view>

namespace kvr {

enum class EditTreatmentTime { None, ByAge, ByDBH };

struct SequenceEdit {
    std::string plot;  // as stored
    bool hardwood = false;
    bool metric = false;
    bool plantation = false;
    std::string spacingX, spacingY;  // as stored, for a plantation
    std::string speciesCode;
    bool bySiteIndex = false;
    std::string siteIndex;  // as stored
    int landCapClass = 0;   // the whole number of LC
    std::string stocking;   // whole-number texts
    bool byRotationDBH = false;
    std::string rotationDBH;  // as stored
    std::string rotationAge;
    EditTreatmentTime treatment1 = EditTreatmentTime::None;
    std::string age1;  // whole-number text
    std::string dbh1;  // as stored
    std::string reduction1;  // whole-number text of T1IBA
    std::string spacing1;    // ISD as stored
    bool treatment2 = false;  // a second treatment age is given
    std::string age2, reduction2;  // whole-number texts
};

// Nothing when the line cannot be edited.
std::optional<SequenceEdit> ReadSequenceForEdit(std::string_view line);

// The question when the steps could not take a stored treatment, because the pre-run of the
// stand offers no thinning at its time: names `sequence` and the treatments left out, and
// asks whether the sequence is to be kept as stored (Yes) or edited without them (No).
std::string DroppedTreatmentsQuestion(std::string_view sequence, const SequenceEdit& edit, bool firstLeftOut,
                                      bool secondLeftOut);

}  // namespace kvr
