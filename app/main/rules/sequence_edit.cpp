#include "sequence_edit.h"

#include <vector>

#include "number_text.h"
#include "sequence_line.h"

namespace kvr {
namespace {

std::string WholeText(std::string_view field) { return GeneralForm(WholePart(LeadingNumber(field))); }

}  // namespace

std::optional<SequenceEdit> ReadSequenceForEdit(std::string_view line) {
    const std::vector<std::string_view> f = SplitSequenceFields(line);
    if (f.size() < kSequenceFieldCount) return std::nullopt;
    auto field = [&](PlotField p) { return f[SequenceFieldIndex(p)]; };
    auto value = [&](PlotField p) { return LeadingNumber(field(p)); };

    SequenceEdit edit;
    edit.plot = f[kSequencePlotField];

    const std::string_view woodType = f[kSequenceWoodTypeField];
    if (woodType != "S" && woodType != "H") return std::nullopt;
    edit.hardwood = woodType == "H";

    const std::string_view met = field(PlotField::MET);
    if (met != "Y" && met != "N") return std::nullopt;
    edit.metric = met == "Y";

    const std::string_view nat = field(PlotField::NAT);
    if (nat != "Y" && nat != "N") return std::nullopt;
    edit.plantation = nat == "N" && !edit.hardwood;
    if (edit.plantation) {
        edit.spacingX = field(PlotField::SPX);
        edit.spacingY = field(PlotField::SPY);
    }

    edit.speciesCode = field(PlotField::SPEC);

    const double landCap = WholePart(value(PlotField::LC));
    if (value(PlotField::SIB) != 0) {
        if (landCap != 0) return std::nullopt;
        edit.bySiteIndex = true;
        edit.siteIndex = field(PlotField::SIB);
    } else {
        edit.landCapClass = ToWholeFloor(landCap);
    }

    edit.stocking = WholeText(field(PlotField::STK));

    if (WholePart(value(PlotField::RAGE)) == 0) {
        edit.byRotationDBH = true;
        edit.rotationDBH = field(PlotField::RDBH);
    } else {
        if (value(PlotField::RDBH) != 0) return std::nullopt;
        edit.rotationAge = WholeText(field(PlotField::RAGE));
    }

    if (value(PlotField::T1Age) != 0) {
        edit.treatment1 = EditTreatmentTime::ByAge;
        edit.age1 = WholeText(field(PlotField::T1Age));
    } else if (value(PlotField::T1DBH) != 0) {
        edit.treatment1 = EditTreatmentTime::ByDBH;
        edit.dbh1 = field(PlotField::T1DBH);
    }
    edit.reduction1 = WholeText(field(PlotField::T1IBA));
    edit.spacing1 = field(PlotField::ISD);

    edit.treatment2 = value(PlotField::T2Age) != 0;
    edit.age2 = WholeText(field(PlotField::T2Age));
    edit.reduction2 = WholeText(field(PlotField::T2IBA));

    // The steps run a hardwood stand to a rotation age and time its thinnings by age: a
    // rotation DBH or a thinning by DBH would be dropped without a word, and lost on Apply.
    if (edit.hardwood && (edit.byRotationDBH || edit.treatment1 == EditTreatmentTime::ByDBH)) return std::nullopt;
    return edit;
}

}  // namespace kvr
