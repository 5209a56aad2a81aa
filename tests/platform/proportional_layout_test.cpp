// Proportional window layout: controls keep their share of the window's interior, with the
// percentages truncated, parked controls kept parked, control arrays told apart, nested
// re-layouts ignored, and low windows and empty interiors left alone.
#include "controls.h"
#include "proportional_layout.h"
#include "twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kvr {
namespace {

// A window of 600 x 400 pixels (9000 x 6000 twips) with one control at left 101, width 200.
struct Form {
    // The control's left of 101 pixels is 1515 twips at 15 twips per pixel; the default name
    // "Form" is what the window's layout record is expected to carry as its Name.
    explicit Form(const char* name = "Form") {
        window.setObjectName(name);
        window.resize(600, 400);
        control = new QLabel("x", &window);
        control->setObjectName("Control");
        control->setGeometry(101, 40, 200, 20);
    }
    QWidget window;
    // Owned by `window` through its parent, so it is never deleted by hand.
    QLabel* control;
};

// Shares are taken in twips and truncated: at 900 pixels, 1515 × 150 / 100 = 2272 twips, which
// converts back to 151 pixels; at 300, 1515 × 50 / 100 = 757 twips, or 50 pixels.
TEST(ProportionalLayoutTest, ControlsKeepTheirShareWithTruncatedPercentages) {
    struct Case {
        int newWidth;
        int left;
        int width;
    } cases[] = {
        {900, 151, 300},  // 150 %
        {300, 50, 100},   // 50 %
        {605, 101, 200},  // 100.8 % truncates to 100 %: nothing moves
    };
    // A fresh layout and form for each case, so every case registers at 600 × 400.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newWidth);
        ProportionalLayout layout;
        Form form;
        layout.ResizeForm(&form.window);  // registers at the first size
        form.window.resize(c.newWidth, 400);
        layout.ResizeForm(&form.window);
        EXPECT_EQ(form.control->x(), c.left);
        EXPECT_EQ(form.control->width(), c.width);
        EXPECT_EQ(form.control->y(), 40);
        EXPECT_EQ(form.control->height(), 20);
    }
}

// A second ResizeForm on the same window lays it out again without adding a second record.
TEST(ProportionalLayoutTest, RegistersTheWindowAndItsControlsOnce) {
    ProportionalLayout layout;
    Form form;
    form.window.move(40, 50);
    form.window.show();
    const QRect outer = form.window.frameGeometry();
    layout.ResizeForm(&form.window);
    form.window.resize(900, 800);
    layout.ResizeForm(&form.window);
    ASSERT_EQ(layout.formRecords().size(), 1u);
    EXPECT_EQ(layout.formRecords()[0].Name, "Form");
    // 600 × 400 pixels of interior are 9000 × 6000 twips.
    EXPECT_EQ(layout.formRecords()[0].ScaleWidth, 9000);
    EXPECT_EQ(layout.formRecords()[0].ScaleHeight, 6000);
    // The window's own place and size are its outer ones, frame included.
    EXPECT_EQ(layout.formRecords()[0].Top, PixelsToTwips(outer.y()));
    EXPECT_EQ(layout.formRecords()[0].Left, PixelsToTwips(outer.x()));
    EXPECT_EQ(layout.formRecords()[0].Height, PixelsToTwips(outer.height()));
    EXPECT_EQ(layout.formRecords()[0].Width, PixelsToTwips(outer.width()));
    EXPECT_EQ(layout.formRecords()[0].ParentName, "");
    EXPECT_EQ(layout.formRecords()[0].Index, 0);
    ASSERT_EQ(layout.controlRecords().size(), 1u);
    const LayoutRecord& record = layout.controlRecords()[0];
    EXPECT_EQ(record.ParentName, "Form");
    // 101 and 40 pixels, registered as 1515 and 600 twips; at a height of 800, twice the
    // registered 400, the control's top and height double to 80 and 40.
    EXPECT_EQ(record.Left, 1515);
    EXPECT_EQ(record.Top, 600);
    EXPECT_EQ(form.control->y(), 80);
    EXPECT_EQ(form.control->height(), 40);
}

// A control moved left by kParkingOffset twips is parked; its record holds where it would stand
// without the offset.
TEST(ProportionalLayoutTest, ParkedControlStaysParkedUntilMovedBackIntoView) {
    ProportionalLayout layout;
    Form form;
    form.control->move(101 - kParkingOffset / kTwipsPerPixel, 40);
    layout.ResizeForm(&form.window);
    EXPECT_EQ(layout.controlRecords()[0].Left, 1515);  // its unparked place
    form.window.resize(900, 400);
    layout.ResizeForm(&form.window);
    EXPECT_LT(form.control->x() + form.control->width(), 0);
    // Laid out at 150 %, the parked control keeps the offset: 2272 twips of share minus
    // kParkingOffset, still wholly left of the window.
    EXPECT_EQ(form.control->x(), TwipsToPixels(2272 - kParkingOffset));
    form.control->move(0, 40);  // the program shows it again
    // Once back in view it takes its share again: 151 pixels left, 300 wide.
    layout.ResizeForm(&form.window);
    EXPECT_EQ(form.control->x(), 151);
    EXPECT_EQ(form.control->width(), 300);
}

// Both check boxes share the name "cbDBH"; only their control index tells the two records apart.
TEST(ProportionalLayoutTest, ElementsOfAControlArrayAreToldApart) {
    ProportionalLayout layout;
    QWidget window;
    window.setObjectName("Chart_Custom");
    window.resize(600, 400);
    CheckBox first("TDBH", &window);
    CheckBox second("MDBH", &window);
    for (CheckBox* box : {&first, &second}) box->setObjectName("cbDBH");
    SetControlIndex(&first, 0);
    SetControlIndex(&second, 1);
    first.setGeometry(20, 20, 100, 20);
    second.setGeometry(200, 20, 100, 20);
    layout.ResizeForm(&window);
    window.resize(1200, 400);
    layout.ResizeForm(&window);
    // Twice the width, so 20 becomes 40 and 200 becomes 400.
    EXPECT_EQ(first.x(), 40);
    EXPECT_EQ(second.x(), 400);
    ASSERT_EQ(layout.controlRecords().size(), 2u);
    EXPECT_EQ(layout.controlRecords()[0].Index, 0);
    EXPECT_EQ(layout.controlRecords()[1].Index, 1);
    EXPECT_EQ(layout.controlRecords()[1].ScaleWidth, 0);
}

// Neither label has an object name, yet each keeps its own place.
TEST(ProportionalLayoutTest, UnnamedControlsAreToldApart) {
    ProportionalLayout layout;
    QWidget window;
    window.setObjectName("Output");
    window.resize(600, 400);
    QLabel first("a", &window);
    QLabel second("b", &window);
    first.setGeometry(20, 20, 100, 20);
    second.setGeometry(200, 20, 100, 20);
    layout.ResizeForm(&window);
    window.resize(1200, 400);
    layout.ResizeForm(&window);
    EXPECT_EQ(first.x(), 40);
    EXPECT_EQ(second.x(), 400);
}

// In a main window the scale is the central widget's size, not the window's; the menu bar is not a
// control, and the list box's own inner widgets get no records, leaving two.
TEST(ProportionalLayoutTest, ControlsInsideFramesButNotThePartsOfAControl) {
    ProportionalLayout layout;
    QMainWindow window;
    window.setObjectName("KvrnSwd");
    window.menuBar()->addMenu("&File");
    auto* interior = new QWidget;
    window.setCentralWidget(interior);
    auto* frame = new QGroupBox("Steps", interior);
    frame->setObjectName("Steps");
    frame->setGeometry(10, 10, 300, 200);
    auto* list = new ListBox(frame);
    list->setObjectName("lstSpecies");
    list->setGeometry(10, 20, 100, 100);
    window.show();
    window.resize(600, 400);
    layout.ResizeForm(&window);
    ASSERT_EQ(layout.controlRecords().size(), 2u);
    EXPECT_EQ(layout.controlRecords()[0].Name, "Steps");
    EXPECT_EQ(layout.controlRecords()[1].Name, "lstSpecies");
    EXPECT_EQ(layout.formRecords()[0].ScaleWidth, PixelsToTwips(interior->width()));
    EXPECT_EQ(layout.formRecords()[0].ScaleHeight, PixelsToTwips(interior->height()));
    const int registeredHeight = interior->height();
    // Adding the registered interior height to the window doubles the interior's height as well as
    // its width, so every geometry doubles, the list's relative to its frame.
    window.resize(1200, window.height() + registeredHeight);
    layout.ResizeForm(&window);
    EXPECT_EQ(frame->geometry(), QRect(20, 20, 600, 400));
    EXPECT_EQ(list->geometry(), QRect(20, 40, 200, 200));
}

// A control that calls `onMove` whenever it is moved.
class Probe : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onMove;

protected:
    // The base handler runs first, so the probe stands at its new place when the hook runs.
    void moveEvent(QMoveEvent* event) override {
        QLabel::moveEvent(event);
        if (onMove) onMove();
    }
};

// The probe's move happens inside the outer ResizeForm, where `resizing()` is true and a nested
// call must do nothing.
TEST(ProportionalLayoutTest, AResizeDuringARelayoutIsIgnored) {
    ProportionalLayout layout;
    QWidget window;
    window.setObjectName("Form");
    window.resize(600, 400);
    auto* probe = new Probe("p", &window);
    probe->setObjectName("Probe");
    probe->setGeometry(100, 100, 50, 20);
    QWidget other;
    other.setObjectName("Other");
    other.resize(300, 300);
    QLabel otherControl("o", &other);  // a window is registered by laying out its controls
    window.show();
    layout.ResizeForm(&window);
    bool resizingSeen = false;
    probe->onMove = [&] {
        resizingSeen = layout.resizing();
        layout.ResizeForm(&other);  // would register "Other" if it ran
    };
    window.resize(1200, 400);
    layout.ResizeForm(&window);
    EXPECT_EQ(probe->x(), 200);
    EXPECT_TRUE(resizingSeen);
    // "Other" was never registered by the nested call; once the hook is cleared it registers as
    // the second window, index 1.
    EXPECT_EQ(layout.FindForm(&other), -1);
    EXPECT_FALSE(layout.resizing());
    probe->onMove = nullptr;
    layout.ResizeForm(&other);
    EXPECT_EQ(layout.FindForm(&other), 1);
}

// The probe's move deletes `doomed` partway through the pass; the controls left must still be laid
// out, as `last` shows by going from 10 to 20.
TEST(ProportionalLayoutTest, AControlDeletedDuringARelayoutIsSkipped) {
    ProportionalLayout layout;
    QWidget window;
    window.setObjectName("Form");
    window.resize(600, 400);
    auto* probe = new Probe("p", &window);
    probe->setObjectName("Probe");
    probe->setGeometry(100, 100, 50, 20);
    auto* doomed = new QLabel("d", &window);
    doomed->setObjectName("Doomed");
    auto* last = new QLabel("l", &window);
    last->setObjectName("Last");
    last->setGeometry(10, 10, 50, 20);
    window.show();
    layout.ResizeForm(&window);
    probe->onMove = [&] { delete doomed; };
    window.resize(1200, 400);
    layout.ResizeForm(&window);
    EXPECT_EQ(probe->x(), 200);
    EXPECT_EQ(last->x(), 20);
}

// At 200 % a drop-down list scales its place and width but keeps its 22-pixel height, while the
// label's height doubles from 20 to 40.
TEST(ProportionalLayoutTest, ADropDownListKeepsItsHeight) {
    ProportionalLayout layout;
    Form form;
    auto* list = new ComboBox(&form.window);
    list->setObjectName("cboAxis");
    list->setGeometry(20, 100, 120, 22);
    layout.ResizeForm(&form.window);
    form.window.resize(1200, 800);
    layout.ResizeForm(&form.window);
    EXPECT_EQ(list->geometry(), QRect(40, 200, 240, 22));
    EXPECT_EQ(form.control->height(), 40);
}

// A top of kNoLayoutTop twips keeps the window from being registered or laid out; a top one pixel
// higher registers it.
TEST(ProportionalLayoutTest, AWindowWhoseTopIsAt30000TwipsIsNotLaidOut) {
    ProportionalLayout layout;
    Form form;
    form.window.move(0, kNoLayoutTop / kTwipsPerPixel);
    layout.ResizeForm(&form.window);
    form.window.resize(900, 400);
    layout.ResizeForm(&form.window);
    EXPECT_EQ(form.control->x(), 101);
    EXPECT_TRUE(layout.formRecords().empty());
    form.window.move(0, kNoLayoutTop / kTwipsPerPixel - 1);
    layout.ResizeForm(&form.window);
    EXPECT_EQ(layout.formRecords().size(), 1u);
}

// Registered with a 0 × 0 interior, the window has no size to take shares of, and its control
// stays at its first geometry after growing.
TEST(ProportionalLayoutTest, AWindowRegisteredWithoutInteriorKeepsItsControls) {
    ProportionalLayout layout;
    Form form;
    form.window.resize(0, 0);
    layout.ResizeForm(&form.window);
    form.window.resize(900, 600);
    layout.ResizeForm(&form.window);
    EXPECT_EQ(form.control->geometry(), QRect(101, 40, 200, 20));
}

// Only controls present at registration have records; the late label is left alone while the
// registered one doubles from 101 to 202.
TEST(ProportionalLayoutTest, AControlAddedAfterRegistrationStaysWhereItIs) {
    ProportionalLayout layout;
    Form form;
    layout.ResizeForm(&form.window);
    auto* late = new QLabel("late", &form.window);
    late->setObjectName("Late");
    late->setGeometry(10, 10, 50, 20);
    form.window.resize(1200, 400);
    layout.ResizeForm(&form.window);
    EXPECT_EQ(late->geometry(), QRect(10, 10, 50, 20));
    EXPECT_EQ(form.control->x(), 202);
}

TEST(ProportionalLayoutTest, KeepProportionalFollowsTheWindowsSize) {
    // The program's own layout: the window's name must be its own in this test program.
    QWidget window;
    window.setObjectName("KeepProportionalWindow");
    window.resize(600, 400);
    auto* control = new QLabel("x", &window);
    control->setObjectName("Control");
    control->setGeometry(101, 40, 200, 20);
    // KeepProportional lays the window out on its own resizes: no ResizeForm call is made, yet the
    // control moves to its 150 % share of 151 pixels.
    KeepProportional(&window);
    window.show();
    window.resize(900, 400);
    EXPECT_EQ(control->x(), 151);
}

// Twips divide by 15 and round to the nearest pixel, negatives alike: 7 / 15 is under half and
// gives 0, 8 / 15 is over and gives 1, −8 gives −1.
TEST(TwipsTest, ConvertsAt15TwipsPerPixel) {
    struct Case {
        int twips;
        int pixels;
    } cases[] = {{0, 0}, {15, 1}, {1515, 101}, {7, 0}, {8, 1}, {-1515, -101}, {-8, -1}, {8655, 577}};
    for (const Case& c : cases) EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(PixelsToTwips(577), 8655);
    QWidget window;
    QLabel label(&window);
    // 120, 240, 1215 and 285 twips divide by 15 into 8, 16, 81 and 19 pixels.
    PlaceInTwips(&label, 120, 240, 1215, 285);
    EXPECT_EQ(label.geometry(), QRect(8, 16, 81, 19));
    // 8655 and 7335 twips are 577 and 489 pixels.
    SetInteriorSizeInTwips(&window, 8655, 7335);
    EXPECT_EQ(window.size(), QSize(577, 489));
}

}  // namespace
}  // namespace kvr
