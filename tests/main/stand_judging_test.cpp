// One judgement of a stand: the same stands typed into the steps of the real main window (Run
// and Save As) and listed in a batch file (Start of the batch panel) get the same verdict and
// the same message, with the real models giving the thinnings that each stand allows at its
// times. A stand whose table the steps would refuse never reaches the report; one they accept
// always does.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include "batch_file.h"
#include "batch_panel_host.h"
#include "batch_run_window.h"
#include "batch_sequences.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "model_run.h"
#include "number_text.h"
#include "sequence_line.h"
#include "shell_and_wait.h"
#include "stand_kinds.h"
#include "stand_steps.h"
#include "window_state.h"

namespace kvr {
namespace {

// A natural stand on a Land Capability class, run to a rotation age, treated by age: the stands
// that both the steps and a batch file can hold. Empty texts are values not given.
struct Stand {
    const char* what;
    bool hardwood = false;
    bool metric = true;
    const char* species;  // code
    int landCap;
    int rotationAge;
    const char* age1 = "";
    const char* reduction1 = "";
    const char* spacing = "";
    const char* age2 = "";
    const char* reduction2 = "";
    // The step's message, or empty when the stand runs.
    const char* message = "";
};

const char* const kNeedsKind = "A B.A. Reduction or Spacing parameter is required for treatment #1.";
const char* const kNeitherKind =
    "Treatment #1 parameters are not valid because neither treatment type is possible at the time specified.";
const char* const kNoTreatment2 =
    "No treatment can be made at time specified for optional treatment #2.  Either clear the entry or specify a "
    "time that allows for a commerical thinning (BA% reduction).";

// Red Spruce on class 6 (metric, 70 years, stocking 80) allows only a spacing at 25 (mean
// height 7.2 m, no merchantable trees) and 30, neither kind at 35 (12.5 cm, 10.3 m), only a
// reduction from 40 (14 cm); on class 4 neither at 45. Sugar Maple on class 2 (metric, 90
// years) allows only a spacing at 45 (11.2 cm, 7.6 m) and a reduction from 65 (14.3 cm), and
// a second thinning at 80.
const Stand kStands[] = {
    {"untreated", false, true, "RS", 6, 70},
    {"a reduction where one is possible", false, true, "RS", 6, 70, "45", "30"},
    {"a spacing where one is possible", false, true, "RS", 6, 70, "25", "", "2.5"},
    {"two reductions", false, true, "RS", 6, 70, "45", "30", "", "60", "25"},
    {"a reduction where only a spacing is possible", false, true, "RS", 6, 70, "25", "30", "", "", "", kNeedsKind},
    {"a spacing where only a reduction is possible", false, true, "RS", 6, 70, "45", "", "2.5", "", "", kNeedsKind},
    {"a reduction at a time that allows neither", false, true, "RS", 6, 70, "35", "30", "", "", "", kNeitherKind},
    {"a reduction on a poorer class at that time", false, true, "RS", 4, 70, "45", "30", "", "", "", kNeitherKind},
    {"a second thinning within five years", false, true, "RS", 6, 70, "45", "30", "", "47", "25", kNoTreatment2},
    {"a spacing outside its range", false, true, "RS", 6, 70, "25", "", "3.5", "", "",
     "Spacing for precommercial thinning must be in the range of 1.2 to 3.0 meters."},
    {"a treatment after the rotation age", false, true, "RS", 6, 70, "75", "30", "", "", "",
     "Age or DBH entered for treatment #1 must not exceed the length of the simulation specified in step 6."},
    {"hardwood: two reductions where they are possible", true, true, "SM", 3, 90, "65", "30", "", "80", "25"},
    {"hardwood: a reduction where only a spacing is possible", true, true, "SM", 2, 90, "45", "30", "", "65", "25",
     kNeedsKind},
    {"hardwood: a spacing where one is possible", true, true, "SM", 2, 90, "45", "", "2.5"},
};

// The stand as a batch file's sequence line stores it.
std::string SequenceOf(const Stand& s) {
    auto field = [](const char* text) { return std::string(*text ? text : "0"); };
    std::string record = std::string(s.metric ? "Y" : "N") + "|Y|" + s.species + "|" + std::to_string(s.landCap) +
                         "|0|1|0|0|" + std::to_string(s.rotationAge) + "|0|" + field(s.age1) + "|" +
                         field(s.age2) + "|0|0|" + field(s.reduction1) + "|" + field(s.reduction2) + "|" +
                         field(s.spacing) + "|80|";
    return test::Sequence("P1", s.hardwood ? "H" : "S", record);
}

class StandJudging : public ::testing::Test {
protected:
    void TearDown() override { test::PutMainWindowBack(w); }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        for (const char* model : {"SWKVR", "HWKVR"}) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/") + model, folder.filePath(model)));
        }
        w.Adv_Mode->setChecked(false);
        w.Single_Mnu_Click();
        w.Run->setText(QStringLiteral("Run"));
        w.Batch->hide();
        w.Kvrn->show();
        w.show();
        MainWindowRun::Of(w).SetProgramFolder(folder.path());
        panel.RunBatch = [this](BatchPanel& p) { RunBatchOnPanel(p, folder.path()); };
        panel.show();
    }

    // Types the stand into the steps as a person would, with key presses in the treatment boxes:
    // a treatment box takes a value only when the pre-run of the values before it has opened it.
    void TypeIntoTheSteps(const Stand& s) {
        w.ResetRunDefinition();
        if (s.hardwood) w.Choose_Hwd->setValue(true);
        if (!s.metric) w.choose_Imperial->setValue(true);
        int species = 0;
        for (const SpeciesEntry& entry : SpeciesOf(s.hardwood ? ModelKind::Hardwood : ModelKind::Softwood)) {
            if (entry.code == s.species) break;
            ++species;
        }
        test::DefineStandThroughSteps(w, species, s.landCap - 1, "80", QString::number(s.rotationAge));
        if (!*s.age1) return;
        w.Step7_T1Age->setValue(true);
        Type(w.Age1, s.age1);
        Type(w.BA1, s.reduction1);
        Type(w.Spacing, s.spacing);
        Type(w.Age2, s.age2);
        Type(w.BA2, s.reduction2);
    }

    void Type(TextBox* box, const char* text) {
        if (!*text || !box->isEnabled()) return;
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(text));
        ASSERT_EQ(box->text(), QString::fromLatin1(text));
        w.UpdateTreatmentOptions();  // typing has paused
    }

    // The message of the one "Input Error" box, or nothing when none was shown.
    std::optional<QString> InputError() const {
        std::optional<QString> error;
        for (const MessageRequest& m : fakes.messages.shown) {
            EXPECT_FALSE(error) << "one message only";
            EXPECT_EQ(m.title, "Input Error") << m.text.toStdString();
            error = m.text;
        }
        return error;
    }

    FakePlatform fakes;
    QtProgramLauncher launcher;
    ScopedServices realPrograms{{.launcher = &launcher}};
    QTemporaryDir folder;
    KvrnSwd& w = KvrnSwd::Instance();
    test::PanelHost host;
    BatchPanel panel{host, nullptr};
};

TEST_F(StandJudging, TheStepsAndTheBatchCheckGiveEveryStandTheSameVerdict) {
    for (const Stand& s : kStands) {
        SCOPED_TRACE(s.what);
        const QString expected = QString::fromLatin1(s.message);

        // Run in the steps.
        TypeIntoTheSteps(s);
        fakes.messages.shown.clear();
        w.Run_Click();
        for (int i = 0; i < 500 && ModelRunService::IsBusy(); ++i) QTest::qWait(5);
        const std::optional<QString> byRun = InputError();
        EXPECT_EQ(byRun.value_or(QString()), expected);

        // Save As in the steps: a refused stand asks for no file name.
        const QString runFile = folder.filePath("stand.kvn");
        QFile::remove(runFile);
        fakes.messages.shown.clear();
        fakes.files.calls.clear();
        fakes.files.results = {{runFile, 0}};
        w.SaveAs_Mnu_Click();
        EXPECT_EQ(InputError().value_or(QString()), expected);
        EXPECT_EQ(QFile::exists(runFile), expected.isEmpty());

        // Start in the batch panel.
        const QString report = folder.filePath("report.txt");
        QFile::remove(report);
        ASSERT_TRUE(SaveFileBytes(folder.filePath("stands.kvb"),
                                  BatchFileText("output default txt", {test::RedOak("R"), SequenceOf(s)})));
        panel.LoadBatchFile(folder.filePath("stands.kvb"));
        panel.batch_out->setText(report);
        fakes.messages.shown.clear();
        panel.StartBtn_Bat_Click();
        if (expected.isEmpty()) {
            EXPECT_TRUE(fakes.messages.shown.empty())
                << fakes.messages.shown.front().text.toStdString();
            EXPECT_NE(ReadFileBytes(report).value_or("").find("PLOT#: P1\t"), std::string::npos);
        } else {
            ASSERT_EQ(fakes.messages.shown.size(), 1u);
            EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
            EXPECT_EQ(fakes.messages.shown[0].text, "Sequence 2 (plot P1) cannot be run: " + expected);
            EXPECT_FALSE(QFile::exists(report));
        }
    }
}

// The steps judge the stand on a pre-run of the stand as it stands when the user saves, not on
// the options that an earlier pre-run left: a class changed after the thinning was entered
// leaves no thinning possible at its time, and Save refuses the stand as Run does.
TEST_F(StandJudging, SaveJudgesTheThinningsOnThePreRunOfTheStandAsItIsNow) {
    TypeIntoTheSteps(kStands[1]);  // class 6, a reduction at 45
    ASSERT_TRUE(w.BA1->isEnabled());
    ASSERT_EQ(w.BA1->text(), "30");
    w.Step4_Btn_Click();
    w.Lcap->setListIndex(3);  // class 4
    ASSERT_EQ(w.BA1->text(), "30") << "the options are those of class 6 until a pre-run";

    const QString runFile = folder.filePath("stand.kvn");
    fakes.messages.shown.clear();
    fakes.files.results = {{runFile, 0}};
    w.SaveAs_Mnu_Click();
    EXPECT_EQ(InputError().value_or(QString()), QString::fromLatin1(kNeitherKind));
    EXPECT_FALSE(QFile::exists(runFile));
}

}  // namespace
}  // namespace kvr
