#include "window_order.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace kvr {

namespace {

void SetStaysOnTop(QWidget* window, bool onTop) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // A shown window changes its order in place: the window system is told of the new flag
    // and the window stays mapped where it stands. Setting the widget's flags would hide it and
    // make it anew, and the window manager would place and frame a new window, which on a busy
    // desktop lands a frame's width off the old place.
    if (window->isVisible() && window->windowHandle()) {
        window->overrideWindowFlags(flags);
        window->windowHandle()->setFlags(flags);
        return;
    }
    // A hidden window keeps what was set of its place and size, and only that: a dialog not
    // placed yet is still centred over its owner when shown, and still sized to its contents.
    const QRect geometry = window->geometry();
    const bool moved = window->testAttribute(Qt::WA_Moved);
    const bool resized = window->testAttribute(Qt::WA_Resized);
    window->setWindowFlags(flags);
    if (moved || resized) {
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
