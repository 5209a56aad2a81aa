/*
 * Reads a stored sequence line back into the values the steps are to show, and words the question
 * asked when stored treatments cannot be shown. ReadSequenceForEdit checks codes and exclusive
 * field pairs while it fills a SequenceEdit, and it returns nothing at the first broken rule.
 * Numeric fields are tested by their leading number. Each field is either copied as stored or cut
 * to the whole part of that number. DroppedTreatmentsQuestion later builds its sentence from the
 * SequenceEdit's texts.
 */
#include "sequence_edit.h"

#include <vector>

#include "number_text.h"
#include "sequence_line.h"

namespace kvr {
namespace {

// Reduces a field to the whole part of its leading number, so a stored decimal becomes a
// whole-number text.
std::string WholeText(std::string_view field) { return GeneralForm(WholePart(LeadingNumber(field))); }

}  // namespace

std::optional<SequenceEdit> ReadSequenceForEdit(std::string_view line) {
    const std::vector<std::string_view> f = SplitSequenceFields(line);
    // Extra fields are tolerated; only a short line is rejected.
    if (f.size() < kSequenceFieldCount) return std::nullopt;
    auto field = [&](PlotField p) { return f[SequenceFieldIndex(p)]; };
    auto value = [&](PlotField p) { return LeadingNumber(field(p)); };

    SequenceEdit edit;
    edit.plot = f[kSequencePlotField];

    const std::string_view woodType = f[kSequenceWoodTypeField];
    // Only the two codes the program writes are accepted.
    if (woodType != "S" && woodType != "H") return std::nullopt;
    edit.hardwood = woodType == "H";

    const std::string_view met = field(PlotField::MET);
    if (met != "Y" && met != "N") return std::nullopt;
    edit.metric = met == "Y";

    const std::string_view nat = field(PlotField::NAT);
    if (nat != "Y" && nat != "N") return std::nullopt;
    // A hardwood line stored with "N" is still not a plantation, and its spacings are then left
    // empty.
    edit.plantation = nat == "N" && !edit.hardwood;
    if (edit.plantation) {
        edit.spacingX = field(PlotField::SPX);
        edit.spacingY = field(PlotField::SPY);
    }

    edit.speciesCode = field(PlotField::SPEC);

    // A non-zero SIB takes precedence; for example, SIB "17.5" with LC "0" gives a site index of
    // "17.5", SIB "0.0" with LC "7" gives class 7, and SIB "17.5" with LC "7" is rejected.
    const double landCap = WholePart(value(PlotField::LC));
    if (value(PlotField::SIB) != 0) {
        if (landCap != 0) return std::nullopt;
        edit.bySiteIndex = true;
        edit.siteIndex = field(PlotField::SIB);
    } else {
        edit.landCapClass = ToWholeFloor(landCap);
    }

    edit.stocking = WholeText(field(PlotField::STK));

    // A rotation age whose whole part is zero means a rotation DBH, even when RDBH is zero too.
    if (WholePart(value(PlotField::RAGE)) == 0) {
        edit.byRotationDBH = true;
        edit.rotationDBH = field(PlotField::RDBH);
    } else {
        if (value(PlotField::RDBH) != 0) return std::nullopt;
        edit.rotationAge = WholeText(field(PlotField::RAGE));
    }

    // An age is preferred to a DBH when both are non-zero; with neither, treatment 1 stays None,
    // but its reduction and spacing are still copied.
    if (value(PlotField::T1Age) != 0) {
        edit.treatment1 = EditTreatmentTime::ByAge;
        edit.age1 = WholeText(field(PlotField::T1Age));
    } else if (value(PlotField::T1DBH) != 0) {
        edit.treatment1 = EditTreatmentTime::ByDBH;
        edit.dbh1 = field(PlotField::T1DBH);
    }
    edit.reduction1 = WholeText(field(PlotField::T1IBA));
    edit.spacing1 = field(PlotField::ISD);

    // The second treatment is by age only; its age and reduction texts are copied even when no age
    // is set.
    edit.treatment2 = value(PlotField::T2Age) != 0;
    edit.age2 = WholeText(field(PlotField::T2Age));
    edit.reduction2 = WholeText(field(PlotField::T2IBA));

    // The steps run a hardwood stand to a rotation age and time its thinnings by age: a
    // rotation DBH or a thinning by DBH would be dropped without a word, and lost on Apply.
    if (edit.hardwood && (edit.byRotationDBH || edit.treatment1 == EditTreatmentTime::ByDBH)) return std::nullopt;
    return edit;
}

namespace {

// "treatment 1 at age 30 (25 % of the basal area)", as the steps would show it.
std::string TreatmentText(int number, std::string_view time, std::string_view reduction, std::string_view spacing) {
    std::string text = "treatment " + std::to_string(number) + " at " + std::string(time);
    // A non-zero reduction is named in place of the spacing; with neither, only the time is shown.
    if (LeadingNumber(reduction) != 0) return text + " (" + std::string(reduction) + " % of the basal area)";
    if (LeadingNumber(spacing) != 0) return text + " (spacing " + std::string(spacing) + ")";
    return text;
}

}  // namespace

std::string DroppedTreatmentsQuestion(std::string_view sequence, const SequenceEdit& edit, bool firstLeftOut,
                                      bool secondLeftOut) {
    std::vector<std::string> treatments;
    if (firstLeftOut) {
        // The time is worded from the way treatment 1 is timed.
        const std::string time = edit.treatment1 == EditTreatmentTime::ByDBH ? "DBH " + edit.dbh1 : "age " + edit.age1;
        treatments.push_back(TreatmentText(1, time, edit.reduction1, edit.spacing1));
    }
    // The second treatment passes no spacing, so it shows a reduction or only its age.
    if (secondLeftOut) treatments.push_back(TreatmentText(2, "age " + edit.age2, edit.reduction2, {}));
    // With no treatment left out, there is no question to ask.
    if (treatments.empty()) return {};
    // With both treatments left out, the question uses plural pronouns and "those times".
    const bool both = treatments.size() == 2;
    return std::string(sequence) + " holds " + treatments[0] + (both ? " and " + treatments[1] : "") +
           ", which the steps cannot show: the stand offers no thinning at " + (both ? "those times" : "that time") +
           ". Edited in the steps the sequence is without " + (both ? "them" : "it") +
           ", and Apply would save it so.\n\nKeep the sequence as it is stored?  (Yes ends the edit and keeps "
           "the sequence; No edits it without " + (both ? "them" : "it") + ".)";
}

}  // namespace kvr
