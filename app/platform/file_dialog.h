#pragma once

// The open and save dialog of every window. Qt's own dialog reads a typed text with double
// quotes as a list of names ("a" "b"), so a save of `my stand "dq"` would silently go to a
// file "dq": a save dialog takes the typed text as one name and refuses, with a message and
// the dialog still open, a name that it could not take as one.

#include "services.h"

#include <QFileDialog>

class QLineEdit;

namespace kvr {

// Why a name typed into a save dialog cannot be saved under, or empty when it can.
QString TypedSaveNameProblem(const QString& typed);

class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const FileDialogRequest& request, bool save);

    // The chosen file and filter once the dialog was accepted; cancelled otherwise.
    FileDialogResult Chosen() const;

    // The box the user types a name into.
    QLineEdit* nameBox() const;

    void accept() override;

private:
    FileDialogRequest request_;
    bool save_;
};

}  // namespace kvr
