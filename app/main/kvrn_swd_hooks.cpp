// Operations of the main window that belong to the treatment pre-run, the single run, the
// file commands, the batch panel and the help. Each is one function here so that it can be
// filled in on its own; until then each does the least that keeps the steps usable.

#include <QGroupBox>
#include <QLabel>

#include "kvrn_swd.h"
#include "proportional_layout.h"
#include "services.h"

namespace kvr {

// Stand-in until the treatment pre-run exists: every treatment input is open, as in
// advanced mode.
void KvrnSwd::UpdateTreatmentOptions() {
    for (QWidget* control : {static_cast<QWidget*>(BA1), static_cast<QWidget*>(Spacing),
                             static_cast<QWidget*>(Age2), static_cast<QWidget*>(BA2)}) {
        control->show();
        control->setEnabled(true);
    }
    for (QLabel* label : {Step7_BA1, BA1_lbl, Step7_Spac, Spac1_lbl, Step7_Age2, Age2_lbl, Step7_BA2, BA2_lbl})
        label->setEnabled(true);
    Treatment2->show();
    TreatmentsChecked = true;
}

// Stand-in until the single run exists: checks the treatments and reports a failure.
void KvrnSwd::Run_Click() {
    ValidateStep7(0);
    if (!Validation.ErrFlag) return;
    ShowMessage(this, {QString::fromStdString(Validation.ErrMsg), QStringLiteral("Input Error"),
                       MessageIcon::Exclamation, MessageButtons::Ok});
    ShowErrorStep();
}

void KvrnSwd::Form_Resize() { ResizeForm(this); }
void KvrnSwd::Append_Btn_Click() {}
void KvrnSwd::CancelAppend_Click() {}
void KvrnSwd::New_Mnu_Click() {}
void KvrnSwd::Open_Mnu_Click() {}
void KvrnSwd::Save_Mnu_Click() {}
void KvrnSwd::SaveAs_Mnu_Click() {}
void KvrnSwd::AppendToBatch_Mnu_Click() {}
void KvrnSwd::Close_Mnu_Click() {}
void KvrnSwd::Exit_Program_Click() {}
void KvrnSwd::Batch_Mnu_Click() {}
void KvrnSwd::Single_Mnu_Click() {}
void KvrnSwd::Help_Click() {}
void KvrnSwd::Definitions_Mnu_Click() {}
void KvrnSwd::NSpruceHelp_Click() {}
void KvrnSwd::Help4a_Click() {}

}  // namespace kvr
