#pragma once

// Window geometry is given in twips; the screen works in pixels, 15 twips to the pixel.
// Windows place their controls absolutely (no QLayout) inside their interior: the central
// widget of a QMainWindow (below its menu bar), or the window itself.

class QWidget;

namespace kvr {

inline constexpr int kTwipsPerPixel = 15;

// Nearest whole pixel (halves away from zero), so that negative (parked) places convert
// the same way as positive ones.
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);

// The widget that holds a window's controls.
QWidget* InteriorOf(QWidget* window);

// Places `widget` inside its parent at a twip rectangle.
void PlaceInTwips(QWidget* widget, int left, int top, int width, int height);

// Sizes a window so that its interior is `width` x `height` twips.
void SetInteriorSizeInTwips(QWidget* window, int width, int height);

}  // namespace kvr
