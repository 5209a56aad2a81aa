#pragma once

// KVR's own plain-text editor ("notepad"): one file, Save and Close. The file is read and
// written as Latin-1 bytes and keeps its line ends (CR LF unless the file used LF alone);
// saving replaces the file atomically, so a failed save leaves the old file as it was.

#include "services.h"

#include <QWidget>

#include <optional>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace kvr {

class TextEditorWindow : public QWidget {
    Q_OBJECT
public:
    explicit TextEditorWindow(QWidget* parent = nullptr);
    ~TextEditorWindow() override;

    // Loads `path`; a file that does not exist yet starts empty and is created by Save.
    bool openFile(const QString& path, QString* error);
    bool save(QString* error);

    const QString& path() const { return path_; }
    QString text() const;
    void setText(const QString& text);
    bool isModified() const;
    // Asks whether to save the unsaved text, as closing does: true when the window may go
    // (saved, or the user gave the text up), false on Cancel or a failed save.
    bool askToSave();
    // The file on disk is no longer what this window read or last saved (the batch panel's
    // Apply or a batch run wrote it meanwhile, or another program did).
    bool changedOnDisk() const;

    static constexpr const char* kChangedOnDiskQuestion =
        "\"%1\" was changed on disk after it was opened here.\n\n"
        "Yes saves this window's text over those changes.\n"
        "No gives up the changes made here and shows the file as it is now.\n"
        "Cancel saves nothing.";

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool saveAndReport();  // false, with the error shown, when the save failed
    void updateTitle();

    QPlainTextEdit* editor_;
    QPushButton* saveButton_;
    QPushButton* closeButton_;
    QString path_;
    QString lineEnd_ = "\r\n";
    // The file as this window read or last wrote it; nothing when there was none.
    std::optional<std::string> onDisk_;
};

// Edits a file in a TextEditorWindow of its own and waits until that window closes.
class QtTextEditorService : public TextEditorService {
public:
    EditResult EditAndWait(const QString& path, QString* error) override;
};

// Edits `path` through the current text editor service and waits.
EditResult EditTextFileAndWait(const QString& path, QString* error);

// Before the program ends: each editor window with unsaved text, brought forward, asks its
// own question. True when the program may end; false at the first Cancel or failed save,
// and then every editor stays open with its text.
bool TextEditorsLetTheProgramEnd();

}  // namespace kvr
