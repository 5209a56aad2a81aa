// The run definition of the main window and the step routines that keep the controls of the
// seven steps consistent: checks, collection, ApplyStep1, the step refreshes, EnableSteps.

#include <QGroupBox>
#include <QLabel>
#include <QLocale>

#include "kvrn_swd.h"
#include "step_collection.h"
#include "step_navigation.h"
#include "step_values.h"

namespace kvr {
namespace {

std::string TextOf(const TextBox* box) { return box->text().toStdString(); }

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls) control->setEnabled(enabled);
}

void Empty(std::initializer_list<TextBox*> boxes) {
    for (TextBox* box : boxes) box->setText(QString());
}

void FillList(ListBox* list, const std::vector<std::string>& entries) {
    list->clear();
    for (const std::string& entry : entries) list->addItem(Q(entry));
}

}  // namespace

// ---- Run definition and checks -------------------------------------------------------------

void KvrnSwd::LoadSpeciesTables(std::string_view modelType) {
    std::span<const SpeciesEntry> table = SpeciesOf(modelType);
    if (!table.empty()) SpeciesTable = table;
}

std::string KvrnSwd::Species(std::string_view nameOrCode) const { return SpeciesLookup(SpeciesTable, nameOrCode); }

StepInputs KvrnSwd::CurrentInputs() const {
    StepInputs in;
    in.softwood = Choose_Swd->value();
    in.hardwood = Choose_Hwd->value();
    in.metric = choose_Metric->value();
    in.imperial = choose_Imperial->value();
    in.natural = chkNat->value();
    in.plantation = chkPlant->value();
    in.spacingX = TextOf(spac1);
    in.spacingY = TextOf(spac2);
    in.speciesSelected = lstSpecies->listIndex() >= 0;
    in.selectedSpecies = lstSpecies->text().toStdString();
    in.speciesCaption = Step3_Spec->text().toStdString();
    in.landCap = choose_Land->value();
    in.siteIndex = choose_Site->value();
    in.classSelected = Lcap->listIndex() >= 0;
    in.selectedClass = Lcap->text().toStdString();
    in.site = TextOf(Site);
    in.stocking = TextOf(Stocking_Index);
    in.byRotAge = Step6_opt1->value();
    in.byRotDBH = Step6_opt2->value();
    in.rotAge = TextOf(txtRotAge);
    in.rotDBH = TextOf(txtRotDBH);
    in.age1 = TextOf(Age1);
    in.dbh1 = TextOf(DBH1);
    in.ba1 = TextOf(BA1);
    in.spacing = TextOf(Spacing);
    in.age2 = TextOf(Age2);
    in.ba2 = TextOf(BA2);
    in.ba1Enabled = BA1->isEnabled();
    in.spacingEnabled = Spacing->isEnabled();
    in.ba2Enabled = BA2->isEnabled();
    in.stemsAtTreatment1 = TextOf(tf_textbox);
    return in;
}

ValidationContext KvrnSwd::Context() const { return {Run_Definition, UnitSystem, AdvancedMode()}; }

void KvrnSwd::GetStep1() { kvr::GetStep1(CurrentInputs(), Run_Definition, UnitSystem); }
void KvrnSwd::GetStep2() { kvr::GetStep2(CurrentInputs(), Run_Definition, UnitSystem); }
void KvrnSwd::GetStep3() { kvr::GetStep3(CurrentInputs(), Run_Definition, UnitSystem); }
void KvrnSwd::GetStep4() { kvr::GetStep4(CurrentInputs(), Run_Definition, UnitSystem); }
void KvrnSwd::GetStep5() { kvr::GetStep5(CurrentInputs(), Run_Definition, UnitSystem); }
void KvrnSwd::GetStep6() { kvr::GetStep6(CurrentInputs(), Run_Definition, UnitSystem); }
void KvrnSwd::GetStep7() { kvr::GetStep7(CurrentInputs(), Run_Definition, UnitSystem); }

void KvrnSwd::ValidateStep1() { kvr::ValidateStep1(CurrentInputs(), Context(), Validation); }
void KvrnSwd::ValidateStep3() { kvr::ValidateStep3(CurrentInputs(), Context(), Validation); }
void KvrnSwd::ValidateStep4() { kvr::ValidateStep4(CurrentInputs(), Context(), Validation); }
void KvrnSwd::ValidateStep5() { kvr::ValidateStep5(CurrentInputs(), Context(), Validation); }
void KvrnSwd::ValidateStep6() { kvr::ValidateStep6(CurrentInputs(), Context(), Validation); }
void KvrnSwd::ValidateStep7(std::int16_t mode) { kvr::ValidateStep7(CurrentInputs(), Context(), mode, Validation); }

void KvrnSwd::ValidateStep2() {
    ApplyRegenerationReset(kvr::ValidateStep2(CurrentInputs(), Context(), Validation));
}

void KvrnSwd::ValidateSteps(std::int16_t n) {
    ApplyRegenerationReset(kvr::ValidateSteps(n, CurrentInputs(), Context(), Validation));
}

void KvrnSwd::ApplyRegenerationReset(const RegenerationReset& reset) {
    if (!reset.Needed()) return;
    // The handlers of these controls check the steps again and overwrite the result; the
    // check that asked for the reset stands, as no later step reads these controls.
    const ValidationResult result = Validation;
    if (reset.switchToNatural) {
        chkNat->setValue(true);
        chkPlant->setValue(false);
    }
    Empty({spac1, spac2});
    Validation = result;
}

// ---- Step state ----------------------------------------------------------------------------

void KvrnSwd::ApplyStep1() {
    Dirty = true;
    Step1_Unit->setText(choose_Metric->value() ? QStringLiteral("Metric") : QStringLiteral("Imperial"));

    const bool unitsChanged = (UnitSystem == kMetric && choose_Imperial->value()) ||
                              (UnitSystem == kImperial && choose_Metric->value());
    const bool typeChanged = (Run_Definition.ModelType == kHardwood && Choose_Swd->value()) ||
                             (Run_Definition.ModelType == kSoftwood && Choose_Hwd->value());
    if (unitsChanged) {
        Empty({spac1, spac2});
        Step4_Freq->clear();
        RefreshStep2();
        Empty({Site});
        RefreshStep4();
        Empty({txtRotDBH});
        RefreshStep6();
        Empty({DBH1, BA1, Spacing, BA2});
        RefreshStep7();
        // The unit system is collected only later, so a model type chosen meanwhile would
        // otherwise never be set up.
        if (!typeChanged) return;
    }

    if (typeChanged) {
        const bool softwood = Choose_Swd->value();
        LoadSpeciesTables(softwood ? kSoftwood : kHardwood);
        lstSpecies->clear();
        for (const SpeciesEntry& species : SpeciesTable) lstSpecies->addItem(Q(species.name));
        FillList(Lcap, LandCapEntries(softwood ? 13 : 5));
        ShowLandCapSummary();
        Empty({Age1, Age2, DBH1, BA1, BA2, Spacing});
    }

    const QString treatmentColumns = QStringLiteral("Treatment:      1        2");
    if (Choose_Swd->value()) {
        Step1_Type->setText(QStringLiteral("Softwood"));
        Kvrn->setTitle(QStringLiteral("Quelmora Models: Softwood"));
        LoadSpeciesTables(kSoftwood);
        chkPlant->setEnabled(true);
        RefreshStep2();
        Step7_lbl2->setText(treatmentColumns);
        Empty({Age2, BA2});
        Step7_T1DBH->setEnabled(true);
        Step7_T1DBH->show();
        DBH1->show();
        DBH1->setEnabled(true);
        Step7_DBH1->clear();
        Step7_Age2->clear();
        Step7_BA2->clear();
        RefreshStep7();
    } else if (Choose_Hwd->value()) {
        Step1_Type->setText(QStringLiteral("Hardwood"));
        Kvrn->setTitle(QStringLiteral("Quelmora Models: Hardwood"));
        LoadSpeciesTables(kHardwood);
        chkNat->setValue(true);
        chkPlant->setValue(false);
        chkPlant->setEnabled(false);
        Step4_Freq->clear();
        RefreshStep2();
        Step6_opt1->setValue(true);
        Step6_opt2->setValue(false);
        Step6_DBH->clear();
        RefreshStep6();
        Step7_lbl2->setText(treatmentColumns);
        Treatment2->show();
        Step7_T1Age->setValue(true);
        Step7_T1DBH->setValue(false);
        Step7_T1DBH->setEnabled(false);
        Step7_T1DBH->hide();
        DBH1->hide();
        DBH1->setEnabled(false);
        RefreshStep7();
    }

    GetStep1();
    RefreshStep3();
    RefreshStep4();
}

void KvrnSwd::RefreshStep2() {
    Dirty = true;
    if (chkNat->value()) {
        Step2_Nat->setText(QStringLiteral("Yes"));
        Step2_Plant->setText(QStringLiteral("No"));
        Step2_Spac1->clear();
        Step2_Spac2->clear();
        Step4_Freq->clear();
        Empty({spac1, spac2});
        SetEnabled({spac1, spac2}, false);
        SetEnabled({Step2_Nat, Step2_lbl1}, true);
        SetEnabled({Step2_Plant, Step2_Spac1, Step2_Spac2, Step4_Freq, s2l1, s2l2, Step2_lbl2, Step4_lbl3, lbl2_2,
                    lbl2_3},
                   false);
    } else {
        SetEnabled({spac1, spac2}, true);
        SetEnabled({Step2_Plant, Step2_Spac1, Step2_Spac2, Step4_Freq, s2l1, s2l2, Step2_lbl2, Step4_lbl3, lbl2_2,
                    lbl2_3},
                   true);
        Step2_Nat->setText(QStringLiteral("No"));
        Step2_Plant->setText(QStringLiteral("Yes"));
        SetEnabled({Step2_Nat, Step2_lbl1}, false);
        Step2_Spac1->setText(spac1->text());
        Step2_Spac2->setText(spac2->text());
    }

    ValidateStep2();
    if (Validation.ErrFlag) return;
    StepButtons[2]->setEnabled(true);

    const double x = ValueOf(TextOf(spac1)), y = ValueOf(TextOf(spac2));
    if (Run_Definition.ModelType == kSoftwood && chkPlant->value() && x != 0 && y != 0)
        Step4_Freq->setText(
            Q(DensityText(PlantingDensity(x, y, UnitSystem == kMetric), QLocale().decimalPoint().toStdString())));
    else
        Step4_Freq->clear();
}

void KvrnSwd::RefreshStep3() {
    Dirty = true;
    Step3_Spec->setText(lstSpecies->text());
    if (Choose_Hwd->value() && !AdvancedMode()) {
        FillList(Lcap, LandCapEntries(LandCapClassCount(false, Step3_Spec->text().toStdString())));
        ShowLandCapSummary();
    }
}

// Refilling the class list drops its selection without running its click: the step-4
// summary shows what the list now holds.
void KvrnSwd::ShowLandCapSummary() {
    if (choose_Land->value()) Step4_Land->setText(Lcap->text());
}

void KvrnSwd::RefreshStep4() {
    Dirty = true;
    if (choose_Land->value()) {
        Empty({Site});
        Lcap->setEnabled(true);
        SetEnabled({Step4_Land, Step4_lbl2}, true);
        Step4_Land->setText(Lcap->text());
        Step4_Site->clear();
        SetEnabled({Step4_Site, Step4_lbl1}, false);
        Site->setEnabled(false);
    } else {
        Lcap->setListIndex(-1);
        SetEnabled({Step4_Site, Step4_lbl1}, true);
        Site->setEnabled(true);
        Step4_Land->clear();
        Step4_Site->setText(Site->text());
        Lcap->setEnabled(false);
        SetEnabled({Step4_Land, Step4_lbl2}, false);
    }
    UpdateHelp4();
}

void KvrnSwd::RefreshStep5() {
    Dirty = true;
    Step5_Stock->setText(Stocking_Index->text());
}

void KvrnSwd::RefreshStep6() {
    Dirty = true;
    auto byAge = [this] {
        txtRotAge->setEnabled(true);
        SetEnabled({Step6_lbl2, Step6_Age}, true);
        Step6_Age->setText(txtRotAge->text());
        Step6_DBH->clear();
        Empty({txtRotDBH});
        txtRotDBH->setEnabled(false);
        SetEnabled({Step6_DBH, Step6_lbl3}, false);
    };
    if (Choose_Swd->value()) {
        Step6_opt2->show();
        txtRotDBH->show();
        if (Step6_opt1->value()) {
            byAge();
        } else {
            SetEnabled({Step6_DBH, Step6_lbl3}, true);
            txtRotDBH->setEnabled(true);
            Step6_DBH->setText(txtRotDBH->text());
            Step6_Age->clear();
            Empty({txtRotAge});
            txtRotAge->setEnabled(false);
            SetEnabled({Step6_Age, Step6_lbl2}, false);
        }
    } else {
        // Hardwood stands are simulated to a rotation age only.
        txtRotAge->setEnabled(true);
        SetEnabled({Step6_lbl2, Step6_Age}, true);
        Step6_Age->setText(txtRotAge->text());
        Step6_opt2->hide();
        txtRotDBH->hide();
        Step6_DBH->clear();
        Empty({txtRotDBH});
        txtRotDBH->setEnabled(false);
        SetEnabled({Step6_DBH, Step6_lbl3}, false);
    }
    UpdateHelp6();
}

void KvrnSwd::RefreshStep7() {
    Dirty = true;
    RunDefinition& def = Run_Definition;
    if (def.ModelType != kSoftwood) {
        // Hardwood treatments are timed by age only.
        Step7_T1Age->setValue(true);
        Step7_T1DBH->setValue(false);
    }
    if (Step7_T1Age->value()) {
        Age1->setEnabled(true);
        Empty({DBH1});
        DBH1->setEnabled(false);
        Step7_lbl3->setEnabled(true);
        Step7_lbl4->setEnabled(false);
    } else if (Step7_T1DBH->value()) {
        DBH1->setEnabled(true);
        Empty({Age1});
        Age1->setEnabled(false);
        Step7_lbl3->setEnabled(false);
        Step7_lbl4->setEnabled(true);
    }
    Step7_Age1->setText(Age1->text());
    Step7_DBH1->setText(DBH1->text());
    Step7_BA1->setText(BA1->text());
    Step7_Spac->setText(Spacing->text());
    Step7_Age2->setText(Age2->text());
    Step7_BA2->setText(BA2->text());
    def.T2Age = ValueOf(TextOf(Age2));
    def.T2BA = ValueOf(TextOf(BA2));
    def.T1Age = ValueOf(TextOf(Age1));
    def.T1DBH = ValueOf(TextOf(DBH1));
    def.T1BA = ValueOf(TextOf(BA1));
    def.T1Spacing = ValueOf(TextOf(Spacing));
}

void KvrnSwd::EnableSteps(std::int16_t n) {
    const EnabledButtons buttons = ButtonsEnabledBy(n, AdvancedMode());
    for (std::size_t i = 0; i < StepButtons.size(); ++i) StepButtons[i]->setEnabled(buttons.steps[i]);
    Run->setEnabled(buttons.run);
    Append_Btn->setEnabled(buttons.append);
}

void KvrnSwd::ShowErrorStep() {
    if (AdvancedMode()) return;
    if (!Batch->isHidden()) {
        Batch->hide();
        Kvrn->show();
    }
    if (Validation.ErrStep >= 1 && Validation.ErrStep <= 7) ShowStepPanel(Validation.ErrStep);
}

}  // namespace kvr
