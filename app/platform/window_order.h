#pragma once

// A window's place among the desktop's windows. None of these moves or resizes the window.

class QWidget;

namespace kvr {

// Keeps `window` above all other windows.
void MakeTopmost(QWidget* window);
// Lets other windows cover `window` again.
void MakeNotTopmost(QWidget* window);
// Shows `window`, brought back first when it is minimised: what a command asked to show
// (a graph, a run's results, a help or editor window) is seen, even where the user had minimised
// its window before.
void ShowUnminimised(QWidget* window);
// Shows `window` as ShowUnminimised does, raises it above the program's other windows and
// activates it; while another window of the program is topmost and shown, `window` stands
// above it too (see KeepAboveTopmost).
void BringToTop(QWidget* window);

// A window of the program that is topmost and shown, other than `except`; null when none is.
QWidget* ShownTopmostWindow(const QWidget* except = nullptr);

// Call before showing `window` (a dialog, a message, a window brought to the front): while
// another window of the program is topmost and shown, `window` is made topmost as well, so
// that it opens above it rather than hidden under it; once none is, a window made topmost
// here only is ordinary again. A window that is topmost on its own account stays so.
void KeepAboveTopmost(QWidget* window);

// The window a message or dialog asked for by `parent` is to belong to: `parent` itself, the
// window whose button asked for it, so that it opens over that window (KeepAboveTopmost then
// makes it stand above a topmost chart). Without a parent: the active window when it is topmost,
// else a shown topmost window, else none.
QWidget* OwnerAboveTopmost(QWidget* parent);

// Call before showing a message or dialog that belongs to an ordinary window while a window of
// the program is topmost and shown: the desktop is told to keep it with that topmost window (the
// active one when it is topmost), so that it stands above it as well as over its own window. A
// window manager stacks a new dialog by the window the desktop says it belongs to.
void StandAboveTopmost(QWidget* dialog);

// Frames `window` as a dialog: a title bar with a close box, and no minimise or maximise
// button. Call before the window is first shown. A modal message minimised would take the
// window it belongs to along and leave every other window unanswering until the desktop's
// window list brought it back; a dialog has nothing to gain from a maximised size. Where the
// window manager offers to minimise it all the same (Openbox), a dialog minimised is brought
// straight back, shown, raised and active, with the windows it belongs to (its owner and the
// owner's owners) that were minimised along with it; any other window stays as it is, one the
// user minimised included.
void SetDialogFrame(QWidget* window);


}  // namespace kvr
