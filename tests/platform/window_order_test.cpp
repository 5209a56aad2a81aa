// Z-order changes keep a window's place and size.
#include "window_order.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace kvr {
namespace {

TEST(WindowOrderTest, TopmostAndBackKeepPlaceSizeAndVisibility) {
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    window.show();
    const QRect place = window.geometry();
    MakeTopmost(&window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.geometry(), place);
    EXPECT_TRUE(window.isVisible());
    MakeNotTopmost(&window);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.geometry(), place);
    EXPECT_TRUE(window.isVisible());
}

// Counts the times a window is hidden.
class HideCounter : public QObject {
public:
    int hides = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) ++hides;
        return false;
    }
};

// A shown window changes its order in place: it is not hidden and shown again, which would
// give the window manager a new window to place and frame (and, on a busy desktop, leave it a
// frame's width off where it stood).
TEST(WindowOrderTest, AShownWindowChangesItsOrderWithoutBeingHiddenOrMadeAnew) {
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    window.show();
    const WId id = window.winId();
    HideCounter counter;
    window.installEventFilter(&counter);
    MakeTopmost(&window);
    MakeNotTopmost(&window);
    MakeTopmost(&window);
    EXPECT_EQ(counter.hides, 0);
    EXPECT_EQ(window.winId(), id);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    window.hide();
    MakeNotTopmost(&window);
    window.show();
    EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(WindowOrderTest, BringToTopShowsWithoutMovingOrResizing) {
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    const QRect place = window.geometry();
    MakeTopmost(&window);
    EXPECT_FALSE(window.isVisible());  // a hidden window stays hidden until shown
    BringToTop(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), place);
}

bool Topmost(const QWidget& window) { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// While a topmost window is shown, a window brought to the top (or a dialog about to open)
// stands above it as a topmost window too; once no topmost window is shown it is ordinary
// again. A window topmost on its own account stays topmost.
TEST(WindowOrderTest, AWindowBroughtUpWhileATopmostOneIsShownStandsAboveIt) {
    QWidget chart, dialog, options;
    MakeTopmost(&chart);
    MakeTopmost(&options);
    EXPECT_EQ(ShownTopmostWindow(), nullptr) << "hidden windows do not count";

    BringToTop(&dialog);
    EXPECT_FALSE(Topmost(dialog)) << "nothing topmost shown";
    dialog.hide();

    chart.show();
    EXPECT_EQ(ShownTopmostWindow(), &chart);
    EXPECT_EQ(ShownTopmostWindow(&chart), nullptr);
    BringToTop(&dialog);
    EXPECT_TRUE(Topmost(dialog));
    EXPECT_TRUE(dialog.isVisible());

    // A message box made while the chart shows.
    QWidget message(&dialog, Qt::Dialog);
    KeepAboveTopmost(&message);
    EXPECT_TRUE(Topmost(message));

    chart.hide();
    dialog.hide();
    BringToTop(&dialog);
    EXPECT_FALSE(Topmost(dialog)) << "made topmost only to stand above the chart";

    dialog.hide();
    BringToTop(&options);
    KeepAboveTopmost(&options);
    EXPECT_TRUE(Topmost(options)) << "topmost on its own account";
}

// A window raised above a topmost one (the definitions window, the custom dialog, above the
// chart) is ordinary again as soon as no window topmost on its own account shows any more,
// however that one went: hidden (the chart's Close), closed (its close box) or destroyed; not
// before, while another one (the chart options) still shows.
TEST(WindowOrderTest, WindowsRaisedAboveATopmostOneAreOrdinaryAgainOnceNoneShows) {
    const std::pair<const char*, std::function<void(QWidget*)>> ends[] = {
        {"hidden", [](QWidget* chart) { chart->hide(); }},
        {"closed", [](QWidget* chart) { chart->close(); }},
        {"destroyed", [](QWidget* chart) { delete chart; }},
    };
    for (const auto& [how, end] : ends) {
        SCOPED_TRACE(how);
        auto* chart = new QWidget;
        QWidget options, definitions, custom, main;
        main.show();
        MakeTopmost(chart);
        chart->show();
        BringToTop(&definitions);
        BringToTop(&custom);
        MakeTopmost(&options);
        options.show();
        ASSERT_TRUE(Topmost(definitions));
        ASSERT_TRUE(Topmost(custom));

        end(chart);
        QApplication::processEvents();
        EXPECT_TRUE(Topmost(definitions)) << "the chart options still show";
        options.hide();
        QApplication::processEvents();
        EXPECT_FALSE(Topmost(definitions));
        EXPECT_FALSE(Topmost(custom));
        EXPECT_TRUE(definitions.isVisible()) << "nothing is hidden";
        ASSERT_NE(definitions.windowHandle(), nullptr);
        EXPECT_FALSE(definitions.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(Topmost(options)) << "topmost on its own account";
        EXPECT_FALSE(Topmost(main));
        if (std::string(how) != "destroyed") delete chart;
    }
}

// A dialog's frame: a title and a close box, no minimise or maximise button, whether it is
// shown yet or not, topmost or not.
TEST(WindowOrderTest, ADialogFrameHasNoMinimiseOrMaximiseButton) {
    QWidget hidden;
    QWidget shown;
    shown.show();
    MakeTopmost(&shown);
    for (QWidget* window : {&hidden, &shown}) {
        const bool topmost = Topmost(*window);
        SetDialogFrame(window);
        window->show();
        const Qt::WindowFlags flags = window->windowHandle()->flags();
        EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_EQ(Topmost(*window), topmost);
    }
}

// A message belongs to the window whose button asked for it, topmost windows shown or not
// (it is made topmost itself to stand above them); one asked for by no window belongs to the
// topmost window while one shows.
TEST(WindowOrderTest, AMessageBelongsToTheWindowThatAskedForIt) {
    QWidget results, chart;
    QWidget* grid = new QWidget(&results);
    results.show();
    EXPECT_EQ(OwnerAboveTopmost(grid), grid);
    EXPECT_EQ(OwnerAboveTopmost(nullptr), nullptr);
    MakeTopmost(&chart);
    chart.show();
    EXPECT_EQ(OwnerAboveTopmost(grid), grid);
    EXPECT_EQ(OwnerAboveTopmost(nullptr), &chart);
    QWidget* button = new QWidget(&chart);
    EXPECT_EQ(OwnerAboveTopmost(button), button);
    QWidget message(grid, Qt::Dialog);
    KeepAboveTopmost(&message);
    StandAboveTopmost(&message);
    EXPECT_TRUE(Topmost(message)) << "above the chart";
    EXPECT_EQ(message.parentWidget(), grid) << "still the results window's";
    ASSERT_NE(message.windowHandle(), nullptr);
    EXPECT_EQ(message.windowHandle()->transientParent(), chart.windowHandle()) << "kept with the chart";
    QWidget chartMessage(button, Qt::Dialog);
    StandAboveTopmost(&chartMessage);
    EXPECT_EQ(chartMessage.windowHandle(), nullptr) << "a topmost window's own message is left as it is";
    chart.hide();
    EXPECT_EQ(OwnerAboveTopmost(grid), grid);
}

}  // namespace
}  // namespace kvr
