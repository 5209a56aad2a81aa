#include "window_order.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace kvr {

namespace {

void SetStaysOnTop(QWidget* window, bool onTop) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    // Changing window flags hides a shown window and may let the window manager place it
    // anew, so its place and size are put back. A shown window gets its frame's place back, as
    // the window manager frames it again (its inner place would push the title bar up by the
    // title bar's height, off the top of the screen).
    // A hidden window keeps what was set of its place and size, and only that: a dialog not
    // placed yet is still centred over its owner when shown, and still sized to its contents.
    const QRect geometry = window->geometry();
    const QPoint framePlace = window->pos();
    const bool shown = window->isVisible();
    const bool moved = window->testAttribute(Qt::WA_Moved);
    const bool resized = window->testAttribute(Qt::WA_Resized);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) {
        window->resize(geometry.size());
        window->move(framePlace);
        window->show();
    } else if (moved || resized) {
        window->setGeometry(geometry);
        window->setAttribute(Qt::WA_Moved, moved);
        window->setAttribute(Qt::WA_Resized, resized);
    }
}

// Marks a window that is topmost only to stand above another topmost window.
constexpr const char* kAboveTopmost = "kvrAboveTopmost";

bool MadeTopmostToStandAbove(const QWidget* window) { return window->property(kAboveTopmost).toBool(); }

}  // namespace

void MakeTopmost(QWidget* window) {
    if (!window) return;
    window->setProperty(kAboveTopmost, QVariant());
    SetStaysOnTop(window, true);
}

void MakeNotTopmost(QWidget* window) {
    if (!window) return;
    window->setProperty(kAboveTopmost, QVariant());
    SetStaysOnTop(window, false);
}

QWidget* ShownTopmostWindow(const QWidget* except) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != except && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            return window;
        }
    }
    return nullptr;
}

void KeepAboveTopmost(QWidget* window) {
    if (!window || !window->isWindow()) return;
    const bool topmost = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (ShownTopmostWindow(window)) {
        if (topmost) return;
        SetStaysOnTop(window, true);
        window->setProperty(kAboveTopmost, true);
    } else if (topmost && MadeTopmostToStandAbove(window)) {
        window->setProperty(kAboveTopmost, QVariant());
        SetStaysOnTop(window, false);
    }
}

QWidget* OwnerAboveTopmost(QWidget* parent) {
    const auto topmost = [](const QWidget* window) {
        return window && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    if (parent && topmost(parent->window())) return parent;
    if (QWidget* active = QApplication::activeWindow(); topmost(active)) return active;
    if (QWidget* shown = ShownTopmostWindow()) return shown;
    return parent;
}

void BringToTop(QWidget* window) {
    if (!window) return;
    KeepAboveTopmost(window);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace kvr
