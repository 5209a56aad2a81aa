#include "file_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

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

}  // namespace
}  // namespace kvr
