/*
 * Tests how a BatchState keeps its parallel arrays in step: Seqs, PlotNums, WoodTypes and Count.
 * Each test builds the state through Append, then checks Delete, Copy and SetPlotLabel against
 * what ends up in those arrays. Lines that a read left out are checked through the file text that
 * the remaining sequences and LeftOut produce together.
 */
#include "batch_state.h"

#include "batch_test_data.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

using test::kPlot7;
using test::kRedOak;
using test::kWhiteSpruce;

// Only kPlot7 carries a label; the other two are stored as " ", and each wood type is passed
// empty.
BatchState ThreeSequences() {
    BatchState state;
    state.Append(kPlot7, "Plot7", "");
    state.Append(kRedOak, " ", "");
    state.Append(kWhiteSpruce, " ", "");
    return state;
}

TEST(BatchState, DeleteMovesLaterSequencesUpAndRebuildsLabelsAndWoodTypes) {
    BatchState state = ThreeSequences();
    // After the Delete below, PlotNums[0] reads " " rather than "8", so Delete rebuilds the labels
    // from the stored lines and does not shift the PlotNums entries.
    state.PlotNums[1] = "8";  // a number that a run gave the unlabelled sequence
    // Delete returns the index selected afterwards; deleting the first of three leaves index 0
    // selected.
    EXPECT_EQ(state.Delete(0), 0);
    EXPECT_EQ(state.Count, 2u);
    EXPECT_EQ(state.Seqs[0], kRedOak);
    // Vacated slots are reset: Seqs to "", PlotNums and WoodTypes to " ".
    EXPECT_EQ(state.Seqs[2], "");
    EXPECT_EQ(state.PlotNums[0], " ");
    EXPECT_EQ(state.WoodTypes[0], "H");
    EXPECT_EQ(state.WoodTypes[1], "S");
    EXPECT_EQ(state.PlotNums[2], " ");
    EXPECT_EQ(state.WoodTypes[kMaxSequences - 1], " ");

    EXPECT_EQ(state.Delete(1), 0);  // the last one: the new last is selected
    EXPECT_EQ(state.Delete(0), -1);  // the only one: nothing is left to select
    EXPECT_EQ(state.Count, 0u);
}

// The lines the list could not show stay between the sequences they stood between when one is
// deleted, and a copy joins the list behind those at its end, as an appended line would.
TEST(BatchState, LeftOutLinesKeepTheirPlacesAmongTheSequences) {
    const std::string file =
        BatchFileText("output default txt", {"# first", kPlot7, "P2\tX\tY", kRedOak, kWhiteSpruce, "# last"});
    const BatchFileContents read = ReadBatchFile(file);
    // Each case needs a fresh state, because Delete and Copy change the one they act on.
    auto loaded = [&] {
        BatchState state;
        for (std::size_t i = 0; i < read.sequences.size(); ++i) state.Append(read.sequences[i], read.plotLabels[i], "");
        state.LeftOut = read.leftOut;
        return state;
    };
    struct Case {
        std::size_t deleted;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, {"# first", "P2\tX\tY", kRedOak, kWhiteSpruce, "# last"}},
        {1, {"# first", kPlot7, "P2\tX\tY", kWhiteSpruce, "# last"}},
        {2, {"# first", kPlot7, "P2\tX\tY", kRedOak, "# last"}},
    };
    for (const Case& c : cases) {
        BatchState state = loaded();
        state.Delete(c.deleted);
        // Both sides must match, so every left-out line has to come back in its own place among
        // the remaining sequences.
        EXPECT_EQ(BatchFileText("output default txt", state.Sequences(), state.LeftOut),
                  BatchFileText("output default txt", c.lines))
            << c.deleted;
    }
    BatchState state = loaded();
    ASSERT_TRUE(state.Copy(1));
    EXPECT_EQ(BatchFileText("output default txt", state.Sequences(), state.LeftOut),
              BatchFileText("output default txt", {"# first", kPlot7, "P2\tX\tY", kRedOak, kWhiteSpruce, "# last",
                                                   std::string(kRedOak)}));
    // Clearing the sequences also drops the left-out lines.
    state.ClearSequences();
    EXPECT_TRUE(state.LeftOut.empty());
}

TEST(BatchState, CopyAddsAnUnlabelledSequenceAtTheEndUntilTheListIsFull) {
    BatchState state = ThreeSequences();
    ASSERT_TRUE(state.Copy(0));
    EXPECT_EQ(state.Count, 4u);
    // The copy of kPlot7 keeps every field but the label, which becomes " ".
    EXPECT_EQ(state.Seqs[3], " \tS\tY\tY\tBF\t0\t18.5\t1\t0.0\t0.0\t60\t0\t15\t0\t0\t0.0\t0\t0\t2.4\t90\t");
    EXPECT_EQ(state.PlotNums[3], " ");
    EXPECT_EQ(state.WoodTypes[3], "S");

    while (state.Count < kMaxSequences) ASSERT_TRUE(state.Copy(1));
    // A full list refuses both Copy and Append, and Count stays at kMaxSequences.
    EXPECT_FALSE(state.Copy(1));
    EXPECT_FALSE(state.Append(kRedOak, " ", "H"));
    EXPECT_EQ(state.Count, kMaxSequences);
}

TEST(BatchState, ANewPlotLabelReplacesOnlyTheLabelOfTheStoredLine) {
    BatchState state = ThreeSequences();
    state.SetPlotLabel(1, "North 4");
    EXPECT_EQ(state.PlotNums[1], "North 4");
    EXPECT_EQ(state.Seqs[1], "North 4\tH\tN\tY\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t0\t8\t0.0\t30\t0\t0\t100\t");
    // An empty label leaves the line starting with its TAB.
    state.SetPlotLabel(0, "");
    EXPECT_EQ(state.Seqs[0], "\tS\tY\tY\tBF\t0\t18.5\t1\t0.0\t0.0\t60\t0\t15\t0\t0\t0.0\t0\t0\t2.4\t90\t");

    // An empty refusal means the label is accepted; TAB, LF and CR are each refused.
    EXPECT_TRUE(PlotLabelRefusal("Stand 12").empty());
    EXPECT_FALSE(PlotLabelRefusal("a\tb").empty());
    EXPECT_FALSE(PlotLabelRefusal("a\nb").empty());
    EXPECT_FALSE(PlotLabelRefusal("a\r").empty());
}

}  // namespace
}  // namespace kvr
