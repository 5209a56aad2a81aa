/*
 * Checks how StartupFileFromArguments turns a command line into a startup file. Only the argument
 * after the program path is read, and one pair of quotes around it is dropped. An exact-case .kvn
 * or .kvb ending then picks a run or batch file, and anything else gives None with an empty path.
 */
#include "command_line.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

TEST(StartupFileFromArguments, OpensRunAndBatchFilesByTheirExactCaseEnding) {
    struct Case { QStringList arguments; StartupFileKind kind; QString path; };
    const QString program = QStringLiteral("/opt/kvr/KVR");
    // A lone pair of quotes, a single quote or an empty argument counts as no file, while an
    // unmatched opening quote stays part of the path.
    const Case cases[] = {
        {{program}, StartupFileKind::None, {}},
        {{program, "/home/a/plot 7.kvn"}, StartupFileKind::RunFile, "/home/a/plot 7.kvn"},
        {{program, "/home/a/all.kvb"}, StartupFileKind::BatchFile, "/home/a/all.kvb"},
        // Quotes that reach the program are one pair around the path.
        {{program, "\"/home/a/plot.kvn\""}, StartupFileKind::RunFile, "/home/a/plot.kvn"},
        {{program, "\"/home/a/plot.kvn"}, StartupFileKind::RunFile, "\"/home/a/plot.kvn"},
        {{program, "\"\""}, StartupFileKind::None, {}},
        {{program, "\""}, StartupFileKind::None, {}},
        {{program, ""}, StartupFileKind::None, {}},
        // The ending is compared in exact case.
        {{program, "/home/a/PLOT.KVN"}, StartupFileKind::None, {}},
        {{program, "/home/a/plot.Kvb"}, StartupFileKind::None, {}},
        {{program, "/home/a/notes.txt"}, StartupFileKind::None, {}},
        // Only the first argument counts.
        {{program, "/home/a/notes.txt", "/home/a/plot.kvn"}, StartupFileKind::None, {}},
        {{program, "/home/a/plot.kvn", "/home/a/all.kvb"}, StartupFileKind::RunFile, "/home/a/plot.kvn"},
    };
    for (const Case& c : cases) {
        const StartupFile file = StartupFileFromArguments(c.arguments);
        // Joining the arguments with '|' names the failing row in the message, as in
        // /opt/kvr/KVR|/home/a/notes.txt.
        EXPECT_EQ(file.kind, c.kind) << c.arguments.join(u'|').toStdString();
        EXPECT_EQ(file.path, c.path) << c.arguments.join(u'|').toStdString();
    }
}

}  // namespace
}  // namespace kvr
