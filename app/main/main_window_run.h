#pragma once

// The treatment pre-run and the Run button wired into the main window: its controls, the
// program's model-run service and the results window. One instance lives as a child of the
// main window, created on first use.

#include <QObject>
#include <QString>

#include <memory>

#include "model_run_scheduler.h"
#include "model_runner.h"
#include "single_run.h"
#include "treatment_editing.h"
#include "treatment_prerun.h"

class QTimer;

namespace kvr {

class KvrnSwd;
class ModelRunService;

class MainWindowRun : public QObject {
    Q_OBJECT
public:
    static MainWindowRun& Of(KvrnSwd& window);
    ~MainWindowRun() override;

    void UpdateTreatmentOptions();
    void RunClick();
    // SingleRun::JudgeStand: the judgement of Run, Save and Append To Batch.
    bool JudgeStand(bool modelNeeded) { return run_->JudgeStand(modelNeeded); }

    // The folder that holds the models and the exchange files; by default the program folder.
    // Tests and the benchmark set it before any model run.
    void SetProgramFolder(const QString& folder);

    // A model runs in this program, or another program runs one in the folder: a model run
    // asked for now would be kept until the model-run gate is idle again.
    bool ModelBusy() const;

    // The last pre-run set the treatment inputs for the stand as it stood.
    bool PreRunJudged() const { return preRun_->Judged(); }
    // The editing of step 7: typing, the pause, remembered values, what waits for a model.
    TreatmentEditing& Editing() { return *editing_; }
    const TreatmentEditing& Editing() const { return *editing_; }
    const ModelRunScheduler& Scheduler() const { return editing_->Scheduler(); }
    // The pre-run itself, on the boxes as they are (nothing of it during a reset).
    void RunPreRunNow();

private:
    explicit MainWindowRun(KvrnSwd& window);

    class WindowSteps;
    class ServiceRunner;
    class OutputWindow;
    class EditingHost;

    KvrnSwd& window_;
    std::unique_ptr<ModelRunService> service_;
    std::unique_ptr<ServiceRunner> runner_;
    std::unique_ptr<WindowSteps> steps_;
    std::unique_ptr<OutputWindow> output_;
    QTimer* pause_ = nullptr;  // the typing pause
    std::unique_ptr<EditingHost> editingHost_;
    std::unique_ptr<TreatmentEditing> editing_;
    std::unique_ptr<TreatmentPreRun> preRun_;
    std::unique_ptr<SingleRun> run_;
};

// The Apply branch of the Run button: the stand of the steps goes back into the batch
// sequence being edited.
void ApplyEditedSequence(KvrnSwd& window);

}  // namespace kvr
