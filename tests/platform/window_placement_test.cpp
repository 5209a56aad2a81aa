// Where windows first stand: beside another window without covering it, and placed once more
// when the window manager has framed a shown window.
#include "window_placement.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kvr {
namespace {

TEST(WindowPlacementTest, BesideTheAnchorWhereTheScreenHasRoomElseCentred) {
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        const char* what;
        QRect anchor;
        QSize outer;
        QPoint expected;
    };
    const Case cases[] = {
        {"right of it", {100, 100, 600, 500}, {500, 400}, {700, 100}},
        {"right edge exactly", {100, 100, 680, 500}, {500, 400}, {780, 100}},
        {"left of it", {600, 200, 600, 500}, {500, 400}, {100, 200}},
        {"left edge exactly", {500, 200, 600, 500}, {500, 400}, {0, 200}},
        {"kept on the screen below", {100, 800, 600, 200}, {500, 400}, {700, 624}},
        {"room on neither side: centred", {300, 100, 600, 500}, {500, 400}, {390, 312}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceBeside(c.anchor, c.outer, screen), c.expected) << c.what;
        const QRect placed(PlaceBeside(c.anchor, c.outer, screen), c.outer);
        EXPECT_TRUE(screen.contains(placed)) << c.what;
    }
    // An available area that does not start at 0 (a panel on the left).
    EXPECT_EQ(PlaceBeside({700, 0, 500, 500}, {400, 300}, {60, 0, 1220, 1024}), QPoint(300, 0));
}

// Low: across as beside, standing on the bottom of the available area (above a panel there),
// and at its top when the window is taller than the area.
TEST(WindowPlacementTest, LowBesideTheAnchorOnTheBottomOfTheScreen) {
    const QRect screen(0, 0, 1280, 1024);
    EXPECT_EQ(PlaceBesideLow({100, 100, 600, 500}, {500, 400}, screen), QPoint(700, 624));
    EXPECT_EQ(PlaceBesideLow({300, 100, 600, 500}, {500, 400}, screen), QPoint(390, 624));
    EXPECT_EQ(PlaceBesideLow({300, 100, 600, 500}, {500, 400}, {0, 0, 1280, 990}), QPoint(390, 590));
    EXPECT_EQ(PlaceBesideLow({300, 100, 600, 500}, {500, 1100}, screen), QPoint(390, 0));
    EXPECT_EQ(PlaceBesideLow({300, 100, 600, 500}, {1300, 400}, screen), QPoint(0, 624));
}

// A place computed from the window's size before it has a frame is computed once more with
// the frame; a window moved meanwhile stays where it was put.
TEST(WindowPlacementTest, PlacedOnceMoreWhenTheShownWindowHasItsFrame) {
    for (const bool movedMeanwhile : {false, true}) {
        SCOPED_TRACE(movedMeanwhile);
        QWidget window;
        window.resize(300, 200);
        std::vector<QSize> seen;
        PlaceNowAndWhenFramed(&window, [&] {
            const QSize outer = window.frameGeometry().size();
            seen.push_back(outer);
            window.move(10, 500 - outer.height() / 2);
        });
        window.show();
        if (window.frameGeometry().size() == window.size()) GTEST_SKIP() << "no window frames here";
        if (movedMeanwhile) window.move(40, 40);
        QTest::qWait(20);
        if (movedMeanwhile) {
            EXPECT_EQ(seen.size(), 1u);
            EXPECT_EQ(window.pos(), QPoint(40, 40));
        } else {
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[0], QSize(300, 200));
            EXPECT_EQ(window.frameGeometry().top(), 500 - window.frameGeometry().height() / 2);
        }
    }
}

TEST(WindowPlacementTest, OuterSizeBorrowsTheFrameOfAFramedWindow) {
    QWidget framed;
    framed.resize(100, 100);
    framed.show();
    if (framed.frameGeometry().size() == framed.size()) GTEST_SKIP() << "no window frames here";
    const QSize margins = framed.frameGeometry().size() - framed.size();
    QWidget hidden;
    hidden.resize(300, 200);
    EXPECT_EQ(OuterSize(&hidden), QSize(300, 200));
    EXPECT_EQ(OuterSize(&hidden, &framed), QSize(300, 200) + margins);
}

}  // namespace
}  // namespace kvr
