// The run definition of the main window and the step routines that keep the controls of the
// seven steps consistent: checks, collection, ApplyStep1, the step refreshes, EnableSteps.

#include <QGroupBox>
#include <QLabel>
#include <QLocale>

#include "kvrn_swd.h"
#include "number_text.h"
#include "step_collection.h"
#include "step_navigation.h"
#include "step_refresh.h"
#include "step_values.h"

namespace kvr {
namespace {

// Keeps the controls of the seven steps and Run_Definition consistent. Each check, collection and
// refresh takes a StepInputs snapshot through CurrentInputs and passes it to a free function in
// kvr. That function either writes into Run_Definition, UnitSystem or Validation, or returns a
// view whose captions and enabled states the members copy back into the controls. ApplyStep1
// handles switches of model type and units by emptying the values they make meaningless and
// refreshing the dependent steps. Setting a control can run its handlers, which check again, so
// several routines open a box before emptying another, or save and restore Validation.
std::string TextOf(const TextBox* box) { return box->text().toStdString(); }

// The length is passed explicitly because a string_view need not end with a null.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls) control->setEnabled(enabled);
}

// The treatment boxes whose values a unit switch makes meaningless. An age still means the
// same.
constexpr std::array<TreatmentBox, 3> kUnitTreatmentBoxes = {TreatmentBox::Reduction1, TreatmentBox::Spacing,
                                                            TreatmentBox::Reduction2};

void Empty(std::initializer_list<TextBox*> boxes) {
    for (TextBox* box : boxes) box->setText(QString());
}

// Returns the entries in list order, for comparison with a refill in RefreshStep3.
std::vector<std::string> ListEntries(const ListBox* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) entries.push_back(list->itemText(i).toStdString());
    return entries;
}

// Clearing first replaces the whole list and drops its selection.
void FillList(ListBox* list, const std::vector<std::string>& entries) {
    list->clear();
    for (const std::string& entry : entries) list->addItem(Q(entry));
}

}  // namespace

// ---- Run definition and checks -------------------------------------------------------------

void KvrnSwd::LoadSpeciesTables(ModelKind modelType) {
    // An empty table leaves the previous SpeciesTable in place. The span refers to the table and
    // holds no copy.
    std::span<const SpeciesEntry> table = SpeciesOf(modelType);
    if (!table.empty()) SpeciesTable = table;
}

std::string KvrnSwd::Species(std::string_view nameOrCode) const { return SpeciesLookup(SpeciesTable, nameOrCode); }

// Returns the index of the first entry whose text matches exactly, or -1 if none does.
int KvrnSwd::SpeciesEntryOf(const QString& species) const {
    for (int i = 0; i < lstSpecies->count(); ++i) {
        if (lstSpecies->itemText(i) == species) return i;
    }
    return -1;
}

// Compares the whole number derived by ToWholeFloor from each entry's leading number. Returns the
// first match, or -1.
int KvrnSwd::LandCapEntryOf(int landCapClass) const {
    for (int i = 0; i < Lcap->count(); ++i) {
        if (ToWholeFloor(LeadingNumber(Lcap->itemText(i).toStdString())) == landCapClass) return i;
    }
    return -1;
}

// The enabled states of BA1, Spacing and BA2 are included because the checks take into account
// whether those boxes are open.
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
    in.t1ByAge = Step7_T1Age->value();
    in.t1ByDbh = Step7_T1DBH->value();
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

// Each Get wrapper collects its step from a fresh snapshot into Run_Definition and UnitSystem.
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

// Only the step 2 check and the full check return a regeneration reset. It is applied here, after
// the check has finished.
void KvrnSwd::ValidateStep2() {
    ApplyRegenerationReset(kvr::ValidateStep2(CurrentInputs(), Context(), Validation));
}

void KvrnSwd::ValidateSteps(std::int16_t n) {
    ApplyRegenerationReset(kvr::ValidateSteps(n, CurrentInputs(), Context(), Validation));
}

// Setting the options and emptying the boxes runs their handlers, which overwrite Validation. The
// saved result is restored at the end. The spacing boxes are emptied whenever a reset is needed,
// and natural regeneration is forced only with switchToNatural.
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
    // The view reports a change of type or units from the current inputs measured against
    // Run_Definition and UnitSystem.
    const Step1View view = ViewOfStep1(CurrentInputs(), Run_Definition, UnitSystem);
    Step1_Unit->setText(Q(view.unitCaption));

    // The switch empties the treatment values it makes meaningless; what the pre-runs that
    // this starts empty of them must not come back either.
    if (view.typeChanged) ForgetEmptiedTreatments(kTreatmentBoxes);
    else if (view.unitsChanged) ForgetEmptiedTreatments(kUnitTreatmentBoxes);

    // A unit switch empties the spacings, frequency, site index, rotation DBH and the DBH, B.A.
    // and spacing treatment values, refreshing each step after its boxes are emptied. Ages and
    // rotation age are kept. The second Forget call runs after the emptying, whose handlers run
    // pre-runs.
    if (view.unitsChanged) {
        Empty({spac1, spac2});
        Step4_Freq->clear();
        RefreshStep2();
        Empty({Site});
        RefreshStep4();
        Empty({txtRotDBH});
        RefreshStep6();
        Empty({DBH1, BA1, Spacing, BA2});
        RefreshStep7();
        ForgetEmptiedTreatments(kUnitTreatmentBoxes);
        // The unit system is collected only later, so a model type chosen meanwhile would
        // otherwise never be set up.
        if (!view.typeChanged) return;
    }

    // A type switch reloads the species list and fills Lcap with 13 classes for softwood or 5 for
    // hardwood. It then updates the class summary and empties every treatment box.
    if (view.typeChanged) {
        const bool softwood = Choose_Swd->value();
        LoadSpeciesTables(softwood ? ModelKind::Softwood : ModelKind::Hardwood);
        lstSpecies->clear();
        for (const SpeciesEntry& species : SpeciesTable) lstSpecies->addItem(Q(species.name));
        FillList(Lcap, LandCapEntries(softwood ? 13 : 5));
        ShowLandCapSummary();
        Empty({Age1, Age2, DBH1, BA1, BA2, Spacing});
        ForgetEmptiedTreatments(kTreatmentBoxes);
    }

    const QString treatmentColumns = QStringLiteral("Treatment:      1        2");
    // Softwood opens plantation and DBH timing. Hardwood forces natural regeneration, rotation by
    // age and treatment 1 by age, and hides the DBH box. With neither option chosen, no caption
    // changes.
    if (Choose_Swd->value()) {
        Step1_Type->setText(Q(view.typeCaption));
        Kvrn->setTitle(Q(view.frameTitle));
        LoadSpeciesTables(ModelKind::Softwood);
        chkPlant->setEnabled(true);
        RefreshStep2();
        Step7_lbl2->setText(treatmentColumns);
        Step7_T1DBH->setEnabled(true);
        Step7_T1DBH->show();
        DBH1->show();
        DBH1->setEnabled(true);
        Step7_DBH1->clear();
        Step7_Age2->clear();
        Step7_BA2->clear();
        RefreshStep7();
    } else if (Choose_Hwd->value()) {
        Step1_Type->setText(Q(view.typeCaption));
        Kvrn->setTitle(Q(view.frameTitle));
        LoadSpeciesTables(ModelKind::Hardwood);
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

    // Step 1 is collected last, so the step 3 and step 4 refreshes read the new type and units.
    GetStep1();
    RefreshStep3();
    RefreshStep4();
}

void KvrnSwd::RefreshStep2() {
    Dirty = true;
    const Step2View view = ViewOfStep2(CurrentInputs());
    Step2_Nat->setText(Q(view.naturalCaption));
    Step2_Plant->setText(Q(view.plantationCaption));
    // Natural regeneration empties the spacing boxes and clears their summaries. The next two
    // calls enable either the plantation controls or the natural one.
    if (view.natural) {
        Step2_Spac1->clear();
        Step2_Spac2->clear();
        Step4_Freq->clear();
        Empty({spac1, spac2});
    }
    SetEnabled({spac1, spac2, Step2_Plant, Step2_Spac1, Step2_Spac2, Step4_Freq, s2l1, s2l2, Step2_lbl2,
                Step4_lbl3, lbl2_2, lbl2_3},
               !view.natural);
    SetEnabled({Step2_Nat, Step2_lbl1}, view.natural);
    if (!view.natural) {
        Step2_Spac1->setText(Q(view.spacingX));
        Step2_Spac2->setText(Q(view.spacingY));
    }

    // Step 3 opens and the density appears only if step 2 passes. The summary uses the locale's
    // decimal point, for example a comma where the locale uses one.
    ValidateStep2();
    if (Validation.ErrFlag) return;
    StepButtons[2]->setEnabled(true);
    // The check may have set a hardwood stand back to natural regeneration.
    Step4_Freq->setText(
        Q(DensitySummary(CurrentInputs(), Run_Definition, UnitSystem, QLocale().decimalPoint().toStdString())));
}

void KvrnSwd::RefreshStep3() {
    Dirty = true;
    const Step3View view = ViewOfStep3(CurrentInputs(), AdvancedMode());
    // The same species keeps the classes it offers, and the class chosen among them (a step
    // button pressed again, step 1 applied without a change).
    const bool sameClasses = view.landCapEntries && Step3_Spec->text() == Q(view.species) &&
                             ListEntries(Lcap) == *view.landCapEntries;
    Step3_Spec->setText(Q(view.species));
    // The list is refilled only when the classes differ, so a class already chosen keeps its
    // selection.
    if (view.landCapEntries && !sameClasses) {
        FillList(Lcap, *view.landCapEntries);
        ShowLandCapSummary();
    }
}

// Refilling the class list drops its selection without running its click: the step-4
// summary shows what the list now holds.
void KvrnSwd::ShowLandCapSummary() {
    if (choose_Land->value()) Step4_Land->setText(Lcap->text());
}

// Choosing by land class empties the site index box. Choosing by site index clears the list
// selection instead. Both summaries then come from the view.
void KvrnSwd::RefreshStep4() {
    Dirty = true;
    const Step4View view = ViewOfStep4(CurrentInputs());
    if (view.byLandCap) Empty({Site});
    else Lcap->setListIndex(-1);
    Lcap->setEnabled(view.byLandCap);
    SetEnabled({Step4_Land, Step4_lbl2}, view.byLandCap);
    SetEnabled({Step4_Site, Step4_lbl1, Site}, !view.byLandCap);
    Step4_Land->setText(Q(view.landSummary));
    Step4_Site->setText(Q(view.siteSummary));
    UpdateHelp4();
}

void KvrnSwd::RefreshStep5() {
    Dirty = true;
    // The stocking summary copies the box text as it is, unchecked.
    Step5_Stock->setText(Stocking_Index->text());
}

void KvrnSwd::RefreshStep6() {
    Dirty = true;
    const Step6View view = ViewOfStep6(CurrentInputs());
    // The DBH option and its box are hidden when the view does not offer DBH.
    Step6_opt2->setVisible(view.dbhOffered);
    txtRotDBH->setVisible(view.dbhOffered);
    // The rotation box in use is open before the other one is emptied (and its change handled).
    (view.byAge ? txtRotAge : txtRotDBH)->setEnabled(true);
    Step6_Age->setText(Q(view.ageSummary));
    Step6_DBH->setText(Q(view.dbhSummary));
    Empty({view.byAge ? txtRotDBH : txtRotAge});
    SetEnabled({txtRotAge, Step6_lbl2, Step6_Age}, view.byAge);
    SetEnabled({txtRotDBH, Step6_lbl3, Step6_DBH}, !view.byAge);
    UpdateHelp6();
}

void KvrnSwd::RefreshStep7() {
    Dirty = true;
    const Step7View view = ViewOfStep7(CurrentInputs(), Run_Definition);
    // A forced choice sets treatment 1 to age. AsItIs leaves the boxes and their enabled states
    // untouched.
    if (view.forceByAge) {
        Step7_T1Age->setValue(true);
        Step7_T1DBH->setValue(false);
    }
    if (view.timing != Treatment1Timing::AsItIs) {
        const bool byAge = view.timing == Treatment1Timing::ByAge;
        // The box in use is open before the other one is emptied (and the pre-run runs).
        (byAge ? Age1 : DBH1)->setEnabled(true);
        Empty({byAge ? DBH1 : Age1});
        SetEnabled({Age1, Step7_lbl3}, byAge);
        SetEnabled({DBH1, Step7_lbl4}, !byAge);
    }
    // The summaries show the boxes as they are now: emptying one runs the pre-run, which may
    // close and empty others.
    Step7_Age1->setText(Age1->text());
    Step7_DBH1->setText(DBH1->text());
    Step7_BA1->setText(BA1->text());
    Step7_Spac->setText(Spacing->text());
    Step7_Age2->setText(Age2->text());
    Step7_BA2->setText(BA2->text());
    // The treatments are collected only after the summaries reflect the final box contents.
    CollectTreatments(CurrentInputs(), Run_Definition);
}

// Button i takes steps[i]. Run and Append_Btn take their own flags, whatever n is. Advanced mode
// passes 8.
void KvrnSwd::EnableSteps(std::int16_t n) {
    const EnabledButtons buttons = ButtonsEnabledBy(n, AdvancedMode());
    for (std::size_t i = 0; i < StepButtons.size(); ++i) StepButtons[i]->setEnabled(buttons.steps[i]);
    Run->setEnabled(buttons.run);
    Append_Btn->setEnabled(buttons.append);
}

// Advanced mode never jumps to a step. A showing batch panel gives way to the model frame, and an
// ErrStep outside 1 to 7 leaves the panels as they are.
void KvrnSwd::ShowErrorStep() {
    if (AdvancedMode()) return;
    if (!Batch->isHidden()) {
        Batch->hide();
        Kvrn->show();
    }
    if (Validation.ErrStep >= 1 && Validation.ErrStep <= 7) ShowStepPanel(Validation.ErrStep);
}

}  // namespace kvr
