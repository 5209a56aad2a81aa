#include "text_editor_window.h"

#include "file_bytes.h"
#include "latin1_text.h"
#include "window_order.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kvr {
namespace {

QList<TextEditorWindow*>& EditorWindows() {
    static QList<TextEditorWindow*> windows;
    return windows;
}

}  // namespace

TextEditorWindow::~TextEditorWindow() { EditorWindows().removeOne(this); }

TextEditorWindow::TextEditorWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      editor_(new QPlainTextEdit(this)),
      saveButton_(new QPushButton("&Save", this)),
      closeButton_(new QPushButton("&Close", this)) {
    // The editor may hold unsaved text: it keeps the program alive (a refused question when
    // the program ends leaves it open), and closing it as the last window ends the program.
    setAttribute(Qt::WA_QuitOnClose, true);
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font("Monospace");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    editor_->setFont(font);
    // A TAB moves to the next multiple of 8 characters, as the reports are laid out in their
    // files: a figure stays under its heading.
    editor_->setTabStopDistance(8 * QFontMetricsF(editor_->font()).horizontalAdvance(QLatin1Char(' ')));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_);
    layout->addLayout(buttons);
    resize(640, 480);
    connect(saveButton_, &QPushButton::clicked, this, &TextEditorWindow::saveAndReport);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &TextEditorWindow::saveAndReport);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(editor_->document(), &QTextDocument::modificationChanged, this,
            &TextEditorWindow::updateTitle);
    EditorWindows().append(this);
}

bool TextEditorWindow::openFile(const QString& path, QString* error) {
    path_ = path;
    std::optional<std::string> read;
    if (QFile::exists(path)) {
        QString why;
        read = ReadFileBytes(path, &why);
        if (!read) {
            if (error) *error = "The file \"" + path + "\" could not be opened: " + why;
            return false;
        }
    }
    // What the window shows and what it knows of the file change together.
    onDisk_ = std::move(read);
    QString text = FromLatin1Text(onDisk_.value_or(std::string()));
    lineEnd_ = (text.contains(u'\n') && !text.contains("\r\n")) ? "\n" : "\r\n";
    text.replace("\r\n", "\n");
    editor_->setPlainText(text);
    editor_->document()->setModified(false);
    updateTitle();
    return true;
}

bool TextEditorWindow::save(QString* error) {
    QString text = this->text();
    // A character that Latin-1 cannot hold would be written as "?": refuse rather than
    // change the text behind the user's back.
    for (const QChar c : std::as_const(text)) {
        if (c.unicode() > 0xFF) {
            if (error) {
                *error = "The file \"" + path_ + "\" could not be saved: the character \"" +
                         QString(c) + "\" cannot be written into it. Remove it and save again.";
            }
            return false;
        }
    }
    text.replace(u'\n', lineEnd_);
    const QByteArray bytes = text.toLatin1();
    QString why;
    const std::string_view latin1(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!SaveFileBytes(path_, latin1, &why)) {
        if (error) *error = "The file \"" + path_ + "\" could not be saved: " + why;
        return false;
    }
    onDisk_ = std::string(latin1);
    editor_->document()->setModified(false);
    return true;
}

QString TextEditorWindow::text() const {
    // The document's own text: toPlainText() would turn no-break spaces (0xA0) into blanks.
    QString text = editor_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void TextEditorWindow::setText(const QString& text) { editor_->setPlainText(text); editor_->document()->setModified(true); }

bool TextEditorWindow::isModified() const { return editor_->document()->isModified(); }

bool TextEditorWindow::changedOnDisk() const {
    const std::optional<std::string> now = QFile::exists(path_) ? ReadFileBytes(path_) : std::nullopt;
    return now != onDisk_;
}

bool TextEditorWindow::event(QEvent* event) {
    // Coming back to a window without changes of its own shows the file as it is now.
    if (event->type() == QEvent::WindowActivate && !isModified() && changedOnDisk()) openFile(path_, nullptr);
    return QWidget::event(event);
}

bool TextEditorWindow::saveAndReport() {
    // Written meanwhile by someone else: those changes are not replaced without a word.
    if (changedOnDisk()) {
        const MessageAnswer answer = ShowMessage(
            this, {QString::fromLatin1(kChangedOnDiskQuestion).arg(QFileInfo(path_).fileName()), {},
                   MessageIcon::Exclamation, MessageButtons::YesNoCancel});
        if (answer == MessageAnswer::Cancel) return false;
        if (answer == MessageAnswer::No) {
            QString error;
            if (openFile(path_, &error)) return true;
            ShowMessage(this, {error, "Open Error", MessageIcon::Exclamation});
            return false;
        }
    }
    QString error;
    if (save(&error)) return true;
    ShowMessage(this, {error, "Save Error", MessageIcon::Exclamation});
    return false;
}

void TextEditorWindow::updateTitle() {
    setWindowTitle((isModified() ? "*" : "") + QFileInfo(path_).fileName() + " - " +
                   QCoreApplication::applicationName());
}

bool TextEditorWindow::askToSave() {
    if (!isModified()) return true;
    const MessageAnswer answer =
        ShowMessage(this, {"Do you want to save the changes to \"" + QFileInfo(path_).fileName() + "\"?", {},
                           MessageIcon::Question, MessageButtons::YesNoCancel});
    if (answer == MessageAnswer::Cancel) return false;
    return answer != MessageAnswer::Yes || saveAndReport();
}

void TextEditorWindow::closeEvent(QCloseEvent* event) {
    if (!askToSave()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

namespace {

// The editor windows in the order they were opened.
QList<TextEditorWindow*> OpenEditors() {
    QList<TextEditorWindow*> editors;
    for (TextEditorWindow* editor : std::as_const(EditorWindows())) {
        if (editor->isVisible()) editors.append(editor);
    }
    return editors;
}

bool IsSameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists()) return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

}  // namespace

EditResult QtTextEditorService::EditAndWait(const QString& path, QString* error) {
    for (TextEditorWindow* open : OpenEditors()) {
        if (!IsSameFile(open->path(), path)) continue;
        // Without changes of its own the window shows the file as it is now (a report written
        // again, say); its unsaved text is never replaced.
        if (!open->isModified()) open->openFile(open->path(), nullptr);
        BringToTop(open);
        return EditResult::AlreadyOpen;
    }
    QPointer<TextEditorWindow> window = new TextEditorWindow;
    if (!window->openFile(path, error)) {
        delete window;
        return EditResult::Failed;
    }
    QEventLoop loop;
    QObject::connect(window, &TextEditorWindow::closed, &loop, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    BringToTop(window);
    loop.exec();
    // The program may be ending while the editor is open; the window goes either way.
    delete window;
    return EditResult::Closed;
}

EditResult EditTextFileAndWait(const QString& path, QString* error) {
    return CurrentServices().editor->EditAndWait(path, error);
}

bool TextEditorsLetTheProgramEnd() {
    for (TextEditorWindow* editor : OpenEditors()) {
        if (!editor->isModified()) continue;
        BringToTop(editor);
        if (!editor->askToSave()) return false;
    }
    return true;
}

}  // namespace kvr
