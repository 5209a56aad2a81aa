#pragma once

// The main window: the single-run panel with its seven steps, the summary of the definition
// beside the step buttons, the guidance of each step, and the menus. The step logic lives in
// plain functions (step_validation.h, step_collection.h, step_navigation.h, step_refresh.h,
// guidance_text.h); this class reads the controls into a snapshot, calls that logic and sets
// the controls.
//
// Setting a control from code runs its handler exactly as a user's change does; the reset,
// the application of step 1 and the refresh routines rely on it.

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "batch_panel.h"
#include "close_question.h"
#include "controls.h"
#include "main_window_link.h"
#include "run_definition.h"
#include "step_inputs.h"
#include "step_validation.h"
#include "treatment_editing.h"
#include "treatment_prerun.h"

class QAction;
class QLineEdit;
class QTimer;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;

namespace kvr {

struct RunFileStand;

class KvrnSwd : public QMainWindow {
    Q_OBJECT
public:
    // The one main window of the program, created (and loaded) on first use.
    static KvrnSwd& Instance();
    explicit KvrnSwd(QWidget* parent = nullptr);

    // ---- Run definition and checks ----
    RunDefinition Run_Definition;
    std::optional<Units> UnitSystem;  // once step 1 is collected
    ValidationResult Validation;    // ErrMsg, ErrFlag, ErrStep of the last check

    // The code of a species name, the name of a code, or the empty text (current table).
    std::string Species(std::string_view nameOrCode) const;
    void GetStep2();
    void ShowErrorStep();
    bool AdvancedMode() const;
    void ResetRunDefinition();

    // ---- Step buttons and panels ----
    void Step1_Btn_Click();
    void Step2_Btn_Click();
    void Step3_Btn_Click();
    void Step4_Btn_Click();
    void Step5_Btn_Click();
    void Step6_Btn_Click();
    void Step7_Btn_Click();
    void Clear_Click();
    void ShowStepPanel(std::int16_t n);

    // ---- Commands ----
    // Decides which treatments are possible at the treatment times (the treatment pre-run).
    // It also takes over a pre-run that typing left pending.
    void UpdateTreatmentOptions();
    // How long typing in a treatment box must pause before the pre-run judges the value
    // (TreatmentEditing, which holds the editing of step 7).
    static constexpr int kTreatmentTypingPauseMs = TreatmentEditing::kTypingPauseMs;
    // A pre-run that typing left pending runs now.
    void SettleTypedTreatments();
    // Typing in a treatment box has not paused yet: its pre-run is still to come.
    bool TreatmentTypingPending() const;
    // False from a change of Age1, Age2 or DBH1 until the pre-run that judges it has ended.
    bool TreatmentsChecked() const;
    void Run_Click();
    void Append_Btn_Click();
    void CancelAppend_Click();
    void New_Mnu_Click();
    void Open_Mnu_Click();
    void Save_Mnu_Click();
    void SaveAs_Mnu_Click();
    void AppendToBatch_Mnu_Click();
    void Close_Mnu_Click();
    void Exit_Program_Click();
    void Batch_Mnu_Click();
    void Single_Mnu_Click();
    // The list position of the sequence edited in the steps (Run reads "Apply"), -1 for none.
    int EditedPosition = -1;
    void Help_Click();
    void Definitions_Mnu_Click();
    void NSpruceHelp_Click();
    void Help4a_Click();

    // ---- Run files, File menu, closing, help (kvrn_swd_files.cpp, kvrn_swd_help.cpp) ----
    void LoadRunFile(const QString& path);
    // False (with the save message shown) when the file could not be written.
    bool SaveRunFile(const QString& path);
    void File_Mnu_Click();
    // The save question of a closing window; true when the program may end.
    bool Form_Unload();
    // Before New, Open or the batch panel replaces the stand in the steps (`batchDocument`
    // false) or the batch list (true): offers its unsaved changes for saving, as closing does.
    // True when it may be replaced (saved, or given up); false on Cancel or a failed save.
    bool MayReplaceDocument(bool batchDocument);
    void Launch_Webpage(const QString& address);
    // Opens the run file or batch file named first in `arguments` (the program's own name
    // comes before it), as the start-up does.
    void OpenStartupFile(const QStringList& arguments);

    // ---- The batch panel's part of the file commands (kvrn_swd_batch_files.cpp) ----
    void LoadBatchFile(const QString& path);
    // Writes the batch sequence file; false (with its message shown) when it was not written.
    bool SaveBatchFile(const QString& path);
    bool BatchStartEnabled() const;      // the batch panel's Start button
    QString BatchInputPath() const;      // the path in the panel's input box

    // ---- Window-level fields ----
    std::uint32_t HighlightColor = 0x00FFFF00;   // 00BBGGRR: cyan
    std::int16_t StepReached = 0;
    bool Dirty = false;
    std::string RunFilePath;
    // The batch state (`Seqs`, `PlotNums`, `WoodTypes`, `BatchModified`, `BatchSavePath`)
    // is the batch panel's: Batch->state.

    // ---- Controls that the window's tests drive and read ----
    QGroupBox* Kvrn = nullptr;
    BatchPanel* Batch = nullptr;
    QGroupBox* Progress = nullptr;
    QGroupBox* Options = nullptr;
    std::array<QFrame*, 7> StepFrames{};  // Step1 ... Step7
    std::array<CommandButton*, 7> StepButtons{};  // Step1_Btn ... Step7_Btn
    std::array<QLabel*, 7> HelpLabels{};  // Help1 ... Help7
    QLabel* Options_Help = nullptr;
    QLabel* NSpruceHelp = nullptr;
    CommandButton* Clear = nullptr;
    CommandButton* Run = nullptr;
    CommandButton* Append_Btn = nullptr;
    CommandButton* CancelAppend = nullptr;
    TextBox* tf_textbox = nullptr;

    // Summary values.
    QLabel *Step1_Type = nullptr, *Step1_Unit = nullptr;
    QLabel *Step2_Nat = nullptr, *Step2_Plant = nullptr, *Step2_Spac1 = nullptr, *Step2_Spac2 = nullptr,
           *Step4_Freq = nullptr;
    QLabel* Step3_Spec = nullptr;
    QLabel *Step4_Land = nullptr, *Step4_Site = nullptr;
    QLabel* Step5_Stock = nullptr;
    QLabel *Step7_Age1 = nullptr, *Step7_DBH1 = nullptr, *Step7_BA1 = nullptr, *Step7_Spac = nullptr,
           *Step7_Age2 = nullptr, *Step7_BA2 = nullptr;

    // Step inputs.
    OptionButton *Choose_Swd = nullptr, *Choose_Hwd = nullptr, *choose_Metric = nullptr, *choose_Imperial = nullptr;
    OptionButton *chkNat = nullptr, *chkPlant = nullptr;
    QLabel *lbl2_2 = nullptr, *lbl2_3 = nullptr;
    TextBox *spac1 = nullptr, *spac2 = nullptr;
    ListBox* lstSpecies = nullptr;
    OptionButton *choose_Land = nullptr, *choose_Site = nullptr;
    ListBox* Lcap = nullptr;
    TextBox* Site = nullptr;
    TextBox* Stocking_Index = nullptr;
    OptionButton *Step6_opt1 = nullptr, *Step6_opt2 = nullptr;
    TextBox *txtRotAge = nullptr, *txtRotDBH = nullptr;
    OptionButton *Step7_T1Age = nullptr, *Step7_T1DBH = nullptr;
    TextBox *Age1 = nullptr, *DBH1 = nullptr, *BA1 = nullptr, *Spacing = nullptr, *Age2 = nullptr, *BA2 = nullptr;
    QLabel *BA1_lbl = nullptr, *Spac1_lbl = nullptr, *Age2_lbl = nullptr, *BA2_lbl = nullptr;

    // Menus.
    QAction *Open_Mnu = nullptr, *Save_Mnu = nullptr, *SaveAs_Mnu = nullptr, *AppendToBatch_Mnu = nullptr;
    QAction *Batch_Mnu = nullptr, *Single_Mnu = nullptr, *Adv_Mode = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Clicks on the two link labels.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's own parts that work through its steps and controls.
    friend class MainWindowRun;        // the Run button and the treatment pre-run
    friend class MainWindowBatchHost;  // the batch panel's view of the window
    friend void ApplyEditedSequence(KvrnSwd& window);

    // ---- Species, collection and checks ----
    std::span<const SpeciesEntry> SpeciesTable;  // the table last loaded
    void LoadSpeciesTables(ModelKind modelType);
    StepInputs CurrentInputs() const;
    // The entry of the species list or of the class list (by its class number) that a stored
    // stand names, or -1.
    int SpeciesEntryOf(const QString& species) const;
    int LandCapEntryOf(int landCapClass) const;
    void GetStep1();
    void GetStep3();
    void GetStep4();
    void GetStep5();
    void GetStep6();
    void GetStep7();
    void ValidateStep1();
    void ValidateStep2();
    void ValidateStep3();
    void ValidateStep4();
    void ValidateStep5();
    void ValidateStep6();
    void ValidateStep7(std::int16_t mode);
    void ValidateSteps(std::int16_t n);
    // The highest step a check may judge: 7 once the last pre-run has set the treatment
    // boxes for the stand, else 6 (its model failed, or the stand was refused): the boxes
    // then tell nothing about what step 7 allows.
    std::int16_t CheckableSteps();

    // ---- Step state ----
    void ApplyStep1();
    void RefreshStep2();
    void RefreshStep3();
    void RefreshStep4();
    void RefreshStep5();
    void RefreshStep6();
    void RefreshStep7();
    void EnableSteps(std::int16_t n);
    void ShowLandCapSummary();

    // ---- Navigation and guidance ----
    void StepButtonClick(int n);
    void StepEdited(std::int16_t n);
    // Once step 7 is reached: the step buttons, Run and Append To Batch follow the stand as it
    // is now (after a pre-run, an edit of a treatment), without a message.
    void ButtonsFollowStand();
    void HideStepPanels();
    void UpdateHelp1() {}
    void UpdateHelp2();
    void UpdateHelp3();
    void UpdateHelp4();
    void UpdateHelp5() {}
    void UpdateHelp6();
    void UpdateHelp7();
    void Adv_Mode_Click();

    // ---- Start state ----
    void Form_Load();
    void Form_Resize();
    // The caption, with the wait for another program in the folder while there is one.
    void ShowWaitInCaption();

    // ---- Batch sequences in the steps (sequence_editing.cpp) ----
    // The batch panel's ways into the steps: append mode and the edit of a sequence.
    void Append_Make_Btn_Click();
    void editSeqBtn_Click();
    // Moves the selected sequence into the steps: as an edit (Run reads "Apply"), or as a copy
    // for an ordinary single run. Waits for a model that runs.
    enum class SequenceMove { Edit, CopyForSingleRun };
    void MoveSelectedSequenceIntoSteps(SequenceMove move);
    void FillStepsFromSequence(int position);
    // Ends an edit of a batch sequence without Apply: Run reads "Run" again, so no later
    // Apply writes the steps into a sequence.
    void EndSequenceEdit();
    // What Run checks before a model starts, before a stand joins a batch file: the treatment
    // pre-run, then steps 1 to 7. False, with the "Input Error" message shown and the failing
    // step brought up, when the stand fails one.
    bool CheckStandAsRunDoes();
    // A batch sequence is edited in the steps: Run reads "Apply" and writes them back to it.
    bool ApplyMode() const;
    void ReportCorruptRunFile();
    void NewBatchFile();  // File > New in batch mode

    std::uint32_t NormalBackColor = 0x8000000F;  // the system colour of button faces

    // ---- Controls only the window itself works with ----
    QGroupBox* Steps = nullptr;
    QGroupBox* HelpFrame = nullptr;
    QLabel* Help4a = nullptr;
    // Summary titles.
    QLabel *Step1_lbl1 = nullptr, *Step1_lbl2 = nullptr;
    QLabel *Step2_lbl1 = nullptr, *Step2_lbl2 = nullptr, *s2l1 = nullptr, *s2l2 = nullptr, *Step4_lbl3 = nullptr;
    QLabel* Step3_lbl = nullptr;
    QLabel *Step4_lbl2 = nullptr, *Step4_lbl1 = nullptr;
    QLabel *step5_lbl = nullptr, *step5_lbl2 = nullptr;
    QLabel *Step6_lbl1 = nullptr, *Step6_lbl2 = nullptr, *Step6_lbl3 = nullptr, *Step6_Age = nullptr,
           *Step6_DBH = nullptr;
    QLabel *Step7_lbl1 = nullptr, *Step7_lbl2 = nullptr, *Step7_lbl3 = nullptr, *Step7_lbl4 = nullptr,
           *Step7_lbl5 = nullptr, *Step7_lbl6 = nullptr;
    QGroupBox *Step1a = nullptr, *Step1b = nullptr;
    QLabel* Stocking_lbl = nullptr;  // "Expected Stocking:" inside step 5
    QGroupBox *Treatment1 = nullptr, *Treatment2 = nullptr;
    QMenu *File_Mnu = nullptr, *Run_Mnu = nullptr, *HelpMain = nullptr;
    QAction *New_Mnu = nullptr, *Close_Mnu = nullptr, *Exit_Program = nullptr;
    QAction *Help = nullptr, *Definitions_Mnu = nullptr;

    void BuildWindow();
    void BuildSummary();
    void BuildStepFrames();
    void BuildMenus();
    void ConnectHandlers();
    void ConnectButtons();
    void ConnectStep1Handlers();
    void ConnectStep2Handlers();
    void ConnectStep3Handlers();
    void ConnectStep4Handlers();
    void ConnectStep5Handlers();
    void ConnectStep6Handlers();
    void ConnectStep7Handlers();
    void ConnectMenus();
    void ConnectFocusHighlights();
    // Sets a hardwood stand's regeneration back to natural, once a check has reported it.
    void ApplyRegenerationReset(const RegenerationReset& reset);
    ValidationContext Context() const;
    void Highlight(std::initializer_list<QWidget*> controls, bool on);
    // File menu, link labels, start position and the file named on the command line.
    void ConnectFileAndHelpCommands();
    void PlaceOnScreen();
    bool BatchMode() const;
    bool SaveDocumentAs();
    CloseState DocumentState() const;
    CloseAnswer AskToSave(const char* question);
    // Checks and collects the steps for a run-file save; false (and the refusal shown) otherwise.
    bool CollectSavableRun();
    bool SaveRunFileAs();
    bool SaveBatchFileAs();
    void EndProgram();
    // A run file's stand into the steps, step by step (kvrn_swd_files.cpp).
    bool LoadStandSteps(const RunFileStand& stand);
    void LoadModelAndUnits(const RunFileStand& stand);
    void LoadRegeneration(const RunFileStand& stand);
    bool LoadSpecies(const RunFileStand& stand);
    bool LoadSite(const RunFileStand& stand);
    void LoadStocking(const RunFileStand& stand);
    void LoadRotation(const RunFileStand& stand);
    void LoadTreatments(const RunFileStand& stand);
    QString dialogFileName_;  // the file dialogs offer the last name chosen
    std::unique_ptr<BatchPanelHost> batchHost_;  // the batch panel's view of this window
    std::unique_ptr<MainWindowLinkScope> link_;  // what the results windows reach of this window
    // Inside ResetRunDefinition: the treatment pre-run runs no model then.
    int resetting_ = 0;
    // The commands that judge the stand go on once the treatment options of the values shown
    // are known: false while they wait for a model that runs (the command is then carried
    // out once, when it has ended).
    bool TreatmentOptionsReady(WaitingCommand command);
    // The values that the pre-run emptied and would put back (the units or model type
    // switched, or the stand replaced).
    void ForgetEmptiedTreatments(std::span<const TreatmentBox> boxes);
};

// The batch panel's host: the main window's frames, steps and menus (kvrn_swd_batch_files.cpp).
std::unique_ptr<BatchPanelHost> MakeBatchPanelHost(KvrnSwd& window);

}  // namespace kvr
