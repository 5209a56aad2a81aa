#pragma once

// The decisions of the main window's File menu that need no window: which items the menu
// enables when it opens, which loader a chosen file goes to, and the name a run file is
// saved under. The texts of its refusals live here too.

#include <QString>

namespace kvr {

// Which document the File menu works on: the batch sequence while the batch panel is shown,
// the single run otherwise. `runReadsApply`: a batch sequence is being edited in the steps.
struct FileMenuEnabling {
    bool save = true;
    bool saveAs = true;
    bool appendToBatch = true;
};
FileMenuEnabling FileMenuEnablingFor(bool batchMode, bool runReadsApply);

enum class OpenedFileKind { None, RunFile, BatchFile, Unsupported };

// By the last four characters of the chosen name, letter case ignored; None for an empty name.
OpenedFileKind OpenedFileKindOf(const QString& name);

// The name Save As writes a document to: the chosen name when it ends in `extension` (letter
// case ignored), the name with the extension added when its file name has no extension at
// all, and the empty text (nothing is saved) for any other extension.
QString SaveNameWithExtension(const QString& chosen, const QString& extension);

// Dialog filters in Qt's form.
inline constexpr const char* kOpenFilter = "All Files (*.kv*)";
inline constexpr const char* kRunFileSaveFilter = "KVR Config (*.kvn);;All Files (*)";
inline constexpr const char* kBatchFileSaveFilter = "KVR Batch (*.kvb);;All Files (*)";

// Asked before a save replaces a file whose name the extension was added to after the dialog
// (so the dialog's own question covered another name); %1 is the file name.
inline constexpr const char* kReplaceFileQuestion = "%1 already exists.\nDo you want to replace it?";
inline constexpr const char* kReplaceFileTitle = "Confirm Save As";

// Save As with a name of another extension writes nothing and says why.
inline constexpr const char* kRunFileExtensionText =
    "Run files are saved with the extension .kvn.  The file was not saved.";
inline constexpr const char* kBatchFileExtensionText =
    "Batch files are saved with the extension .kvb.  The file was not saved.";

inline constexpr const char* kOpenErrorTitle = "Open Error";
inline constexpr const char* kOpenErrorText = "File format not supported.";
inline constexpr const char* kSaveErrorTitle = "Save Error";
inline constexpr const char* kRunSaveErrorText =
    "Some fields are missing or invalid.  Please complete steps 1-7 first.\n"
    "You may wish to first try a 'Run' with the current input.";
inline constexpr const char* kBatchSaveErrorText =
    "The batch run is invalid or incomplete.  Cannot save.\n"
    "You may wish to first try a 'Run' with the current input.";

}  // namespace kvr
