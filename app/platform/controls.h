#pragma once

// The controls every window is built from. Their handlers run on changes made in code just as
// on the user's changes:
//  - an option button switched on runs `onClick`; one already on, or switched off, runs nothing;
//  - a check box whose value changes runs `onClick`;
//  - a text box given a different text runs `onChange` (the same text runs nothing);
//  - a list or drop-down list whose selected item changes runs `onClick`; emptying it runs
//    nothing, and filling it selects nothing. Removing the selected item leaves none
//    selected and runs nothing; removing or inserting others keeps the selected item.
//  - the user's click on a list runs `onClick` even when it selects nothing new.
// Key handlers get the typed key as a key code (digits 48-57, Backspace 8, Enter 13, Ctrl+V 22,
// Ctrl+Backspace 127, ...) by reference; setting it to 0 drops the key. Keys that type no
// character (arrows, Delete, Home, ...) are not shown to the key handler.
// A window sets the handlers it needs; an unset handler does nothing.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <optional>
#include <utility>

class QColor;
class QKeyEvent;
class QMenu;

namespace kvr {

using Handler = std::function<void()>;
using KeyHandler = std::function<void(int& keyCode)>;

// The key code of a key press, or nothing for a key that types no character.
std::optional<int> KeyCodeOf(const QKeyEvent& event);

// Sounds the beep of a dropped key (through the bell service, so tests can count beeps).
void Beep();

// A control that is one element of a control array carries its index; the layout tells
// elements of one name apart by it.
void SetControlIndex(QWidget* control, int index);
std::optional<int> ControlIndex(const QWidget* control);

// Moves the focus to `control` if it can take it (shown and enabled); returns whether it did.
bool MoveFocusTo(QWidget* control);

// Background colour of any control or label (the focus highlight), and back to the
// desktop's own colours.
void SetBackColor(QWidget* control, const QColor& color);
void ResetBackColor(QWidget* control);

// Gives a window the font of every window of the program, 8-point sans serif, which its
// controls inherit.
void SetWindowFont(QWidget* window);

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& caption = {}, QWidget* parent = nullptr);
    bool value() const { return isChecked(); }
    // Switching on switches off the other options of the same container.
    void setValue(bool on);

    Handler onClick;
    KeyHandler onKeyPress;
    Handler onGotFocus;
    Handler onLostFocus;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption = {}, QWidget* parent = nullptr);
    bool value() const { return isChecked(); }
    void setValue(bool on) { setChecked(on); }

    Handler onClick;
    KeyHandler onKeyPress;
    Handler onGotFocus;
    Handler onLostFocus;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& caption = {}, QWidget* parent = nullptr);

    Handler onClick;  // also run by click() from code
    Handler onGotFocus;
    Handler onLostFocus;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    ~TextBox() override;

    // Runs `onChange` when `text` differs from the box's text. Never cut by the typed limit
    // (call it as TextBox::setText, not through a QLineEdit pointer).
    void setText(const QString& text);
    // Greatest length of typed or pasted text (0: no limit). A paste is cut to fit; a text set
    // in code may be longer, and the user can then shorten it but not lengthen it.
    void setMaxTypedLength(int length);
    int maxTypedLength() const { return maxTypedLength_; }
    void selectAllText();

    // Every way of pasting (Shift+Insert, the context menu, the mouse's selection paste, a
    // drop, and the text an input method or an emoji picker commits) types the text into a
    // box with a key handler character by character through it,
    // so a paste obeys the same key rules as typing; `onChange` then runs once. Line ends
    // and other control characters of the text are left out. Boxes without a key handler
    // paste as usual.
    void pasteAsTyped(const QString& text);
    // The context menu: in a box with a key handler, Paste types the clipboard's text and is
    // offered only when the box takes at least one of its characters now, and nothing that
    // inserts other characters is offered. The caller owns the menu.
    QMenu* createContextMenu();

    Handler onChange;
    KeyHandler onKeyPress;
    // Runs when the box gets the focus. What it selects stays selected also when a mouse
    // click brought the focus, which would otherwise put the cursor where it clicked.
    Handler onGotFocus;
    // Runs when the box loses the focus; LostFocusReason() tells why (for a mouse press on
    // another control, that control has not seen the press yet).
    Handler onLostFocus;
    Qt::FocusReason LostFocusReason() const { return lostFocusReason_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    class LengthLimit;
    friend class LengthLimit;
    bool TakesSomeOf(const QString& text);
    int maxTypedLength_ = 0;
    bool settingInCode_ = false;
    int pasting_ = 0;
    QString textBeforeEdit_;
    // The selection that the focus handler made when a mouse press brought the focus.
    std::optional<std::pair<int, int>> selectionOnFocus_;
    Qt::FocusReason lostFocusReason_ = Qt::OtherFocusReason;
};

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    void addItem(const QString& text);
    // Empties the list without running `onClick`.
    void clear();
    // The selected item's position, -1 for none.
    int listIndex() const;
    // Runs `onClick` when the selection changes.
    void setListIndex(int index);
    QString itemText(int index) const;
    // The selected item's text, empty for none.
    QString text() const;

    Handler onClick;
    KeyHandler onKeyPress;
    Handler onGotFocus;
    Handler onLostFocus;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void selectionMoved();
    void rowsGone();
    void runClick();
    int lastIndex_ = -1;
    int quiet_ = 0;
    bool removingSelected_ = false;
    int clicksRun_ = 0;
    std::optional<int> clicksAtPress_;
};

// A drop-down list (no typing).
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void addItem(const QString& text);
    void clear();
    int listIndex() const { return currentIndex(); }
    void setListIndex(int index);
    QString itemText(int index) const { return QComboBox::itemText(index); }
    QString text() const { return currentText(); }

    Handler onClick;
    KeyHandler onKeyPress;
    Handler onGotFocus;
    Handler onLostFocus;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void indexMoved(int index);
    void rowsComing();
    void rowsCame(int first, int last);
    void rowsGoing(int first, int last);
    void rowsGone();
    int quiet_ = 0;
    bool removingSelected_ = false;
};

}  // namespace kvr
