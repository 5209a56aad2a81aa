/*
 * Each Ask call either clears its flag and allows a start, or sets the flag while a model runs, so
 * repeated requests collapse into one. TakeDue returns a kept Run before a kept pre-run and clears
 * that flag.
 */
#include "model_run_scheduler.h"

namespace kvr {

bool ModelRunScheduler::AskPreRun(bool modelRunning) {
    if (modelRunning) {
        preRunKept_ = true;
        return false;
    }
    preRunKept_ = false;
    return true;
}

bool ModelRunScheduler::AskRun(bool modelRunning) {
    if (modelRunning) {
        runKept_ = true;
        return false;
    }
    runKept_ = false;
    return true;
}

ModelRunScheduler::Due ModelRunScheduler::TakeDue() {
    if (runKept_) {
        runKept_ = false;
        return Due::Run;
    }
    if (preRunKept_) {
        preRunKept_ = false;
        return Due::PreRun;
    }
    return Due::Nothing;
}

}  // namespace kvr
