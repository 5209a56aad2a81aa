#pragma once

// Recording fakes of every service, for tests. `FakePlatform` installs all of them for its
// lifetime:
//
//   kvr::FakePlatform fakes;
//   fakes.messages.answers = {kvr::MessageAnswer::Yes};
//   window.saveClicked();
//   EXPECT_EQ(fakes.messages.shown.at(0).title, "Save Error");
//
// Scripted answers are used in order; when they run out, a message box answers with its first
// button (Ok or Yes), and dialogs and input boxes are cancelled.

#include "services.h"

#include <deque>
#include <vector>

namespace kvr {

class FakeMessageBoxService : public MessageBoxService {
public:
    MessageAnswer Show(QWidget* parent, const MessageRequest& request) override;
    std::vector<MessageRequest> shown;
    std::deque<MessageAnswer> answers;
};

class FakeFileDialogService : public FileDialogService {
public:
    struct Call {
        bool save = false;
        FileDialogRequest request;
    };
    FileDialogResult Open(QWidget* parent, const FileDialogRequest& request) override;
    FileDialogResult Save(QWidget* parent, const FileDialogRequest& request) override;
    std::vector<Call> calls;
    std::deque<FileDialogResult> results;  // a default FileDialogResult is a cancel
};

class FakeInputBoxService : public InputBoxService {
public:
    struct Call {
        QString prompt;
        QString title;
        QString defaultText;
    };
    std::optional<QString> Ask(QWidget* parent, const QString& prompt, const QString& title,
                               const QString& defaultText) override;
    std::vector<Call> calls;
    std::deque<std::optional<QString>> answers;
};

class FakeUrlOpener : public UrlOpener {
public:
    UrlOpenResult Open(const QUrl& url) override;
    std::vector<QUrl> opened;                     // every URL asked for
    UrlOpenResult result = UrlOpenResult::Opened; // for allowed URLs
};

class FakeHelpViewer : public HelpViewer {
public:
    bool Show(const QString& htmlPath) override;
    std::vector<QString> shown;
    bool result = true;
};

// Records print jobs; each page is also painted into `lastPage` so tests can look at it.
class FakePrinterService : public PrinterService {
public:
    PrintResult Print(const QString& documentName, const PagePainter& paint) override;
    std::vector<QString> documents;  // printed jobs only
    bool printerAvailable = true;
    int pageWidth = 800;
    int pageHeight = 1100;
    QImage* lastPage = nullptr;  // owned; null until the first job
    ~FakePrinterService() override;
};

class FakeTextEditorService : public TextEditorService {
public:
    EditResult EditAndWait(const QString& path, QString* error) override;
    std::vector<QString> edited;
    // Runs in place of the editor (e.g. to change the file as a user would); may be empty.
    std::function<void(const QString& path)> edit;
};

class FakeBell : public Bell {
public:
    void Ring() override { ++rings; }
    int rings = 0;
};

// Records commands instead of starting programs. `behaviour` decides the outcome (e.g. writes
// the model's output file); without it every program starts and ends with status 0.
class FakeProgramLauncher : public ProgramLauncher {
public:
    struct Call {
        ProgramCommand command;
        WindowMode mode;
    };
    WaitResult RunAndWait(const ProgramCommand& command, WindowMode mode) override;
    std::vector<Call> calls;
    std::function<WaitResult(const ProgramCommand&, WindowMode)> behaviour;
};

// A launcher that counts starts and then really starts the program.
class CountingProgramLauncher : public ProgramLauncher {
public:
    WaitResult RunAndWait(const ProgramCommand& command, WindowMode mode) override;
    // The starts in `mode`: the treatment pre-runs run their model hidden, a single run shown.
    int StartsIn(WindowMode mode) const;
    int starts = 0;
    std::vector<WindowMode> modes;  // of every start, in order
};

class FakePlatform {
public:
    FakePlatform();
    FakeMessageBoxService messages;
    FakeFileDialogService files;
    FakeInputBoxService input;
    FakeUrlOpener urls;
    FakeHelpViewer help;
    FakePrinterService printer;
    FakeTextEditorService editor;
    FakeBell bell;
    FakeProgramLauncher launcher;

private:
    Services fakes();
    ScopedServices installed_;
};

}  // namespace kvr
