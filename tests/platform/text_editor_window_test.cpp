// The text editor: bytes and line ends survive an edit, saves are atomic, and a waited edit
// returns when its window closes while other work goes on.
#include "fake_services.h"
#include "file_bytes.h"
#include "full_disk.h"
#include "text_editor_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace kvr {
namespace {

std::string ReadBytes(const QString& path) { return ReadFileBytes(path).value_or("<missing>"); }

void WriteBytes(const QString& path, const std::string& bytes) { ASSERT_TRUE(SaveFileBytes(path, bytes)); }

TEST(TextEditorWindowTest, KeepsLatin1BytesAndLineEnds) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;  // after appending "3" at the end of the text
    } cases[] = {
        {"CR LF", "1\tS\t\xe6\r\n2\r\n", "1\tS\t\xe6\r\n2\r\n3"},
        {"LF alone", "a\nb", "a\nb3"},
        {"new file", "", "3"},
        {"no-break space and every high byte", "\xa0|\xff|\x80\x85\r\n", "\xa0|\xff|\x80\x85\r\n3"},
        {"blank lines and no line end", "\r\n\r\nx", "\r\n\r\nx3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("batch.kvb");
        if (!c.before.empty()) WriteBytes(path, c.before);
        TextEditorWindow editor;
        QString error;
        ASSERT_TRUE(editor.openFile(path, &error));
        EXPECT_FALSE(editor.isModified());
        editor.setText(editor.text() + "3");
        ASSERT_TRUE(editor.save(&error)) << error.toStdString();
        EXPECT_EQ(ReadBytes(path), c.after);
        EXPECT_FALSE(editor.isModified());
    }
}

TEST(TextEditorWindowTest, AFailedSaveIsReportedAndNothingIsWritten) {
    QTemporaryDir dir;
    TextEditorWindow editor;
    QString error;
    ASSERT_TRUE(editor.openFile(dir.filePath("no/such/folder/file.txt"), &error));
    editor.setText("text");
    EXPECT_FALSE(editor.save(&error));
    EXPECT_TRUE(error.contains("could not be saved"));
    EXPECT_TRUE(editor.isModified());
}

// A disk too full for the edited text: closing with Yes reports the failed save and stays
// open, the file keeps its old bytes and the edit stays unsaved.
TEST(TextEditorWindowTest, FullDiskKeepsTheFileAndTheEdit) {
    test::FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    FakePlatform fakes;
    const QString path = disk.filePath("batch.kvb");
    WriteBytes(path, "old line\r\n");
    ASSERT_TRUE(disk.Fill());
    TextEditorWindow editor;
    QString error;
    ASSERT_TRUE(editor.openFile(path, &error));
    editor.show();
    editor.setText(QString(20000, u'x'));
    fakes.messages.answers = {MessageAnswer::Yes};
    EXPECT_FALSE(editor.close());
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    EXPECT_EQ(fakes.messages.shown[1].title, "Save Error");
    EXPECT_EQ(ReadBytes(path), "old line\r\n");
    EXPECT_TRUE(editor.isModified());
}

TEST(TextEditorWindowTest, TextLatin1CannotHoldIsRefusedAndTheFileKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath("batch.kvb");
    WriteBytes(path, "old\r\n");
    TextEditorWindow editor;
    QString error;
    ASSERT_TRUE(editor.openFile(path, &error));
    editor.setText(QString::fromUtf8("price \u20ac 5\n"));
    EXPECT_FALSE(editor.save(&error));
    EXPECT_TRUE(error.contains(QString::fromUtf8("\u20ac"))) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_TRUE(editor.isModified());
}

TEST(TextEditorWindowTest, ClosingWithChangesAsksFirst) {
    struct Case {
        MessageAnswer answer;
        bool closes;
        std::string saved;
    } cases[] = {
        {MessageAnswer::Yes, true, "new"},
        {MessageAnswer::No, true, "old"},
        {MessageAnswer::Cancel, false, "old"},
    };
    for (const Case& c : cases) {
        FakePlatform fakes;
        fakes.messages.answers = {c.answer};
        QTemporaryDir dir;
        const QString path = dir.filePath("f.txt");
        WriteBytes(path, "old");
        TextEditorWindow editor;
        QString error;
        ASSERT_TRUE(editor.openFile(path, &error));
        editor.show();
        editor.setText("new");
        EXPECT_EQ(editor.close(), c.closes);
        EXPECT_EQ(ReadBytes(path), c.saved);
        EXPECT_EQ(fakes.messages.shown.size(), 1u);
    }
}

TEST(TextEditorWindowTest, WaitedEditReturnsWhenTheWindowClosesWhileTimersRun) {
    QTemporaryDir dir;
    const QString path = dir.filePath("seq.kvb");
    WriteBytes(path, "line\r\n");
    // The editor is closed from a timer of the waiting program, after the timer has fired a
    // few times: both show that window events and timers keep running during the wait.
    int ticks = 0;
    bool edited = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks < 5 || edited) return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<TextEditorWindow*>(window);
            if (!editor || !editor->isVisible()) continue;
            editor->setText(editor->text() + "more");
            editor->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)->click();
            editor->close();
            edited = true;
        }
    });
    ticker.start(10);
    QString error;
    EXPECT_TRUE(QtTextEditorService().EditAndWait(path, &error));
    EXPECT_TRUE(edited);
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(ReadBytes(path), "line\r\nmore");
}

TEST(TextEditorWindowTest, AnEndRefusedInTheEditorEndsTheProgramWhenTheEditorCloses) {
    // The main window is closed and the program asked to end while the editor holds unsaved
    // text; every question about it is answered Cancel, so the editor stays open. When it is
    // closed later (No: nothing saved), the program ends instead of running on unseen.
    FakePlatform fakes;
    fakes.messages.answers.assign(5, MessageAnswer::Cancel);
    QTemporaryDir dir;
    const QString path = dir.filePath("seq.kvb");
    WriteBytes(path, "old");
    QWidget mainWindow;
    mainWindow.show();
    QObject context;
    bool returned = false;
    bool openAfterRefusedEnd = false;
    QTimer::singleShot(0, &context, [&] {
        QTimer::singleShot(0, &context, [&] {
            TextEditorWindow* editor = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<TextEditorWindow*>(window)) editor = found;
            }
            ASSERT_NE(editor, nullptr);
            editor->setText("new");
            mainWindow.close();
            QCoreApplication::quit();
            // Whatever the ending still has queued runs before the user closes the editor.
            QTimer::singleShot(0, editor, [&fakes, editor, &openAfterRefusedEnd] {
                openAfterRefusedEnd = editor->isVisible();
                fakes.messages.answers = {MessageAnswer::No};
                editor->close();
            });
        });
        QString error;
        QtTextEditorService().EditAndWait(path, &error);
        returned = true;
    });
    QTimer::singleShot(10000, &context, [] { QCoreApplication::exit(3); });  // left running
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(openAfterRefusedEnd);
    EXPECT_EQ(ReadBytes(path), "old");
}

}  // namespace
}  // namespace kvr
