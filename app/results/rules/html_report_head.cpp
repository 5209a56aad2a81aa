/*
 * Builds the HTML report's document head and the three-row head of one stand's table.
 * BatchGetHTMLTableHeader splits the stand's sequence text into fields and picks the species table
 * from the wood type. The small helpers below turn plot and treatment fields into captions, and
 * the plot, species, YTBH, regeneration and site texts are HTML-escaped. Every head row spans the
 * same 25 columns as a data row, and the table is left open for the caller to fill and close.
 */
#include "html_report_head.h"

#include <array>
#include <vector>

#include "number_text.h"
#include "report_lines.h"
#include "run_definition.h"
#include "sequence_line.h"

namespace kvr {
namespace {

// Whole keeps only the whole part of a field's leading number, as in "-0.5" -> "-1"; Value keeps
// the number as read. Both print it through GeneralForm.
std::string Whole(std::string_view text) { return GeneralForm(WholePart(LeadingNumber(text))); }
std::string Value(std::string_view text) { return GeneralForm(LeadingNumber(text)); }

struct GroupCaption {
    std::string_view metric;
    std::string_view imperial;
};

// Eight groups of three columns (the T, M and S keys) follow Stump Age, so 1 + 8 x 3 gives the 25
// columns of a data row; the order must follow kColumnKeys. The imperial volume and M.A.I.
// captions also name the board-foot unit of their S column.
constexpr std::array<GroupCaption, 8> kGroupCaptions = {{
    {"Diameter (cm)", "Diameter (in)"},
    {"Basal Area (m&sup2;/ha)", "Basal Area (ft&sup2;/acre)"},
    {"Freq. (stems/ha)", "Freq. (stems/acre)"},
    {"Height (m)", "Height (ft)"},
    {"Volume (m&sup3;/ha)", "Volume (ft&sup3;/acre)               SVOL (fbm/acre)"},
    {"M.A.I. (m&sup3;/ha/yr)", "M.A.I. (ft&sup3;/acre/yr)          SMAI (fbm/acre/yr)"},
    {"Cumulative Volume", "Cumulative Volume"},
    {"Cumulative M.A.I.", "Cumulative M.A.I."},
}};

// The sequence fields the head reads, by their position in the sequence text.
enum SeqField : std::size_t {
    WDTYPE = kSequenceWoodTypeField,
    MET = SequenceFieldIndex(PlotField::MET),
    NAT = SequenceFieldIndex(PlotField::NAT),
    SPEC = SequenceFieldIndex(PlotField::SPEC),
    LC = SequenceFieldIndex(PlotField::LC),
    SIB = SequenceFieldIndex(PlotField::SIB),
    SPX = SequenceFieldIndex(PlotField::SPX),
    SPY = SequenceFieldIndex(PlotField::SPY),
    T1Age = SequenceFieldIndex(PlotField::T1Age),
    T2Age = SequenceFieldIndex(PlotField::T2Age),
    T1DBH = SequenceFieldIndex(PlotField::T1DBH),
    T2DBH = SequenceFieldIndex(PlotField::T2DBH),
    T1IBA = SequenceFieldIndex(PlotField::T1IBA),
    T2IBA = SequenceFieldIndex(PlotField::T2IBA),
    ISD = SequenceFieldIndex(PlotField::ISD),
    STK = SequenceFieldIndex(PlotField::STK),
};

// NAT "Y" means natural regeneration, and so does a hardwood stand with NAT "N". Any NAT other
// than "Y" or "N" gives no caption. A plantation shows the first three characters of each spacing,
// so SPX "2.50", SPY "3.00", metric gives "Plantation:2.5x3.0m".
std::string RegenerationText(const std::vector<std::string_view>& f, bool metric) {
    if (f[NAT] == "Y" || (f[WDTYPE] == "H" && f[NAT] == "N")) return "Natural Regeneration";
    if (f[NAT] != "N") return "";
    std::string text = "Plantation:";
    text += f[SPX].substr(0, 3);
    text += "x";
    text += f[SPY].substr(0, 3);
    text += metric ? "m" : "ft";
    return text;
}

// With a zero site index the LC field is shown as "LCap:" and its whole part. Otherwise, when LC's
// whole part is zero, the site index is shown as typed. When both are non-zero there is no
// caption.
std::string SiteText(const std::vector<std::string_view>& f) {
    if (LeadingNumber(f[SIB]) == 0) return "LCap:" + Whole(f[LC]);
    if (WholePart(LeadingNumber(f[LC])) == 0) return "SI:" + std::string(f[SIB]);
    return "";
}

// Age comes before DBH, so a non-zero T1Age hides T1DBH. With both zero the result is empty and
// the caller's parenthesis follows nothing.
std::string TreatmentTimeText(const std::vector<std::string_view>& f, std::string_view kind) {
    if (LeadingNumber(f[T1Age]) != 0)
        return std::string(kind) + Whole(f[T1Age]) + " years of age";
    if (LeadingNumber(f[T1DBH]) != 0) return std::string(kind) + Value(f[T1DBH]) + " DBH";
    return "";
}

// A zero IBA percentage makes this a pre-commercial thinning, shown only when ISD is positive,
// with the spacing in m or ft. A non-zero IBA makes it commercial: T1Age 30 and IBA 40 give
// "Commercial thinning at 30 years of age (40%)".
std::string Treatment1Text(const std::vector<std::string_view>& f, bool metric) {
    if (WholePart(LeadingNumber(f[T1IBA])) == 0) {
        if (LeadingNumber(f[ISD]) > 0)
            return TreatmentTimeText(f, "Pre-commercial thinning at ") + " (" + Value(f[ISD]) +
                   (metric ? " m)" : " ft)");
        return "";
    }
    return TreatmentTimeText(f, "Commercial thinning at ") + " (" + Whole(f[T1IBA]) + "%)";
}

// The second treatment is always shown as commercial with T2IBA's whole percentage. T2Age comes
// before T2DBH, and if both are zero the text is empty.
std::string Treatment2Text(const std::vector<std::string_view>& f) {
    if (LeadingNumber(f[T2Age]) != 0)
        return "Commercial thinning at " + Whole(f[T2Age]) + " years of age (" + Whole(f[T2IBA]) +
               "%)";
    if (LeadingNumber(f[T2DBH]) != 0)
        return "Commercial thinning at " + Value(f[T2DBH]) + " DBH (" + Whole(f[T2IBA]) + "%)";
    return "";
}

}  // namespace

// Every TABLE gets page-break-after, so each stand's table prints on its own page. `border`
// changes only the data cells' border width, 1px or 0px.
std::string BatchGetHTMLHeader(bool border) {
    std::string html;
    ReportWrite(html, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">");
    ReportWrite(html, "<HTML>");
    ReportWrite(html, " <HEAD>");
    ReportWrite(html, "  <TITLE></TITLE>");
    ReportWrite(html, "  <STYLE TYPE=\"text/css\">");
    ReportWrite(html, "     <!--");
    ReportWrite(html, "     TABLE {page-break-after: always}");
    ReportWrite(html, "     TR.data { font-size: xx-small; text-align: right }");
    ReportWrite(html, "     TR.h0 { font-size: small; font-weight: bold}");
    ReportWrite(html, "     TR.h1 { font-size: x-small}");
    ReportWrite(html, "     TR.h2 { font-size: xx-small; text-align: center }");
    ReportWrite(html, "     TR.spacer { font-size: 2px; text-align: center }");
    ReportWrite(html, border ? "     TD.data { font-size: xx-small; border-width: 1px}"
                             : "     TD.data { font-size: xx-small; border-width: 0px}");
    ReportWrite(html, "     -->");
    ReportWrite(html, "     </STYLE>");
    ReportWrite(html, "</HEAD>");
    ReportWrite(html, "<BODY>");
    return html;
}

// The day is padded to two digits, so day 7 becomes "07"; the year is written as given.
std::string ReportDateText(std::string_view monthName, int day, int year) {
    std::string text(monthName);
    text += ' ';
    if (day < 10) text += '0';
    text += std::to_string(day);
    text += ", ";
    text += std::to_string(year);
    return text;
}

HtmlTableHead BatchGetHTMLTableHeader(std::string_view ytbh, std::string_view plot,
                                      std::string_view seq, const ReportStamp& stamp,
                                      ModelKind loadedSpeciesTable) {
    // The count is checked before any f[...] index, so a short sequence throws instead of reading
    // past the vector.
    const std::vector<std::string_view> f = SplitSequenceFields(seq);
    if (f.size() < kSequenceFieldCount) throw ReportFormatError("sequence text with fewer than 20 fields");

    HtmlTableHead head;
    // Only "H" and "S" choose a table; any other wood type keeps the loaded one, and the choice is
    // returned in speciesTable.
    head.speciesTable = f[WDTYPE] == "H"   ? ModelKind::Hardwood
                        : f[WDTYPE] == "S" ? ModelKind::Softwood
                                           : loadedSpeciesTable;
    const std::string species = SpeciesLookup(SpeciesOf(head.speciesTable), f[SPEC]);
    const bool metric = f[MET] == "Y";
    const std::string treatment1 = Treatment1Text(f, metric);
    const std::string treatment2 = Treatment2Text(f);

    std::string& html = head.html;
    ReportWrite(html, "<TABLE BORDER cellspacing=\"0\" bgcolor=\"#FFFFFF\" bordercolor=\"#CCCCCC\" "
                      "border=\"1\" cellpadding=\"3\">");
    ReportWrite(html, "  <TR class=\"h0\">");
    ReportWrite(html, "    <TD colspan=\"25\">Elderholm Department of Natural Resources");
    ReportWrite(html, "      - Quelmora Model - Version " + stamp.version + " - ");
    ReportWrite(html, "       " + stamp.date);
    ReportWrite(html, "    </TD></TR>");
    // The colspans of each head row add to 25 (5+5+2+4+3+4+2 here, 5+5+8+7 in the next row),
    // matching the 25 cells of a data row, so widening one cell means narrowing another.
    ReportWrite(html, "  <TR class=\"h1\">");
    ReportWrite(html, "    <TD colspan=\"5\"> Plot number: [" + HtmlEscape(plot) + "]</TD>");
    ReportWrite(html, "    <TD colspan=\"5\" align=\"right\">Plot parameters:</TD>");
    ReportWrite(html, std::string(metric ? "    <TD colspan=\"2\" align=\"center\">Units: Met</TD>"
                                         : "    <TD colspan=\"2\" align=\"center\">Units: Imp</TD>") +
                          "    <TD colspan=\"4\" align=\"center\">Species: " + HtmlEscape(species) +
                          "</TD>");
    ReportWrite(html, "    <TD colspan=\"3\" align=\"center\">Stocking: " + Whole(f[STK]) + "%</TD>");
    ReportWrite(html, "    <TD colspan=\"4\" align=\"center\">" + HtmlEscape(RegenerationText(f, metric)) +
                          "</TD>");
    ReportWrite(html, "    <TD colspan=\"2\" align=\"center\">" + HtmlEscape(SiteText(f)) + "</TD> </TR>");
    ReportWrite(html, "  <TR class=\"h1\">");
    ReportWrite(html, "    <TD colspan=\"5\">Years to breast height: [" + HtmlEscape(ytbh) + "]</TD>");
    ReportWrite(html, "    <TD colspan=\"5\" align=\"right\">Treatment parameters:</TD>");
    ReportWrite(html, "    <TD colspan=\"8\" align=\"center\">" +
                          (treatment1.empty() ? std::string(" &nbsp; ") : treatment1) + "</TD>");
    ReportWrite(html, "    <TD colspan=\"7\" align=\"center\">" +
                          (treatment2.empty() ? std::string(" &nbsp; ") : treatment2) + "</TD></TR>");
    ReportWrite(html, "  <TR class=\"spacer\">     <TD colspan=\"25\">&nbsp;</TD>  </TR>");
    ReportWrite(html, "  <TR class=\"h2\">");
    ReportWrite(html, "    <TD rowspan=\"2\" align=\"center\">Stump<br>");
    ReportWrite(html, "      Age</TD>");
    for (const GroupCaption& group : kGroupCaptions)
        ReportWrite(html, "    <TD colspan=\"3\" align=\"center\">" +
                              std::string(metric ? group.metric : group.imperial) + "</TD>");
    ReportWrite(html, "  </TR>");
    ReportWrite(html, "  <TR class=\"h2\" align=\"center\">");
    // This starts at 1 because SAGE's header is the Stump Age cell above, which covers this row
    // through rowspan 2.
    for (std::size_t i = 1; i < kColumnKeys.size(); ++i)
        ReportWrite(html, "    <TD>" + std::string(kColumnKeys[i]) + "</TD>");
    ReportWrite(html, "  </TR>");
    return head;
}

}  // namespace kvr
