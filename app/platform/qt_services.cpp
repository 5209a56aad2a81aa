/*
 * Qt implementations of the program's services: message boxes, file dialogs, an input box, opening
 * web addresses, a help viewer, printing and the bell, handed out together by QtServices. Each
 * dialog is owned by the window that OwnerAboveTopmost gives, is framed by SetDialogFrame, and is
 * kept above the program's topmost windows before it runs modally. The help is one reused text
 * browser whose links either stay inside the page, open another local HTML file there, or go
 * through the URL service. Every service object is a function-local static, so the pointers from
 * QtServices stay valid for the whole run.
 */
#include "qt_services.h"

#include "file_dialog.h"
#include "shell_and_wait.h"
#include "text_editor_window.h"
#include "window_order.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>

namespace kvr {

// Maps the request's icon and buttons to Qt's, runs the box modally and maps the answer back. The
// default button is Yes when the box has one, and Ok otherwise.
MessageAnswer QtMessageBoxService::Show(QWidget* parent, const MessageRequest& request) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.icon) {
        case MessageIcon::None: icon = QMessageBox::NoIcon; break;
        case MessageIcon::Information: icon = QMessageBox::Information; break;
        case MessageIcon::Exclamation: icon = QMessageBox::Warning; break;
        case MessageIcon::Critical: icon = QMessageBox::Critical; break;
        case MessageIcon::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton first = QMessageBox::Ok;
    switch (request.buttons) {
        case MessageButtons::Ok: break;
        case MessageButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
        case MessageButtons::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            first = QMessageBox::Yes;
            break;
        case MessageButtons::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            first = QMessageBox::Yes;
            break;
    }
    QMessageBox box(icon, request.title, request.text, buttons, OwnerAboveTopmost(parent));
    box.setDefaultButton(first);
    SetDialogFrame(&box);
    KeepAboveTopmost(&box);
    StandAboveTopmost(&box);
    // Once shown, above every other window of the program: a window manager may stack a new
    // message by the window it belongs to rather than above all.
    QTimer::singleShot(0, &box, [&box] {
        // A zero-delay timer fires inside exec's own loop, after the box is shown. Using the box
        // as context drops the call if the box is gone.
        box.raise();
        box.activateWindow();
    });
    switch (box.exec()) {
        case QMessageBox::Ok: return MessageAnswer::Ok;
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        default:
            // Any other result, such as closing the box by Escape or its frame, becomes No for a
            // Yes/No box, which has no Cancel; Ok for a box with Ok alone; and Cancel for the
            // rest.
            return request.buttons == MessageButtons::YesNo ? MessageAnswer::No
                   : request.buttons == MessageButtons::Ok  ? MessageAnswer::Ok
                                                            : MessageAnswer::Cancel;
    }
}

namespace {

// Shared by Open and Save, with save choosing the dialog's save form. The result comes from Chosen
// whether or not the dialog was accepted.
FileDialogResult RunFileDialog(QWidget* parent, const FileDialogRequest& request, bool save) {
    FileDialog dialog(OwnerAboveTopmost(parent), request, save);
    SetDialogFrame(&dialog);
    KeepAboveTopmost(&dialog);
    StandAboveTopmost(&dialog);
    dialog.exec();
    return dialog.Chosen();
}

}  // namespace

FileDialogResult QtFileDialogService::Open(QWidget* parent, const FileDialogRequest& request) {
    return RunFileDialog(parent, request, false);
}

FileDialogResult QtFileDialogService::Save(QWidget* parent, const FileDialogRequest& request) {
    return RunFileDialog(parent, request, true);
}

std::optional<QString> QtInputBoxService::Ask(QWidget* parent, const QString& prompt,
                                              const QString& title, const QString& defaultText) {
    QInputDialog dialog(OwnerAboveTopmost(parent));
    dialog.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    SetDialogFrame(&dialog);
    KeepAboveTopmost(&dialog);
    StandAboveTopmost(&dialog);
    // Cancelling or closing gives nullopt; an accepted empty text gives an empty string.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

bool HasUrlOpenerProgram(const QUrl& url) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // In a Flatpak or Snap sandbox the desktop portal opens the address: nothing to look for.
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP")) return true;
    auto found = [](const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); };
    // The programs the desktop services try, in their order: xdg-open, for a web address the
    // browser the environment names, then the desktops' own openers and the known browsers.
    if (found(QStringLiteral("xdg-open"))) return true;
    if (!url.isLocalFile()) {
        // Only the first of the two variables that is set counts: if its program is not found, the
        // other variable is not tried.
        for (const char* variable : {"DEFAULT_BROWSER", "BROWSER"}) {
            const QString browser = qEnvironmentVariable(variable);
            if (!browser.isEmpty()) {
                if (found(browser)) return true;
                break;
            }
        }
    }
    for (const char* program : {"kfmclient", "gnome-open", "google-chrome", "firefox", "mozilla", "opera"}) {
        if (found(QString::fromLatin1(program))) return true;
    }
    return false;
#else
    // On other platforms an opener is taken to exist.
    Q_UNUSED(url);
    return true;
#endif
}

UrlOpenResult QtUrlOpener::Open(const QUrl& url) {
    // An address that IsOpenableUrl rejects is refused before any program is looked for.
    if (!IsOpenableUrl(url)) return UrlOpenResult::NotAllowed;
    // The desktop services only say whether opening worked; that no program could open the
    // address at all is found out first, so that the user hears which of the two it was.
    if (!HasUrlOpenerProgram(url)) return UrlOpenResult::NoBrowser;
    return QDesktopServices::openUrl(url) ? UrlOpenResult::Opened : UrlOpenResult::Failed;
}

namespace {

class HelpWindow : public QTextBrowser {
public:
    HelpWindow() {
        setWindowTitle(QCoreApplication::applicationName() + " Help");
        setOpenLinks(false);
        // The program ends with its main window, whatever help is still open.
        setAttribute(Qt::WA_QuitOnClose, false);
        resize(720, 560);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            // The link is resolved against the current page, so relative links work. A link into
            // the same file scrolls to its anchor, another local .html file is shown here, and
            // anything else goes to the URL service.
            const QUrl target = source().resolved(link);
            if (target.isLocalFile() && target.toLocalFile() == source().toLocalFile()) {
                scrollToAnchor(target.fragment());
            } else if (target.isLocalFile() && target.path().endsWith(".html")) {
                setSource(target);
            } else {
                CurrentServices().urls->Open(target);
            }
        });
    }
};

}  // namespace

bool QtHelpViewer::Show(const QString& htmlPath) {
    // An unreadable file returns false before any window is created or changed.
    if (!QFileInfo(htmlPath).isReadable()) return false;
    // One help window for the program, created on first need. The QPointer lets a new one be made
    // after the old one is deleted.
    static QPointer<HelpWindow> window;
    if (!window) window = new HelpWindow;
    window->setSource(QUrl::fromLocalFile(QFileInfo(htmlPath).absoluteFilePath()));
    BringToTop(window);
    return true;
}

PrintResult QtPrinterService::Print(const QString& documentName, const PagePainter& paint) {
    PrintResult result;
    std::unique_ptr<QPrinter> printer;
    // With no PDF path set, the job goes to the system's default printer and fails when there is
    // none; otherwise a PDF is written to that path.
    if (pdfPath_.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            result.error = "No printer is available.";
            return result;
        }
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath_);
    }
    printer->setDocName(documentName);
    QPainter painter;
    if (!painter.begin(printer.get())) {
        result.error = "The printer could not be used.";
        return result;
    }
    // The painter receives the whole page in the printer's device units at high resolution.
    paint(painter, QRect(0, 0, printer->width(), printer->height()));
    // end() finishes the job, and its result decides whether the job counts as printed.
    result.printed = painter.end();
    if (!result.printed) result.error = "The printout could not be finished.";
    return result;
}

void QtBell::Ring() { QApplication::beep(); }

// The statics outlive each call; every call returns a new Services that holds the same pointers.
Services QtServices() {
    static QtMessageBoxService messages;
    static QtFileDialogService files;
    static QtInputBoxService input;
    static QtUrlOpener urls;
    static QtHelpViewer help;
    static QtPrinterService printer;
    static QtTextEditorService editor;
    static QtBell bell;
    static QtProgramLauncher launcher;
    Services services;
    services.messages = &messages;
    services.files = &files;
    services.input = &input;
    services.urls = &urls;
    services.help = &help;
    services.printer = &printer;
    services.editor = &editor;
    services.bell = &bell;
    services.launcher = &launcher;
    return services;
}

}  // namespace kvr
