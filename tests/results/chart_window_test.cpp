/*
 * Tests of the chart window that the results window's graphs draw into, run against fakes that
 * record messages, printed pages and answers to prompts. Each ChartWindowTest deletes any loaded
 * window, names the results window and swaps its redraw callbacks for empty ones. It then shows
 * the M.A.I. lines in a new window. TearDown puts the callbacks back, deletes the window and hides
 * the options window, in that order. SaveGraphTest wraps this in a temporary current folder,
 * because Save Graph writes the typed name relative to the current folder.
 */
#include "chart_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "chart_export.h"
#include "chart_options_window.h"
#include "chart_samples.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "full_disk.h"
#include "qt_services.h"
#include "results_window.h"
#include "twips.h"

namespace kvr {
namespace {

using test::MaiBars;
using test::MaiLines;

// The results window's caption, spaces included. A chart in the normal layout takes it as its
// window title, and full screen blanks it.
constexpr const char* kResultsTitle = "Softwood: Red Spruce     Land Capability: 6(SI=17.06m)     Unit: Metric";

// Stays-on-top marks the normal layout. Full screen clears it, and leaving full screen sets it
// again, as the tests below check.
bool Topmost(const QWidget* window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// The chart window as a graph of the results window leaves it: the M.A.I. of a thinned stand
// as lines, shown.
class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        delete LoadedChartWindow();  // each test starts with a window just loaded
        ResultsWindow().Title->setText(kResultsTitle);
        // SetChartRedraws returns the callbacks it replaces, which TearDown restores. With empty
        // ones here, Line and Bar redraw nothing unless a test installs its own counters.
        programRedraws = SetChartRedraws({});
        // Options left by an earlier test, such as a forced maximum, would otherwise change this
        // test's chart.
        ChartOptions() = {};
        window = &ChartWindow();
        window->Description() = MaiLines();
        window->ShowChart();
        // Point positions and exported pictures come from the drawn chart, so the test stops here
        // if the window never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override {
        // Restored before the delete, so later tests get the results window's own callbacks
        // whatever this test installed.
        SetChartRedraws(programRedraws);
        delete LoadedChartWindow();
        // The options window outlives the chart window; left visible, it would carry into the next
        // test.
        if (Chart_Opt* options = ExistingChartOptionsWindow()) options->hide();
    }

    void ClickPoint(int series, int row) {
        // Queued events run before the click so the point position comes from the chart as laid
        // out. They run after it so the click's message is recorded before the test reads Shown().
        QApplication::processEvents();
        QTest::mouseClick(window->Chart, Qt::LeftButton, {}, window->Chart->PointPosition(series, row));
        QApplication::processEvents();
    }
    QStringList Shown() const {
        // Only the texts, in the order they were shown; titles and icons are checked on
        // fakes.messages.shown directly.
        QStringList texts;
        for (const MessageRequest& m : fakes.messages.shown) texts << m.text;
        return texts;
    }

    FakePlatform fakes;
    Chart_Frm* window = nullptr;
    ChartRedraws programRedraws;  // the results window's, put back after each test
};

TEST_F(ChartWindowTest, LoadsTopmostInLineModeCentredAboveTheMiddleWithItsButtonColumn) {
    EXPECT_TRUE(window->LineMode());
    EXPECT_TRUE(Topmost(window));
    EXPECT_EQ(window->windowTitle(), kResultsTitle) << "a shown chart names its stand";
    EXPECT_EQ(window->FullScreenTag(), "No");

    // Captions in the same order as the buttons below, which is also the top-to-bottom order the
    // loop checks. Each button sits lower than the one before, in the Close button's column, at or
    // right of the chart's right edge.
    const QStringList captions = {"Chart Options", "XY Plot (Line)", "Bar", "Full Screen",
                                  "Print Graph", "Copy Graph", "Save Graph", "Close"};
    const CommandButton* buttons[] = {window->Axis, window->Line_Btn, window->Bar_Btn, window->FullScreen,
                                      window->Print_Btn, window->Copy_Btn, window->Save_Btn, window->Close_Btn};
    int top = -1;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(buttons[i]->text(), captions[i]);
        EXPECT_GT(buttons[i]->y(), top) << "top to bottom";
        EXPECT_EQ(buttons[i]->x(), window->Close_Btn->x()) << "one column";
        EXPECT_GE(buttons[i]->x(), window->Chart->geometry().right()) << "right of the chart";
        top = buttons[i]->y();
    }

    // The window's centre lies mid-screen across and at 0.85 of half the height down, within 2
    // pixels: on a 1920 by 1080 screen, at 960, 459.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = window->frameGeometry();
    EXPECT_NEAR(frame.center().x(), screen.width() / 2, 2);
    EXPECT_NEAR(frame.center().y(), screen.height() * 0.85 / 2, 2);
}

TEST_F(ChartWindowTest, LineAndBarRedrawOnlyWhenTheOtherModeIsShown) {
    int lines = 0, bars = 0;
    // The pair is the line redraw, then the bar redraw. Clicking the mode already shown calls
    // neither: Line at the start gives 0 redraws, Bar twice gives one bar redraw, and Line twice
    // gives one line redraw.
    SetChartRedraws({[&] {
                         ++lines;
                         window->Description() = MaiLines();
                         window->ShowChart();
                     },
                     [&] {
                         ++bars;
                         window->Description() = MaiBars();
                         window->ShowChart();
                     }});
    window->Line_Btn->click();
    EXPECT_EQ(lines, 0);
    window->Bar_Btn->click();
    window->Bar_Btn->click();
    EXPECT_EQ(bars, 1);
    EXPECT_FALSE(window->LineMode());
    window->Line_Btn->click();
    window->Line_Btn->click();
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(window->LineMode());
}

TEST_F(ChartWindowTest, FullScreenAndBackAgain) {
    int w = 0, h = 0;
    // CalcRes fills w and h. In full screen the buttons sit at w * 12.5 twips and the chart is w *
    // 11.5 twips wide, each rounded to a whole twip before conversion to pixels.
    CalcRes(w, h);
    // The normal layout, kept to show that leaving full screen restores size, place and the
    // controls exactly.
    const QSize normalSize = window->size();
    const QPoint normalPlace = window->pos();
    const QPoint normalInside = window->geometry().topLeft();
    const QRect normalChart = window->Chart->geometry();
    const int normalButtons = window->Close_Btn->x();

    window->FullScreen->click();
    QApplication::processEvents();
    EXPECT_EQ(window->FullScreenTag(), "Yes");
    // Blank: a caption of no characters would show the program's name instead.
    EXPECT_EQ(window->windowTitle(), " ");
    EXPECT_TRUE(window->isMaximized());
    EXPECT_FALSE(Topmost(window));
    for (const CommandButton* button : {window->Axis, window->Line_Btn, window->Bar_Btn, window->FullScreen,
                                        window->Print_Btn, window->Copy_Btn, window->Save_Btn, window->Close_Btn}) {
        EXPECT_EQ(button->x(), TwipsToPixels(static_cast<int>(std::nearbyint(w * 12.5)))) << button->text().toStdString();
    }
    EXPECT_EQ(window->Chart->width(), TwipsToPixels(static_cast<int>(std::nearbyint(w * 11.5))));
    // The chart must still fit inside the maximized window.
    EXPECT_LE(window->Chart->geometry().bottom(), window->height());

    window->FullScreen->click();
    QApplication::processEvents();
    EXPECT_EQ(window->FullScreenTag(), "No");
    EXPECT_EQ(window->windowTitle(), kResultsTitle);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_TRUE(Topmost(window));
    EXPECT_EQ(window->size(), normalSize);
    EXPECT_EQ(window->pos(), normalPlace);
    EXPECT_EQ(window->geometry().topLeft(), normalInside);
    EXPECT_EQ(window->Chart->geometry(), normalChart);
    EXPECT_EQ(window->Close_Btn->x(), normalButtons);
}

TEST_F(ChartWindowTest, CloseEndsInTheNormalLayoutAndHidesTheOptionsToo) {
    // The options window is opened, then full screen entered, so Close has both to undo. It hides
    // itself and the options, returns to the normal layout, and leaves the window loaded.
    window->Axis->click();
    ASSERT_TRUE(ChartOptionsWindow().isVisible());
    EXPECT_TRUE(Topmost(&ChartOptionsWindow()));
    window->FullScreen->click();
    window->Close_Btn->click();
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(ChartOptionsWindow().isVisible());
    EXPECT_EQ(window->FullScreenTag(), "No");
    EXPECT_EQ(window->windowTitle(), kResultsTitle);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_TRUE(Topmost(window));
    EXPECT_EQ(LoadedChartWindow(), window) << "Close only hides";
}

TEST_F(ChartWindowTest, ClickingAPointTellsItsSeriesYearAndValue) {
    // Series 1 at row 2 is MMAI at the first age-30 row, 2.6. After switching to bars, series 2 at
    // row 3 is SMAI at the second age-30 row, 1.1. Both report year 30.
    ClickPoint(1, 2);
    window->Description() = MaiBars();
    window->ShowChart();
    ClickPoint(2, 3);
    EXPECT_EQ(Shown(), QStringList({"Series: MMAI\nYear: 30\nValue: 2.6", "Series: SMAI\nYear: 30\nValue: 1.1"}));
}

TEST_F(ChartWindowTest, CopyGraphPutsThePictureAndTheDataOnTheClipboard) {
    // Old text goes on first, so the checks show that Copy Graph replaces the clipboard's
    // contents.
    QApplication::clipboard()->setText("old clipboard");
    window->Copy_Btn->click();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->hasImage());
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    // 667 pixels square is the picture at 10000 twips and 96 dots per inch. More than 20 colours
    // tells it from a blank picture, which has one or two.
    EXPECT_EQ(picture.size(), QSize(667, 667));
    EXPECT_GT(test::ColourCount(picture), 20);
    EXPECT_EQ(data->text(), ChartDataText(window->Description()));
    // The line chart's data starts with its column labels, an age column and a value column per
    // series, separated by tabs.
    EXPECT_TRUE(data->text().startsWith("TMAI\tTMAI\tMMAI"));
    EXPECT_EQ(Shown(), QStringList({"Table copied to clipboard.\nIn excel, use 'Paste' to paste the data into a "
                                    "table, or use \nPaste->Special to paste the image itself"}));
}

TEST_F(ChartWindowTest, PrintGraphDrawsThePictureOnThePageOrSaysWhyNot) {
    window->Print_Btn->click();
    ASSERT_EQ(fakes.printer.documents.size(), 1u);
    ASSERT_TRUE(fakes.printer.lastPage);
    // The picture stands at the page's top left corner at 10000 twips (96 dots per inch here).
    const QImage page = *fakes.printer.lastPage;
    EXPECT_GT(test::ColourCount(page.copy(0, 0, 667, 667)), 20);
    // A strip past the picture's 667-pixel corner must be a single colour.
    EXPECT_EQ(test::ColourCount(page.copy(680, 680, 100, 400)), 1) << "nothing beyond the picture";
    EXPECT_EQ(Shown(), QStringList({"Chart sent to default printer."}));

    fakes.messages.shown.clear();
    // With no printer, the click adds no document and shows one exclamation message giving the
    // reason.
    fakes.printer.printerAvailable = false;
    window->Print_Btn->click();
    EXPECT_EQ(fakes.printer.documents.size(), 1u);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, "The chart was not printed: No printer is available.");
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Exclamation);
}

TEST_F(ChartWindowTest, PrintGraphIntoAPdfFileGivesOnePage) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("chart.pdf");
    // A real printer service writing into a PDF file replaces the fake one while `installed`
    // lives.
    QtPrinterService printer(pdf);
    Services services;
    services.printer = &printer;
    ScopedServices installed(services);
    window->Print_Btn->click();
    const std::string bytes = ReadFileBytes(pdf).value_or("");
    ASSERT_TRUE(bytes.starts_with("%PDF"));
    const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Counts page objects: [^s] leaves out the /Pages node of the page tree, so exactly one match
    // means one page.
    EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page[^s]")), 1);
    EXPECT_EQ(Shown(), QStringList({"Chart sent to default printer."}));
}

// Save Graph writes into the current folder: each test works in a folder of its own.
class SaveGraphTest : public ChartWindowTest {
protected:
    void SetUp() override {
        ChartWindowTest::SetUp();
        // Checked before the current folder is changed, so a failed temporary folder leaves the
        // current one as it was.
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override {
        // Restored before the base TearDown and before the temporary folder is removed along with
        // the fixture.
        QDir::setCurrent(previous);
        ChartWindowTest::TearDown();
    }
    void SaveAs(const std::optional<QString>& name) {
        // The queued answer is what the name prompt returns; nullopt stands for Cancel.
        fakes.input.answers.push_back(name);
        window->Save_Btn->click();
    }
    // Folders and hidden entries are listed too, so a leftover temporary file or folder fails the
    // comparisons.
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir folder;
    QString previous;
};

TEST_F(SaveGraphTest, WritesABitmapAndTheDataText) {
    SaveAs("out");
    ASSERT_EQ(fakes.input.calls.size(), 1u);
    EXPECT_EQ(fakes.input.calls[0].prompt, "Select a filename to save as with no extension:");
    EXPECT_EQ(Shown(), QStringList({"The files: out.bmp & out.txt were saved successfully."}));
    EXPECT_EQ(Files(), QStringList({"out.bmp", "out.txt"}));
    // The permissions of any new file, not the owner-only ones of the temporary files.
    QFile plain(folder.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    EXPECT_EQ(QFileInfo(folder.filePath("out.bmp")).permissions(), plain.permissions());
    EXPECT_EQ(QFileInfo(folder.filePath("out.txt")).permissions(), plain.permissions());
    plain.remove();

    QImage picture;
    // The bitmap must load as BMP at the copied picture's size. The text file is the data text
    // with a CRLF ending.
    ASSERT_TRUE(picture.load(folder.filePath("out.bmp"), "BMP"));
    EXPECT_EQ(picture.size(), QSize(667, 667));
    EXPECT_GT(test::ColourCount(picture), 20);
    EXPECT_EQ(ReadFileBytes(folder.filePath("out.txt")).value_or(""),
              ChartDataText(window->Description()).toStdString() + "\r\n");
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage()) << "the enlarged copy stays";
}

TEST_F(SaveGraphTest, CancelOrAnEmptyNameWritesNothingAndSaysNothing) {
    // Neither a cancelled prompt nor an empty name may give a message or a file.
    SaveAs(std::nullopt);
    SaveAs(QString(""));
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(Files().isEmpty());
}

// The name is used as typed: a name with a folder saves there, or fails as a save does when
// the folder is not there; only control characters (a pasted line break or TAB) are refused.
TEST_F(SaveGraphTest, ANameWithAFolderSavesThereAndOnlyControlCharactersAreRefused) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    struct Case {
        QString name;
        QString message;
    };
    // Relative and absolute names with a folder save there. A missing folder gives the save error,
    // and control characters give the name message.
    const Case cases[] = {
        {"sub/out", "The files: sub/out.bmp & sub/out.txt were saved successfully."},
        {folder.filePath("sub/abs"), QString("The files: %1.bmp & %1.txt were saved successfully.")
                                         .arg(folder.filePath("sub/abs"))},
        {"missing/out", kSaveErrorMessage},
        {"line\nbreak", kExportNameMessage},
        {"tab\tout", kExportNameMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        fakes.messages.shown.clear();
        SaveAs(c.name);
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].text.toStdString(), c.message.toStdString());
        // The name refusal carries the title "Save Error"; the success and save-error messages
        // carry the application's name.
        EXPECT_EQ(fakes.messages.shown[0].title, c.message == kExportNameMessage
                                                     ? QString("Save Error")
                                                     : QCoreApplication::applicationName());
    }
    // Every save went into sub or nowhere, so the top folder holds only sub.
    EXPECT_EQ(Files(), QStringList({"sub"}));
    EXPECT_EQ(QDir(folder.filePath("sub")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"abs.bmp", "abs.txt", "out.bmp", "out.txt"}));
    QImage picture;
    EXPECT_TRUE(picture.load(folder.filePath("sub/out.bmp"), "BMP"));
}

// Either file that cannot be written fails the save: the message, no success, and neither
// file of an earlier save with that name is touched.
TEST_F(SaveGraphTest, AFileThatCannotBeWrittenLeavesBothFilesAsTheyWere) {
    for (const char* blocked : {"out.bmp", "out.txt"}) {
        SCOPED_TRACE(blocked);
        // Both files of an earlier save are written fresh each round. The blocked one is then
        // replaced by a folder of its name, so writing that file fails.
        ASSERT_TRUE(SaveFileBytes(folder.filePath("out.bmp"), "old picture"));
        ASSERT_TRUE(SaveFileBytes(folder.filePath("out.txt"), "old text"));
        QFile::remove(folder.filePath(blocked));
        ASSERT_TRUE(QDir(folder.path()).mkdir(blocked));
        fakes.messages.shown.clear();

        SaveAs("out");
        EXPECT_EQ(Shown(), QStringList({kSaveErrorMessage}));
        // The file that could have been written keeps its old contents.
        const QString other = QString(blocked) == "out.bmp" ? "out.txt" : "out.bmp";
        EXPECT_EQ(ReadFileBytes(folder.filePath(other)).value_or(""),
                  other == "out.bmp" ? "old picture" : "old text");
        EXPECT_EQ(Files(), QStringList({"out.bmp", "out.txt"})) << "no temporary file is left";
        // Removed so the next round can write this name as a file again.
        QDir(folder.path()).rmdir(blocked);
    }
}

// A disk that cannot take the export: the message, and the earlier export stays whole.
TEST_F(SaveGraphTest, AFullDiskKeepsTheEarlierExport) {
    test::FullDisk disk;
    // The full disk cannot be set up everywhere; the test is then skipped, with the reason.
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    const QString folder = disk.filePath("");
    QDir::setCurrent(folder);
    ASSERT_TRUE(SaveFileBytes("graph.bmp", "earlier picture"));
    ASSERT_TRUE(SaveFileBytes("graph.txt", "earlier text"));
    // Filled only after the earlier export is written, so the save finds no room.
    ASSERT_TRUE(disk.Fill());
    // The listing before the save, to show that the failed save leaves no file behind.
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    SaveAs("graph");
    EXPECT_EQ(Shown(), QStringList({kSaveErrorMessage}));
    EXPECT_EQ(ReadFileBytes("graph.bmp").value_or(""), "earlier picture");
    EXPECT_EQ(ReadFileBytes("graph.txt").value_or(""), "earlier text");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before) << "no temporary file is left";
}

TEST_F(ChartWindowTest, AClosedWindowIsGoneAndTheNextOneStartsAfresh) {
    // The options window is opened and bars are drawn before the window is closed by close(), not
    // by the Close button.
    window->Axis->click();
    window->Description() = MaiBars();
    window->Redraw();
    window->close();
    EXPECT_EQ(LoadedChartWindow(), nullptr) << "no graph may draw into the closing window";
    EXPECT_FALSE(ChartOptionsWindow().isVisible());
    // Deferred deletions run here, so the closed window is destroyed before the options window is
    // used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The options have no chart to act on: they change nothing and do not fail.
    Chart_Opt& options = ChartOptionsWindow();
    options.YMax->setText("99");
    options.Reload_Click();
    // With no chart, Accept reports failure, yet SetMax still records the maximum in the shared
    // options.
    EXPECT_FALSE(options.Accept_Click());
    options.SetMax("6000");
    EXPECT_EQ(ChartOptions().forcedMaximum, "6000");

    int lines = 0;
    // Only a line redraw is counted; the bar slot is empty.
    SetChartRedraws({[&] { ++lines; }, {}});
    // ChartWindow() loads a new window, which must start in line mode, in the normal layout and
    // topmost, as at first load.
    window = &ChartWindow();
    EXPECT_TRUE(window->LineMode());
    EXPECT_EQ(window->FullScreenTag(), "No");
    EXPECT_TRUE(Topmost(window));
    window->Description() = MaiBars();
    window->ShowChart();
    // After bars are shown in the new window, Line redraws once.
    window->Line_Btn->click();
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace kvr
