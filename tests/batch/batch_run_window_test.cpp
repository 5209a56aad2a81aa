// Batch runs started from the batch panel, offscreen, with the recording fakes for messages,
// the text editor and the browser: the real models into the report, the controls and the
// list locked while the models run, the report opened, and autorun after loading.

#include "batch_run_window.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "batch_file.h"
#include "batch_panel_host.h"
#include "batch_run_host.h"
#include "batch_sequences.h"
#include "batch_test_data.h"
#include "exchange_files.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "model_run.h"
#include "report_lines.h"
#include "results_window.h"
#include "shell_and_wait.h"
#include "text_editor_window.h"

namespace kvr {
namespace {

using test::RedOak;
using test::SprucePlantation;
using test::ThinnedRedSpruce;
using test::ThinnedSugarMaple;

using test::PanelHost;

class BatchRunWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        panel.RunBatch = [this](BatchPanel& p) { RunBatchOnPanel(p, dir.path()); };
        panel.show();
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    void InstallRealModels() {
        for (const char* model : {"SWKVR", "HWKVR"}) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/") + model, Path(model)));
        }
    }
    void InstallModel(const char* name, const std::string& script) {
        ASSERT_TRUE(SaveFileBytes(Path(name), "#!/bin/sh\n" + script + "\n"));
        QFile::setPermissions(Path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Loads a batch file of `sequences` whose report is "stands.txt" beside it.
    void Load(const std::vector<std::string>& sequences, bool autorun = false) {
        std::string text = BatchFileText("output default txt", sequences);
        if (autorun) text.replace(text.find("autorun false"), 13, "autorun true");
        ASSERT_TRUE(SaveFileBytes(Path("stands.kvb"), text));
        panel.LoadBatchFile(Path("stands.kvb"));
    }

    // Window events run until the editor or the browser has been asked for the report.
    void WaitForTheViewer() {
        for (int i = 0; i < 100 && fakes.editor.edited.empty() && fakes.urls.opened.empty(); ++i) {
            QTest::qWait(5);
        }
    }

    bool ControlsEnabled() const {
        return panel.StartBtn_Bat->isEnabled() && panel.Cancel_Btn_Bat->isEnabled() &&
               panel.batchFileBtn->isEnabled() && panel.newBatBtn->isEnabled() && panel.outFileBtn->isEnabled() &&
               panel.viewBatBtn->isEnabled() && panel.editBatBtn->isEnabled() && host.menusEnabled &&
               panel.Batch_Seq->isEnabled() && panel.Batch_Sequence->isEnabled();
    }

    FakePlatform fakes;
    QtProgramLauncher launcher;
    ScopedServices realPrograms{{.launcher = &launcher}};
    QTemporaryDir dir;
    PanelHost host;
    BatchPanel panel{host, nullptr};
};

TEST_F(BatchRunWindowTest, StartRunsTheListAndOpensTheTextReportInTheEditor) {
    InstallRealModels();
    Load({ThinnedRedSpruce("12"), RedOak("A"), SprucePlantation(""), ThinnedSugarMaple(" ")});
    panel.batch_out->setText(Path("report.txt"));
    panel.StartBtn_Bat_Click();

    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
    EXPECT_EQ(ReadFileBytes(Path("report.txt")).value_or(""), test::BatchTestData("mixed_batch.txt"));
    EXPECT_EQ(panel.SwdProg->value(), 50);
    EXPECT_EQ(panel.HwdProg->value(), 50);
    EXPECT_EQ(panel.TotalProg->value(), 100);
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(panel.state.PlotNums[2], "13");
    EXPECT_EQ(panel.state.PlotNums[3], "14");
    // The editor is not waited for: it opens once Start has returned.
    EXPECT_TRUE(fakes.editor.edited.empty());
    WaitForTheViewer();
    ASSERT_EQ(fakes.editor.edited.size(), 1u);
    EXPECT_EQ(fakes.editor.edited[0], Path("report.txt"));
}

// A report open through View, with a note typed into it, when a later run writes the report
// again: the run's report is not saved over by the editor's older copy without the user's word.
TEST_F(BatchRunWindowTest, AReportALaterRunWritesAgainIsNotSavedOverFromTheViewer) {
    InstallRealModels();
    Load({RedOak("A")});
    panel.batch_out->setText(Path("report.txt"));
    panel.StartBtn_Bat_Click();
    WaitForTheViewer();
    ASSERT_EQ(fakes.editor.edited.size(), 1u);
    const std::string first = ReadFileBytes(Path("report.txt")).value_or("");
    ASSERT_NE(first.find("A"), std::string::npos);

    QtTextEditorService realEditor;
    ScopedServices editorService({.editor = &realEditor});
    Load({RedOak("A"), SprucePlantation("B")});
    panel.batch_out->setText(Path("report.txt"));
    struct Seen {
        std::string second;
        QString question;
        bool showsSecond = false;
    } seen;
    QObject context;
    QTimer::singleShot(100, &context, [&] {
        TextEditorWindow* viewer = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<TextEditorWindow*>(window); editor && editor->isVisible()) viewer = editor;
        }
        if (!viewer) return;
        auto* text = viewer->findChild<QPlainTextEdit*>();
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, "checked", Qt::NoModifier, 100);

        QTest::mouseClick(panel.StartBtn_Bat, Qt::LeftButton);
        for (int i = 0; i < 100 && !viewer->isActiveWindow(); ++i) QTest::qWait(5);  // the run brings it forward
        seen.second = ReadFileBytes(Path("report.txt")).value_or("");

        fakes.messages.answers = {MessageAnswer::No};
        QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
        seen.question = fakes.messages.shown.empty() ? QString() : fakes.messages.shown[0].text;
        seen.showsSecond = viewer->text().contains("B");
        viewer->close();
    });
    QTimer::singleShot(0, &context, [this] {
        QTest::mouseClick(panel.viewBatBtn, Qt::LeftButton);  // returns when the viewer closes
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(60000, &context, [] { QCoreApplication::exit(3); });
    ASSERT_EQ(QCoreApplication::exec(), 0);

    EXPECT_NE(seen.second, first);
    EXPECT_EQ(seen.question.toStdString(),
              "\"report.txt\" was changed on disk after it was opened here.\n\nYes saves this window's text over "
              "those changes.\nNo gives up the changes made here and shows the file as it is now.\nCancel saves "
              "nothing.");
    EXPECT_TRUE(seen.showsSecond);
    EXPECT_EQ(ReadFileBytes(Path("report.txt")).value_or(""), seen.second);
}

TEST_F(BatchRunWindowTest, AnHtmlReportOpensInTheBrowserOrSaysWhyNot) {
    InstallRealModels();
    Load({RedOak("A")});
    panel.batch_out->setText(Path("report.html"));
    panel.batchHTML->setValue(true);
    struct Case {
        UrlOpenResult result;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {UrlOpenResult::Opened, nullptr, nullptr},
        {UrlOpenResult::NoBrowser, "Could not find associated Browser", "Browser Not Found"},
        {UrlOpenResult::Failed, "Web Page not Opened", "URL Failed"},
    };
    for (const Case& c : cases) {
        fakes.urls.result = c.result;
        fakes.urls.opened.clear();
        fakes.messages.shown.clear();
        panel.StartBtn_Bat_Click();
        ASSERT_EQ(fakes.urls.opened.size(), 1u);
        EXPECT_EQ(fakes.urls.opened[0], QUrl::fromLocalFile(Path("report.html")));
        EXPECT_TRUE(ReadFileBytes(Path("report.html")).value_or("").starts_with("<!DOCTYPE HTML"));
        if (!c.text) {
            EXPECT_TRUE(fakes.messages.shown.empty());
        } else {
            ASSERT_EQ(fakes.messages.shown.size(), 1u);
            EXPECT_EQ(fakes.messages.shown[0].text, c.text);
            EXPECT_EQ(fakes.messages.shown[0].title, c.title);
            EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Exclamation);
        }
        EXPECT_TRUE(ControlsEnabled());
    }
    EXPECT_TRUE(fakes.editor.edited.empty());
}

// While the models run, neither the list nor the file and start controls can be used, and
// a failed model is named once the run has ended with everything enabled again.
TEST_F(BatchRunWindowTest, TheListAndControlsAreLockedWhileTheModelsRun) {
    InstallModel("SWKVR", "sleep 0.2; exit 4");
    Load({ThinnedRedSpruce("1"), RedOak("2")});
    panel.batch_out->setText(Path("report.txt"));
    bool lockedDuringRun = false;
    bool panelBarsDuringRun = false;
    QObject context;
    QTimer::singleShot(50, &context, [&] {
        lockedDuringRun = !panel.StartBtn_Bat->isEnabled() && !panel.Cancel_Btn_Bat->isEnabled() &&
                          !panel.batchFileBtn->isEnabled() && !panel.newBatBtn->isEnabled() &&
                          !panel.outFileBtn->isEnabled() && !panel.viewBatBtn->isEnabled() &&
                          !panel.editBatBtn->isEnabled() && !host.menusEnabled &&
                          !panel.Batch_Seq->isEnabled() && !panel.Copy_Seq_Btn->isEnabled() &&
                          !panel.Del_Seq_Btn->isEnabled() && !panel.PlotNum_btn->isEnabled();
        panelBarsDuringRun = panel.SwdProg->value() == 25 && panel.TotalProg->value() == 25;
    });
    panel.StartBtn_Bat_Click();
    EXPECT_TRUE(lockedDuringRun);
    EXPECT_TRUE(panelBarsDuringRun);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(fakes.messages.shown[0].text.startsWith("The softwood model SWKVR failed (exit status 4)"))
        << fakes.messages.shown[0].text.toStdString();
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_FALSE(QFile::exists(Path("report.txt")));
    EXPECT_NE(panel.TotalProg->value(), 100) << "the bars keep their values";
}

// The batch file loader skips a line without its wood type; the runner names any sequence
// that would still shift the records of a model input file.
// Closing the main window ends the program and cuts the model's wait off: the run ends
// without a message over the window that is gone.
TEST_F(BatchRunWindowTest, AWindowClosedWhileTheModelsRunGetsNoMessage) {
    InstallModel("SWKVR", "sleep 0.2; exit 4");
    Load({ThinnedRedSpruce("1")});
    panel.batch_out->setText(Path("report.txt"));
    QObject context;
    QTimer::singleShot(50, &context, [&] { panel.close(); });
    panel.StartBtn_Bat_Click();
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_TRUE(fakes.editor.edited.empty());
    EXPECT_TRUE(ControlsEnabled());
}

TEST_F(BatchRunWindowTest, ASequenceThatCannotRunIsNamedInABatchInputError) {
    InstallRealModels();
    Load({ThinnedRedSpruce("1"), RedOak("2")});
    panel.state.Seqs[1] = test::Sequence("2", "H", "N|Y|RO|0||1|0.0|0.0|80|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|75|");
    fakes.messages.shown.clear();
    panel.batch_out->setText(Path("report.txt"));
    panel.StartBtn_Bat_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
    EXPECT_EQ(fakes.messages.shown[0].text, "Sequence 2 (plot 2) cannot be run: its field SI is empty.");
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(QFile::exists(Path(std::string(kSoftInputName).c_str())));
    EXPECT_TRUE(ControlsEnabled());
}

// However its fields are written, a sequence the steps would refuse reaches neither model: with
// the real models in the folder, Start names it and no model input, output or report exists.
TEST_F(BatchRunWindowTest, NoHostileSequenceReachesAModel) {
    InstallRealModels();
    const struct {
        const char* what;
        std::string sequence;
        const char* message;
    } cases[] = {
        {"wood type s", test::Sequence("7", "s", "Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its wood type \"s\" is neither S (softwood) nor H (hardwood)."},
        {"wood type h", test::Sequence("7", "h", "N|Y|RO|0|60|1|0.0|0.0|80|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|75|"),
         "its wood type \"h\" is neither S (softwood) nor H (hardwood)."},
        {"MET y", test::Sequence("7", "S", "y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its field UNIT \"y\" is neither Y (metric) nor N (imperial)."},
        {"SI 60 m with LC 6", test::Sequence("7", "S", "Y|Y|RS|6|60|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "it gives both a site index (SI 60) and a Land Capability class (LC 6)."},
        {"stocking 150", test::Sequence("7", "S", "Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|150|"),
         "The Stocking index is outside the valid range: Please enter a Stocking Index between 1% and 100%"},
        {"a removal of 150 % of the basal area, which neither model simulates",
         test::Sequence("7", "S", "Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45.0|0.0|0.0|0.0|150.0|0.0|0.0|80|"),
         "Basal Area Reduction must be in the range of 10 to 60 percent."},
        {"the same removal without a thinning time, which the steps ignore",
         test::Sequence("7", "S", "Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|150.0|0.0|0.0|80|"),
         "Basal Area Reduction must be in the range of 10 to 60 percent."},
        {"a hardwood precommercial spacing of 12 m, meant as 1.2, which the hardwood model refuses",
         test::Sequence("7", "H", "Y|Y|SM|3|0.0|1|0.0|0.0|90|0.0|30|0.0|0.0|0.0|0.0|0.0|12|80|"),
         "Spacing for precommercial thinning must be in the range of 1.8 to 3.0 meters."},
    };
    for (const auto& c : cases) {
        Load({ThinnedRedSpruce("1"), c.sequence, RedOak("2")});
        panel.batch_out->setText(Path("report.txt"));
        fakes.messages.shown.clear();
        panel.StartBtn_Bat_Click();
        ASSERT_EQ(fakes.messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error") << c.what;
        EXPECT_EQ(fakes.messages.shown[0].text, QString::fromLatin1("Sequence 2 (plot 7) cannot be run: ") + c.message)
            << c.what;
        for (std::string_view file : {kSoftInputName, kHardInputName, kSoftOutputName, kHardOutputName}) {
            EXPECT_FALSE(QFile::exists(Path(std::string(file).c_str()))) << c.what << " " << file;
        }
        EXPECT_FALSE(QFile::exists(Path("report.txt"))) << c.what;
    }
}

TEST_F(BatchRunWindowTest, AStandTheStepsWouldRefuseRunsOnlyInAdvancedMode) {
    InstallRealModels();
    Load({ThinnedRedSpruce("1"), RedOak("2")});
    // A rotation of 125 years, which step 6 refuses.
    panel.state.Seqs[0] = test::Sequence("1", "S", "Y|Y|RS|6|0.0|1|0.0|0.0|125|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|");
    panel.batch_out->setText(Path("report.txt"));
    fakes.messages.shown.clear();
    panel.StartBtn_Bat_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Sequence 1 (plot 1) cannot be run: Please ensure that the Rotation Age is within 20 to 120 years");
    EXPECT_FALSE(QFile::exists(Path("report.txt")));
    EXPECT_TRUE(ControlsEnabled());

    host.advancedMode = true;
    fakes.messages.shown.clear();
    panel.StartBtn_Bat_Click();
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_TRUE(QFile::exists(Path("report.txt")));
}

// After a run in which the models refused stands, the user is told how many and which, with
// the models' reasons, before the report opens; the report marks them.
TEST_F(BatchRunWindowTest, AfterTheRunTheStandsTheModelsRefusedAreNamed) {
    InstallRealModels();
    Load({ThinnedRedSpruce("1"), RedOak("2"), ThinnedSugarMaple("3")});
    // White pine on a site index of 45 m, beyond every softwood site curve.
    panel.state.Seqs[0] = test::Sequence("1", "S", "Y|Y|WP|0|45|1|0.0|0.0|80|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|100|");
    host.advancedMode = true;
    panel.batch_out->setText(Path("report.txt"));
    fakes.messages.shown.clear();
    panel.StartBtn_Bat_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Stands Not Simulated");
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(fakes.messages.shown[0].text,
              "1 of 3 stands was not simulated: the model refused it, and the report marks it \"NOT SIMULATED\".\r\n"
              "\r\nPlot 1: The model has no site curve for the stand's site index or Land Capability class that "
              "reaches breast height in time.");
    const std::string report = ReadFileBytes(Path("report.txt")).value_or("");
    EXPECT_NE(report.find("\r\nPLOT#: 1\tNOT SIMULATED: The model has no site curve"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nPLOT#: 2\tYTBH: "), std::string::npos);
    EXPECT_NE(report.find("\r\nPLOT#: 3\tYTBH: "), std::string::npos);
    WaitForTheViewer();
    EXPECT_EQ(fakes.editor.edited.size(), 1u);

    // A list the models simulate whole says nothing.
    panel.state.Seqs[0] = ThinnedRedSpruce("1");
    fakes.messages.shown.clear();
    panel.StartBtn_Bat_Click();
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
}

TEST_F(BatchRunWindowTest, StartDuringAModelRunWaitsForItWithTheListLockedAndRunsOnce) {
    InstallRealModels();
    Load({ThinnedRedSpruce("1"), RedOak("2")});
    auto hold = std::make_unique<ModelRunHold>(dir.path());  // a single run in its console, say
    panel.StartBtn_Bat->click();
    EXPECT_FALSE(QFile::exists(Path("stands.txt")));
    EXPECT_FALSE(panel.StartBtn_Bat->isEnabled());
    EXPECT_FALSE(panel.Batch_Sequence->isEnabled());
    panel.StartBtn_Bat->click();  // impatient
    hold.reset();
    for (int i = 0; i < 100 && fakes.editor.edited.size() < 2; ++i) QTest::qWait(5);
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(fakes.editor.edited.size(), 1u);
    EXPECT_TRUE(ControlsEnabled());
}

// While a batch waits for another program in the folder, which may run a long batch, Cancel
// stays live and gives the waiting run up: nothing runs when the folder is free, and the
// controls are the user's again.
TEST_F(BatchRunWindowTest, CancelGivesUpABatchThatWaitsForAnotherProgram) {
    InstallRealModels();
    Load({ThinnedRedSpruce("1")});
    QProcess other;  // another KVR in the folder, in the middle of a model run
    other.start(QStringLiteral(KVR_MODEL_RUN_PEER), {dir.path(), "keep"});
    ASSERT_TRUE(other.waitForStarted());
    for (int i = 0; i < 2000 && !QFile::exists(Path("keeping")); ++i) QTest::qWait(5);
    ASSERT_TRUE(QFile::exists(Path("keeping")));

    panel.StartBtn_Bat->click();
    QTest::qWait(50);
    EXPECT_FALSE(panel.StartBtn_Bat->isEnabled());
    EXPECT_FALSE(panel.Batch_Sequence->isEnabled());
    ASSERT_TRUE(panel.Cancel_Btn_Bat->isEnabled());
    QTest::mouseClick(panel.Cancel_Btn_Bat, Qt::LeftButton);
    EXPECT_TRUE(ControlsEnabled());

    other.kill();
    other.waitForFinished();
    QTest::qWait(400);  // the folder is looked at every tenth of a second
    EXPECT_FALSE(QFile::exists(Path("stands.txt")));
    EXPECT_TRUE(fakes.editor.edited.empty());
    EXPECT_TRUE(fakes.messages.shown.empty());

    // Started again, it runs.
    panel.StartBtn_Bat->click();
    for (int i = 0; i < 400 && !QFile::exists(Path("stands.txt")); ++i) QTest::qWait(5);
    EXPECT_TRUE(QFile::exists(Path("stands.txt")));
    WaitForTheViewer();
    EXPECT_EQ(fakes.editor.edited.size(), 1u);
    EXPECT_TRUE(ControlsEnabled());
}

// A batch file that sets autorun runs once loaded. Loaded before the window is shown (named
// on the command line), it waits for the window; a model run in progress is waited for too.
TEST_F(BatchRunWindowTest, AutorunWaitsForTheWindowAndForAModelRunInProgress) {
    InstallRealModels();
    panel.hide();
    Load({ThinnedRedSpruce("1")}, /*autorun=*/true);
    EXPECT_FALSE(QFile::exists(Path("stands.txt")));
    auto hold = std::make_unique<ModelRunHold>(dir.path());  // a treatment pre-run, say
    panel.show();
    QTest::qWait(20);
    EXPECT_FALSE(QFile::exists(Path("stands.txt")));
    hold.reset();
    for (int i = 0; i < 200 && !QFile::exists(Path("stands.txt")); ++i) QTest::qWait(5);
    EXPECT_TRUE(QFile::exists(Path("stands.txt")));
    EXPECT_TRUE(fakes.messages.shown.empty());
    WaitForTheViewer();
    EXPECT_EQ(fakes.editor.edited.size(), 1u);
}

// A batch file whose report path is the file itself ("plots.txt" with "output default txt")
// keeps its sequences: Start and autorun refuse that path before anything is written, however
// the path names the file.
TEST_F(BatchRunWindowTest, ABatchFileSurvivesItsOwnStartAndItsOwnAutorun) {
    InstallRealModels();
    std::string text = BatchFileText("output default txt", {ThinnedRedSpruce("1")});
    ASSERT_TRUE(SaveFileBytes(Path("plots.txt"), text));
    ASSERT_TRUE(QFile::link(Path("plots.txt"), Path("link.txt")));
    auto expectRefused = [&](const QString& report) {
        SCOPED_TRACE(report.toStdString());
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
        EXPECT_EQ(fakes.messages.shown[0].text,
                  "The report path " + report +
                      " is the batch file itself: the report would replace its sequences. Choose another "
                      "report path before starting the run.");
        EXPECT_EQ(ReadFileBytes(Path("plots.txt")).value_or(""), text);
        EXPECT_FALSE(QFile::exists(Path(std::string(kSoftInputName).c_str()))) << "nothing written";
        EXPECT_TRUE(fakes.editor.edited.empty());
        EXPECT_TRUE(ControlsEnabled());
        fakes.messages.shown.clear();
    };

    // Loaded (Select File): the default report of plots.txt is plots.txt.
    panel.LoadBatchFile(Path("plots.txt"));
    ASSERT_EQ(panel.batch_out->text(), Path("plots.txt"));
    panel.StartBtn_Bat_Click();
    expectRefused(Path("plots.txt"));
    for (const QString& report : {dir.path() + "/./plots.txt", Path("link.txt")}) {
        panel.batch_out->setText(report);
        panel.StartBtn_Bat_Click();
        expectRefused(report);
    }

    // Its own autorun, loaded while the window is shown and before (the command line).
    text.replace(text.find("autorun false"), 13, "autorun true");
    ASSERT_TRUE(SaveFileBytes(Path("plots.txt"), text));
    panel.LoadBatchFile(Path("plots.txt"));
    expectRefused(Path("plots.txt"));
    panel.hide();
    panel.LoadBatchFile(Path("plots.txt"));
    panel.show();
    for (int i = 0; i < 100 && fakes.messages.shown.empty(); ++i) QTest::qWait(5);
    expectRefused(Path("plots.txt"));

    // Made with New, a sequence typed into the new file in the editor.
    fakes.files.results = {{Path("new.txt"), 0}};
    fakes.editor.edit = [](const QString& path) {
        std::string bytes = *ReadFileBytes(path);
        SaveFileBytes(path, bytes + ThinnedRedSpruce("1") + "\r\n");
    };
    panel.newBatBtn_Click();
    fakes.editor.edit = nullptr;
    fakes.editor.edited.clear();
    ASSERT_EQ(panel.batch_out->text(), Path("new.txt"));
    const std::string made = *ReadFileBytes(Path("new.txt"));
    panel.StartBtn_Bat_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
    EXPECT_EQ(ReadFileBytes(Path("new.txt")).value_or(""), made);
}

// A file at the report path that is not a batch report (a report path left from another
// batch, say) is replaced only when the user says Yes; on No nothing is written. An earlier
// batch report is replaced without a question.
TEST_F(BatchRunWindowTest, AFileOfTheUsersAtTheReportPathSurvivesUnlessTheUserSaysYes) {
    InstallRealModels();
    Load({ThinnedRedSpruce("1"), RedOak("2")});
    const std::string notes = "Notes on the stands of the north block\r\n";
    ASSERT_TRUE(SaveFileBytes(Path("notes.txt"), notes));
    panel.batch_out->setText(Path("notes.txt"));

    fakes.messages.answers = {MessageAnswer::No};
    panel.StartBtn_Bat_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    const MessageRequest& question = fakes.messages.shown[0];
    EXPECT_EQ(question.text, "The file " + Path("notes.txt") +
                                 " is not a batch report.  Do you wish to replace it with the report of this batch run?");
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(ReadFileBytes(Path("notes.txt")).value_or(""), notes);
    EXPECT_FALSE(QFile::exists(Path(std::string(kSoftInputName).c_str()))) << "nothing written";
    EXPECT_TRUE(ControlsEnabled());

    fakes.messages.shown.clear();
    fakes.messages.answers = {MessageAnswer::Yes};
    panel.StartBtn_Bat_Click();
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
    const std::string report = ReadFileBytes(Path("notes.txt")).value_or("");
    EXPECT_TRUE(report.starts_with(BatchTextHeadLine() + "\r\n")) << report.substr(0, 80);

    // Now an earlier batch report: replaced without a question, also as HTML.
    fakes.messages.shown.clear();
    panel.StartBtn_Bat_Click();
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
    panel.batchHTML->setValue(true);
    panel.StartBtn_Bat_Click();
    ASSERT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
    ASSERT_TRUE(ReadFileBytes(Path("notes.html")).value_or("").starts_with("<!DOCTYPE HTML"));
    panel.StartBtn_Bat_Click();
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
}

// A report saved from the results window of a single run is the user's, though its HTML form
// starts as an HTML batch report does: Start asks before it replaces it, No keeps every byte,
// and only after Yes is the file a batch report that the next Start replaces unasked.
TEST_F(BatchRunWindowTest, ASingleRunReportAtTheReportPathIsReplacedOnlyWhenTheUserSaysYes) {
    InstallRealModels();
    Load({ThinnedRedSpruce("1")});
    Output results;
    results.PrepareTable();
    for (const char* age : {"10", "20", "30"}) {
        QStringList row(25, QStringLiteral("12.5"));
        row[0] = QString::fromLatin1(age);
        results.AddValueRow(row);
    }
    results.YTBH->setText(QStringLiteral("7 Years from Stump to Breast Height"));
    results.SetYTBHValue(QStringLiteral("7"));
    results.SetParamLine(
        QStringLiteral("0\tS\tY\tN\tRS\t6\t0.0\t2500\t2.0\t2.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t"));

    struct Case {
        const char* name;
        int filter;  // of the results window's save dialog: 0 text, 1 HTML
        bool html;
    };
    for (const Case c : {Case{"plot.html", 1, true}, Case{"plot.txt", 0, false}}) {
        SCOPED_TRACE(c.name);
        fakes.files.results = {{Path(c.name), c.filter}};
        results.Save_Mnu_Click();
        const std::string saved = ReadFileBytes(Path(c.name)).value_or("");
        ASSERT_FALSE(saved.empty());
        panel.batchHTML->setValue(c.html);
        panel.batch_out->setText(Path(c.name));

        fakes.messages.shown.clear();
        fakes.messages.answers = {MessageAnswer::No};
        panel.StartBtn_Bat_Click();
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].text,
                  "The file " + Path(c.name) +
                      " is not a batch report.  Do you wish to replace it with the report of this batch run?");
        EXPECT_EQ(fakes.messages.shown[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(ReadFileBytes(Path(c.name)).value_or(""), saved);
        EXPECT_TRUE(ControlsEnabled());

        fakes.messages.shown.clear();
        fakes.messages.answers = {MessageAnswer::Yes};
        panel.StartBtn_Bat_Click();
        EXPECT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_NE(ReadFileBytes(Path(c.name)).value_or(""), saved);
        fakes.messages.shown.clear();
        panel.StartBtn_Bat_Click();
        EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
    }
}

// A report path that the panel could not save is not written either.
TEST_F(BatchRunWindowTest, StartRefusesAReportPathWithAControlCharacter) {
    InstallRealModels();
    Load({ThinnedRedSpruce("1")});
    panel.batch_out->setText(Path("north\nsouth.txt"));
    panel.StartBtn_Bat_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("control character"));
    EXPECT_FALSE(QFile::exists(Path("north\nsouth.txt")));
    EXPECT_FALSE(QFile::exists(Path(std::string(kSoftInputName).c_str())));
}

// The path checked when Start was pressed is the one written: a path typed while the run
// waits for a model run in progress, a file of the user's say, is not written over unasked.
TEST_F(BatchRunWindowTest, APathTypedWhileTheRunWaitsIsNotWritten) {
    InstallRealModels();
    Load({ThinnedRedSpruce("1")});
    const std::string notes = "Notes\r\n";
    ASSERT_TRUE(SaveFileBytes(Path("notes.txt"), notes));
    auto hold = std::make_unique<ModelRunHold>(dir.path());
    panel.StartBtn_Bat_Click();
    panel.batch_out->setText(Path("notes.txt"));
    hold.reset();
    for (int i = 0; i < 200 && !QFile::exists(Path("stands.txt")); ++i) QTest::qWait(5);
    EXPECT_TRUE(QFile::exists(Path("stands.txt")));
    EXPECT_EQ(ReadFileBytes(Path("notes.txt")).value_or(""), notes);
    EXPECT_TRUE(fakes.messages.shown.empty());
}

}  // namespace
}  // namespace kvr
