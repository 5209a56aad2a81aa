// Batch runs through the model-run service in a program folder of the test's own: golden
// reports made by the real models, and stand-in models that are missing, fail or stay silent.
//
// The golden reports hold the real models' tables. When a model's figures change on purpose,
// run this test once with KVR_UPDATE_GOLDENS=1 in the environment: it rewrites the golden
// files in tests/batch/data instead of comparing, and `git diff` shows what changed.
#include "batch_run_host.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "batch_sequences.h"
#include "batch_test_data.h"
#include "exchange_files.h"
#include "file_bytes.h"
#include "full_disk.h"
#include "yield_table_reader.h"

namespace kvr {
namespace {

using test::RedOak;
using test::SprucePlantation;
using test::ThinnedRedSpruce;
using test::ThinnedSugarMaple;

// Labels 12, A, empty and blank; softwood and hardwood in turn; thinnings in both models.
const std::vector<std::string> kMixedBatch = {ThinnedRedSpruce("12"), RedOak("A"),
                                              SprucePlantation(""), ThinnedSugarMaple(" ")};

class BatchRunModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        soft_.setMaximum(kWoodBarMax);
        hard_.setMaximum(kWoodBarMax);
        total_.setMaximum(kTotalBarMax);
    }

    QString Path(std::string_view name) const {
        return dir_.path() + "/" + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    }
    std::string PathBytes(std::string_view name) const { return QFile::encodeName(Path(name)).toStdString(); }
    std::string Read(std::string_view name) const { return ReadFileBytes(Path(name)).value_or("<missing>"); }
    void Write(std::string_view name, const std::string& bytes) { ASSERT_TRUE(SaveFileBytes(Path(name), bytes)); }

    void InstallRealModels() {
        for (const char* model : {"SWKVR", "HWKVR"}) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/") + model, Path(model)));
        }
    }
    // A stand-in model: `script` runs in the program folder; "$out" is the output path.
    void InstallModel(std::string_view name, const std::string& script) {
        Write(name, "#!/bin/sh\nout=$(sed -n 2p _PATHINF.TMP | tr -d '\\r')\necho started >> " +
                        std::string(name) + ".log\n" + script + "\n");
        QFile::setPermissions(Path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    BatchRunResult Run(const std::vector<std::string>& sequences, bool html,
                       std::string_view reportName = "report.txt") {
        BatchRunRequest request;
        request.sequences = sequences;
        request.reportPath = PathBytes(reportName);
        request.html = html;
        request.loadedSpeciesTable = ModelKind::Softwood;
        request.stamp = {"1.0.0", "March 05, 2026"};
        return Run(request);
    }
    BatchRunResult Run(const BatchRunRequest& request) {
        ModelRunService service(dir_.path());
        const ModelRunHold hold(dir_.path());
        EXPECT_TRUE(hold.granted());
        ServiceBatchHost host(service, hold, {&soft_, &hard_, &total_}, [this] { return gridlines_; });
        BatchRunResult result = RunBatch(request, host);
        modelStarts_ = host.ModelStarts();
        return result;
    }

    // Compares with the golden file, or rewrites it when asked to.
    static void ExpectGolden(const std::string& report, const std::string& name) {
        if (qEnvironmentVariableIsSet("KVR_UPDATE_GOLDENS")) {
            ASSERT_TRUE(SaveFileBytes(QStringLiteral(KVR_TEST_DATA_DIR "/") + QString::fromStdString(name), report));
            return;
        }
        EXPECT_EQ(report, test::BatchTestData(name)) << name;
    }

    QTemporaryDir dir_;
    QProgressBar soft_;
    QProgressBar hard_;
    QProgressBar total_;
    bool gridlines_ = true;
    int modelStarts_ = 0;
};

// Hardwood plots first; plots 13 and 14 numbered after the label 12; integer columns whole;
// the HTML report with gridlines.
TEST_F(BatchRunModelsTest, AMixedBatchMatchesTheGoldenReports) {
    InstallRealModels();
    for (const bool html : {false, true}) {
        const BatchRunResult result = Run(kMixedBatch, html);
        ASSERT_EQ(result.end, BatchRunEnd::Completed) << result.message;
        EXPECT_EQ(result.plotNums, (std::vector<std::string>{"12", "A", "13", "14"}));
        ExpectGolden(Read("report.txt"), html ? "mixed_batch.html" : "mixed_batch.txt");
        EXPECT_EQ(total_.value(), kTotalBarMax);
    }
    // The models' own files stay in the program folder.
    EXPECT_EQ(Read(kSoftInputName), "0" + kMixedBatch[0].substr(4) + "\r\n2" + kMixedBatch[2].substr(2) + "\r\n");
    EXPECT_TRUE(QFile::exists(Path(kHardOutputName)));
}

// Stands that advanced mode lets through and the models refuse: a white pine stand on a site
// index of 45 m (beyond every softwood site curve) and a red oak stand on one of 40 m. Each
// keeps its place in the report, marked as not simulated with the model's reason and without
// a table of zeros; every other stand's table is byte for byte the one of a batch without them.
TEST_F(BatchRunModelsTest, StandsTheModelsRefuseAreMarkedNotSimulatedAndTheOthersKeepTheirTables) {
    InstallRealModels();
    const std::vector<std::string> sequences = {
        kMixedBatch[0], test::Sequence("W", "S", "Y|Y|WP|0|45|1|0.0|0.0|80|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|100|"),
        kMixedBatch[1], kMixedBatch[2],
        test::Sequence("O", "H", "Y|Y|RO|0|40|1|0.0|0.0|80|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|100|"),
        kMixedBatch[3]};
    // Both models say it in the same words.
    const std::string siteReason =
        "The model has no site curve for the stand's site index or Land Capability class that reaches breast "
        "height in time.";
    for (const bool html : {false, true}) {
        BatchRunRequest request;
        request.sequences = sequences;
        request.reportPath = PathBytes("report.txt");
        request.html = html;
        request.stamp = {"1.0.0", "March 05, 2026"};
        request.advancedMode = true;
        const BatchRunResult result = Run(request);
        ASSERT_EQ(result.end, BatchRunEnd::Completed) << result.message;
        EXPECT_EQ(result.plotNums, (std::vector<std::string>{"12", "W", "A", "13", "O", "14"}));
        ASSERT_EQ(result.notSimulated.size(), 2u);
        EXPECT_EQ(result.notSimulated[0].position, 1u);
        EXPECT_EQ(result.notSimulated[0].plot, "W");
        EXPECT_EQ(result.notSimulated[0].reason, siteReason);
        EXPECT_EQ(result.notSimulated[1].position, 4u);
        EXPECT_EQ(result.notSimulated[1].plot, "O");
        EXPECT_EQ(result.notSimulated[1].reason, siteReason);

        const std::string report = Read("report.txt");
        const std::string golden = test::BatchTestData(html ? "mixed_batch.html" : "mixed_batch.txt");
        if (!html) {
            for (const char* plot : {"W", "O"}) {
                EXPECT_NE(report.find(std::string("\r\n\r\nPLOT#: ") + plot + "\tNOT SIMULATED: " + siteReason + "\r\n"),
                          std::string::npos) << report;
            }
            EXPECT_EQ(report.find("YTBH: 0."), std::string::npos);
            EXPECT_EQ(report.find("       W\t"), std::string::npos) << "a row of the refused stand";
            EXPECT_EQ(report.find("       O\t"), std::string::npos) << "a row of the refused stand";
            // Each simulated stand's table, from its heading to the next empty line, is the golden one.
            std::size_t tables = 0;
            for (std::size_t at = report.find("\r\nPLOT#: "); at != std::string::npos;
                 at = report.find("\r\nPLOT#: ", at + 1)) {
                const std::size_t end = report.find("\r\n\r\n", at);
                const std::string table = report.substr(at, end == std::string::npos ? std::string::npos : end - at);
                if (table.find("NOT SIMULATED") != std::string::npos) continue;
                EXPECT_NE(golden.find(table), std::string::npos) << table;
                ++tables;
            }
            EXPECT_EQ(tables, 4u);
        } else {
            // Without the two refused stands' tables, the report is the golden one.
            std::string rest = report;
            for (const char* plot : {"W", "O"}) {
                const std::size_t head = rest.find(std::string("Plot number: [") + plot + "]");
                ASSERT_NE(head, std::string::npos) << plot;
                const std::size_t start = rest.rfind("\r\n<TABLE", head);
                const std::size_t end = rest.find("</TABLE><br>\r\n", head);
                ASSERT_TRUE(start != std::string::npos && end != std::string::npos) << plot;
                const std::string table = rest.substr(start, end - start);
                EXPECT_NE(table.find("Years to breast height: [-]"), std::string::npos) << table;
                EXPECT_NE(table.find("<TD class=\"data\" colspan=\"25\">NOT SIMULATED: "), std::string::npos) << table;
                EXPECT_EQ(table.find("<TD class=\"data\">0</TD>"), std::string::npos) << table;
                rest.erase(start, end + std::string("</TABLE><br>\r\n").size() - start);
            }
            EXPECT_TRUE(rest == golden) << "the other stands' tables differ from the golden report";
        }
    }
}

// A list of one wood type runs one model; its tables are those of the mixed batch. An empty
// list runs none. Outputs left by an earlier run are not read.
TEST_F(BatchRunModelsTest, OnlyTheModelsOfTheListRun) {
    InstallRealModels();
    struct Case {
        const char* what;
        std::vector<std::string> sequences;
        int modelStarts;
        std::string_view untouchedOutput;
    };
    const Case cases[] = {
        {"softwood only", {kMixedBatch[0], kMixedBatch[2]}, 1, kHardOutputName},
        {"hardwood only", {RedOak("A"), ThinnedSugarMaple("14")}, 1, kSoftOutputName},
        {"empty list", {}, 0, kHardOutputName},
    };
    const std::string golden = test::BatchTestData("mixed_batch.txt");
    for (const Case& c : cases) {
        Write(c.untouchedOutput, "stale output of an earlier run\r\n");
        const BatchRunResult result = Run(c.sequences, false);
        ASSERT_EQ(result.end, BatchRunEnd::Completed) << c.what << ": " << result.message;
        EXPECT_EQ(modelStarts_, c.modelStarts) << c.what;
        EXPECT_EQ(Read(c.untouchedOutput), "stale output of an earlier run\r\n") << c.what;
        const std::string report = Read("report.txt");
        EXPECT_EQ(report.find("stale"), std::string::npos) << c.what;
        // Each table (from its heading to the next empty line) is one of the golden's.
        std::size_t tables = 0;
        for (std::size_t at = report.find("\r\nPLOT#: "); at != std::string::npos;
             at = report.find("\r\nPLOT#: ", at + 1)) {
            const std::size_t end = report.find("\r\n\r\n", at);
            const std::string table = report.substr(at, end == std::string::npos ? std::string::npos : end - at);
            EXPECT_NE(golden.find(table), std::string::npos) << c.what << table;
            ++tables;
        }
        EXPECT_EQ(tables, c.sequences.size()) << c.what;
    }
}

// Missing, failing and silent models: a message naming the model, no report in place of the
// earlier one, and no output of an earlier run read as this one's.
TEST_F(BatchRunModelsTest, AModelThatIsMissingFailsOrStaysSilentEndsTheRunCleanly) {
    InstallRealModels();
    ASSERT_EQ(Run(kMixedBatch, false).end, BatchRunEnd::Completed);
    const std::string earlierReport = Read("report.txt");
    struct Case {
        const char* what;
        std::string_view model;
        const char* script;  // nullptr: the model is missing
        const char* message;
    };
    const Case cases[] = {
        {"softwood model missing", kSoftwoodModelName, nullptr, "The softwood model SWKVR could not be started"},
        {"hardwood model missing", kHardwoodModelName, nullptr, "The hardwood model HWKVR could not be started"},
        {"softwood model fails", kSoftwoodModelName, "echo '        8.' > \"$out\"; exit 3",
         "The softwood model SWKVR failed (exit status 3)"},
        {"hardwood model silent", kHardwoodModelName, "exit 0",
         "The model HWKVR wrote 0 yield tables for 2 stands"},
    };
    for (const Case& c : cases) {
        const QString model = Path(c.model);
        const QString kept = model + ".real";
        ASSERT_TRUE(QFile::rename(model, kept));
        if (c.script) InstallModel(c.model, c.script);
        soft_.setValue(0);
        hard_.setValue(0);
        const BatchRunResult result = Run(kMixedBatch, false);
        EXPECT_EQ(result.end, BatchRunEnd::ModelError) << c.what;
        EXPECT_TRUE(result.message.starts_with(c.message)) << c.what << ": " << result.message;
        EXPECT_EQ(Read("report.txt"), earlierReport) << c.what;
        if (c.model == kSoftwoodModelName) {
            EXPECT_EQ(modelStarts_, 1) << c.what << ": the hardwood model is not started";
            EXPECT_EQ(hard_.value(), 0) << c.what;
        }
        QFile::remove(model);
        ASSERT_TRUE(QFile::rename(kept, model));
    }
}

TEST_F(BatchRunModelsTest, AReportThatCannotBeCreatedStopsTheRunBeforeAnyModel) {
    InstallRealModels();
    Write("plain_file", "");
    for (const char* name : {"no_such_folder/report.txt", "plain_file/report.txt"}) {
        const BatchRunResult result = Run(kMixedBatch, false, name);
        EXPECT_EQ(result.end, BatchRunEnd::FileError) << name;
        EXPECT_EQ(result.message, "File Specified for output does not exist.\r\nFile: " + PathBytes(name));
        EXPECT_EQ(modelStarts_, 0) << name;
    }
}

// A disk that cannot take the report: the earlier report stays whole.
TEST_F(BatchRunModelsTest, AFullDiskKeepsTheEarlierReport) {
    test::FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    InstallRealModels();
    const QString report = disk.filePath("report.txt");
    ASSERT_TRUE(SaveFileBytes(report, "earlier report\r\n"));
    ASSERT_TRUE(disk.Fill());
    BatchRunRequest request;
    request.sequences = kMixedBatch;
    request.reportPath = QFile::encodeName(report).toStdString();
    request.stamp = {"1.0.0", "March 05, 2026"};
    const BatchRunResult result = Run(request);
    EXPECT_EQ(result.end, BatchRunEnd::FileError);
    EXPECT_EQ(result.message, BatchFileErrorMessage(request.reportPath));
    EXPECT_EQ(ReadFileBytes(report).value_or(""), "earlier report\r\n");
    EXPECT_EQ(modelStarts_, 2) << "the disk filled only after the report's file was made";
}

// While the batch's models run, window events keep coming and no other model run can start.
TEST_F(BatchRunModelsTest, NoOtherModelRunsWhileTheBatchRuns) {
    InstallModel(kSoftwoodModelName, "sleep 0.3; exit 1");
    ModelRunResult other;
    QObject context;
    QTimer::singleShot(50, &context, [&] {
        ModelRunRequest request;
        request.modelName = std::string(kSoftwoodModelName);
        request.inputFileName = std::string(kSingleInputName);
        request.outputFileName = std::string(kSingleOutputName);
        other = ModelRunService(dir_.path()).Run(request);
    });
    Run(kMixedBatch, false);
    EXPECT_EQ(other.status, ModelRunStatus::Busy);
    EXPECT_EQ(Read("SWKVR.log"), "started\n");
}

}  // namespace
}  // namespace kvr

namespace kvr {
namespace {

// A sweep of thinnings through the real models: a Red Spruce stand on class 6 and a Sugar
// Maple stand on class 2 (metric), each thinned once by a reduction of 30 % or to a spacing
// of 2.5 m at every fifth year from 10 to 65. A sequence runs exactly when its stand allows its
// kind of thinning at the first row of its time, read from the model's own table: a merchantable
// DBH of at least 14 cm for a reduction, a mean height of 2 to 9 m (softwood) or 6 to 9 m
// (hardwood) for a spacing, and not both (the steps ask for one kind only then); otherwise it
// is refused with step 7's message and no report is written.
TEST_F(BatchRunModelsTest, ASequenceRunsExactlyWhenItsStandAllowsItsThinningAtItsTime) {
    InstallRealModels();
    int ran = 0, refused = 0;
    for (const bool hardwood : {false, true}) {
        for (int age = 10; age <= 65; age += 5) {
            for (const bool reduction : {true, false}) {
                const std::string record = std::string(hardwood ? "Y|Y|SM|2" : "Y|Y|RS|6") + "|0.0|1|0.0|0.0|" +
                                           (hardwood ? "90" : "70") + "|0.0|" + std::to_string(age) +
                                           "|0.0|0.0|0.0|" + (reduction ? "30" : "0.0") + "|0.0|" +
                                           (reduction ? "0.0" : "2.5") + "|80|";
                const std::string sequence = test::Sequence("P", hardwood ? "H" : "S", record);
                SCOPED_TRACE(sequence);
                QFile::remove(Path("report.txt"));
                const BatchRunResult result = Run({sequence}, false);

                const YieldTableRead table = ParseYieldTable(Read(hardwood ? kHardOutputName : kSoftOutputName));
                ASSERT_TRUE(table.table);
                const std::array<double, kYieldRowValueCount>* row = nullptr;
                for (const auto& r : table.table->rows) {
                    if (r[kSage] >= age && r[kSage] < age + 5) {
                        row = &r;
                        break;
                    }
                }
                const bool commercial = row && (*row)[kMdbh] >= 14.0;
                const bool precommercial = row && (*row)[kTh] >= (hardwood ? 6.0 : 2.0) && (*row)[kTh] <= 9.0;
                const bool allowed = reduction ? commercial && !precommercial : precommercial && !commercial;
                if (allowed) {
                    ++ran;
                    EXPECT_EQ(result.end, BatchRunEnd::Completed) << result.message;
                    EXPECT_NE(Read("report.txt").find("PLOT#: P\t"), std::string::npos);
                } else {
                    ++refused;
                    EXPECT_EQ(result.end, BatchRunEnd::InputError);
                    EXPECT_TRUE(result.message.starts_with("Sequence 1 (plot P) cannot be run: ")) << result.message;
                    EXPECT_FALSE(QFile::exists(Path("report.txt")));
                }
            }
        }
    }
    // Both verdicts occur for both wood types' stands.
    EXPECT_GE(ran, 10);
    EXPECT_GE(refused, 10);
}

// Advanced mode runs values the steps refuse, but each stand with its own: three imperial
// natural white spruce stands on site index 18.5 ft, rotation 60, of stockings 40, 100 and
// 100. A treatment-2 removal of the second stand written in a form the model reads as one
// number in its place leaves it its own stocking (its table is the third stand's, not the
// first's); a field the model would misread (a slash ends its record, and the stand would run
// with the first stand's stocking) is refused, named, before any model runs.
TEST_F(BatchRunModelsTest, InAdvancedModeEachStandRunsWithItsOwnValues) {
    InstallRealModels();
    auto whiteSpruce = [](const std::string& siteIndex, const std::string& t2Removal, const std::string& stocking) {
        return test::Sequence("", "S", "N|Y|WS|0|" + siteIndex + "|1|0.0|0.0|60|0.0|0.0|0.0|0.0|0.0|0.0|" + t2Removal +
                                           "|0.0|" + stocking + "|");
    };
    auto basalAreaAt60 = [](const OutputTable& table) {
        for (const OutputRowTexts& row : table.rows) {
            if (row[1] == "60.") return row[1 + kTba];
        }
        return std::string("no row at 60");
    };
    const BatchRunRequest plain = [&] {
        BatchRunRequest request;
        request.reportPath = PathBytes("report.txt");
        request.stamp = {"1.0.0", "March 05, 2026"};
        request.advancedMode = true;
        return request;
    }();
    for (const char* t2Removal : {"0.0", "0.", "+0", "0E0", " 0 "}) {
        SCOPED_TRACE(t2Removal);
        BatchRunRequest request = plain;
        request.sequences = {whiteSpruce("18.5", "0.0", "40"), whiteSpruce("18.5", t2Removal, "100"),
                             whiteSpruce("18.5", "0.0", "100")};
        const BatchRunResult result = Run(request);
        ASSERT_EQ(result.end, BatchRunEnd::Completed) << result.message;
        const OutputTablesRead read = ReadOutputTables(Read(kSoftOutputName));
        ASSERT_TRUE(read.complete);
        ASSERT_EQ(read.tables.size(), 3u);
        EXPECT_EQ(basalAreaAt60(read.tables[0]), "68.9");
        EXPECT_EQ(basalAreaAt60(read.tables[1]), "172.4");
        EXPECT_EQ(basalAreaAt60(read.tables[2]), "172.4");
        ASSERT_EQ(read.tables[1].rows.size(), read.tables[2].rows.size());
        for (std::size_t r = 0; r < read.tables[1].rows.size(); ++r) {
            EXPECT_TRUE(std::equal(read.tables[1].rows[r].begin() + 1, read.tables[1].rows[r].end(),
                                   read.tables[2].rows[r].begin() + 1))
                << "row " << r;
        }
    }

    const struct {
        std::string sequence;
        const char* message;
    } misread[] = {
        {whiteSpruce("18.5", "0./0", "100"),
         "its field IBA2 \"0./0\" holds a slash, which ends the model's record: the fields from there on would keep "
         "the previous stand's values."},
        {whiteSpruce("18 5", "0.0", "100"),
         "its field SI \"18 5\" would be read by the model as more than one value, which moves every later field."},
        {whiteSpruce("2*18.5", "0.0", "100"),
         "its field SI \"2*18.5\" begins with a repeat count, which the model reads as that many fields."},
        {whiteSpruce("18.5", "0.0", "40 100"),
         "its field STK% \"40 100\" would be read by the model as more than one value, which moves every later "
         "field."},
    };
    for (const auto& c : misread) {
        SCOPED_TRACE(c.sequence);
        QFile::remove(Path("report.txt"));
        QFile::remove(Path(kSoftOutputName));
        BatchRunRequest request = plain;
        request.sequences = {whiteSpruce("18.5", "0.0", "40"), c.sequence, whiteSpruce("18.5", "0.0", "100")};
        const BatchRunResult result = Run(request);
        EXPECT_EQ(result.end, BatchRunEnd::InputError);
        EXPECT_EQ(result.message, std::string("Sequence 2 (no plot label) cannot be run: ") + c.message);
        EXPECT_EQ(modelStarts_, 0);
        EXPECT_FALSE(QFile::exists(Path("report.txt")));
        EXPECT_FALSE(QFile::exists(Path(kSoftOutputName)));
    }
}

}  // namespace
}  // namespace kvr
