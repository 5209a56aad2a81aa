/*
 * Tests the File menu rules: which of Save, Save As and Append To Batch are enabled for the panel
 * shown and Run's caption, how an opened path's ending in any case picks the loader, and when a
 * save name gets the extension added.
 */
#include "file_menu.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

TEST(FileMenuEnablingFor, FollowsThePanelAndTheSequenceEdit) {
    // With Run reading Apply outside the batch panel, Save and Save As are off and Append stays
    // on; the batch panel keeps Save and Save As on and Append off either way.
    struct Case { bool batchMode; bool runReadsApply; bool save; bool saveAs; bool append; };
    const Case cases[] = {
        {false, false, true, true, true},    // single run
        {false, true, false, false, true},   // a batch sequence edited in the steps
        {true, false, true, true, false},    // batch panel
        {true, true, true, true, false},     // batch panel shown while Run still reads Apply
    };
    for (const Case& c : cases) {
        const FileMenuEnabling e = FileMenuEnablingFor(c.batchMode, c.runReadsApply);
        EXPECT_EQ(e.save, c.save) << c.batchMode << c.runReadsApply;
        EXPECT_EQ(e.saveAs, c.saveAs) << c.batchMode << c.runReadsApply;
        EXPECT_EQ(e.appendToBatch, c.append) << c.batchMode << c.runReadsApply;
    }
}

TEST(OpenedFileKindOf, TellsTheLoaderByTheEndingInAnyCase) {
    EXPECT_EQ(OpenedFileKindOf(""), OpenedFileKind::None);
    EXPECT_EQ(OpenedFileKindOf("/a/plot.kvn"), OpenedFileKind::RunFile);
    EXPECT_EQ(OpenedFileKindOf("/a/PLOT.KVN"), OpenedFileKind::RunFile);
    EXPECT_EQ(OpenedFileKindOf("/a/all.KvB"), OpenedFileKind::BatchFile);
    EXPECT_EQ(OpenedFileKindOf("/a/notes.txt"), OpenedFileKind::Unsupported);
    EXPECT_EQ(OpenedFileKindOf("/a/plotkvn"), OpenedFileKind::Unsupported);
}

TEST(SaveNameWithExtension, AddsTheExtensionOnlyToANameWithoutOne) {
    const QString kvn = QStringLiteral(".kvn");
    EXPECT_EQ(SaveNameWithExtension("/a/plot.kvn", kvn), "/a/plot.kvn");
    EXPECT_EQ(SaveNameWithExtension("/a/plot.KVN", kvn), "/a/plot.KVN");
    EXPECT_EQ(SaveNameWithExtension("/a/plot", kvn), "/a/plot.kvn");
    // A dot in a folder name, as in /a.b/plot, is not taken as an extension.
    EXPECT_EQ(SaveNameWithExtension("/a.b/plot", kvn), "/a.b/plot.kvn");
    // Another extension, a folder path and an empty name each give an empty name.
    EXPECT_EQ(SaveNameWithExtension("/a/plot.txt", kvn), "");
    EXPECT_EQ(SaveNameWithExtension("/a/", kvn), "");
    EXPECT_EQ(SaveNameWithExtension("", kvn), "");
}

}  // namespace
}  // namespace kvr
