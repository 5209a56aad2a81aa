#include "window_order.h"

#include <QWidget>

namespace kvr {

namespace {

void SetStaysOnTop(QWidget* window, bool onTop) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    // Changing window flags hides a shown window and may let the window manager place it
    // anew, so its place and size are put back.
    const QRect geometry = window->geometry();
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window->setGeometry(geometry);
    if (shown) window->show();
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
