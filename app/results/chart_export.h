#pragma once

// Save Graph's two files for a base name the user types: name.bmp, the chart's picture as a
// Windows bitmap, and name.txt, the chart's data text followed by CR LF. Both are written to
// temporary files beside their targets, which replace the targets only once both are
// complete, so a failed save leaves no half-written export and no earlier export half replaced.

#include <QString>

class QImage;

namespace kvr {

// Refusal of a name typed into Save Graph's input box.
inline constexpr const char* kExportNameMessage = "Please type a file name without control characters.";

// True when the typed name can serve as a base name: it holds no control character (a line
// break or a TAB pasted into the box). The name is otherwise used exactly as typed: a relative
// name lands in the current folder, a name with "/" in the folder it names.
bool IsUsableExportName(const QString& name);

// Writes name.bmp and name.txt; false (with the reason in `error`) when either could not be
// written, in which case neither target was changed.
bool SaveChartExport(const QString& baseName, const QImage& picture, const QString& dataText,
                     QString* error = nullptr);

}  // namespace kvr
