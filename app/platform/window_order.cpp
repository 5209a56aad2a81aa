#include "window_order.h"

#include <QWidget>

namespace kvr {

namespace {

void SetStaysOnTop(QWidget* window, bool onTop) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    // Changing window flags hides a shown window and may let the window manager place it
    // anew, so its place and size are put back. A shown window gets its frame's place back, as
    // the window manager frames it again (its inner place would push the title bar up by the
    // title bar's height, off the top of the screen).
    const QRect geometry = window->geometry();
    const QPoint framePlace = window->pos();
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) {
        window->resize(geometry.size());
        window->move(framePlace);
        window->show();
    } else {
        window->setGeometry(geometry);
    }
}

}  // namespace

void MakeTopmost(QWidget* window) { SetStaysOnTop(window, true); }

void MakeNotTopmost(QWidget* window) { SetStaysOnTop(window, false); }

void BringToTop(QWidget* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace kvr
