/*
 * Tests the chart options input in two layers: ReadAxisScale alone, which turns the four text
 * boxes of one axis into an AxisScaleEntry or a problem naming the first wrong box, and then the
 * Chart_Opt dialog on real widgets, opened from a chart window showing the M.A.I. lines. Before
 * each dialog test the fixture resets the shared ChartOptions state and any loaded chart window,
 * so every test starts from the same scales (X 40, 0, 5, 0 and Y 5, 0, 5, 0). Tests edit the
 * boxes, go through Enter, Accept, Save, Cancel, Reload or activation, and then check both the
 * chart description and the boxes. Messages land in FakePlatform, whose shown list tells whether a
 * warning or "Settings Applied" appeared.
 */
#include "chart_options_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QTest>

#include "chart_options_window.h"
#include "chart_samples.h"
#include "chart_window.h"
#include "fake_services.h"

namespace kvr {
namespace {

// One table row; texts and entry both run Max, Min, Major Div, Minor Div. When refusedBox is set,
// entry is left empty and is not read.
struct ScaleCase {
    const char* what;
    AxisScaleTexts texts;
    // Expected: a problem naming this box, or (when null) the entry below.
    const char* refusedBox;
    AxisScaleEntry entry;
};

// The rows pin the rules: blanks around the number, a sign and an exponent are accepted. A comma,
// trailing text, an empty box, a value too big for a double or a bound of 1e16 refuses the box.
// Min must lie below Max, Major Div must be at least 1, and neither division count may exceed
// 32767. Fractional divisions round half to even, so 2.5 gives 2 and 3.5 gives 4.
TEST(ReadAxisScale, ReadsTheFourBoxesOrNamesTheFirstThatIsWrong) {
    const ScaleCase cases[] = {
        {"plain", {"6000", "0", "8", "0"}, nullptr, {6000, 0, 8, 0}},
        {"decimals, sign, exponent, blanks", {" 12.5 ", "-2.5", "5", "2"}, nullptr, {12.5, -2.5, 5, 2}},
        {"exponent", {"1E3", "+1.5e1", "4", "1"}, nullptr, {1000, 15, 4, 1}},
        {"divisions round to the even whole number", {"10", "0", "2.5", "3.5"}, nullptr, {10, 0, 2, 4}},
        {"the 16-bit limit itself", {"10", "0", "32767", "32767"}, nullptr, {10, 0, 32767, 32767}},
        {"text in Max", {"abc", "0", "5", "0"}, "\"Max:\"", {}},
        {"empty Min", {"10", "", "5", "0"}, "\"Min:\"", {}},
        {"a number followed by text", {"10", "1x", "5", "0"}, "\"Min:\"", {}},
        {"a comma as the point", {"10,5", "0", "5", "0"}, "\"Max:\"", {}},
        {"beyond a double", {"1e400", "0", "5", "0"}, "\"Max:\"", {}},
        {"beyond the bound limit", {"1e16", "0", "5", "0"}, "\"Max:\"", {}},
        {"minimum equal to maximum", {"10", "10", "5", "0"}, "\"Min:\"", {}},
        {"minimum above maximum", {"10", "20", "5", "0"}, "\"Min:\"", {}},
        {"no major division", {"10", "0", "0", "0"}, "\"Major Div:\"", {}},
        {"negative major divisions", {"10", "0", "-5", "0"}, "\"Major Div:\"", {}},
        {"major divisions beyond 16 bits", {"10", "0", "32768", "0"}, "\"Major Div:\"", {}},
        {"text as major divisions", {"10", "0", "five", "0"}, "\"Major Div:\"", {}},
        {"negative minor divisions", {"10", "0", "5", "-1"}, "\"Minor Div:\"", {}},
        {"minor divisions beyond 16 bits", {"10", "0", "5", "99999"}, "\"Minor Div:\"", {}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // "Y Axis" is the axis name put into the problem text, which is why the search below looks
        // for "The Y Axis box " followed by the quoted label.
        const AxisScaleReading reading = ReadAxisScale("Y Axis", c.texts);
        if (c.refusedBox) {
            EXPECT_FALSE(reading.entry);
            EXPECT_NE(reading.problem.find(std::string("The Y Axis box ") + c.refusedBox), std::string::npos)
                << reading.problem;
        } else {
            // A failing ASSERT here returns from the whole test, skipping later rows, rather than
            // dereferencing an empty entry.
            ASSERT_TRUE(reading.entry) << reading.problem;
            EXPECT_DOUBLE_EQ(reading.entry->maximum, c.entry.maximum);
            EXPECT_DOUBLE_EQ(reading.entry->minimum, c.entry.minimum);
            EXPECT_EQ(reading.entry->majorDivisions, c.entry.majorDivisions);
            EXPECT_EQ(reading.entry->minorDivisions, c.entry.minorDivisions);
        }
    }
}

// ---- The dialog on real widgets --------------------------------------------------------

// The options opened from a chart window that shows the M.A.I. lines.
class ChartOptionsTest : public ::testing::Test {
protected:
    // The order matters: ChartOptions and the old window are cleared first so that ChartWindow()
    // builds a fresh window. Axis_Click then opens the options from that window, loading its
    // scales.
    void SetUp() override {
        ChartOptions() = {};
        delete LoadedChartWindow();
        window = &ChartWindow();
        window->Description() = test::MaiLines();
        window->ShowChart();
        window->Axis_Click();
        ASSERT_TRUE(options().isVisible());
    }
    // The window is deleted so the next test's ChartWindow() makes a new one. The options window
    // is shared and outlives the test, so it is only hidden.
    void TearDown() override {
        delete LoadedChartWindow();
        options().hide();
    }
    Chart_Opt& options() { return ChartOptionsWindow(); }
    const ChartDescription& chart() const { return window->Description(); }
    // Texts keeps the order of the boxes given, so XTexts and YTexts compare as Max, Min, Major
    // Div, Minor Div.
    static QStringList Texts(std::initializer_list<TextBox*> boxes) {
        QStringList texts;
        for (TextBox* box : boxes) texts << box->text();
        return texts;
    }
    QStringList XTexts() { return Texts({options().XMax, options().XMin, options().XDMaj, options().XDMin}); }
    QStringList YTexts() { return Texts({options().YMax, options().YMin, options().YDMaj, options().YDMin}); }

    FakePlatform fakes;
    Chart_Frm* window = nullptr;
};

// "Auto Set X" and "Auto Set Y" show whether each axis scales itself now.
TEST_F(ChartOptionsTest, ReloadShowsTheChartsScalesGridLegendAndAutomaticAxes) {
    Chart_Opt& o = options();
    EXPECT_EQ(o.windowTitle(), "Chart Options");
    EXPECT_EQ(XTexts(), QStringList({"40", "0", "5", "0"}));
    EXPECT_EQ(YTexts(), QStringList({"5", "0", "5", "0"}));
    EXPECT_TRUE(o.Grid->value());
    EXPECT_TRUE(o.Legend->value());
    EXPECT_TRUE(o.AutoX->value());
    EXPECT_FALSE(o.AutoY->value());
    EXPECT_TRUE(o.XMax->isEnabled());
    // Max is the hidden label that SetMax drives; it never shows on the dialog.
    EXPECT_FALSE(o.Max->isVisible());

    // Bars: the X boxes keep the X scale but cannot be edited.
    window->Description() = test::MaiBars();
    // Y automatic, no X grid and legend off are each set here so that Reload must show the change
    // in AutoY, Grid and Legend.
    window->Description().yAxis.scale.automatic = true;
    window->Description().xAxis.majorGrid = GridPen::None;
    EnableLegend(window->Description(), false);
    o.Reload_Click();
    EXPECT_EQ(XTexts(), QStringList({"40", "0", "5", "0"}));
    // In bar mode every X control is disabled, AutoX included, while the X texts still show the
    // scale.
    for (QWidget* x : std::initializer_list<QWidget*>{o.XMax, o.XMin, o.XDMaj, o.XDMin, o.AutoX}) {
        EXPECT_FALSE(x->isEnabled()) << x->objectName().toStdString();
    }
    EXPECT_TRUE(o.AutoY->value());
    EXPECT_FALSE(o.Grid->value());
    EXPECT_FALSE(o.Legend->value());
}

TEST_F(ChartOptionsTest, EnterInAnyBoxAppliesAllEightAndTheDialogStaysOpen) {
    Chart_Opt& o = options();
    o.AutoX->setValue(false);
    o.XMax->setText("60");
    o.XDMin->setText("2");
    o.YMax->setText("12.5");
    o.YDMaj->setText("4");
    o.YMin->setFocus();
    // Return in YMin applies all eight boxes, including X boxes edited elsewhere, then reloads
    // them while the dialog stays open.
    QTest::keyClick(o.YMin, Qt::Key_Return);

    const ValueScale& x = chart().xAxis.scale;
    const ValueScale& y = chart().yAxis.scale;
    EXPECT_FALSE(x.automatic);
    EXPECT_EQ(x.maximum, 60);
    EXPECT_EQ(x.minorDivisions, 2);
    EXPECT_EQ(y.maximum, 12.5);
    EXPECT_EQ(y.minimum, 0);
    EXPECT_EQ(y.majorDivisions, 4);
    EXPECT_TRUE(o.isVisible());
    EXPECT_EQ(YTexts(), QStringList({"12.5", "0", "4", "0"}));
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// Also when "Auto Set X" was accepted for the lines before: bars have no X values to follow.
TEST_F(ChartOptionsTest, AcceptInBarModeWritesTheDisabledXBoxesBackUnchanged) {
    // Both values of autoX are run. Accept in bar mode writes the disabled X boxes back unchanged
    // and keeps the loaded automatic flag in ChartOptions and in the chart.
    for (const bool autoX : {false, true}) {
        SCOPED_TRACE(autoX ? "Auto Set X" : "fixed X");
        window->Description() = test::MaiBars();
        window->Description().xAxis.scale.automatic = autoX;
        options().Reload_Click();
        options().YMax->setText("4");
        options().AcceptLabel->onClick();
        EXPECT_EQ(chart().xAxis.scale.maximum, 40);
        EXPECT_EQ(chart().xAxis.scale.minimum, 0);
        EXPECT_EQ(chart().xAxis.scale.majorDivisions, 5);
        EXPECT_EQ(chart().yAxis.scale.maximum, 4);
        EXPECT_EQ(XTexts(), QStringList({"40", "0", "5", "0"}));
        EXPECT_EQ(ChartOptions().autoScaleX, autoX);
        EXPECT_EQ(chart().xAxis.scale.automatic, autoX);
    }
}

TEST_F(ChartOptionsTest, GridLegendAndAutomaticScalesFollowTheCheckBoxes) {
    Chart_Opt& o = options();
    o.Grid->setValue(false);
    o.Legend->setValue(false);
    o.AutoY->setValue(true);
    o.Accept_Click();
    EXPECT_EQ(chart().xAxis.majorGrid, GridPen::None);
    EXPECT_EQ(chart().yAxis.majorGrid, GridPen::None);
    EXPECT_FALSE(chart().legend.visible);
    EXPECT_TRUE(ChartOptions().autoScaleY);
    EXPECT_TRUE(chart().yAxis.scale.automatic);
    // AutoY makes the chart rescale from its data: the largest value 3.3 gives a maximum of 3.5
    // with 7 major divisions, that is, steps of 0.5.
    EXPECT_EQ(o.YMax->text(), "3.5") << "a round end above the data's largest value, 3.3";
    EXPECT_EQ(o.YDMaj->text(), "7");
    EXPECT_TRUE(o.AutoY->value());
    EXPECT_FALSE(o.Grid->value());

    o.Grid->setValue(true);
    o.Legend->setValue(true);
    o.Accept_Click();
    // Turning Grid on sets a dotted major grid on both axes and no minor grid, and the legend
    // comes back at font size 8.
    EXPECT_EQ(chart().xAxis.majorGrid, GridPen::Dotted);
    EXPECT_EQ(chart().yAxis.majorGrid, GridPen::Dotted);
    EXPECT_EQ(chart().yAxis.minorGrid, GridPen::None);
    EXPECT_TRUE(chart().legend.visible);
    EXPECT_EQ(chart().legend.fontSize, 8);
}

// A box that does not hold what it must: a message naming it, and nothing at all applied
// (not even the boxes before it or the check boxes).
TEST_F(ChartOptionsTest, ARefusedBoxIsNamedAndNothingIsApplied) {
    // A pointer to a Chart_Opt member lets each row name which box gets the bad text.
    struct Case {
        TextBox* Chart_Opt::*box;
        const char* text;
        const char* named;
    };
    // "7" is refused as Y Min only because the loaded Y Max is 5, and "40000" is over the 32767
    // limit for divisions.
    const Case cases[] = {
        {&Chart_Opt::XMax, "sixty", "The X Axis box \"Max:\""},
        {&Chart_Opt::YMin, "7", "The Y Axis box \"Min:\""},
        {&Chart_Opt::YDMaj, "0", "The Y Axis box \"Major Div:\""},
        {&Chart_Opt::XDMin, "-1", "The X Axis box \"Minor Div:\""},
        {&Chart_Opt::YDMin, "40000", "The Y Axis box \"Minor Div:\""},
    };
    Chart_Opt& o = options();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Reload restores the boxes from the chart before each row, and clearing the messages lets
        // the test count exactly one.
        o.Reload_Click();
        fakes.messages.shown.clear();
        // These valid edits come before the bad box. The chart afterwards still holds X max 40,
        // dotted grid and autoScaleY false, which shows that a refusal applies nothing at all.
        o.XMax->setText("70");
        o.Grid->setValue(false);
        o.AutoY->setValue(true);
        (o.*c.box)->setText(c.text);
        // Save validates first; on a refusal it shows only the Input Error and no "Settings
        // Applied".
        o.Save_Mnu_Click();
        ASSERT_EQ(fakes.messages.shown.size(), 1u) << "no \"Settings Applied\"";
        EXPECT_TRUE(fakes.messages.shown[0].text.startsWith(c.named)) << fakes.messages.shown[0].text.toStdString();
        EXPECT_EQ(fakes.messages.shown[0].title, "Input Error");
        EXPECT_EQ(chart().xAxis.scale.maximum, 40);
        EXPECT_EQ(chart().xAxis.majorGrid, GridPen::Dotted);
        EXPECT_FALSE(ChartOptions().autoScaleY);
        EXPECT_EQ((o.*c.box)->text(), c.text) << "the text stays to be mended";
        EXPECT_TRUE(o.isVisible());
    }
}

// Coming back to the dialog shows what the chart holds now (it may have changed meanwhile).
TEST_F(ChartOptionsTest, ActivationReloadsFromTheChart) {
    Chart_Opt& o = options();
    o.YMax->setText("99");
    window->Description().yAxis.scale.maximum = 8;
    // Sending WindowActivate directly makes the dialog reload from the chart, so the unapplied
    // "99" gives way to the chart's new 8.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&o, &activate);
    EXPECT_EQ(o.YMax->text(), "8");
}

TEST_F(ChartOptionsTest, CancelForgetsTheEditsAndHides) {
    Chart_Opt& o = options();
    o.YMax->setText("99");
    // Cancel reloads from the chart before hiding, so the box shows 5 again and the chart keeps 5.
    o.CancelLabel->onClick();
    EXPECT_EQ(o.YMax->text(), "5");
    EXPECT_EQ(chart().yAxis.scale.maximum, 5);
    EXPECT_FALSE(o.isVisible());
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(ChartOptionsTest, SaveAppliesThenSaysSoAndHides) {
    Chart_Opt& o = options();
    o.YDMaj->setText("10");
    o.Save_Mnu->trigger();
    EXPECT_EQ(chart().yAxis.scale.majorDivisions, 10);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, "Settings Applied");
    EXPECT_FALSE(o.isVisible());
}

// SetMax with a number fixes the Y maximum and turns automatic scaling off. An empty string turns
// it back on, and the data rescale yields 3.5 again.
TEST_F(ChartOptionsTest, TheHiddenMaxLabelForcesOrReleasesTheYMaximum) {
    Chart_Opt& o = options();
    window->Description().yAxis.scale.automatic = true;
    o.SetMax("6000");
    EXPECT_FALSE(chart().yAxis.scale.automatic);
    EXPECT_EQ(chart().yAxis.scale.maximum, 6000);
    EXPECT_EQ(o.Max->text(), "6000");
    o.SetMax("");
    EXPECT_TRUE(chart().yAxis.scale.automatic);
    EXPECT_EQ(chart().yAxis.scale.maximum, 3.5);
}

TEST_F(ChartOptionsTest, ResizingKeepsTheControlsInProportion) {
    Chart_Opt& o = options();
    const QRect before = o.YFrame->geometry();
    o.resize(o.width() * 2, o.height());
    // processEvents lets the resize event run before the frame is measured. The 2-pixel tolerance
    // allows for rounding when the controls are scaled.
    QApplication::processEvents();
    EXPECT_NEAR(o.YFrame->x(), before.x() * 2, 2);
    EXPECT_NEAR(o.YFrame->width(), before.width() * 2, 2);
}

}  // namespace
}  // namespace kvr
