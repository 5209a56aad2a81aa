// The main window's documents: run files read into the seven steps and written back, the File
// menu, the save question when the window closes, and the help commands. Every dialog and
// message goes to the recording fakes; files go to a temporary folder.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "definitions_window.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "full_disk.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "run_file.h"
#include "start_position.h"
#include "web_pages.h"
#include "yield_output_fixture.h"
#include "window_state.h"

namespace kvr {
namespace {

// Run files without treatments, so that no pre-run starts a model.
std::string RunFileBytes(const std::string& lines) {
    std::string bytes = RunFileBanner() + "\r\n" + lines;
    return bytes;
}

const std::string kRedSpruce = RunFileBytes(
    "Softwood,Metric\r\nYes,No,0.0,0.0,0\r\nRed Spruce\r\n0.0,6\r\n80\r\n70,0.0\r\n0,0,0.0,0.0,0,0,0.0\r\n");
// An imperial plantation on a site index, simulated to a rotation DBH.
const std::string kWhiteSprucePlantation = RunFileBytes(
    "Softwood,Imperial\r\nNo,Yes,8.0,9.5,573\r\nWhite Spruce\r\n55.8,0\r\n90\r\n0,12.5\r\n"
    "0,0,0.0,0.0,0,0,0.0\r\n");
// A metric plantation of 2.5 m by 3.0 m: the spacings keep their one decimal, the density
// (1333.33 stems per ha) is written whole.
const std::string kBlackSprucePlantation = RunFileBytes(
    "Softwood,Metric\r\nNo,Yes,2.5,3.0,1333\r\nBlack Spruce\r\n0.0,7\r\n100\r\n80,0.0\r\n"
    "0,0,0.0,0.0,0,0,0.0\r\n");
const std::string kWhiteBirch = RunFileBytes(
    "Hardwood,Metric\r\nYes,No,0.0,0.0,0\r\nWhite Birch\r\n0.0,2\r\n100\r\n60,0.0\r\n0,0,0.0,0.0,0,0,0.0\r\n");

class MainWindowFiles : public ::testing::Test {
protected:
    void TearDown() override { test::PutMainWindowBack(w); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        w.Adv_Mode->setChecked(false);
        w.Batch->hide();
        w.Kvrn->show();
        w.Run->setText(QStringLiteral("Run"));
        w.show();
        // A stand that an earlier test left with a thinning may start a pre-run while it is reset.
        w.ResetRunDefinition();
        fakes.messages.shown.clear();
        fakes.files.calls.clear();
    }

    QString Write(const QString& name, const std::string& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(SaveFileBytes(path, bytes));
        return path;
    }

    std::string Read(const QString& path) { return ReadFileBytes(path).value_or("<missing>"); }

    // Loads a run file and forgets what the load itself showed.
    void Load(const QString& name, const std::string& bytes) {
        w.LoadRunFile(Write(name, bytes));
        ASSERT_TRUE(fakes.messages.shown.empty()) << fakes.messages.shown.front().text.toStdString();
    }

    void ChooseInNextDialog(const QString& path) { fakes.files.results.push_back({path, 0}); }

    std::vector<bool> EnabledStepButtons() const {
        std::vector<bool> enabled;
        for (CommandButton* button : w.StepButtons) enabled.push_back(button->isEnabled());
        return enabled;
    }

    void ExpectStartState() {
        EXPECT_EQ(w.StepReached, 0);
        EXPECT_FALSE(w.Dirty);
        EXPECT_TRUE(w.RunFilePath.empty());
        EXPECT_EQ(w.lstSpecies->listIndex(), -1);
        EXPECT_FALSE(w.Run->isEnabled());
        EXPECT_EQ(EnabledStepButtons(), std::vector<bool>({true, false, false, false, false, false, false}));
    }

    const MessageRequest& OnlyMessage() {
        EXPECT_EQ(fakes.messages.shown.size(), 1u);
        static const MessageRequest none;
        return fakes.messages.shown.empty() ? none : fakes.messages.shown.front();
    }

    QString AppTitle() const { return QCoreApplication::applicationName(); }

    QTemporaryDir dir;
    FakePlatform fakes;
    KvrnSwd& w = KvrnSwd::Instance();
};

const std::vector<bool> kAllSteps(7, true);

TEST_F(MainWindowFiles, OpensARunFileIntoTheSteps) {
    const QString path = Write("red.kvn", kRedSpruce);
    w.LoadRunFile(path);
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(w.StepReached, 7);
    EXPECT_FALSE(w.Dirty);
    EXPECT_EQ(w.RunFilePath, path.toStdString());
    EXPECT_EQ(EnabledStepButtons(), kAllSteps);
    EXPECT_TRUE(w.Run->isEnabled());
    EXPECT_EQ(w.Options->title(), "Step 1:");
    EXPECT_EQ(w.Step3_Spec->text(), "Red Spruce");
    EXPECT_EQ(w.Lcap->text(), " 6");
    EXPECT_EQ(w.Stocking_Index->text(), "80");
    EXPECT_EQ(w.txtRotAge->text(), "70");
    EXPECT_TRUE(w.Age1->text().isEmpty());

    RunDefinition expected;
    expected.ModelType = ModelKind::Softwood;
    expected.SpeciesName = "Red Spruce";
    expected.LandCap = 6;
    expected.Stocking = 80;
    expected.RotAge = 70;
    EXPECT_EQ(w.Run_Definition, expected);
    EXPECT_EQ(w.UnitSystem, Units::Metric);
}

TEST_F(MainWindowFiles, PlantationAndHardwoodFilesFillTheirSteps) {
    Load("plantation.kvn", kWhiteSprucePlantation);
    EXPECT_EQ(w.StepReached, 7);
    EXPECT_TRUE(w.chkPlant->value());
    EXPECT_EQ(w.spac1->text(), "8.0");  // as written
    EXPECT_EQ(w.spac2->text(), "9.5");
    EXPECT_EQ(w.Step4_Freq->text(), "573.26");  // derived again from the spacings
    EXPECT_TRUE(w.choose_Site->value());
    EXPECT_EQ(w.Site->text(), "55.8");
    EXPECT_TRUE(w.Step6_opt2->value());
    EXPECT_EQ(w.txtRotDBH->text(), "12.5");
    EXPECT_EQ(w.UnitSystem, Units::Imperial);

    Load("birch.kvn", kWhiteBirch);
    EXPECT_EQ(w.Run_Definition.ModelType, ModelKind::Hardwood);
    EXPECT_EQ(w.Step3_Spec->text(), "White Birch");
    EXPECT_EQ(w.Lcap->count(), 3);  // the classes of White Birch
    EXPECT_EQ(w.Lcap->text(), " 2");
    EXPECT_TRUE(w.Run->isEnabled());
}

// Save As after opening writes the bytes that were opened; opening that copy and saving it
// again gives the same bytes once more.
TEST_F(MainWindowFiles, SaveOpenSaveKeepsEveryByte) {
    for (const std::string& source : {kRedSpruce, kWhiteSprucePlantation, kBlackSprucePlantation, kWhiteBirch}) {
        Load("source.kvn", source);
        const QString first = dir.filePath("first.kvn");
        ChooseInNextDialog(first);
        w.SaveAs_Mnu_Click();
        EXPECT_EQ(Read(first), source);
        EXPECT_EQ(w.RunFilePath, first.toStdString());
        EXPECT_FALSE(w.Dirty);

        w.LoadRunFile(first);
        w.Stocking_Index->setText("55");
        w.Stocking_Index->setText(QString::fromStdString(std::to_string(w.Run_Definition.Stocking)));
        ASSERT_TRUE(w.Dirty);
        w.Save_Mnu_Click();  // back into the opened file, without a dialog
        EXPECT_EQ(Read(first), source);
        EXPECT_TRUE(fakes.messages.shown.empty());
        EXPECT_EQ(fakes.files.calls.size(), 1u);
        fakes.files.calls.clear();
    }
}

TEST_F(MainWindowFiles, RefusesCorruptFilesAndStartsOver) {
    struct Case { const char* what; std::string bytes; };
    auto replaced = [](std::string bytes, const std::string& from, const std::string& to) {
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    const Case cases[] = {
        {"regeneration Yes,Yes", replaced(kRedSpruce, "Yes,No,", "Yes,Yes,")},
        {"species in other letter case", replaced(kRedSpruce, "Red Spruce", "red spruce")},
        {"species not in the list", replaced(kRedSpruce, "Red Spruce", "Jack Pine")},
        {"softwood species in a hardwood file", replaced(kWhiteBirch, "White Birch", "Red Spruce")},
        {"class the hardwood species lacks", replaced(kWhiteBirch, "0.0,2\r\n", "0.0,4\r\n")},
        {"site index with a class", replaced(kRedSpruce, "0.0,6\r\n", "15.0,6\r\n")},
        {"rotation age with a DBH", replaced(kRedSpruce, "70,0.0", "70,30.0")},
        {"unit system", replaced(kRedSpruce, "Metric", "Metres")},
    };
    for (const Case& c : cases) {
        Load("good.kvn", kWhiteSprucePlantation);
        w.LoadRunFile(Write("bad.kvn", c.bytes));
        const MessageRequest& message = OnlyMessage();
        EXPECT_EQ(message.text, "File is corrupt or wrong format") << c.what;
        EXPECT_EQ(message.title, "File Open") << c.what;
        EXPECT_EQ(message.icon, MessageIcon::Exclamation) << c.what;
        ExpectStartState();
        fakes.messages.shown.clear();
    }
}

TEST_F(MainWindowFiles, UnknownModelTypeStopsWithTheSteps) {
    Load("good.kvn", kRedSpruce);
    std::string bytes = kRedSpruce;
    bytes.replace(bytes.find("Softwood"), 8, "Mixedwood");
    w.LoadRunFile(Write("mixed.kvn", bytes));
    const MessageRequest& message = OnlyMessage();
    EXPECT_EQ(message.text, "An unknown error has occurred.  The program should be restarted.");
    EXPECT_EQ(message.title, AppTitle());
    EXPECT_EQ(message.icon, MessageIcon::Critical);
    ExpectStartState();
}

// A file that ends early holds no stand: the one in the steps is kept, and the user is told.
TEST_F(MainWindowFiles, ShortFileIsReportedAndKeepsTheCurrentStand) {
    const QString good = Write("good.kvn", kRedSpruce);
    w.LoadRunFile(good);
    w.Stocking_Index->setText("75");
    const std::string shortFile = kRedSpruce.substr(0, kRedSpruce.rfind(",0.0\r\n"));
    w.LoadRunFile(Write("short.kvn", shortFile));
    const MessageRequest& message = OnlyMessage();
    EXPECT_EQ(message.text, "File is corrupt or wrong format");
    EXPECT_EQ(message.title, "File Open");
    EXPECT_EQ(w.StepReached, 7);
    EXPECT_EQ(w.RunFilePath, good.toStdString());
    EXPECT_EQ(w.Stocking_Index->text(), "75");
    EXPECT_TRUE(w.Dirty);
    EXPECT_EQ(w.Step3_Spec->text(), "Red Spruce");
}

TEST_F(MainWindowFiles, MissingFileIsReportedWithoutATitle) {
    Load("good.kvn", kRedSpruce);
    w.LoadRunFile(dir.filePath("missing.kvn"));
    const MessageRequest& message = OnlyMessage();
    EXPECT_EQ(message.text, "An error has occurred while trying to load the file.  Ensure that it "
                            "exists and is not in use by any other program");
    EXPECT_EQ(message.title, AppTitle());
    EXPECT_EQ(w.StepReached, 7);  // nothing read, nothing changed
}

TEST_F(MainWindowFiles, OpenLoadsRunFilesInAnyCaseAndRefusesOtherTypes) {
    const QString upper = Write("PLOT.KVN", kRedSpruce);
    ChooseInNextDialog(upper);
    w.Open_Mnu_Click();
    ASSERT_EQ(fakes.files.calls.size(), 1u);
    const FileDialogRequest& request = fakes.files.calls[0].request;
    EXPECT_FALSE(fakes.files.calls[0].save);
    EXPECT_EQ(request.filters, QStringList{"All Files (*.kv*)"});
    EXPECT_EQ(request.startFolder, QCoreApplication::applicationDirPath());
    EXPECT_EQ(w.RunFilePath, upper.toStdString());
    EXPECT_TRUE(fakes.messages.shown.empty());

    // Cancel: nothing happens; the dialog offers the last name chosen.
    w.Open_Mnu_Click();
    EXPECT_EQ(fakes.files.calls[1].request.fileName, upper);
    EXPECT_EQ(w.RunFilePath, upper.toStdString());
    EXPECT_TRUE(fakes.messages.shown.empty());

    ChooseInNextDialog(Write("notes.txt", kRedSpruce));
    w.Open_Mnu_Click();
    const MessageRequest& message = OnlyMessage();
    EXPECT_EQ(message.text, "File format not supported.");
    EXPECT_EQ(message.title, "Open Error");
    EXPECT_EQ(message.icon, MessageIcon::None);
    EXPECT_EQ(w.RunFilePath, upper.toStdString());
}

TEST_F(MainWindowFiles, SaveOnlyAfterAChangeAndSaveAsAsksForAName) {
    const QString path = Write("red.kvn", kRedSpruce);
    w.LoadRunFile(path);
    Write("red.kvn", "unchanged run: Save leaves this");
    w.Save_Mnu_Click();
    EXPECT_EQ(Read(path), "unchanged run: Save leaves this");
    EXPECT_TRUE(fakes.files.calls.empty());

    // A new run has no file yet: Save asks for one; cancelling saves nothing.
    w.New_Mnu_Click();
    w.LoadRunFile(Write("copy.kvn", kRedSpruce));
    w.RunFilePath.clear();
    w.Stocking_Index->setText("60");
    w.Save_Mnu_Click();
    ASSERT_EQ(fakes.files.calls.size(), 1u);
    const FileDialogRequest& request = fakes.files.calls[0].request;
    EXPECT_TRUE(fakes.files.calls[0].save);
    EXPECT_EQ(request.filters, QStringList({"KVR Config (*.kvn)", "All Files (*)"}));
    EXPECT_EQ(request.filterIndex, 0);
    EXPECT_EQ(request.defaultSuffix, "kvn");
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_EQ(request.startFolder, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(w.Dirty);
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// A name typed without the extension is saved as name.kvn (the dialog may not have added it);
// another extension saves nothing and says so, and the stand stays changed.
TEST_F(MainWindowFiles, SaveAsAddsTheExtensionToANameWithoutOne) {
    Load("red.kvn", kRedSpruce);
    ChooseInNextDialog(dir.filePath("stand"));
    w.SaveAs_Mnu_Click();
    EXPECT_EQ(Read(dir.filePath("stand.kvn")), kRedSpruce);
    EXPECT_EQ(w.RunFilePath, dir.filePath("stand.kvn").toStdString());

    w.Stocking_Index->setText("60");
    ChooseInNextDialog(dir.filePath("stand.txt"));
    w.SaveAs_Mnu_Click();
    EXPECT_FALSE(QFile::exists(dir.filePath("stand.txt")));
    EXPECT_EQ(w.RunFilePath, dir.filePath("stand.kvn").toStdString());
    EXPECT_TRUE(w.Dirty);
    const MessageRequest& refusal = OnlyMessage();
    EXPECT_EQ(refusal.text, "Run files are saved with the extension .kvn.  The file was not saved.");
    EXPECT_EQ(refusal.title, "Save Error");
    EXPECT_EQ(refusal.icon, MessageIcon::Exclamation);
    fakes.messages.shown.clear();
    w.Stocking_Index->setText("80");

    // The dialog asked about "old", not "old.kvn": an existing old.kvn is replaced only on Yes.
    struct Case { MessageAnswer answer; bool replaced; };
    for (const Case& c : {Case{MessageAnswer::No, false}, Case{MessageAnswer::Yes, true}}) {
        const QString old = Write("old.kvn", "old stand");
        fakes.messages.answers = {c.answer};
        ChooseInNextDialog(dir.filePath("old"));
        w.SaveAs_Mnu_Click();
        const MessageRequest& question = OnlyMessage();
        EXPECT_EQ(question.text, "old.kvn already exists.\nDo you want to replace it?");
        EXPECT_EQ(question.title, "Confirm Save As");
        EXPECT_EQ(question.buttons, MessageButtons::YesNo);
        EXPECT_EQ(Read(old), c.replaced ? kRedSpruce : "old stand");
        EXPECT_EQ(w.RunFilePath == old.toStdString(), c.replaced);
        fakes.messages.shown.clear();
    }
    // A full name was asked about by the dialog itself: no second question.
    const QString old = Write("old.kvn", "old stand");
    ChooseInNextDialog(old);
    w.SaveAs_Mnu_Click();
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(Read(old), kRedSpruce);
}

TEST_F(MainWindowFiles, FailedSaveShowsTheSaveMessageAndKeepsThePath) {
    const QString path = Write("red.kvn", kRedSpruce);
    w.LoadRunFile(path);
    ChooseInNextDialog(dir.filePath("no-such-folder/stand.kvn"));
    w.SaveAs_Mnu_Click();
    const MessageRequest& message = OnlyMessage();
    EXPECT_EQ(message.text, "An error has occurred while trying to save the file.  Ensure that it "
                            "exists and is not in use by any other program");
    EXPECT_EQ(message.title, AppTitle());
    EXPECT_EQ(w.RunFilePath, path.toStdString());
}

// A full disk: the old file stays, the save message shows, and the stand stays changed, so
// closing still asks about it.
TEST_F(MainWindowFiles, SaveOnAFullDiskKeepsTheOldFileAndTheChanges) {
    test::FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    const QString path = disk.filePath("red.kvn");
    ASSERT_TRUE(SaveFileBytes(path, kRedSpruce));
    w.LoadRunFile(path);
    ASSERT_TRUE(disk.Fill());
    w.Stocking_Index->setText("60");
    ASSERT_TRUE(w.Dirty);

    w.Save_Mnu_Click();
    EXPECT_EQ(OnlyMessage().text, "An error has occurred while trying to save the file.  Ensure that "
                                  "it exists and is not in use by any other program");
    EXPECT_EQ(Read(path), kRedSpruce);
    EXPECT_TRUE(w.Dirty);
    EXPECT_EQ(w.RunFilePath, path.toStdString());

    fakes.messages.shown.clear();
    fakes.messages.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(w.Form_Unload());
    EXPECT_EQ(OnlyMessage().buttons, MessageButtons::YesNoCancel);
}

// The failing step shows its own message and opens, as at a step button.
TEST_F(MainWindowFiles, IncompleteStandIsNotSaved) {
    Load("red.kvn", kRedSpruce);
    w.Stocking_Index->setText("0");  // step 5 fails
    w.ShowStepPanel(1);
    w.Save_Mnu_Click();
    w.SaveAs_Mnu_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    for (const MessageRequest& message : fakes.messages.shown) {
        EXPECT_EQ(message.title, "Input Error");
        EXPECT_EQ(message.text, "The Stocking index is outside the valid range: Please enter a "
                                "Stocking Index between 1% and 100%");
        EXPECT_EQ(message.icon, MessageIcon::Exclamation);
    }
    EXPECT_EQ(w.Options->title(), "Step 5:");
    EXPECT_TRUE(fakes.files.calls.empty());
    EXPECT_EQ(Read(dir.filePath("red.kvn")), kRedSpruce);

    // Advanced mode checks nothing, but a stand without a species could not be opened again.
    fakes.messages.shown.clear();
    w.Adv_Mode->setChecked(true);
    w.ResetRunDefinition();
    w.SaveAs_Mnu_Click();
    EXPECT_EQ(OnlyMessage().title, "Save Error");
    EXPECT_TRUE(fakes.files.calls.empty());
    w.Adv_Mode->setChecked(false);
    w.ResetRunDefinition();
}

TEST_F(MainWindowFiles, FileMenuEnablesItsItemsWhenItOpens) {
    w.File_Mnu_Click();
    EXPECT_TRUE(w.Save_Mnu->isEnabled());
    EXPECT_TRUE(w.SaveAs_Mnu->isEnabled());
    EXPECT_TRUE(w.AppendToBatch_Mnu->isEnabled());

    w.Run->setText(QStringLiteral("Apply"));  // a batch sequence edited in the steps
    w.File_Mnu_Click();
    EXPECT_FALSE(w.Save_Mnu->isEnabled());
    EXPECT_FALSE(w.SaveAs_Mnu->isEnabled());
    EXPECT_TRUE(w.AppendToBatch_Mnu->isEnabled());

    w.Run->setText(QStringLiteral("Run"));
    w.Kvrn->hide();
    w.Batch->show();
    w.File_Mnu_Click();
    EXPECT_TRUE(w.Save_Mnu->isEnabled());
    EXPECT_TRUE(w.SaveAs_Mnu->isEnabled());
    EXPECT_FALSE(w.AppendToBatch_Mnu->isEnabled());
}

TEST_F(MainWindowFiles, BatchSaveIsRefusedWhileTheBatchCannotStart) {
    w.Kvrn->hide();
    w.Batch->show();
    w.Save_Mnu_Click();  // nothing changed: nothing happens
    EXPECT_TRUE(fakes.messages.shown.empty());
    w.Batch->state.BatchModified = true;
    w.Save_Mnu_Click();
    w.SaveAs_Mnu_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    for (const MessageRequest& message : fakes.messages.shown) {
        EXPECT_EQ(message.title, "Save Error");
        EXPECT_EQ(message.text, "The batch run is invalid or incomplete.  Cannot save.\n"
                                "You may wish to first try a 'Run' with the current input.");
    }
    EXPECT_TRUE(fakes.files.calls.empty());
}

// New and Open replace the stand in the steps: a changed stand that could be saved is offered
// for saving first, as closing does. Yes saves it into its file, No gives it up, Cancel keeps
// it and opens nothing.
TEST_F(MainWindowFiles, NewAndOpenAskAboutAChangedRunFirst) {
    const QString other = Write("white.kvn", kWhiteBirch);
    // File > New (N) or File > Open (O) through the menu's access keys.
    auto fileMenu = [this](Qt::Key letter) {
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier, 100);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, letter, Qt::NoModifier, 100);
    };
    struct Case {
        const char* what;
        Qt::Key command;
        MessageAnswer answer;
        bool replaced;
        const char* savedStocking;  // in red.kvn afterwards
    };
    const Case cases[] = {
        {"New, No", Qt::Key_N, MessageAnswer::No, true, "80"},
        {"New, Cancel", Qt::Key_N, MessageAnswer::Cancel, false, "80"},
        {"New, Yes", Qt::Key_N, MessageAnswer::Yes, true, "60"},
        {"Open, No", Qt::Key_O, MessageAnswer::No, true, "80"},
        {"Open, Cancel", Qt::Key_O, MessageAnswer::Cancel, false, "80"},
        {"Open, Yes", Qt::Key_O, MessageAnswer::Yes, true, "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load("red.kvn", kRedSpruce);
        // Unchanged: replaced without a word.
        ChooseInNextDialog(other);
        fileMenu(c.command);
        EXPECT_TRUE(fakes.messages.shown.empty());
        Load("red.kvn", kRedSpruce);
        w.Stocking_Index->selectAll();
        QTest::keyClicks(w.Stocking_Index, "60", Qt::NoModifier, 100);
        ASSERT_TRUE(w.Run->isEnabled());
        ChooseInNextDialog(other);
        fakes.messages.answers = {c.answer};
        fileMenu(c.command);
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].text, "Do you wish to save changes to this run first?");
        EXPECT_EQ(fakes.messages.shown[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_NE(Read(dir.filePath("red.kvn")).find(std::string("\r\n") + c.savedStocking + "\r\n"), std::string::npos);
        if (!c.replaced) {
            EXPECT_EQ(w.Stocking_Index->text(), "60");
            EXPECT_EQ(w.RunFilePath, dir.filePath("red.kvn").toStdString());
            EXPECT_TRUE(w.Dirty);
        } else if (c.command == Qt::Key_N) {
            ExpectStartState();
        } else {
            EXPECT_EQ(w.RunFilePath, other.toStdString());
            EXPECT_EQ(w.Step3_Spec->text(), "White Birch");
        }
        fakes.messages.shown.clear();
        fakes.files.results.clear();
    }
}

// ---- Closing ------------------------------------------------------------------------------

TEST_F(MainWindowFiles, ClosingAsksAboutAChangedValidRun) {
    struct Case { MessageAnswer answer; bool chooseFile; bool mayClose; bool saved; };
    const Case cases[] = {
        {MessageAnswer::No, false, true, false},
        {MessageAnswer::Cancel, false, false, false},
        {MessageAnswer::Yes, false, false, false},  // the save dialog cancelled
        {MessageAnswer::Yes, true, true, true},
    };
    for (const Case& c : cases) {
        Load("red.kvn", kRedSpruce);
        w.Stocking_Index->setText("60");
        const QString target = dir.filePath("closing.kvn");
        QFile::remove(target);
        fakes.messages.answers = {c.answer};
        if (c.chooseFile) ChooseInNextDialog(target);
        EXPECT_EQ(w.Form_Unload(), c.mayClose);
        const MessageRequest& question = OnlyMessage();
        EXPECT_EQ(question.text, "Do you wish to save changes to this run before exit?");
        EXPECT_EQ(question.title, AppTitle());
        EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(question.icon, MessageIcon::None);
        // Yes always goes through the save dialog, also for a run that has a file.
        EXPECT_EQ(fakes.files.calls.size(), c.answer == MessageAnswer::Yes ? 1u : 0u);
        EXPECT_EQ(QFile::exists(target), c.saved);
        fakes.messages.shown.clear();
        fakes.files.calls.clear();
    }
}

TEST_F(MainWindowFiles, ClosingAsksNothingWithoutValidChanges) {
    Load("red.kvn", kRedSpruce);  // unchanged
    EXPECT_TRUE(w.Form_Unload());
    w.Stocking_Index->setText("0");  // changed, but Run is disabled
    EXPECT_FALSE(w.Run->isEnabled());
    EXPECT_TRUE(w.Form_Unload());
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(MainWindowFiles, CloseBoxCloseAndExitAskTheSameQuestion) {
    Load("red.kvn", kRedSpruce);
    w.Stocking_Index->setText("60");
    fakes.messages.answers = {MessageAnswer::Cancel, MessageAnswer::Cancel, MessageAnswer::Cancel};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    w.Close_Mnu_Click();
    w.Exit_Program_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 3u);
    for (const MessageRequest& question : fakes.messages.shown)
        EXPECT_EQ(question.text, "Do you wish to save changes to this run before exit?");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Dirty);
}

// Answering No to Exit's question ends the program there: leaving does not close the windows
// one by one, which would ask the main window's question a second time.
TEST_F(MainWindowFiles, AnsweringNoEndsTheProgramWithoutAskingAgain) {
    Load("red.kvn", kRedSpruce);
    w.Stocking_Index->setText("60");
    fakes.messages.answers = {MessageAnswer::No, MessageAnswer::Cancel};
    QTimer::singleShot(0, &w, [this] { w.Exit_Program_Click(); });
    // The program stayed. The guard ends with the test: on the window, which outlives it, the
    // timer would end a later test's model wait.
    QObject guard;
    QTimer::singleShot(3000, &guard, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
}

// ---- Run files with thinnings, through the softwood model --------------------------------

// The pre-runs of a load run the real softwood model in a folder of the test's own.
class MainWindowFilesWithModel : public MainWindowFiles {
protected:
    void SetUp() override {
        MainWindowFiles::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/SWKVR"), dir.filePath("SWKVR")));
        MainWindowRun::Of(w).SetProgramFolder(dir.path());
        scoped.emplace(Services{.launcher = &launcher});
    }
    void TearDown() override {
        MainWindowFiles::TearDown();  // with the model still at hand for the pre-runs it starts
        MainWindowRun::Of(w).SetProgramFolder(QString());
    }

    static std::string WithTreatments(const std::string& line8) {
        std::string bytes = kRedSpruce;
        bytes.replace(bytes.find("0,0,0.0,0.0,0,0,0.0"), 19, line8);
        return bytes;
    }

    CountingProgramLauncher launcher;
    std::optional<ScopedServices> scoped;
};

TEST_F(MainWindowFilesWithModel, ThinningsLoadAndSaveBackByteForByte) {
    // Red Spruce is commercially thinned at 45 (30 %) and again at 60 (20 %).
    const std::string source = WithTreatments("45,60,0.0,0.0,30,20,0.0");
    w.LoadRunFile(Write("thinned.kvn", source));
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_GT(launcher.starts, 0);
    EXPECT_EQ(w.Age1->text(), "45");
    EXPECT_EQ(w.BA1->text(), "30");
    EXPECT_EQ(w.Age2->text(), "60");
    EXPECT_EQ(w.BA2->text(), "20");
    EXPECT_FALSE(w.Dirty);
    EXPECT_TRUE(w.Run->isEnabled());

    ChooseInNextDialog(dir.filePath("again.kvn"));
    w.SaveAs_Mnu_Click();
    EXPECT_EQ(Read(dir.filePath("again.kvn")), source);
}

// At 25 only a precommercial thinning is possible: the reduction is dropped without a word,
// the spacing box takes the file's 0.0, and the check that follows names the spacing range.
TEST_F(MainWindowFilesWithModel, ValuesThatTheTimeDoesNotAllowAreDropped) {
    const QString path = Write("early.kvn", WithTreatments("25,0,0.0,0.0,30,0,0.0"));
    w.LoadRunFile(path);
    EXPECT_FALSE(w.BA1->isEnabled());
    EXPECT_TRUE(w.BA1->text().isEmpty());
    EXPECT_EQ(w.Spacing->text(), "0.0");
    const MessageRequest& message = OnlyMessage();
    EXPECT_EQ(message.title, "Input Error");
    EXPECT_EQ(message.text, "Spacing for precommercial thinning must be in the range of 1.2 to 3.0 meters.");
    EXPECT_EQ(w.Options->title(), "Step 7:");
    EXPECT_EQ(w.RunFilePath, path.toStdString());  // loaded all the same
    EXPECT_FALSE(w.Dirty);
}

// At 25 the scripted model's stand is thick enough for a commercial thinning and still short
// enough for a precommercial one: the stored reduction 0 goes into BA1, the stored spacing is
// dropped, and the check that follows names the reduction.
TEST_F(MainWindowFilesWithModel, SpacingIsDroppedWhereBothKindsArePossible) {
    const QString model = dir.filePath("SWKVR");
    ASSERT_TRUE(QFile::remove(model));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_TEST_DATA_DIR "/fake_model.sh"), model));
    QFile::setPermissions(model, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Write("fake_output", test::YieldOutputText(8, {{20, 12, 12, 3000, 4}, {25, 15, 15, 2500, 6},
                                                   {30, 17, 17, 2400, 8}}));
    const QString path = Write("both.kvn", WithTreatments("25,0,0.0,0.0,0,0,2.0"));
    w.LoadRunFile(path);
    EXPECT_TRUE(w.BA1->isEnabled());
    EXPECT_TRUE(w.Spacing->isEnabled());
    EXPECT_EQ(w.BA1->text(), "0");
    EXPECT_TRUE(w.Spacing->text().isEmpty());
    const MessageRequest& message = OnlyMessage();
    EXPECT_EQ(message.title, "Input Error");
    EXPECT_EQ(message.text, "Basal Area Reduction must be in the range of 10 to 60 percent.");
    EXPECT_EQ(w.RunFilePath, path.toStdString());
}

// A run file opened while a model runs (from a handler during its wait) is read once the
// model has ended, so that its own pre-runs can decide its treatments.
TEST_F(MainWindowFilesWithModel, OpeningDuringAModelRunWaitsForItsEnd) {
    const QString path = Write("thinned.kvn", WithTreatments("45,60,0.0,0.0,30,20,0.0"));
    class OpeningLauncher : public ProgramLauncher {
    public:
        WaitResult RunAndWait(const ProgramCommand& command, WindowMode mode) override {
            if (open) std::exchange(open, nullptr)();
            return inner->RunAndWait(command, mode);
        }
        std::function<void()> open;
        ProgramLauncher* inner = nullptr;
    } opening;
    opening.inner = &launcher;
    opening.open = [&] { w.LoadRunFile(path); };
    ScopedServices installed({.launcher = &opening});

    // A stand with a treatment time, so that its pre-run starts the model.
    Load("first.kvn", WithTreatments("45,0,0.0,0.0,30,0,0.0"));
    EXPECT_EQ(w.RunFilePath, dir.filePath("first.kvn").toStdString());
    for (int i = 0; i < 200 && w.RunFilePath != path.toStdString(); ++i) QTest::qWait(10);
    EXPECT_EQ(w.RunFilePath, path.toStdString());
    EXPECT_EQ(w.Age2->text(), "60");
    EXPECT_EQ(w.BA2->text(), "20");
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// ---- Start-up and help --------------------------------------------------------------------

TEST_F(MainWindowFiles, CommandLineOpensARunFileByItsExactCaseEnding) {
    const QString path = Write("start.kvn", kRedSpruce);
    w.OpenStartupFile({"KVR", QString(path).replace(".kvn", ".KVN")});  // other case: nothing
    w.OpenStartupFile({"KVR", dir.filePath("start.txt")});
    w.OpenStartupFile({"KVR"});
    EXPECT_EQ(w.StepReached, 0);
    EXPECT_TRUE(fakes.messages.shown.empty());

    w.OpenStartupFile({"KVR", "\"" + path + "\""});
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(w.RunFilePath, path.toStdString());
    EXPECT_EQ(w.StepReached, 7);
    EXPECT_FALSE(w.Dirty);
    EXPECT_TRUE(w.Form_Unload());  // unchanged: closing asks nothing
    EXPECT_TRUE(fakes.messages.shown.empty());

    // A missing file is reported by the loader.
    w.OpenStartupFile({"KVR", dir.filePath("gone.kvn")});
    EXPECT_EQ(OnlyMessage().title, AppTitle());
}

TEST(StartPosition, CentresTheWindow100TwipsAboveTheMiddle) {
    struct Case { int sw, sh, ww, wh, left, top; };
    const Case cases[] = {
        {15360, 11520, 8775, 5760, 3293, 2780},  // half as high: a quarter less 100 twips
        {15360, 11520, 15360, 8000, 0, 1660},    // as wide as the screen: left at 0
    };
    for (const Case& c : cases) {
        const TwipPoint at = StartPosition(c.sw, c.sh, c.ww, c.wh);
        EXPECT_EQ(at.left, c.left);
        EXPECT_EQ(at.top, c.top);
    }
}

TEST_F(MainWindowFiles, HelpContentsShowsTheHelpPageOfTheProgramFolder) {
    w.Help_Click();
    ASSERT_EQ(fakes.help.shown.size(), 1u);
    EXPECT_EQ(fakes.help.shown[0], QDir(QCoreApplication::applicationDirPath()).filePath("kvrhelp.html"));
    EXPECT_TRUE(fakes.messages.shown.empty());

    fakes.help.result = false;
    w.Help_Click();
    EXPECT_EQ(OnlyMessage().icon, MessageIcon::Exclamation);
    // The page itself lies beside KVR and names the limits that the steps hold the user to.
    const std::optional<std::string> page = ReadFileBytes(QStringLiteral(KVR_PROGRAM_DIR "/kvrhelp.html"));
    ASSERT_TRUE(page);
    const std::string text = QString::fromStdString(*page).simplified().toStdString();
    for (const char* limit : {
             "(1.2 m to 3.0 m, or 4 ft to 10 ft; neither spacing more than twice the other)",
             "Classes: 1 to 13 for softwood; for hardwood 1 to 3 (White Birch, Red Maple), 1 to 5",
             "6 m to 30 m (19.7 ft to 98.4 ft) for softwood",
             "8 m to 20 m (26.2 ft to 65.6 ft) for White Birch and Red Maple, 8 m to 24 m (26.2 ft to 78.7 ft)",
             "from 1 to 100 percent",
             "A rotation age of 20 to 120 years, or, for softwood, a rotation DBH (10 cm to 50 cm, or 4 in to 20 in)",
             "an age of 1 to 119 years or a DBH below 50",
             "basal-area reduction of 10 to 60 percent",
             "a spacing of 1.2 m to 3.0 m, or 4 ft to 10 ft (hardwood 1.8 m to 3.0 m, or 6 ft to 10 ft)",
             "a commercial thinning (10 to 60 percent) at a stand age no earlier than treatment 1",
         }) {
        EXPECT_NE(text.find(limit), std::string::npos) << limit;
    }
}

TEST_F(MainWindowFiles, DefinitionsShowsTheTwoSiteTermsOnce) {
    w.Definitions_Mnu_Click();
    w.Definitions_Mnu_Click();
    Help_defin& definitions = DefinitionsWindow();
    EXPECT_TRUE(definitions.isVisible());
    ASSERT_EQ(definitions.definition_list->count(), 2);
    EXPECT_EQ(definitions.definition_list->itemText(0), "Land Capability");
    EXPECT_EQ(definitions.definition_list->itemText(1), "Site Index");
    definitions.hide();
}

TEST_F(MainWindowFiles, LinksOpenTheReportAndTheHandbookOfTheModelType) {
    w.NSpruceHelp_Click();
    w.Help4a_Click();
    w.Choose_Hwd->setValue(true);
    w.Help4a_Click();
    ASSERT_EQ(fakes.urls.opened.size(), 3u);
    EXPECT_EQ(fakes.urls.opened[0].toString().toStdString(), ReportAddress);
    EXPECT_EQ(fakes.urls.opened[1].toString().toStdString(), SoftwoodHandbookAddress);
    EXPECT_EQ(fakes.urls.opened[2].toString().toStdString(), HardwoodHandbookAddress);
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(MainWindowFiles, LaunchWebpageTellsWhenNoBrowserOpensIt) {
    struct Case { UrlOpenResult result; const char* text; const char* title; };
    const Case cases[] = {
        {UrlOpenResult::NoBrowser, "Could not find associated Browser", "Browser Not Found"},
        {UrlOpenResult::Failed, "Web Page not Opened", "URL Failed"},
    };
    for (const Case& c : cases) {
        fakes.urls.result = c.result;
        w.Launch_Webpage(QStringLiteral("https://quelmora.example/"));
        const MessageRequest& message = OnlyMessage();
        EXPECT_EQ(message.text, c.text);
        EXPECT_EQ(message.title, c.title);
        EXPECT_EQ(message.icon, MessageIcon::Exclamation);
        fakes.messages.shown.clear();
    }
    w.Launch_Webpage(QStringLiteral("file-or-command; rm -rf ~"));
    EXPECT_EQ(OnlyMessage().title, "URL Failed");
}

}  // namespace
}  // namespace kvr
