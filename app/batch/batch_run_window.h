#pragma once

// The batch run started from the batch panel (Start, or a loaded batch file that sets
// autorun): the panel's controls and sequence list locked, the runner on the panel's
// sequences with its three bars, the end of the run told to the user, and the report opened
// in the text editor or the browser.

#include <QString>

namespace kvr {

class BatchPanel;

// `programFolder` holds the models and the exchange files; empty means the program folder.
// A model run in progress (a treatment pre-run) is waited for: the batch starts once the
// program's model-run gate is idle. Asked for before the window is shown (autorun of a file
// named on the command line), the run starts once the event loop runs.
void RunBatchOnPanel(BatchPanel& panel, const QString& programFolder = {});

// Sets the panel's Start hook to RunBatchOnPanel.
void ConnectBatchRunner(BatchPanel& panel);

}  // namespace kvr
