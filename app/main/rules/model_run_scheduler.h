#pragma once

// Keeps the main window's model runs one at a time. A treatment pre-run asked for while a
// model runs is not started: one pre-run is kept and made once the model has ended, reading
// the steps as they are then, so any number of edits during a run costs one model run
// afterwards. A Run click during a model run is kept the same way and runs afterwards.
// Requests made while no model runs start at once (a pre-run nested in another's handling
// after that one's model has ended included).

namespace kvr {

class ModelRunScheduler {
public:
    enum class Due { Nothing, PreRun, Run };

    // True when the pre-run may start now; false when it is kept for later. A pre-run that
    // starts now reads the latest definition, so it also stands for one kept earlier.
    bool AskPreRun(bool modelRunning);

    // True when the single run may start now; false when it is kept for later.
    bool AskRun(bool modelRunning);

    // What is due once no model runs, taking it off the list; a kept Run comes first (it
    // makes its own pre-run).
    Due TakeDue();

    bool PreRunKept() const { return preRunKept_; }
    bool RunKept() const { return runKept_; }

private:
    bool preRunKept_ = false;
    bool runKept_ = false;
};

}  // namespace kvr
