/*
 * Builds Qt's own open and save dialog from a FileDialogRequest and checks a typed save name
 * before the dialog may close. accept() refuses a save name that holds a double quote, shows a
 * message and leaves the dialog open. Chosen() turns an accepted selection into one path and the
 * position of the chosen filter in the request's list.
 */
#include "file_dialog.h"

#include <QLineEdit>

namespace kvr {

QString TypedSaveNameProblem(const QString& typed) {
    if (typed.contains(u'"')) {
        // The message names the typed text as it stands, quotes included, so the user sees which
        // character is meant.
        return QStringLiteral("\"%1\" cannot be used as a file name: a file name cannot hold a "
                              "double quote (\").")
            .arg(typed);
    }
    return {};
}

FileDialog::FileDialog(QWidget* parent, const FileDialogRequest& request, bool save)
    : QFileDialog(parent, request.title, request.startFolder), request_(request), save_(save) {
    // Qt's own dialog on every desktop, so that the typed name is always checked here.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.confirmOverwrite) setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.filters.isEmpty()) {
        setNameFilters(request.filters);
        // An index outside the list selects no filter, and the dialog keeps its own choice among
        // the filters just set.
        if (request.filterIndex >= 0 && request.filterIndex < request.filters.size()) {
            selectNameFilter(request.filters[request.filterIndex]);
        }
    }
    if (!request.defaultSuffix.isEmpty()) setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) selectFile(request.fileName);
}

QLineEdit* FileDialog::nameBox() const {
    // The box is looked up by the object name Qt gives it, then by any line edit of the dialog; a
    // null result skips the check in accept().
    if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) return box;
    return findChild<QLineEdit*>();
}

void FileDialog::accept() {
    if (save_) {
        const QLineEdit* box = nameBox();
        // A missing box means an empty problem, so the dialog closes unchecked rather than never
        // closing.
        const QString problem = box ? TypedSaveNameProblem(box->text()) : QString();
        if (!problem.isEmpty()) {
            ShowMessage(this, {problem, request_.title, MessageIcon::Exclamation, MessageButtons::Ok});
            return;
        }
    }
    QFileDialog::accept();
}

FileDialogResult FileDialog::Chosen() const {
    FileDialogResult chosen;
    const QStringList files = selectedFiles();
    // A save names exactly one file; anything else saves nothing.
    if (result() != QDialog::Accepted || files.isEmpty() || (save_ && files.size() != 1)) {
        return chosen;
    }
    chosen.path = files.constFirst();
    // indexOf gives -1 when the selected filter is not one of the request's, as when the request
    // gave no filters.
    chosen.filterIndex = static_cast<int>(request_.filters.indexOf(selectedNameFilter()));
    return chosen;
}

}  // namespace kvr
