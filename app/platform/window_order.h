#pragma once

// A window's place among the desktop's windows. None of these moves or resizes the window.

class QWidget;

namespace kvr {

// Keeps `window` above all other windows.
void MakeTopmost(QWidget* window);
// Lets other windows cover `window` again.
void MakeNotTopmost(QWidget* window);
// Shows `window`, raises it above the program's other windows and activates it.
void BringToTop(QWidget* window);

}  // namespace kvr
