/*
 * Holds the File menu's rules that need no window: item enabling from the window's mode, a chosen
 * file's kind by its extension, and the final name for Save As.
 */
#include "file_menu.h"

namespace kvr {

FileMenuEnabling FileMenuEnablingFor(bool batchMode, bool runReadsApply) {
    FileMenuEnabling enabling;
    // Append To Batch is offered only outside batch mode.
    enabling.appendToBatch = !batchMode;
    // While a sequence is edited in the steps, Apply is the only way to keep the stand.
    const bool editingSequence = !batchMode && runReadsApply;
    enabling.save = !editingSequence;
    enabling.saveAs = !editingSequence;
    return enabling;
}

OpenedFileKind OpenedFileKindOf(const QString& name) {
    if (name.isEmpty()) return OpenedFileKind::None;
    if (name.endsWith(QStringLiteral(".kvb"), Qt::CaseInsensitive)) return OpenedFileKind::BatchFile;
    if (name.endsWith(QStringLiteral(".kvn"), Qt::CaseInsensitive)) return OpenedFileKind::RunFile;
    return OpenedFileKind::Unsupported;
}

QString SaveNameWithExtension(const QString& chosen, const QString& extension) {
    if (chosen.isEmpty()) return {};
    // "stand.KVN" with extension ".kvn" is kept as chosen.
    if (chosen.endsWith(extension, Qt::CaseInsensitive)) return chosen;
    // Only the part after the last slash is checked for a dot, so "runs.v2/stand" gets the
    // extension added and "stand.txt" gives the empty text. Without a slash, the whole name is
    // checked.
    const QString fileName = chosen.mid(chosen.lastIndexOf(u'/') + 1);
    if (!fileName.isEmpty() && !fileName.contains(u'.')) return chosen + extension;
    return {};
}

}  // namespace kvr
