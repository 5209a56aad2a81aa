// The service registry, its recording fakes and the parts of the Qt services that need no
// user: message titles, filter conversion, which addresses may be opened, the help window and
// printing into a PDF file.
#include "fake_services.h"
#include "file_bytes.h"
#include "file_dialog.h"
#include "qt_services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace kvr {
namespace {

// The real message box, input box and file dialogs are framed as dialogs: a title and a close
// box, no minimise or maximise button (a minimised modal message would take its window along
// and leave every other window unanswering).
TEST(ServicesTest, MessagesInputBoxesAndFileDialogsOfferNoMinimiseOrMaximise) {
    // Real Qt services, not fakes: no FakePlatform is installed here, so each call below opens an
    // actual dialog that the poll timer has to close.
    const Services qt = QtServices();
    QWidget owner;
    // The owner is shown so that each dialog opens as a modal child of a visible window.
    owner.show();
    FileDialogRequest open;
    open.title = "Open";
    open.startFolder = QDir::tempPath();
    FileDialogRequest save = open;
    save.title = "Save As";
    // Each entry pairs a trace label with a call that blocks in the dialog's own event loop until
    // the dialog closes.
    const std::pair<const char*, std::function<void()>> opens[] = {
        {"message box", [&] { qt.messages->Show(&owner, {"Chart sent to default printer.", "KVR"}); }},
        {"question", [&] {
             qt.messages->Show(&owner, {"Replace it?", "KVR", MessageIcon::Question, MessageButtons::YesNo});
         }},
        {"input box", [&] { qt.input->Ask(&owner, "Select a filename to save as with no extension:", {}, {}); }},
        {"open dialog", [&] { qt.files->Open(&owner, open); }},
        {"save dialog", [&] { qt.files->Save(&owner, save); }},
    };
    for (const auto& [what, show] : opens) {
        SCOPED_TRACE(what);
        Qt::WindowFlags flags;
        Qt::WindowFlags windowSystemFlags;
        bool seen = false;
        // The timer is started before show() because show() does not return until the dialog is
        // closed. The timer then fires inside the dialog's event loop.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The native window handle can still be null just after the dialog appears. Waiting
            // for it ensures the window-system flags are read from the real window.
            if (!modal || !modal->windowHandle()) return;
            poll.stop();
            seen = true;
            flags = modal->windowFlags();
            windowSystemFlags = modal->windowHandle()->flags();
            // Closing the modal ends its event loop, so show() returns and the loop moves to the
            // next entry.
            modal->close();
        });
        poll.start();
        show();
        // If show() returned without a modal ever being found, the flags were never filled in and
        // the checks below would be meaningless.
        ASSERT_TRUE(seen);
        // The widget's own flags and the flags handed to the window system are checked separately,
        // since either could carry a minimise or maximise button.
        for (const Qt::WindowFlags f : {flags, windowSystemFlags}) {
            EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
            EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint)) << "only the buttons asked for";
            EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint));
            EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint));
        }
    }
}

TEST(ServicesTest, FakesAreInstalledForTheirLifetimeOnly) {
    // The program's own message service is kept so the test can confirm it is back once every fake
    // is gone.
    const MessageBoxService* program = CurrentServices().messages;
    {
        FakePlatform fakes;
        EXPECT_EQ(CurrentServices().messages, &fakes.messages);
        EXPECT_EQ(CurrentServices().launcher, &fakes.launcher);
        {
            FakeBell inner;
            Services only;
            only.bell = &inner;
            // ScopedServices installs only the members set in `only`. Here that is just the bell,
            // so messages still resolve to the enclosing fakes (checked on the next lines).
            ScopedServices scoped(only);
            EXPECT_EQ(CurrentServices().bell, &inner);
            EXPECT_EQ(CurrentServices().messages, &fakes.messages);
        }
        // Leaving the inner scope restores the bell from FakePlatform, not the program's bell.
        EXPECT_EQ(CurrentServices().bell, &fakes.bell);
    }
    EXPECT_EQ(CurrentServices().messages, program);
}

TEST(ServicesTest, AMessageWithoutTitleOfItsOwnShowsTheApplicationsName) {
    FakePlatform fakes;
    // Scripted answers are used in order. This single No answers the first question, leaving the
    // third one unscripted.
    fakes.messages.answers = {MessageAnswer::No};
    // An empty title is recorded as the application's name (see the check on shown[0] below).
    EXPECT_EQ(ShowMessage(nullptr, {"Save changes?", {}, MessageIcon::Question,
                                    MessageButtons::YesNo}),
              MessageAnswer::No);
    // A message with no buttons given answers Ok.
    EXPECT_EQ(ShowMessage(nullptr, {"Bad input", "Input Error", MessageIcon::Exclamation}),
              MessageAnswer::Ok);
    // Unscripted questions take their first button.
    EXPECT_EQ(ShowMessage(nullptr, {"Again?", {}, MessageIcon::Question, MessageButtons::YesNo}),
              MessageAnswer::Yes);
    // Every message, scripted or not, is recorded in the order shown.
    ASSERT_EQ(fakes.messages.shown.size(), 3u);
    EXPECT_EQ(fakes.messages.shown[0].title, QApplication::applicationName());
    EXPECT_EQ(fakes.messages.shown[1].title, "Input Error");
    EXPECT_EQ(fakes.messages.shown[1].icon, MessageIcon::Exclamation);
}

TEST(ServicesTest, FileFiltersInQtsForm) {
    // The label already lists its pattern in parentheses, so it passes through unchanged and the
    // pattern part is dropped.
    EXPECT_EQ(FileFilters("Text (*.txt)|*.txt|HTML (*.html)|*.html"),
              (QStringList{"Text (*.txt)", "HTML (*.html)"}));
    // A label without parentheses gets its patterns appended, with semicolons turned into spaces.
    // For example, "Pictures|*.bmp;*.jpg" gives "Pictures (*.bmp *.jpg)".
    EXPECT_EQ(FileFilters("Run Files|*.kvn|Pictures|*.bmp;*.jpg"),
              (QStringList{"Run Files (*.kvn)", "Pictures (*.bmp *.jpg)"}));
    // The patterns decide what is listed; "*.*" lists every file.
    EXPECT_EQ(FileFilters("Txt Files (*.txt)|*.txt|HTML documents (*.htm/html)|*.htm;*.html"),
              (QStringList{"Txt Files (*.txt)", "HTML documents (*.htm *.html)"}));
    // "*.*" becomes "*" so that files without an extension are listed too. A pattern like "*.kv*"
    // on the next line is left as it is.
    EXPECT_EQ(FileFilters("KVR Config (*.kvn)|*.kvn|All Files (*.*)|*.*"),
              (QStringList{"KVR Config (*.kvn)", "All Files (*)"}));
    EXPECT_EQ(FileFilters("All Files (*.kv*)|*.kv*"), QStringList{"All Files (*.kv*)"});
    EXPECT_TRUE(FileFilters("").isEmpty());
}

TEST(ServicesTest, FakeDialogsAnswerInOrderThenCancel) {
    FakePlatform fakes;
    // The fake file dialog returns its queued results in order and reports a cancel once they run
    // out, so the Save call below is cancelled.
    fakes.files.results = {{"/tmp/a.kvn", 0}};
    // The nullopt answer cancels the second Ask. The third Ask finds the queue empty and cancels
    // as well.
    fakes.input.answers = {QString("Chart 1"), std::nullopt};
    FileDialogRequest request;
    request.filters = FileFilters("Run Files (*.kvn)|*.kvn");
    EXPECT_EQ(CurrentServices().files->Open(nullptr, request).path, "/tmp/a.kvn");
    EXPECT_TRUE(CurrentServices().files->Save(nullptr, request).cancelled());
    ASSERT_EQ(fakes.files.calls.size(), 2u);
    EXPECT_TRUE(fakes.files.calls[1].save);
    EXPECT_EQ(CurrentServices().input->Ask(nullptr, "Title?", {}, {}), QString("Chart 1"));
    EXPECT_FALSE(CurrentServices().input->Ask(nullptr, "Title?", {}, {}).has_value());
    EXPECT_FALSE(CurrentServices().input->Ask(nullptr, "Title?", {}, {}).has_value());
}

// Qt's dialog reads quoted text as a list of names: `my stand "dq"` would save as "dq.kvn".
// Every save dialog takes the typed text as one name, and refuses one it cannot take as one
// with a message while it stays open.
TEST(ServicesTest, SaveDialogTakesATypedNameAsOneNameOrRefusesIt) {
    // The fakes catch the refusal message, so no real message box blocks the test.
    FakePlatform fakes;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileDialogRequest request;
    request.title = "Save As";
    request.startFolder = dir.path();
    request.filters = {"KVR Config (*.kvn)", "All Files (*)"};
    // The default suffix is added to a typed name that has none: "my stand" becomes "my
    // stand.kvn". A name that already ends in .kvn is kept as typed.
    request.defaultSuffix = "kvn";

    struct Case { const char* typed; const char* savedAs; };  // null: refused
    const Case cases[] = {
        {"my stand \"dq\"", nullptr},
        {"\"a\" \"b\"", nullptr},
        {"\"quoted\"", nullptr},
        {"my stand", "my stand.kvn"},
        {"it's, a stand (2).kvn", "it's, a stand (2).kvn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fakes.messages.shown.clear();
        FileDialog dialog(nullptr, request, true);
        ASSERT_NE(dialog.nameBox(), nullptr);
        dialog.nameBox()->setText(QString::fromUtf8(c.typed));
        // accept() is called directly, without exec(). A refused name leaves the dialog unaccepted
        // and its choice cancelled.
        dialog.accept();
        if (c.savedAs) {
            EXPECT_TRUE(fakes.messages.shown.empty());
            // The chosen path is the typed name joined to the start folder, and filter index 0 is
            // the first filter, "KVR Config".
            EXPECT_EQ(dialog.Chosen().path, QDir(dir.path()).filePath(QString::fromUtf8(c.savedAs)));
            EXPECT_EQ(dialog.Chosen().filterIndex, 0);
        } else {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(dialog.Chosen().cancelled());
            ASSERT_EQ(fakes.messages.shown.size(), 1u);
            const MessageRequest& message = fakes.messages.shown[0];
            EXPECT_EQ(message.title, "Save As");
            EXPECT_EQ(message.icon, MessageIcon::Exclamation);
            EXPECT_TRUE(message.text.startsWith("\"" + QString::fromUtf8(c.typed) + "\" cannot be used"))
                << message.text.toStdString();
        }
    }
    // The dialog only picks a name. No case, accepted or refused, creates a file in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(ServicesTest, OnlyWebAddressesAndLocalFilesAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    } cases[] = {
        {"http://example.org/", true},   {"https://example.org/a?b=c", true},
        {"file:///tmp/report.html", true}, {"ftp://example.org/", false},
        {"javascript:alert(1)", false},  {"mailto:a@b.c", false},
        {"", false},
    };
    // Open is only called on addresses that must be refused, so the test never starts a real
    // browser.
    QtUrlOpener opener;
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableUrl(QUrl(c.url)), c.openable) << c.url;
        // The program's opener refuses without starting anything.
        if (!c.openable) {
            EXPECT_EQ(opener.Open(QUrl(c.url)), UrlOpenResult::NotAllowed) << c.url;
        }
    }
}

// Sets an environment variable for the life of a test, or unsets it (null value).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(ServicesTest, WithNoProgramToOpenAnAddressTheOpenerSaysSoInsteadOfFailing) {
    QTemporaryDir bin;
    const QByteArray path = QFile::encodeName(bin.path());
    // PATH is narrowed to an empty temporary folder, and both browser variables are unset, so no
    // opener program can be found.
    ScopedEnv pathEnv("PATH", &path);
    ScopedEnv browser("BROWSER", nullptr);
    ScopedEnv defaultBrowser("DEFAULT_BROWSER", nullptr);
    // The report file is never created. Only the lookup of an opener program matters here.
    const QUrl report = QUrl::fromLocalFile(bin.filePath("report.html"));
    const QUrl web(QStringLiteral("https://example.org/"));

    // Nothing on the PATH opens anything: the user hears that there is no browser, and
    // nothing is started.
    QtUrlOpener opener;
    EXPECT_EQ(opener.Open(report), UrlOpenResult::NoBrowser);
    EXPECT_EQ(opener.Open(web), UrlOpenResult::NoBrowser);

    // A browser named by the environment opens web addresses, not local files.
    const QString named = bin.filePath("mybrowser");
    ASSERT_TRUE(SaveFileBytes(named, "#!/bin/sh\nexit 0\n"));
    // The script is made executable for its owner so that the PATH search accepts it as a runnable
    // program.
    QFile::setPermissions(named, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray namedBrowser = "mybrowser";
    // This is declared after `browser`, so it is destroyed first. BROWSER goes back to unset
    // before `browser` restores the original value.
    ScopedEnv browserEnv("BROWSER", &namedBrowser);
    // BROWSER holds a bare name, which is found through the narrowed PATH. HasUrlOpenerProgram
    // only looks the program up and starts nothing.
    EXPECT_TRUE(HasUrlOpenerProgram(web));
    EXPECT_FALSE(HasUrlOpenerProgram(report));

    // xdg-open opens both.
    const QString xdgOpen = bin.filePath("xdg-open");
    ASSERT_TRUE(SaveFileBytes(xdgOpen, "#!/bin/sh\nexit 0\n"));
    QFile::setPermissions(xdgOpen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(HasUrlOpenerProgram(report));
    EXPECT_TRUE(HasUrlOpenerProgram(web));
}

TEST(ServicesTest, HelpWindowShowsTheHtmlFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("kvrhelp.html");
    ASSERT_TRUE(SaveFileBytes(path, "<html><body><h1>Defining a stand</h1></body></html>"));
    QtHelpViewer viewer;
    // A missing file makes Show return false.
    EXPECT_FALSE(viewer.Show(dir.filePath("missing.html")));
    ASSERT_TRUE(viewer.Show(path));
    QTextBrowser* shown = nullptr;
    // The last visible text browser among the top-level windows is taken as the one the viewer
    // opened.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* browser = qobject_cast<QTextBrowser*>(window); browser && browser->isVisible()) {
            shown = browser;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->toPlainText().contains("Defining a stand"));
    // Closing the window keeps it from lingering into the tests that follow.
    shown->close();
}

void PaintBox(QPainter& painter, const QRect& page) {
    // Fills the top-left quarter of the page: a rectangle from the page's corner with half the
    // page's width and height.
    painter.fillRect(QRect(page.topLeft(), page.size() / 2), Qt::black);
}

TEST(ServicesTest, PrintsIntoAPdfFile) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    // Constructing the service with a path sends its output into that PDF file instead of a
    // printer.
    const PrintResult result = QtPrinterService(pdf).Print("Chart", PaintBox);
    EXPECT_TRUE(result.printed) << result.error.toStdString();
    // value_or("") turns a missing file into a failed check instead of an error.
    EXPECT_TRUE(ReadFileBytes(pdf).value_or("").starts_with("%PDF"));
}

TEST(ServicesTest, FakePrinterWithoutPrinterPrintsNothing) {
    FakePlatform fakes;
    // With no printer, Print fails with an error text and records no document. After the flag is
    // reset, the same call prints.
    fakes.printer.printerAvailable = false;
    PrintResult result = CurrentServices().printer->Print("Chart", PaintBox);
    EXPECT_FALSE(result.printed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(fakes.printer.documents.empty());
    fakes.printer.printerAvailable = true;
    result = CurrentServices().printer->Print("Chart", PaintBox);
    EXPECT_TRUE(result.printed);
    ASSERT_NE(fakes.printer.lastPage, nullptr);
    // The point at 10,10 lies inside PaintBox's black quarter, while 700,1000 lies outside it on
    // the fake's page.
    EXPECT_EQ(fakes.printer.lastPage->pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(fakes.printer.lastPage->pixelColor(700, 1000), QColor(Qt::white));
}

}  // namespace
}  // namespace kvr
