// The handlers of the step inputs: clicks and changes refresh their step and re-check the
// steps, keys are filtered (Enter moves on), and the focus highlights the input's labels.

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QTimer>

#include "key_filters.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "model_run.h"

namespace kvr {
namespace {

std::function<void()> BeepHook() {
    return [] { Beep(); };
}

// Applies a key filter to the key code of a key handler.
void DecimalFilter(int& key, const TextBox* box) {
    auto code = static_cast<std::int16_t>(key);
    key = FilterDecimalKey(code, box->text().toStdString(), BeepHook());
}

void IntegerFilter(int& key) {
    auto code = static_cast<std::int16_t>(key);
    key = FilterIntegerKey(code, BeepHook());
}

// The toolkit's colours: 00BBGGRR, or a system colour when the high bit is set.
QColor ToolkitColor(std::uint32_t value) {
    if (value & 0x80000000u) return QApplication::palette().color(QPalette::Button);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace

void KvrnSwd::Highlight(std::initializer_list<QWidget*> controls, bool on) {
    const std::uint32_t color = on ? HighlightColor : NormalBackColor;
    for (QWidget* control : controls) {
        if (color & 0x80000000u) {
            // A system colour is the one the controls have of themselves: they get their own
            // background back, not a button-face patch over the frame's (which differs here).
            QPalette palette = control->palette();
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
                palette.setColor(role, QApplication::palette(control).color(role));
            control->setPalette(palette);
            control->setAutoFillBackground(false);
        } else {
            SetBackColor(control, ToolkitColor(color));
        }
    }
}

void KvrnSwd::ConnectHandlers() {
    ConnectButtons();
    ConnectStep1Handlers();
    ConnectStep2Handlers();
    ConnectStep3Handlers();
    ConnectStep4Handlers();
    ConnectStep5Handlers();
    ConnectStep6Handlers();
    ConnectStep7Handlers();
    ConnectMenus();
    ConnectFocusHighlights();
}

void KvrnSwd::ConnectButtons() {
    for (std::size_t i = 0; i < StepButtons.size(); ++i)
        StepButtons[i]->onClick = [this, i] { StepButtonClick(static_cast<int>(i) + 1); };
    Clear->onClick = [this] { Clear_Click(); };
    Run->onClick = [this] { Run_Click(); };
    Append_Btn->onClick = [this] { Append_Btn_Click(); };
    CancelAppend->onClick = [this] { CancelAppend_Click(); };
}

void KvrnSwd::ConnectStep1Handlers() {
    auto pair = [this](OptionButton* on, OptionButton* off) {
        return [this, on, off] {
            off->setValue(false);
            on->setValue(true);
            ApplyStep1();
            StepEdited(1);
        };
    };
    Choose_Swd->onClick = pair(Choose_Swd, Choose_Hwd);
    Choose_Hwd->onClick = pair(Choose_Hwd, Choose_Swd);
    choose_Metric->onClick = pair(choose_Metric, choose_Imperial);
    choose_Imperial->onClick = pair(choose_Imperial, choose_Metric);
}

void KvrnSwd::ConnectStep2Handlers() {
    chkPlant->onClick = [this] {
        chkPlant->setValue(true);
        chkNat->setValue(false);
        RefreshStep2();
        UpdateHelp2();
        if (!spac2->isHidden()) MoveFocusTo(spac1);
        StepEdited(2);
    };
    chkNat->onClick = [this] {
        chkNat->setValue(true);
        chkPlant->setValue(false);
        RefreshStep2();
        UpdateHelp2();
        StepEdited(2);
    };
    spac1->onChange = spac2->onChange = [this] {
        RefreshStep2();
        StepEdited(2);
    };
    spac1->onKeyPress = [this](int& key) {
        if (key == kKeyEnter) MoveFocusTo(spac2);
        DecimalFilter(key, spac1);
    };
    spac2->onKeyPress = [this](int& key) {
        if (key == kKeyEnter) Step3_Btn_Click();
        DecimalFilter(key, spac2);
    };
}

void KvrnSwd::ConnectStep3Handlers() {
    lstSpecies->onClick = [this] {
        RefreshStep3();
        StepEdited(3);
        UpdateHelp3();
    };
    lstSpecies->onKeyPress = [this](int& key) {
        if (key == kKeyEnter) Step4_Btn_Click();
    };
}

void KvrnSwd::ConnectStep4Handlers() {
    Lcap->onClick = [this] {
        RefreshStep4();
        StepEdited(4);
    };
    Lcap->onKeyPress = [this](int& key) {
        if (key == kKeyEnter) Step5_Btn_Click();
    };
    choose_Land->onClick = [this] {
        RefreshStep4();
        if (!Lcap->isHidden()) MoveFocusTo(Lcap);
        StepEdited(4);
    };
    choose_Site->onClick = [this] {
        RefreshStep4();
        if (!Site->isHidden()) MoveFocusTo(Site);
        StepEdited(4);
    };
    Site->onChange = [this] {
        RefreshStep4();
        StepEdited(4);
    };
    Site->onKeyPress = [this](int& key) {
        if (key == kKeyEnter) Step5_Btn_Click();
        DecimalFilter(key, Site);
    };
}

void KvrnSwd::ConnectStep5Handlers() {
    Stocking_Index->onChange = [this] {
        RefreshStep5();
        StepEdited(5);
    };
    Stocking_Index->onKeyPress = [this](int& key) {
        if (key == kKeyEnter) Step6_Btn_Click();
        IntegerFilter(key);
    };
}

void KvrnSwd::ConnectStep6Handlers() {
    Step6_opt1->onClick = [this] {
        Step6_opt1->setValue(true);
        Step6_opt2->setValue(false);
        RefreshStep6();
        if (!txtRotAge->isHidden()) MoveFocusTo(txtRotAge);
        StepEdited(6);
    };
    Step6_opt2->onClick = [this] {
        Step6_opt2->setValue(true);
        Step6_opt1->setValue(false);
        RefreshStep6();
        if (!txtRotDBH->isHidden()) MoveFocusTo(txtRotDBH);
        StepEdited(6);
    };
    txtRotAge->onChange = txtRotDBH->onChange = [this] {
        RefreshStep6();
        StepEdited(6);
    };
    txtRotAge->onKeyPress = [this](int& key) {
        if (key == kKeyEnter) Step7_Btn_Click();
        IntegerFilter(key);
    };
    txtRotDBH->onKeyPress = [this](int& key) {
        if (key == kKeyEnter) Step7_Btn_Click();
        DecimalFilter(key, txtRotDBH);
    };
}

void KvrnSwd::ConnectStep7Handlers() {
    Step7_T1Age->onClick = [this] {
        Step7_T1Age->setValue(true);
        Step7_T1DBH->setValue(false);
        RefreshStep7();
        if (!Age1->isHidden()) MoveFocusTo(Age1);
    };
    Step7_T1DBH->onClick = [this] {
        Step7_T1Age->setValue(false);
        Step7_T1DBH->setValue(true);
        RefreshStep7();
        if (!DBH1->isHidden()) MoveFocusTo(DBH1);
    };
    // The editing of step 7 hears of every typed edit and every change of the boxes whose
    // values the pre-run judges: a typed value once typing pauses, a value set in code (a
    // load, a reset, the pre-run's own emptying) at once.
    const std::pair<TextBox*, EditedBox> edited[] = {{Age1, EditedBox::Age1},
                                                     {Age2, EditedBox::Age2},
                                                     {DBH1, EditedBox::Dbh1},
                                                     {BA1, EditedBox::Reduction1},
                                                     {Spacing, EditedBox::Spacing}};
    for (const auto& [box, which] : edited) {
        // Emitted just before the change that the same edit raises.
        connect(box, &QLineEdit::textEdited, this, [this, which](const QString& text) {
            MainWindowRun::Of(*this).Editing().Typed(which, text.toStdString());
        });
        box->onChange = [this, box, which] {
            RefreshStep7();
            MainWindowRun::Of(*this).Editing().Changed(which, box->text().toStdString());
            // The buttons follow the value shown, judged or not (a pre-run follows it again).
            ButtonsFollowStand();
        };
    }
    BA2->onChange = [this] {
        RefreshStep7();
        ButtonsFollowStand();
    };
    // No box ever drops a key because a pre-run runs: keys typed meanwhile are applied in
    // order, and the pre-run judges the value once typing pauses.
    Age1->onKeyPress = [](int& key) { IntegerFilter(key); };
    Age2->onKeyPress = [](int& key) { IntegerFilter(key); };
    DBH1->onKeyPress = [this](int& key) { DecimalFilter(key, DBH1); };
    BA1->onKeyPress = [this](int& key) { DecimalFilter(key, BA1); };
    Spacing->onKeyPress = [this](int& key) { DecimalFilter(key, Spacing); };
    BA2->onKeyPress = [this](int& key) { DecimalFilter(key, BA2); };
}

bool KvrnSwd::TreatmentTypingPending() const {
    return MainWindowRun::Of(const_cast<KvrnSwd&>(*this)).Editing().Pending();
}

bool KvrnSwd::TreatmentsChecked() const {
    return MainWindowRun::Of(const_cast<KvrnSwd&>(*this)).Editing().TreatmentsChecked();
}

void KvrnSwd::SettleTypedTreatments() { MainWindowRun::Of(*this).Editing().Settle(); }

bool KvrnSwd::TreatmentOptionsReady(WaitingCommand command) {
    return MainWindowRun::Of(*this).Editing().ReadyFor(command);
}

void KvrnSwd::ConnectMenus() {
    // The items' checks are set by their handlers, not by the click itself.
    auto item = [this](QAction* action, void (KvrnSwd::*handler)()) {
        connect(action, &QAction::triggered, this, [this, action, handler] {
            if (action->isCheckable()) action->setChecked(!action->isChecked());
            (this->*handler)();
        });
    };
    item(New_Mnu, &KvrnSwd::New_Mnu_Click);
    item(Open_Mnu, &KvrnSwd::Open_Mnu_Click);
    item(Save_Mnu, &KvrnSwd::Save_Mnu_Click);
    item(SaveAs_Mnu, &KvrnSwd::SaveAs_Mnu_Click);
    item(AppendToBatch_Mnu, &KvrnSwd::AppendToBatch_Mnu_Click);
    item(Close_Mnu, &KvrnSwd::Close_Mnu_Click);
    item(Exit_Program, &KvrnSwd::Exit_Program_Click);
    item(Batch_Mnu, &KvrnSwd::Batch_Mnu_Click);
    item(Single_Mnu, &KvrnSwd::Single_Mnu_Click);
    item(Adv_Mode, &KvrnSwd::Adv_Mode_Click);
    item(Help, &KvrnSwd::Help_Click);
    item(Definitions_Mnu, &KvrnSwd::Definitions_Mnu_Click);
}

void KvrnSwd::ConnectFocusHighlights() {
    auto on = [this](auto* input, std::initializer_list<QWidget*> controls, bool selects) {
        std::vector<QWidget*> list(controls);
        input->onGotFocus = [this, input, list, selects] {
            for (QWidget* control : list) Highlight({control}, true);
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(input)>, TextBox>) {
                if (selects) input->selectAllText();
            }
        };
        input->onLostFocus = [this, list] {
            for (QWidget* control : list) Highlight({control}, false);
        };
    };
    on(Choose_Swd, {Choose_Swd, Step1_Type}, false);
    on(Choose_Hwd, {Choose_Hwd, Step1_Type}, false);
    on(choose_Metric, {choose_Metric, Step1_Unit}, false);
    on(choose_Imperial, {choose_Imperial, Step1_Unit}, false);
    on(chkNat, {Step2_Nat, chkNat}, false);
    on(spac1, {lbl2_2, Step2_Spac1, chkPlant, Step2_Plant}, true);
    on(spac2, {lbl2_3, Step2_Spac2, chkPlant, Step2_Plant}, true);
    on(lstSpecies, {Step3_Spec}, false);
    on(Lcap, {Step4_Land, choose_Land}, false);
    on(Site, {choose_Site, Step4_Site}, true);
    on(Stocking_Index, {Stocking_lbl, Step5_Stock}, true);
    on(txtRotAge, {Step6_opt1, Step6_Age}, true);
    on(txtRotDBH, {Step6_opt2, Step6_DBH}, true);
    on(Age1, {Step7_T1Age, Step7_Age1}, true);
    on(DBH1, {Step7_T1DBH, Step7_DBH1}, true);
    on(BA1, {BA1_lbl, Step7_BA1}, true);
    on(Spacing, {Spac1_lbl, Step7_Spac}, true);
    on(Age2, {Age2_lbl, Step7_Age2}, true);
    on(BA2, {BA2_lbl, Step7_BA2}, true);

    // Leaving a box whose value the pre-run judges judges it at once; left for a mouse press,
    // just after the press. The focus moves before the pressed control sees the press: a
    // pre-run's model run here would take the release that arrives meanwhile before its press,
    // and the click (on Run, a step button) would be lost with the button left down. A
    // control's own handler judges first where it needs to; while a model runs, the pause
    // after typing judges the value once the run has ended.
    for (TextBox* box : {Age1, Age2, DBH1, BA1, Spacing}) {
        box->onLostFocus = [this, box, highlight = box->onLostFocus] {
            highlight();
            if (box->LostFocusReason() != Qt::MouseFocusReason) {
                SettleTypedTreatments();
                return;
            }
            QTimer::singleShot(0, this, [this] {
                if (!ModelRunService::IsBusy()) SettleTypedTreatments();
            });
        };
    }
}

}  // namespace kvr
