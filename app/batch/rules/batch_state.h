#pragma once

// The batch state that the batch panel, the sequence editing and the batch runner share:
// the stored sequence lines in list order, their plot labels and wood types, and whether
// the list or the batch settings changed since the file was created, loaded or saved.
// Position i of the arrays belongs to entry i of the sequence list; entries behind the last
// sequence are empty (`PlotNums` a single blank).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "batch_file.h"

namespace kvr {

struct BatchState {
    std::array<std::string, kMaxSequences> Seqs;
    std::array<std::string, kMaxSequences> PlotNums;  // a single blank: no label
    std::array<std::string, kMaxSequences> WoodTypes;
    std::size_t Count = 0;  // the number of sequences (list entries)
    bool BatchModified = false;
    // The file last loaded or saved (the file system's bytes); empty after New.
    std::string BatchSavePath;
    // The lines of the loaded file that the list could not show, with their places among the
    // sequences: a save writes them back there.
    std::vector<LeftOutLine> LeftOut;
    // The loaded file's own lines above "sequences:" (its comments), which a save keeps.
    std::vector<std::string> HeaderNotes;

    BatchState();

    // No sequences, no left-out lines and no header notes; `PlotNums` all a single blank,
    // `Seqs` and `WoodTypes` empty.
    void ClearSequences();

    // The stored lines of the list's entries, in list order.
    std::vector<std::string> Sequences() const;

    // Adds a sequence at the end; false (nothing stored) when the list is full.
    bool Append(std::string sequence, std::string plotLabel, std::string woodType);

    // Removes the sequence at `index` (later ones move up) and rebuilds `PlotNums` and
    // `WoodTypes` from the stored lines; a left-out line keeps its place between the
    // sequences around it. Returns the position to select afterwards: the same
    // one, the new last one when the last was removed, -1 when the list is now empty.
    int Delete(std::size_t index);

    // Stores an unlabelled copy of the sequence at `index` at the end; false when the list is
    // full.
    bool Copy(std::size_t index);

    // Gives the sequence at `index` a new plot label (empty: unlabelled), keeping the rest of
    // its line.
    void SetPlotLabel(std::size_t index, const std::string& label);
};

// Why a typed plot label cannot be stored: it would split the stored line (a TAB), the file's
// line (a line break) or the line's item when the file is read (a comma). Empty when the
// label is fine.
std::string PlotLabelRefusal(std::string_view label);

}  // namespace kvr
