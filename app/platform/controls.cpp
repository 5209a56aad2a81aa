/*
 * Qt widgets extended with handler hooks (onClick, onChange, onKeyPress, onGotFocus, onLostFocus),
 * plus helpers for focus, colours and fonts. Every key press goes through FilterKey: KeyCodeOf
 * turns the key into a character code, the handler may change or drop it, and the widget goes on
 * with the original event or a replacement. TextBox sends pasted, dropped, middle-clicked and
 * input-method text through the same handler one character at a time, and a validator limits typed
 * length. ListBox and ComboBox raise a quiet_ count around clearing and row changes so those runs
 * skip onClick, and they leave nothing selected where Qt would pick an item itself.
 */
#include "controls.h"

#include "services.h"

#include <QAction>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFont>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QValidator>

#include <memory>

namespace kvr {

namespace {

// Dynamic property name under which SetControlIndex stores a widget's index.
constexpr const char* kControlIndexProperty = "kvrControlIndex";

// Shows a key press to `handler`. Returns the event the control should go on with: the same
// event, a replacement for a changed key code, or null for a dropped key.
QKeyEvent* FilterKey(const KeyHandler& handler, QKeyEvent* event,
                     std::optional<QKeyEvent>& replacement) {
    if (!handler) return event;
    const std::optional<int> code = KeyCodeOf(*event);
    if (!code) return event;
    int key = *code;
    // The handler may rewrite the code in place: 0 drops the key, and any other new value replaces
    // the event.
    handler(key);
    if (key == 0) {
        // Accepted so the dropped key does not travel on to the parent widget.
        event->accept();
        return nullptr;
    }
    if (key == *code) return event;
    // Only codes 8 and 13 get a matching Qt key; any other new code travels as text with
    // Key_unknown. For example, a handler turning 97 into 65 yields an event whose text is "A".
    const Qt::Key qtKey = key == 8 ? Qt::Key_Backspace : key == 13 ? Qt::Key_Return : Qt::Key_unknown;
    replacement.emplace(QEvent::KeyPress, qtKey, Qt::NoModifier,
                        QString(QChar(static_cast<char16_t>(key))));
    // Points into the caller's optional, which is why every caller declares the replacement just
    // before the call and uses it in the same scope.
    return &*replacement;
}

// A handler that was never set is skipped.
void Run(const Handler& handler) {
    if (handler) handler();
}

}  // namespace

// Return or Enter gives 13, Backspace 8 (127 with Ctrl), Escape 27 and Tab 9. Ctrl with a letter
// gives 1 to 26, so Ctrl+V gives 22. Any other key gives the first UTF-16 unit of its text; keys
// with no text, or whose text is another control character, give no code.
std::optional<int> KeyCodeOf(const QKeyEvent& event) {
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Backspace: return control ? 127 : 8;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Tab: return 9;
        default: break;
    }
    if (control && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        // Example: Ctrl+C gives Key_C - Key_A + 1 = 3.
        return event.key() - Qt::Key_A + 1;
    }
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    const char16_t c = text.at(0).unicode();
    if (c < 32 || c == 127) return std::nullopt;
    return static_cast<int>(c);
}

// Rings through the current services, so a bell swapped in through ScopedServices (as TakesSomeOf
// does) decides the sound.
void Beep() { CurrentServices().bell->Ring(); }

void SetControlIndex(QWidget* control, int index) {
    control->setProperty(kControlIndexProperty, index);
}

std::optional<int> ControlIndex(const QWidget* control) {
    const QVariant index = control->property(kControlIndexProperty);
    // A widget never given an index yields nothing rather than 0.
    if (!index.isValid()) return std::nullopt;
    return index.toInt();
}

bool MoveFocusTo(QWidget* control) {
    // Hidden, disabled or unfocusable controls return false, and focus stays where it was.
    if (!control->isVisible() || !control->isEnabled() ||
        control->focusPolicy() == Qt::NoFocus) {
        return false;
    }
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

void SetBackColor(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    // Window, base and button roles are set together so the colour shows whichever role the widget
    // paints from; autoFill makes the window role paint at all.
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void ResetBackColor(QWidget* control) {
    // A default palette replaces the whole palette, so any other colour set on the control is lost
    // too.
    control->setPalette(QPalette());
    control->setAutoFillBackground(false);
}

void SetWindowFont(QWidget* window) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    window->setFont(font);
}

// ---- OptionButton ----

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    // onClick runs only when the option turns on, not when another option of its group turns it
    // off.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Run(onClick);
    });
}

void OptionButton::setValue(bool on) {
    // Turning an option on, or turning off one already off, goes straight through.
    if (on || !isChecked()) {
        setChecked(on);
        return;
    }
    // An option of a group cannot otherwise be switched off: leave none of the group on.
    const bool exclusive = autoExclusive();
    // With auto-exclusivity on, Qt will not uncheck the checked button of a group; turning it off
    // for this one call lets the group end with none on, and then the setting is restored.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
    std::optional<QKeyEvent> replacement;
    if (QKeyEvent* routed = FilterKey(onKeyPress, event, replacement)) QRadioButton::keyPressEvent(routed);
}
void OptionButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    Run(onGotFocus);
}
void OptionButton::focusOutEvent(QFocusEvent* event) {
    QRadioButton::focusOutEvent(event);
    Run(onLostFocus);
}

// ---- CheckBox ----

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    // Unlike OptionButton, onClick runs on both directions of the toggle.
    connect(this, &QCheckBox::toggled, this, [this] { Run(onClick); });
}

void CheckBox::keyPressEvent(QKeyEvent* event) {
    std::optional<QKeyEvent> replacement;
    if (QKeyEvent* routed = FilterKey(onKeyPress, event, replacement)) QCheckBox::keyPressEvent(routed);
}
void CheckBox::focusInEvent(QFocusEvent* event) {
    QCheckBox::focusInEvent(event);
    Run(onGotFocus);
}
void CheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    Run(onLostFocus);
}

// ---- CommandButton ----

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // Keeps the button from becoming the dialog's default when it gets focus, so Return does not
    // press it.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Run(onClick); });
}

void CommandButton::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    Run(onGotFocus);
}
void CommandButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    Run(onLostFocus);
}

// ---- TextBox ----

// Keeps typed and pasted text within the box's greatest length; text set in code passes.
class TextBox::LengthLimit : public QValidator {
public:
    explicit LengthLimit(TextBox* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int& pos) const override {
        const int limit = box_->maxTypedLength_;
        // A limit of 0 or less means no limit, and text set in code passes unchecked.
        if (box_->settingInCode_ || limit <= 0) return Acceptable;
        // Text already longer than the limit may keep its length but not grow: a 12-character text
        // with a limit of 10 allows 12.
        const qsizetype allowed = std::max<qsizetype>(limit, box_->textBeforeEdit_.size());
        const qsizetype excess = input.size() - allowed;
        if (excess <= 0) return Acceptable;
        // When the excess does not all lie before the cursor, it cannot be cut as just-inserted
        // text, so the edit is refused.
        if (pos < excess) return Invalid;
        // Cut what was just inserted (it ends at the cursor), as a paste that does not fit.
        input.remove(pos - excess, excess);
        pos -= static_cast<int>(excess);
        return Acceptable;
    }

private:
    TextBox* box_;
};

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new LengthLimit(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Recorded after each change, so the validator measures the next edit against the text as
        // it now stands.
        textBeforeEdit_ = text;
        // While pasteAsTyped feeds characters this stays silent; it runs onChange once at the end
        // instead.
        if (pasting_ == 0) Run(onChange);
    });
}

TextBox::~TextBox() = default;

void TextBox::setText(const QString& text) {
    // Setting the same text returns at once, leaving cursor and selection alone.
    if (text == QLineEdit::text()) return;
    // While set, the validator accepts anything, so code can set text beyond the typed limit.
    settingInCode_ = true;
    QLineEdit::setText(text);
    settingInCode_ = false;
}

void TextBox::setMaxTypedLength(int length) { maxTypedLength_ = length; }

void TextBox::selectAllText() { setSelection(0, static_cast<int>(QLineEdit::text().size())); }

namespace {

bool IsControlCharacter(QChar c) { return c.unicode() < 32 || c.unicode() == 127; }

// The key a character is typed with.
QKeyEvent TypedKey(QChar c) {
    const char16_t upper = c.toUpper().unicode();
    const auto key = upper < 0x100 ? static_cast<Qt::Key>(upper) : Qt::Key_unknown;
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
}

class SilentBell final : public Bell {
public:
    void Ring() override {}
};

}  // namespace

// Without a key handler the text is inserted whole; with one, each character is sent as a key
// press the handler can change or drop.
void TextBox::pasteAsTyped(const QString& text) {
    if (!onKeyPress) {
        insert(text);
        return;
    }
    const QString before = QLineEdit::text();
    // A counter rather than a flag, so a nested paste cannot end the suppression early.
    ++pasting_;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Line breaks and other control characters in the text are skipped, not typed.
        if (IsControlCharacter(c)) continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // One character (an emoji, say) is one key, whose code is its first half.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, 2));
            keyPressEvent(&key);
            ++i;
            continue;
        }
        QKeyEvent key = TypedKey(c);
        // Goes through this class's keyPressEvent, and so through FilterKey, the handler and the
        // length validator.
        keyPressEvent(&key);
    }
    --pasting_;
    // One onChange for the whole paste, and none when no character got in.
    if (QLineEdit::text() != before) Run(onChange);
}

// Asks the key handler about each character as if it were typed now, without a sound.
bool TextBox::TakesSomeOf(const QString& text) {
    // Without a handler any non-empty text counts as pasteable.
    if (!onKeyPress) return !text.isEmpty();
    SilentBell silent;
    Services quiet;
    quiet.bell = &silent;
    // Beep rings CurrentServices().bell, so while scoped is alive a handler that beeps on rejected
    // characters makes no sound.
    ScopedServices scoped(quiet);
    for (const QChar c : text) {
        if (IsControlCharacter(c)) continue;
        int key = c.unicode();
        onKeyPress(key);
        // True at the first character the handler keeps; text whose every character is dropped
        // returns false.
        if (key != 0) return true;
    }
    return false;
}

QMenu* TextBox::createContextMenu() {
    QMenu* menu = createStandardContextMenu();
    if (!onKeyPress) return menu;
    for (QAction* action : menu->actions()) {
        // Submenus insert characters of their own (Unicode control characters).
        if (action->menu()) {
            menu->removeAction(action);
            continue;
        }
        // Matched by caption, translated the same way as QLineEdit's own menu.
        if (!action->text().startsWith(QLineEdit::tr("&Paste"))) continue;
        // Drops the standard paste connection, so only pasteAsTyped runs.
        disconnect(action, &QAction::triggered, this, nullptr);
        const QString clip = QGuiApplication::clipboard()->text();
        // Paste is greyed out when the clipboard holds nothing the handler would take.
        action->setEnabled(!isReadOnly() && TakesSomeOf(clip));
        connect(action, &QAction::triggered, this, [this] {
            pasteAsTyped(QGuiApplication::clipboard()->text());
        });
    }
    return menu;
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is deleted when exec returns.
    const std::unique_ptr<QMenu> menu(createContextMenu());
    menu->exec(event->globalPos());
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    std::optional<QKeyEvent> replacement;
    QKeyEvent* routed = FilterKey(onKeyPress, event, replacement);
    if (!routed) return;
    // Ctrl+V reaches the key handler as code 22; Shift+Insert types no character and would
    // paste past it.
    if (onKeyPress && routed->matches(QKeySequence::Paste)) {
        event->accept();
        if (!isReadOnly()) pasteAsTyped(QGuiApplication::clipboard()->text());
        return;
    }
    QLineEdit::keyPressEvent(routed);
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    // Taken and cleared on every press, so only the first press after a mouse focus restores a
    // selection.
    const std::optional<std::pair<int, int>> keep = std::exchange(selectionOnFocus_, std::nullopt);
    QLineEdit::mousePressEvent(event);
    // The press would collapse the selection the focus-in produced; restoring it keeps text
    // selected when the user clicks into the box.
    if (keep && event->button() == Qt::LeftButton) setSelection(keep->first, keep->second);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the mouse selection on desktops that have one.
    if (onKeyPress && event->button() == Qt::MiddleButton) {
        event->accept();
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!isReadOnly() && clipboard->supportsSelection()) {
            deselect();
            // The paste lands where the user clicked, not at the old cursor.
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            pasteAsTyped(clipboard->text(QClipboard::Selection));
        }
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextBox::dropEvent(QDropEvent* event) {
    if (!onKeyPress || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // CopyAction, so a drag source never deletes the dragged text.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (isReadOnly()) return;
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    pasteAsTyped(event->mimeData()->text());
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
    if (!onKeyPress || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The text being composed is shown as the input method has it; the committed text is typed
    // through the key rules, over the part of the text the input method replaces.
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    // Only the preedit part reaches QLineEdit; the commit string is kept out so it cannot bypass
    // the handler.
    QLineEdit::inputMethodEvent(&composing);
    event->accept();
    if (isReadOnly()) return;
    if (event->replacementLength() > 0) {
        // replacementStart is relative to the cursor; selecting that range makes pasteAsTyped type
        // over it.
        setSelection(cursorPosition() + event->replacementStart(), event->replacementLength());
    }
    pasteAsTyped(event->commitString());
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Cleared before onGotFocus, so a selection the handler makes on focus is the one recorded
    // below.
    selectionOnFocus_.reset();
    Run(onGotFocus);
    if (event->reason() == Qt::MouseFocusReason && hasSelectedText()) {
        // Recorded only for mouse focus, and read by the next mousePressEvent.
        selectionOnFocus_.emplace(static_cast<int>(selectionStart()), static_cast<int>(selectionLength()));
    }
}
void TextBox::focusOutEvent(QFocusEvent* event) {
    selectionOnFocus_.reset();
    // Stored before the base handler and onLostFocus run.
    lostFocusReason_ = event->reason();
    QLineEdit::focusOutEvent(event);
    Run(onLostFocus);
}

// ---- ListBox ----

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, &ListBox::selectionMoved);
    // After a model reset the remembered index follows the new selection, so the reset does not
    // count as a move.
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { lastIndex_ = listIndex(); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &ListBox::rowsGone);
}

// The list's model and selection go with the QListWidget part, after this part is gone: what
// they signal on their way must not reach this part's handlers.
ListBox::~ListBox() {
    disconnect(model(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
}

void ListBox::addItem(const QString& text) { QListWidget::addItem(text); }

void ListBox::clear() {
    // Raised around clear so emptying the list runs no onClick; lastIndex_ -1 makes the next
    // selection count as a move.
    ++quiet_;
    QListWidget::clear();
    --quiet_;
    lastIndex_ = -1;
}

int ListBox::listIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    // The first selected item's row, or -1 when nothing is selected.
    return selected.isEmpty() ? -1 : row(selected.constFirst());
}

void ListBox::setListIndex(int index) {
    // An index out of range, -1 included, leaves nothing selected instead of being clamped.
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    } else {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
}

QString ListBox::itemText(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

QString ListBox::text() const { return itemText(listIndex()); }

void ListBox::selectionMoved() {
    const int index = listIndex();
    // onClick runs only for a real change of index; re-selecting the same item is ignored here.
    if (index == lastIndex_) return;
    lastIndex_ = index;
    // lastIndex_ is still updated while quiet, so a later selection compares against the true
    // state.
    if (quiet_ || count() == 0) return;
    runClick();
}

void ListBox::runClick() {
    // Counted so that mouseReleaseEvent can tell whether the press already ran a click.
    ++clicksRun_;
    Run(onClick);
}

// The view would select the next item in place of a removed selected one; here none stays
// selected, and the removal runs nothing.
void ListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    const int selected = listIndex();
    // Saved for rowsGone, which runs after the rows are gone.
    removingSelected_ = selected >= start && selected <= end;
    // Lowered again in rowsGone, so any selection move the view makes during the removal runs
    // nothing.
    ++quiet_;
    QListWidget::rowsAboutToBeRemoved(parent, start, end);
}

void ListBox::rowsGone() {
    if (removingSelected_) {
        removingSelected_ = false;
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    }
    // Guarded so an unmatched rowsRemoved cannot push the count below zero.
    if (quiet_ > 0) --quiet_;
    lastIndex_ = listIndex();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) clicksAtPress_ = clicksRun_;
    QListWidget::mousePressEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !clicksAtPress_) return;
    const bool ranOnPress = *clicksAtPress_ != clicksRun_;
    clicksAtPress_.reset();
    // A click on the item already selected changes nothing on press, so the release runs onClick.
    // It must land inside the viewport, so a drag out and release runs nothing.
    if (!ranOnPress && viewport()->rect().contains(event->position().toPoint())) runClick();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    std::optional<QKeyEvent> replacement;
    if (QKeyEvent* routed = FilterKey(onKeyPress, event, replacement)) QListWidget::keyPressEvent(routed);
}
void ListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    Run(onGotFocus);
}
void ListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    Run(onLostFocus);
}

// ---- ComboBox ----

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, &ComboBox::indexMoved);
    // These run after the drop-down list's own handling of the same changes.
    connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this, &ComboBox::rowsComing);
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsCame(first, last); });
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsGoing(first, last); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &ComboBox::rowsGone);
}

void ComboBox::addItem(const QString& text) { QComboBox::addItem(text); }

void ComboBox::clear() {
    ++quiet_;
    QComboBox::clear();
    --quiet_;
}

void ComboBox::setListIndex(int index) {
    // An index out of range becomes -1, meaning no current item.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void ComboBox::indexMoved(int) {
    // Suppressed while clearing or while rows are inserted or removed.
    if (quiet_ || count() == 0) return;
    Run(onClick);
}

void ComboBox::rowsComing() { ++quiet_; }

void ComboBox::rowsCame(int first, int last) {
    // A drop-down list selects its first item by itself; filling a list selects nothing here.
    if (count() == last - first + 1) QComboBox::setCurrentIndex(-1);
    if (quiet_ > 0) --quiet_;
}

void ComboBox::rowsGoing(int first, int last) {
    // Tested before removal, while currentIndex still points at the old row.
    removingSelected_ = currentIndex() >= first && currentIndex() <= last;
    ++quiet_;
}

void ComboBox::rowsGone() {
    if (removingSelected_) {
        removingSelected_ = false;
        // Qt would move to a neighbouring item; here none stays current, and quiet_ keeps onClick
        // from running.
        QComboBox::setCurrentIndex(-1);
    }
    if (quiet_ > 0) --quiet_;
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
    std::optional<QKeyEvent> replacement;
    if (QKeyEvent* routed = FilterKey(onKeyPress, event, replacement)) QComboBox::keyPressEvent(routed);
}
void ComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    Run(onGotFocus);
}
void ComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    Run(onLostFocus);
}

}  // namespace kvr
