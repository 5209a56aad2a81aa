/*
 * Computes where a window first stands beside an anchor, and places a newly shown window again
 * once a window manager has framed it. PlaceNowAndWhenFramed places at once and, while the window
 * has no frame, leaves a FramePlacer that waits for Show and then checks every 50 ms. The placer
 * re-places once a frame appears, and gives up when the window moved, was destroyed or stayed
 * unframed. OuterSize borrows another window's frame margins before a frame exists.
 */
#include "window_placement.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace kvr {

QPoint PlaceBeside(const QRect& anchor, const QSize& outer, const QRect& available) {
    // With available rows 0..767 and a 300 px tall window, an anchor top of 600 is clamped to 468
    // so the window's foot stays on the screen.
    const int top = std::clamp(anchor.top(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - outer.height()));
    // QRect::right() is left + width - 1, hence the + 1: an anchor ending at 399 puts the window's
    // left at 400.
    if (anchor.right() + 1 + outer.width() <= available.right() + 1) return {anchor.right() + 1, top};
    if (anchor.left() - outer.width() >= available.left()) return {anchor.left() - outer.width(), top};
    return {available.left() + (available.width() - outer.width()) / 2,
            available.top() + (available.height() - outer.height()) / 2};
}

QPoint PlaceBesideLow(const QRect& anchor, const QSize& outer, const QRect& available) {
    return {std::max(available.left(), PlaceBeside(anchor, outer, available).x()),
            std::max(available.top(), available.bottom() + 1 - outer.height())};
}

namespace {

bool HasFrame(const QWidget* window) { return window->frameGeometry().size() != window->size(); }

// Watches a window until it is shown and framed, then places it once more.
class FramePlacer : public QObject {
public:
    FramePlacer(QWidget* window, std::function<void()> place)
        : QObject(window), window_(window), place_(std::move(place)), placedAt_(window->pos()) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            // Checked after the Show event has been handled: 21 checks over a second, from
            // Check(20) down to Check(0).
            QTimer::singleShot(0, this, [this] { Check(kTries); });
        }
        return false;
    }

private:
    static constexpr int kTries = 20;     // a second at most
    static constexpr int kIntervalMs = 50;

    void Check(int triesLeft) {
        if (!window_ || window_->pos() != placedAt_) {
            deleteLater();
            return;
        }
        if (HasFrame(window_)) {
            place_();
            deleteLater();
            return;
        }
        // No window manager, no frame: the first place stands.
        if (triesLeft == 0) {
            deleteLater();
            return;
        }
        QTimer::singleShot(kIntervalMs, this, [this, triesLeft] { Check(triesLeft - 1); });
    }

    QPointer<QWidget> window_;
    std::function<void()> place_;
    QPoint placedAt_;
};

}  // namespace

QSize OuterSize(const QWidget* window, const QWidget* framed) {
    // Margins borrowed from a 1030x800 frame around 1024x770 (6x30) make a 400x300 window 406x330.
    if (HasFrame(window) || !framed || !HasFrame(framed)) return window->frameGeometry().size();
    return window->size() + framed->frameGeometry().size() - framed->size();
}

void PlaceNowAndWhenFramed(QWidget* window, const std::function<void()>& place) {
    place();
    if (HasFrame(window)) return;
    new FramePlacer(window, place);
}

}  // namespace kvr
