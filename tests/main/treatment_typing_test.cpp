// Typing into the treatment boxes of step 7 in the real main window, offscreen, with real key
// events at a typist's pace and the real models for every pre-run. A key that arrives while a
// pre-run waits for its model is queued as a real one is, so it reaches the box in the middle
// of the pre-run. No key is lost, the pre-run judges the value once typing pauses (and Run,
// Save and Append judge the value typed, with no pause before them), and a value that a time
// on the way closed comes back once its treatment is possible again.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "batch_file.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "model_run.h"
#include "results_window.h"
#include "stand_steps.h"
#include "window_state.h"

namespace kvr {
namespace {

// A key, or a pause of the typist before the next key.
struct Stroke {
    Qt::Key key = Qt::Key_unknown;
    int pauseMs = 0;
};

Stroke Pause(int ms) { return {Qt::Key_unknown, ms}; }

std::vector<Stroke> Keys(const char* text) {
    std::vector<Stroke> strokes;
    for (const char* c = text; *c; ++c) {
        if (*c == '\b') strokes.push_back({Qt::Key_Backspace});
        else if (*c == '.') strokes.push_back({Qt::Key_Period});
        else strokes.push_back({static_cast<Qt::Key>(*c)});
    }
    return strokes;
}

std::vector<Stroke> operator+(std::vector<Stroke> a, const std::vector<Stroke>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TreatmentTypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ShowWindowWithModels(w, folder);
        fakes.messages.shown.clear();
    }

    void TearDown() override {
        Settle();
        test::PutMainWindowBack(w);
    }

    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    std::string ReadFile(const char* name) const { return ReadFileBytes(Path(name)).value_or(""); }

    // Sugar maple, metric, natural, Land Capability class 3, stocking 80, rotation age 90.
    // Its mean height is in the window of a spacing at 30 and 35 years, not at 45; its MDBH
    // allows a reduction from 40 years on.
    void DefineSugarMaple() {
        w.Choose_Hwd->setValue(true);
        int species = -1;
        for (int i = 0; i < w.lstSpecies->count(); ++i) {
            if (w.lstSpecies->itemText(i) == "Sugar Maple") species = i;
        }
        ASSERT_GE(species, 0);
        sugarMaple_ = species;
        test::DefineStandThroughSteps(w, species, 2, "80", "90");
        ASSERT_EQ(w.Options->title(), "Step 7:");
    }

    // Types the strokes at a typist's pace: a key every `gapMs`, pauses as given, whatever the
    // window is doing meanwhile, from the end of the box's text.
    void Type(TextBox* box, const std::vector<Stroke>& strokes, int gapMs = 100) {
        box->setFocus();
        box->end(false);  // a focus change selects the whole text
        int due = 0;
        int delivered = 0;
        for (const Stroke& s : strokes) {
            if (s.key == Qt::Key_unknown) {
                due += s.pauseMs;
                continue;
            }
            due += gapMs;
            QTimer::singleShot(due, box, [box, key = s.key, &delivered] {
                QTest::keyClick(box, key);
                ++delivered;
            });
        }
        const int keys = static_cast<int>(std::count_if(
            strokes.begin(), strokes.end(), [](const Stroke& s) { return s.key != Qt::Key_unknown; }));
        for (int i = 0; i < 3000 && delivered < keys; ++i) QTest::qWait(5);
        ASSERT_EQ(delivered, keys);
    }

    // Types a whole value into an empty box and lets the pre-run judge it.
    void TypeValue(TextBox* box, const char* value) {
        Type(box, Keys(value));
        Settle();
    }

    // Waits for the pause after typing to pass and every pre-run it starts to end.
    void Settle() {
        QTest::qWait(KvrnSwd::kTreatmentTypingPauseMs + 50);
        test::WaitForModelRuns(w);
    }

    // A new sugar maple with a 2.5 m spacing at 30 years, then the first age typed anew as
    // `age`: typing has not paused yet.
    void RetypeTheFirstAge(const char* age) {
        w.ResetRunDefinition();
        DefineSugarMaple();
        TypeValue(w.Age1, "30");
        TypeValue(w.Spacing, "2.5");
        Type(w.Age1, Keys("\b\b") + Keys(age));
    }

    // Treatment 1 at 30 years with a 2.5 m spacing, treatment 2 at 60 years with 30 %.
    void EnterTwoTreatments() {
        TypeValue(w.Age1, "30");
        ASSERT_TRUE(w.Spacing->isEnabled());
        TypeValue(w.Spacing, "2.5");
        ASSERT_TRUE(w.Age2->isEnabled());
        TypeValue(w.Age2, "60");
        ASSERT_TRUE(w.BA2->isEnabled());
        TypeValue(w.BA2, "30");
        ASSERT_TRUE(fakes.messages.shown.empty());
    }

    void ExpectBox(TextBox* box, const char* text, bool open) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->isEnabled(), open);
        EXPECT_EQ(box->isVisible(), open);
    }

    int sugarMaple_ = -1;  // its place in the species list
    FakePlatform fakes;
    // The models really run.
    CountingProgramLauncher launcher;
    ScopedServices realLauncher{{.launcher = &launcher}};
    QTemporaryDir folder;
    KvrnSwd& w = KvrnSwd::Instance();
};

// 30 becomes 35 by Backspace and 5. On the way the box reads "3", at which no treatment is
// possible. Typed at a typist's pace, "3" is never judged; after a pause at "3" its pre-run
// empties the spacing and treatment 2, and they come back at 35.
TEST_F(TreatmentTypingTest, ChangingTheFirstTimeKeepsTheOtherTreatmentValues) {
    struct Case {
        const char* what;
        int pauseAtThreeMs;
    };
    const Case cases[] = {{"at a typist's pace", 0}, {"with a pause at 3", 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.ResetRunDefinition();
        DefineSugarMaple();
        EnterTwoTreatments();
        Type(w.Age1, Keys("\b"));
        if (c.pauseAtThreeMs > 0) {
            QTest::qWait(c.pauseAtThreeMs);
            Settle();
            // "3": neither thinning is possible, so nothing of them stays.
            EXPECT_EQ(w.Age1->text(), "3");
            ExpectBox(w.Spacing, "", false);
            ExpectBox(w.Age2, "", false);
            ExpectBox(w.BA2, "", false);
            EXPECT_EQ(w.Step7_Spac->text(), "");
        }
        Type(w.Age1, Keys("5"));
        Settle();
        EXPECT_EQ(w.Age1->text(), "35");
        ExpectBox(w.Spacing, "2.5", true);
        ExpectBox(w.Age2, "60", true);
        ExpectBox(w.BA2, "30", true);
        // The summaries and the definition hold the values too.
        EXPECT_EQ(w.Step7_Spac->text(), "2.5");
        EXPECT_EQ(w.Step7_Age2->text(), "60");
        EXPECT_EQ(w.Step7_BA2->text(), "30");
        EXPECT_EQ(w.Run_Definition.T1Spacing, 2.5);
        EXPECT_EQ(w.Run_Definition.T2Age, 60);
        EXPECT_EQ(w.Run_Definition.T2BA, 30);
        EXPECT_TRUE(fakes.messages.shown.empty());
    }
}

// A spacing outside the steps' range, typed at any pace, stays in its open box, and every
// other value stays too: no model judges it. Run names the range and runs nothing; step
// button 7 keeps every value and leaves Append To Batch closed.
TEST_F(TreatmentTypingTest, AValueOutOfRangeStaysWithEveryOtherValue) {
    struct Case {
        const char* what;
        std::vector<Stroke> strokes;
        int gapMs;
        const char* typed;
        bool run;  // Run, else step button 7
    };
    const Case cases[] = {
        {"12 at 100 ms a key, then Run", Keys("\b\b\b12"), 100, "12", true},
        {"12 typed fast, then Run", Keys("\b\b\b12"), 20, "12", true},
        {"0.5 with a pause after it, then step button 7", Keys("\b\b\b0.5") + std::vector{Pause(900)}, 100, "0.5",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.ResetRunDefinition();
        DefineSugarMaple();
        EnterTwoTreatments();
        const int starts = launcher.starts;
        Type(w.Spacing, c.strokes, c.gapMs);
        Settle();
        EXPECT_EQ(launcher.starts, starts) << "no model judged it";
        ExpectBox(w.Spacing, c.typed, true);
        ExpectBox(w.Age2, "60", true);
        ExpectBox(w.BA2, "30", true);
        EXPECT_TRUE(fakes.messages.shown.empty());
        EXPECT_FALSE(w.Append_Btn->isEnabled());

        QTest::mouseClick(c.run ? w.Run : w.StepButtons[6], Qt::LeftButton);
        Settle();
        if (c.run) {
            ASSERT_EQ(fakes.messages.shown.size(), 1u);
            EXPECT_EQ(fakes.messages.shown[0].title, "Input Error");
            EXPECT_EQ(fakes.messages.shown[0].text,
                      "Spacing for precommercial thinning must be in the range of 1.8 to 3.0 meters.");
            EXPECT_EQ(launcher.StartsIn(WindowMode::Normal), 0);
        } else {
            EXPECT_TRUE(fakes.messages.shown.empty());
            EXPECT_FALSE(w.Append_Btn->isEnabled());
        }
        ExpectBox(w.Spacing, c.typed, true);
        ExpectBox(w.Age2, "60", true);
        ExpectBox(w.BA2, "30", true);
        fakes.messages.shown.clear();
    }
}

// Values emptied for one stand never come back into another: Clear Input and Open forget them.
// A softwood stand, as after the reset, so that no switch of model type forgets them instead:
// red spruce at 25 years allows a spacing, at 2 nothing.
TEST_F(TreatmentTypingTest, ANewStandGetsNoValueOfTheOldOne) {
    struct Case {
        const char* what;
        std::function<void()> replace;
    };
    const Case cases[] = {
        {"Clear Input", [this] { w.Clear_Click(); }},
        {"Open", [this] {
             const QByteArray banner(6, '\xE6');
             QFile file(Path("plain.kvn"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(banner + " THIS FILE WAS GENERATED BY Quelmora 1.0.0 " + banner +
                        "\r\nSoftwood,Metric\r\nYes,No,0.0,0.0,0\r\nRed Spruce\r\n0.0,6\r\n80\r\n70,0.0\r\n"
                        "0,0,0.0,0.0,0,0,0.0\r\n");
             file.close();
             w.LoadRunFile(Path("plain.kvn"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.ResetRunDefinition();
        test::DefineStandThroughSteps(w, 3, 5, "80", "70");
        TypeValue(w.Age1, "25");
        TypeValue(w.Spacing, "2.5");
        Type(w.Age1, Keys("\b"));
        Settle();
        ASSERT_EQ(w.Spacing->text(), "");  // emptied at 2, and remembered
        c.replace();
        ASSERT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
        test::DefineStandThroughSteps(w, 3, 5, "80", "70");
        TypeValue(w.Age1, "25");
        ExpectBox(w.Spacing, "", true);
        EXPECT_EQ(w.Run_Definition.T1Spacing, 0);
    }
}

// A switch to imperial units empties the spacing and the reductions (their units change) but
// keeps the treatment-2 age; the pre-run after the switch must close treatment 2 until a
// thinning is given again, and then the age comes back.
TEST_F(TreatmentTypingTest, TheTreatment2AgeKeptByAUnitSwitchComesBack) {
    DefineSugarMaple();
    EnterTwoTreatments();
    w.Step1_Btn_Click();
    w.choose_Imperial->setValue(true);
    test::DefineStandThroughSteps(w, sugarMaple_, 2, "80", "90");
    Settle();
    EXPECT_EQ(w.Step1_Unit->text().isEmpty(), false);
    EXPECT_EQ(w.Age1->text(), "30");
    ExpectBox(w.Spacing, "", true);
    ExpectBox(w.Age2, "", false);
    TypeValue(w.Spacing, "8");
    ExpectBox(w.Spacing, "8", true);
    ExpectBox(w.Age2, "60", true);
    ExpectBox(w.BA2, "", true);  // its 30 % belonged to the other units
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// A spacing and a reduction emptied in metric units never come back after a switch to imperial
// ones, where they would mean other sizes; the treatment-2 age does.
TEST_F(TreatmentTypingTest, ValuesEmptiedBeforeAUnitSwitchComeBackOnlyIfTheyStillMeanTheSame) {
    DefineSugarMaple();
    EnterTwoTreatments();
    Type(w.Age1, Keys("\b"));
    Settle();
    ASSERT_EQ(w.Spacing->text(), "");
    ASSERT_EQ(w.Age2->text(), "");
    w.Step1_Btn_Click();
    w.choose_Imperial->setValue(true);
    test::DefineStandThroughSteps(w, sugarMaple_, 2, "80", "90");
    Type(w.Age1, Keys("0"));
    Settle();
    ExpectBox(w.Spacing, "", true);
    ExpectBox(w.Age2, "", false);
    TypeValue(w.Spacing, "8");
    ExpectBox(w.Age2, "60", true);
    ExpectBox(w.BA2, "", true);
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// Keys typed at 100 ms a key, some while a pre-run waits for its model: every one is applied,
// in order, none with a beep.
TEST_F(TreatmentTypingTest, NoKeyIsDroppedWhileAPreRunRuns) {
    struct Case {
        const char* what;
        const char* before;  // typed and judged first
        bool preRunAtFirstKey;  // a pre-run starts with the first key and runs on meanwhile
        std::vector<Stroke> strokes;
        const char* expected;
    };
    const Case cases[] = {
        {"35 at 100 ms a key", "", false, Keys("35"), "35"},
        {"35 with a pause that starts a pre-run", "", false, Keys("3") + std::vector{Pause(550)} + Keys("5"), "35"},
        {"Backspace right after a key", "3", false, Keys("5\b"), "3"},
        {"two Backspaces", "30", false, Keys("\b\b"), ""},
        {"a whole new age during a pre-run", "30", true, Keys("\b\b45"), "45"},
        {"Backspace after a key during a pre-run", "3", true, Keys("5\b\b7"), "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.ResetRunDefinition();
        DefineSugarMaple();
        if (*c.before) TypeValue(w.Age1, c.before);
        fakes.bell.rings = 0;
        if (c.preRunAtFirstKey) QTimer::singleShot(100, &w, [this] { w.UpdateTreatmentOptions(); });
        Type(w.Age1, c.strokes);
        EXPECT_EQ(w.Age1->text(), c.expected);
        EXPECT_EQ(fakes.bell.rings, 0);
        Settle();
        EXPECT_EQ(w.Age1->text(), c.expected);
        EXPECT_EQ(w.Step7_Age1->text(), c.expected);
    }
}

// The DBH box of a softwood stand timed by DBH takes every key as well.
TEST_F(TreatmentTypingTest, NoDbhKeyIsDroppedWhileAPreRunRuns) {
    test::DefineStandThroughSteps(w, 3, 5, "80", "70");
    w.Step7_T1DBH->setValue(true);
    TypeValue(w.DBH1, "9");
    Type(w.DBH1, Keys("\b12.5"));
    EXPECT_EQ(w.DBH1->text(), "12.5");
    Settle();
    EXPECT_EQ(w.DBH1->text(), "12.5");
    EXPECT_EQ(fakes.bell.rings, 0);
}

// A step button and leaving the box judge the value typed at once, without waiting for the
// pause: 45 allows no spacing, so the 2.5 that 30 allowed is emptied before anything else.
TEST_F(TreatmentTypingTest, AStepButtonOrLeavingTheBoxJudgesTheValueAtOnce) {
    struct Way {
        const char* what;
        std::function<void()> act;
    };
    const Way ways[] = {
        {"step button 6", [this] { w.Step6_Btn_Click(); }},
        {"leaving the box", [this] { w.Run->setFocus(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        RetypeTheFirstAge("45");
        if (!w.Age1->hasFocus()) GTEST_SKIP() << "this platform gives no focus offscreen";
        ASSERT_TRUE(w.TreatmentTypingPending()) << "typing has not paused yet";
        ASSERT_TRUE(w.Spacing->isEnabled());
        way.act();
        EXPECT_FALSE(w.Spacing->isEnabled());
        EXPECT_EQ(w.Spacing->text(), "");
        EXPECT_EQ(w.Step7_Age1->text(), "45");
        Settle();
    }
}

TEST_F(TreatmentTypingTest, AClickRightAfterTheLastKeyIsNotLost) {
    // A person's click reaches the program as a press and a release that arrive together. The
    // press takes the focus out of the box, which judges the value typed at once (the
    // pre-run's model runs) before the button sees the press: the release must not be taken
    // meanwhile, or the button stays down and the click is lost.
    struct Way {
        const char* what;
        std::function<CommandButton*()> button;
        std::function<bool()> done;
    };
    const Way ways[] = {
        {"Run", [this] { return w.Run; },
         [] {
             return ResultsWindow().isVisible() &&
                    ResultsWindow().ParamLine().toStdString().find("\t35.0\t0.0\t0.0\t0.0\t0.0\t0.0\t2.5\t") !=
                        std::string::npos;
         }},
        {"step button 6", [this] { return w.StepButtons[5]; }, [this] { return w.Options->title() == "Step 6:"; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        w.activateWindow();
        RetypeTheFirstAge("35");
        if (!w.Age1->hasFocus()) GTEST_SKIP() << "this platform gives no focus offscreen";
        ASSERT_TRUE(w.TreatmentTypingPending()) << "typing has not paused yet";
        CommandButton* button = way.button();
        // The release is already waiting when the press is taken: it comes with the first
        // turn of any event loop.
        QTimer::singleShot(0, button, [button] { QTest::mouseRelease(button, Qt::LeftButton); });
        QTest::mousePress(button, Qt::LeftButton);
        Settle();
        EXPECT_FALSE(button->isDown());
        EXPECT_TRUE(way.done());
        EXPECT_EQ(w.Age1->text(), "35");
        ResultsWindow().hide();
    }
}

// Run, Save and Append (from the File menu and in append mode) at once after the last key,
// with no pause: each judges the age typed.
// At 35 a spacing is possible and the stand goes through with it; at 45 it is not, so the
// spacing that 30 allowed is refused and nothing runs or is written.
TEST_F(TreatmentTypingTest, RunSaveAndAppendJudgeTheValueJustTyped) {
    struct Command {
        const char* what;
        std::function<void()> before;  // before the stand is defined
        std::function<void()> act;
        std::function<std::string()> written;  // what the command wrote, or empty
        const char* treatmentsAt35;            // how that holds the treatments typed
    };
    const Command commands[] = {
        {"Run", [] {}, [this] { w.Run_Click(); },
         [] { return ResultsWindow().isVisible() ? ResultsWindow().ParamLine().toStdString() : std::string(); },
         "\t35.0\t0.0\t0.0\t0.0\t0.0\t0.0\t2.5\t"},
        {"Save", [] {},
         [this] {
             fakes.files.results = {{Path("stand.kvn"), 0}};
             w.Save_Mnu_Click();
         },
         [this] { return ReadFile("stand.kvn"); }, "\r\n35,0,0.0,0.0,0,0,2.5\r\n"},
        {"Append", [] {},
         [this] {
             fakes.files.results = {{Path("stands.kvb"), 0}};
             w.AppendToBatch_Mnu_Click();
         },
         [this] { return ReadFile("stands.kvb"); }, "\t35.0\t0.0\t0.0\t0.0\t0.0\t0.0\t2.5\t"},
        {"append mode",
         [this] {
             ASSERT_TRUE(SaveFileBytes(Path("mode.kvb"), BatchFileText("output default txt", {})));
             w.LoadBatchFile(Path("mode.kvb"));
             w.Batch->Append_Make_Btn->click();
         },
         [this] { w.Append_Btn_Click(); },
         [this] {
             const std::string bytes = ReadFile("mode.kvb");
             return bytes == BatchFileText("output default txt", {}) ? std::string() : bytes;
         },
         "\t35.0\t0.0\t0.0\t0.0\t0.0\t0.0\t2.5\t"},
    };
    for (const Command& command : commands) {
        for (const char* age : {"35", "45"}) {
            SCOPED_TRACE(std::string(command.what) + " at " + age);
            w.ResetRunDefinition();
            for (const char* name : {"stand.kvn", "stands.kvb", "mode.kvb"}) QFile::remove(Path(name));
            ResultsWindow().hide();
            command.before();
            DefineSugarMaple();
            TypeValue(w.Age1, "30");
            TypeValue(w.Spacing, "2.5");
            fakes.messages.shown.clear();
            Type(w.Age1, Keys("\b\b") + Keys(age));
            command.act();
            Settle();
            EXPECT_EQ(w.Age1->text(), age);
            const std::string written = command.written();
            if (std::string(age) == "35") {
                // Append tells of the new batch file; nothing refuses the stand.
                for (const MessageRequest& shown : fakes.messages.shown) {
                    EXPECT_NE(shown.title, "Input Error") << shown.text.toStdString();
                }
                EXPECT_NE(written.find(command.treatmentsAt35), std::string::npos) << written;
            } else {
                ASSERT_EQ(fakes.messages.shown.size(), 1u);
                EXPECT_EQ(fakes.messages.shown[0].title, "Input Error");
                EXPECT_EQ(written, "");
                EXPECT_FALSE(w.Spacing->isEnabled());
                EXPECT_EQ(w.Spacing->text(), "");
            }
            if (!w.Append_Btn->isHidden()) w.CancelAppend_Click();
            w.Batch->hide();
            w.Kvrn->show();
        }
    }
}

// A spacing typed as 12 where 1.2 was meant lies outside the steps' range and the hardwood
// model's (30 ft): it stays in its open box, at 30 years and at 35, the model never sees it,
// and Run, Save and Append each name the steps' range and write nothing. A spacing inside the
// range then goes through.
TEST_F(TreatmentTypingTest, AMistypedSpacingStaysInItsOpenBoxAndEveryCommandNamesTheRange) {
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<std::string()> written;
    } commands[] = {
        {"Run", [this] { w.Run_Click(); },
         [] { return ResultsWindow().isVisible() ? ResultsWindow().ParamLine().toStdString() : std::string(); }},
        {"Save",
         [this] {
             fakes.files.results = {{Path("stand.kvn"), 0}};
             w.Save_Mnu_Click();
         },
         [this] { return ReadFile("stand.kvn"); }},
        {"Append",
         [this] {
             fakes.files.results = {{Path("stands.kvb"), 0}};
             w.AppendToBatch_Mnu_Click();
         },
         [this] { return ReadFile("stands.kvb"); }},
    };
    const char* const range = "Spacing for precommercial thinning must be in the range of 1.8 to 3.0 meters.";
    ResultsWindow().hide();
    DefineSugarMaple();
    TypeValue(w.Age1, "30");
    TypeValue(w.Spacing, "12");
    ExpectBox(w.Spacing, "12", true);
    // The pre-run's record leaves the spacing out; the model simulated the stand.
    EXPECT_NE(ReadFile("_INPUT.TMP").find("\t30.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t"), std::string::npos)
        << ReadFile("_INPUT.TMP");
    Type(w.Age1, Keys("\b5"));
    Settle();
    EXPECT_EQ(w.Age1->text(), "35");
    ExpectBox(w.Spacing, "12", true);
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        fakes.messages.shown.clear();
        command.act();
        Settle();
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].title, "Input Error");
        EXPECT_EQ(fakes.messages.shown[0].text, range);
        EXPECT_EQ(command.written(), "");
        ExpectBox(w.Spacing, "12", true);
        w.Batch->hide();
        w.Kvrn->show();
    }
    // Mended, the spacing goes through.
    Type(w.Spacing, Keys("\b\b2.5"));
    Settle();
    ExpectBox(w.Spacing, "2.5", true);
    fakes.messages.shown.clear();
    w.Run_Click();
    Settle();
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
    EXPECT_NE(ResultsWindow().ParamLine().toStdString().find("\t35.0\t0.0\t0.0\t0.0\t0.0\t0.0\t2.5\t"),
              std::string::npos);
    ResultsWindow().hide();
}

}  // namespace
}  // namespace kvr
