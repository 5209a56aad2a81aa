/*
 * Converts between twips and pixels at kTwipsPerPixel and applies twip geometry to Qt widgets,
 * keeping a main window's menu bar outside the interior it sizes.
 */
#include "twips.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

namespace kvr {

int TwipsToPixels(int twips) {
    const int half = kTwipsPerPixel / 2;
    // Adds half a pixel before dividing, mirrored for negatives: 8 twips gives (8+7)/15 = 1 pixel,
    // 7 gives 0, and -8 gives -1.
    return twips >= 0 ? (twips + half) / kTwipsPerPixel : -((-twips + half) / kTwipsPerPixel);
}

int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

QWidget* InteriorOf(QWidget* window) {
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget()) {
        return main->centralWidget();
    }
    return window;
}

void PlaceInTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                        TwipsToPixels(height));
}

void SetInteriorSizeInTwips(QWidget* window, int width, int height) {
    int extraHeight = 0;
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget()) {
        // The menu bar's hinted height is added so that the central widget, not the whole window,
        // gets the requested height.
        extraHeight = main->menuWidget()->sizeHint().height();
    }
    window->resize(TwipsToPixels(width), TwipsToPixels(height) + extraHeight);
}

}  // namespace kvr
