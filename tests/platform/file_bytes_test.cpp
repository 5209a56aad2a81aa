#include "file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "full_disk.h"

namespace kvr {
namespace {

TEST(SaveFileBytes, ReplacesTheFileWholeAndLeavesItAsItWasWhenTheSaveFails) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("plot.kvn");
    ASSERT_TRUE(SaveFileBytes(path, "first\r\n"));
    ASSERT_TRUE(SaveFileBytes(path, "second\r\n"));
    EXPECT_EQ(ReadFileBytes(path), "second\r\n");

    // A folder that cannot take the temporary file: the old file stays (root writes anywhere).
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_FALSE(SaveFileBytes(path, "third\r\n"));
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(ReadFileBytes(path), "second\r\n");
    }
    // A folder that is a file cannot take any file.
    EXPECT_FALSE(SaveFileBytes(path + "/inside.kvn", "third\r\n"));
    EXPECT_EQ(ReadFileBytes(path), "second\r\n");
    EXPECT_FALSE(ReadFileBytes(dir.filePath("missing.kvn")));
}

TEST(SaveFileBytes, TellsWhyAFileCouldNotBeWrittenOrRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(SaveFileBytes(dir.filePath("plot.kvn"), "x"));
    QString why;
    EXPECT_FALSE(SaveFileBytes(dir.filePath("plot.kvn/inside.kvn"), "x", &why));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_FALSE(ReadFileBytes(dir.filePath("missing.kvn"), &why));
    EXPECT_FALSE(why.isEmpty());
}

// The bytes of a save are buffered and written out only at its end; a disk that cannot take
// them there must fail the save, not replace the old file by a cut or empty one.
TEST(SaveFileBytes, FullDiskLeavesTheOldFileAndTellsWhy) {
    test::FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    const QString path = disk.filePath("plot.kvn");
    ASSERT_TRUE(SaveFileBytes(path, "old stand\r\n"));
    ASSERT_TRUE(disk.Fill());

    for (const std::string& bytes : {std::string(700, 'a'), std::string(40000, 'b')}) {
        QString why;
        EXPECT_FALSE(SaveFileBytes(path, bytes, &why)) << bytes.size() << " bytes";
        EXPECT_EQ(why, "No space left on device");
        EXPECT_EQ(ReadFileBytes(path), "old stand\r\n");
    }
}

// The same fault without a file system of its own: a file size limit makes the buffered
// bytes fail when they are written out, as a full disk does.
TEST(SaveFileBytes, FileThatCannotGrowLeavesTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("plot.kvn");
    ASSERT_TRUE(SaveFileBytes(path, "old stand\r\n"));

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
    rlimit small = before;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString why;
    const bool saved = SaveFileBytes(path, std::string(1000, 'x'), &why);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(ReadFileBytes(path), "old stand\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"plot.kvn"}));  // no leftovers
}

}  // namespace
}  // namespace kvr
