// Two KVRs started from one program folder, each running a batch file by autorun at the same
// moment: the exchange files have fixed names, so each program must wait for the other's model
// runs, and each report must hold its own stands' tables.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "batch_file.h"
#include "batch_sequences.h"
#include "file_bytes.h"
#include "folder_lock.h"

namespace kvr {
namespace {

using test::RedOak;
using test::SprucePlantation;
using test::ThinnedRedSpruce;
using test::ThinnedSugarMaple;

class SharedProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The real models, each behind a stand-in that takes half a second first, so that the
        // two programs' model runs would overlap if nothing kept them apart.
        for (const char* model : {"SWKVR", "HWKVR"}) {
            const QString real = Path(model) + ".real";
            ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_DIR "/") + model, real));
            ASSERT_TRUE(SaveFileBytes(Path(model), std::string("#!/bin/sh\nsleep 0.5\nexec ./") + model + ".real\n"));
            QFile::setPermissions(Path(model), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        Batch("a.kvb", {ThinnedRedSpruce("1"), RedOak("2")});
        Batch("b.kvb", {SprucePlantation("1"), ThinnedSugarMaple("2")});
        Batch("c.kvb", {RedOak("1"), ThinnedRedSpruce("2")});
        Batch("d.kvb", {ThinnedSugarMaple("1")});
        Batch("e.kvb", {SprucePlantation("1"), RedOak("2"), ThinnedRedSpruce("3")});
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A batch file that runs itself once loaded, into the text report beside it.
    void Batch(const char* name, const std::vector<std::string>& sequences) {
        std::string text = BatchFileText("output default txt", sequences);
        text.replace(text.find("autorun false"), 13, "autorun true");
        ASSERT_TRUE(SaveFileBytes(Path(name), text));
    }

    // Runs the batch files in programs of their own, all started together; returns the reports.
    std::vector<std::string> RunTogether(const std::vector<const char*>& batchFiles) {
        QFile::remove(Path("go"));
        std::vector<std::unique_ptr<QProcess>> peers;
        for (const char* batch : batchFiles) {
            QFile::remove(Path(batch) + ".ready");
            peers.push_back(std::make_unique<QProcess>());
            peers.back()->start(QStringLiteral(KVR_BATCH_PEER), {dir.path(), Path(batch), Path("go")});
            EXPECT_TRUE(peers.back()->waitForStarted());
        }
        for (const char* batch : batchFiles) {
            for (int i = 0; i < 3000 && !QFile::exists(Path(batch) + ".ready"); ++i) QThread::msleep(5);
        }
        EXPECT_TRUE(SaveFileBytes(Path("go"), ""));
        std::vector<std::string> reports;
        for (std::size_t i = 0; i < peers.size(); ++i) {
            QProcess& peer = *peers[i];
            EXPECT_TRUE(peer.waitForFinished(90000));
            EXPECT_EQ(peer.exitCode(), 0) << batchFiles[i] << ": " << peer.readAllStandardOutput().toStdString();
            QString report = Path(batchFiles[i]);
            report.replace(".kvb", ".txt");
            reports.push_back(ReadFileBytes(report).value_or("<missing>"));
            QFile::remove(report);
        }
        return reports;
    }

    QTemporaryDir dir;
};

TEST_F(SharedProgramFolder, TwoProgramsRunningBatchesAtOnceEachGetTheirOwnTables) {
    const std::string a = RunTogether({"a.kvb"}).at(0);
    const std::string b = RunTogether({"b.kvb"}).at(0);
    ASSERT_NE(a, b);
    ASSERT_NE(a.find("PLOT#: 1"), std::string::npos) << a;  // both stands have tables
    ASSERT_NE(a.find("PLOT#: 2"), std::string::npos) << a;

    const std::vector<std::string> together = RunTogether({"a.kvb", "b.kvb"});
    EXPECT_EQ(together.at(0), a);
    EXPECT_EQ(together.at(1), b);
    EXPECT_FALSE(FolderLockedElsewhere(QFile::encodeName(dir.path()).toStdString()));
}

TEST_F(SharedProgramFolder, FiveProgramsRunningBatchesAtOnceEachGetTheirOwnTables) {
    const std::vector<const char*> batches = {"a.kvb", "b.kvb", "c.kvb", "d.kvb", "e.kvb"};
    std::vector<std::string> alone;
    for (const char* batch : batches) alone.push_back(RunTogether({batch}).at(0));
    for (std::size_t i = 0; i < alone.size(); ++i) {
        for (std::size_t j = i + 1; j < alone.size(); ++j) ASSERT_NE(alone[i], alone[j]) << i << " " << j;
    }
    const std::vector<std::string> together = RunTogether(batches);
    for (std::size_t i = 0; i < batches.size(); ++i) EXPECT_EQ(together.at(i), alone.at(i)) << batches[i];
}

}  // namespace
}  // namespace kvr
