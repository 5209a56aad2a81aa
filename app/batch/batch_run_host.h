#pragma once

// The batch runner's host in the program: the models run hidden through the model-run
// service under one hold of the program's model-run gate, the exchange files live in the
// service's program folder, the report is saved in one piece, and the three progress bars
// are the batch panel's.

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>

#include <functional>

#include "batch_runner.h"
#include "model_run.h"

namespace kvr {

struct BatchBars {
    QPointer<QProgressBar> softwood;  // SwdProg
    QPointer<QProgressBar> hardwood;  // HwdProg
    QPointer<QProgressBar> total;     // TotalProg
};

class ServiceBatchHost : public BatchRunHost {
public:
    // `hold` must be granted and outlive the host.
    ServiceBatchHost(ModelRunService& service, const ModelRunHold& hold, BatchBars bars,
                     std::function<bool()> gridlines);

    bool WriteInputFile(std::string_view name, std::string_view bytes, std::string* error) override;
    BatchModelOutcome RunModel(std::string_view modelName, std::string_view inputName,
                               std::string_view outputName, std::string_view inputText) override;
    bool CanWriteReport(const std::string& path, std::string* error) override;
    bool SaveReport(const std::string& path, std::string_view bytes, std::string* error) override;
    int BarValue(BatchBar bar) const override;
    void SetBar(BatchBar bar, int value) override;
    bool Gridlines() const override;
    // Lets the window's events run when they have waited long enough.
    void KeepAnswering() override;

    // The models started so far.
    int ModelStarts() const { return modelStarts_; }

private:
    QProgressBar* Bar(BatchBar bar) const;

    ModelRunService& service_;
    const ModelRunHold& hold_;
    BatchBars bars_;
    std::function<bool()> gridlines_;
    int modelStarts_ = 0;
    QElapsedTimer sinceAnswered_;
};

}  // namespace kvr
