#pragma once

// A batch panel's host with no main window behind it, for the tests and benches that drive the
// batch panel on its own. It records what the panel asks of the menus and answers the mode the
// test sets. A program that includes it links kvr_app_batch as well.

#include <string>

#include "batch_panel.h"

namespace kvr::test {

class PanelHost : public BatchPanelHost {
public:
    void ShowBatchPanel() override {}
    void ShowSingleRunPanel() override {}
    std::string StandWoodType() override { return "S"; }
    PlotRecord StandRecord() override { return {}; }
    void EditSelectedSequence() override {}
    void CreateSequenceToAppend() override {}
    void SetMenusEnabled(bool enabled) override { menusEnabled = enabled; }
    bool AdvancedMode() override { return advancedMode; }

    bool menusEnabled = true;
    bool advancedMode = false;
};

}  // namespace kvr::test
