#pragma once

// Help > Contents and the web pages that the main window opens in the user's browser.

#include <QString>

class QWidget;

namespace kvr {

// The help page "kvrhelp.html" of the program folder, in the help window. A page that cannot
// be read is reported.
void ShowHelpContents(QWidget* parent, const QString& programFolder);

// Opens `address` in the user's browser, with the "Browser Not Found" or "URL Failed" message
// when that cannot be done. The program does not wait for the browser.
void LaunchWebpage(QWidget* parent, const QString& address);

}  // namespace kvr
