// Sequences edited through the seven steps and applied back, and append mode, in the real main
// window with the real softwood model for the treatment pre-runs. Each test has its own
// program folder.

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "fake_services.h"
#include "file_bytes.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "model_run.h"
#include "sequence_edit.h"
#include "stand_steps.h"
#include "window_state.h"

namespace kvr {
namespace {

TEST(ReadSequenceForEdit, FollowsTheFieldRulesAndRefusesWhatTheStepsCannotHold) {
    // Fields behind the label and the wood type; each case changes some of them.
    auto line = [](const char* woodType, const char* met, const char* nat, const char* lc, const char* sib,
                   const char* rage, const char* rdbh, const char* t1Age = "0.0", const char* t1Dbh = "0.0",
                   const char* t1Iba = "0.0", const char* isd = "0.0") {
        return std::string("P\t") + woodType + "\t" + met + "\t" + nat + "\tRS\t" + lc + "\t" + sib +
               "\t1\t2.0\t2.5\t" + rage + "\t" + rdbh + "\t" + t1Age + "\t0.0\t" + t1Dbh + "\t0.0\t" + t1Iba +
               "\t0.0\t" + isd + "\t80.7\t";
    };
    struct Case {
        const char* what;
        std::string line;
        bool editable;
        std::function<void(const SequenceEdit&)> check;
    };
    const Case cases[] = {
        {"a lower-case wood type", line("s", "Y", "Y", "5", "0.0", "60", "0.0"), false, {}},
        {"a lower-case unit code", line("S", "y", "Y", "5", "0.0", "60", "0.0"), false, {}},
        {"a regeneration code other than Y or N", line("S", "Y", "P", "5", "0.0", "60", "0.0"), false, {}},
        {"a site index with a class", line("S", "Y", "Y", "5", "15.5", "60", "0.0"), false, {}},
        {"a rotation age with a rotation DBH", line("S", "Y", "Y", "5", "0.0", "60", "30.0"), false, {}},
        {"fewer than 20 fields", "P\tS\tY\tY\tRS\t5", false, {}},
        // The hardwood steps offer a rotation age and thinnings by age only.
        {"a hardwood rotation DBH", line("H", "Y", "Y", "2", "0.0", "0", "30.0"), false, {}},
        {"a hardwood thinning by DBH", line("H", "Y", "Y", "2", "0.0", "60", "0.0", "0.0", "20.0", "30.0"), false, {}},
        {"a class", line("S", "Y", "Y", "5", "0.0", "60", "0.0"), true,
         [](const SequenceEdit& e) {
             EXPECT_FALSE(e.bySiteIndex);
             EXPECT_EQ(e.landCapClass, 5);
             EXPECT_EQ(e.rotationAge, "60");
             EXPECT_FALSE(e.byRotationDBH);
             EXPECT_EQ(e.stocking, "80");
             EXPECT_EQ(e.treatment1, EditTreatmentTime::None);
         }},
        {"a site index, a rotation DBH, a softwood plantation", line("S", "N", "N", "0", "15.5", "0", "30.0"), true,
         [](const SequenceEdit& e) {
             EXPECT_TRUE(e.bySiteIndex);
             EXPECT_EQ(e.siteIndex, "15.5");
             EXPECT_TRUE(e.byRotationDBH);
             EXPECT_EQ(e.rotationDBH, "30.0");
             EXPECT_TRUE(e.plantation);
             EXPECT_FALSE(e.metric);
             EXPECT_EQ(e.spacingX, "2.0");
             EXPECT_EQ(e.spacingY, "2.5");
         }},
        {"a hardwood stand with NAT N is natural", line("H", "Y", "N", "2", "0.0", "60", "0.0"), true,
         [](const SequenceEdit& e) {
             EXPECT_TRUE(e.hardwood);
             EXPECT_FALSE(e.plantation);
         }},
        {"a thinning by age: reduction whole, spacing as stored",
         line("S", "Y", "Y", "5", "0.0", "60", "0.0", "45.9", "0.0", "25.5", "2.0"), true,
         [](const SequenceEdit& e) {
             EXPECT_EQ(e.treatment1, EditTreatmentTime::ByAge);
             EXPECT_EQ(e.age1, "45");
             EXPECT_EQ(e.reduction1, "25");
             EXPECT_EQ(e.spacing1, "2.0");
         }},
        {"a thinning by DBH", line("S", "Y", "Y", "5", "0.0", "60", "0.0", "0.0", "14.50"), true,
         [](const SequenceEdit& e) {
             EXPECT_EQ(e.treatment1, EditTreatmentTime::ByDBH);
             EXPECT_EQ(e.dbh1, "14.50");
         }},
    };
    for (const Case& c : cases) {
        const std::optional<SequenceEdit> edit = ReadSequenceForEdit(c.line);
        EXPECT_EQ(edit.has_value(), c.editable) << c.what;
        if (edit && c.check) {
            SCOPED_TRACE(c.what);
            c.check(*edit);
        }
    }
}

// What the edit says when the steps could not take a stored treatment: each treatment left out
// with its time and its reduction or spacing, as the steps show them.
TEST(DroppedTreatmentsQuestion, NamesTheSequenceAndEachTreatmentLeftOut) {
    const std::optional<SequenceEdit> byDbh = ReadSequenceForEdit(
        "P3\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t50.0\t4.5\t0.0\t0.0\t20.0\t2.5\t80\t");
    const std::optional<SequenceEdit> byAge = ReadSequenceForEdit(
        "P3\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t30.0\t50.0\t0.0\t0.0\t35.0\t20.0\t0.0\t80\t");
    ASSERT_TRUE(byDbh && byAge);
    struct Case {
        const SequenceEdit& edit;
        bool first, second;
        const char* expected;
    };
    const Case cases[] = {
        {*byDbh, true, true,
         "Sequence 4 (plot P3) holds treatment 1 at DBH 4.5 (spacing 2.5) and treatment 2 at age 50 (20 % of the basal "
         "area), which the steps cannot show: the stand offers no thinning at those times. Edited in the steps the "
         "sequence is without them, and Apply would save it so.\n\nKeep the sequence as it is stored?  (Yes ends the "
         "edit and keeps the sequence; No edits it without them.)"},
        {*byAge, true, false,
         "Sequence 4 (plot P3) holds treatment 1 at age 30 (35 % of the basal area), which the steps cannot show: the "
         "stand offers no thinning at that time. Edited in the steps the sequence is without it, and Apply would save "
         "it so.\n\nKeep the sequence as it is stored?  (Yes ends the edit and keeps the sequence; No edits it "
         "without it.)"},
        {*byAge, false, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DroppedTreatmentsQuestion("Sequence 4 (plot P3)", c.edit, c.first, c.second), c.expected);
    }
}

constexpr const char* kFirst = "A\tS\tY\tY\tBF\t4\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t90\t";
constexpr const char* kLast = "Z\tH\tN\tY\tRO\t3\t0.0\t1\t0.0\t0.0\t50\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t70\t";

class SequenceEditing : public ::testing::Test {
protected:
    void TearDown() override { test::PutMainWindowBack(w); }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/SWKVR"), folder.filePath("SWKVR")));
        w.Adv_Mode->setChecked(false);
        w.Single_Mnu_Click();
        w.show();
        MainWindowRun::Of(w).SetProgramFolder(folder.path());
        w.ResetRunDefinition();
        fakes.messages.shown.clear();
    }

    // A batch file of three sequences, `middle` between two others, loaded into the panel with
    // the middle one selected.
    QString LoadWithMiddle(const std::string& middle) {
        const QString path = folder.filePath("stands.kvb");
        EXPECT_TRUE(SaveFileBytes(path, BatchFileText("output default txt", {kFirst, middle, kLast})));
        w.LoadBatchFile(path);
        w.Batch->Batch_Seq->setListIndex(1);
        fakes.messages.shown.clear();
        return path;
    }

    std::string Messages() const {
        std::string texts;
        for (const MessageRequest& m : fakes.messages.shown) texts += m.text.toStdString() + "\n";
        return texts;
    }

    bool BatchShown() const { return !w.Batch->isHidden() && w.Kvrn->isHidden(); }

    FakePlatform fakes;
    CountingProgramLauncher launcher;
    ScopedServices realLauncher{{.launcher = &launcher}};
    QTemporaryDir folder;
    KvrnSwd& w = KvrnSwd::Instance();
};

TEST_F(SequenceEditing, EveryKindOfStandComesBackUnchangedThroughEditAndApply) {
    const char* lines[] = {
        // A metric natural stand on a class.
        "P7\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t",
        // An imperial plantation on a site index to a rotation DBH, unlabelled.
        " \tS\tN\tN\tWS\t0\t55.8\t573\t8.0\t9.5\t0\t12.5\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t90\t",
        // Two commercial thinnings, decided by the pre-runs as the steps fill.
        "T2\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t45.0\t55.0\t0.0\t0.0\t30.0\t25.0\t0.0\t80\t",
        // A precommercial spacing.
        "PCT\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t25.0\t0.0\t0.0\t0.0\t0.0\t0.0\t2.5\t80\t",
        // A hardwood stand.
        "H1\tH\tY\tY\tWB\t2\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t100\t",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const QString path = LoadWithMiddle(line);
        w.Batch->state.PlotNums[1] = "14";  // the number a batch run gave it
        w.Batch->editSeqBtn->click();
        ASSERT_EQ(Messages(), "");
        EXPECT_EQ(w.Run->text(), "Apply");
        EXPECT_TRUE(w.Run->isEnabled());
        EXPECT_FALSE(BatchShown());
        EXPECT_EQ(w.Options->title(), "Step 1:");
        EXPECT_TRUE(w.TreatmentsChecked());

        w.Run_Click();
        EXPECT_EQ(Messages(), "");
        EXPECT_EQ(w.Batch->state.Seqs[1], line);
        EXPECT_EQ(ReadFileBytes(path), BatchFileText("output default txt", {kFirst, line, kLast}));
        EXPECT_TRUE(BatchShown());
        EXPECT_EQ(w.Run->text(), "Run");
        EXPECT_EQ(w.Batch->Batch_Seq->listIndex(), 1);
        EXPECT_TRUE(w.Batch->state.BatchModified);
        EXPECT_EQ(w.StepReached, 0);  // the steps are back in their start state
    }
    EXPECT_GT(launcher.StartsIn(WindowMode::Hidden), 0);  // the pre-runs of the thinnings
    EXPECT_EQ(launcher.StartsIn(WindowMode::Normal), 0);  // no single run
}

TEST_F(SequenceEditing, ApplyWritesTheStandOfTheStepsUnderTheSequencesOwnLabel) {
    const QString path = LoadWithMiddle(
        "P7\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t");
    w.Batch->editSeqBtn->click();
    w.Step5_Btn_Click();
    w.Stocking_Index->setText("65");
    w.Run_Click();
    const std::string applied =
        "P7\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t65\t";
    EXPECT_EQ(w.Batch->state.Seqs[1], applied);
    EXPECT_EQ(w.Batch->Batch_Seq->itemText(1).toStdString().substr(0, 3), "P7\t");
    EXPECT_TRUE(w.Batch->Batch_Seq->itemText(1).contains("Re Sp:65%"));
    EXPECT_EQ(ReadFileBytes(path), BatchFileText("output default txt", {kFirst, applied, kLast}));
}

// Apply saves the batch file at once: the lines of the file that the list could not show are
// written back in their places.
TEST_F(SequenceEditing, ApplyKeepsTheLinesOfTheFileThatTheListCouldNotShow) {
    const std::string mistyped = "P9\tX\tY\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0\t0\t0\t0\t0\t0\t0\t100\t";
    const QString path = folder.filePath("stands.kvb");
    const std::string middle = "P7\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t";
    ASSERT_TRUE(
        SaveFileBytes(path, BatchFileText("output default txt", {kFirst, mistyped, middle, "# north", kLast})));
    w.LoadBatchFile(path);
    w.Batch->Batch_Seq->setListIndex(1);
    fakes.messages.shown.clear();
    w.Batch->editSeqBtn->click();
    w.Step5_Btn_Click();
    w.Stocking_Index->setText("65");
    w.Run_Click();
    const std::string applied = "P7\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t65\t";
    EXPECT_EQ(w.Batch->state.Seqs[1], applied);
    EXPECT_EQ(ReadFileBytes(path),
              BatchFileText("output default txt", {kFirst, mistyped, applied, "# north", kLast}));
    EXPECT_TRUE(fakes.files.calls.empty());
}

// Every line the user wrote survives Apply where it stood: a note in the header, a note among
// the sequences, and a note typed behind the fields on the edited sequence's own line.
TEST_F(SequenceEditing, ApplyKeepsTheNotesTheUserWroteWhereTheyStood) {
    const std::string middle = "P7\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t";
    const std::string applied = "P7\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t65\t";
    auto withHeaderNote = [](std::string file) { return file.insert(file.find("# Fields"), "# qa header note\r\n"); };
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a note line above the edited sequence", {kFirst, "# qa note", middle, kLast},
         {kFirst, "# qa note", applied, kLast}},
        {"a note behind the edited sequence's fields", {kFirst, middle + "# qa note", kLast},
         {kFirst, applied + "# qa note", kLast}},
        {"a note in a field of its own behind them", {kFirst, middle + "\t# qa note", kLast},
         {kFirst, applied + "\t# qa note", kLast}},
    };
    const QString path = folder.filePath("stands.kvb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SaveFileBytes(path, withHeaderNote(BatchFileText("output default txt", c.before))));
        w.LoadBatchFile(path);
        w.Batch->Batch_Seq->setListIndex(1);
        fakes.messages.shown.clear();
        w.Batch->editSeqBtn->click();
        ASSERT_EQ(w.Run->text(), "Apply");
        w.Step5_Btn_Click();
        w.Stocking_Index->setText("65");
        w.Run_Click();
        EXPECT_EQ(ReadFileBytes(path), withHeaderNote(BatchFileText("output default txt", c.after)));
    }
}

// A stored treatment whose time the pre-run of the stand offers no thinning at cannot be shown
// in the steps. The edit names it: Yes keeps the sequence as stored and ends the edit, No edits
// the sequence without it (Apply then saves it so, as the user was told).
TEST_F(SequenceEditing, ATreatmentThePreRunFindsImpossibleIsNamedAndKeptOnTheUsersWord) {
    struct Case {
        const char* what;
        const char* line;
        const char* age1;  // in the steps after No
        const char* age2;
        const char* named;
    };
    const Case cases[] = {
        {"no thinning at age 3", "X\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t3.0\t0.0\t0.0\t0.0\t30.0\t0.0\t2.0\t80\t",
         "", "", "Sequence 2 (plot X) holds treatment 1 at age 3 (30 % of the basal area), which"},
        {"no second thinning a year after the first",
         "X\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t45.0\t46.0\t0.0\t0.0\t30.0\t25.0\t0.0\t80\t", "45", "",
         "Sequence 2 (plot X) holds treatment 2 at age 46 (25 % of the basal area), which"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Yes: the stored sequence stays, and no Apply can write the steps into it.
        const QString path = LoadWithMiddle(c.line);
        const std::optional<std::string> file = ReadFileBytes(path);
        fakes.messages.answers = {MessageAnswer::Yes};
        w.Batch->editSeqBtn->click();
        ASSERT_EQ(fakes.messages.shown.size(), 1u) << Messages();
        EXPECT_EQ(fakes.messages.shown[0].text.toStdString().rfind(c.named, 0), 0u) << Messages();
        EXPECT_EQ(fakes.messages.shown[0].buttons, MessageButtons::YesNo);
        EXPECT_TRUE(BatchShown());
        EXPECT_EQ(w.Run->text(), "Run");
        EXPECT_EQ(w.Batch->state.Seqs[1], c.line);
        EXPECT_TRUE(w.Batch->state.BatchModified);
        EXPECT_EQ(ReadFileBytes(path), file);

        // No: the edit goes on without the treatment.
        fakes.messages.shown.clear();
        fakes.messages.answers = {MessageAnswer::No};
        w.Batch->editSeqBtn->click();
        EXPECT_EQ(fakes.messages.shown.size(), 1u) << Messages();
        EXPECT_EQ(w.Age1->text(), c.age1);
        EXPECT_TRUE(w.DBH1->text().isEmpty());
        EXPECT_EQ(w.Age2->text(), c.age2);
        EXPECT_TRUE(w.BA2->text().isEmpty());
        EXPECT_EQ(w.Run->text(), "Apply");
        EXPECT_TRUE(w.Run->isEnabled());
        w.Batch_Mnu_Click();
    }
}

TEST_F(SequenceEditing, ALineTheStepsCannotHoldIsRefusedAndNothingChanges) {
    const char* lines[] = {
        "L\ts\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t",
        "L\tS\tY\tY\tRS\t6\t15.5\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t",
        // White Birch has no class 9: found only once the species is in the steps.
        "L\tH\tY\tY\tWB\t9\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t100\t",
        // A hardwood stand run to a rotation DBH of 14 in and thinned at 8 in: the steps would
        // show neither, and Apply would write the stand without them.
        "L\tH\tN\tY\tRO\t4\t0\t0\t0\t0\t0\t14\t0\t55\t8\t0.0\t30\t25\t0\t100\t",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        LoadWithMiddle(line);
        w.Batch->editSeqBtn->click();
        EXPECT_EQ(Messages(),
                  "Invalid input format.  Advanced users may wish to correct this by manually editing the batch "
                  "file.\n");
        EXPECT_TRUE(BatchShown());
        EXPECT_EQ(w.Run->text(), "Run");
        EXPECT_EQ(w.EditedPosition, -1);
        EXPECT_EQ(w.Batch->state.Seqs[1], line);
    }
}

TEST_F(SequenceEditing, AnUnknownSpeciesOpensStepThreeWithApplyDisabled) {
    LoadWithMiddle("Q\tS\tY\tY\tXX\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t");
    w.Batch->editSeqBtn->click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Invalid tree species input detected.  This may be the result of a corrupt or outdated batch file.  "
              "Please re-select species.");
    EXPECT_FALSE(BatchShown());
    EXPECT_EQ(w.Options->title(), "Step 3:");
    EXPECT_EQ(w.Run->text(), "Apply");
    EXPECT_FALSE(w.Run->isEnabled());
}

TEST_F(SequenceEditing, AFailedTreatmentCheckOpensStepSevenWithApplyDisabledUntilTheStandIsMended) {
    // At age 25 the pre-run offers only a spacing, so the stored spacing of 0.0 goes into
    // the steps and fails its check.
    LoadWithMiddle("Q\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t25.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t");
    w.Batch->editSeqBtn->click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Spacing for precommercial thinning must be in the range of 1.2 to 3.0 meters.");
    EXPECT_FALSE(BatchShown());
    EXPECT_EQ(w.Options->title(), "Step 7:");
    EXPECT_EQ(w.Age1->text(), "25");
    EXPECT_EQ(w.Spacing->text(), "0.0");
    EXPECT_EQ(w.Run->text(), "Apply");
    EXPECT_FALSE(w.Run->isEnabled());

    w.Spacing->setText("2.0");
    w.Step7_Btn_Click();
    EXPECT_TRUE(w.Run->isEnabled());
    w.Run_Click();
    EXPECT_EQ(w.Batch->state.Seqs[1],
              "Q\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t25.0\t0.0\t0.0\t0.0\t0.0\t0.0\t2.0\t80\t");
    EXPECT_TRUE(BatchShown());
}

TEST_F(SequenceEditing, InAdvancedModeTheSecondReductionIsKeptWhereverTheOptionsOfferIt) {
    // A hand-edited line: a second reduction without a second age. Advanced mode offers every
    // treatment box, so the reduction comes into the steps and back out through Apply.
    const char* line = "AD\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t20.0\t0.0\t80\t";
    w.Adv_Mode->setChecked(true);
    LoadWithMiddle(line);
    w.Batch->editSeqBtn->click();
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(w.BA2->text(), "20");
    EXPECT_TRUE(w.Age2->text().isEmpty());
    w.Run_Click();
    EXPECT_EQ(w.Batch->state.Seqs[1], line);
    w.Adv_Mode->setChecked(false);
}

TEST_F(SequenceEditing, LeavingAnEditWithoutApplyEndsIt) {
    const std::string line = "P7\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t";
    const QString path = LoadWithMiddle(line);
    w.Batch->editSeqBtn->click();
    w.Batch_Mnu->trigger();
    EXPECT_EQ(w.Run->text(), "Run");

    w.Batch->editSeqBtn->click();
    w.LoadBatchFile(path);  // another file, or this one again
    EXPECT_EQ(w.Run->text(), "Run");
    EXPECT_EQ(w.EditedPosition, -1);

    // Single Run with a sequence selected: the steps hold a copy for an ordinary run.
    w.Batch->Batch_Seq->setListIndex(1);
    w.Single_Mnu->trigger();
    EXPECT_FALSE(BatchShown());
    EXPECT_EQ(w.Run->text(), "Run");
    EXPECT_EQ(w.Step3_Spec->text(), "Red Spruce");
    EXPECT_EQ(w.Stocking_Index->text(), "80");
}

TEST_F(SequenceEditing, SingleRunChosenWhileAModelRunsStillGivesACopyForAnOrdinaryRun) {
    LoadWithMiddle("P7\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t");
    {
        const ModelRunHold running(folder.path());  // a model run of another window is in progress
        w.Single_Mnu->trigger();
        EXPECT_TRUE(w.Stocking_Index->text().isEmpty());  // the steps are filled once it ends
    }
    QTest::qWait(10);
    EXPECT_EQ(w.Stocking_Index->text(), "80");
    EXPECT_EQ(w.Run->text(), "Run");
    EXPECT_EQ(w.EditedPosition, -1);
}

TEST_F(SequenceEditing, AppendModeAddsTheStandOfTheStepsAndKeepsUnsavedListChanges) {
    const std::string middle = "M\tS\tY\tY\tBS\t4\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t70\t";
    const QString path = LoadWithMiddle(middle);
    const std::string before = *ReadFileBytes(path);
    w.Batch->Del_Seq_Btn->click();  // not saved

    // Entering and cancelling append mode keeps the change.
    w.Batch->Append_Make_Btn->click();
    EXPECT_FALSE(BatchShown());
    EXPECT_TRUE(w.Run->isHidden());
    EXPECT_TRUE(w.Append_Btn->isVisible());
    EXPECT_FALSE(w.Append_Btn->isEnabled());
    EXPECT_TRUE(w.CancelAppend->isVisible());
    w.CancelAppend_Click();
    EXPECT_TRUE(BatchShown());
    EXPECT_TRUE(w.Run->isVisibleTo(w.Kvrn));
    EXPECT_TRUE(w.Batch->state.BatchModified);
    EXPECT_EQ(w.Batch->Batch_Seq->count(), 2);

    // Appending adds the stand to the file and to the list as it stands.
    QTest::keyClick(w.Batch->Batch_Seq, Qt::Key_Insert);
    test::DefineStandThroughSteps(w, 3, 5, "80", "70");
    EXPECT_TRUE(w.Append_Btn->isEnabled());
    w.Append_Btn_Click();
    const std::string appended = "\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t";
    EXPECT_EQ(ReadFileBytes(path), before + appended + "\r\n");
    EXPECT_EQ(fakes.messages.shown.back().text, "Run was appended to batch file: " + path);
    EXPECT_TRUE(BatchShown());
    EXPECT_TRUE(w.Append_Btn->isHidden());
    EXPECT_FALSE(w.Run->isHidden());
    ASSERT_EQ(w.Batch->state.Count, 3u);
    EXPECT_EQ(w.Batch->state.Seqs[0], kFirst);
    EXPECT_EQ(w.Batch->state.Seqs[1], kLast);
    EXPECT_EQ(w.Batch->state.Seqs[2], " " + appended);
    EXPECT_TRUE(w.Batch->state.BatchModified);

    // A stand whose treatment fails its check is not appended, and append mode stays.
    QTest::keyClick(w.Batch->Batch_Seq, Qt::Key_Insert);
    test::DefineStandThroughSteps(w, 3, 5, "80", "70");
    w.Age1->setText("25");  // a spacing is due at this age, and none is given
    fakes.messages.shown.clear();
    w.Append_Btn_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Input Error");
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(ReadFileBytes(path), before + appended + "\r\n");
    EXPECT_FALSE(BatchShown());
    EXPECT_TRUE(w.Append_Btn->isVisible());
    EXPECT_TRUE(w.Run->isHidden());
    w.CancelAppend_Click();

    // With nothing unsaved the file is loaded again as it now stands.
    w.LoadBatchFile(path);
    EXPECT_EQ(w.Batch->state.Count, 4u);
}

}  // namespace
}  // namespace kvr
