/*
 * Keeps the list's parallel arrays in step: Append and Copy add at position Count, Delete moves
 * only the stored lines up and then rebuilds every plot label and wood type from them, and
 * SetPlotLabel rewrites the label array and the stored line together.
 */
#include "batch_state.h"

#include "sequence_line.h"

namespace kvr {

BatchState::BatchState() { ClearSequences(); }

void BatchState::ClearSequences() {
    for (std::size_t i = 0; i < kMaxSequences; ++i) {
        Seqs[i].clear();
        PlotNums[i] = " ";
        WoodTypes[i].clear();
    }
    Count = 0;
    LeftOut.clear();
    HeaderNotes.clear();
}

std::vector<std::string> BatchState::Sequences() const {
    return {Seqs.begin(), Seqs.begin() + static_cast<std::ptrdiff_t>(Count)};
}

bool BatchState::Append(std::string sequence, std::string plotLabel, std::string woodType) {
    if (Count == kMaxSequences) return false;
    Seqs[Count] = std::move(sequence);
    PlotNums[Count] = std::move(plotLabel);
    WoodTypes[Count] = std::move(woodType);
    ++Count;
    return true;
}

int BatchState::Delete(std::size_t index) {
    // An index past the end changes nothing and returns -1 on an empty list, otherwise the index
    // itself.
    if (index >= Count) return Count == 0 ? -1 : static_cast<int>(index);
    // Only the stored lines move; PlotNums and WoodTypes are rebuilt below from their fields.
    for (std::size_t i = index; i + 1 < Count; ++i) Seqs[i] = std::move(Seqs[i + 1]);
    --Count;
    Seqs[Count].clear();
    // A left-out line whose place was after the removed sequence moves back one with it; one
    // placed right before it (before == index) keeps its number and so now sits before the
    // sequence that moved up.
    for (LeftOutLine& line : LeftOut) {
        if (line.before > index) --line.before;
    }
    for (std::size_t i = 0; i < kMaxSequences; ++i) {
        if (i < Count) {
            PlotNums[i] = SequenceField(Seqs[i], kSequencePlotField);
            WoodTypes[i] = SequenceField(Seqs[i], kSequenceWoodTypeField);
        } else {
            PlotNums[i] = " ";
            // Entries behind the end get a single-blank wood type here, where ClearSequences
            // leaves them empty.
            WoodTypes[i] = " ";
        }
    }
    if (Count == 0) return -1;
    // With Count 3, deleting index 2 selects 1, the new last; deleting index 0 selects 0, the
    // former second.
    return static_cast<int>(index < Count ? index : Count - 1);
}

bool BatchState::Copy(std::size_t index) {
    if (index >= Count) return false;
    const std::string woodType(SequenceField(Seqs[index], kSequenceWoodTypeField));
    // Both the copied line and its label carry a single blank, the list's mark for no label.
    return Append(WithSequencePlot(Seqs[index], " "), " ", woodType);
}

void BatchState::SetPlotLabel(std::size_t index, const std::string& label) {
    if (index >= Count) return;
    PlotNums[index] = label;
    Seqs[index] = WithSequencePlot(Seqs[index], label);
}

// The checks run in this order, so a label holding both a TAB and a comma is refused for the TAB.
std::string PlotLabelRefusal(std::string_view label) {
    if (label.find('\t') != std::string_view::npos)
        return "A plot number cannot hold a TAB: it would split the sequence into other fields.";
    if (label.find_first_of("\r\n") != std::string_view::npos)
        return "A plot number cannot hold a line break: it would split the sequence in two.";
    if (label.find(',') != std::string_view::npos)
        return "A plot number cannot hold a comma: the batch file would read the sequence as two items.";
    return {};
}

}  // namespace kvr
