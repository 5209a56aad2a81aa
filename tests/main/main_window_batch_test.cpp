// The batch panel inside the main window: the Mode menu, the File menu in batch mode, a batch
// file on the command line, the closing question, and the report's gridlines option.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sstream>

#include "batch_run_window.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "kvrn_swd.h"
#include "main_window_link.h"
#include "main_window_run.h"
#include "menu_keys.h"
#include "results_window.h"
#include "text_editor_window.h"
#include "run_file.h"
#include "window_state.h"

namespace kvr {
namespace {

constexpr const char* kRedOak = " \tH\tN\tY\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t0\t8\t0.0\t30\t0\t0\t100\t";
constexpr const char* kPlot7 = "Plot7\tS\tY\tY\tBF\t0\t18.5\t1\t0.0\t0.0\t60\t0\t15\t0\t0\t0.0\t0\t0\t2.4\t90\t";

class MainWindowBatch : public ::testing::Test {
protected:
    void TearDown() override { test::PutMainWindowBack(w); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        w.Adv_Mode->setChecked(false);
        w.Single_Mnu_Click();
        w.Run->setText(QStringLiteral("Run"));
        w.show();
        w.ResetRunDefinition();
        w.Batch->Batch_Seq->clear();
        w.Batch->state = BatchState{};
        w.Batch->batch_in->setText("<< No Input Selected >>");
        w.Batch->batch_out->setText("<< No Output File Selected >>");
        fakes.messages.shown.clear();
    }

    QString Write(const QString& name, const std::string& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(SaveFileBytes(path, bytes));
        return path;
    }

    QString TwoStands() { return Write("two.kvb", BatchFileText("output default txt", {kPlot7, kRedOak})); }

    bool BatchShown() const { return !w.Batch->isHidden() && w.Kvrn->isHidden(); }

    QTemporaryDir dir;
    FakePlatform fakes;
    KvrnSwd& w = KvrnSwd::Instance();
};

TEST_F(MainWindowBatch, TheModeMenuSwitchesBetweenTheTwoFrames) {
    w.Batch_Mnu->trigger();
    EXPECT_TRUE(BatchShown());
    EXPECT_TRUE(w.Batch_Mnu->isChecked());
    EXPECT_FALSE(w.Single_Mnu->isChecked());

    // An empty list: back to the steps in their start state.
    w.Stocking_Index->setText("60");
    w.Single_Mnu->trigger();
    EXPECT_FALSE(BatchShown());
    EXPECT_TRUE(w.Single_Mnu->isChecked());
    EXPECT_FALSE(w.Batch_Mnu->isChecked());
    EXPECT_TRUE(w.Stocking_Index->text().isEmpty());

    // With the panel hidden, Single Run ends an edit as an ordinary run.
    w.Run->setText(QStringLiteral("Apply"));
    w.Single_Mnu->trigger();
    EXPECT_EQ(w.Run->text(), "Run");

    // Entries, none selected: the steps keep what they hold.
    w.LoadBatchFile(TwoStands());
    w.Stocking_Index->setText("60");
    w.Single_Mnu->trigger();
    EXPECT_FALSE(BatchShown());
    EXPECT_EQ(w.Stocking_Index->text(), "60");

    // Cancel of the panel goes back too, and leaves the menu's checks alone.
    w.Batch_Mnu->trigger();
    w.Batch->Cancel_Btn_Bat->click();
    EXPECT_FALSE(BatchShown());
    EXPECT_TRUE(w.Batch_Mnu->isChecked());
}

// A batch that waits for another program in the folder says so in the caption; given up
// with Cancel, nothing in this program waits any more, and the caption is the plain one at
// once, though the other program still runs its model.
TEST_F(MainWindowBatch, TheCaptionStopsSayingWaitingWhenAWaitingBatchIsGivenUp) {
    const QString caption = w.windowTitle();
    ASSERT_FALSE(caption.contains("waiting"));
    QProcess other;  // another KVR in the folder, in the middle of a model run
    other.start(QStringLiteral(KVR_MODEL_RUN_PEER), {dir.path(), "keep"});
    ASSERT_TRUE(other.waitForStarted());
    for (int i = 0; i < 2000 && !QFile::exists(dir.filePath("keeping")); ++i) QTest::qWait(5);
    ASSERT_TRUE(QFile::exists(dir.filePath("keeping")));
    // The batch and the steps run their models in the one program folder, as in the program.
    MainWindowRun::Of(w).SetProgramFolder(dir.path());
    const auto runBatch = w.Batch->RunBatch;
    w.Batch->RunBatch = [this](BatchPanel& p) { RunBatchOnPanel(p, dir.path()); };
    w.LoadBatchFile(TwoStands());
    w.Batch_Mnu->trigger();

    QTest::mouseClick(w.Batch->StartBtn_Bat, Qt::LeftButton);
    QTest::qWait(250);
    EXPECT_EQ(w.windowTitle().toStdString(),
              caption.toStdString() + " - waiting: another KVR in this folder is running a model");
    QTest::mouseClick(w.Batch->Cancel_Btn_Bat, Qt::LeftButton);
    EXPECT_EQ(w.windowTitle(), caption);
    QTest::qWait(400);  // the folder is looked at every tenth of a second
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_EQ(other.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(dir.filePath("two.txt")));
    other.kill();
    other.waitForFinished();
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(dir.filePath("two.txt")));
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_TRUE(fakes.messages.shown.empty());
    w.Batch->RunBatch = runBatch;
    MainWindowRun::Of(w).SetProgramFolder(QString());
}

TEST_F(MainWindowBatch, ABatchFileOpensIntoThePanelFromTheMenuAndTheCommandLine) {
    const QString path = TwoStands();
    fakes.files.results = {{path, 0}};
    w.Open_Mnu_Click();
    EXPECT_TRUE(BatchShown());
    EXPECT_EQ(w.Batch->Batch_Seq->count(), 2);
    EXPECT_EQ(w.Batch->batch_out->text(), dir.filePath("two.txt"));

    w.Single_Mnu_Click();
    w.Batch->Batch_Seq->clear();
    w.OpenStartupFile({QStringLiteral("KVR"), path});
    EXPECT_TRUE(BatchShown());
    EXPECT_EQ(w.Batch->Batch_Seq->count(), 2);
    EXPECT_EQ(w.BatchInputPath(), path);
    EXPECT_TRUE(w.BatchStartEnabled());
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// File > Save after an edit of the list writes the loaded file back; the lines the list could
// not show (a comment, a sequence with a mistyped wood type) stay where they stood, and so does
// a comment the user added to the header.
TEST_F(MainWindowBatch, SaveWritesTheLoadedFileBackWithTheLinesTheListCouldNotShow) {
    const QString path = TwoStands();
    w.LoadBatchFile(path);
    w.Batch->Batch_Seq->setListIndex(0);
    w.Batch->Del_Seq_Btn->click();
    w.Save_Mnu_Click();
    EXPECT_EQ(ReadFileBytes(path), BatchFileText("output default txt", {kRedOak}));
    EXPECT_FALSE(w.Batch->state.BatchModified);
    EXPECT_TRUE(fakes.files.calls.empty());

    const std::string mistyped = "P9\tSoft\tY\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0\t0\t0\t0\t0\t0\t0\t100\t";
    const std::string header = "# North block, cruised 2026";
    auto withHeaderNote = [&](std::string file) { return file.insert(file.find("# Fields"), header + "\r\n"); };
    const std::string damaged =
        withHeaderNote(BatchFileText("output default txt", {kPlot7, "# a note", mistyped, kRedOak}));
    const QString damagedPath = Write("damaged.kvb", damaged);
    w.LoadBatchFile(damagedPath);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("In all, 2 lines were left out of the list"));
    EXPECT_EQ(w.Batch->Batch_Seq->count(), 2);
    w.Save_Mnu_Click();  // nothing changed: nothing written
    EXPECT_EQ(ReadFileBytes(damagedPath), damaged);

    w.Batch->Batch_Seq->setListIndex(1);
    w.Batch->Del_Seq_Btn->click();
    w.Save_Mnu_Click();
    EXPECT_TRUE(fakes.files.calls.empty());
    EXPECT_EQ(ReadFileBytes(damagedPath),
              withHeaderNote(BatchFileText("output default txt", {kPlot7, "# a note", mistyped})));
    EXPECT_FALSE(w.Batch->state.BatchModified);
    EXPECT_EQ(w.BatchInputPath(), damagedPath);
}

TextEditorWindow* OpenEditor() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* editor = qobject_cast<TextEditorWindow*>(window);
        if (editor && editor->isVisible()) return editor;
    }
    return nullptr;
}

int OpenEditorCount() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* editor = qobject_cast<TextEditorWindow*>(window);
        if (editor && editor->isVisible()) ++count;
    }
    return count;
}

// Text typed into the text editor survives the end of the program: the main window's close
// box, File > Exit and the results window's Exit each let the editor ask its own question
// first. Cancel keeps the program and the text; Yes writes it and the program ends. Edit
// pressed meanwhile brings the same editor forward.
TEST_F(MainWindowBatch, TypedEditorTextSurvivesClosingTheProgram) {
    QtTextEditorService realEditor;
    ScopedServices editorService({.editor = &realEditor});
    const QString path = TwoStands();
    const std::string before = *ReadFileBytes(path);
    w.LoadBatchFile(path);
    const std::string typed = std::string("P9") + (kPlot7 + 5);
    struct Seen {
        int editorsAfterSecondEdit = 0;
        bool closedOnCancel = true;
        bool exitedOnCancel = true;
        bool textKept = false;
        bool fileKept = false;
        std::size_t questions = 0;
        QString question;
    } seen;
    QObject context;
    // Once Edit has opened the editor, with the program's event loop running.
    QTimer::singleShot(50, &context, [&] {
        TextEditorWindow* editor = OpenEditor();
        if (!editor) return;
        auto* text = editor->findChild<QPlainTextEdit*>();
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, QString::fromLatin1(typed.c_str()));
        QTest::keyClick(text, Qt::Key_Return);

        w.Batch->editBatBtn->click();
        seen.editorsAfterSecondEdit = OpenEditorCount();

        fakes.messages.answers = {MessageAnswer::Cancel, MessageAnswer::Cancel};
        seen.closedOnCancel = w.close();
        w.show();
        ResultsWindow().Close_Program_Mnu_Click();
        seen.exitedOnCancel = !w.isVisible();
        seen.textKept = editor->isVisible() && editor->text().contains(QString::fromLatin1(typed.c_str()));
        seen.fileKept = ReadFileBytes(path) == before;
        seen.questions = fakes.messages.shown.size();
        seen.question = fakes.messages.shown.empty() ? QString() : fakes.messages.shown[0].text;

        fakes.messages.answers = {MessageAnswer::Yes};
        w.Exit_Program_Click();
    });
    QTimer::singleShot(0, &context, [this] { w.Batch->editBatBtn->click(); });
    QTimer::singleShot(10000, &context, [] { QCoreApplication::exit(3); });  // the program stayed
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(ReadFileBytes(path), before + typed + "\r\n");
    EXPECT_EQ(seen.editorsAfterSecondEdit, 1);
    EXPECT_FALSE(seen.closedOnCancel);
    EXPECT_FALSE(seen.exitedOnCancel);
    EXPECT_TRUE(seen.textKept);
    EXPECT_TRUE(seen.fileKept);
    EXPECT_EQ(seen.questions, 2u);
    EXPECT_EQ(seen.question, "Do you want to save the changes to \"two.kvb\"?");
    // The Edit that opened the editor loads the file as it was saved.
    EXPECT_EQ(w.Batch->Batch_Seq->count(), 3);
    EXPECT_EQ(w.Batch->state.PlotNums[2], "P9");
    w.show();
}

QPushButton* EditorButton(TextEditorWindow* editor, const QString& caption) {
    for (QPushButton* button : editor->findChildren<QPushButton*>()) {
        if (button->text() == caption) return button;
    }
    return nullptr;
}

// The batch file open in the editor while Apply writes an edited sequence into it: the editor
// does not write its older copy back over the applied stocking without the user's word, and
// nothing applied is lost unless the user says so.
TEST_F(MainWindowBatch, TheBatchFileEditorDoesNotSaveAStaleCopyOverAnAppliedSequence) {
    QtTextEditorService realEditor;
    ScopedServices editorService({.editor = &realEditor});
    const std::string fifty = "P7\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t50\t";
    const std::string applied = fifty.substr(0, fifty.size() - 3) + "45\t";
    struct Case {
        const char* what;
        std::deque<MessageAnswer> answers;  // to the editor's questions: at Save, then at Close
        bool typedSaved;
    };
    const Case cases[] = {
        {"No: the editor shows the file as Apply left it", {MessageAnswer::No}, false},
        {"Cancel, then closing without saving", {MessageAnswer::Cancel, MessageAnswer::No}, false},
        {"Yes: the user's own word to save over it", {MessageAnswer::Yes}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Write("stands.kvb", BatchFileText("output default txt", {fifty, kRedOak}));
        w.LoadBatchFile(path);
        fakes.messages.shown.clear();
        struct Seen {
            std::string afterApply;
            QString question;
            bool editorShowsApplied = false;
        } seen;
        QObject context;
        QTimer::singleShot(100, &context, [&] {
            TextEditorWindow* editor = OpenEditor();
            if (!editor) return;
            // The user changes something in the editor: " by hand" behind line 2.
            auto* text = editor->findChild<QPlainTextEdit*>();
            text->moveCursor(QTextCursor::Start);
            QTest::keyClick(text, Qt::Key_Down, Qt::NoModifier, 100);
            QTest::keyClick(text, Qt::Key_End, Qt::NoModifier, 100);
            QTest::keyClicks(text, " by hand", Qt::NoModifier, 100);

            // In the main window: double-click the sequence, stocking 45 in step 5, Apply.
            QListWidget* list = w.Batch->Batch_Seq;
            const QRect first = list->visualItemRect(list->item(0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
            QTest::mouseClick(w.StepButtons[4], Qt::LeftButton);
            w.Stocking_Index->selectAll();
            QTest::keyClicks(w.Stocking_Index, "45", Qt::NoModifier, 100);
            QTest::mouseClick(w.Run, Qt::LeftButton);
            seen.afterApply = ReadFileBytes(path).value_or("");

            // Back in the editor: Save, then Close.
            fakes.messages.answers = c.answers;
            QTest::mouseClick(EditorButton(editor, "&Save"), Qt::LeftButton);
            seen.question = fakes.messages.shown.empty() ? QString() : fakes.messages.shown[0].text;
            seen.editorShowsApplied = editor->text().contains(QString::fromLatin1(applied.c_str()));
            QTest::mouseClick(EditorButton(editor, "&Close"), Qt::LeftButton);
        });
        QTimer::singleShot(0, &context, [this] {
            QTest::mouseClick(w.Batch->editBatBtn, Qt::LeftButton);  // returns when the editor closes
            QCoreApplication::exit(0);
        });
        QTimer::singleShot(20000, &context, [] { QCoreApplication::exit(3); });  // the editor stayed
        ASSERT_EQ(QCoreApplication::exec(), 0);

        EXPECT_EQ(seen.afterApply, BatchFileText("output default txt", {applied, kRedOak}));
        EXPECT_EQ(seen.question, "\"stands.kvb\" was changed on disk after it was opened here.\n\nYes saves this "
                                 "window's text over those changes.\nNo gives up the changes made here and shows the "
                                 "file as it is now.\nCancel saves nothing.");
        EXPECT_EQ(seen.editorShowsApplied, c.answers.front() == MessageAnswer::No);
        const std::string file = ReadFileBytes(path).value_or("");
        EXPECT_EQ(file.find(" by hand") != std::string::npos, c.typedSaved);
        // The list is the file once more.
        EXPECT_EQ(w.Batch->state.Seqs[0], c.typedSaved ? fifty : applied);
        EXPECT_EQ(file.find(c.typedSaved ? fifty : applied) != std::string::npos, true);
    }
}

// A sequence deleted from the list while its file is open in the editor: when the editor
// closes, the file as saved would bring it back. The user decides: Yes loads the file, No
// keeps the list as it is, unsaved.
TEST_F(MainWindowBatch, AListChangedWhileItsFileIsEditedIsNotLoadedOverWithoutAWord) {
    QtTextEditorService realEditor;
    ScopedServices editorService({.editor = &realEditor});
    struct Case {
        MessageAnswer answer;
        int listed;
        bool modified;
    };
    for (const Case& c : {Case{MessageAnswer::Yes, 2, false}, Case{MessageAnswer::No, 1, true}}) {
        const QString path = TwoStands();
        w.LoadBatchFile(path);
        fakes.messages.shown.clear();
        QObject context;
        QTimer::singleShot(100, &context, [&] {
            TextEditorWindow* editor = OpenEditor();
            if (!editor) return;
            w.Batch->Batch_Seq->setListIndex(1);
            w.Batch->Batch_Seq->setFocus();
            QTest::keyClick(w.Batch->Batch_Seq, Qt::Key_Delete, Qt::NoModifier, 100);
            fakes.messages.answers = {c.answer};
            QTest::mouseClick(EditorButton(editor, "&Close"), Qt::LeftButton);
        });
        QTimer::singleShot(0, &context, [this] {
            QTest::mouseClick(w.Batch->editBatBtn, Qt::LeftButton);
            QCoreApplication::exit(0);
        });
        QTimer::singleShot(20000, &context, [] { QCoreApplication::exit(3); });
        ASSERT_EQ(QCoreApplication::exec(), 0);
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].text,
                  "The sequence list was changed while two.kvb was open in the editor, and the file as saved does not "
                  "hold those changes.\n\nLoad the list from the file?  (Yes gives up the list's changes; No keeps "
                  "the list as it is, unsaved.)");
        EXPECT_EQ(w.Batch->Batch_Seq->count(), c.listed);
        EXPECT_EQ(w.Batch->state.BatchModified, c.modified);
    }
}

// Edit of the batch file loads the list again from the file when the editor closes: list
// changes not yet saved are offered for saving first. Yes saves them into the file before it
// is edited, No gives them up, Cancel keeps them and edits nothing.
TEST_F(MainWindowBatch, EditOfTheBatchFileAsksAboutUnsavedListChangesFirst) {
    struct Case {
        MessageAnswer answer;
        bool edited;
        int listed;  // after the edit
    };
    const Case cases[] = {{MessageAnswer::Yes, true, 1}, {MessageAnswer::No, true, 2}, {MessageAnswer::Cancel, false, 1}};
    for (const Case& c : cases) {
        const QString path = TwoStands();
        w.LoadBatchFile(path);
        fakes.editor.edited.clear();
        // Unchanged: edited without a word.
        QTest::mouseClick(w.Batch->editBatBtn, Qt::LeftButton);
        EXPECT_TRUE(fakes.messages.shown.empty());
        EXPECT_EQ(fakes.editor.edited.size(), 1u);

        w.Batch->Batch_Seq->setListIndex(1);
        w.Batch->Batch_Seq->setFocus();
        QTest::keyClick(w.Batch->Batch_Seq, Qt::Key_Delete, Qt::NoModifier, 100);
        ASSERT_EQ(w.Batch->Batch_Seq->count(), 1);
        fakes.messages.answers = {c.answer};
        QTest::mouseClick(w.Batch->editBatBtn, Qt::LeftButton);
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].text, "Do you wish to save changes to this batch sequence first?");
        EXPECT_EQ(fakes.editor.edited.size(), c.edited ? 2u : 1u);
        EXPECT_EQ(w.Batch->Batch_Seq->count(), c.listed);
        EXPECT_EQ(w.Batch->state.BatchModified, !c.edited);
        fakes.messages.shown.clear();
    }
}

TEST_F(MainWindowBatch, ClosingAsksAboutChangedSequencesWhileTheBatchCanStart) {
    w.LoadBatchFile(TwoStands());
    EXPECT_TRUE(w.Form_Unload());  // unchanged
    w.Batch->Batch_Seq->setListIndex(1);
    w.Batch->Copy_Seq_Btn->click();
    // Clearing the steps does not forget the list's changes.
    w.ResetRunDefinition();
    EXPECT_TRUE(w.Batch->state.BatchModified);
    fakes.messages.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(w.Form_Unload());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, "Do you wish to save changes to this batch sequence before exit?");
}

TEST_F(MainWindowBatch, AppendToBatchAddsTheStandOfTheStepsAndShowsTheFile) {
    w.LoadRunFile(Write("red.kvn", RunFileBanner() +
                                       "\r\nSoftwood,Metric\r\nYes,No,0.0,0.0,0\r\nRed Spruce\r\n0.0,6\r\n80\r\n70,0.0\r\n"
                                       "0,0,0.0,0.0,0,0,0.0\r\n"));
    ASSERT_TRUE(fakes.messages.shown.empty());
    const QString path = Write("stands.kvb", BatchFileText("output default txt", {kPlot7}));
    fakes.files.results = {{path, 0}};
    w.AppendToBatch_Mnu->trigger();
    EXPECT_EQ(ReadFileBytes(path),
              BatchFileText("output default txt",
                            {kPlot7, "\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t"}));
    EXPECT_TRUE(BatchShown());
    EXPECT_EQ(w.Batch->Batch_Seq->count(), 2);
    EXPECT_EQ(fakes.messages.shown.back().text, "Run was appended to batch file: " + path);
}

// Append To Batch checks the stand as Run does, from the menu and from append mode alike: a
// stand the steps refuse joins no batch file, and the failing step opens with its message.
TEST_F(MainWindowBatch, AppendToBatchRefusesAStandRunWouldRefuse) {
    const std::string before = BatchFileText("output default txt", {kPlot7});
    const QString path = Write("stands.kvb", before);

    // The empty definition of a reset, from the menu: no dialog, nothing appended.
    w.ResetRunDefinition();
    fakes.files.results = {{path, 0}};
    w.AppendToBatch_Mnu->trigger();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Input Error");
    EXPECT_TRUE(fakes.files.calls.empty());
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(BatchShown());

    // A stand whose stocking was typed out of range after the steps were passed.
    w.LoadRunFile(Write("red.kvn", RunFileBanner() +
                                       "\r\nSoftwood,Metric\r\nYes,No,0.0,0.0,0\r\nRed Spruce\r\n0.0,6\r\n80\r\n70,0.0\r\n"
                                       "0,0,0.0,0.0,0,0,0.0\r\n"));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    w.Stocking_Index->setText("150");
    w.AppendToBatch_Mnu->trigger();
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    EXPECT_EQ(fakes.messages.shown[1].text,
              "The Stocking index is outside the valid range: Please enter a Stocking Index between 1% and 100%");
    EXPECT_TRUE(fakes.files.calls.empty());
    EXPECT_EQ(ReadFileBytes(path), before);

    // Append mode's button on the empty steps it starts with: the same check, and append
    // mode stays.
    w.LoadBatchFile(path);
    w.Batch->Append_Make_Btn->click();
    w.Append_Btn_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 3u);
    EXPECT_EQ(fakes.messages.shown[2].title, "Input Error");
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(w.Append_Btn->isHidden());
    w.CancelAppend_Click();
}

// Advanced mode runs a hand-edited batch file's values that the steps refuse, but never a stand
// with another stand's values. Of three imperial white spruce stands on site index 18.5 ft
// (stockings 40, 100 and 100), the second ends its treatment-2 removal with "/0", where the
// model's record would end: it would run with the first stand's stocking. Through the keys
// (Mode > Advanced User, File > Open) and a click on Start: the load and Start name the
// sequence and the field, and no model runs. Written as one number, the same removal lets
// every stand run with its own values.
TEST_F(MainWindowBatch, InAdvancedModeAStandTheModelWouldReadWithAnotherStandsValuesIsNamedAndNotRun) {
    for (const char* model : {"SWKVR", "HWKVR"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/") + model, dir.filePath(model)));
    }
    CountingProgramLauncher launcher;  // the models really start, counted
    ScopedServices realPrograms{{.launcher = &launcher}};
    // The batch runs in the test's folder; the window's own runner comes back however the test ends.
    struct RunnerBack {
        BatchPanel& panel;
        std::function<void(BatchPanel&)> runner;
        ~RunnerBack() { panel.RunBatch = runner; }
    } runnerBack{*w.Batch, w.Batch->RunBatch};
    w.Batch->RunBatch = [this](BatchPanel& panel) { RunBatchOnPanel(panel, dir.path()); };
    auto whiteSpruce = [](const char* t2Removal, const char* stocking) {
        return std::string(" \tS\tN\tY\tWS\t0\t18.5\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t") + t2Removal +
               "\t0.0\t" + stocking + "\t";
    };
    const QString path =
        Write("stands.kvb", BatchFileText("output default txt",
                                          {whiteSpruce("0.0", "40"), whiteSpruce("0./0", "100"), whiteSpruce("0.0", "100")}));
    const std::string why =
        "Sequence 2 (no plot label) cannot be run: its field IBA2 \"0./0\" holds a slash, which ends the model's "
        "record: the fields from there on would keep the previous stand's values.";

    fakes.messages.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(test::ChooseAdvancedUserByKeys(w));
    ASSERT_TRUE(w.AdvancedMode());
    fakes.messages.shown.clear();
    fakes.files.results = {{path, 0}};
    ASSERT_TRUE(test::ChooseOpenByKeys(w));
    ASSERT_TRUE(BatchShown());
    ASSERT_EQ(w.Batch->Batch_Seq->count(), 3);
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
    for (const MessageRequest& loaded : fakes.messages.shown) {
        EXPECT_NE(loaded.text.toStdString().find(why.substr(why.find(" cannot be run: "))), std::string::npos)
            << loaded.text.toStdString();
    }

    fakes.messages.shown.clear();
    QTest::mouseClick(w.Batch->StartBtn_Bat, Qt::LeftButton);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
    EXPECT_EQ(fakes.messages.shown[0].text.toStdString(), why);
    EXPECT_EQ(launcher.starts, 0);
    for (const char* name : {"stands.txt", "_SOFT.TMP", "_SOFTOUT.TMP"}) {
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name;
    }
    EXPECT_TRUE(fakes.editor.edited.empty());

    // With the removal written as one number, each stand runs with its own stocking: the second
    // stand's basal area at 60 years is the third's, not the first's.
    ASSERT_TRUE(SaveFileBytes(path, BatchFileText("output default txt", {whiteSpruce("0.0", "40"),
                                                                         whiteSpruce("0.", "100"),
                                                                         whiteSpruce("0.0", "100")})));
    fakes.files.results = {{path, 0}};
    ASSERT_TRUE(test::ChooseOpenByKeys(w));
    fakes.messages.shown.clear();
    QTest::mouseClick(w.Batch->StartBtn_Bat, Qt::LeftButton);
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
    EXPECT_EQ(launcher.starts, 1);
    // The report's TBA column (the fifth after the plot) in the rows of age 60, plot by plot.
    std::vector<std::string> basalAreasAt60;
    std::istringstream report(ReadFileBytes(dir.filePath("stands.txt")).value_or(""));
    for (std::string line; std::getline(report, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) {
            cell.erase(0, cell.find_first_not_of(' '));
            cells.push_back(cell);
        }
        if (cells.size() > 5 && cells[1] == "60") basalAreasAt60.push_back(cells[5]);
    }
    EXPECT_EQ(basalAreasAt60, (std::vector<std::string>{"68.9", "172.4", "172.4"}));
    // The report opens in the editor once Start has returned.
    for (int i = 0; i < 100 && fakes.editor.edited.empty(); ++i) QTest::qWait(5);
    EXPECT_EQ(fakes.editor.edited, std::vector<QString>{dir.filePath("stands.txt")});
}

TEST_F(MainWindowBatch, FileNewInBatchModeStartsAnEmptyBatchFile) {
    w.LoadBatchFile(TwoStands());
    const QString path = dir.filePath("fresh.kvb");
    fakes.files.results = {{path, 0}};
    w.New_Mnu_Click();
    EXPECT_EQ(w.Batch->Batch_Seq->count(), 0);
    EXPECT_EQ(w.Batch->state.Count, 0u);
    EXPECT_EQ(w.BatchInputPath(), path);
    EXPECT_EQ(ReadFileBytes(path), BatchFileText("output default txt", {}));
    EXPECT_EQ(fakes.editor.edited.back(), path);
}

TEST_F(MainWindowBatch, HtmlReportsDrawGridLinesAsThePanelsBoxSays) {
    w.Batch->chkBorder->setValue(true);
    EXPECT_TRUE(GridlinesChecked());
    w.Batch->chkBorder->setValue(false);
    EXPECT_FALSE(GridlinesChecked());
}

}  // namespace
}  // namespace kvr
