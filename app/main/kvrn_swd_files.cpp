// The main window's documents: reading a run file into the seven steps, writing one, the File
// menu, the file named on the command line, and the save question when the window closes.

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QScreen>

#include "close_question.h"
#include "command_line.h"
#include "file_bytes.h"
#include "file_menu.h"
#include "kvrn_swd.h"
#include "main_window_link.h"
#include "main_window_run.h"
#include "model_run.h"
#include "number_text.h"
#include "program_folder.h"
#include "run_file.h"
#include "services.h"
#include "start_position.h"
#include "text_editor_window.h"
#include "twips.h"

namespace kvr {
namespace {

constexpr const char* kLoadErrorText =
    "An error has occurred while trying to load the file.  Ensure that it exists and is not in "
    "use by any other program";
constexpr const char* kSaveErrorText =
    "An error has occurred while trying to save the file.  Ensure that it exists and is not in "
    "use by any other program";
constexpr const char* kUnknownModelTypeText =
    "An unknown error has occurred.  The program should be restarted.";
constexpr const char* kCorruptText = "File is corrupt or wrong format";
constexpr const char* kCorruptTitle = "File Open";

void Tell(QWidget* parent, const QString& text, const QString& title = {},
          MessageIcon icon = MessageIcon::None) {
    ShowMessage(parent, {text, title, icon, MessageButtons::Ok});
}

// The save path for the name chosen in a save dialog, or empty when nothing is to be saved.
// A name of another extension is refused with `wrongExtensionText`. A name that the extension
// was added to here may name an existing file that the dialog did not ask about: that one is
// replaced only with the user's word.
QString SavePathFor(QWidget* parent, const QString& chosen, const QString& extension,
                    const char* wrongExtensionText) {
    const QString path = SaveNameWithExtension(chosen, extension);
    if (path.isEmpty()) {
        Tell(parent, QString::fromLatin1(wrongExtensionText), QString::fromLatin1(kSaveErrorTitle),
             MessageIcon::Exclamation);
        return path;
    }
    if (path == chosen || !QFileInfo::exists(path)) return path;
    const MessageAnswer answer =
        ShowMessage(parent, {QString::fromLatin1(kReplaceFileQuestion).arg(QFileInfo(path).fileName()),
                             QString::fromLatin1(kReplaceFileTitle), MessageIcon::Exclamation,
                             MessageButtons::YesNo});
    return answer == MessageAnswer::Yes ? path : QString();
}

// Asks with the save dialog for a file of `filters` and completes the name with `extension`
// (see SavePathFor); empty when nothing is to be saved. `dialogFileName` keeps the name chosen.
QString AskSavePath(QWidget* parent, QString& dialogFileName, const char* filters,
                    const QString& extension, const char* wrongExtensionText) {
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.startFolder = ProgramFolder();
    request.filters = QString::fromLatin1(filters).split(QStringLiteral(";;"));
    request.filterIndex = 0;
    request.defaultSuffix = extension.mid(1);  // without the point
    request.confirmOverwrite = true;
    dialogFileName.clear();
    const FileDialogResult chosen = CurrentServices().files->Save(parent, request);
    if (chosen.cancelled()) return {};
    dialogFileName = chosen.path;
    return SavePathFor(parent, chosen.path, extension, wrongExtensionText);
}

}  // namespace

// ---- Run files ----------------------------------------------------------------------------

void KvrnSwd::ReportCorruptRunFile() {
    Tell(this, kCorruptText, kCorruptTitle, MessageIcon::Exclamation);
    ResetRunDefinition();
}

// Sets the controls of the steps one after another, as the user would, so that each control's
// own handler refreshes its step and starts the treatment pre-runs the entries call for.
void KvrnSwd::LoadRunFile(const QString& path) {
    // The steps decide each treatment value on the pre-run of the values before it, and no
    // pre-run can start while a model runs (this may be a handler running during its wait):
    // the load waits until the model-run gate is idle again.
    if (MainWindowRun::Of(*this).ModelBusy()) {
        connect(&ModelRunGate::Instance(), &ModelRunGate::idle, this,
                [this, path] { LoadRunFile(path); }, Qt::SingleShotConnection);
        return;
    }
    Batch->hide();
    Kvrn->show();

    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        Tell(this, kLoadErrorText);
        return;
    }
    const std::optional<RunFileItems> items = ReadRunFileItems(*bytes);
    if (!items) {
        // A file that ends early holds no stand; the one in the steps stays as it was.
        Tell(this, kCorruptText, kCorruptTitle, MessageIcon::Exclamation);
        return;
    }
    const RunFileStand stand = DecodeRunFile(*items);

    ResetRunDefinition();
    if (stand.refusal == RunFileRefusal::UnknownModelType) {
        Tell(this, kUnknownModelTypeText, {}, MessageIcon::Critical);
        return;
    }
    if (stand.refusal == RunFileRefusal::Corrupt) {
        ReportCorruptRunFile();
        return;
    }

    if (!LoadStandSteps(stand)) return;
    LoadTreatments(stand);

    StepReached = 7;
    EnableSteps(8);
    // A pre-run that failed has told its failure; step 7 cannot be judged without one.
    ValidateSteps(CheckableSteps());
    if (Validation.ErrFlag) {
        Tell(this, QString::fromStdString(Validation.ErrMsg), QStringLiteral("Input Error"),
             MessageIcon::Exclamation);
        ShowErrorStep();
    } else {
        ShowStepPanel(1);
    }
    Dirty = false;
    RunFilePath = path.toStdString();
}

// Steps 1 to 6 of a stand read from a file; false (the file reported corrupt) when the list of
// step 3 or 4 has no entry for its species or class.
bool KvrnSwd::LoadStandSteps(const RunFileStand& stand) {
    LoadModelAndUnits(stand);
    LoadRegeneration(stand);
    if (!LoadSpecies(stand) || !LoadSite(stand)) {
        ReportCorruptRunFile();
        return false;
    }
    LoadStocking(stand);
    LoadRotation(stand);
    return true;
}

void KvrnSwd::LoadModelAndUnits(const RunFileStand& stand) {
    (stand.hardwood ? Choose_Hwd : Choose_Swd)->setValue(true);
    (stand.imperial ? choose_Imperial : choose_Metric)->setValue(true);
    ApplyStep1();
    GetStep1();
}

void KvrnSwd::LoadRegeneration(const RunFileStand& stand) {
    if (stand.plantation) {
        chkPlant->setValue(true);
        spac1->setText(QString::fromLatin1(stand.spacingX));
        spac2->setText(QString::fromLatin1(stand.spacingY));
    } else {
        chkNat->setValue(true);
    }
    RefreshStep2();
    GetStep2();
}

bool KvrnSwd::LoadSpecies(const RunFileStand& stand) {
    const QString species = QString::fromLatin1(stand.species);
    const int speciesEntry = SpeciesEntryOf(species);
    if (speciesEntry < 0) return false;
    lstSpecies->setListIndex(speciesEntry);
    RefreshStep3();
    GetStep3();
    return true;
}

// The class list holds the classes of the species chosen in step 3.
bool KvrnSwd::LoadSite(const RunFileStand& stand) {
    if (stand.byLandCap) {
        choose_Land->setValue(true);
        const int classEntry = LandCapEntryOf(stand.landCapClass);
        if (classEntry < 0) return false;
        Lcap->setListIndex(classEntry);
    } else {
        choose_Site->setValue(true);
        Site->setText(QString::fromLatin1(stand.siteIndex));
    }
    RefreshStep4();
    GetStep4();
    return true;
}

void KvrnSwd::LoadStocking(const RunFileStand& stand) {
    Stocking_Index->setText(QString::number(stand.stocking));
    RefreshStep5();
    GetStep5();
}

void KvrnSwd::LoadRotation(const RunFileStand& stand) {
    if (stand.byRotDBH) {
        Step6_opt2->setValue(true);
        txtRotDBH->setText(QString::fromLatin1(stand.rotDBH));
    } else {
        Step6_opt1->setValue(true);
        txtRotAge->setText(QString::number(stand.rotAge));
    }
    RefreshStep6();
    GetStep6();
}

// Each treatment value only where the pre-run of the values before it allows it.
void KvrnSwd::LoadTreatments(const RunFileStand& stand) {
    if (stand.t1Timing == TreatmentTiming::ByDBH) {
        Step7_T1DBH->setValue(true);
        DBH1->setText(QString::fromLatin1(stand.t1DBH));
    } else if (stand.t1Timing == TreatmentTiming::ByAge) {
        Step7_T1Age->setValue(true);
        Age1->setText(QString::number(stand.t1Age));
    }
    UpdateTreatmentOptions();
    // A stand that the pre-run could not project (one the steps refuse, or a failed model)
    // keeps its treatments as written, for the pre-run to judge once it can.
    const bool asWritten = CheckableSteps() < 7;
    if (BA1->isEnabled() || (asWritten && stand.t1BA != 0)) {
        BA1->setText(QString::number(stand.t1BA));
    } else if (Spacing->isEnabled() || (asWritten && LeadingNumber(stand.t1Spacing) != 0)) {
        Spacing->setText(QString::fromLatin1(stand.t1Spacing));
    }
    UpdateTreatmentOptions();
    if (stand.t2Given && (Age2->isEnabled() || asWritten)) {
        Age2->setText(QString::number(stand.t2Age));
        UpdateTreatmentOptions();
        if (BA2->isEnabled() || asWritten) BA2->setText(QString::number(stand.t2BA));
    }
    RefreshStep7();
    GetStep7();
}

bool KvrnSwd::SaveRunFile(const QString& path) {
    if (!SaveFileBytes(path, RunFileText(Run_Definition, UnitSystem))) {
        Tell(this, kSaveErrorText);
        return false;
    }
    Dirty = false;
    RunFilePath = path.toStdString();
    return true;
}

// ---- File menu ----------------------------------------------------------------------------

bool KvrnSwd::BatchMode() const { return !Batch->isHidden(); }

void KvrnSwd::File_Mnu_Click() {
    const FileMenuEnabling enabling =
        FileMenuEnablingFor(BatchMode(), ApplyMode());
    Save_Mnu->setEnabled(enabling.save);
    SaveAs_Mnu->setEnabled(enabling.saveAs);
    AppendToBatch_Mnu->setEnabled(enabling.appendToBatch);
}

void KvrnSwd::New_Mnu_Click() {
    if (!MayReplaceDocument(BatchMode())) return;
    if (BatchMode()) {
        NewBatchFile();
    } else {
        ResetRunDefinition();
    }
}

void KvrnSwd::Open_Mnu_Click() {
    FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.startFolder = ProgramFolder();
    request.fileName = dialogFileName_;
    request.filters = {QString::fromLatin1(kOpenFilter)};
    const FileDialogResult chosen = CurrentServices().files->Open(this, request);
    if (chosen.cancelled()) return;
    dialogFileName_ = chosen.path;
    switch (OpenedFileKindOf(chosen.path)) {
        case OpenedFileKind::None: return;
        case OpenedFileKind::BatchFile:
            if (MayReplaceDocument(true)) LoadBatchFile(chosen.path);
            return;
        case OpenedFileKind::RunFile:
            if (MayReplaceDocument(false)) LoadRunFile(chosen.path);
            return;
        case OpenedFileKind::Unsupported:
            Tell(this, kOpenErrorText, kOpenErrorTitle);
            return;
    }
}

void KvrnSwd::Save_Mnu_Click() {
    if (BatchMode()) {
        if (!Batch->state.BatchModified) return;
        if (!BatchStartEnabled()) {
            Tell(this, kBatchSaveErrorText, kSaveErrorTitle, MessageIcon::Exclamation);
            return;
        }
        const QString path = Batch->SavePathWithoutAsking();
        if (path.isEmpty()) {
            SaveBatchFileAs();
        } else {
            SaveBatchFile(path);
        }
        return;
    }
    if (ApplyMode() || !Dirty) return;
    if (!TreatmentOptionsReady(WaitingCommand::Save)) return;
    if (!CollectSavableRun()) return;
    if (!RunFilePath.empty()) {
        SaveRunFile(QString::fromStdString(RunFilePath));
    } else {
        SaveRunFileAs();
    }
}

void KvrnSwd::SaveAs_Mnu_Click() {
    if (!BatchMode() && !ApplyMode() && !TreatmentOptionsReady(WaitingCommand::SaveAs)) return;
    SaveDocumentAs();
}

bool KvrnSwd::SaveDocumentAs() {
    if (BatchMode() || ApplyMode()) {
        // A sequence edited in the steps is kept by Apply; only the batch panel saves it.
        return BatchMode() ? SaveBatchFileAs() : false;
    }
    SettleTypedTreatments();
    Validation.ErrFlag = false;
    if (!CollectSavableRun()) return false;
    return SaveRunFileAs();
}

// The stand is judged as Run judges it, on an up-to-date pre-run: a stand that fails a step is
// not saved, and the failing step shows its own message and opens, as at a step button. A
// stand (in advanced mode) that the file could not bring back is refused as a whole.
bool KvrnSwd::CollectSavableRun() {
    if (!MainWindowRun::Of(*this).JudgeStand(/*modelNeeded=*/false)) return false;
    GetStep7();
    if (RunFileCanBeReread(Run_Definition)) return true;
    Tell(this, kRunSaveErrorText, kSaveErrorTitle, MessageIcon::Exclamation);
    return false;
}

bool KvrnSwd::SaveRunFileAs() {
    const QString path = AskSavePath(this, dialogFileName_, kRunFileSaveFilter,
                                     QString::fromLatin1(kRunFileExtension), kRunFileExtensionText);
    return !path.isEmpty() && SaveRunFile(path);
}

bool KvrnSwd::SaveBatchFileAs() {
    if (!BatchStartEnabled()) {
        Tell(this, kBatchSaveErrorText, kSaveErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    const QString path =
        AskSavePath(this, dialogFileName_, kBatchFileSaveFilter, QStringLiteral(".kvb"),
                    kBatchFileExtensionText);
    if (path.isEmpty() || !SaveBatchFile(path)) return false;
    LoadBatchFile(path);  // the panel shows the file as saved
    return true;
}

// ---- Closing, and replacing a document --------------------------------------------------

CloseState KvrnSwd::DocumentState() const {
    CloseState state;
    state.batchPanelShown = BatchMode();
    state.runReadsApply = ApplyMode();
    state.runEnabled = Run->isEnabled();
    state.dirty = Dirty;
    state.startBatchEnabled = BatchStartEnabled();
    state.batchModified = Batch->state.BatchModified;
    return state;
}

CloseAnswer KvrnSwd::AskToSave(const char* question) {
    switch (ShowMessage(this, {QString::fromLatin1(question), {}, MessageIcon::None, MessageButtons::YesNoCancel})) {
        case MessageAnswer::Yes: return CloseAnswer::Yes;
        case MessageAnswer::No: return CloseAnswer::No;
        default: return CloseAnswer::Cancel;
    }
}

bool KvrnSwd::Form_Unload() {
    // The program ends with this window: each text editor holding unsaved text asks first,
    // and its Cancel keeps the program open.
    if (!TextEditorsLetTheProgramEnd()) return false;
    // Yes saves what the question named, always through the save dialog.
    const CloseQuestion question = CloseQuestionFor(DocumentState());
    return ConfirmClose(question, [this](const char* text) { return AskToSave(text); }, [this, question] {
        return question == CloseQuestion::SaveBatch ? SaveBatchFileAs() : SaveDocumentAs();
    });
}

// Yes saves as File > Save does: into the document's own file, through the dialog when it
// has none yet. A refused or cancelled save keeps the document.
bool KvrnSwd::MayReplaceDocument(bool batchDocument) {
    const CloseQuestion question = ReplaceQuestionFor(DocumentState(), batchDocument);
    return ConfirmReplace(question, [this](const char* text) { return AskToSave(text); }, [this, question] {
        if (question == CloseQuestion::SaveBatch) {
            const QString path = Batch->SavePathWithoutAsking();
            return path.isEmpty() ? SaveBatchFileAs() : SaveBatchFile(path);
        }
        SettleTypedTreatments();
        Validation.ErrFlag = false;
        if (!CollectSavableRun()) return false;
        return RunFilePath.empty() ? SaveRunFileAs() : SaveRunFile(QString::fromStdString(RunFilePath));
    });
}

void KvrnSwd::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
    EndProgram();
}

void KvrnSwd::Close_Mnu_Click() {
    if (Form_Unload()) EndProgram();
}

void KvrnSwd::Exit_Program_Click() {
    if (Form_Unload()) EndProgram();
}

// Every window goes with the main window, without its own closing. quit() would first close
// the windows one by one, and the main window's closing would ask its question again.
void KvrnSwd::EndProgram() { QCoreApplication::exit(0); }

// ---- Start-up -----------------------------------------------------------------------------

void KvrnSwd::PlaceOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size();
    const TwipPoint at = StartPosition(PixelsToTwips(area.width()), PixelsToTwips(area.height()),
                                       PixelsToTwips(outer.width()), PixelsToTwips(outer.height()));
    move(area.left() + TwipsToPixels(at.left), area.top() + TwipsToPixels(at.top));
}

void KvrnSwd::OpenStartupFile(const QStringList& arguments) {
    const StartupFile file = StartupFileFromArguments(arguments);
    switch (file.kind) {
        case StartupFileKind::None: return;
        case StartupFileKind::RunFile: LoadRunFile(file.path); return;
        case StartupFileKind::BatchFile: LoadBatchFile(file.path); return;
    }
}

void KvrnSwd::ConnectFileAndHelpCommands() {
    connect(File_Mnu, &QMenu::aboutToShow, this, [this] { File_Mnu_Click(); });
    MainWindowLink link;
    // The results window's Exit ends the program as File > Exit does.
    link.exitProgram = [this] { Exit_Program_Click(); };
    // The reports and the definitions read the program-wide unit system and the species
    // table that this window holds.
    // Before step 1 is collected, the imperial wording, as for any unit system but metric.
    link.unitSystem = [this] { return UnitSystem.value_or(Units::Imperial); };
    link.loadedSpeciesTable = [this] {
        return SpeciesTable.data() == SpeciesOf(ModelKind::Hardwood).data() ? ModelKind::Hardwood : ModelKind::Softwood;
    };
    link.loadSpeciesTables = [this](ModelKind modelType) { LoadSpeciesTables(modelType); };
    // The HTML reports draw grid lines as the batch panel's box says.
    link.gridlines = [this] { return Batch->Gridlines(); };
    // The callbacks reach this window only while it lives.
    link_ = std::make_unique<MainWindowLinkScope>(std::move(link));
}

}  // namespace kvr
