// The Apply branch of the Run button: the stand edited in the steps replaces the sequence it
// was read from, keeping that sequence's own plot label; the batch file is saved at once and
// the batch panel comes back.

#include <QGroupBox>

#include "kvrn_swd.h"
#include "main_window_run.h"
#include "run_record.h"
#include "sequence_line.h"

namespace kvr {
namespace {

// What the user wrote on a sequence's line behind its fields (a note, say): the steps do not
// show it, so Apply writes it back behind the edited fields.
std::string TextBehindSequence(std::string_view line) {
    std::size_t start = 0;
    for (std::size_t field = 0; field < kSequenceFieldCount; ++field) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) return {};
        start = tab + 1;
    }
    return std::string(line.substr(start));
}

}  // namespace

void ApplyEditedSequence(KvrnSwd& w) {
    BatchPanel& panel = *w.Batch;
    const int position = w.EditedPosition;
    if (position < 0 || static_cast<std::size_t>(position) >= panel.state.Count) return;
    const std::size_t i = static_cast<std::size_t>(position);

    std::string& stored = panel.state.Seqs[i];
    stored = SequenceLineText({std::string(SequenceField(stored, kSequencePlotField)),
                               std::string(WoodTypeOf(w.Run_Definition.ModelType)),
                               BuildRunRecord(w.Run_Definition, w.UnitSystem)}) +
             TextBehindSequence(stored);
    panel.ShowSequenceText(position);

    w.EndSequenceEdit();
    w.ResetRunDefinition();
    w.Kvrn->hide();
    panel.show();
    // A list whose file could not be read is saved under a name the user chooses.
    if (panel.SavePathWithoutAsking().isEmpty()) {
        w.SaveAs_Mnu_Click();
    } else {
        w.SaveBatchFile(panel.InputPath());
    }
    panel.UpdateBatchButtons();
    panel.Batch_Seq->setListIndex(position);
    panel.state.BatchModified = true;
}

}  // namespace kvr
