#pragma once

// Where windows first stand on the screen. Rectangles and sizes are outer ones (with the
// window's frame) in pixels.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace kvr {

// The top left corner of a window of `outer` size beside `anchor`, so that it covers none of
// it: to its right when the screen's `available` area has room there, else to its left, else
// centred in the available area (a screen too small for both side by side).
QPoint PlaceBeside(const QRect& anchor, const QSize& outer, const QRect& available);

// As PlaceBeside, but standing on the bottom of the `available` area: the results window
// stands there, so that a chart, which opens above the middle of the screen, leaves the
// buttons along its bottom free. A window wider than the area starts at its left edge.
QPoint PlaceBesideLow(const QRect& anchor, const QSize& outer, const QRect& available);

// The outer size of `window`: its frame's once it has one, else its size with the frame
// margins of `framed` (a window already framed), else its size.
QSize OuterSize(const QWidget* window, const QWidget* framed = nullptr);

// Runs `place` now, and once more when the shown window has got its frame, unless it was
// moved meanwhile: a window manager frames a window a little after it is shown, and a place
// computed from the size without the frame stands lower and further right than meant.
void PlaceNowAndWhenFramed(QWidget* window, const std::function<void()>& place);

}  // namespace kvr
