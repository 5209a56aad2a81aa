// The step buttons, the silent re-check after an edit, the step panels, the guidance texts
// and the advanced-mode switch of the main window.

#include <QAction>
#include <QGroupBox>
#include <QLabel>

#include "guidance_text.h"
#include "kvrn_swd.h"
#include "services.h"
#include "step_navigation.h"

namespace kvr {
namespace {

// Runs the seven-step guided input. A step button goes through StepButtonClick, which settles
// typed treatments, raises StepReached, checks the steps reached and enables buttons from the
// decision. It then either reports the error and shows the failing step, or collects the previous
// step, refreshes the target step's help and controls, and shows its panel. StepEdited and
// ButtonsFollowStand repeat the check silently after edits and change only which buttons are
// enabled. ShowStepPanel hides every panel, help text and link before it shows one step. Advanced
// mode, which is the checked state of Adv_Mode, turns these checks off.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void KvrnSwd::Step1_Btn_Click() { StepButtonClick(1); }
void KvrnSwd::Step2_Btn_Click() { StepButtonClick(2); }
void KvrnSwd::Step3_Btn_Click() { StepButtonClick(3); }
void KvrnSwd::Step4_Btn_Click() { StepButtonClick(4); }
void KvrnSwd::Step5_Btn_Click() { StepButtonClick(5); }
void KvrnSwd::Step6_Btn_Click() { StepButtonClick(6); }
void KvrnSwd::Step7_Btn_Click() { StepButtonClick(7); }

// Numbers outside 1 to 7 are ignored. StepReached only grows. The check never goes past
// CheckableSteps: with StepReached at 7 and CheckableSteps at 5, steps 1 to 5 are checked. The
// flag is cleared first because the decision reads it. Buttons are enabled even on error, so the
// failing step stays reachable.
void KvrnSwd::StepButtonClick(int n) {
    if (n < 1 || n > 7) return;
    SettleTypedTreatments();
    StepReached = std::max(StepReached, StepFloor(n));
    Validation.ErrFlag = false;
    ValidateSteps(std::min(StepReached, CheckableSteps()));
    const StepButtonDecision decision = DecideStepButton(n, StepReached, Validation);
    EnableSteps(decision.enableUpTo);
    if (decision.reportError) {
        ShowMessage(this, {Q(Validation.ErrMsg), QStringLiteral("Input Error"), MessageIcon::Exclamation,
                           MessageButtons::Ok});
        ShowErrorStep();
        return;
    }
    // Each case first collects the step before n into Run_Definition, then builds help and
    // controls for n, whose help reads Run_Definition and UnitSystem. Step 1 applies itself
    // instead. Only 7 reaches default.
    switch (n) {
        case 1:
            UpdateHelp1();
            ApplyStep1();
            break;
        case 2:
            GetStep1();
            UpdateHelp2();
            RefreshStep2();
            break;
        case 3:
            GetStep2();
            UpdateHelp3();
            RefreshStep3();
            break;
        case 4:
            GetStep3();
            UpdateHelp4();
            RefreshStep4();
            break;
        case 5:
            GetStep4();
            UpdateHelp5();
            RefreshStep5();
            break;
        case 6:
            GetStep5();
            UpdateHelp6();
            RefreshStep6();
            break;
        default:
            GetStep6();
            UpdateHelp7();
            RefreshStep7();
            UpdateTreatmentOptions();
            break;
    }
    ShowStepPanel(static_cast<std::int16_t>(n));
}

// Unlike a click, this checks up to the full StepReached, shows no message and leaves the panel as
// it is.
void KvrnSwd::StepEdited(std::int16_t n) {
    if (AdvancedMode() || n < 1 || n > 7) return;
    Validation.ErrFlag = false;
    ValidateSteps(StepReached);
    EnableSteps(EnableAfterEdit(n, StepReached, Validation));
}

void KvrnSwd::ButtonsFollowStand() {
    // This runs only once step 7 has been reached and no reset is in progress. The last argument
    // is true only when all seven steps can be checked.
    if (AdvancedMode() || resetting_ > 0 || StepReached < 7) return;
    const std::int16_t checkable = CheckableSteps();
    Validation.ErrFlag = false;
    ValidateSteps(std::min(StepReached, checkable));
    EnableSteps(EnableForStand(StepReached, Validation, checkable == 7));
}

void KvrnSwd::Clear_Click() { ResetRunDefinition(); }

void KvrnSwd::HideStepPanels() {
    Options_Help->hide();
    for (QFrame* frame : StepFrames) frame->hide();
    for (QLabel* label : HelpLabels) label->hide();
    NSpruceHelp->hide();
    Help4a->hide();
}

// A value of 0 shows the general options help under the plain title. Any other value outside 1 to
// 7 leaves everything hidden. For example, n = 3 shows StepFrames[2], HelpLabels[2] and the title
// "Step 3:".
void KvrnSwd::ShowStepPanel(std::int16_t n) {
    HideStepPanels();
    if (n == 0) {
        Options_Help->show();
        Options->setTitle(QStringLiteral("Options:"));
        return;
    }
    if (n < 1 || n > 7) return;
    const auto index = static_cast<std::size_t>(n - 1);
    StepFrames[index]->show();
    HelpLabels[index]->show();
    Options->setTitle(QStringLiteral("Step %1:").arg(n));
    switch (n) {
        case 1: MoveFocusTo(Choose_Swd->value() ? Choose_Swd : Choose_Hwd); break;
        // With plantation chosen, focus goes to the X spacing box.
        case 2: MoveFocusTo(chkNat->value() ? static_cast<QWidget*>(chkNat) : spac1); break;
        case 3:
            if (lstSpecies->text() == QStringLiteral("Norway Spruce")) NSpruceHelp->show();
            MoveFocusTo(lstSpecies);
            break;
        case 4:
            Help4a->show();
            MoveFocusTo(choose_Land->value() ? static_cast<QWidget*>(Lcap) : Site);
            break;
        case 5: MoveFocusTo(Stocking_Index); break;
        case 6: MoveFocusTo(Step6_opt1->value() ? txtRotAge : txtRotDBH); break;
        default:
            // Focus moves only to a box that is shown. Otherwise it stays where it was.
            if (Step7_T1Age->value() && !Age1->isHidden())
                MoveFocusTo(Age1);
            else if (Step7_T1DBH->value() && !DBH1->isHidden())
                MoveFocusTo(DBH1);
            break;
    }
}

void KvrnSwd::UpdateHelp2() {
    HelpLabels[1]->setText(Q(RegenerationHelp(Run_Definition.ModelType, chkPlant->value(), UnitSystem)));
}

void KvrnSwd::UpdateHelp3() {
    const std::string species = lstSpecies->text().toStdString();
    HelpLabels[2]->setText(Q(SpeciesHelp(species)));
    // The Norway Spruce link is shown or hidden together with the new species help.
    NSpruceHelp->setVisible(species == "Norway Spruce");
}

void KvrnSwd::UpdateHelp4() {
    HelpLabels[3]->setText(Q(SiteHelp(Run_Definition.ModelType, Step3_Spec->text().toStdString(),
                                      choose_Site->value(), UnitSystem)));
}

void KvrnSwd::UpdateHelp6() {
    HelpLabels[5]->setText(Q(LengthHelp(Choose_Swd->value(), Step6_opt1->value(), choose_Metric->value())));
}

void KvrnSwd::UpdateHelp7() { HelpLabels[6]->setText(Q(TreatmentHelp(UnitSystem))); }

bool KvrnSwd::AdvancedMode() const { return Adv_Mode->isChecked(); }

// Entering advanced mode needs a Yes. The definition is then reset, every step is enabled through
// EnableSteps(8), and the action is checked. Leaving unchecks the action before the reset, so the
// reset runs with advanced mode off.
void KvrnSwd::Adv_Mode_Click() {
    if (!AdvancedMode()) {
        const MessageAnswer answer = ShowMessage(
            this, {QString::fromLatin1(kAdvancedModeQuestion), QString::fromLatin1(kAdvancedModeTitle),
                   MessageIcon::None, MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes) return;
        ResetRunDefinition();
        EnableSteps(8);
        Adv_Mode->setChecked(true);
        return;
    }
    Adv_Mode->setChecked(false);
    ResetRunDefinition();
}

}  // namespace kvr
