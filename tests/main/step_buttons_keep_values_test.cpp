// What the step buttons and the step-1 options keep, in the real main window, offscreen, as a
// person works it: mouse clicks on the buttons, options and list entries, key events into the
// boxes, and the real models behind every pre-run and Run. A step button pressed without a
// change keeps every value; a switch of units empties exactly what the other units make
// meaningless and leaves no treatment box open that the values shown do not allow; the Run
// and Append To Batch buttons follow the stand as it is after each edit and step change.

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "batch_file.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "model_run.h"
#include "results_window.h"
#include "window_state.h"

namespace kvr {
namespace {

// Every value the steps hold and show: the boxes, the selections, the options, and the
// summary beside the step buttons.
using Snapshot = std::map<std::string, std::string>;

struct StandCase {
    const char* what;
    bool hardwood;
    bool imperial;
    const char* species;
    int landCap;
    const char* stocking;
    const char* rotationAge;
    // Treatment 1 by age with a reduction, and treatment 2; empty for none.
    const char* age1;
    const char* ba1;
    const char* age2;
    const char* ba2;
    // What Run's parameter line holds of the treatments.
    const char* runTreatments;
};

class StepButtonsKeepValues : public ::testing::Test {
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

    // A mouse click, as a person makes it: nothing happens on a disabled or hidden control.
    // An option is clicked on its round mark.
    static void Click(QWidget* control) {
        if (qobject_cast<OptionButton*>(control)) {
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
            return;
        }
        QTest::mouseClick(control, Qt::LeftButton);
    }

    // A click on the list entry that reads `text`.
    static void ClickEntry(ListBox* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->scrollToItem(found.front());
        const QPoint at = list->visualItemRect(found.front()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(list->text(), text);
    }

    // Types `text` into the box at a typist's pace (100 ms a key), over what it holds.
    static void TypeInto(TextBox* box, const char* text) {
        ASSERT_TRUE(box->isEnabled()) << box->objectName().toStdString();
        box->setFocus();
        QTest::qWait(20);  // the focus selects the whole text just after it arrives
        box->selectAll();
        for (const char* c = text; *c; ++c) {
            QTest::keyClick(box, *c == '.' ? Qt::Key_Period : static_cast<Qt::Key>(*c));
            QTest::qWait(100);
        }
        ASSERT_EQ(box->text(), text);
    }

    // Waits for the typing pause and every model run it starts.
    void Settle() { test::WaitForModelRuns(w); }

    void ClickStep(int n) {
        Click(w.StepButtons[static_cast<std::size_t>(n - 1)]);
        Settle();
    }

    // Steps 1 to 6 through the buttons, clicking and typing: the model type and the units are
    // chosen in step 1, and the class by its number.
    void DefineStand(bool hardwood, bool imperial, const char* species, int landCap, const char* stocking,
                     const char* rotationAge) {
        ClickStep(1);
        Click(hardwood ? static_cast<QWidget*>(w.Choose_Hwd) : w.Choose_Swd);
        Click(imperial ? static_cast<QWidget*>(w.choose_Imperial) : w.choose_Metric);
        ClickStep(2);
        ClickStep(3);
        ClickEntry(w.lstSpecies, QString::fromLatin1(species));
        ClickStep(4);
        ClickEntry(w.Lcap, QStringLiteral(" %1").arg(landCap));
        ClickStep(5);
        TypeInto(w.Stocking_Index, stocking);
        ClickStep(6);
        TypeInto(w.txtRotAge, rotationAge);
    }

    Snapshot Values() const {
        Snapshot s;
        auto text = [&s](const char* name, const QString& value) { s[name] = value.toStdString(); };
        auto on = [&s](const char* name, bool value) { s[name] = value ? "on" : "off"; };
        on("softwood", w.Choose_Swd->value());
        on("metric", w.choose_Metric->value());
        on("natural", w.chkNat->value());
        text("species", w.lstSpecies->text());
        text("class", w.Lcap->text());
        on("by class", w.choose_Land->value());
        text("site", w.Site->text());
        for (const auto& [name, box] : {std::pair{"spac1", w.spac1}, {"spac2", w.spac2},
                                        {"stocking", w.Stocking_Index}, {"rotation age", w.txtRotAge},
                                        {"rotation DBH", w.txtRotDBH}, {"Age1", w.Age1}, {"DBH1", w.DBH1},
                                        {"BA1", w.BA1}, {"Spacing", w.Spacing}, {"Age2", w.Age2},
                                        {"BA2", w.BA2}}) {
            text(name, box->text());
            on((std::string(name) + " open").c_str(), box->isEnabled());
        }
        for (const auto& [name, label] :
             {std::pair{"summary type", w.Step1_Type}, {"summary units", w.Step1_Unit},
              {"summary species", w.Step3_Spec}, {"summary class", w.Step4_Land}, {"summary site", w.Step4_Site},
              {"summary stocking", w.Step5_Stock}, {"summary age1", w.Step7_Age1}, {"summary BA1", w.Step7_BA1},
              {"summary spacing", w.Step7_Spac}, {"summary age2", w.Step7_Age2}, {"summary BA2", w.Step7_BA2}}) {
            text(name, label->text());
        }
        return s;
    }

    // Types the stand's treatments, each judged before the next.
    void EnterTreatments(const StandCase& stand) {
        for (const auto& [box, value] : {std::pair{w.Age1, stand.age1}, {w.BA1, stand.ba1}, {w.Age2, stand.age2},
                                         {w.BA2, stand.ba2}}) {
            TypeInto(box, value);
            Settle();
        }
    }

    std::vector<bool> EnabledStepButtons() const {
        std::vector<bool> enabled;
        for (CommandButton* button : w.StepButtons) enabled.push_back(button->isEnabled());
        return enabled;
    }

    FakePlatform fakes;
    CountingProgramLauncher launcher;
    ScopedServices realLauncher{{.launcher = &launcher}};
    QTemporaryDir folder;
    KvrnSwd& w = KvrnSwd::Instance();
};

const StandCase kStands[] = {
    {"hardwood sugar maple without treatments", true, false, "Sugar Maple", 3, "90", "120", "", "", "", "", ""},
    {"softwood white spruce with two thinnings", false, true, "White Spruce", 5, "100", "80", "55", "30", "70",
     "25", "\t55.0\t70.0\t0.0\t0.0\t30.0\t25.0\t"},
};

// Each step button pressed without a change, then step 7 and Run: every value stays, the
// later steps stay open, and the run simulates the treatments entered.
TEST_F(StepButtonsKeepValues, AStepButtonPressedWithoutAChangeKeepsEveryValue) {
    for (const StandCase& stand : kStands) {
        for (int n = 1; n <= 7; ++n) {
            SCOPED_TRACE(std::string(stand.what) + ", step button " + std::to_string(n));
            w.ResetRunDefinition();
            DefineStand(stand.hardwood, stand.imperial, stand.species, stand.landCap, stand.stocking,
                        stand.rotationAge);
            ClickStep(7);
            if (*stand.age1) EnterTreatments(stand);
            ASSERT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
            const Snapshot before = Values();
            ASSERT_EQ(before.at("class"), " " + std::to_string(stand.landCap));

            ClickStep(n);
            EXPECT_EQ(Values(), before);
            EXPECT_EQ(EnabledStepButtons(), std::vector<bool>(7, true));
            ClickStep(7);
            EXPECT_EQ(Values(), before);
            EXPECT_TRUE(w.Run->isEnabled());
            EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();

            Click(w.Run);
            Settle();
            ASSERT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
            ASSERT_TRUE(ResultsWindow().isVisible());
            if (*stand.runTreatments) {
                EXPECT_NE(ResultsWindow().ParamLine().toStdString().find(stand.runTreatments), std::string::npos)
                    << ResultsWindow().ParamLine().toStdString();
            }
            ResultsWindow().hide();
        }
    }
}

// A stand read from its run file keeps its class when step 1 is pressed right after the load.
TEST_F(StepButtonsKeepValues, AStandOpenedFromItsFileKeepsItsClassAtStep1) {
    const StandCase& stand = kStands[0];
    DefineStand(stand.hardwood, stand.imperial, stand.species, stand.landCap, stand.stocking, stand.rotationAge);
    ClickStep(7);
    fakes.files.results = {{Path("maple.kvn"), 0}};
    w.SaveAs_Mnu->trigger();
    ASSERT_TRUE(QFile::exists(Path("maple.kvn")));
    w.ResetRunDefinition();
    fakes.files.results = {{Path("maple.kvn"), 0}};
    w.Open_Mnu->trigger();
    Settle();
    ASSERT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
    const Snapshot loaded = Values();
    ASSERT_EQ(loaded.at("summary class"), " 3");

    ClickStep(1);
    EXPECT_EQ(Values(), loaded);
    ClickStep(7);
    EXPECT_EQ(Values(), loaded);
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
    EXPECT_EQ(EnabledStepButtons(), std::vector<bool>(7, true));
}

// A switch of units empties the values that the other units make meaningless, and a switch
// there and back leaves no treatment box open that the values shown do not allow: without a
// reduction for treatment 1, treatment 2 is closed, its reduction box included.
TEST_F(StepButtonsKeepValues, AUnitSwitchThereAndBackLeavesNoTreatmentBoxHalfOpen) {
    const StandCase& stand = kStands[1];
    DefineStand(stand.hardwood, /*imperial=*/false, stand.species, stand.landCap, stand.stocking, stand.rotationAge);
    ClickStep(7);
    EnterTreatments(stand);
    ASSERT_TRUE(w.BA2->isEnabled());

    for (QWidget* units : {static_cast<QWidget*>(w.choose_Imperial), static_cast<QWidget*>(w.choose_Metric)}) {
        ClickStep(1);
        Click(units);
        Settle();
    }
    ClickStep(2);
    ClickStep(3);
    ClickStep(4);
    ClickEntry(w.Lcap, QStringLiteral(" %1").arg(stand.landCap));
    ClickStep(5);
    ClickStep(6);
    ClickStep(7);

    EXPECT_EQ(w.Age1->text(), stand.age1);  // an age means the same in both units
    EXPECT_EQ(w.BA1->text(), "");
    EXPECT_TRUE(w.BA1->isEnabled());
    for (TextBox* box : {w.Age2, w.BA2}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->text(), "");
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_FALSE(w.Step7_BA2->isEnabled());
    // Once treatment 1 has its reduction again, treatment 2 opens whole.
    TypeInto(w.BA1, stand.ba1);
    Settle();
    EXPECT_TRUE(w.Age2->isEnabled());
    EXPECT_EQ(w.Age2->text(), stand.age2);
    EXPECT_TRUE(w.BA2->isEnabled());
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
}

// Append To Batch opens as soon as the stand is valid: a rotation DBH chosen after the
// treatment is judged with the one press of step button 7 that follows it.
TEST_F(StepButtonsKeepValues, AppendToBatchFollowsTheStandAfterEachStepChange) {
    ASSERT_TRUE(SaveFileBytes(Path("stands.kvb"), BatchFileText("output default txt", {})));
    w.LoadBatchFile(Path("stands.kvb"));
    Click(w.Batch->Append_Make_Btn);
    ASSERT_FALSE(w.Append_Btn->isHidden());
    DefineStand(/*hardwood=*/false, /*imperial=*/true, "Red Pine", 6, "100", "100");
    ClickStep(7);
    Click(w.Step7_T1DBH);
    TypeInto(w.DBH1, "5");
    Settle();
    TypeInto(w.BA1, "30");
    Settle();
    // Timed by DBH, the treatment needs a rotation DBH to compare with: not valid yet.
    EXPECT_FALSE(w.Append_Btn->isEnabled());

    ClickStep(6);
    Click(w.Step6_opt2);
    TypeInto(w.txtRotDBH, "12");
    ClickStep(7);
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
    EXPECT_EQ(w.DBH1->text(), "5");
    EXPECT_EQ(w.BA1->text(), "30");
    EXPECT_TRUE(w.Append_Btn->isEnabled());

    // A value the steps refuse closes it again, and mending it opens it.
    TypeInto(w.BA1, "70");
    Settle();
    EXPECT_FALSE(w.Append_Btn->isEnabled());
    TypeInto(w.BA1, "30");
    Settle();
    EXPECT_TRUE(w.Append_Btn->isEnabled());

    Click(w.Append_Btn);
    Settle();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, "Run was appended to batch file: " + Path("stands.kvb"));
}

}  // namespace
}  // namespace kvr
