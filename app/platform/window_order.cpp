#include "window_order.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace kvr {

namespace {

// A shown window takes new flags in place: the window system is told of them and the window
// stays mapped where it stands. Setting the widget's flags would hide it and make it anew, and
// the window manager would place and frame a new window, which on a busy desktop lands a
// frame's width off the old place. False for a window not shown.
bool SetShownWindowFlags(QWidget* window, Qt::WindowFlags flags) {
    if (!window->isVisible() || !window->windowHandle()) return false;
    window->overrideWindowFlags(flags);
    window->windowHandle()->setFlags(flags);
    return true;
}

void SetStaysOnTop(QWidget* window, bool onTop) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (SetShownWindowFlags(window, flags)) return;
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

bool Topmost(const QWidget* window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// A shown window that is topmost on its own account (the chart, the chart options).
bool ShownTopmostOnItsOwnAccount() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && Topmost(window) && !MadeTopmostToStandAbove(window)) return true;
    }
    return false;
}

// Once no window is topmost on its own account, the windows made topmost to stand above one
// are ordinary again: left topmost, they would cover the program's other windows for good.
void ReleaseWindowsAboveTopmost() {
    if (ShownTopmostOnItsOwnAccount()) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (Topmost(window) && MadeTopmostToStandAbove(window)) {
            window->setProperty(kAboveTopmost, QVariant());
            SetStaysOnTop(window, false);
        }
    }
}

// Watches the program's windows for two things the window order depends on:
// - a topmost window that is hidden or closed: the windows above it are released (above);
// - a click into an unframed window, which no window manager raises: the window is raised, and
//   the shown topmost windows over it again, so that a window under another one can be reached
//   on a desktop without a window manager as on one with it.
class WindowOrderKeeper : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Hide:
            case QEvent::Close:
                if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow() && Topmost(window)) {
                    // Once the hide is done with (a closing window is still shown now).
                    QMetaObject::invokeMethod(qApp, &ReleaseWindowsAboveTopmost, Qt::QueuedConnection);
                }
                break;
            case QEvent::MouseButtonPress:
                if (auto* widget = qobject_cast<QWidget*>(watched)) RaiseUnframed(widget->window());
                break;
            default: break;
        }
        return false;
    }

private:
    static void RaiseUnframed(QWidget* window) {
        if (!window || !window->isVisible() || window->windowType() == Qt::Popup ||
            window->windowType() == Qt::ToolTip || window->frameGeometry().size() != window->size() ||
            QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
            return;
        }
        window->raise();
        if (Topmost(window)) return;
        // The windows topmost on their own account first, then those that stand above them.
        for (const bool above : {false, true}) {
            for (QWidget* other : QApplication::topLevelWidgets()) {
                if (other != window && other->isVisible() && Topmost(other) && MadeTopmostToStandAbove(other) == above) {
                    other->raise();
                }
            }
        }
    }
};

// Watches from the first change of a window's order on.
void KeepWindowOrder() {
    static QPointer<WindowOrderKeeper> keeper;
    if (keeper || !qApp) return;
    keeper = new WindowOrderKeeper;
    keeper->setParent(qApp);
    qApp->installEventFilter(keeper);
}

// Brings a dialog minimised by the window manager straight back, with the windows it belongs
// to. Some window managers (Openbox) offer to minimise a dialog whatever frame it asks for, and
// minimise the window it belongs to along with it; a modal message minimised so leaves every
// other window unanswering, with nothing on the screen to answer. Only the dialog and the
// windows it belongs to (its owner, the owner's owner, ...) come back, as they stand when the
// dialog is minimised: a window the user minimised on their own stays minimised.
// Keeps a maximised or full-screen window so; maps it anew when the widget has already learnt
// it is no longer minimised but the window system has not.
void Unminimise(QWidget* window) {
    const Qt::WindowStates normal = window->windowState() & ~Qt::WindowMinimized;
    window->setWindowState(normal);
    if (QWindow* handle = window->windowHandle(); handle && handle->windowStates().testFlag(Qt::WindowMinimized)) {
        handle->setWindowStates(normal);
    }
    window->show();
}

class MinimisedDialogMender : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow()) return false;
        switch (event->type()) {
            case QEvent::WindowStateChange:
                if (Minimised(window)) Mend(window);
                break;
            case QEvent::Hide:
                // Unmapped by the window system (iconified) while the program still shows it.
                if (event->spontaneous() && !window->isHidden()) Mend(window);
                break;
            default: break;
        }
        return false;
    }

private:
    static bool Minimised(const QWidget* window) {
        return window->windowState().testFlag(Qt::WindowMinimized) ||
               (window->windowHandle() && window->windowHandle()->windowStates().testFlag(Qt::WindowMinimized));
    }

    // The window that `window` belongs to: its parent's window, else the window the desktop
    // was told it stands with.
    static QWidget* Owner(const QWidget* window) {
        if (QWidget* parent = window->parentWidget()) return parent->window();
        const QWindow* handle = window->windowHandle();
        const QWindow* transient = handle ? handle->transientParent() : nullptr;
        if (!transient) return nullptr;
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other->windowHandle() == transient) return other;
        }
        return nullptr;
    }

    // Once the state change is done with (restoring inside it is lost to it): the dialog's
    // owners that were minimised along with it, then the dialog above them.
    void Mend(QWidget* window) {
        if (window->property(kMending).toBool()) return;
        window->setProperty(kMending, true);
        QList<QPointer<QWidget>> owners;
        for (QWidget* owner = Owner(window); owner && !owners.contains(owner); owner = Owner(owner)) {
            owners.prepend(owner);
        }
        QMetaObject::invokeMethod(
            this,
            [target = QPointer<QWidget>(window), owners] {
                if (!target) return;
                target->setProperty(kMending, QVariant());
                if (target->isHidden()) return;  // closed meanwhile: nothing to bring back
                for (const QPointer<QWidget>& owner : owners) {
                    if (owner && !owner->isHidden() && Minimised(owner)) Unminimise(owner);
                }
                Unminimise(target);
                target->raise();
                target->activateWindow();
            },
            Qt::QueuedConnection);
    }

    static constexpr const char* kMending = "kvrMendingMinimised";
};

// Watches `dialog` from now on for being minimised.
void MendMinimised(QWidget* dialog) {
    static QPointer<MinimisedDialogMender> mender;
    if (!qApp) return;
    if (!mender) {
        mender = new MinimisedDialogMender;
        mender->setParent(qApp);
    }
    dialog->removeEventFilter(mender);
    dialog->installEventFilter(mender);
}

}  // namespace

void MakeTopmost(QWidget* window) {
    if (!window) return;
    KeepWindowOrder();
    window->setProperty(kAboveTopmost, QVariant());
    SetStaysOnTop(window, true);
}

void MakeNotTopmost(QWidget* window) {
    if (!window) return;
    KeepWindowOrder();
    window->setProperty(kAboveTopmost, QVariant());
    SetStaysOnTop(window, false);
}

QWidget* ShownTopmostWindow(const QWidget* except) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != except && window->isVisible() && Topmost(window)) {
            return window;
        }
    }
    return nullptr;
}

void KeepAboveTopmost(QWidget* window) {
    if (!window || !window->isWindow()) return;
    KeepWindowOrder();
    const bool topmost = Topmost(window);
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
    if (parent) return parent;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible() && Topmost(active)) return active;
    return ShownTopmostWindow();
}

void StandAboveTopmost(QWidget* dialog) {
    if (!dialog || !dialog->isWindow()) return;
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible() && Topmost(owner)) return;
    QWidget* above = QApplication::activeWindow();
    if (!above || above == dialog || !above->isVisible() || !Topmost(above)) above = ShownTopmostWindow(dialog);
    if (!above || !above->windowHandle()) return;
    dialog->winId();
    if (dialog->windowHandle()) dialog->windowHandle()->setTransientParent(above->windowHandle());
}

void SetDialogFrame(QWidget* window) {
    if (!window) return;
    MendMinimised(window);
    Qt::WindowFlags flags = window->windowFlags();
    flags &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint);
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (flags == window->windowFlags()) return;
    if (!SetShownWindowFlags(window, flags)) window->setWindowFlags(flags);
}

void ShowUnminimised(QWidget* window) {
    if (!window) return;
    Unminimise(window);
}

void BringToTop(QWidget* window) {
    if (!window) return;
    KeepAboveTopmost(window);
    Unminimise(window);
    window->raise();
    window->activateWindow();
}

}  // namespace kvr
