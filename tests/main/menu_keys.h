#pragma once

// The main window's menus as a person uses them from the keyboard.

#include <QApplication>
#include <QTest>

#include "kvrn_swd.h"

namespace kvr::test {

// The main window takes the keys: the window the person types in. (Offscreen, a menu chosen
// from earlier stays the application's active window after it closed.)
inline void TypeIntoMainWindow(KvrnSwd& w) {
    QApplication::setActiveWindow(&w);
    if (!QApplication::focusWidget()) w.setFocus();
}

// Mode > Advanced User: Alt+M opens the menu, Up goes round from its first item to its last,
// Enter chooses it. The confirmation is the caller's to answer. False when the menu did not
// open.
inline bool ChooseAdvancedUserByKeys(KvrnSwd& w) {
    TypeIntoMainWindow(w);
    QTest::keyClick(&w, Qt::Key_M, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    if (!menu) return false;
    QTest::keyClick(menu, Qt::Key_Up);
    QTest::keyClick(menu, Qt::Key_Return);
    return true;
}

// File > Open: Alt+F opens the menu, O chooses the item. The file dialog is the caller's to
// answer. False when the menu did not open.
inline bool ChooseOpenByKeys(KvrnSwd& w) {
    TypeIntoMainWindow(w);
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    if (!menu) return false;
    QTest::keyClick(menu, Qt::Key_O);
    return true;
}

}  // namespace kvr::test
