// What a load tells about a batch file: the lines it left out and the sequences it lists that
// cannot run, each named, with how many there are in all.
#include "sequence_check.h"

#include <gtest/gtest.h>

#include "batch_file.h"
#include "batch_sequences.h"
#include "batch_test_data.h"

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

}  // namespace
}  // namespace kvr
