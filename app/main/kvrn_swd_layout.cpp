// The controls of the main window and where they stand, in twips.

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "batch_run_window.h"
#include "kvrn_swd.h"
#include "twips.h"

namespace kvr {
namespace {

// Builds the main window's widgets and sets their rectangles in twips. BuildWindow creates the
// interior, the batch panel and the three frames of the model frame. It then calls BuildSummary
// for the step buttons and summary values, and BuildStepFrames for the seven option panels. Every
// control comes from a helper below that creates it with its parent and passes its rectangle to
// PlaceInTwips. Controls that share one rectangle start with all but one hidden, and the
// navigation code shows the one that applies. These two constants give the client size, which the
// model frame and the batch panel each fill whole.
constexpr int kClientWidth = 8655;
constexpr int kClientHeight = 7335;

// The default height of 240 twips fits one line of text. An empty caption is used for labels whose
// text is set later.
QLabel* Label(QWidget* parent, const QString& caption, int left, int top, int width, int height = 240) {
    auto* label = new QLabel(caption, parent);
    PlaceInTwips(label, left, top, width, height);
    return label;
}

// A summary value label: blue while it is normal, the toolkit's grey while it is greyed.
QLabel* ValueLabel(QWidget* parent, int left, int top, int width) {
    QLabel* label = Label(parent, QString(), left, top, width);
    QPalette palette = label->palette();
    // Qt's setColor without a group would also colour the Disabled group, so only the Active and
    // Inactive groups are named here.
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::blue);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    return label;
}

// Every help label gets the same rectangle in HelpFrame and starts hidden. ShowStepPanel shows at
// most one of them at a time.
QLabel* HelpText(QWidget* parent) {
    QLabel* label = Label(parent, QString(), 120, 240, 4455, 2160);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->hide();
    return label;
}

// Both link labels share the rectangle at 120, 2160 and start hidden. ShowStepPanel and
// UpdateHelp3 decide which one appears.
QLabel* LinkLabel(QWidget* parent, const QString& caption) {
    QLabel* label = Label(parent, caption, 120, 2160, 2400);
    QPalette palette = label->palette();
    // Without a colour group, the blue applies to every group, so a greyed link stays blue.
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    label->hide();
    return label;
}

// A captioned QGroupBox, used both for the outer frames and for the groups inside the step panels.
QGroupBox* Frame(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* frame = new QGroupBox(caption, parent);
    PlaceInTwips(frame, left, top, width, height);
    return frame;
}

// Option buttons all get a height of 300 twips. Only their position and width vary.
OptionButton* Option(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* option = new OptionButton(caption, parent);
    PlaceInTwips(option, left, top, width, 300);
    return option;
}

// The last argument goes to setMaxTypedLength. The step boxes pass 3 or 4, and tf_textbox passes
// 0.
TextBox* Box(QWidget* parent, int left, int top, int width, int maxLength) {
    auto* box = new TextBox(parent);
    PlaceInTwips(box, left, top, width, 330);
    box->setMaxTypedLength(maxLength);
    return box;
}

// Command buttons get an explicit height. The bottom row uses 1455 by 480, and the step buttons
// use 420 by 420.
CommandButton* Button(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* button = new CommandButton(caption, parent);
    PlaceInTwips(button, left, top, width, height);
    return button;
}

}  // namespace

void KvrnSwd::BuildWindow() {
    SetWindowFont(this);

    setObjectName(QStringLiteral("KvrnSwd"));
    auto* interior = new QWidget(this);
    batchHost_ = MakeBatchPanelHost(*this);
    setCentralWidget(interior);
    BuildMenus();
    SetInteriorSizeInTwips(this, kClientWidth, kClientHeight);

    // Kvrn and Batch both cover the whole interior from 0, 0. Batch is hidden at once, and
    // ShowErrorStep swaps back to Kvrn when the batch panel is showing.
    Kvrn = Frame(interior, QStringLiteral("Quelmora Models:"), 0, 0, kClientWidth, kClientHeight);
    Batch = new BatchPanel(*batchHost_, interior);
    ConnectBatchRunner(*Batch);
    PlaceInTwips(Batch, 0, 0, kClientWidth, kClientHeight);
    // Progress points at the batch panel's own progress control rather than at a new one.
    Progress = Batch->Progress;
    Batch->hide();

    // Steps holds the left column from 120 to 3780. Options (240 to 3600) and HelpFrame (3720 to
    // 6240) stack in the right column, which starts at 3840.
    Steps = Frame(Kvrn, QStringLiteral("Steps"), 120, 240, 3660, 6000);
    Options = Frame(Kvrn, QStringLiteral("Options:"), 3840, 240, 4695, 3360);
    HelpFrame = Frame(Kvrn, QStringLiteral("Help"), 3840, 3720, 4695, 2520);

    // Both builders parent their controls in Steps and Options, so those frames must already
    // exist.
    BuildSummary();
    BuildStepFrames();

    // Options_Help gets the same rectangle as each step frame. ShowStepPanel(0) shows it when no
    // step is chosen.
    Options_Help = Label(Options, QString(), 120, 240, 4455, 3000);
    Options_Help->setWordWrap(true);
    Options_Help->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // HelpLabels[i] holds the help for step i + 1, which is the index ShowStepPanel uses.
    for (std::size_t i = 0; i < HelpLabels.size(); ++i) HelpLabels[i] = HelpText(HelpFrame);
    NSpruceHelp = LinkLabel(HelpFrame, QStringLiteral("More Information"));
    Help4a = LinkLabel(HelpFrame, QStringLiteral("Goto Manual Now"));
    // A QLabel has no click signal, so their mouse events go to this window's event filter.
    NSpruceHelp->installEventFilter(this);
    Help4a->installEventFilter(this);

    // The bottom row sits at top 6360. Run and Append_Btn share the rectangle at 7080, and
    // Append_Btn starts hidden. Cancel also starts hidden.
    Clear = Button(Kvrn, QStringLiteral("Clear Input"), 3840, 6360, 1455, 480);
    CancelAppend = Button(Kvrn, QStringLiteral("Cancel"), 5460, 6360, 1455, 480);
    CancelAppend->hide();
    Run = Button(Kvrn, QStringLiteral("Run"), 7080, 6360, 1455, 480);
    Append_Btn = Button(Kvrn, QStringLiteral("Append To Batch"), 7080, 6360, 1455, 480);
    Append_Btn->hide();
    // This box stays hidden with its preset text. CurrentInputs reads it as stemsAtTreatment1.
    tf_textbox = Box(Kvrn, 120, 6360, 1500, 0);
    tf_textbox->setText(QStringLiteral("enter density"));
    tf_textbox->hide();
}

// Each of the seven step buttons is labelled i + 1. Its top matches the first summary row of its
// step: 240 for step 1, 840 for step 2, 1740 for step 3, 2220 for step 4, 2880 for step 5, 3360
// for step 6 and 4080 for step 7.
void KvrnSwd::BuildSummary() {
    for (int i = 0; i < 7; ++i) {
        static constexpr int kButtonTops[] = {240, 840, 1740, 2220, 2880, 3360, 4080};
        StepButtons[static_cast<std::size_t>(i)] =
            Button(Steps, QString::number(i + 1), 120, kButtonTops[i], 420, 420);
    }
    // Titles run from 660 to 2220, and values from 2340 to 3600. Both stay inside the 3660-wide
    // Steps frame.
    constexpr int kTitle = 660, kTitleWidth = 1560, kValue = 2340, kValueWidth = 1260;

    Step1_lbl1 = Label(Steps, QStringLiteral("Choose Model:"), kTitle, 240, kTitleWidth);
    Step1_Type = ValueLabel(Steps, kValue, 240, kValueWidth);
    Step1_lbl2 = Label(Steps, QStringLiteral("Unit Type:"), kTitle, 480, kTitleWidth);
    Step1_Unit = ValueLabel(Steps, kValue, 480, kValueWidth);

    Step2_lbl1 = Label(Steps, QStringLiteral("Natural Regen:"), kTitle, 840, kTitleWidth);
    Step2_Nat = ValueLabel(Steps, kValue, 840, 420);
    Step2_lbl2 = Label(Steps, QStringLiteral("Plantation:"), kTitle, 1080, kTitleWidth);
    Step2_Plant = ValueLabel(Steps, kValue, 1080, 420);
    s2l1 = Label(Steps, QStringLiteral("X:"), 2760, 840, 240);
    Step2_Spac1 = ValueLabel(Steps, 3000, 840, 480);
    s2l2 = Label(Steps, QStringLiteral("Y:"), 2760, 1080, 240);
    Step2_Spac2 = ValueLabel(Steps, 3000, 1080, 480);
    // Tree frequency sits in the step 2 block at 1320. RefreshStep2 enables it together with the
    // plantation fields.
    Step4_lbl3 = Label(Steps, QStringLiteral("Tree Frequency:"), kTitle, 1320, kTitleWidth);
    Step4_Freq = ValueLabel(Steps, kValue, 1320, kValueWidth);

    Step3_lbl = Label(Steps, QStringLiteral("Dominant Species:"), kTitle, 1740, kTitleWidth);
    // The longer hardwood names ("Largetooth Aspen") take a second line, which the gap down
    // to step 4 leaves room for.
    Step3_Spec = ValueLabel(Steps, kValue, 1740, kValueWidth);
    // The 480 set here replaces the 240 from ValueLabel, so the label reaches 1740 + 480 = 2220,
    // the top of step 4.
    PlaceInTwips(Step3_Spec, kValue, 1740, kValueWidth, 480);
    Step3_Spec->setWordWrap(true);
    Step3_Spec->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Step4_lbl2 = Label(Steps, QStringLiteral("Land Capability:"), kTitle, 2220, kTitleWidth);
    Step4_Land = ValueLabel(Steps, kValue, 2220, kValueWidth);
    Step4_lbl1 = Label(Steps, QStringLiteral("Site Index (@50):"), kTitle, 2460, kTitleWidth);
    Step4_Site = ValueLabel(Steps, kValue, 2460, kValueWidth);

    // A width of kValue - kTitle, which is 1680, makes this title end where the value column
    // begins.
    step5_lbl = Label(Steps, QStringLiteral("Expected Stocking:"), kTitle, 2880, kValue - kTitle);
    Step5_Stock = ValueLabel(Steps, kValue, 2880, 480);
    step5_lbl2 = Label(Steps, QStringLiteral("%"), 2760, 2880, 240);

    // The step 6 title spans the row. Its age and DBH values sit on the row below, at 3600.
    Step6_lbl1 = Label(Steps, QStringLiteral("Simulation Duration: "), kTitle, 3360, 2820);
    Step6_lbl2 = Label(Steps, QStringLiteral("Age:"), 840, 3600, 480);
    Step6_Age = ValueLabel(Steps, 1380, 3600, 600);
    Step6_lbl3 = Label(Steps, QStringLiteral("DBH: "), 2100, 3600, 480);
    Step6_DBH = ValueLabel(Steps, 2640, 3600, 840);

    // The two value columns stand under the digits of the column heading.
    constexpr int kFirst = 1920, kSecond = 2580, kColumnWidth = 600;
    Step7_lbl1 = Label(Steps, QStringLiteral("Management Options:"), kTitle, 4080, 2820);
    Step7_lbl2 = Label(Steps, QStringLiteral("Treatment:      1        2"), kTitle, 4320, 2820);
    // The rows are 240 apart, from 4560 to 5280. Only Age and B.A. have a second column, matching
    // Treatment2, which holds only Age2 and BA2.
    Step7_lbl3 = Label(Steps, QStringLiteral("Age:"), kTitle, 4560, 1200);
    Step7_Age1 = ValueLabel(Steps, kFirst, 4560, kColumnWidth);
    Step7_Age2 = ValueLabel(Steps, kSecond, 4560, kColumnWidth);
    Step7_lbl4 = Label(Steps, QStringLiteral("DBH:"), kTitle, 4800, 1200);
    Step7_DBH1 = ValueLabel(Steps, kFirst, 4800, kColumnWidth);
    Step7_lbl5 = Label(Steps, QStringLiteral("% B.A."), kTitle, 5040, 1200);
    Step7_BA1 = ValueLabel(Steps, kFirst, 5040, kColumnWidth);
    Step7_BA2 = ValueLabel(Steps, kSecond, 5040, kColumnWidth);
    Step7_lbl6 = Label(Steps, QStringLiteral("Spacing:"), kTitle, 5280, 1200);
    Step7_Spac = ValueLabel(Steps, kFirst, 5280, kColumnWidth);
}

// Each step frame gets the same rectangle inside Options as Options_Help and starts hidden. The
// code below reads StepFrames[0] through StepFrames[6], so the array must hold at least seven
// frames, one for each step in order.
void KvrnSwd::BuildStepFrames() {
    for (std::size_t i = 0; i < StepFrames.size(); ++i) {
        auto* frame = new QFrame(Options);
        PlaceInTwips(frame, 120, 240, 4455, 3000);
        frame->hide();
        StepFrames[i] = frame;
    }
    const QString chooseOne = QStringLiteral("Choose one of the options below");

    QFrame* step1 = StepFrames[0];
    // Step 1 stacks two groups: model type from 0 to 1320, and measurement system from 1560 to
    // 2880.
    Step1a = Frame(step1, QStringLiteral("Choose model type"), 0, 0, 4455, 1320);
    Choose_Swd = Option(Step1a, QStringLiteral("Softwood"), 240, 360, 2400);
    Choose_Hwd = Option(Step1a, QStringLiteral("Hardwood"), 240, 780, 2400);
    Step1b = Frame(step1, QStringLiteral("Choose measurement system"), 0, 1560, 4455, 1320);
    choose_Metric = Option(Step1b, QStringLiteral("Metric"), 240, 360, 2400);
    choose_Imperial = Option(Step1b, QStringLiteral("Imperial"), 240, 780, 2400);

    QFrame* step2 = StepFrames[1];
    // Unnamed labels such as this one are kept only by their parent frame.
    Label(step2, chooseOne, 0, 0, 4455);
    chkNat = Option(step2, QStringLiteral("Natural Regeneration"), 240, 420, 3000);
    chkPlant = Option(step2, QStringLiteral("Plantation"), 240, 840, 3000);
    lbl2_2 = Label(step2, QStringLiteral("X Spacing:"), 600, 1350, 1200);
    spac1 = Box(step2, 1860, 1320, 900, 4);
    lbl2_3 = Label(step2, QStringLiteral("Y Spacing:"), 600, 1830, 1200);
    spac2 = Box(step2, 1860, 1800, 900, 4);

    QFrame* step3 = StepFrames[2];
    Label(step3, QStringLiteral("Select a species to model:"), 0, 0, 4455);
    lstSpecies = new ListBox(step3);
    PlaceInTwips(lstSpecies, 0, 360, 3000, 2520);

    QFrame* step4 = StepFrames[3];
    Label(step4, chooseOne, 0, 0, 4455);
    choose_Land = Option(step4, QStringLiteral("Land Capability"), 120, 360, 2040);
    // The land-class list sits on the left under its option, and the site index box sits on the
    // right under the other option.
    Lcap = new ListBox(step4);
    PlaceInTwips(Lcap, 360, 720, 1200, 2220);
    choose_Site = Option(step4, QStringLiteral("Site Index (Age 50)"), 2220, 360, 2235);
    Site = Box(step4, 2460, 720, 900, 4);

    QFrame* step5 = StepFrames[4];
    Label(step5, QStringLiteral("Enter Expected Stocking Value (%)"), 0, 0, 4455);
    Stocking_lbl = Label(step5, QStringLiteral("Expected Stocking:"), 240, 510, 1680);
    Stocking_Index = Box(step5, 1980, 480, 720, 3);

    QFrame* step6 = StepFrames[5];
    Label(step6, chooseOne, 0, 0, 4455);
    Step6_opt1 = Option(step6, QStringLiteral("Rotation Age:"), 240, 480, 1620);
    txtRotAge = Box(step6, 1920, 465, 720, 3);
    Step6_opt2 = Option(step6, QStringLiteral("Rotation DBH:"), 240, 960, 1620);
    txtRotDBH = Box(step6, 1920, 945, 720, 4);

    QFrame* step7 = StepFrames[6];
    Treatment1 = Frame(step7, QStringLiteral("Optional Treatment 1 Parameters"), 0, 0, 4455, 1800);
    // The '&' in each caption marks a mnemonic. For the labels, the setBuddy calls at the end hand
    // that key's focus to the matching box.
    Step7_T1Age = Option(Treatment1, QStringLiteral("&Age"), 120, 360, 900);
    Age1 = Box(Treatment1, 1080, 345, 600, 3);
    Step7_T1DBH = Option(Treatment1, QStringLiteral("&DBH"), 120, 840, 900);
    DBH1 = Box(Treatment1, 1080, 825, 600, 4);
    BA1_lbl = Label(Treatment1, QStringLiteral("B.&A. Reduction (%)"), 1860, 375, 1740);
    BA1 = Box(Treatment1, 3660, 345, 660, 3);
    Spac1_lbl = Label(Treatment1, QStringLiteral("&Spacing"), 1860, 855, 1740);
    Spacing = Box(Treatment1, 3660, 825, 660, 4);
    // Treatment 2 starts at 1920, below Treatment 1, which ends at 1800.
    Treatment2 = Frame(step7, QStringLiteral("Optional Treatment 2 Parameters"), 0, 1920, 4455, 1080);
    Age2_lbl = Label(Treatment2, QStringLiteral("&Age"), 120, 435, 900);
    Age2 = Box(Treatment2, 1080, 405, 600, 3);
    BA2_lbl = Label(Treatment2, QStringLiteral("B.&A. Reduction (%)"), 1860, 435, 1740);
    BA2 = Box(Treatment2, 3660, 405, 660, 3);
    BA1_lbl->setBuddy(BA1);
    Spac1_lbl->setBuddy(Spacing);
    Age2_lbl->setBuddy(Age2);
    BA2_lbl->setBuddy(BA2);
}

// Builds the File, Mode and Help menus and keeps each action as a member.
void KvrnSwd::BuildMenus() {
    File_Mnu = menuBar()->addMenu(QStringLiteral("&File"));
    New_Mnu = File_Mnu->addAction(QStringLiteral("&New"));
    Open_Mnu = File_Mnu->addAction(QStringLiteral("&Open"));
    File_Mnu->addSeparator();
    Save_Mnu = File_Mnu->addAction(QStringLiteral("&Save"));
    SaveAs_Mnu = File_Mnu->addAction(QStringLiteral("Save &As..."));
    AppendToBatch_Mnu = File_Mnu->addAction(QStringLiteral("Append To &Batch"));
    File_Mnu->addSeparator();
    Close_Mnu = File_Mnu->addAction(QStringLiteral("&Close"));
    File_Mnu->addSeparator();
    Exit_Program = File_Mnu->addAction(QStringLiteral("E&xit"));

    Run_Mnu = menuBar()->addMenu(QStringLiteral("&Mode"));
    Batch_Mnu = Run_Mnu->addAction(QStringLiteral("&Batch Run"));
    Single_Mnu = Run_Mnu->addAction(QStringLiteral("&Single Run"));
    Run_Mnu->addSeparator();
    Adv_Mode = Run_Mnu->addAction(QStringLiteral("Advanced User"));
    // Batch, Single and Advanced are checkable. Single starts checked, and AdvancedMode reads the
    // checked state of Adv_Mode.
    for (QAction* item : {Batch_Mnu, Single_Mnu, Adv_Mode}) item->setCheckable(true);
    Single_Mnu->setChecked(true);

    HelpMain = menuBar()->addMenu(QStringLiteral("&Help"));
    Help = HelpMain->addAction(QStringLiteral("&Contents..."));
    HelpMain->addSeparator();
    Definitions_Mnu = HelpMain->addAction(QStringLiteral("&Definitions..."));
}

}  // namespace kvr
