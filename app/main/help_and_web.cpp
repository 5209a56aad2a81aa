/*
 * Opens the help page and web addresses through the services of CurrentServices, and turns each
 * failure into a message box.
 */
#include "help_and_web.h"

#include "services.h"
#include "web_pages.h"

#include <QDir>
#include <QUrl>

namespace kvr {

void ShowHelpContents(QWidget* parent, const QString& programFolder) {
    // The help file name is joined to the program folder; the failure message shows that path with
    // native separators.
    const QString path = QDir(programFolder).filePath(QString::fromUtf8(kHelpFileName));
    if (CurrentServices().help->Show(path)) return;
    ShowMessage(parent, {QStringLiteral("The help file cannot be read: ") + QDir::toNativeSeparators(path),
                         {}, MessageIcon::Exclamation, MessageButtons::Ok});
}

void LaunchWebpage(QWidget* parent, const QString& address) {
    // StrictMode parsing makes a malformed address an invalid QUrl rather than a guessed one.
    const QUrl url(address, QUrl::StrictMode);
    switch (CurrentServices().urls->Open(url)) {
        case UrlOpenResult::Opened:
            return;
        case UrlOpenResult::NoBrowser:
            ShowMessage(parent, {kBrowserNotFoundText, kBrowserNotFoundTitle, MessageIcon::Exclamation,
                                 MessageButtons::Ok});
            return;
        // A refused open and a failed open share one message; only a missing browser gets its own.
        case UrlOpenResult::NotAllowed:
        case UrlOpenResult::Failed:
            ShowMessage(parent, {kUrlFailedText, kUrlFailedTitle, MessageIcon::Exclamation,
                                 MessageButtons::Ok});
            return;
    }
}

}  // namespace kvr
