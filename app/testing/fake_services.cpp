/*
 * Implements the recording fakes. Each call is recorded first and then answered from a scripted
 * queue, or else with a fixed default. FakePlatform points a Services set at its own members, and
 * its ScopedServices member installs that set for the platform's lifetime.
 */
#include "fake_services.h"

#include <algorithm>

#include "shell_and_wait.h"

#include <QImage>
#include <QPainter>

namespace kvr {

MessageAnswer FakeMessageBoxService::Show(QWidget*, const MessageRequest& request) {
    shown.push_back(request);
    if (!answers.empty()) {
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // With no scripted answer left, the box takes its first button: Ok for Ok or OkCancel, and Yes
    // for any other button set.
    return request.buttons == MessageButtons::Ok || request.buttons == MessageButtons::OkCancel
               ? MessageAnswer::Ok
               : MessageAnswer::Yes;
}

namespace {

// Returns a value-initialized T when the queue is empty; for FileDialogResult that default is a
// cancel.
template <typename T>
T TakeFront(std::deque<T>& queue) {
    if (queue.empty()) return T{};
    T front = queue.front();
    queue.pop_front();
    return front;
}

}  // namespace

// Open records save=false and Save records save=true, but both take from one result queue, so
// scripted results are used in call order across both kinds of dialog.
FileDialogResult FakeFileDialogService::Open(QWidget*, const FileDialogRequest& request) {
    calls.push_back({false, request});
    return TakeFront(results);
}

FileDialogResult FakeFileDialogService::Save(QWidget*, const FileDialogRequest& request) {
    calls.push_back({true, request});
    return TakeFront(results);
}

// An empty optional in the queue scripts a cancel, and so does an empty queue.
std::optional<QString> FakeInputBoxService::Ask(QWidget*, const QString& prompt,
                                                const QString& title,
                                                const QString& defaultText) {
    calls.push_back({prompt, title, defaultText});
    if (answers.empty()) return std::nullopt;
    const bool given = answers.front().has_value();
    const QString text = answers.front().value_or(QString());
    answers.pop_front();
    if (!given) return std::nullopt;
    return text;
}

UrlOpenResult FakeUrlOpener::Open(const QUrl& url) {
    opened.push_back(url);
    // A URL that IsOpenableUrl refuses returns NotAllowed whatever `result` holds, but it is still
    // recorded in `opened`.
    return IsOpenableUrl(url) ? result : UrlOpenResult::NotAllowed;
}

bool FakeHelpViewer::Show(const QString& htmlPath) {
    shown.push_back(htmlPath);
    return result;
}

FakePrinterService::~FakePrinterService() { delete lastPage; }

PrintResult FakePrinterService::Print(const QString& documentName, const PagePainter& paint) {
    PrintResult result;
    // With no printer, the result keeps printed false and carries an error, and nothing is added
    // to documents.
    if (!printerAvailable) {
        result.error = "No printer is available.";
        return result;
    }
    delete lastPage;
    // Each job replaces the previous page with a white pageWidth x pageHeight image (800 x 1100
    // unless a test changes it). That image is passed to the painter as its whole page.
    lastPage = new QImage(pageWidth, pageHeight, QImage::Format_RGB32);
    lastPage->fill(Qt::white);
    QPainter painter(lastPage);
    paint(painter, QRect(0, 0, pageWidth, pageHeight));
    // Ends painting before the job is recorded, so lastPage is complete when a test reads it.
    painter.end();
    documents.push_back(documentName);
    result.printed = true;
    return result;
}

EditResult FakeTextEditorService::EditAndWait(const QString& path, QString*) {
    edited.push_back(path);
    if (edit) edit(path);
    return EditResult::Closed;
}

WaitResult FakeProgramLauncher::RunAndWait(const ProgramCommand& command, WindowMode mode) {
    calls.push_back({command, mode});
    if (behaviour) return behaviour(command, mode);
    WaitResult result;
    result.started = true;
    result.finished = true;
    result.exitCode = 0;
    return result;
}

WaitResult CountingProgramLauncher::RunAndWait(const ProgramCommand& command, WindowMode mode) {
    ++starts;
    modes.push_back(mode);
    // Counts the start and records its mode, then really runs the program through a fresh
    // QtProgramLauncher.
    return QtProgramLauncher().RunAndWait(command, mode);
}

int CountingProgramLauncher::StartsIn(WindowMode mode) const {
    return static_cast<int>(std::count(modes.begin(), modes.end(), mode));
}

FakePlatform::FakePlatform() : installed_(fakes()) {}

// The fakes are declared before installed_, so they already exist when the constructor's
// initializer calls this.
Services FakePlatform::fakes() {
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
