// The batch panel on real widgets, offscreen, with a recording host in place of the main
// window and the recording fakes for every dialog, message and the text editor.

#include "batch_panel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractButton>
#include <QImage>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "batch_paths.h"
#include "batch_test_data.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "full_disk.h"

namespace kvr {
namespace {

using test::BatchTestData;
using test::kPlot7;
using test::kRedOak;
using test::kWhiteSpruce;

constexpr const char* kStandRecord = "Y\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t100\t";

class RecordingHost : public BatchPanelHost {
public:
    void ShowBatchPanel() override { batchShown = true; }
    void ShowSingleRunPanel() override { batchShown = false; }
    std::string StandWoodType() override { return "S"; }
    PlotRecord StandRecord() override {
        PlotRecord record;
        const std::string text = kStandRecord;
        std::size_t start = 0;
        for (std::string& field : record.fields) {
            const std::size_t tab = text.find('\t', start);
            field = text.substr(start, tab - start);
            start = tab + 1;
        }
        return record;
    }
    void EditSelectedSequence() override { ++edits; }
    void CreateSequenceToAppend() override { ++appendModes; }
    void SetMenusEnabled(bool enabled) override { menusEnabled = enabled; }

    bool batchShown = false;
    int edits = 0;
    int appendModes = 0;
    bool menusEnabled = true;
};

class BatchPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        panel.RunBatch = [this](BatchPanel&) { ++runs; };
        panel.show();
        // Mouse clicks reach only a window that is on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    QString Write(const QString& name, const std::string& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(SaveFileBytes(path, bytes));
        return path;
    }

    // A loaded batch of the three test sequences, its report the default text report.
    QString LoadThree() {
        const QString path = Write("stands.kvb", BatchFileText("output default txt", {kPlot7, kRedOak, kWhiteSpruce}));
        panel.LoadBatchFile(path);
        fakes.messages.shown.clear();
        return path;
    }

    std::vector<std::string> ListTexts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < panel.Batch_Seq->count(); ++i)
            texts.push_back(panel.Batch_Seq->itemText(i).toLatin1().toStdString());
        return texts;
    }

    bool SequenceButtonsEnabled() const {
        return panel.PlotNum_btn->isEnabled() && panel.editSeqBtn->isEnabled() && panel.Del_Seq_Btn->isEnabled() &&
               panel.Copy_Seq_Btn->isEnabled();
    }

    FakePlatform fakes;
    QTemporaryDir dir;
    RecordingHost host;
    BatchPanel panel{host, nullptr};
    int runs = 0;
};

TEST_F(BatchPanelTest, StartsWithItsDesignState) {
    EXPECT_EQ(panel.title(), "Batch Run");
    EXPECT_EQ(panel.Label1->text(), "Plot#      Unit   Regen             Species/stock      Site              "
                                    "Rotation        Treatments");
    EXPECT_EQ(panel.batch_in->text(), "<< No Input Selected >>");
    EXPECT_EQ(panel.batch_out->text(), "<< No Output File Selected >>");
    EXPECT_FALSE(panel.editBatBtn->isEnabled());
    EXPECT_FALSE(panel.viewBatBtn->isEnabled());
    EXPECT_FALSE(panel.StartBtn_Bat->isEnabled());
    EXPECT_FALSE(panel.Append_Make_Btn->isEnabled());
    EXPECT_TRUE(panel.Copy_Seq_Btn->isEnabled());
    EXPECT_FALSE(panel.chkBorder->isEnabled());
    EXPECT_TRUE(panel.plotn->isHidden());
    EXPECT_EQ(panel.SwdProg->maximum(), 50);
    EXPECT_EQ(panel.HwdProg->maximum(), 50);
    EXPECT_EQ(panel.TotalProg->maximum(), 100);
}

TEST_F(BatchPanelTest, NewWritesTheHeaderLetsTheUserEditItAndLoadsIt) {
    const QString path = dir.filePath("new.kvb");
    fakes.files.results = {{path, 0}};
    panel.newBatBtn->click();
    EXPECT_EQ(ReadFileBytes(path), BatchTestData("new_txt.kvb"));
    ASSERT_EQ(fakes.editor.edited.size(), 1u);
    EXPECT_EQ(fakes.editor.edited[0], path);
    EXPECT_TRUE(host.batchShown);
    EXPECT_EQ(panel.batch_in->text(), path);
    EXPECT_EQ(panel.batch_out->text(), dir.filePath("new.txt"));
    EXPECT_TRUE(panel.StartBtn_Bat->isEnabled());
    EXPECT_FALSE(panel.state.BatchModified);
    EXPECT_EQ(panel.state.BatchSavePath, "");  // a new batch is saved through batch_in

    // With the HTML box checked the header names the HTML report.
    panel.batchHTML->setValue(true);
    fakes.files.results = {{dir.filePath("web.kvb"), 0}};
    panel.newBatBtn->click();
    const std::optional<std::string> web = ReadFileBytes(dir.filePath("web.kvb"));
    ASSERT_TRUE(web);
    EXPECT_NE(web->find("\r\noutput default html\r\n"), std::string::npos);
    EXPECT_EQ(panel.batch_out->text(), dir.filePath("web.html"));

    // A cancelled dialog changes nothing: a list with unsaved changes keeps them, and Save and
    // the close question still know where they belong.
    const QString three = LoadThree();
    panel.Batch_Seq->setListIndex(0);
    panel.Del_Seq_Btn->click();
    panel.newBatBtn->click();
    EXPECT_EQ(panel.batch_in->text(), three);
    EXPECT_EQ(panel.Batch_Seq->count(), 2);
    EXPECT_TRUE(panel.state.BatchModified);
    EXPECT_EQ(panel.SavePathWithoutAsking(), three);
}

TEST_F(BatchPanelTest, LoadingFillsTheListAndTheReportAndRunsAnAutorunFile) {
    const QString path = Write("run.kvb", BatchFileText("output default html", {kPlot7, kRedOak}));
    std::string autorun = *ReadFileBytes(path);
    autorun.replace(autorun.find("autorun false"), 13, "autorun True");
    Write("run.kvb", autorun);
    panel.SwdProg->setValue(50);
    panel.LoadBatchFile(path);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(host.batchShown);
    EXPECT_EQ(panel.SwdProg->value(), 0);
    EXPECT_EQ(panel.batch_out->text(), dir.filePath("run.html"));
    EXPECT_TRUE(panel.batchHTML->value());
    EXPECT_TRUE(panel.chkBorder->isEnabled());
    EXPECT_EQ(panel.state.Count, 2u);
    EXPECT_EQ(panel.state.PlotNums[0], "Plot7");
    EXPECT_EQ(panel.state.PlotNums[1], " ");
    EXPECT_EQ(panel.state.WoodTypes[0], "");
    EXPECT_EQ(ListTexts()[0], "Plot7\tSI    NAT\t\tBa Fi:90%          SI:18.5 \tAGE:60        PCT(age 15):2.4m");
    EXPECT_FALSE(panel.state.BatchModified);
    EXPECT_EQ(panel.state.BatchSavePath, path.toStdString());
    EXPECT_TRUE(fakes.messages.shown.empty());

    // A missing file: the load's message, an empty list that no save writes anywhere.
    panel.LoadBatchFile(dir.filePath("missing.kvb"));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, "An unknown error has occurred opening the file.");
    EXPECT_EQ(panel.Batch_Seq->count(), 0);
    EXPECT_EQ(panel.state.BatchSavePath, "");
    EXPECT_TRUE(panel.SavePathWithoutAsking().isEmpty());
    EXPECT_EQ(runs, 1);
}

// A sequence that cannot run (an unknown species code, a hardwood code in a softwood line) is
// listed, set apart in its list entry, and named by the load with how many there are; an
// autorun file that holds one does not start.
TEST_F(BatchPanelTest, LoadingNamesASequenceThatCannotRunAndCountsThem) {
    const std::string unknown = "P4\tS\tY\tY\tZZ\t1\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t50\t";
    const std::string oak = "\tS\tY\tY\tRO\t1\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t50\t";
    std::string file = BatchFileText("output default txt", {kPlot7, unknown, oak});
    file.replace(file.find("autorun false"), 13, "autorun true");
    const QString path = Write("codes.kvb", file);
    panel.LoadBatchFile(path);
    EXPECT_EQ(panel.Batch_Seq->count(), 3);
    EXPECT_EQ(ListTexts()[1], "P4\tSI    NAT\t\tZZ:50%              LC:1    \tAGE:60        ");
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Sequence 2 (plot P4) on line 19 of the batch file codes.kvb cannot be run: its species code \"ZZ\" is "
              "not one of the softwood species (WP, RP, BS, RS, WS, NS, BF, EH). It is listed, so that it can be "
              "edited or deleted; Start runs the batch once every sequence can run. In all, 0 lines were left out of "
              "the list and 2 sequences cannot run.");
    EXPECT_EQ(runs, 0);
    // The list is the file's: saving writes it back where it came from.
    EXPECT_FALSE(panel.state.BatchModified);
    EXPECT_EQ(panel.SavePathWithoutAsking(), path);
}

TEST_F(BatchPanelTest, ADamagedFileListsEveryReadableSequenceNamesTheLineAndKeepsItWhenSaved) {
    const std::string damaged = BatchFileText("output default txt", {kPlot7, "# moved to the north block", kRedOak});
    const QString path = Write("damaged.kvb", damaged);
    panel.LoadBatchFile(path);
    EXPECT_EQ(panel.Batch_Seq->count(), 2);
    EXPECT_EQ(panel.state.Seqs[1], kRedOak);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Line 19 of the batch file damaged.kvb is not a sequence that can be read: it holds no fields separated "
              "by TABs. It was left out of the list; saving keeps it in the file as it is.");
    // The list and its left-out line are the file: nothing to ask about, Save writes it back.
    EXPECT_FALSE(panel.state.BatchModified);
    EXPECT_EQ(panel.SavePathWithoutAsking(), path);
    EXPECT_EQ(ReadFileBytes(path), damaged);

    // A stand appended to the file joins the list without loading (and naming) it again.
    panel.AppendRunToBatchFile(path);
    const std::string appended = damaged + "\tS\t" + kStandRecord + "\r\n";
    EXPECT_EQ(ReadFileBytes(path), appended);
    EXPECT_EQ(panel.Batch_Seq->count(), 3);
    EXPECT_EQ(fakes.messages.shown.size(), 2u);
    panel.state.BatchModified = true;
    ASSERT_TRUE(panel.SaveBatchFile(panel.SavePathWithoutAsking()));
    const std::vector<std::string> lines = {kPlot7, "# moved to the north block", kRedOak,
                                            std::string(" \tS\t") + kStandRecord};
    EXPECT_EQ(ReadFileBytes(path), BatchFileText("output default txt", lines));

    // Saved under another name, the new file keeps the line too (and the report where it was).
    ASSERT_TRUE(panel.SaveBatchFile(dir.filePath("copy.kvb")));
    EXPECT_EQ(ReadFileBytes(dir.filePath("copy.kvb")),
              BatchFileText("output " + dir.filePath("damaged.txt").toStdString(), lines));
    EXPECT_EQ(panel.SavePathWithoutAsking(), dir.filePath("copy.kvb"));
}

// A full sequence line whose wood type is mistyped ("X", "Soft") is named with why and counted
// like any line the list cannot show; the file does not run by itself, and a save after an edit
// of the list writes every such line back where it stood.
TEST_F(BatchPanelTest, ASequenceWithAMistypedWoodTypeIsNamedNotRunAndKeptBySave) {
    const std::string record = "Y\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0\t0\t0\t0\t0\t0\t0\t100\t";
    const std::string mistyped = "P9\tX\t" + record;
    const std::string soft = "\tSoft\t" + record;
    auto autorun = [](std::string file) { return file.replace(file.find("autorun false"), 13, "autorun true"); };

    // The one mistyped line of an autorun file: named, and no report leaves its plot out.
    panel.LoadBatchFile(Write("typo.kvb", autorun(BatchFileText("output default txt", {kPlot7, soft, kRedOak}))));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(panel.Batch_Seq->count(), 2);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Line 19 of the batch file typo.kvb is not a sequence that can be read: its wood type \"Soft\" is "
              "neither S nor H. It was left out of the list; saving keeps it in the file as it is. The file asks to "
              "be run at once; it was not run, so that no report leaves out a line of it.");

    // Every line left out is counted, whatever kind it is.
    fakes.messages.shown.clear();
    const QString path = Write(
        "typos.kvb",
        autorun(BatchFileText("output default txt", {kPlot7, mistyped, kRedOak, soft, "# north", kWhiteSpruce})));
    panel.LoadBatchFile(path);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(panel.Batch_Seq->count(), 3);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Line 19 of the batch file typos.kvb is not a sequence that can be read: its wood type \"X\" is neither "
              "S nor H. It was left out of the list; saving keeps it in the file as it is. Line 21 was left out too: "
              "its wood type \"Soft\" is neither S nor H. Line 22 was left out too: it holds no fields separated by "
              "TABs. In all, 3 lines were left out of the list and 0 sequences cannot run. The file asks to be run at "
              "once; it was not run, so that no report leaves out a line of it.");

    // One edit of the list, then Save: the file loses only the deleted sequence.
    panel.Batch_Seq->setListIndex(1);
    panel.Del_Seq_Btn->click();
    ASSERT_TRUE(panel.state.BatchModified);
    ASSERT_TRUE(panel.SaveBatchFile(panel.SavePathWithoutAsking()));
    std::string expected = BatchFileText("output default txt", {kPlot7, mistyped, soft, "# north", kWhiteSpruce});
    EXPECT_EQ(ReadFileBytes(path), expected);

    // Loaded again, the same lines are named; the list is as it was saved.
    fakes.messages.shown.clear();
    panel.LoadBatchFile(path);
    EXPECT_EQ(panel.Batch_Seq->count(), 2);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("In all, 3 lines were left out"));
}

TEST_F(BatchPanelTest, SavingWritesTheListAsStoredAndAFailedSaveKeepsTheOldFileAndTheFlag) {
    const QString path = LoadThree();
    panel.batch_out->setText("/reports/stands 2026.html");
    panel.state.BatchModified = true;
    ASSERT_TRUE(panel.SaveBatchFile(path));
    EXPECT_EQ(ReadFileBytes(path), BatchTestData("saved.kvb"));
    EXPECT_FALSE(panel.state.BatchModified);

    // Load, save and load again: the same sequences, labels and report.
    panel.LoadBatchFile(path);
    EXPECT_EQ(panel.batch_out->text(), "/reports/stands 2026.html");
    EXPECT_EQ(panel.state.Seqs[2], kWhiteSpruce);
    EXPECT_EQ(panel.state.PlotNums[0], "Plot7");

    // A folder that is a file cannot take the batch file.
    panel.state.BatchModified = true;
    EXPECT_FALSE(panel.SaveBatchFile(path + "/inside.kvb"));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text,
              "Error overwriting the batch.  Ensure that the file exists and is not in use by another program.");
    EXPECT_TRUE(panel.state.BatchModified);
    EXPECT_EQ(panel.batch_in->text(), path);

    // A report path that the file cannot give back is refused: one outside the file's
    // character set (it is not written as "?"), and one with a comma, where the reader would
    // cut it.
    for (const QString& report : {QStringLiteral("/reports/\u5C71.txt"), QStringLiteral("/reports/north,south.txt")}) {
        fakes.messages.shown.clear();
        panel.batch_out->setText(report);
        EXPECT_FALSE(panel.SaveBatchFile(path)) << report.toStdString();
        EXPECT_EQ(ReadFileBytes(path), BatchTestData("saved.kvb"));
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].title, "Save Error");
        EXPECT_TRUE(panel.state.BatchModified);
    }
}

// A report path holding a line break or another control character is refused wherever it
// comes from: Save never writes it (a path across two lines comes back cut, and Start then
// writes somewhere else), the dialog's choice is not taken, and a file holding one gives the
// panel no report path.
TEST_F(BatchPanelTest, AReportPathWithAControlCharacterIsRefusedTypedChosenOrRead) {
    const QString path = LoadThree();
    const std::string before = *ReadFileBytes(path);
    const QString reports[] = {
        QStringLiteral("/reports/north\nsouth.txt"), QStringLiteral("/reports/north\r\nsouth.txt"),
        QStringLiteral("/reports/north\rsouth.txt"), QStringLiteral("/reports/a\tb.txt"),
        QStringLiteral("/reports/a\x01.txt"),        QStringLiteral("/reports/a\u0085.txt"),
    };
    for (const QString& report : reports) {
        SCOPED_TRACE(report.toStdString());
        fakes.messages.shown.clear();
        panel.batch_out->setText(report);
        panel.state.BatchModified = true;
        EXPECT_FALSE(panel.SaveBatchFile(path));
        EXPECT_EQ(ReadFileBytes(path), before);
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].title, "Save Error");
        EXPECT_TRUE(fakes.messages.shown[0].text.contains("control character"));
        EXPECT_TRUE(panel.state.BatchModified);

        fakes.messages.shown.clear();
        panel.batch_out->setText("/reports/kept.txt");
        fakes.files.results = {{report, 0}};
        panel.outFileBtn_Click();
        EXPECT_EQ(panel.batch_out->text(), "/reports/kept.txt");
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_TRUE(fakes.messages.shown[0].text.contains("control character"));
    }

    for (const std::string line : {"output /reports/a\tb.txt", "output /reports/a\x01.txt", "output /reports/a\x85.txt",
                                   "output /reports/ab.txt\t"}) {
        SCOPED_TRACE(line);
        fakes.messages.shown.clear();
        const QString read = Write("read.kvb", BatchFileText(line, {kPlot7}));
        panel.batch_out->setText("/reports/of another batch.txt");
        panel.LoadBatchFile(read);
        EXPECT_EQ(panel.batch_out->text(), kOutputError);
        EXPECT_FALSE(panel.StartBtn_Bat->isEnabled());
        EXPECT_EQ(panel.Batch_Seq->count(), 1);
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
        EXPECT_EQ(fakes.messages.shown[0].text,
                  "The report path in the batch file read.kvb holds a control character, so it was not taken: "
                  "choose a report path with Select File.");
    }
}

// A file that names no report where its setting belongs gets the default report of its own
// name: the report of the batch loaded before is never kept, so that Start cannot write the
// second batch's report over the first one's. The load message, when there is one, says so.
TEST_F(BatchPanelTest, AFileWithoutAReportSettingGetsItsOwnDefaultReportNotThePreviousOne) {
    struct Case {
        const char* what;
        std::string bytes;
        bool message;
    };
    const std::string sequence = std::string(kRedOak) + "\r\n";
    const Case cases[] = {
        {"no header, an output line among the lines", "# my stands\r\noutput x.txt\r\n" + sequence, true},
        {"sequences only, as appending to a missing file makes them", sequence, false},
        {"a note above the settings", "# qa note\r\n" + BatchFileText("output x.txt", {kRedOak}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* first : {"output default html", "output "}) {
            const std::string firstLine = first == std::string("output ")
                                              ? "output " + dir.filePath("bad-report.txt").toStdString()
                                              : std::string(first);
            panel.LoadBatchFile(Write("bad-report.kvb", BatchFileText(firstLine, {kPlot7})));
            ASSERT_NE(panel.batch_out->text(), dir.filePath("damaged.txt"));
            fakes.messages.shown.clear();
            panel.LoadBatchFile(Write("damaged.kvb", c.bytes));
            EXPECT_EQ(panel.batch_out->text(), dir.filePath("damaged.txt"));
            EXPECT_FALSE(panel.batchHTML->value());
            EXPECT_EQ(panel.Batch_Seq->count(), 1);
            ASSERT_EQ(fakes.messages.shown.size(), c.message ? 1u : 0u);
            if (c.message) {
                EXPECT_TRUE(fakes.messages.shown[0].text.endsWith(
                    " The file names no report where its report setting belongs, so the report is " +
                    dir.filePath("damaged.txt") + "."));
            }
        }
    }
}

// The default report is made from the batch file's own path, whatever characters its folder
// has; only a report path that the file must hold as text needs Latin-1.
TEST_F(BatchPanelTest, ABatchFileInAFolderOfAnyNameKeepsItsDefaultReport) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("\u5C71\u6797")));
    const QString path = dir.filePath(QStringLiteral("\u5C71\u6797/stands.kvb"));
    ASSERT_TRUE(SaveFileBytes(path, BatchFileText("output default html", {kPlot7})));
    panel.LoadBatchFile(path);
    EXPECT_EQ(panel.batch_out->text(), dir.filePath(QStringLiteral("\u5C71\u6797/stands.html")));
    EXPECT_EQ(panel.SavePathWithoutAsking(), path);
    panel.state.BatchModified = true;
    ASSERT_TRUE(panel.SaveBatchFile(path));
    EXPECT_EQ(ReadFileBytes(path), BatchFileText("output default html", {kPlot7}));
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(BatchPanelTest, ASaveThatTheDiskCannotTakeKeepsTheOldFile) {
    test::FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    LoadThree();
    const QString path = disk.filePath("stands.kvb");
    ASSERT_TRUE(panel.SaveBatchFile(path));
    const std::optional<std::string> before = ReadFileBytes(path);
    ASSERT_TRUE(disk.Fill());
    panel.state.BatchModified = true;
    panel.Copy_Seq_Btn->setEnabled(true);
    panel.Batch_Seq->setListIndex(0);
    for (int i = 0; i < 40; ++i) panel.Copy_Seq_Btn_Click();  // more than the last free bytes
    EXPECT_FALSE(panel.SaveBatchFile(path));
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_TRUE(panel.state.BatchModified);
}

TEST_F(BatchPanelTest, AppendingAddsTheStandOnALineOfItsOwnAndLoadsTheFile) {
    const std::string appendedLine = std::string("\tS\t") + kStandRecord + "\r\n";

    // A missing file is created with the line alone.
    const QString fresh = dir.filePath("fresh.kvb");
    panel.AppendRunToBatchFile(fresh);
    EXPECT_EQ(ReadFileBytes(fresh), appendedLine);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, "New Batch file was created: " + fresh);
    EXPECT_EQ(panel.Batch_Seq->count(), 1);

    // A file whose last line has no line end keeps both lines apart.
    const std::string unterminated = BatchTestData("new_txt.kvb") + kPlot7;
    const QString path = Write("hand.kvb", unterminated);
    fakes.files.results = {{path, 0}};
    panel.AppendToBatch_Mnu_Click();
    EXPECT_EQ(ReadFileBytes(path), unterminated + "\r\n" + appendedLine);
    EXPECT_EQ(fakes.messages.shown.back().text, "Run was appended to batch file: " + path);
    EXPECT_EQ(panel.Batch_Seq->count(), 2);
    EXPECT_EQ(panel.batch_in->text(), path);

    // The golden file: a new batch with one appended stand.
    const QString golden = Write("golden.kvb", BatchTestData("new_txt.kvb"));
    panel.AppendRunToBatchFile(golden);
    EXPECT_EQ(ReadFileBytes(golden), BatchTestData("appended.kvb"));

    // A full file is not extended.
    std::string full = BatchTestData("new_txt.kvb");
    for (std::size_t i = 0; i < kMaxSequences; ++i) full += std::string(kRedOak) + "\r\n";
    const QString fullPath = Write("full.kvb", full);
    panel.AppendRunToBatchFile(fullPath);
    EXPECT_EQ(ReadFileBytes(fullPath), full);
    EXPECT_EQ(fakes.messages.shown.back().title, "Batch Input Error");
}

TEST_F(BatchPanelTest, DeleteRemovesTheSelectedSequenceAndSelectsItsSuccessor) {
    LoadThree();
    EXPECT_FALSE(SequenceButtonsEnabled());  // nothing selected after the load

    panel.Batch_Seq->setListIndex(2);
    EXPECT_TRUE(SequenceButtonsEnabled());
    panel.Del_Seq_Btn->click();
    EXPECT_EQ(panel.Batch_Seq->count(), 2);
    EXPECT_EQ(panel.Batch_Seq->listIndex(), 1);  // the new last entry
    EXPECT_TRUE(panel.state.BatchModified);
    EXPECT_EQ(panel.state.Seqs[2], "");

    // The DELETE key on the list does the same.
    panel.Batch_Seq->setListIndex(0);
    QTest::keyClick(panel.Batch_Seq, Qt::Key_Delete);
    EXPECT_EQ(panel.Batch_Seq->count(), 1);
    EXPECT_EQ(panel.state.Seqs[0], kRedOak);
    EXPECT_EQ(panel.Batch_Seq->listIndex(), 0);
    EXPECT_EQ(ListTexts()[0].substr(0, 4), " \tIM");

    panel.Del_Seq_Btn->click();
    EXPECT_EQ(panel.Batch_Seq->count(), 0);
    EXPECT_EQ(panel.Batch_Seq->listIndex(), -1);
    EXPECT_FALSE(SequenceButtonsEnabled());

    // INSERT starts append mode, as Create Sequence To Append does, and like the button only
    // while the box names a batch file to append to.
    QTest::keyClick(panel.Batch_Seq, Qt::Key_Insert);
    EXPECT_EQ(host.appendModes, 1);
    panel.batch_in->setText(QLatin1String(kNoInputSelected));
    ASSERT_FALSE(panel.Append_Make_Btn->isEnabled());
    QTest::keyClick(panel.Batch_Seq, Qt::Key_Insert);
    EXPECT_EQ(host.appendModes, 1);
}

TEST_F(BatchPanelTest, ACopyIsAnUnlabelledSequenceAtTheEndAndAFullListTakesNoMore) {
    LoadThree();
    panel.Batch_Seq->setListIndex(0);
    panel.Copy_Seq_Btn->click();
    EXPECT_EQ(panel.Batch_Seq->count(), 4);
    EXPECT_EQ(panel.Batch_Seq->listIndex(), 3);
    EXPECT_EQ(ListTexts()[3], " \tSI    NAT\t\tBa Fi:90%          SI:18.5 \tAGE:60        PCT(age 15):2.4m");
    EXPECT_EQ(panel.state.WoodTypes[3], "S");
    EXPECT_TRUE(panel.state.BatchModified);

    while (panel.Batch_Seq->count() < static_cast<int>(kMaxSequences)) panel.Copy_Seq_Btn_Click();
    panel.Copy_Seq_Btn_Click();
    EXPECT_EQ(panel.Batch_Seq->count(), static_cast<int>(kMaxSequences));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].title, "Batch Input Error");
}

TEST_F(BatchPanelTest, ThePlotLabelEditorRelabelsTheSequenceAndRefusesLabelsThatWouldBreakTheFile) {
    LoadThree();
    panel.Batch_Seq->setListIndex(0);
    panel.PlotNum_btn->click();
    EXPECT_TRUE(panel.plotn->isVisible());
    EXPECT_TRUE(panel.ok_btn->isVisible());
    EXPECT_EQ(panel.plotn->text(), "Plot7");
    EXPECT_EQ(panel.plotn->selectedText(), "Plot7");

    for (const QString& refused : {QStringLiteral("North\t4"), QStringLiteral("North\n4"), QStringLiteral("Nord \u20AC"),
                                   QStringLiteral("North,4")}) {
        panel.plotn->setText(refused);
        panel.ok_btn->click();
        EXPECT_EQ(panel.state.Seqs[0], kPlot7) << refused.toStdString();
        EXPECT_TRUE(panel.plotn->isVisible());
    }
    EXPECT_EQ(fakes.messages.shown.size(), 4u);
    EXPECT_FALSE(panel.state.BatchModified);

    panel.plotn->setText(QStringLiteral("Nordwald 4"));
    panel.ok_btn->click();
    EXPECT_EQ(panel.state.PlotNums[0], "Nordwald 4");
    EXPECT_EQ(panel.state.Seqs[0].substr(0, 13), "Nordwald 4\tS\t");
    EXPECT_EQ(ListTexts()[0].substr(0, 12), "Nordwa...\tSI");
    EXPECT_TRUE(panel.plotn->isHidden());
    EXPECT_EQ(panel.plotn->text(), "");
    EXPECT_EQ(panel.Batch_Seq->listIndex(), 0);
    EXPECT_TRUE(panel.state.BatchModified);

    // Cancel stores nothing.
    panel.state.BatchModified = false;
    panel.Batch_Seq->setListIndex(1);
    panel.PlotNum_btn->click();
    EXPECT_EQ(panel.plotn->text(), " ");
    panel.plotn->setText("9");
    panel.can_btn->click();
    EXPECT_TRUE(panel.plotn->isHidden());
    EXPECT_EQ(panel.state.Seqs[1], kRedOak);
    EXPECT_FALSE(panel.state.BatchModified);
}

TEST_F(BatchPanelTest, TheReportPathFollowsTheHtmlBox) {
    struct Case {
        bool boxBefore;
        const char* chosen;
        bool boxAfter;
        const char* report;
    };
    const Case cases[] = {
        {false, "/out/report.htm", true, "/out/report.html"},
        {true, "/out/report.htm", true, "/out/report.htm"},
        {true, "/out/report.HTML", false, "/out/report.txt"},
        {false, "/out/report.txt", false, "/out/report.txt"},
    };
    for (const Case& c : cases) {
        panel.batch_out->setText(kNoOutputSelected);
        panel.batchHTML->setValue(c.boxBefore);
        panel.state.BatchModified = false;
        fakes.files.results = {{c.chosen, 0}};
        panel.outFileBtn->click();
        EXPECT_EQ(fakes.files.calls.back().request.filters.at(0).startsWith("HTML"), c.boxBefore) << c.chosen;
        EXPECT_EQ(panel.batchHTML->value(), c.boxAfter) << c.chosen;
        EXPECT_EQ(panel.chkBorder->isEnabled(), c.boxAfter) << c.chosen;
        EXPECT_EQ(panel.batch_out->text(), c.report) << c.chosen;
        EXPECT_TRUE(panel.state.BatchModified) << c.chosen;
    }

    panel.batch_out->setText("/my.dir/report");
    panel.batchHTML->setValue(false);
    panel.batchHTML->setValue(true);
    EXPECT_EQ(panel.batch_out->text(), "/my.dir/report.html");
    // A placeholder is never given an extension.
    panel.batch_out->setText(kOutputError);
    panel.batchHTML->setValue(false);
    EXPECT_EQ(panel.batch_out->text(), kOutputError);
    // A cancelled dialog changes nothing.
    panel.state.BatchModified = false;
    panel.outFileBtn->click();
    EXPECT_FALSE(panel.state.BatchModified);
}

TEST_F(BatchPanelTest, StartChecksTheReportAndTheListBeforeItRunsTheBatch) {
    panel.TotalProg->setValue(100);
    panel.StartBtn_Bat_Click();
    EXPECT_EQ(panel.TotalProg->value(), 0);
    EXPECT_EQ(fakes.messages.shown.back().text, "Please select an output file. ");

    panel.batch_out->setText("/out/report.txt");
    panel.StartBtn_Bat_Click();
    EXPECT_EQ(fakes.messages.shown.back().text, "Error: No Sequences To Run");
    EXPECT_EQ(runs, 0);

    LoadThree();
    EXPECT_TRUE(panel.StartBtn_Bat->isEnabled());
    panel.StartBtn_Bat->click();
    EXPECT_EQ(runs, 1);

    panel.SetBatchControlsEnabled(false);
    EXPECT_FALSE(panel.StartBtn_Bat->isEnabled());
    EXPECT_FALSE(panel.Cancel_Btn_Bat->isEnabled());
    EXPECT_FALSE(host.menusEnabled);
    EXPECT_TRUE(panel.Batch_Seq->isEnabled());
    panel.SetBatchControlsEnabled(true);
    EXPECT_TRUE(host.menusEnabled);

    panel.Cancel_Btn_Bat->click();
    EXPECT_FALSE(host.batchShown);
}

TEST_F(BatchPanelTest, EditAndViewOpenTheTextEditorOnlyOnAFileThatExists) {
    panel.batch_in->setText(dir.filePath("missing.kvb"));
    panel.batch_out->setText(dir.filePath("missing.txt"));
    panel.editBatBtn->click();
    panel.viewBatBtn->click();
    EXPECT_TRUE(fakes.editor.edited.empty());
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("does not exist"));
    EXPECT_TRUE(fakes.messages.shown[1].text.contains("does not exist yet"));

    // Edit reloads the file as the editor left it.
    const QString path = LoadThree();
    fakes.editor.edit = [](const QString& edited) {
        std::string bytes = *ReadFileBytes(edited);
        bytes += std::string(kPlot7) + "\r\n";
        SaveFileBytes(edited, bytes);
    };
    panel.editBatBtn->click();
    EXPECT_EQ(fakes.editor.edited.back(), path);
    EXPECT_EQ(panel.Batch_Seq->count(), 4);

    Write("stands.txt", "report\r\n");
    panel.viewBatBtn->click();
    EXPECT_EQ(fakes.editor.edited.back(), dir.filePath("stands.txt"));
}

TEST_F(BatchPanelTest, ClickingTheListEnablesTheSequenceButtonsWhenItHasEntries) {
    LoadThree();
    panel.UpdateBatchButtons();
    EXPECT_FALSE(SequenceButtonsEnabled());
    QCoreApplication::processEvents();  // the list lays out its new entries
    QTest::mouseClick(panel.Batch_Seq->viewport(), Qt::LeftButton, {},
                      QPoint(20, panel.Batch_Seq->viewport()->height() - 4));
    EXPECT_EQ(panel.Batch_Seq->listIndex(), -1);
    EXPECT_TRUE(SequenceButtonsEnabled());

    const QRect first = panel.Batch_Seq->visualItemRect(panel.Batch_Seq->item(1));
    QTest::mousePress(panel.Batch_Seq->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseRelease(panel.Batch_Seq->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(panel.Batch_Seq->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(host.edits, 1);
}

}  // namespace
}  // namespace kvr

namespace kvr {
namespace {

// The leftmost column of `image` that holds a pixel darker than mid-grey, -1 for none.
int FirstDarkColumn(const QImage& image) {
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) return x;
    return -1;
}

TEST_F(BatchPanelTest, TheListStandsUnderItsWholeHeadingWithItsColumnsUnderTheHeadingsWords) {
    const QString heading = panel.Label1->text();
    const QFontMetrics headingFont(panel.Label1->font());
    const int headingLeft = panel.Label1->x() + panel.Label1->contentsRect().left();
    EXPECT_LE(panel.Batch_Seq->x(), headingLeft);
    EXPECT_GE(panel.Batch_Seq->geometry().right(), headingLeft + headingFont.horizontalAdvance(heading));

    // Behind three TABs (label, units and regeneration) an entry's species stands under
    // "Species/stock".
    panel.Batch_Seq->addItem(QStringLiteral("\t\t\tW"));
    QCoreApplication::processEvents();
    const QRect row = panel.Batch_Seq->visualItemRect(panel.Batch_Seq->item(0));
    const QImage picture = panel.Batch_Seq->viewport()->grab(row).toImage();
    const int species = FirstDarkColumn(picture);
    ASSERT_GE(species, 0);
    const int speciesX = panel.Batch_Seq->viewport()->mapTo(panel.Batch_Sequence, QPoint(row.left() + species, 0)).x();
    const int headingX = headingLeft + headingFont.horizontalAdvance(heading.left(heading.indexOf("Species/stock")));
    EXPECT_NEAR(speciesX, headingX, 6);
}

TEST_F(BatchPanelTest, EveryCaptionFitsItsControlAndNoControlsOverlap) {
    for (QWidget* frame : {static_cast<QWidget*>(&panel), static_cast<QWidget*>(panel.Batch_FilePath),
                           static_cast<QWidget*>(panel.Batch_OutputPath), static_cast<QWidget*>(panel.Batch_Sequence),
                           static_cast<QWidget*>(panel.Progress)}) {
        const QList<QWidget*> controls = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls) {
            // A push button's own hint asks for more room than its caption needs.
            const QString caption = control->property("text").toString();
            const int needed = qobject_cast<QPushButton*>(control)
                                   ? control->fontMetrics().horizontalAdvance(caption) + 8
                                   : (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control)
                                          ? control->sizeHint().width()
                                          : 0);
            EXPECT_LE(needed, control->width()) << caption.toStdString() << " is cut off";
            EXPECT_TRUE(frame->rect().contains(control->geometry()))
                << control->property("text").toString().toStdString() << " leaves its frame";
            for (QWidget* other : controls) {
                if (other == control) continue;
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << control->property("text").toString().toStdString() << " overlaps "
                    << other->property("text").toString().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace kvr
