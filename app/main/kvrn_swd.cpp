// The main window's creation and its start state.

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include "guidance_text.h"
#include "kvr_version.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "model_run.h"
#include "program_folder.h"
#include "services.h"
#include "step_values.h"
#include "window_placement.h"

namespace kvr {

KvrnSwd& KvrnSwd::Instance() {
    // Lives for the whole program; never destroyed after the application object.
    static KvrnSwd* window = [] {
        auto* created = new KvrnSwd;
        created->Form_Load();
        return created;
    }();
    return *window;
}

KvrnSwd::KvrnSwd(QWidget* parent) : QMainWindow(parent) {
    BuildWindow();
    ConnectHandlers();
    ConnectFileAndHelpCommands();
    HelpLabels[4]->setText(QString::fromLatin1(kStockingHelpText));
}

void KvrnSwd::Form_Load() {
    Adv_Mode->setChecked(false);
    // The formula takes the outer height, which is known only once the window is framed.
    PlaceNowAndWhenFramed(this, [this] { PlaceOnScreen(); });
    setWindowTitle(QStringLiteral("Quelmora %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch));
    // A run, a load or a batch that waits for another program in the folder says so in the
    // caption, so that a long wait is not taken for a program that does nothing.
    connect(&ModelRunGate::Instance(), &ModelRunGate::otherProgramRuns, this, &KvrnSwd::ShowWaitInCaption,
            Qt::UniqueConnection);
    ShowWaitInCaption();
    HighlightColor = 0x00FFFF00;
    NormalBackColor = 0x8000000F;
    ResetRunDefinition();
    if (const QString problem = ProgramFolderProblem(); !problem.isEmpty()) {
        ShowMessage(this, {problem, {}, MessageIcon::Critical, MessageButtons::Ok});
    }
    OpenStartupFile(QCoreApplication::arguments());
}

void KvrnSwd::ShowWaitInCaption() {
    QString caption = QStringLiteral("Quelmora %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch);
    if (ModelRunGate::Instance().OtherProgramRuns())
        caption += QStringLiteral(" - waiting: another KVR in this folder is running a model");
    setWindowTitle(caption);
}

void KvrnSwd::ResetRunDefinition() {
    // The reset empties the treatment boxes (a unit switch back to metric does so first) while
    // the old stand's steps 1 to 6 still stand and the model option already reads Softwood;
    // their change handling must not run the model on that half-reset stand.
    ++resetting_;
    // A new stand: nothing typed for the old one is judged, nothing it emptied comes back.
    MainWindowRun::Of(*this).Editing().StandReplaced();
    StepReached = 0;
    Dirty = false;
    RunFilePath.clear();
    // The batch flags stay: clearing BatchModified here would let unsaved list changes go
    // without the closing question, and clearing the save path would point Save elsewhere.

    HideStepPanels();
    Options_Help->show();

    Validation = ValidationResult{};

    Run_Definition = RunDefinition{};
    UnitSystem.reset();

    // Step 1
    Choose_Swd->setValue(true);
    Choose_Hwd->setValue(false);
    choose_Metric->setValue(true);
    choose_Imperial->setValue(false);
    // The options' own handlers have just collected step 1 while the other unit or model
    // option was still on; start again from an empty type and unit system so that step 1
    // is collected with Softwood and Metric.
    Run_Definition.ModelType.reset();
    UnitSystem.reset();
    ApplyStep1();
    HelpLabels[0]->clear();

    // Step 2
    chkNat->setValue(true);
    chkPlant->setValue(false);
    spac1->setText(QString());
    spac2->setText(QString());
    RefreshStep2();
    HelpLabels[1]->clear();

    // Step 3
    lstSpecies->setListIndex(-1);
    lstSpecies->clear();
    LoadSpeciesTables(ModelKind::Softwood);
    for (const SpeciesEntry& species : SpeciesTable)
        lstSpecies->addItem(QString::fromLatin1(species.name.data(), static_cast<qsizetype>(species.name.size())));
    RefreshStep3();
    HelpLabels[2]->setText(QString::fromLatin1(kSpeciesHelpText));

    // Step 4
    choose_Land->setValue(true);
    choose_Site->setValue(false);
    Lcap->clear();
    for (const std::string& entry : LandCapEntries(13)) Lcap->addItem(QString::fromStdString(entry));
    Site->setText(QString());
    RefreshStep4();
    HelpLabels[3]->clear();

    // Step 5
    Stocking_Index->setText(QString());
    RefreshStep5();
    HelpLabels[4]->setText(QString::fromLatin1(kStockingHelpText));

    // Step 6
    Step6_opt1->setValue(true);
    Step6_opt2->setValue(false);
    txtRotAge->setText(QString());
    txtRotDBH->setText(QString());
    RefreshStep6();

    // Step 7
    Step7_T1Age->setValue(true);
    Step7_T1DBH->setValue(false);
    for (TextBox* box : {Age1, DBH1, BA1, Spacing, Age2, BA2}) box->setText(QString());
    for (TextBox* box : {BA1, BA2, Spacing}) box->setEnabled(false);
    RefreshStep7();
    HelpLabels[6]->setText(QString::fromLatin1(kResetTreatmentHelpText));

    Options_Help->setText(QString::fromLatin1(kOptionsHelpText));
    Options_Help->show();
    Options->setTitle(QStringLiteral("Options:"));
    EnableSteps(1);
    Progress->setEnabled(true);
    // The refreshes above mark the definition as changed; a reset one is unchanged.
    Dirty = false;
    --resetting_;
}

bool KvrnSwd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == NSpruceHelp) {
            NSpruceHelp_Click();
            return true;
        }
        if (watched == Help4a) {
            Help4a_Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void KvrnSwd::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

}  // namespace kvr
