#pragma once

// The services a window needs from the desktop: message boxes, file dialogs, the input box,
// the browser, the help viewer, the printer, the text editor, the bell and the launcher of
// other programs. Windows reach them only through `CurrentServices()`; the program uses the Qt
// implementations, and tests install recording fakes (fake_services.h) for as long as a
// `ScopedServices` lives.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QImage;
class QPainter;
class QRect;
class QWidget;

namespace kvr {

// ---- Message boxes -------------------------------------------------------------------------

enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    QString title;  // empty: the box has no title of its own and shows the application's name
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // `request.title` is already resolved (never empty).
    virtual MessageAnswer Show(QWidget* parent, const MessageRequest& request) = 0;
};

// Shows a message box through the current service; an empty title becomes the application's
// name.
MessageAnswer ShowMessage(QWidget* parent, MessageRequest request);

// ---- File dialogs --------------------------------------------------------------------------

struct FileDialogRequest {
    QString title;
    QString startFolder;
    QString fileName;      // offered name (a save dialog) or pre-selected file
    QStringList filters;   // Qt's form, e.g. "Text (*.txt)"; see FileFilters()
    int filterIndex = 0;   // the filter chosen at start, counted from 0
    QString defaultSuffix; // appended by the dialog when the name has none (without ".")
    bool confirmOverwrite = true;
};

struct FileDialogResult {
    QString path;          // empty: cancelled
    int filterIndex = -1;  // the filter the user chose, counted from 0
    bool cancelled() const { return path.isEmpty(); }
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual FileDialogResult Open(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual FileDialogResult Save(QWidget* parent, const FileDialogRequest& request) = 0;
};

// Converts a filter of the form "Text (*.txt)|*.txt|All (*.*)|*.*" (description and pattern
// alternating; several patterns separated by ";") into Qt's filter list.
QStringList FileFilters(const QString& descriptionPatternPairs);

// ---- Input box -----------------------------------------------------------------------------

class InputBoxService {
public:
    virtual ~InputBoxService() = default;
    // Nothing when cancelled.
    virtual std::optional<QString> Ask(QWidget* parent, const QString& prompt,
                                       const QString& title, const QString& defaultText) = 0;
};

// ---- Browser -------------------------------------------------------------------------------

enum class UrlOpenResult {
    Opened,
    NotAllowed,  // not an http or https address or a local file: nothing was started
    NoBrowser,   // nothing on this desktop opens web pages
    Failed,      // the desktop could not open it
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual UrlOpenResult Open(const QUrl& url) = 0;
};

// Only http, https and local files are opened.
bool IsOpenableUrl(const QUrl& url);

// ---- Help viewer ---------------------------------------------------------------------------

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows an HTML file in the help window; false when the file cannot be read.
    virtual bool Show(const QString& htmlPath) = 0;
};

// ---- Printer -------------------------------------------------------------------------------

// Paints one page; `page` is the printable area in the painter's device pixels.
using PagePainter = std::function<void(QPainter& painter, const QRect& page)>;

struct PrintResult {
    bool printed = false;
    QString error;  // why not, when not printed
};

class PrinterService {
public:
    virtual ~PrinterService() = default;
    virtual PrintResult Print(const QString& documentName, const PagePainter& paint) = 0;
};

// ---- Text editor ("notepad") ---------------------------------------------------------------

enum class EditResult {
    Closed,       // the file was shown in an editor window, which has been closed since
    AlreadyOpen,  // an editor window already shows the file: it was brought forward, and the
                  // caller that opened it acts when it closes
    Failed,       // the file could not be read (the reason in `error`)
};

class TextEditorService {
public:
    virtual ~TextEditorService() = default;
    // Shows the file in the text editor window and returns when that window closes; window
    // events keep running meanwhile. A file that an editor window already shows gets no second
    // window, which would save over the first one's changes.
    virtual EditResult EditAndWait(const QString& path, QString* error) = 0;
};

// ---- Bell ----------------------------------------------------------------------------------

class Bell {
public:
    virtual ~Bell() = default;
    virtual void Ring() = 0;
};

// ---- Program launcher ----------------------------------------------------------------------

enum class WindowMode {
    Hidden,  // the program's output is read and thrown away
    Normal,  // the program's output goes to KVR's own standard output and error
};

struct ProgramCommand {
    QString program;
    QStringList arguments;
    QString workingDirectory;
};

struct WaitResult {
    bool started = false;
    bool finished = false;  // ended by itself (not crashed, not cut off)
    bool crashed = false;   // ended by a signal
    int exitCode = -1;
    QString error;          // why it did not start or end normally
    // What the program wrote to its standard output and error (its console), in the order it
    // arrived, up to kKeptConsoleBytes; a program started by a fake may leave it empty.
    std::string console = {};
    bool succeeded() const { return started && finished && exitCode == 0; }
};

// The most of a started program's console that is kept (a batch of 1025 stands writes about
// 60 KB); what comes after it is still read, and dropped.
inline constexpr std::size_t kKeptConsoleBytes = 4 * 1024 * 1024;

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts the program and waits for it while window events keep running.
    virtual WaitResult RunAndWait(const ProgramCommand& command, WindowMode mode) = 0;
};

// ---- Registry ------------------------------------------------------------------------------

struct Services {
    MessageBoxService* messages = nullptr;
    FileDialogService* files = nullptr;
    InputBoxService* input = nullptr;
    UrlOpener* urls = nullptr;
    HelpViewer* help = nullptr;
    PrinterService* printer = nullptr;
    TextEditorService* editor = nullptr;
    Bell* bell = nullptr;
    ProgramLauncher* launcher = nullptr;
};

// The services in use: the Qt implementations unless a ScopedServices replaces them.
const Services& CurrentServices();

// Installs `replacement` for its lifetime; members left null keep the services in use.
class ScopedServices {
public:
    explicit ScopedServices(const Services& replacement);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services previous_;
};

}  // namespace kvr
