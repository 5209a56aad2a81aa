// The example stands and the example batch in examples/, which the README walks a newcomer
// through: each run file opens without a message and runs its model into the results window,
// the batch opens with its two stands and runs both models into its named report, and every
// file the README's commands name is one of them. The files are as KVR writes them: saving a
// run file again, or appending its stand to a batch, gives the example's own lines.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "batch_file.h"
#include "batch_panel.h"
#include "batch_run_window.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "results_window.h"
#include "run_file.h"
#include "shell_and_wait.h"
#include "window_state.h"

namespace kvr {
namespace {

constexpr const char* kSoftwoodExample = "examples/red-pine-thinned.kvn";
constexpr const char* kHardwoodExample = "examples/sugar-maple.kvn";
constexpr const char* kBatchExample = "examples/two-stands.kvb";
// The report the batch example names: a path relative to the folder KVR was started from.
constexpr const char* kBatchReport = "two-stands-report.txt";

QString Source(const char* relative) { return QStringLiteral(KVR_SOURCE_DIR "/") + QString::fromLatin1(relative); }

std::string SourceBytes(const char* relative) {
    const std::optional<std::string> bytes = ReadFileBytes(Source(relative));
    EXPECT_TRUE(bytes) << relative;
    return bytes.value_or("");
}

// A file without its first line (the banner names the version that wrote it).
std::string AfterBanner(const std::string& bytes) {
    const std::size_t end = bytes.find("\r\n");
    return end == std::string::npos ? std::string() : bytes.substr(end + 2);
}

// The sequence lines of a batch file, without their plot labels.
std::vector<std::string> StandsOf(const std::string& batchBytes) {
    std::vector<std::string> stands;
    for (const std::string& line : ReadBatchFile(batchBytes).sequences) stands.push_back(line.substr(line.find('\t')));
    return stands;
}

class ExamplesTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.Single_Mnu_Click();
        test::ShowWindowWithModels(w, folder);
        w.Batch->RunBatch = [this](BatchPanel& panel) { RunBatchOnPanel(panel, folder.path()); };
        fakes.messages.shown.clear();
    }
    void TearDown() override {
        ConnectBatchRunner(*w.Batch);
        QDir::setCurrent(startFolder);
    }

    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    std::string FirstMessage() const {
        return fakes.messages.shown.empty() ? std::string() : fakes.messages.shown.front().text.toStdString();
    }

    // Opens a run file example and runs it; the rows of the results table by stand age.
    std::vector<std::string> RunExample(const char* example) {
        w.LoadRunFile(Source(example));
        EXPECT_EQ(FirstMessage(), "") << example;
        EXPECT_TRUE(w.Run->isEnabled()) << example;
        w.Run_Click();
        EXPECT_EQ(FirstMessage(), "") << example;
        std::vector<std::string> ages;
        const Output& out = ResultsWindow();
        EXPECT_TRUE(out.isVisible()) << example;
        for (int r = 2; r < out.Table->Rows(); ++r) ages.push_back(out.Table->TextMatrix(r, 1).toStdString());
        return ages;
    }

    FakePlatform fakes;
    QtProgramLauncher launcher;  // the models really run
    ScopedServices realLauncher{{.launcher = &launcher}};
    QTemporaryDir folder;
    const QString startFolder = QDir::currentPath();
    KvrnSwd& w = KvrnSwd::Instance();
};

// The softwood example is a plantation thinned twice: the table shows each age of a thinning
// twice, before and right after it; the hardwood example runs the hardwood model to its
// rotation age. Saved again, each file is byte for byte what it was.
TEST_F(ExamplesTest, EachRunFileOpensRunsAndSavesAsItIs) {
    const struct {
        const char* example;
        const char* title;
        std::vector<std::string> thinningAges;
        const char* lastAge;
    } cases[] = {
        {kSoftwoodExample, "Softwood: Red Pine", {"35", "50"}, "70"},
        {kHardwoodExample, "Hardwood: Sugar Maple", {}, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.example);
        const std::vector<std::string> ages = RunExample(c.example);
        ASSERT_FALSE(ages.empty());
        const QString title = ResultsWindow().Title->text();
        EXPECT_TRUE(title.startsWith(QLatin1String(c.title))) << title.toStdString();
        EXPECT_EQ(ages.back(), c.lastAge);
        std::set<std::string> twice;
        for (std::size_t i = 1; i < ages.size(); ++i) {
            if (ages[i] == ages[i - 1]) twice.insert(ages[i]);
        }
        EXPECT_EQ(twice, std::set<std::string>(c.thinningAges.begin(), c.thinningAges.end()));

        ASSERT_TRUE(w.SaveRunFile(Path("saved.kvn")));
        const std::string saved = ReadFileBytes(Path("saved.kvn")).value_or("");
        const std::string example = SourceBytes(c.example);
        EXPECT_EQ(example.substr(0, example.find("\r\n")).find(RunFileBanner().substr(0, 40)), 0u);
        EXPECT_EQ(AfterBanner(saved), AfterBanner(example));
        w.ResetRunDefinition();
    }
}

// The batch example holds the two example stands, each with a plot label of its own, and
// names its report; Start runs both models into that report, relative to the folder KVR runs
// in, and opens it in the text editor.
TEST_F(ExamplesTest, TheBatchHoldsBothStandsAndRunsIntoItsNamedReport) {
    const std::string batch = SourceBytes(kBatchExample);
    const BatchFileContents contents = ReadBatchFile(batch);
    ASSERT_EQ(contents.sequences.size(), 2u);
    EXPECT_EQ(contents.output, std::optional<std::string>(kBatchReport));
    EXPECT_EQ(batch, BatchFileText(std::string("output ") + kBatchReport, contents.sequences));

    // Appending the two run files' stands gives the batch's two lines, labels aside.
    ASSERT_TRUE(SaveFileBytes(Path("appended.kvb"), BatchFileText("output default txt", {})));
    for (const char* example : {kSoftwoodExample, kHardwoodExample}) {
        w.LoadRunFile(Source(example));
        fakes.files.results = {{Path("appended.kvb"), 0}};
        w.AppendToBatch_Mnu_Click();
        ASSERT_EQ(FirstMessage(), "Run was appended to batch file: " + Path("appended.kvb").toStdString()) << example;
        fakes.messages.shown.clear();
    }
    EXPECT_EQ(StandsOf(ReadFileBytes(Path("appended.kvb")).value_or("")), StandsOf(batch));

    // Opened and started from a folder of its own, as from a fresh checkout.
    QDir::setCurrent(folder.path());
    w.LoadBatchFile(Source(kBatchExample));
    ASSERT_EQ(FirstMessage(), "");
    EXPECT_EQ(w.Batch->Batch_Seq->count(), 2);
    EXPECT_EQ(w.Batch->batch_out->text(), kBatchReport);
    ASSERT_TRUE(w.Batch->StartBtn_Bat->isEnabled());
    fakes.editor.edited.clear();
    w.Batch->StartBtn_Bat_Click();
    EXPECT_EQ(FirstMessage(), "");
    const std::string report = ReadFileBytes(Path(kBatchReport)).value_or("");
    const std::vector<std::string> plots = {contents.plotLabels[0], contents.plotLabels[1]};
    for (const std::string& plot : plots) {
        EXPECT_FALSE(plot.empty() || plot == " ");
        EXPECT_NE(report.find("PLOT#: " + plot + "\t"), std::string::npos) << plot;
    }
    EXPECT_EQ(report.find("NOT SIMULATED"), std::string::npos);
    for (int i = 0; i < 100 && fakes.editor.edited.empty(); ++i) QTest::qWait(5);
    ASSERT_EQ(fakes.editor.edited.size(), 1u);
    EXPECT_EQ(QFileInfo(fakes.editor.edited[0]).fileName(), kBatchReport);
    EXPECT_FALSE(QFile::exists(Source(kBatchReport)));
}

// Every file that a command of the README names exists and is one of the examples above.
TEST_F(ExamplesTest, TheReadmesCommandsNameTheseExamples) {
    const QString readme = QString::fromStdString(SourceBytes("README.md"));
    const QRegularExpression command(QStringLiteral("scripts/kvr run ([^\\s`]+)"));
    std::set<std::string> named;
    for (const QRegularExpressionMatch& m : command.globalMatch(readme)) {
        named.insert(m.captured(1).toStdString());
        EXPECT_TRUE(QFile::exists(Source(m.captured(1).toLatin1().constData()))) << m.captured(1).toStdString();
    }
    EXPECT_EQ(named, (std::set<std::string>{kSoftwoodExample, kHardwoodExample, kBatchExample}));
}

// Every file that README.md and the files of docs/ link to (pictures included) exists.
TEST_F(ExamplesTest, EveryFileTheDocumentationLinksToExists) {
    const QRegularExpression link(QStringLiteral("\\]\\(([^)#]+)(#[^)]*)?\\)"));
    QStringList pages = {QStringLiteral("README.md")};
    for (const QString& page : QDir(Source("docs")).entryList({QStringLiteral("*.md")})) pages << "docs/" + page;
    ASSERT_GT(pages.size(), 1);
    int links = 0;
    for (const QString& page : pages) {
        const QString text = QString::fromStdString(SourceBytes(page.toLatin1().constData()));
        const QString folder = QFileInfo(Source(page.toLatin1().constData())).path();
        for (const QRegularExpressionMatch& m : link.globalMatch(text)) {
            if (m.captured(1).contains(QLatin1String("://"))) continue;
            ++links;
            EXPECT_TRUE(QFile::exists(folder + "/" + m.captured(1)))
                << page.toStdString() << ": " << m.captured(1).toStdString();
        }
    }
    EXPECT_GT(links, 5);
}

}  // namespace
}  // namespace kvr
