// What a load tells about a batch file: the lines it left out and the sequences it lists that
// cannot run, each named, with how many there are in all.
#include "sequence_check.h"

#include <gtest/gtest.h>

#include <optional>

#include "batch_file.h"
#include "batch_sequences.h"
#include "batch_test_data.h"
#include "plot_record.h"

namespace kvr {
namespace {

using test::kPlot7;
using test::kRedOak;
using test::kWhiteSpruce;
using test::Sequence;

std::string Joined(const BatchLoadProblems& problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.messagePieces.size(); ++i) text += (i > 0 ? "plots.kvb" : "") + problems.messagePieces[i];
    return text;
}

TEST(BatchLoadMessage, NamesTheFirstSequenceThatCannotRunAndCountsEveryProblem) {
    const std::string unknownCode = Sequence("P4", "S", "Y|Y|ZZ|1|0.0|1|0.0|0.0|60|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|50|");
    const std::string hardwoodCode = Sequence("", "S", "Y|Y|RO|1|0.0|1|0.0|0.0|60|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|50|");

    // Every sequence runs: nothing to tell.
    BatchLoadProblems none = BatchLoadMessage(ReadBatchFile(BatchFileText("output default txt", {kPlot7, kRedOak})), false);
    EXPECT_TRUE(none.messagePieces.empty());
    EXPECT_EQ(none.cannotRun, 0u);

    // One sequence with an unknown species code (line 18 is the first sequence line).
    const BatchFileContents one = ReadBatchFile(BatchFileText("output default txt", {kPlot7, unknownCode}));
    ASSERT_EQ(one.sequences.size(), 2u);
    BatchLoadProblems problems = BatchLoadMessage(one, false);
    EXPECT_EQ(problems.cannotRun, 1u);
    EXPECT_EQ(Joined(problems),
              "Sequence 2 (plot P4) on line 19 of the batch file plots.kvb cannot be run: its species code \"ZZ\" is "
              "not one of the softwood species (WP, RP, BS, RS, WS, NS, BF, EH). It is listed, so that it can be "
              "edited or deleted; Start runs the batch once every sequence can run.");
    // Advanced mode checks no stand.
    EXPECT_TRUE(BatchLoadMessage(one, true).messagePieces.empty());

    // A line left out, and two sequences that cannot run (a hardwood code in a softwood line,
    // and a stand whose step message has no full stop of its own).
    const std::string stocking = Sequence("", "S", "Y|Y|WS|5|0.0|1|0.0|0.0|60|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|150|");
    const BatchFileContents many =
        ReadBatchFile(BatchFileText("output default txt", {kWhiteSpruce, "# a note", hardwoodCode, stocking}));
    problems = BatchLoadMessage(many, false);
    EXPECT_EQ(problems.cannotRun, 2u);
    EXPECT_EQ(Joined(problems),
              "Line 19 of the batch file plots.kvb is not a sequence that can be read: it holds no fields separated "
              "by TABs. It was left out of the list; saving keeps it in the file as it is. Sequence 2 (no plot "
              "label) on line 20 of "
              "the batch file plots.kvb cannot be run: its species code \"RO\" is not one of the softwood species "
              "(WP, RP, BS, RS, WS, NS, BF, EH). It is listed, so that it can be edited or deleted; Start runs the "
              "batch once every sequence can run. In all, 1 line was left out of the list and 2 sequences cannot "
              "run.");

    // Only lines left out: each named with why, and the count once there are more than one.
    const BatchFileContents leftOut = ReadBatchFile(BatchFileText("output default txt", {"# a", kPlot7, "# b"}));
    EXPECT_EQ(Joined(BatchLoadMessage(leftOut, false)),
              "Line 18 of the batch file plots.kvb is not a sequence that can be read: it holds no fields separated "
              "by TABs. It was left out of the list; saving keeps it in the file as it is. Line 20 was left out too: "
              "it holds no fields separated by TABs. In all, 2 lines were left out of the list and 0 sequences "
              "cannot run.");
    // Ten lines are named; of more, how many.
    std::vector<std::string> lines = {kPlot7};
    for (int i = 0; i < 12; ++i) lines.push_back(i % 2 == 0 ? Sequence("", "X", "Y|Y|WS|5|0.0|1|0.0|0.0|60|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|50|") : "# note");
    const std::string twelve = Joined(BatchLoadMessage(ReadBatchFile(BatchFileText("output default txt", lines)), false));
    EXPECT_NE(twelve.find("Line 19 of the batch file plots.kvb is not a sequence that can be read: its wood type "
                          "\"X\" is neither S nor H."),
              std::string::npos)
        << twelve;
    EXPECT_NE(twelve.find(" Line 20 was left out too: it holds no fields separated by TABs. Line 21 was left out "
                          "too: its wood type \"X\" is neither S nor H."),
              std::string::npos)
        << twelve;
    EXPECT_NE(twelve.find(" Line 28 was left out too: "), std::string::npos) << twelve;
    EXPECT_EQ(twelve.find("Line 29 was"), std::string::npos) << twelve;
    EXPECT_NE(twelve.find(" 2 more lines were left out as well, each kept in the file as it is. In all, 12 lines "
                          "were left out of the list and 0 sequences cannot run."),
              std::string::npos)
        << twelve;

    const BatchFileContents oneLeftOut = ReadBatchFile(BatchFileText("output default txt", {kPlot7, "# b"}));
    EXPECT_EQ(Joined(BatchLoadMessage(oneLeftOut, false)),
              "Line 19 of the batch file plots.kvb is not a sequence that can be read: it holds no fields separated "
              "by TABs. It was left out of the list; saving keeps it in the file as it is.");
}

// The line of an imperial natural white spruce stand on site index 18.5 ft, stocking 100,
// rotation 60, with `text` in place of one field.
std::string WhiteSpruceWith(PlotField field, const std::string& text) {
    std::vector<std::string> fields = {"N",   "Y",   "WS",  "0",   "18.5", "1",   "0.0", "0.0", "60",
                                       "0.0", "0.0", "0.0", "0.0", "0.0",  "0.0", "0.0", "0.0", "100"};
    fields[static_cast<std::size_t>(field)] = text;
    std::string line = " \tS\t";
    for (const std::string& f : fields) line += f + "\t";
    return line;
}

// Advanced mode runs values the steps refuse, but never as another field's or another stand's
// value: a field that the model would not read as one value in its own place is refused, named
// with its text and what the model would make of it. Checked mode refuses such a line as well.
TEST(SequenceRunProblem, InAdvancedModeAFieldIsRefusedWhenTheModelWouldNotReadItAsOneValueInItsPlace) {
    const std::string several = "would be read by the model as more than one value, which moves every later field.";
    const std::string slash =
        "holds a slash, which ends the model's record: the fields from there on would keep the previous stand's "
        "values.";
    const std::string comma = "holds a comma, which the model reads as a separator between values.";
    const std::string repeat = "begins with a repeat count, which the model reads as that many fields.";
    const std::string notANumber = "is not a number the model can read.";
    struct Case {
        PlotField field;
        const char* text;
        std::optional<std::string> message;  // nothing: the stand runs
    };
    const Case cases[] = {
        // What the model would misread or stop at.
        {PlotField::T2IBA, "0./0", "its field IBA2 \"0./0\" " + slash},
        {PlotField::ISD, "/", "its field ISD \"/\" " + slash},
        {PlotField::SIB, "18 5", "its field SI \"18 5\" " + several},
        {PlotField::STK, "40 100", "its field STK% \"40 100\" " + several},
        {PlotField::SPEC, "W S", "its field SPEC \"W S\" " + several},
        {PlotField::SIB, "2*18.5", "its field SI \"2*18.5\" " + repeat},
        {PlotField::NAT, "2*", "its field NAT \"2*\" " + repeat},
        {PlotField::SIB, "18,5", "its field SI \"18,5\" " + comma},
        {PlotField::RAGE, ",", "its field RAGE \",\" " + comma},
        {PlotField::FREQ, "1e39", "its field FREQ \"1e39\" " + notANumber},
        {PlotField::ISD, "'2'", "its field ISD \"'2'\" " + notANumber},
        {PlotField::T1Age, "4O", "its field T1AGE \"4O\" " + notANumber},
        {PlotField::LC, "5.0", "its field LC \"5.0\" is not a whole number the model can read."},
        {PlotField::SPEC, "'WS",
         "its field SPEC \"'WS\" opens a quotation that the model would read on into the later fields."},
        // What the model reads as one value in its own place, however unusual.
        {PlotField::STK, " 100 ", std::nullopt},
        {PlotField::STK, "1E2", std::nullopt},
        {PlotField::T2IBA, "+0", std::nullopt},
        {PlotField::T2IBA, "0.", std::nullopt},
        {PlotField::SIB, "-6", std::nullopt},
        {PlotField::SIB, "1e-60", std::nullopt},
        {PlotField::MET, "y", std::nullopt},
        {PlotField::NAT, "Yes", std::nullopt},
        {PlotField::SPEC, "'WS'", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string line = WhiteSpruceWith(c.field, c.text);
        EXPECT_EQ(SequenceRunProblem(line, /*advancedMode=*/true), c.message) << c.text;
        if (c.message) {
            EXPECT_TRUE(SequenceRunProblem(line, false).has_value()) << c.text;
        }
    }
    EXPECT_EQ(SequenceRunProblem(WhiteSpruceWith(PlotField::STK, "100"), true), std::nullopt);

    // Each field is named as the report names it.
    const char* const names[kPlotFieldCount] = {"UNIT",  "NAT",   "SPEC",  "LC",    "SI",   "FREQ",
                                                "XSPC",  "YSPC",  "RAGE",  "RDBH",  "T1AGE", "T2AGE",
                                                "T1DBH", "T2DBH", "IBA1",  "IBA2",  "ISD",  "STK%"};
    for (std::size_t i = 0; i < kPlotFieldCount; ++i) {
        const std::optional<std::string> problem = SequenceRunProblem(WhiteSpruceWith(PlotField(i), "1 2"), true);
        ASSERT_TRUE(problem) << names[i];
        EXPECT_EQ(*problem, std::string("its field ") + names[i] + " \"1 2\" " + several);
    }

    // Loading a batch file in advanced mode names such a sequence as well.
    const BatchFileContents file = ReadBatchFile(
        BatchFileText("output default txt", {WhiteSpruceWith(PlotField::STK, "40"),
                                              WhiteSpruceWith(PlotField::T2IBA, "0./0"), kWhiteSpruce}));
    const BatchLoadProblems problems = BatchLoadMessage(file, true);
    EXPECT_EQ(problems.cannotRun, 1u);
    EXPECT_NE(Joined(problems).find("Sequence 2 (no plot label) on line 19 of the batch file plots.kvb cannot be run: "
                                    "its field IBA2 \"0./0\" holds a slash"),
              std::string::npos)
        << Joined(problems);
}

}  // namespace
}  // namespace kvr
