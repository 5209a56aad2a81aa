#pragma once

// The main window's menus as a person uses them from the keyboard.

#include <QApplication>
#include <QTest>

#include <initializer_list>

#include "kvrn_swd.h"

namespace kvr::test {

// Alt and the menu's letter open a menu of the main window, then the keys choose in it. The
// main window takes the keys: offscreen, a menu chosen from earlier stays the application's
// active window after it closed. False when the menu did not open.
inline bool ChooseFromMenuByKeys(KvrnSwd& w, Qt::Key menuLetter, std::initializer_list<Qt::Key> keys) {
    QApplication::setActiveWindow(&w);
    if (!QApplication::focusWidget()) w.setFocus();
    QTest::keyClick(&w, menuLetter, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    if (!menu) return false;
    for (Qt::Key key : keys) QTest::keyClick(menu, key);
    return true;
}

// Mode > Advanced User: Up goes round from the menu's first item to its last. The confirmation
// is the caller's to answer.
inline bool ChooseAdvancedUserByKeys(KvrnSwd& w) { return ChooseFromMenuByKeys(w, Qt::Key_M, {Qt::Key_Up, Qt::Key_Return}); }

// File > Open. The file dialog is the caller's to answer.
inline bool ChooseOpenByKeys(KvrnSwd& w) { return ChooseFromMenuByKeys(w, Qt::Key_F, {Qt::Key_O}); }

}  // namespace kvr::test
