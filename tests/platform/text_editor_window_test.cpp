// The text editor: bytes and line ends survive an edit, saves are atomic, and a waited edit
// returns when its window closes while other work goes on.
#include "fake_services.h"
#include "file_bytes.h"
#include "full_disk.h"
#include "text_editor_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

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
    EXPECT_EQ(QtTextEditorService().EditAndWait(path, &error), EditResult::Closed);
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

std::vector<TextEditorWindow*> OpenEditors() {
    std::vector<TextEditorWindow*> editors;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* editor = qobject_cast<TextEditorWindow*>(window);
        if (editor && editor->isVisible()) editors.push_back(editor);
    }
    return editors;
}

// Before the program ends, each editor holding unsaved text asks its own question: Yes saves,
// No gives the text up, and Cancel keeps the program, with every editor open and its text.
TEST(TextEditorWindowTest, BeforeTheEndEachEditorWithUnsavedTextAsksItsOwnQuestion) {
    struct Case {
        std::deque<MessageAnswer> answers;
        bool ends;
        std::size_t asked;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {{MessageAnswer::Cancel}, false, 1, "old", "old"},
        {{MessageAnswer::Yes, MessageAnswer::Cancel}, false, 2, "typed 1", "old"},
        {{MessageAnswer::No, MessageAnswer::Yes}, true, 2, "old", "typed 2"},
        {{MessageAnswer::Yes, MessageAnswer::Yes}, true, 2, "typed 1", "typed 2"},
    };
    for (const Case& c : cases) {
        FakePlatform fakes;
        fakes.messages.answers = c.answers;
        QTemporaryDir dir;
        TextEditorWindow editors[3];
        for (int i = 0; i < 3; ++i) {
            const QString path = dir.filePath(QString("f%1.txt").arg(i + 1));
            WriteBytes(path, "old");
            QString error;
            ASSERT_TRUE(editors[i].openFile(path, &error));
            editors[i].show();
            if (i < 2) editors[i].setText(QString("typed %1").arg(i + 1));  // the third is unchanged
        }
        EXPECT_EQ(TextEditorsLetTheProgramEnd(), c.ends);
        EXPECT_EQ(fakes.messages.shown.size(), c.asked);
        EXPECT_EQ(ReadBytes(dir.filePath("f1.txt")), c.first);
        EXPECT_EQ(ReadBytes(dir.filePath("f2.txt")), c.second);
        EXPECT_EQ(ReadBytes(dir.filePath("f3.txt")), "old");
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(editors[i].isVisible()) << "nothing closes before the program ends";
            EXPECT_EQ(editors[i].text(), QString("typed %1").arg(i + 1));
        }
    }
}

// A file that an editor already shows gets no second editor, whose save would overwrite the
// first one's: that editor comes forward, with the file as it is now unless it holds typed text.
TEST(TextEditorWindowTest, EditingAFileAlreadyOpenBringsThatEditorForward) {
    FakePlatform fakes;
    QTemporaryDir dir;
    const QString path = dir.filePath("seq.kvb");
    WriteBytes(path, "old");
    QtTextEditorService service;
    EditResult second = EditResult::Failed;
    EditResult third = EditResult::Failed;
    std::size_t editorsOpen = 0;
    QString shownAfterSecond;
    QString shownAfterThird;
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        WriteBytes(path, "written meanwhile");
        QString error;
        second = service.EditAndWait(dir.path() + "/./seq.kvb", &error);
        editorsOpen = OpenEditors().size();
        if (editorsOpen != 1) return;
        TextEditorWindow* editor = OpenEditors().front();
        shownAfterSecond = editor->text();
        editor->setText("typed");
        third = service.EditAndWait(path, &error);
        shownAfterThird = editor->text();
        fakes.messages.answers = {MessageAnswer::Yes};
        editor->close();
    });
    QTimer::singleShot(5000, &context, [] {
        for (TextEditorWindow* editor : OpenEditors()) delete editor;  // never left waiting
    });
    QString error;
    EXPECT_EQ(service.EditAndWait(path, &error), EditResult::Closed);
    EXPECT_EQ(second, EditResult::AlreadyOpen);
    EXPECT_EQ(third, EditResult::AlreadyOpen);
    EXPECT_EQ(editorsOpen, 1u);
    EXPECT_EQ(shownAfterSecond, "written meanwhile");
    EXPECT_EQ(shownAfterThird, "typed");
    EXPECT_EQ(ReadBytes(path), "typed");
}

// Opens `path` in `editor` and shows it, as the editor comes up for the user.
void OpenShown(TextEditorWindow& editor, const QString& path) {
    QString error;
    ASSERT_TRUE(editor.openFile(path, &error)) << error.toStdString();
    editor.show();
}

// Types `keys` at the end of the editor's text, at a typist's pace.
void TypeAtEnd(TextEditorWindow& editor, const QString& keys) {
    auto* text = editor.findChild<QPlainTextEdit*>();
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, keys, Qt::NoModifier, 20);
}

// A report's parameter block: its headings and figures are TAB-separated, laid out for TAB
// stops every 8 characters. In the editor each figure stands under its heading, in the column
// where the same text with blanks would put it.
TEST(TextEditorWindowTest, TabsStopEveryEightCharactersSoFiguresStayUnderTheirHeadings) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    WriteBytes(path, "MET\tNAT\tSPEC\tLC\tSI\tFREQ\r\nY\tN\tRS\t6\t0.0\t2500\r\n"
                     "01234567890123456789012345678901234567890123456789\r\n");
    TextEditorWindow editor;
    OpenShown(editor, path);
    auto* text = editor.findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    auto xAt = [text](int line, int column) {
        QTextCursor cursor(text->document()->findBlockByNumber(line));
        cursor.setPosition(cursor.block().position() + column);
        return text->cursorRect(cursor).left();
    };
    struct Place {
        int line;
        int character;  // in the line
        int column;     // where the blanks of line 2 put it
    };
    const Place places[] = {
        {0, 4, 8},    // "NAT"
        {0, 16, 32},  // "SI"
        {0, 19, 40},  // "FREQ"
        {1, 2, 8},    // "N", under "NAT"
        {1, 9, 32},   // "0.0", under "SI"
        {1, 13, 40},  // "2500", under "FREQ"
    };
    for (const Place& p : places) EXPECT_EQ(xAt(p.line, p.character), xAt(2, p.column)) << p.line << ":" << p.character;
    if (const QByteArray folder = qgetenv("KVR_SCREENSHOTS"); !folder.isEmpty())
        editor.grab().save(QString::fromLocal8Bit(folder) + "/editor-tabs.png");
}

// The file was written by someone else (Apply of the batch panel, a later batch run) while
// the editor held it: a save does not write over that without the user's word.
TEST(TextEditorWindowTest, SavingOverAFileChangedOnDiskAsksFirst) {
    struct Case {
        const char* what;
        bool changedMeanwhile;
        std::deque<MessageAnswer> answers;
        std::string file;          // after Save
        QString shown;             // the editor's text after Save
        bool modified;             // the editor's text still unsaved
    };
    const Case cases[] = {
        {"unchanged: saved at once", false, {}, "old line typed", "old line typed", false},
        {"Yes: saved over it", true, {MessageAnswer::Yes}, "old line typed", "old line typed", false},
        {"No: the file as it is now", true, {MessageAnswer::No}, "stocking 45", "stocking 45", false},
        {"Cancel: nothing saved", true, {MessageAnswer::Cancel}, "stocking 45", "old line typed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform fakes;
        fakes.messages.answers = c.answers;
        QTemporaryDir dir;
        const QString path = dir.filePath("stands.kvb");
        WriteBytes(path, "old line");
        TextEditorWindow editor;
        OpenShown(editor, path);
        TypeAtEnd(editor, " typed");
        if (c.changedMeanwhile) WriteBytes(path, "stocking 45");
        QPushButton* save = nullptr;
        for (QPushButton* button : editor.findChildren<QPushButton*>()) {
            if (button->text() == "&Save") save = button;
        }
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(ReadBytes(path), c.file);
        EXPECT_EQ(editor.text(), c.shown);
        EXPECT_EQ(editor.isModified(), c.modified);
        ASSERT_EQ(fakes.messages.shown.size(), c.changedMeanwhile ? 1u : 0u);
        if (c.changedMeanwhile) {
            EXPECT_EQ(fakes.messages.shown[0].text.toStdString(),
                      "\"stands.kvb\" was changed on disk after it was opened here.\n\nYes saves this window's text "
                      "over those changes.\nNo gives up the changes made here and shows the file as it is now.\n"
                      "Cancel saves nothing.");
        }
        // Closing with the text saved or given up asks nothing more; with Cancel's unsaved
        // text it asks, and a second Cancel keeps the window.
        fakes.messages.shown.clear();
        fakes.messages.answers = {MessageAnswer::Cancel};
        EXPECT_EQ(editor.close(), !c.modified);
        EXPECT_EQ(fakes.messages.shown.size(), c.modified ? 1u : 0u);
        EXPECT_EQ(ReadBytes(path), c.file);
    }
}

// An editor without changes of its own that comes to the front again shows the file as it is
// now, so that its next edit starts from what the file holds.
TEST(TextEditorWindowTest, ComingBackToAnUnchangedEditorShowsTheFileAsItIsNow) {
    FakePlatform fakes;
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    WriteBytes(path, "first batch");
    TextEditorWindow editor;
    OpenShown(editor, path);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    WriteBytes(path, "second batch");
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_EQ(editor.text(), "second batch");
    EXPECT_FALSE(editor.isModified());
    // A save from there asks nothing: the editor knows the file as it is.
    TypeAtEnd(editor, ", read");
    QTest::keyClick(editor.findChild<QPlainTextEdit*>(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(ReadBytes(path), "second batch, read");
}

}  // namespace
}  // namespace kvr
