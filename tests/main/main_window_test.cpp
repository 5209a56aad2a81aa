/*
 * Tests drive the program's single main window through its step buttons, option buttons, list
 * boxes and text boxes. They check which controls are enabled or shown, what the summaries and
 * help labels say, what run definition is collected, and which messages and bell rings reach the
 * fake platform. The MainWindow fixture shares one KvrnSwd instance across tests. SetUp returns it
 * to its start state, and TearDown hands it back through test::PutMainWindowBack. Because the
 * instance is shared, tests that depend on a window's first showing skip themselves when an
 * earlier test has already shown it. The last test walks a softwood and a hardwood stand, advanced
 * mode and the batch panel, and after each state it lists every caption that cannot be read whole.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fake_services.h"
#include "kvrn_swd.h"
#include "main_window_link.h"
#include "main_window_run.h"
#include "results_window.h"
#include "start_position.h"
#include "twips.h"
#include "window_placement.h"
#include "window_state.h"

namespace kvr {
namespace {

// The one main window, put back into its start state before each test.
class MainWindow : public ::testing::Test {
protected:
    // Runs after each test, so whatever the test changed on the shared window does not carry into
    // the next test that uses the same instance.
    void TearDown() override { test::PutMainWindowBack(w); }

    void SetUp() override {
        // Advanced mode is turned off, the batch panel hidden and the model panel shown before the
        // reset, so ResetRunDefinition starts from the step-by-step layout that
        // StartScreenAfterTheReset expects.
        w.Adv_Mode->setChecked(false);
        w.Batch->hide();
        w.Kvrn->show();
        w.show();
        // Pre-runs write their exchange files here, not beside the test program.
        MainWindowRun::Of(w).SetProgramFolder(exchangeFolder.path());
        w.ResetRunDefinition();
        // The fake records are emptied after the reset, so any message or ring the reset itself
        // causes is not counted by a test.
        fakes.messages.shown.clear();
        fakes.bell.rings = 0;
    }

    // Steps 1 to 6 of a valid softwood metric stand, reached through the step buttons.
    void ValidStandThroughStep6() {
        // Each step button collects the step before it, so a value typed after a click is checked
        // by the next click. List index 0 picks the first softwood species. Class index 4 picks "
        // 5" from the list " 1" to " 13". Stocking 80 lies inside 1% to 100%, and rotation age 60
        // lies inside 20 to 120 years.
        w.Step1_Btn_Click();
        w.Step2_Btn_Click();
        w.Step3_Btn_Click();
        w.lstSpecies->setListIndex(0);
        w.Step4_Btn_Click();
        w.Lcap->setListIndex(4);
        w.Step5_Btn_Click();
        w.Stocking_Index->setText("80");
        w.Step6_Btn_Click();
        w.txtRotAge->setText("60");
    }

    std::vector<bool> EnabledStepButtons() const {
        // Entry 0 belongs to step button 1, so results compare directly with the seven-entry
        // Enabled vectors used below.
        std::vector<bool> enabled;
        for (CommandButton* button : w.StepButtons) enabled.push_back(button->isEnabled());
        return enabled;
    }

    static std::vector<QString> Entries(const ListBox* list) {
        // Item texts in list order, leading spaces kept, so class lists compare as " 1", " 2" and
        // so on.
        std::vector<QString> entries;
        for (int i = 0; i < list->count(); ++i) entries.push_back(list->itemText(i));
        return entries;
    }

    // Created before SetUp for each test, so message and bell records start empty with a fresh
    // fixture.
    FakePlatform fakes;
    // Removed with the fixture, which discards any exchange files a test's pre-runs wrote.
    QTemporaryDir exchangeFolder;
    // A reference to the process-wide window, so every test sees what earlier tests left unless
    // SetUp and TearDown undo it.
    KvrnSwd& w = KvrnSwd::Instance();
};

using Enabled = std::vector<bool>;

TEST_F(MainWindow, StartScreenAfterTheReset) {
    EXPECT_EQ(w.windowTitle(), "Quelmora 1.0.0");
    EXPECT_EQ(EnabledStepButtons(), Enabled({true, false, false, false, false, false, false}));
    EXPECT_FALSE(w.Run->isEnabled());
    EXPECT_TRUE(w.Clear->isEnabled());
    EXPECT_TRUE(w.Append_Btn->isHidden());
    EXPECT_TRUE(w.CancelAppend->isHidden());
    EXPECT_TRUE(w.tf_textbox->isHidden());
    EXPECT_EQ(w.Options->title(), "Options:");
    EXPECT_FALSE(w.Options_Help->isHidden());
    for (QLabel* help : w.HelpLabels) EXPECT_TRUE(help->isHidden());
    EXPECT_EQ(w.Kvrn->title(), "Quelmora Models: Softwood");
    EXPECT_EQ(w.Step1_Type->text(), "Softwood");
    EXPECT_EQ(w.Step1_Unit->text(), "Metric");
    EXPECT_EQ(w.Run_Definition.ModelType, ModelKind::Softwood);
    EXPECT_EQ(w.UnitSystem, Units::Metric);

    // A fresh start offers 13 softwood site classes. A listIndex of -1 means nothing is selected
    // yet, for both classes and species.
    const std::vector<QString> classes = Entries(w.Lcap);
    ASSERT_EQ(classes.size(), 13u);
    EXPECT_EQ(classes.front(), " 1");
    EXPECT_EQ(classes.back(), " 13");
    EXPECT_EQ(w.Lcap->listIndex(), -1);
    EXPECT_EQ(w.lstSpecies->count(), 8);
    EXPECT_EQ(w.lstSpecies->listIndex(), -1);

    EXPECT_TRUE(w.Choose_Swd->value());
    EXPECT_TRUE(w.choose_Metric->value());
    EXPECT_TRUE(w.chkNat->value());
    EXPECT_TRUE(w.choose_Land->value());
    EXPECT_TRUE(w.Step6_opt1->value());
    EXPECT_TRUE(w.Step7_T1Age->value());
    EXPECT_EQ(w.StepReached, 0);
    EXPECT_FALSE(w.Dirty);
    EXPECT_TRUE(w.TreatmentsChecked());
    EXPECT_EQ(w.HelpLabels[3]->text(), "");
    // Help label 5 carries the rotation age range (20 to 120 years) that step 6 values are checked
    // against.
    EXPECT_TRUE(w.HelpLabels[5]->text().endsWith("Rotation Age: Minimum = 20 years, Maximum = 120 years"));
    EXPECT_EQ(w.HighlightColor, 0x00FFFF00u);
    EXPECT_EQ(fakes.messages.shown.size(), 0u);
}

// The start position takes the window's outer size, which is known only once the shown
// window has its frame: the window stands where the formula puts the framed window.
TEST(MainWindowStart, StandsCentredByItsOuterSize) {
    // This test has no fixture, so nothing shows the window first. The start position is applied
    // only when the window is first shown, hence the skip if it is already visible.
    KvrnSwd& w = KvrnSwd::Instance();
    if (w.isVisible()) GTEST_SKIP() << "an earlier test of this process showed the window";
    w.show();
    // The short wait lets the platform give the shown window its frame before frameGeometry is
    // read.
    QTest::qWait(30);
    const QRect frame = w.frameGeometry();
    // When the frame equals the client size, no window manager frame exists, and the outer-size
    // formula cannot be told apart from the inner one.
    if (frame.size() == w.size()) GTEST_SKIP() << "no window frames here";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // StartPosition works in twips, so screen and frame sizes go in as twips and the result comes
    // back in pixels. The exact comparison requires the window to round through the same
    // conversions.
    const TwipPoint at = StartPosition(PixelsToTwips(screen.width()), PixelsToTwips(screen.height()),
                                       PixelsToTwips(frame.width()), PixelsToTwips(frame.height()));
    EXPECT_EQ(frame.topLeft(), QPoint(TwipsToPixels(at.left), TwipsToPixels(at.top)));
}

// The results window opens beside the main window, not over its steps, and low on the screen.
TEST_F(MainWindow, ResultsWindowOpensBesideTheMainWindow) {
    Output& out = ResultsWindow();
    // Placement happens only when the results window is first shown, so a window already on screen
    // proves nothing.
    if (out.isVisible()) GTEST_SKIP() << "an earlier test of this process showed the results window";
    out.show();
    QTest::qWait(30);
    const QRect available = w.screen()->availableGeometry();
    // PlaceBesideLow gives the expected top-left from the main window's frame, the results
    // window's outer size and the screen's available area.
    EXPECT_EQ(out.frameGeometry().topLeft(),
              PlaceBesideLow(w.frameGeometry(), out.frameGeometry().size(), available));
    // Non-overlap is demanded only when the available width holds both frames side by side.
    if (available.width() >= w.frameGeometry().width() + out.frameGeometry().width()) {
        EXPECT_FALSE(out.frameGeometry().intersects(w.frameGeometry()));
    }
}

TEST_F(MainWindow, SwitchingToHardwoodSetsUpTheHardwoodModel) {
    w.Choose_Hwd->setValue(true);
    EXPECT_EQ(w.Run_Definition.ModelType, ModelKind::Hardwood);
    EXPECT_EQ(w.Kvrn->title(), "Quelmora Models: Hardwood");
    std::vector<QString> names = Entries(w.lstSpecies);
    // The hardwood table has 9 species, and before a species is chosen it offers classes 1 to 4.
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names.front(), "Red Oak");
    EXPECT_EQ(names.back(), "White Ash");
    EXPECT_EQ(w.lstSpecies->listIndex(), -1);
    EXPECT_EQ(Entries(w.Lcap), std::vector<QString>({" 1", " 2", " 3", " 4"}));
    EXPECT_TRUE(w.chkNat->value());
    EXPECT_FALSE(w.chkPlant->isEnabled());
    EXPECT_TRUE(w.Step6_opt1->value());
    EXPECT_TRUE(w.Step6_opt2->isHidden());
    EXPECT_TRUE(w.txtRotDBH->isHidden());
    EXPECT_TRUE(w.Step7_T1DBH->isHidden());
    EXPECT_TRUE(w.DBH1->isHidden());
    // Species maps a code to its name here. Further down it maps a name to its code.
    EXPECT_EQ(w.Species("RO"), "Red Oak");

    // Classes follow the species; the step-4 summary shows the class the definition holds,
    // none once the species changed.
    w.lstSpecies->setListIndex(4);  // White Birch
    // Choosing a species rebuilds the class list: White Birch has 3 classes and Trembling Aspen
    // has 5. Each rebuild clears the selection, so the step-4 summary empties until a class is
    // picked again.
    EXPECT_EQ(w.Lcap->count(), 3);
    w.Lcap->setListIndex(2);
    EXPECT_EQ(w.Step4_Land->text(), " 3");
    w.lstSpecies->setListIndex(7);  // Trembling Aspen
    EXPECT_EQ(w.Lcap->count(), 5);
    EXPECT_EQ(w.Lcap->listIndex(), -1);
    EXPECT_EQ(w.Step4_Land->text(), "");
    w.Lcap->setListIndex(1);
    EXPECT_EQ(w.Step4_Land->text(), " 2");

    // Returning to softwood brings back 8 species and 13 classes, re-enables plantation, and shows
    // the DBH timing option again.
    w.Choose_Swd->setValue(true);
    EXPECT_EQ(w.Step4_Land->text(), "");
    EXPECT_EQ(w.lstSpecies->count(), 8);
    EXPECT_EQ(w.Lcap->count(), 13);
    EXPECT_TRUE(w.chkPlant->isEnabled());
    EXPECT_FALSE(w.Step7_T1DBH->isHidden());
}

TEST_F(MainWindow, UnitsThenModelTypeStillSetsUpTheHardwoodModel) {
    w.txtRotAge->setText("60");
    // The unit option button alone does not collect units. Choosing the hardwood model here
    // collects step 1, which is why UnitSystem becomes Imperial two lines later.
    w.choose_Imperial->setValue(true);
    EXPECT_EQ(w.UnitSystem, Units::Metric) << "the unit system changes when step 1 is collected";
    w.Choose_Hwd->setValue(true);
    EXPECT_EQ(w.Run_Definition.ModelType, ModelKind::Hardwood);
    EXPECT_EQ(w.UnitSystem, Units::Imperial);
    EXPECT_EQ(w.lstSpecies->count(), 9);
    EXPECT_EQ(w.Kvrn->title(), "Quelmora Models: Hardwood");
    EXPECT_FALSE(w.chkPlant->isEnabled());
    EXPECT_TRUE(w.DBH1->isHidden());
    // The rotation age typed before the switch survives both the unit change and the model change.
    EXPECT_EQ(w.txtRotAge->text(), "60");
}

TEST_F(MainWindow, ResetFromImperialHardwoodCollectsSoftwoodMetric) {
    w.choose_Imperial->setValue(true);
    w.Choose_Hwd->setValue(true);
    w.Step1_Btn_Click();
    ASSERT_EQ(w.UnitSystem, Units::Imperial);
    // Clear returns both the option buttons and the collected values to softwood metric, and
    // leaves the window unchanged from a reset (Dirty false).
    w.Clear_Click();
    EXPECT_EQ(w.UnitSystem, Units::Metric);
    EXPECT_EQ(w.Run_Definition.ModelType, ModelKind::Softwood);
    EXPECT_TRUE(w.choose_Metric->value());
    EXPECT_FALSE(w.Dirty);
}

TEST_F(MainWindow, SwitchingUnitsEmptiesTheUnitDependentInputs) {
    w.chkPlant->setValue(true);
    w.spac1->setText("2");
    w.spac2->setText("2");
    w.Stocking_Index->setText("80");
    w.txtRotAge->setText("60");
    w.Age1->setText("30");
    w.BA1->setText("20");
    w.Age2->setText("40");
    w.BA2->setText("20");
    w.choose_Imperial->setValue(true);
    // Only spacings and basal areas are emptied, since they are the inputs whose meaning depends
    // on units. Stocking, rotation age and treatment ages stay as typed.
    EXPECT_EQ(w.spac1->text(), "");
    EXPECT_EQ(w.spac2->text(), "");
    EXPECT_EQ(w.BA1->text(), "");
    EXPECT_EQ(w.BA2->text(), "");
    EXPECT_EQ(w.Stocking_Index->text(), "80");
    EXPECT_EQ(w.txtRotAge->text(), "60");
    EXPECT_EQ(w.Age1->text(), "30");
    EXPECT_EQ(w.Age2->text(), "40");
    // The treatment boxes emptied by the switch start pre-runs, which collect steps 1 to 6.
    EXPECT_EQ(w.UnitSystem, Units::Imperial);
}

TEST_F(MainWindow, ImperialPlantationShowsItsDensity) {
    w.choose_Imperial->setValue(true);
    w.Step1_Btn_Click();
    w.Step2_Btn_Click();
    EXPECT_EQ(w.UnitSystem, Units::Imperial);
    w.chkPlant->setValue(true);
    w.spac1->setText("10");
    w.spac2->setText("8");
    // The density is computed as soon as both spacings hold values. GetStep2 then collects exactly
    // the value the summary shows.
    EXPECT_EQ(w.Step4_Freq->text(), "544.6");
    EXPECT_EQ(w.Step2_Spac1->text(), "10");
    EXPECT_TRUE(w.StepButtons[2]->isEnabled());
    w.GetStep2();
    EXPECT_EQ(w.Run_Definition.PlantDensity, 544.6);

    {
        // The summary shows the density in the user's number format.
        const QLocale previous;
        // The German locale is set only while spac2 changes and is restored before the check. The
        // label therefore keeps the decimal comma it was formatted with, while later formatting
        // returns to the default.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        w.spac2->setText("10");
        QLocale::setDefault(previous);
        EXPECT_EQ(w.Step4_Freq->text(), "435,68");
        // The spacing goes back to 8, so the failing spacing below is compared against the 544.6
        // density again.
        w.spac2->setText("8");
    }

    // A spacing of 3 fails the imperial spacing check. The summary keeps its last good density,
    // step button 3 is disabled, and help label 1 shows the spacing prompt.
    w.spac1->setText("3");
    EXPECT_EQ(w.Step4_Freq->text(), "544.6") << "a failing spacing keeps the last density";
    EXPECT_FALSE(w.StepButtons[2]->isEnabled());
    EXPECT_EQ(w.HelpLabels[1]->text().left(40), "Please enter X and Y dimension spacings ");
}

TEST_F(MainWindow, ReportsAndDefinitionsReadThisWindowsUnitsAndSpeciesTable) {
    w.choose_Imperial->setValue(true);
    w.Choose_Hwd->setValue(true);
    w.Step1_Btn_Click();
    // These free functions answer from the main window's collected units and from whichever
    // species table is loaded.
    EXPECT_EQ(CurrentUnitSystem(), Units::Imperial);
    EXPECT_EQ(LoadedSpeciesTable(), ModelKind::Hardwood);
    // Loading the softwood table directly replaces the hardwood one that step 1 loaded, and
    // Species then maps the name "Red Spruce" to "RS".
    LoadSpeciesTables(ModelKind::Softwood);
    EXPECT_EQ(LoadedSpeciesTable(), ModelKind::Softwood);
    EXPECT_EQ(w.Species("Red Spruce"), "RS");
}

// A second main window (as a test makes one) answers the results windows while it lives;
// once it is gone, they reach the program's window again, never the one destroyed.
TEST_F(MainWindow, AMainWindowThatIsGoneIsReachedByNoCallback) {
    w.choose_Imperial->setValue(true);
    w.Choose_Hwd->setValue(true);
    w.Step1_Btn_Click();
    // The batch panel's border box is what GridlinesChecked reports.
    w.Batch->chkBorder->setValue(true);
    ASSERT_EQ(CurrentUnitSystem(), Units::Imperial);
    {
        // While alive, the second window's reset to metric and no gridlines is what the free
        // functions report. Once it is destroyed, they report the shared window's imperial units
        // and checked border again.
        KvrnSwd other;
        other.ResetRunDefinition();
        EXPECT_EQ(CurrentUnitSystem(), Units::Metric);
        EXPECT_FALSE(GridlinesChecked());
    }
    EXPECT_EQ(CurrentUnitSystem(), Units::Imperial);
    EXPECT_TRUE(GridlinesChecked());
    // The border box is unchecked again so later tests start without gridlines.
    w.Batch->chkBorder->setValue(false);
}

TEST_F(MainWindow, StepButtonsAndTheirFloors) {
    w.Step1_Btn_Click();
    // Collecting step 1 enables step buttons 1 to 3.
    EXPECT_EQ(EnabledStepButtons(), Enabled({true, true, true, false, false, false, false}));
    EXPECT_EQ(w.Options->title(), "Step 1:");
    EXPECT_FALSE(w.StepFrames[0]->isHidden());
    EXPECT_TRUE(fakes.messages.shown.empty());

    ValidStandThroughStep6();
    EXPECT_EQ(w.StepReached, 7) << "button 6 counts step 7 as reached";
    EXPECT_EQ(EnabledStepButtons(), Enabled(7, true));
    EXPECT_TRUE(w.Run->isEnabled());
    EXPECT_TRUE(w.Append_Btn->isEnabled());

    // A later step failing: button 4 opens its step with the buttons up to the failure.
    w.Stocking_Index->setText("0");
    EXPECT_EQ(EnabledStepButtons(), Enabled({true, true, true, true, true, false, false}));
    // Step 4 comes before the failure, so opening it collects only valid steps and shows no
    // message.
    w.Step4_Btn_Click();
    EXPECT_EQ(w.Options->title(), "Step 4:");
    EXPECT_EQ(EnabledStepButtons(), Enabled({true, true, true, true, true, false, false}));
    EXPECT_TRUE(fakes.messages.shown.empty());

    // An earlier step failing: reported, and that step comes up.
    w.Step6_Btn_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Input Error");
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(fakes.messages.shown[0].text,
              "The Stocking index is outside the valid range: Please enter a Stocking Index between 1% and 100%");
    EXPECT_EQ(w.Options->title(), "Step 5:");
}

TEST_F(MainWindow, EnterInTheYSpacingRunsStepButton3EvenWhenDisabled) {
    w.Step1_Btn_Click();
    w.Step2_Btn_Click();
    w.chkPlant->setValue(true);
    w.spac1->setText("2");
    // A spacing of 9 lies outside 1.2 to 3.0 meters, which disables step button 3.
    w.spac2->setText("9");
    EXPECT_FALSE(w.StepButtons[2]->isEnabled());
    // Resets the count, so the check below counts only the ring from the Enter key.
    fakes.bell.rings = 0;
    QTest::keyClick(w.spac2, Qt::Key_Return);
    // Enter ran button 3's handler even though the button is disabled. Its check failed, so step 2
    // comes up again with the spacing message.
    EXPECT_GE(w.StepReached, 3);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Please ensure that both plantation spacing dimensions are within 1.2 to 3.0 meters");
    EXPECT_EQ(w.Options->title(), "Step 2:");
    EXPECT_EQ(fakes.bell.rings, 1) << "the Enter key itself is then dropped";
}

TEST_F(MainWindow, KeyFiltersOnTheBoxes) {
    w.chkPlant->setValue(true);
    // The spacing box takes digits and one decimal point. A second point, minus sign, comma and
    // letter are each dropped with a beep, four rings in all.
    QTest::keyClicks(w.spac1, "1.5");
    EXPECT_EQ(w.spac1->text(), "1.5");
    EXPECT_EQ(fakes.bell.rings, 0);
    QTest::keyClicks(w.spac1, ".-,a");
    EXPECT_EQ(w.spac1->text(), "1.5");
    EXPECT_EQ(fakes.bell.rings, 4);

    QApplication::clipboard()->setText("7");
    // A Ctrl+V paste into a spacing box is refused whole, with one beep, even for a digit.
    QTest::keyClick(w.spac2, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.spac2->text(), "");
    EXPECT_EQ(fakes.bell.rings, 5);
    // Shift+Insert pastes as typed: the letter is dropped with a beep, and the summary and the
    // value show what the box holds.
    QApplication::clipboard()->setText("12a");
    QTest::keyClick(w.Stocking_Index, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w.Stocking_Index->text(), "12");
    EXPECT_EQ(w.Step5_Stock->text(), "12");
    EXPECT_EQ(fakes.bell.rings, 6);
    w.Stocking_Index->setText("");
    // The count is set back to 5, undoing the Shift+Insert ring, so the stocking checks below
    // count on from 5.
    fakes.bell.rings = 5;

    // The stocking box takes digits only: the point in "8.0" is dropped with one beep, leaving
    // "80".
    QTest::keyClicks(w.Stocking_Index, "8.0");
    EXPECT_EQ(w.Stocking_Index->text(), "80");
    EXPECT_EQ(fakes.bell.rings, 6);
    // The box holds at most three characters, so only the first 5 is taken.
    QTest::keyClicks(w.Stocking_Index, "55");
    EXPECT_EQ(w.Stocking_Index->text(), "805") << "three characters at most";

    // The species list knows Enter: step button 4, no beep.
    w.chkNat->setValue(true);
    w.lstSpecies->setListIndex(1);
    fakes.bell.rings = 0;
    QTest::keyClick(w.lstSpecies, Qt::Key_Return);
    EXPECT_EQ(fakes.bell.rings, 0);
    EXPECT_EQ(w.Options->title(), "Step 4:");
}

// While a pre-run is pending, the timing boxes take keys as every box does: only the filter
// drops one (with a beep). The pre-run of a typed value runs once typing pauses.
TEST_F(MainWindow, TimingBoxesTakeKeysWhileTheirPreRunIsPending) {
    // Marking the treatments unchecked makes a pre-run pending. BA1 is enabled by hand so both
    // timing boxes can take typing.
    MainWindowRun::Of(w).Editing().SetTreatmentsChecked(false);
    w.BA1->setEnabled(true);
    QTest::keyClicks(w.Age1, "12x");
    EXPECT_EQ(w.Age1->text(), "12");
    EXPECT_EQ(fakes.bell.rings, 1);
    QTest::keyClicks(w.BA1, "2x");
    EXPECT_EQ(w.BA1->text(), "2");
    EXPECT_EQ(fakes.bell.rings, 2);

    w.Age1->setText(QString());
    MainWindowRun::Of(w).Editing().SetTreatmentsChecked(true);
    QTest::keyClicks(w.Age1, "3");
    EXPECT_EQ(w.Age1->text(), "3");
    // With treatments marked checked, typing marks them unchecked again until the pause runs the
    // treatment options.
    EXPECT_FALSE(w.TreatmentsChecked()) << "the typed time waits for a pause";
    QTest::qWait(KvrnSwd::kTreatmentTypingPauseMs + 50);
    // After the pause, the test polls up to 300 times at 10 ms, about 3 seconds, for the pending
    // pre-run to finish.
    for (int i = 0; i < 300 && w.TreatmentTypingPending(); ++i) QTest::qWait(10);
    EXPECT_TRUE(w.TreatmentsChecked()) << "the pause ran the treatment options, which checked them";
}

TEST_F(MainWindow, FocusHighlightsTheInputsLabels) {
    // The window is activated so setFocus can give focus on platforms that allow it.
    w.activateWindow();
    w.Step1_Btn_Click();
    w.Step2_Btn_Click();
    w.chkPlant->setValue(true);
    w.spac1->setText("2.5");
    w.chkPlant->click();
    w.spac1->setFocus();
    QApplication::processEvents();
    if (!w.spac1->hasFocus()) GTEST_SKIP() << "this platform gives no focus offscreen";
    const QColor cyan(0, 255, 255);
    // Focusing a spacing box colours both its caption and its step-2 summary cyan, and selects the
    // box's text.
    EXPECT_EQ(w.lbl2_2->palette().color(w.lbl2_2->backgroundRole()), cyan);
    EXPECT_EQ(w.Step2_Plant->palette().color(w.Step2_Plant->backgroundRole()), cyan);
    EXPECT_EQ(w.spac1->selectedText(), "2.5");
    w.spac2->setFocus();
    QApplication::processEvents();
    // Moving focus to the Y spacing moves the highlight from the X caption to the Y caption.
    EXPECT_NE(w.lbl2_2->palette().color(w.lbl2_2->backgroundRole()), cyan);
    EXPECT_EQ(w.lbl2_3->palette().color(w.lbl2_3->backgroundRole()), cyan);
    // Leaving gives the labels their own look back: no patch of another colour stays behind,
    // and a summary keeps its blue text.
    for (QWidget* left : {static_cast<QWidget*>(w.lbl2_2), static_cast<QWidget*>(w.Step2_Spac1)}) {
        EXPECT_FALSE(left->autoFillBackground());
        EXPECT_EQ(left->palette().color(left->backgroundRole()),
                  QApplication::palette(left).color(left->backgroundRole()));
    }
    EXPECT_EQ(w.Step2_Spac1->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

TEST_F(MainWindow, HardwoodRegenerationIsForcedAfterTheCheck) {
    w.Choose_Hwd->setValue(true);
    // Plantation is enabled by hand, against the hardwood setup, to show that the check itself
    // forces natural regeneration back, empties the spacing and raises no error.
    w.chkPlant->setEnabled(true);
    w.chkPlant->setValue(true);
    EXPECT_TRUE(w.chkNat->value());
    EXPECT_FALSE(w.chkPlant->value());
    EXPECT_EQ(w.spac1->text(), "");
    EXPECT_EQ(w.Step2_Nat->text(), "Yes");
    EXPECT_FALSE(w.Validation.ErrFlag);
}

TEST_F(MainWindow, SpeciesGuidanceAndStep1AppliedAgain) {
    w.Step1_Btn_Click();
    w.Step2_Btn_Click();
    w.Step3_Btn_Click();
    // Norway Spruce, index 5 in the softwood list, shows its extra help, and help label 2 switches
    // to a multi-line text.
    w.lstSpecies->setListIndex(5);  // Norway Spruce
    EXPECT_FALSE(w.NSpruceHelp->isHidden());
    EXPECT_TRUE(w.HelpLabels[2]->text().contains('\n'));
    w.lstSpecies->setListIndex(0);
    EXPECT_TRUE(w.NSpruceHelp->isHidden());

    // Step 1 applied again without a change keeps treatment 2.
    w.Age2->setText("40");
    w.BA2->setText("20");
    w.Step1_Btn_Click();
    EXPECT_EQ(w.Age2->text(), "40");
    EXPECT_EQ(w.BA2->text(), "20");
}

TEST_F(MainWindow, ControlsKeepTheirShareOfTheWindow) {
    const QSize size = w.size();
    QApplication::processEvents();
    const QRect run = w.Run->geometry();
    // Doubling only the width should double the Run button's left edge and width, within 2 pixels
    // for rounding, and leave its top unchanged.
    w.resize(size.width() * 2, size.height());
    QApplication::processEvents();
    EXPECT_NEAR(w.Run->geometry().left(), run.left() * 2, 2);
    EXPECT_NEAR(w.Run->geometry().width(), run.width() * 2, 2);
    EXPECT_NEAR(w.Run->geometry().top(), run.top(), 1);
    w.resize(size);
    QApplication::processEvents();
    // Back at the first size, the geometry matches exactly, so scaling works from the stored
    // layout rather than adding up the earlier resize.
    EXPECT_EQ(w.Run->geometry(), run);
}

// Every one-line caption, and every species name in its summary, can be read whole at the
// window's first size.
TEST_F(MainWindow, CaptionsAndSpeciesNamesFitTheirLabels) {
    auto fits = [](const QLabel* label) {
        QString text = label->text();
        // The '&' mnemonic markers are removed, since they are not drawn as characters.
        text.remove('&');
        return label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width();
    };
    for (const QLabel* label : w.findChildren<QLabel*>()) {
        // Wrapped and empty labels are left out, since only one-line captions are measured by
        // width.
        if (label->wordWrap() || label->text().isEmpty()) continue;
        EXPECT_TRUE(fits(label)) << label->text().toStdString();
    }
    // Species names are checked for both models through the step-3 summary. A wrapping summary
    // passes if its lines fit its height, and a one-line summary passes if it fits its width.
    for (OptionButton* type : {w.Choose_Swd, w.Choose_Hwd}) {
        type->setValue(true);
        for (int i = 0; i < w.lstSpecies->count(); ++i) {
            w.lstSpecies->setListIndex(i);
            const QString name = w.lstSpecies->itemText(i);
            ASSERT_EQ(w.Step3_Spec->text(), name);
            const bool whole =
                w.Step3_Spec->wordWrap()
                    ? w.Step3_Spec->heightForWidth(w.Step3_Spec->contentsRect().width()) <=
                          w.Step3_Spec->contentsRect().height()
                    : fits(w.Step3_Spec);
            EXPECT_TRUE(whole) << name.toStdString();
        }
    }
}

TEST_F(MainWindow, ErrorStepLeavesTheBatchPanel) {
    w.Batch->show();
    w.Kvrn->hide();
    // ErrStep chooses which step ShowErrorStep opens. It also leaves the batch panel and brings
    // back the model panel.
    w.Validation.ErrStep = 4;
    w.ShowErrorStep();
    EXPECT_TRUE(w.Batch->isHidden());
    EXPECT_FALSE(w.Kvrn->isHidden());
    EXPECT_EQ(w.Options->title(), "Step 4:");
}

TEST_F(MainWindow, AdvancedModeAsksThenResetsAndOpensEverything) {
    w.Stocking_Index->setText("80");
    // The fake answers the confirmation with the queued reply. A No leaves the mode off and keeps
    // typed inputs.
    fakes.messages.answers = {MessageAnswer::No};
    w.Adv_Mode->trigger();
    EXPECT_FALSE(w.AdvancedMode());
    EXPECT_EQ(w.Stocking_Index->text(), "80");
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Confirm selection");
    EXPECT_EQ(fakes.messages.shown[0].buttons, MessageButtons::YesNo);

    fakes.messages.answers = {MessageAnswer::Yes};
    w.Adv_Mode->trigger();
    EXPECT_TRUE(w.AdvancedMode());
    // A Yes resets the inputs, emptying stocking, and enables all seven steps plus Run and Append.
    EXPECT_EQ(w.Stocking_Index->text(), "");
    EXPECT_EQ(EnabledStepButtons(), Enabled(7, true));
    EXPECT_TRUE(w.Run->isEnabled());
    EXPECT_TRUE(w.Append_Btn->isEnabled());

    w.Step5_Btn_Click();
    EXPECT_EQ(w.Options->title(), "Step 5:");
    w.Stocking_Index->setText("500");
    // Stocking 500 would fail the 1% to 100% check, but advanced mode checks nothing. The two
    // messages so far are the two confirmations.
    EXPECT_EQ(EnabledStepButtons(), Enabled(7, true)) << "no checks in advanced mode";
    EXPECT_EQ(fakes.messages.shown.size(), 2u);

    w.Choose_Hwd->setValue(true);
    // In advanced mode, hardwood offers 5 classes, and choosing a species does not rebuild the
    // list.
    EXPECT_EQ(w.Lcap->count(), 5);
    w.lstSpecies->setListIndex(4);
    EXPECT_EQ(w.Lcap->count(), 5) << "the class list stays in advanced mode";

    // A plantation with a zero spacing collects a density of 0.
    w.Choose_Swd->setValue(true);
    w.Step1_Btn_Click();
    w.chkPlant->setValue(true);
    // A zero spacing makes GetStep2 collect a density of 0.
    w.spac1->setText("0");
    w.spac2->setText("8");
    w.GetStep2();
    EXPECT_EQ(w.Run_Definition.PlantDensity, 0);

    // Turning advanced mode off needs no confirmation and returns the step buttons to their start
    // state.
    w.Adv_Mode->trigger();
    EXPECT_FALSE(w.AdvancedMode());
    EXPECT_EQ(EnabledStepButtons(), Enabled({true, false, false, false, false, false, false}));
    EXPECT_EQ(fakes.messages.shown.size(), 2u) << "switching off asks nothing";
}

}  // namespace
}  // namespace kvr

namespace kvr {
namespace {

// Every caption a person reads in the window, with what of it cannot be seen: a control that
// reaches past its frame, or a text wider than its control.
std::vector<std::string> CutOffCaptions(QWidget& window) {
    // Each entry names a caption and how it is cut: too many lines, placed past its parent's
    // rectangle, or needing more width than it has.
    std::vector<std::string> cut;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // isVisibleTo is taken relative to the window, so controls in hidden step frames and
        // panels are skipped even when the window itself is not on screen.
        if (!control->isVisibleTo(&window)) continue;
        QString text;
        int room = 0;
        int needed = 0;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
            if (label->wordWrap()) {
                // The lines it breaks into fit its height, and its longest word its width.
                if (label->heightForWidth(label->width()) > label->contentsRect().height()) {
                    cut.push_back(text.toStdString() + " (too many lines)");
                }
                room = label->contentsRect().width();
                for (const QString& word : text.split(QRegularExpression("\\s+"))) {
                    needed = std::max(needed, label->fontMetrics().horizontalAdvance(word));
                }
            } else {
                room = label->contentsRect().width();
                // The size hint includes the label's margins, so subtracting width minus contents
                // width leaves what the text needs inside the contents. For example, a hint of 120
                // with width 110 and contents 100 needs 110 but has 100.
                needed = label->sizeHint().width() - label->width() + label->contentsRect().width();
            }
        } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
            text = radio->text();
            room = radio->width();
            // A radio button's size hint includes its indicator, so the whole hint is compared
            // with the whole width.
            needed = radio->sizeHint().width();
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            text = button->text();
            room = button->width();
            // For push buttons only the text is measured, without the '&' markers, against the
            // full button width.
            needed = button->fontMetrics().horizontalAdvance(QString(text).remove('&'));
        } else {
            continue;
        }
        if (text.isEmpty()) continue;
        const QWidget* frame = control->parentWidget();
        // A control is past its frame when its geometry, in parent coordinates, does not fit
        // inside the parent's rectangle.
        const bool inside = frame->rect().contains(control->geometry());
        if (!inside || needed > room) {
            cut.push_back(text.toStdString() + (inside ? "" : " (past its frame)") + " needs " +
                          std::to_string(needed) + " has " + std::to_string(room));
        }
    }
    return cut;
}

// What a person reads in the window stays whole at each step of a softwood plantation in
// imperial units and of a metric hardwood stand, in advanced mode and in the batch panel.
TEST_F(MainWindow, NoCaptionIsCutOffAtAnyStep) {
    QTemporaryDir dir;
    // The batch file lives in a temporary folder that is removed with the test. The sequence list
    // is given two stands.
    const QString batch = dir.filePath("stands.kvb");
    QFile file(batch);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("output default html\r\nsequences:\r\n"
               "Plot7\tS\tY\tN\tBF\t0\t18.5\t0\t2.4\t2.4\t60\t0\t15\t0\t0\t0.0\t0\t0\t2.4\t90\t\r\n"
               "\tH\tN\tN\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t55\t8\t0.0\t30\t25\t0\t100\t\r\n");
    file.close();
    // The states run in order, and each one builds on the window left by the one before it. The
    // caption check runs after each state.
    const std::pair<const char*, std::function<void()>> states[] = {
        {"start", [] {}},
        {"softwood step 1", [&] {
             w.choose_Imperial->setValue(true);
             w.Step1_Btn_Click();
         }},
        {"softwood step 2", [&] {
             w.Step2_Btn_Click();
             w.chkPlant->setValue(true);
             w.spac1->setText("10");
             w.spac2->setText("8");
         }},
        {"softwood step 3", [&] {
             w.Step3_Btn_Click();
             w.lstSpecies->setListIndex(5);
         }},
        {"softwood step 4", [&] {
             w.Step4_Btn_Click();
             w.choose_Site->setValue(true);
             w.Site->setText("50");
         }},
        {"softwood step 5", [&] {
             w.Step5_Btn_Click();
             w.Stocking_Index->setText("80");
         }},
        {"softwood step 6", [&] {
             w.Step6_Btn_Click();
             w.txtRotAge->setText("60");
         }},
        {"softwood step 7", [&] {
             w.Step7_Btn_Click();
             w.Age1->setText("30");
         }},
        {"hardwood step 1", [&] {
             // The hardwood states begin from a reset, so nothing from the softwood plantation
             // carries over.
             w.ResetRunDefinition();
             w.Choose_Hwd->setValue(true);
             w.Step1_Btn_Click();
         }},
        {"hardwood steps 2 to 7", [&] {
             w.Step2_Btn_Click();
             w.Step3_Btn_Click();
             w.lstSpecies->setListIndex(0);
             w.Step4_Btn_Click();
             w.Lcap->setListIndex(2);
             w.Step5_Btn_Click();
             w.Stocking_Index->setText("100");
             w.Step6_Btn_Click();
             w.txtRotAge->setText("60");
             w.Step7_Btn_Click();
             EXPECT_EQ(w.Options->title(), "Step 7:");
         }},
        {"advanced mode", [&] {
             fakes.messages.answers = {MessageAnswer::Yes};
             w.Adv_Mode->trigger();
             EXPECT_TRUE(w.AdvancedMode());
         }},
        {"batch panel", [&] {
             // Loading the batch file, picking sequence index 1 and clicking the plot number
             // button opens the batch panel.
             w.LoadBatchFile(batch);
             w.Batch->Batch_Seq->setListIndex(1);
             w.Batch->PlotNum_btn_Click();
             EXPECT_TRUE(w.Batch->isVisible());
         }},
    };
    for (const auto& [name, reach] : states) {
        reach();
        EXPECT_EQ(CutOffCaptions(w), std::vector<std::string>{}) << name;
    }
    // The batch panel is cancelled so the shared window leaves this test with the model panel
    // back.
    w.Batch->can_btn_Click();
}

}  // namespace
}  // namespace kvr
