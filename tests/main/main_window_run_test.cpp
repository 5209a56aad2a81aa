// The treatment pre-run and the Run button in the real main window, with real model processes:
// the softwood model SWKVR, and a scripted stand-in model for failing, silent, slow and
// truncated runs. Each test gets its own program folder, so nothing is written beside the
// programs and tests may run in parallel.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "batch_file.h"
#include "exchange_files.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "menu_keys.h"
#include "model_run.h"
#include "number_text.h"
#include "results_window.h"
#include "run_file.h"
#include "shell_and_wait.h"
#include "stand_steps.h"
#include "yield_output_fixture.h"
#include "yield_table_reader.h"
#include "window_state.h"

namespace kvr {
namespace {

class MainWindowRunTest : public ::testing::Test {
protected:
    void TearDown() override { test::PutMainWindowBack(w); }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        w.Adv_Mode->setChecked(false);
        w.Batch->hide();
        w.Kvrn->show();
        w.show();
        MainWindowRun::Of(w).SetProgramFolder(folder.path());
        w.ResetRunDefinition();
        fakes.messages.shown.clear();
    }

    // Puts the real softwood model into the test's program folder.
    void InstallSwkvr() {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/SWKVR"), Path("SWKVR")));
    }

    // Puts the scripted model in place of `name`.
    void InstallFakeModel(const char* name = "SWKVR") {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_TEST_DATA_DIR "/fake_model.sh"), Path(name)));
        QFile::setPermissions(Path(name), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    }

    void WriteFile(const char* name, const std::string& bytes) {
        ASSERT_TRUE(SaveFileBytes(Path(name), bytes));
    }

    std::string ReadFile(const char* name) const { return ReadFileBytes(Path(name)).value_or(""); }

    int FakeModelStarts() const {
        const std::string log = ReadFile("fake_starts.log");
        return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
    }

    void SlowFakeStand();

    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Steps 1 to 7 of a metric natural Red Spruce stand on class 6, stocking 80, rotation 70.
    void DefineRedSpruce(bool metric = true) {
        if (!metric) w.choose_Imperial->setValue(true);
        test::DefineStandThroughSteps(w, 3, 5, "80", "70");
    }

    // The typist pauses: the pre-run of the value typed runs, and the test waits for its end.
    void PauseTyping() {
        QTest::qWait(KvrnSwd::kTreatmentTypingPauseMs + 50);
        for (int i = 0; i < 3000 && w.TreatmentTypingPending(); ++i) QTest::qWait(10);
        WaitUntilSettled();
    }

    // Waits until no model runs and nothing kept during a run is left to do.
    void WaitUntilSettled() {
        const MainWindowRun& run = MainWindowRun::Of(w);
        for (int i = 0; i < 3000; ++i) {
            if (!ModelRunService::IsBusy() && !run.Scheduler().PreRunKept() &&
                !run.Scheduler().RunKept()) {
                return;
            }
            QTest::qWait(10);
        }
        ADD_FAILURE() << "model runs did not settle";
    }

    FakePlatform fakes;
    // Programs really start, counted.
    CountingProgramLauncher launcher;
    ScopedServices realLauncher{{.launcher = &launcher}};
    QTemporaryDir folder;
    KvrnSwd& w = KvrnSwd::Instance();
};

TEST_F(MainWindowRunTest, AMetricRedSpruceStandFillsTheResults) {
    InstallSwkvr();
    DefineRedSpruce();
    w.Run_Click();
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(launcher.starts, 1);  // no treatment time: no pre-run
    EXPECT_EQ(launcher.StartsIn(WindowMode::Normal), 1);
    const YieldTableRead read = ParseYieldTable(ReadFile("_OUTPUT.TMP"));
    ASSERT_TRUE(read.table);
    const QString ytbh = QString::fromStdString(GeneralForm(read.table->ytbh));

    Output& out = ResultsWindow();
    EXPECT_TRUE(out.isVisible());
    EXPECT_EQ(out.Title->text(), "Softwood: Red Spruce     Land Capability: 6(SI=17.06m)     Unit: Metric");
    EXPECT_EQ(out.YTBH->text(), ytbh + " Years from Stump to Breast Height");
    EXPECT_EQ(out.YTBHValue(), ytbh);
    EXPECT_EQ(out.ParamLine(),
              "0\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t");
    ASSERT_EQ(out.Table->Rows(), 2 + static_cast<int>(read.table->rows.size()));
    EXPECT_EQ(out.Table->TextMatrix(1, 1), "SAGE");
    EXPECT_EQ(out.Table->TextMatrix(1, 25), "CSMAI");
    EXPECT_EQ(out.Table->TextMatrix(out.Table->Rows() - 1, 1), "70");
    EXPECT_GT(out.Table->ColWidth(8), out.Table->ColWidth(2));  // TF is the widest
    EXPECT_TRUE(out.graphMai->isEnabled());
    EXPECT_TRUE(out.grphCumMai->isEnabled());
    EXPECT_TRUE(out.grphCumVol->isEnabled());
    // The whole table, names row first, is on the clipboard.
    const QStringList lines = QApplication::clipboard()->text().split('\r');
    ASSERT_EQ(lines.size(), out.Table->Rows() - 1);
    EXPECT_TRUE(lines[0].startsWith("SAGE\tTDBH\tMDBH"));
    EXPECT_TRUE(lines.back().startsWith("70\t"));
    EXPECT_EQ(ReadFile("_INPUT.TMP"),
              "0\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t\r\n");
}

TEST_F(MainWindowRunTest, ATreatmentAgeMakesOneHiddenRunAndOpensTheThinningsItAllows) {
    InstallSwkvr();
    DefineRedSpruce();
    w.Step7_T1Age->setValue(true);
    w.tf_textbox->setText(" 1");
    std::string stems = " 1";
    int starts = 0;
    // At 25 the stand is in the height window for a spacing, at 35 it no longer is.
    for (int age : {25, 35}) {
        w.Age1->setText(QString::number(age));
        EXPECT_EQ(launcher.starts, ++starts) << age;
        EXPECT_TRUE(w.TreatmentsChecked()) << age;
        EXPECT_TRUE(fakes.messages.shown.empty()) << age;
        // The pre-run's own table decides: the first row of age 25 to 29, or 35 to 39.
        const YieldTableRead read = ParseYieldTable(ReadFile("_OUTPUT.TMP"));
        ASSERT_TRUE(read.table);
        const std::array<double, 25>* row = nullptr;
        for (const auto& r : read.table->rows) {
            if (r[0] >= age && r[0] < age + 5) {
                row = &r;
                break;
            }
        }
        ASSERT_NE(row, nullptr) << age;
        const bool commercial = (*row)[2] >= 14.0;
        const bool precommercial = (*row)[10] >= 2.0 && (*row)[10] <= 9.0;
        EXPECT_EQ(precommercial, age == 25);
        EXPECT_EQ(w.BA1->isEnabled(), commercial) << age;
        EXPECT_EQ(w.BA1->isVisible(), commercial) << age;
        EXPECT_EQ(w.Spacing->isEnabled(), precommercial) << age;
        // Age2 also needs the treatment-1 check, which an empty spacing fails.
        if (age == 35) {
            EXPECT_EQ(w.Age2->isEnabled(), commercial);
        }
        // The stems of that row with a leading blank, for the spacing check; without a
        // spacing the box keeps its text.
        if (precommercial) stems = " " + GeneralForm((*row)[7]);
        EXPECT_EQ(w.tf_textbox->text().toStdString(), stems) << age;
    }
}

// Without a usable time every treatment input ends closed and empty, and the stems box keeps
// what the last pre-run left in it.
TEST_F(MainWindowRunTest, AgesZeroAnd120StartNoModel) {
    InstallSwkvr();
    DefineRedSpruce();
    w.Step7_T1Age->setValue(true);
    for (const char* age : {"0", "120"}) {
        w.Adv_Mode->setChecked(true);  // opens every input without a model
        w.UpdateTreatmentOptions();
        w.Adv_Mode->setChecked(false);
        w.BA1->setText("30");
        w.Spacing->setText("2.5");
        w.Age2->setText("50");
        w.BA2->setText("25");
        w.tf_textbox->setText(" 1234");
        w.Age1->setText(age);
        EXPECT_EQ(launcher.starts, 0) << age;
        for (TextBox* box : {w.BA1, w.Spacing, w.Age2, w.BA2}) {
            EXPECT_FALSE(box->isEnabled()) << age << " " << box->objectName().toStdString();
            EXPECT_TRUE(box->isHidden()) << age << " " << box->objectName().toStdString();
            EXPECT_TRUE(box->text().isEmpty()) << age << " " << box->objectName().toStdString();
        }
        for (QLabel* label : {w.Step7_BA1, w.BA1_lbl, w.Step7_Spac, w.Spac1_lbl, w.Step7_Age2,
                              w.Age2_lbl, w.Step7_BA2, w.BA2_lbl}) {
            EXPECT_FALSE(label->isEnabled()) << age << " " << label->objectName().toStdString();
        }
        EXPECT_TRUE(w.Step7_Age2->text().isEmpty()) << age;
        EXPECT_TRUE(w.Step7_BA2->text().isEmpty()) << age;
        EXPECT_EQ(w.tf_textbox->text(), " 1234") << age;
        EXPECT_TRUE(w.TreatmentsChecked()) << age;
    }
}

// A model that fails, is missing, ends without output or leaves a truncated table: a message
// naming the model, and no table shown (an older output file is never shown as this run's).
TEST_F(MainWindowRunTest, AFailedModelRunShowsAMessageAndNoTable) {
    struct Case {
        const char* what;
        bool installed;
        const char* status;
        std::string output;
    };
    const std::string table =
        test::YieldOutputText(8, {{5, 1, 0, 9000, 1.5}, {10, 3, 0, 7000, 3}});
    const Case cases[] = {
        {"status 3", true, "3", table},
        {"missing model", false, nullptr, {}},
        {"no output", true, nullptr, {}},
        {"truncated output", true, nullptr, table.substr(0, table.size() - 30)},
    };
    for (const Case& c : cases) {
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        if (c.installed) InstallFakeModel();
        if (c.status) WriteFile("fake_status", c.status);
        if (!c.output.empty()) WriteFile("fake_output", c.output);
        WriteFile("_OUTPUT.TMP", table);  // an earlier run's table
        fakes.messages.shown.clear();
        DefineRedSpruce();
        ResultsWindow().Title->setText("the previous run");
        w.Run_Click();
        EXPECT_EQ(ResultsWindow().Title->text(), "the previous run") << c.what;
        ASSERT_EQ(fakes.messages.shown.size(), 1u) << c.what;
        EXPECT_TRUE(fakes.messages.shown[0].text.contains("SWKVR")) << c.what;
        w.ResetRunDefinition();
    }
}

// Advanced mode lets through stands the models cannot simulate. The model still writes its
// table of one row of zeros; the user is told which stand was not simulated and why, in
// words, and no table of zeros is shown as a result (the results window keeps the last run's).
TEST_F(MainWindowRunTest, AStandTheModelRefusesIsSaidAndNoTableOfZerosIsShown) {
    InstallSwkvr();
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/HWKVR"), Path("HWKVR")));
    struct Case {
        const char* what;
        bool hardwood;
        bool imperial;
        const char* siteIndex;
        const char* stocking;
        const char* title;
        const char* model;
        const char* reason;  // a part of the reason in words
    };
    const Case cases[] = {
        {"white pine on a site index of 45 m", false, false, "45", "100",
         "Softwood: White Pine     Site Index: 45     Unit: Metric", "SWKVR",
         "Reason: The model has no site curve for the stand's site index or Land Capability class"},
        {"white pine at a stocking of 150 %", false, true, "60", "150",
         "Softwood: White Pine     Site Index: 60     Unit: Imperial", "SWKVR",
         "Reason: The Stocking Index lies outside the range the model covers: more than 0% up to 100%.\n"},
        {"red oak on a site index of 40 m", true, false, "40", "100",
         "Hardwood: Red Oak     Site Index: 40     Unit: Metric", "HWKVR",
         "Reason: The model has no site curve for the stand's site index or Land Capability class"},
        {"red oak at a stocking of 150 %", true, true, "60", "150",
         "Hardwood: Red Oak     Site Index: 60     Unit: Imperial", "HWKVR",
         "Reason: The Stocking Index lies outside the range the model covers: more than 0% up to 100%.\n"},
    };
    for (const Case& c : cases) {
        ResultsWindow().Title->setText("the previous run");
        ResultsWindow().hide();
        fakes.messages.shown.clear();
        w.Adv_Mode->setChecked(true);
        w.ResetRunDefinition();
        // The values typed key by key into the steps' boxes, then a click on Run.
        w.Step1_Btn_Click();
        if (c.hardwood) w.Choose_Hwd->setValue(true);
        if (c.imperial) w.choose_Imperial->setValue(true);
        w.Step2_Btn_Click();
        w.Step3_Btn_Click();
        w.lstSpecies->setListIndex(0);
        w.Step4_Btn_Click();
        w.choose_Site->setValue(true);
        QTest::keyClicks(w.Site, c.siteIndex);
        w.Step5_Btn_Click();
        QTest::keyClicks(w.Stocking_Index, c.stocking);
        w.Step6_Btn_Click();
        QTest::keyClicks(w.txtRotAge, "80");
        w.Step7_Btn_Click();
        QTest::mouseClick(w.Run, Qt::LeftButton);
        WaitUntilSettled();

        EXPECT_FALSE(ResultsWindow().isVisible()) << c.what;
        EXPECT_EQ(ResultsWindow().Title->text(), "the previous run") << c.what;
        ASSERT_EQ(fakes.messages.shown.size(), 1u) << c.what;
        const std::string text = fakes.messages.shown[0].text.toStdString();
        EXPECT_NE(text.find(std::string(c.model) + " did not simulate the stand"), std::string::npos) << text;
        EXPECT_NE(text.find(c.title), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
        EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Exclamation) << c.what;
        // The model did run, and wrote its table of the refused stand: one row of zeros
        // after its age.
        const YieldTableRead read = ParseYieldTable(ReadFile("_OUTPUT.TMP"));
        ASSERT_TRUE(read.table) << c.what;
        ASSERT_EQ(read.table->rows.size(), 1u) << c.what;
        for (std::size_t v = 1; v < kYieldRowValueCount; ++v) EXPECT_EQ(read.table->rows[0][v], 0) << c.what;
    }
    w.Adv_Mode->setChecked(false);
    w.ResetRunDefinition();

    // A stand the model simulates still shows its table.
    DefineRedSpruce();
    fakes.messages.shown.clear();
    QTest::mouseClick(w.Run, Qt::LeftButton);
    WaitUntilSettled();
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_TRUE(ResultsWindow().isVisible());
    EXPECT_EQ(ResultsWindow().Title->text(), "Softwood: Red Spruce     Land Capability: 6(SI=17.06m)     Unit: Metric");
}

// Advanced mode lets a stand through the steps that the model would misread: without a
// species its record has no species code, and the model would read every later field one place
// early (the site index as the class, the stems as the site index, ...). Run names the field in
// an "Input Error" and starts no model. Advanced mode is switched on from the Mode menu by the
// keyboard, and the stand is typed at a typist's pace.
TEST_F(MainWindowRunTest, InAdvancedModeRunRefusesARecordTheModelWouldMisread) {
    InstallSwkvr();
    const int typist = 100;  // ms a key
    fakes.messages.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(test::ChooseAdvancedUserByKeys(w));
    ASSERT_TRUE(w.AdvancedMode());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Confirm selection");

    struct Case {
        const char* what;
        int species;  // its place in the list; -1: none chosen
        const char* siteIndex;
        const char* message;  // nullptr: the stand runs
    };
    const Case cases[] = {
        {"no species", -1, "18", "This stand cannot be run: its field SPEC is empty."},
        {"white spruce on 18 ft", 4, "18", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.ResetRunDefinition();
        launcher.starts = 0;
        fakes.messages.shown.clear();
        ResultsWindow().hide();
        QTest::mouseClick(w.StepButtons[0], Qt::LeftButton);
        // An option takes a click on its round box, at its left.
        QTest::mouseClick(w.choose_Imperial, Qt::LeftButton, {}, QPoint(6, w.choose_Imperial->height() / 2));
        QTest::mouseClick(w.StepButtons[2], Qt::LeftButton);
        if (c.species >= 0) {
            w.lstSpecies->setFocus();
            QTest::keyClick(w.lstSpecies, Qt::Key_Home, Qt::NoModifier, typist);
            for (int i = 0; i < c.species; ++i) QTest::keyClick(w.lstSpecies, Qt::Key_Down, Qt::NoModifier, typist);
        }
        QTest::mouseClick(w.StepButtons[3], Qt::LeftButton);
        QTest::mouseClick(w.choose_Site, Qt::LeftButton, {}, QPoint(6, w.choose_Site->height() / 2));
        ASSERT_TRUE(w.choose_Imperial->value() && w.choose_Site->value());
        QTest::keyClicks(w.Site, c.siteIndex, Qt::NoModifier, typist);
        QTest::mouseClick(w.StepButtons[4], Qt::LeftButton);
        QTest::keyClicks(w.Stocking_Index, "100", Qt::NoModifier, typist);
        QTest::mouseClick(w.StepButtons[5], Qt::LeftButton);
        QTest::keyClicks(w.txtRotAge, "60", Qt::NoModifier, typist);
        QTest::mouseClick(w.Run, Qt::LeftButton);
        WaitUntilSettled();
        if (!c.message) {
            EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
            EXPECT_EQ(launcher.starts, 1);
            EXPECT_TRUE(ResultsWindow().isVisible());
            EXPECT_EQ(ResultsWindow().Title->text().toStdString(),
                      "Softwood: White Spruce     Site Index: 18     Unit: Imperial");
            continue;
        }
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].title, "Input Error");
        EXPECT_EQ(fakes.messages.shown[0].text.toStdString(), c.message);
        EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(launcher.starts, 0) << "no model ran";
        EXPECT_FALSE(ResultsWindow().isVisible());
    }
    w.Adv_Mode->setChecked(false);
    w.ResetRunDefinition();
}

TEST_F(MainWindowRunTest, AFailedPreRunLeavesTheTreatmentBoxesOpenToTyping) {
    InstallFakeModel();
    WriteFile("fake_status", "1");
    DefineRedSpruce();
    w.Step7_T1Age->setValue(true);
    w.Age1->setFocus();
    QTest::keyClick(w.Age1, Qt::Key_2);
    EXPECT_TRUE(fakes.messages.shown.empty()) << "a typed age is judged once typing pauses";
    PauseTyping();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(w.TreatmentsChecked());
    w.Age1->end(false);  // a focus change may have selected the text
    QTest::keyClick(w.Age1, Qt::Key_5);
    PauseTyping();
    EXPECT_EQ(w.Age1->text(), "25");
    // The same failure is not shown again at the next key; Run tells it once more and does
    // not start the visible run.
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(FakeModelStarts(), 2);
    w.Run_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    EXPECT_EQ(fakes.messages.shown[1].text, fakes.messages.shown[0].text);
    EXPECT_EQ(FakeModelStarts(), 3);
}

// Run files with treatments: the pre-runs that the loader starts open the treatment boxes the
// file fills, so saving the loaded stand gives the same bytes back.
TEST_F(MainWindowRunTest, RunFilesWithTreatmentsComeBackByteForByte) {
    InstallSwkvr();
    struct Case {
        const char* what;
        const char* lines;
    };
    const Case cases[] = {
        // A commercial thinning at 45 and a second one at 55 (MDBH reaches 14 cm at 45).
        {"two commercial thinnings", "Softwood,Metric\r\nYes,No,0.0,0.0,0\r\nRed Spruce\r\n0.0,6\r\n"
                                     "80\r\n70,0.0\r\n45,55,0.0,0.0,30,25,0.0\r\n"},
        // A precommercial spacing at 25 (mean height 7.2 m).
        {"precommercial spacing", "Softwood,Metric\r\nYes,No,0.0,0.0,0\r\nRed Spruce\r\n0.0,6\r\n"
                                  "80\r\n70,0.0\r\n25,0,0.0,0.0,0,0,2.5\r\n"},
    };
    for (const Case& c : cases) {
        const std::string bytes = RunFileBanner() + "\r\n" + c.lines;
        WriteFile("stand.kvn", bytes);
        fakes.messages.shown.clear();
        w.LoadRunFile(Path("stand.kvn"));
        EXPECT_TRUE(fakes.messages.shown.empty())
            << c.what << ": " << (fakes.messages.shown.empty() ? "" : fakes.messages.shown[0].text.toStdString());
        EXPECT_TRUE(w.TreatmentsChecked()) << c.what;
        ASSERT_TRUE(w.SaveRunFile(Path("again.kvn"))) << c.what;
        EXPECT_EQ(ReadFile("again.kvn"), bytes) << c.what;
    }
}

// A run file edited by hand with values that the steps refuse loads as written and opens at
// the failing step with that step's message; neither its pre-runs nor Run nor Save go past
// the steps' checks, so no model ever runs on it and nothing is saved.
TEST_F(MainWindowRunTest, NoModelRunsOnAHandEditedStandTheStepsRefuse) {
    InstallSwkvr();
    struct Case {
        const char* what;
        const char* site;       // line 5
        const char* stocking;   // line 6
        const char* thinnings;  // line 8
        const char* message;
        const char* stepTitle;
    };
    const char* const kSiteMessage = "Please enter a site index between 6 meters and 30 meters";
    const char* const kStockingMessage =
        "The Stocking index is outside the valid range: Please enter a Stocking Index between 1% and 100%";
    const Case cases[] = {
        {"stocking 150", "0.0,6", "150", "0,0,0.0,0.0,0,0,0.0", kStockingMessage, "Step 5:"},
        {"stocking 150 with a thinning", "0.0,6", "150", "45,0,0.0,0.0,30,0,0.0", kStockingMessage,
         "Step 5:"},
        {"site index 60 m", "60,0", "80", "45,0,0.0,0.0,30,0,0.0", kSiteMessage, "Step 4:"},
        {"site index 1e308 m", "1e308,0", "80", "0,0,0.0,0.0,0,0,0.0", kSiteMessage, "Step 4:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = RunFileBanner() + "\r\nSoftwood,Metric\r\nYes,No,0.0,0.0,0\r\nRed Spruce\r\n" +
                                  c.site + "\r\n" + c.stocking + "\r\n70,0.0\r\n" + c.thinnings + "\r\n";
        WriteFile("edited.kvn", bytes);
        fakes.messages.shown.clear();
        launcher.starts = 0;
        w.LoadRunFile(Path("edited.kvn"));
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].text, c.message);
        EXPECT_EQ(fakes.messages.shown[0].title, "Input Error");
        EXPECT_EQ(w.Options->title(), c.stepTitle);
        EXPECT_EQ(w.Stocking_Index->text(), c.stocking);  // as written
        EXPECT_EQ(w.RunFilePath, Path("edited.kvn").toStdString());

        w.Run_Click();
        w.Dirty = true;  // as after an edit elsewhere
        w.Save_Mnu_Click();
        ASSERT_EQ(fakes.messages.shown.size(), 3u);
        for (const MessageRequest& m : fakes.messages.shown) {
            EXPECT_EQ(m.text, c.message);
            EXPECT_EQ(m.title, "Input Error");
        }
        EXPECT_EQ(w.Options->title(), c.stepTitle);
        EXPECT_EQ(launcher.starts, 0);
        EXPECT_EQ(ReadFile("edited.kvn"), bytes);
        EXPECT_EQ(ReadFile("_INPUT.TMP"), "");
    }

    // The thinning stays as written; once the stocking passes, step 7 judges it on the stand
    // and the file saves back with nothing but the stocking changed.
    const std::string thinned = RunFileBanner() +
                                "\r\nSoftwood,Metric\r\nYes,No,0.0,0.0,0\r\nRed Spruce\r\n0.0,6\r\n150\r\n"
                                "70,0.0\r\n45,60,0.0,0.0,30,20,0.0\r\n";
    WriteFile("thinned.kvn", thinned);
    fakes.messages.shown.clear();
    w.LoadRunFile(Path("thinned.kvn"));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(launcher.starts, 0);
    EXPECT_EQ(w.Age1->text(), "45");
    EXPECT_EQ(w.BA1->text(), "30");
    EXPECT_EQ(w.Age2->text(), "60");
    EXPECT_EQ(w.BA2->text(), "20");
    w.Stocking_Index->setText("80");
    w.Step7_Btn_Click();
    EXPECT_EQ(fakes.messages.shown.size(), 1u) << fakes.messages.shown.back().text.toStdString();
    EXPECT_GT(launcher.starts, 0);
    EXPECT_TRUE(w.BA1->isEnabled());
    EXPECT_EQ(w.BA1->text(), "30");
    w.Save_Mnu_Click();
    EXPECT_EQ(fakes.messages.shown.size(), 1u) << fakes.messages.shown.back().text.toStdString();
    std::string expected = thinned;
    expected.replace(expected.find("\r\n150\r\n"), 7, "\r\n80\r\n");
    EXPECT_EQ(ReadFile("thinned.kvn"), expected);
}

// Another species for a complete hardwood stand fills its class list anew, with no class
// chosen; Run then shows step 4's own message and opens it, and no model runs on a stand
// without a class.
TEST_F(MainWindowRunTest, RunChecksEveryStepBeforeTheModelStarts) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/HWKVR"), Path("HWKVR")));
    w.Choose_Hwd->setValue(true);
    test::DefineStandThroughSteps(w, 0, 2, "100", "60");  // Red Oak, class 3
    w.Age1->setText("40");  // a pre-run on the complete stand
    WaitUntilSettled();
    ASSERT_TRUE(fakes.messages.shown.empty());
    const int starts = launcher.starts;
    ResultsWindow().Title->setText("the previous run");
    w.lstSpecies->setListIndex(1);  // Red Maple
    ASSERT_EQ(w.Lcap->listIndex(), -1);
    w.Age1->setText("45");
    w.Run_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, "Please select a Land Capability Index");
    EXPECT_EQ(fakes.messages.shown[0].title, "Input Error");
    EXPECT_EQ(w.Options->title(), "Step 4:");
    EXPECT_EQ(launcher.starts, starts);
    EXPECT_EQ(ResultsWindow().Title->text(), "the previous run");
}

// When the pre-run's model fails, that failure is the only message: the treatment boxes it
// could not judge are no reason for a second one.
TEST_F(MainWindowRunTest, AFailedPreRunIsTheOnlyMessage) {
    InstallFakeModel();
    WriteFile("fake_status", "1");
    const std::string bytes = RunFileBanner() +
                              "\r\nSoftwood,Metric\r\nYes,No,0.0,0.0,0\r\nRed Spruce\r\n0.0,6\r\n80\r\n"
                              "70,0.0\r\n45,0,0.0,0.0,30,0,0.0\r\n";
    WriteFile("thinned.kvn", bytes);
    w.LoadRunFile(Path("thinned.kvn"));
    ASSERT_EQ(fakes.messages.shown.size(), 1u) << fakes.messages.shown.back().text.toStdString();
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("SWKVR"));

    fakes.messages.shown.clear();
    w.Step7_Btn_Click();
    w.Step6_Btn_Click();
    w.Step7_Btn_Click();
    for (const MessageRequest& m : fakes.messages.shown) {
        EXPECT_TRUE(m.text.contains("SWKVR")) << m.text.toStdString();
    }
}

TEST_F(MainWindowRunTest, AThinnedStandShowsTheRowAfterTheThinning) {
    InstallSwkvr();
    DefineRedSpruce();
    w.Step7_T1Age->setValue(true);
    w.Age1->setText("45");
    ASSERT_TRUE(w.BA1->isEnabled());
    w.BA1->setText("30");
    w.Run_Click();
    ASSERT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown[0].text.toStdString();
    const FlexGrid& table = *ResultsWindow().Table;
    int rowsAt45 = 0;
    for (int r = 2; r < table.Rows(); ++r) rowsAt45 += table.TextMatrix(r, 1) == "45";
    EXPECT_EQ(rowsAt45, 2);
    EXPECT_TRUE(ResultsWindow().ParamLine().contains("\t45.0\t0.0\t0.0\t0.0\t30.0\t0.0\t0.0\t80\t"));
}

TEST_F(MainWindowRunTest, AnImperialStandAndAHardwoodStandRunTheirModels) {
    InstallSwkvr();
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/HWKVR"), Path("HWKVR")));
    DefineRedSpruce(/*metric=*/false);
    w.Run_Click();
    ASSERT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown[0].text.toStdString();
    EXPECT_EQ(ResultsWindow().Title->text(),
              "Softwood: Red Spruce     Land Capability: 6(SI=55.97ft)     Unit: Imperial");
    EXPECT_TRUE(ResultsWindow().ParamLine().startsWith("0\tS\tN\tY\tRS\t6\t"));

    w.ResetRunDefinition();
    w.Choose_Hwd->setValue(true);
    test::DefineStandThroughSteps(w, 0, 2, "100", "60");  // Red Oak
    w.Run_Click();
    ASSERT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown[0].text.toStdString();
    EXPECT_EQ(ResultsWindow().Title->text(),
              "Hardwood: Red Oak     Land Capability: 3(SI=17.2m)     Unit: Metric");
    EXPECT_TRUE(ResultsWindow().ParamLine().startsWith("0\tH\tY\tY\tRO\t3\t"));
    EXPECT_GT(ResultsWindow().Table->Rows(), 2);
}

// The reset switches back to Softwood and Metric while the old stand's steps 1 to 6 are still
// filled in; the unit switch empties the thinning boxes, whose change handling must not run
// the model on that half-reset stand (a hardwood species under the softwood model). The reset
// starts no model, shows nothing and leaves the definition at its start values.
TEST_F(MainWindowRunTest, ClearingAStandWithTreatmentsStartsNoModel) {
    InstallSwkvr();
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/HWKVR"), Path("HWKVR")));
    for (bool hardwood : {false, true}) {
        w.ResetRunDefinition();
        // Imperial: the reset switches back to metric, which empties the unit-dependent boxes.
        w.choose_Imperial->setValue(true);
        if (hardwood) w.Choose_Hwd->setValue(true);
        test::DefineStandThroughSteps(w, hardwood ? 7 : 3, 2, "100", "70");
        // The first age that allows a thinning; entering one makes its emptying a change that
        // starts the pre-run.
        for (int age = 20; age <= 60 && !w.BA1->isEnabled() && !w.Spacing->isEnabled(); age += 5) {
            w.Age1->setText(QString::number(age));
            WaitUntilSettled();
        }
        ASSERT_TRUE(w.BA1->isEnabled() || w.Spacing->isEnabled()) << hardwood;
        if (w.BA1->isEnabled()) {
            w.BA1->setText("25");
        } else {
            w.Spacing->setText("7");
        }
        WaitUntilSettled();
        ASSERT_TRUE(fakes.messages.shown.empty()) << hardwood;
        const int starts = launcher.starts;
        w.Clear_Click();
        WaitUntilSettled();
        EXPECT_EQ(launcher.starts, starts) << hardwood;
        EXPECT_TRUE(fakes.messages.shown.empty())
            << hardwood << " " << fakes.messages.shown[0].text.toStdString();
        EXPECT_EQ(w.Run_Definition.SpeciesName, "") << hardwood;
        EXPECT_EQ(w.Run_Definition.Stocking, 0) << hardwood;
        EXPECT_EQ(w.Run_Definition.RotAge, 0) << hardwood;
        EXPECT_TRUE(w.TreatmentsChecked()) << hardwood;
    }
}

TEST_F(MainWindowRunTest, LaterHardwoodRowsOfAgeZeroAreLeftOut) {
    InstallFakeModel("HWKVR");
    WriteFile("fake_output", test::YieldOutputText(9, {{0, 1, 0, 5000, 2}, {5, 2, 0, 4000, 3},
                                                       {0, 0, 0, 0, 0}, {10, 4, 0, 3000, 5},
                                                       {0, 0, 0, 0, 0}}));
    w.Choose_Hwd->setValue(true);
    test::DefineStandThroughSteps(w, 4, 2, "100", "60");  // White Birch
    w.Run_Click();
    ASSERT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown[0].text.toStdString();
    const FlexGrid& table = *ResultsWindow().Table;
    ASSERT_EQ(table.Rows(), 5);  // fixed row, names row, three value rows
    EXPECT_EQ(table.TextMatrix(2, 1), "0");
    EXPECT_EQ(table.TextMatrix(3, 1), "5");
    EXPECT_EQ(table.TextMatrix(4, 1), "10");
    EXPECT_EQ(ResultsWindow().Title->text(),
              "Hardwood: White Birch     Land Capability: 3(SI=18.8m)     Unit: Metric");
    EXPECT_EQ(ResultsWindow().YTBH->text(), "9 Years from Stump to Breast Height");
}

// A stand in which both thinnings are possible at 25, slow to simulate.
void MainWindowRunTest::SlowFakeStand() {
    InstallFakeModel();
    WriteFile("fake_output", test::YieldOutputText(8, {{20, 8, 10, 3000, 5},
                                                       {25, 12, 15, 2800, 7},
                                                       {30, 14, 17, 2500, 10}}));
    WriteFile("fake_delay", "0.3");
    DefineRedSpruce();
    w.Step7_T1Age->setValue(true);
    // BA1 open, as an earlier pre-run at a merchantable age leaves it.
    w.BA1->show();
    w.BA1->setEnabled(true);
}

TEST_F(MainWindowRunTest, KeysTypedDuringASlowPreRunCostOneModelRunAfterwards) {
    SlowFakeStand();
    int startsMeanwhile = -1;
    QTimer::singleShot(100, [&] {
        // Keys reach Age1 while its pre-run runs, and BA1 edits too; the table of 25 then
        // sets nothing, and one pre-run afterwards judges 26 with its reduction.
        w.Age1->end(false);  // the step panel's focus selected the whole text
        QTest::keyClick(w.Age1, Qt::Key_Backspace);
        QTest::keyClick(w.Age1, Qt::Key_6);
        QTest::keyClicks(w.BA1, "30");
        startsMeanwhile = launcher.starts;
    });
    w.Age1->setText("25");
    WaitUntilSettled();
    PauseTyping();
    EXPECT_EQ(startsMeanwhile, 1);
    EXPECT_EQ(w.Age1->text(), "26");
    EXPECT_EQ(w.BA1->text(), "30");
    EXPECT_TRUE(w.BA1->isEnabled());
    EXPECT_EQ(launcher.starts, 2);
    EXPECT_EQ(FakeModelStarts(), 2);
    EXPECT_NE(ReadFile("_INPUT.TMP").find("\t26.0\t0.0\t0.0\t0.0\t30.0\t"), std::string::npos)
        << ReadFile("_INPUT.TMP");
    EXPECT_TRUE(w.TreatmentsChecked());
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(MainWindowRunTest, ARunClickDuringAPreRunWaitsForItAndNeverOverlaps) {
    SlowFakeStand();
    int startsMeanwhile = -1;
    QTimer::singleShot(100, [&] {
        QTest::keyClicks(w.BA1, "30");
        w.Run_Click();
        startsMeanwhile = launcher.starts;
    });
    ResultsWindow().Title->setText("the previous run");
    w.Age1->setText("25");
    WaitUntilSettled();
    EXPECT_EQ(startsMeanwhile, 1);
    // The kept click makes its own pre-run, which also stands for the kept BA1 edits, then
    // its run.
    EXPECT_EQ(launcher.starts, 3);
    EXPECT_EQ(FakeModelStarts(), 3);
    EXPECT_EQ(launcher.StartsIn(WindowMode::Hidden), 2);
    EXPECT_EQ(launcher.StartsIn(WindowMode::Normal), 1);
    EXPECT_EQ(ResultsWindow().Title->text(),
              "Softwood: Red Spruce     Land Capability: 6(SI=17.06m)     Unit: Metric");
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// A run asked for while another program in the folder runs a model waits for it, and the
// caption says why nothing happens meanwhile; the run starts once the folder is free. (A lock
// of this program's own, not the gate's, stands for the other program's.)
TEST_F(MainWindowRunTest, ARunWaitingForAnotherProgramSaysSoInTheCaptionAndThenRuns) {
    InstallSwkvr();
    DefineRedSpruce();
    const QString caption = w.windowTitle();
    ASSERT_FALSE(caption.contains("waiting"));
    auto other = std::make_unique<QLockFile>(Path(kModelRunLockName));
    ASSERT_TRUE(other->tryLock(0));

    w.Run_Click();
    EXPECT_EQ(launcher.starts, 0);
    EXPECT_EQ(w.windowTitle().toStdString(),
              caption.toStdString() + " - waiting: another KVR in this folder is running a model");
    QTest::qWait(300);
    EXPECT_EQ(launcher.starts, 0);

    other.reset();
    WaitUntilSettled();
    for (int i = 0; i < 300 && launcher.starts == 0; ++i) QTest::qWait(10);
    EXPECT_EQ(launcher.starts, 1);
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// Append To Batch waits as Run does while another program in the folder runs a model: its
// check needs a pre-run of the stand, which cannot be made meanwhile, so nothing is judged or
// appended until the folder is free, and then the stand is appended once.
TEST_F(MainWindowRunTest, AppendToBatchWaitsForAnotherProgramsModelRun) {
    InstallSwkvr();
    DefineRedSpruce();
    const std::string before = BatchFileText("output default txt", {});
    const QString batch = Path("stands.kvb");
    ASSERT_TRUE(SaveFileBytes(batch, before));
    fakes.files.results = {{batch, 0}};
    auto other = std::make_unique<QLockFile>(Path(kModelRunLockName));
    ASSERT_TRUE(other->tryLock(0));

    w.AppendToBatch_Mnu->trigger();
    QTest::qWait(300);
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_TRUE(fakes.files.calls.empty());
    EXPECT_EQ(ReadFileBytes(batch), before);

    other.reset();
    for (int i = 0; i < 300 && fakes.messages.shown.empty(); ++i) QTest::qWait(10);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, "Run was appended to batch file: " + batch);
    EXPECT_EQ(ReadFileBytes(batch),
              BatchFileText("output default txt",
                            {"\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t"}));
}

// Append To Batch chosen twice while another program's model runs: once that model has
// ended, the stand joins the batch file once.
TEST_F(MainWindowRunTest, AppendToBatchChosenTwiceDuringAModelRunAppendsOnce) {
    InstallSwkvr();
    DefineRedSpruce();
    const QString batch = Path("stands.kvb");
    ASSERT_TRUE(SaveFileBytes(batch, BatchFileText("output default txt", {})));
    fakes.files.results = {{batch, 0}, {batch, 0}};
    auto other = std::make_unique<QLockFile>(Path(kModelRunLockName));
    ASSERT_TRUE(other->tryLock(0));
    w.AppendToBatch_Mnu->trigger();
    w.AppendToBatch_Mnu->trigger();
    QTest::qWait(300);
    EXPECT_TRUE(fakes.files.calls.empty());

    other.reset();
    for (int i = 0; i < 300 && fakes.messages.shown.empty(); ++i) QTest::qWait(10);
    WaitUntilSettled();
    QTest::qWait(300);
    EXPECT_EQ(fakes.files.calls.size(), 1u);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, "Run was appended to batch file: " + batch);
    EXPECT_EQ(ReadFileBytes(batch),
              BatchFileText("output default txt",
                            {"\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t"}));
}

}  // namespace
}  // namespace kvr
