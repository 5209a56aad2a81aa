/*
 * Drives the results window through its menus, keys and Save, and checks the clipboard, the grid
 * and the written reports. A fake platform stands in for the save dialog and the message boxes:
 * dialog answers are queued before a Save, and every message shown is recorded for the test to
 * inspect. Each test starts from a fixture that fills the grid from grid_metric.txt and seeds the
 * clipboard, so a copy that empties or replaces it shows. Hooks set on TheMainWindowLink stand in
 * for the main window and are reset after each test. A last test checks the stamp that reports
 * carry.
 */
#include "results_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "definitions_window.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "full_disk.h"
#include "grid_cells.h"
#include "kvr_version.h"
#include "main_window_link.h"
#include "report_stamp.h"
#include "test_data.h"

namespace kvr {
namespace {

// An unreadable or missing file reads as "", so a comparison with expected bytes fails rather than
// throwing.
std::string ReadBytes(const QString& path) { return ReadFileBytes(path).value_or(""); }

using test::TestData;

// Turns the test grid's string cells into the QStringList rows that AddValueRow takes, one per
// line of the named grid file.
QList<QStringList> GridRows(const char* name) {
    QList<QStringList> rows;
    for (const auto& cells : test::ReadGrid(name)) {
        QStringList row;
        for (const std::string& cell : cells) row << QString::fromStdString(cell);
        rows.append(row);
    }
    return rows;
}

// The results window as a metric run with two thinnings leaves it.
class ResultsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Path builds on this folder, so an invalid one would send every save elsewhere.
        ASSERT_TRUE(folder.isValid());
        Fill(GridRows("grid_metric.txt"));
        // A known text beforehand lets tests prove that a copy replaced the clipboard, or emptied
        // it.
        QApplication::clipboard()->setText("old clipboard");
    }
    // Resets the exit and gridlines hooks so one test's lambdas, which capture its locals, never
    // reach the next.
    void TearDown() override { TheMainWindowLink() = {}; }

    void Fill(const QList<QStringList>& rows) {
        // Called before the rows are added, as the run's own sequence does; the key row ends up in
        // grid row 1 and the values follow from row 2.
        out.PrepareTable();
        for (const QStringList& row : rows) out.AddValueRow(row);
        out.Title->setText("Softwood: Red Spruce     Land Capability: 6(SI=17.06m)     Unit: Metric");
        out.YTBH->setText("7 Years from Stump to Breast Height");
        out.SetYTBHValue("7");
        out.SetParamLine("0\tS\tY\tN\tRS\t6\t0.0\t2500\t2.0\t2.0\t70\t0.0\t25.0\t40.0\t0.0\t0.0\t30.0\t25.0\t0.0\t80\t");
        // Called last, after every row and text is in place, so the widths can take the cell texts
        // into account.
        out.SetColumnWidths();
    }

    QString Path(const QString& name) const { return folder.filePath(name); }
    // Queues one answer, a path and a filter index, for the next save dialog; a Save with nothing
    // queued acts as cancelled.
    void ChooseInSaveDialog(const QString& path, int filter) {
        fakes.files.results.push_back({path, filter});
    }

    // Declared before out, so the fakes are built first and outlive the window that uses them.
    FakePlatform fakes;
    QTemporaryDir folder;
    Output out;
};

QString Clipboard() { return QApplication::clipboard()->text(); }

TEST_F(ResultsWindowTest, SelectAllCopiesTheKeyRowAndEveryValueRow) {
    QList<QStringList> rows;
    // Twelve copies of the first value row give a copy of 13 lines, the key row plus 12.
    for (int i = 0; i < 12; ++i) rows += GridRows("grid_metric.txt").first();
    Fill(rows);
    out.Select_All_Mnu_Click();

    // Rows are joined by a bare carriage return with none after the last, so 13 rows split into
    // exactly 13 parts.
    const QStringList lines = Clipboard().split('\r');
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "SAGE\tTDBH\tMDBH\tSDBH\tTBA\tMBA\tSBA\tTF\tMF\tSF\tTH\tMH\tSH\tTVOL\tMVOL\tSVOL\t"
                        "TMAI\tMMAI\tSMAI\tCTVOL\tCMVOL\tCSVOL\tCTMAI\tCMMAI\tCSMAI");
    // 25 cells per line: grid column 0 is fixed and never copied.
    for (const QString& line : lines) EXPECT_EQ(line.split('\t').size(), 25);
    EXPECT_EQ(lines[12], rows[0].join('\t'));
    EXPECT_FALSE(Clipboard().contains('\n'));
    EXPECT_EQ(out.Table->selectedItems().size(), 13 * 25) << "the selection stays visible";
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(ResultsWindowTest, CtrlAAndCtrlCReachTheMenuWhileTheGridHasTheFocus) {
    out.show();
    QApplication::setActiveWindow(&out);
    out.Table->setFocus();
    QTest::keyClick(out.Table, Qt::Key_A, Qt::ControlModifier);
    // Six lines: the key row and the five value rows of grid_metric.txt.
    EXPECT_EQ(Clipboard().split('\r').size(), 6);
    out.Table->SetRow(3);
    out.Table->SetCol(2);
    QTest::keyClick(out.Table, Qt::Key_C, Qt::ControlModifier);
    // Row 3, column 2 is TDBH of the second value row.
    EXPECT_EQ(Clipboard(), "7.6");
    QTest::keyClick(out.Table, Qt::Key_Escape);  // leaves no Ctrl held for the next test
    out.hide();
}

// The Edit menu through its access keys, as a keyboard user reaches it: each item has a letter
// of its own, so Alt+E then that letter carries the item out at once.
TEST_F(ResultsWindowTest, EachEditItemIsCarriedOutByItsOwnAccessKey) {
    out.show();
    QApplication::setActiveWindow(&out);
    out.Table->setFocus();
    // Returns false when Alt+E opened no popup, so the ASSERT stops the test instead of sending
    // the letter to the wrong widget.
    auto altE = [this](Qt::Key letter) {
        QApplication::setActiveWindow(&out);
        QTest::keyClick(&out, Qt::Key_E, Qt::AltModifier, 100);
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu) return false;
        QTest::keyClick(menu, letter, Qt::NoModifier, 100);
        return true;
    };
    out.Table->SetRow(3);
    out.Table->SetCol(2);
    ASSERT_TRUE(altE(Qt::Key_C));
    EXPECT_EQ(Clipboard(), "7.6");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stays open on a highlighted item";

    // D opens the definitions window, which is checked and hidden again.
    ASSERT_TRUE(altE(Qt::Key_D));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(DefinitionsWindow().isVisible());
    DefinitionsWindow().hide();

    // S selects all and copies; a menu still open afterwards is closed so it cannot catch later
    // keys.
    ASSERT_TRUE(altE(Qt::Key_S));
    EXPECT_EQ(Clipboard().split('\r').size(), 6);
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    out.hide();
}

TEST_F(ResultsWindowTest, TheRunsCopyLeavesOnlyTheKeyCellSelected) {
    out.SelectAllAndCopy();
    // The run's own copy still puts the whole table on the clipboard; only the selection shrinks,
    // to the key cell at row 1, column 1.
    EXPECT_EQ(Clipboard().split('\r').size(), 6);
    EXPECT_TRUE(Clipboard().startsWith("SAGE\tTDBH"));
    EXPECT_EQ(out.Table->Row(), 1);
    EXPECT_EQ(out.Table->RowSel(), 1);
    EXPECT_EQ(out.Table->ColSel(), 1);
}

TEST_F(ResultsWindowTest, ARunReplacesTheTableShowsTheWindowAndCopiesTheTable) {
    // Two rows whose cells hold their own indexes, 0 to 24 and 100 to 124, so any cell shows where
    // it came from.
    std::vector<std::array<std::string, 25>> rows(2);
    for (std::size_t i = 0; i < 25; ++i) {
        rows[0][i] = std::to_string(i);
        rows[1][i] = std::to_string(100 + i);
    }
    out.ShowSingleRun("Hardwood: Red Oak     Site Index: 60     Unit: Imperial",
                      "9 Years from Stump to Breast Height", "9", "0\tH\t", rows, Units::Imperial, "Red Oak");
    EXPECT_TRUE(out.isVisible());
    // Four rows: fixed row 0, the key row and the two value rows.
    EXPECT_EQ(out.Table->Rows(), 4);
    EXPECT_EQ(out.Table->TextMatrix(1, 1), "SAGE");
    // Row 3, column 25 is the last cell of the second row, 100 + 24.
    EXPECT_EQ(out.Table->TextMatrix(3, 25), "124");
    EXPECT_EQ(out.Title->text(), "Hardwood: Red Oak     Site Index: 60     Unit: Imperial");
    EXPECT_EQ(out.YTBH->text(), "9 Years from Stump to Breast Height");
    EXPECT_EQ(out.YTBHValue(), "9");
    EXPECT_EQ(out.ParamLine(), "0\tH\t");
    EXPECT_EQ(out.RunUnitSystem(), Units::Imperial);
    EXPECT_EQ(out.RunSpecies(), "Red Oak");
    EXPECT_GE(out.Table->ColWidth(1), 555);  // 550 twips in whole pixels, or wider for its texts
    const QStringList lines = Clipboard().split('\r');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("SAGE\tTDBH"));
    EXPECT_TRUE(lines[2].startsWith("100\t101\t"));
    EXPECT_EQ(out.Table->Row(), 1);
    EXPECT_EQ(out.Table->RowSel(), 1);
    EXPECT_EQ(out.Table->ColSel(), 1);
    out.hide();
}

TEST_F(ResultsWindowTest, CopiesAColumnTheUserSelected) {
    out.Table->selectColumn(2);  // MDBH, grid column 3
    out.Copy_Mnu_Click();
    // Only the chosen column is copied, from its key down through every value row, without the
    // fixed row 0.
    EXPECT_EQ(Clipboard(), "MDBH\r0\r10.1\r11.8\r12.1\r13.4");
}

TEST_F(ResultsWindowTest, CopyRemovesBlanksAroundTheText) {
    // Blanks before and after the number must not reach the clipboard.
    out.Table->SetTextMatrix(3, 2, "  7.6 ");
    out.Table->SetRow(3);
    out.Table->SetCol(2);
    out.Copy_Mnu_Click();
    EXPECT_EQ(Clipboard(), "7.6");
}

TEST_F(ResultsWindowTest, CopyOfAnEmptySelectionWarnsAndEmptiesTheClipboard) {
    // A blank cell counts as an empty selection.
    out.Table->SetTextMatrix(2, 3, "");
    out.Table->SetRow(2);
    out.Table->SetCol(3);
    out.Copy_Mnu_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, kNothingSelectedMessage);
    EXPECT_EQ(fakes.messages.shown[0].title, QCoreApplication::applicationName());
    EXPECT_EQ(fakes.messages.shown[0].buttons, MessageButtons::Ok);
    // Empty, not "old clipboard": the earlier text is cleared, not left behind.
    EXPECT_EQ(Clipboard(), "");
}

TEST_F(ResultsWindowTest, SavesTheTextReportByteForByte) {
    // Filter 0 is Text; the typed name "plot" has no extension, so the report goes to plot.txt.
    ChooseInSaveDialog(Path("plot"), 0);
    out.Save_Mnu_Click();
    EXPECT_EQ(ReadBytes(Path("plot.txt")), TestData("metric_treatments.txt"));
    EXPECT_TRUE(fakes.messages.shown.empty());
    // After a save the cursor and the selection are back on the key cell.
    EXPECT_EQ(out.Table->Row(), 1);
    EXPECT_EQ(out.Table->Col(), 1);
    EXPECT_EQ(out.Table->RowSel(), 1);
    EXPECT_EQ(out.Table->ColSel(), 1);

    ASSERT_EQ(fakes.files.calls.size(), 1u);
    const FileDialogRequest& request = fakes.files.calls[0].request;
    EXPECT_TRUE(fakes.files.calls[0].save);
    EXPECT_EQ(request.filters, (QStringList{"Text (*.txt)", "HTML (*.html)"}));
    EXPECT_EQ(request.startFolder, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_EQ(request.title, "Save As");
}

// Everything but the version and the date line of the table head.
std::string WithoutStamp(std::string html) {
    // Cuts from the start of the version line up to the row end that follows it, which removes the
    // version and the date so that golden and fresh reports can be compared.
    const std::size_t from = html.find("      - Quelmora Model - Version");
    const std::size_t to = html.find("    </TD></TR>", from);
    return html.erase(from, to - from);
}

// Filter 1 is HTML. The report is checked against the golden file apart from its stamp, and the
// stamp is then checked to carry the program's version.
TEST_F(ResultsWindowTest, SavesTheHtmlReportWithTheBatchPanelsGridlines) {
    ChooseInSaveDialog(Path("plot"), 1);
    out.Save_Mnu_Click();
    std::string html = ReadBytes(Path("plot.html"));
    EXPECT_EQ(WithoutStamp(html), WithoutStamp(TestData("metric_treatments.html")));
    EXPECT_NE(html.find("      - Quelmora Model - Version " + std::string(kVersion) + " - \r\n       "),
              std::string::npos);

    // With the gridlines hook reporting true, the next HTML report has to carry a one-pixel
    // border.
    TheMainWindowLink().gridlines = [] { return true; };
    ChooseInSaveDialog(Path("plot"), 1);
    out.Save_Mnu_Click();
    EXPECT_NE(ReadBytes(Path("plot.html")).find("border-width: 1px}"), std::string::npos);
}

TEST_F(ResultsWindowTest, TheFilterDecidesTheFormatAndTheExtensionOnlyAnUnnamedOne) {
    // The folder name carries a dot, so that the name "plot" inside it has a suffix only in its
    // path.
    ASSERT_TRUE(QDir(folder.path()).mkdir("runs.2026"));
    struct Case { QString chosen; int filter; QString written; bool html; };
    const Case cases[] = {
        {Path("plot.dat"), 0, Path("plot.dat"), false},
        {Path("table.html"), 0, Path("table.html"), false},
        {Path("table.txt"), 1, Path("table.txt"), true},
        {Path("runs.2026/plot"), 0, Path("runs.2026/plot.txt"), false},
        {Path("runs.2026/plot"), 1, Path("runs.2026/plot.html"), true},
    };
    for (const Case& c : cases) {
        ChooseInSaveDialog(c.chosen, c.filter);
        out.Save_Mnu_Click();
        const std::string written = ReadBytes(c.written);
        EXPECT_EQ(written.starts_with("<!DOCTYPE"), c.html) << c.chosen.toStdString();
        EXPECT_EQ(written.starts_with("WOOD\t"), !c.html) << c.chosen.toStdString();
    }
    // Completing the name means that no file bare "plot" is left in the folder.
    EXPECT_FALSE(QFile::exists(Path("runs.2026/plot")));
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// The dialog's own question covers only the name as typed; a name the Save completes with
// the filter's extension is asked about here before an existing file is replaced.
TEST_F(ResultsWindowTest, AsksBeforeACompletedNameReplacesAnExistingFile) {
    struct Case {
        const char* existing;  // a file already there, or nullptr
        const char* chosen;
        int filter;
        MessageAnswer answer;
        const char* written;
        bool asked;
        bool replaced;
    };
    // Traced: plot plus filter 0 completes to an existing plot.txt, so the user is asked and Yes
    // replaces it; with filter 1 and No, the old plot.html survives. "fresh" finds nothing, so
    // nothing is asked. "plot.dat" was typed whole, so the dialog's own question covered it.
    // "other" exists, but its completed name other.txt does not.
    const Case cases[] = {
        {"plot.txt", "plot", 0, MessageAnswer::Yes, "plot.txt", true, true},
        {"plot.html", "plot", 1, MessageAnswer::No, "plot.html", true, false},
        {nullptr, "fresh", 0, MessageAnswer::No, "fresh.txt", false, true},
        {"plot.dat", "plot.dat", 0, MessageAnswer::No, "plot.dat", false, true},
        {"other", "other", 0, MessageAnswer::No, "other.txt", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // A fresh folder per case, so that a file written by one case cannot be the existing file
        // of another.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        if (c.existing) {
            QFile old(dir.filePath(c.existing));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old report");
        }
        fakes.messages.shown.clear();
        // The single queued answer is used only by the cases that ask.
        fakes.messages.answers = {c.answer};
        fakes.files.results.push_back({dir.filePath(c.chosen), c.filter});
        out.Save_Mnu_Click();

        if (c.asked) {
            ASSERT_EQ(fakes.messages.shown.size(), 1u);
            const MessageRequest& question = fakes.messages.shown[0];
            // The question names the completed file without its folder.
            EXPECT_EQ(question.text, QString(c.written) + " already exists.\nDo you want to replace it?");
            EXPECT_EQ(question.title, "Confirm Save As");
            EXPECT_EQ(question.icon, MessageIcon::Exclamation);
            EXPECT_EQ(question.buttons, MessageButtons::YesNo);
        } else {
            EXPECT_TRUE(fakes.messages.shown.empty());
        }
        const std::string written = ReadBytes(dir.filePath(c.written));
        // Where nothing was there before, "replaced" means a non-empty report was written.
        EXPECT_EQ(written != "old report", c.replaced);
        if (c.replaced) {
            EXPECT_FALSE(written.empty());
        }
    }
}

TEST_F(ResultsWindowTest, TheDialogOffersTheLastNameAndFilter) {
    ChooseInSaveDialog(Path("first"), 1);
    out.Save_Mnu_Click();
    // Nothing is queued here, so this dialog is cancelled; it still gets the name and filter of
    // the last save.
    out.Save_Mnu_Click();  // cancelled
    ASSERT_EQ(fakes.files.calls.size(), 2u);
    EXPECT_EQ(fakes.files.calls[0].request.fileName, "");
    // The name as chosen, without the extension the save added to it.
    EXPECT_EQ(fakes.files.calls[1].request.fileName, Path("first"));
    EXPECT_EQ(fakes.files.calls[1].request.filterIndex, 1);
}

TEST_F(ResultsWindowTest, CancellingLeavesAnEarlierReportUntouched) {
    ChooseInSaveDialog(Path("plot.txt"), 0);
    out.Save_Mnu_Click();
    const std::string before = ReadBytes(Path("plot.txt"));
    // The table is changed so that a write after the cancel would show in the file.
    out.Table->SetTextMatrix(2, 1, "99");
    out.Save_Mnu_Click();
    EXPECT_EQ(ReadBytes(Path("plot.txt")), before);
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(ResultsWindowTest, AFailedSaveShowsTheSaveMessageAndKeepsTheOldFile) {
    // A folder that does not exist makes the write fail; no file appears.
    ChooseInSaveDialog(Path("missing/plot.txt"), 0);
    out.Save_Mnu_Click();
    EXPECT_FALSE(QFile::exists(Path("missing/plot.txt")));

    // A folder in the file's place makes the write fail as well, and the folder is left in place.
    ASSERT_TRUE(QDir(folder.path()).mkdir("plot.txt"));  // a folder where the file should go
    ChooseInSaveDialog(Path("plot.txt"), 0);
    out.Save_Mnu_Click();
    EXPECT_TRUE(QFileInfo(Path("plot.txt")).isDir());

    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    for (const MessageRequest& shown : fakes.messages.shown) {
        EXPECT_EQ(shown.text, kSaveErrorMessage);
        EXPECT_EQ(shown.title, QCoreApplication::applicationName());
        EXPECT_EQ(shown.buttons, MessageButtons::Ok);
    }
}

// Needs a mounted full disk, and is skipped without one. The earlier bytes must survive a write
// that ran out of space.
TEST_F(ResultsWindowTest, AFullDiskKeepsTheEarlierReport) {
    test::FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    const QString report = disk.filePath("plot.txt");
    ASSERT_TRUE(SaveFileBytes(report, "earlier report\r\n"));
    ASSERT_TRUE(disk.Fill());
    ChooseInSaveDialog(report, 0);
    out.Save_Mnu_Click();
    EXPECT_EQ(ReadBytes(report), "earlier report\r\n");
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, kSaveErrorMessage);
}

TEST_F(ResultsWindowTest, AnHtmlReportWithoutRunParametersIsReportedNotHalfWritten) {
    // Without the run's parameter line the HTML report cannot be built: no file at all is left,
    // and the save error is shown.
    out.SetParamLine("");
    ChooseInSaveDialog(Path("plot"), 1);
    out.Save_Mnu_Click();
    EXPECT_FALSE(QFile::exists(Path("plot.html")));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, kSaveErrorMessage);
}

TEST_F(ResultsWindowTest, CloseAndTheCloseBoxHideTheWindowAndKeepTheTable) {
    out.show();
    out.Close_Window_Mnu_Click();
    EXPECT_FALSE(out.isVisible());
    out.show();
    // close() returns true, yet the window is only hidden; the table and YTBH value stay.
    EXPECT_TRUE(out.close());
    EXPECT_FALSE(out.isVisible());
    EXPECT_EQ(out.Table->TextMatrix(2, 1), "15");
    EXPECT_EQ(out.YTBHValue(), "7");
    // Repeated calls give back the same window object.
    EXPECT_EQ(&ResultsWindow(), &ResultsWindow());
}

TEST_F(ResultsWindowTest, ExitGoesThroughTheMainWindowsClose) {
    int exits = 0;
    // With an exit hook set, Exit calls it exactly once and does nothing more.
    TheMainWindowLink().exitProgram = [&] { ++exits; };
    out.Close_Program_Mnu_Click();
    EXPECT_EQ(exits, 1);
}

// A main window that refuses to close, as one holding unsaved work whose question was
// cancelled.
class RefusingMainWindow : public QWidget {
public:
    RefusingMainWindow() { setObjectName("KvrnSwd"); }
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        // Counts the close requests; ignoring the event keeps the window open.
        ++asked;
        event->ignore();
    }
};

TEST_F(ResultsWindowTest, WithoutAHookExitAsksTheMainWindowToClose) {
    RefusingMainWindow main;
    main.show();
    out.show();
    out.Close_Program_Mnu_Click();
    // Exit asks the main window once, and when that window refuses, the results window stays open
    // too.
    EXPECT_EQ(main.asked, 1);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(out.isVisible());
    out.hide();
}

TEST_F(ResultsWindowTest, ColumnHeaderDefinitionsListTheKeysInTheDefinitionsWindow) {
    out.Definitions_Mnu_Click();
    Help_defin& definitions = DefinitionsWindow();
    EXPECT_TRUE(definitions.isVisible());
    // The list has 25 entries, one for each key in the grid's key row.
    EXPECT_EQ(definitions.definition_list->count(), 25);
    definitions.hide();
}

// The widest figures a run writes, in both units, at several window sizes.
TEST_F(ResultsWindowTest, EveryFigureAndKeyShowsWholeInItsCellAtEveryWindowSize) {
    const struct {
        const char* what;
        std::vector<YieldRowTexts> rows;
        Units units;
    } runs[] = {{"metric", test::ReadGrid("grid_metric.txt"), Units::Metric},
                {"imperial", test::WidestImperialRows(), Units::Imperial}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        out.ShowSingleRun("Softwood: Red Spruce", "7 Years from Stump to Breast Height", "7", "0\tS\t", run.rows,
                          run.units, "Red Spruce");
        const QSize design = out.size();
        // The design size, half of it, one and a half times it, and a third of its width at full
        // height.
        for (const QSize size : {design, design / 2, design * 3 / 2, QSize(design.width() / 3, design.height())}) {
            out.resize(size);
            QApplication::processEvents();
            // CellsCut lists the cells whose text is clipped; none may be.
            EXPECT_EQ(test::CellsCut(*out.Table), std::vector<std::string>{}) << size.width() << "x" << size.height();
            // Setting KVR_SCREENSHOTS to a folder saves one PNG per run and window width there.
            if (const QByteArray folder = qgetenv("KVR_SCREENSHOTS"); !folder.isEmpty()) {
                out.grab().save(QString("%1/grid-%2-%3.png").arg(QString::fromLocal8Bit(folder), run.what).arg(size.width()));
            }
        }
        // The least widths stay: the age column 550 twips, the others 700, the stems 800.
        EXPECT_GE(out.Table->ColWidth(1), 555);
        // Column 8 holds TF, the stem counts, with the larger least width.
        for (int c = 2; c < 26; ++c) EXPECT_GE(out.Table->ColWidth(c), c == 8 ? 795 : 690) << c;
        out.resize(design);
    }
    out.hide();
}

TEST_F(ResultsWindowTest, MenusButtonsAndTheGridAsTheRunLeavesThem) {
    const QList<QAction*> menus = out.menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[1]->text(), "&Edit");
    QStringList file, edit;
    for (QAction* a : menus[0]->menu()->actions()) file << a->text();
    for (QAction* a : menus[1]->menu()->actions()) edit << a->text();
    EXPECT_EQ(file, (QStringList{"&Open", "&Save", "&Close", "&Exit"}));
    EXPECT_EQ(edit, (QStringList{"&Select All (and Copy)", "&Copy", "Column Header &Definitions..."}));
    // Open stays disabled.
    EXPECT_FALSE(out.Open_Mnu->isEnabled());
    EXPECT_EQ(out.Select_All_Mnu->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_EQ(out.Copy_Mnu->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(out.windowTitle(), "Output");

    const CommandButton* buttons[] = {out.btnGrphCust, out.btnGrphCol, out.graphMai, out.grphBa,
                                      out.grphCumMai, out.grphCumVol, out.grphDiameter,
                                      out.grphFrequency, out.grphHeight, out.grphVolume};
    const char* captions[] = {"Select Columns to Graph", "Graph Selected Column(s)", "Graph M.A.I.",
                              "Graph B. Area", "Graph Cumulative M.A.I.", "Graph Cumulative Volume",
                              "Graph Diameter", "Graph Frequency", "Graph Height", "Graph Volume"};
    // Each of the ten buttons has its caption and is enabled.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(buttons[i]->text(), captions[i]);
        EXPECT_TRUE(buttons[i]->isEnabled());
        // The caption with the blank the button's style keeps around it, inside the button.
        EXPECT_LE(buttons[i]->sizeHint().width(), buttons[i]->width()) << captions[i];
    }

    EXPECT_EQ(out.Table->Cols(), 26);
    // Seven rows: the fixed row, the key row and five value rows.
    EXPECT_EQ(out.Table->Rows(), 7);
    // The fixed column holds nothing in the key row.
    EXPECT_EQ(out.Table->TextMatrix(1, 0), "");
    EXPECT_EQ(out.Table->TextMatrix(1, 25), "CSMAI");
    EXPECT_EQ(out.Table->ColWidth(8), 795);  // 800 twips in whole pixels
}

}  // namespace
}  // namespace kvr

namespace kvr {
namespace {

TEST(TodayReportStamp, CarriesTheVersionAndTodaysDate) {
    const ReportStamp stamp = TodayReportStamp();
    EXPECT_EQ(stamp.version, kVersion);
    const QDate today = QDate::currentDate();
    // The date must end in a blank, the day in two digits (5 becomes "05"), a comma and the year.
    const std::string tail = QString(" %1, %2").arg(today.day(), 2, 10, QChar('0')).arg(today.year()).toStdString();
    // More than the tail plus two characters, so something such as the month precedes the day.
    ASSERT_GT(stamp.date.size(), tail.size() + 2);
    EXPECT_TRUE(stamp.date.ends_with(tail)) << stamp.date;
}

}  // namespace
}  // namespace kvr
