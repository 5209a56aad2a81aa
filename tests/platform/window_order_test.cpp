// Z-order changes keep a window's place and size.
#include "window_order.h"

#include <QWidget>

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

}  // namespace
}  // namespace kvr
