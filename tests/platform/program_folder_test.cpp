// The program folder, and the start-up check of its name.
#include "program_folder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace kvr {
namespace {

TEST(ProgramFolderTest, AFolderNameThatIsNotValidTextCannotBeUsed) {
    struct Case {
        const char* what;
        QString folder;
        QByteArray bytes;
        bool usable;
    };
    const Case cases[] = {
        {"plain", "/opt/kvr", "/opt/kvr", true},
        {"UTF-8", QString::fromUtf8("/opt/k\xc3\xa9vr"), "/opt/k\xc3\xa9vr", true},
        {"bytes unknown", "/opt/kvr", {}, true},
        {"no name read", {}, "/opt/k\xffvr", false},
        {"another name read", QString::fromUtf8("/opt/k\xef\xbf\xbdvr"), "/opt/k\xffvr", false},
    };
    for (const Case& c : cases) {
        const QString problem = ProgramFolderProblem(c.folder, c.bytes);
        EXPECT_EQ(problem.isEmpty(), c.usable) << c.what;
        if (!c.usable) {
            EXPECT_TRUE(problem.startsWith("KVR cannot work from the folder")) << c.what;
        }
    }
}

// The real case: a program started from a folder whose name is not valid UTF-8.
TEST(ProgramFolderTest, ARunningProgramTellsItsFolderCannotBeUsed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray base = QFile::encodeName(dir.path());
    struct Case {
        QByteArray name;
        const char* expectedStart;
    };
    for (const Case& c : {Case{"good folder", "usable"}, Case{"bad\xff" "folder", "KVR cannot work"}}) {
        const QByteArray folder = base + "/" + c.name;
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
        const QByteArray probe = folder + "/probe";
        // Copied under a plain name, then moved by the name's own bytes.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVR_PROGRAM_FOLDER_PROBE), QFile::decodeName(base + "/copy")));
        ASSERT_EQ(std::rename((base + "/copy").constData(), probe.constData()), 0);
        const std::string command = "'" + probe.toStdString() + "'";
        FILE* output = ::popen(command.c_str(), "r");
        ASSERT_NE(output, nullptr);
        char line[512] = {};
        const bool read = std::fgets(line, sizeof line, output) != nullptr;
        ::pclose(output);
        // QTemporaryDir cannot remove what it cannot name.
        std::remove(probe.constData());
        ::rmdir(folder.constData());
        ASSERT_TRUE(read) << c.name.toStdString();
        EXPECT_TRUE(std::string(line).starts_with(c.expectedStart)) << c.name.toStdString() << ": " << line;
    }
}

}  // namespace
}  // namespace kvr
