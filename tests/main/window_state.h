#pragma once

// The one main window lives for the whole test program, so whatever a test leaves behind (a
// File menu item disabled, append mode, a sequence edited, the batch panel, a results window)
// is what the next test meets. Each fixture puts the window back as the program starts it.

#include <QAction>
#include <QGroupBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "batch_state.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "model_run.h"
#include "results_window.h"

namespace kvr::test {

inline void PutMainWindowBack(KvrnSwd& w) {
    // A model that still runs would judge or run the next test's stand.
    for (int i = 0; i < 3000 && ModelRunService::IsBusy(); ++i) QTest::qWait(10);
    ResultsWindow().hide();
    w.Adv_Mode->setChecked(false);
    w.Append_Btn->hide();
    w.CancelAppend->hide();
    w.Run->setText(QStringLiteral("Run"));
    w.Run->show();
    w.EditedPosition = -1;
    w.Batch->hide();
    w.Kvrn->show();
    w.ResetRunDefinition();
    w.Batch->Batch_Seq->clear();
    w.Batch->state = BatchState{};
    w.Batch->batch_in->setText(QStringLiteral("<< No Input Selected >>"));
    w.Batch->batch_out->setText(QStringLiteral("<< No Output File Selected >>"));
    // The File menu's items as the single-run panel has them.
    w.File_Mnu_Click();
}

// Waits until typing has paused and no model runs or waits to run for the window.
inline void WaitForModelRuns(KvrnSwd& w) {
    const MainWindowRun& run = MainWindowRun::Of(w);
    for (int i = 0; i < 3000; ++i) {
        if (!w.TreatmentTypingPending() && !ModelRunService::IsBusy() && !run.Scheduler().PreRunKept() &&
            !run.Scheduler().RunKept()) {
            return;
        }
        QTest::qWait(10);
    }
    ADD_FAILURE() << "model runs did not settle";
}

// The window shown in its start state, single-run panel up, with both real models in
// `folder`, where every model run of the test writes its exchange files.
inline void ShowWindowWithModels(KvrnSwd& w, const QTemporaryDir& folder) {
    ASSERT_TRUE(folder.isValid());
    w.Adv_Mode->setChecked(false);
    w.Batch->hide();
    w.Kvrn->show();
    w.show();
    w.activateWindow();
    MainWindowRun::Of(w).SetProgramFolder(folder.path());
    for (const char* model : {"SWKVR", "HWKVR"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/") + model, folder.filePath(model)));
    }
    w.ResetRunDefinition();
}

}  // namespace kvr::test
