// The control layer's event rules: which changes made in code (and by the user) run a
// control's handler, key codes and their filtering, and typed length limits.
#include "controls.h"
#include "fake_services.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kvr {
namespace {

// Sends one KeyPress, with no release, carrying exactly the given text. The tests use it for a
// Ctrl+V whose event has no text.
void Type(QWidget* target, Qt::Key key, const QString& text = {},
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

struct OptionCase {
    const char* what;
    bool startOn;
    bool setTo;
    int expectedClicks;
    bool expectedOn;
};

TEST(OptionButtonTest, RunsClickOnlyWhenSwitchedOn) {
    const OptionCase cases[] = {
        {"switched on", false, true, 1, true},
        {"already on", true, true, 0, true},
        {"switched off", true, false, 0, false},
        {"off stays off", false, false, 0, false},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget frame;
        OptionButton option("A", &frame);
        OptionButton other("B", &frame);
        // Switching on before the handler is attached sets the start state without counting a
        // click.
        if (c.startOn) option.setValue(true);
        int clicks = 0;
        option.onClick = [&] { ++clicks; };
        option.setValue(c.setTo);
        EXPECT_EQ(clicks, c.expectedClicks);
        EXPECT_EQ(option.value(), c.expectedOn);
        EXPECT_FALSE(other.value());
    }
}

TEST(OptionButtonTest, SwitchingOneOnSwitchesTheOthersOffSilently) {
    QWidget frame;
    OptionButton softwood("Softwood", &frame);
    OptionButton hardwood("Hardwood", &frame);
    int softClicks = 0, hardClicks = 0;
    softwood.onClick = [&] { ++softClicks; };
    hardwood.onClick = [&] { ++hardClicks; };
    softwood.setValue(true);
    // Hardwood going on switches softwood off without running softwood's handler, so each count
    // stays at 1.
    hardwood.setValue(true);
    EXPECT_FALSE(softwood.value());
    EXPECT_TRUE(hardwood.value());
    EXPECT_EQ(softClicks, 1);
    EXPECT_EQ(hardClicks, 1);
    // The user's click runs the same handler.
    QTest::mouseClick(&softwood, Qt::LeftButton);
    EXPECT_EQ(softClicks, 2);
    EXPECT_TRUE(softwood.value());
}

TEST(OptionButtonTest, HandlerMayReassertTheGroupWithoutRunningAgain) {
    // A click handler that switches its partner off and itself on (as the step options do)
    // runs once.
    QWidget frame;
    OptionButton metric("Metric", &frame);
    OptionButton imperial("Imperial", &frame);
    int clicks = 0;
    // Inside the handler, metric is already on, so its own setValue(true) is the "already on" case
    // and runs no second click.
    metric.onClick = [&] {
        ++clicks;
        imperial.setValue(false);
        metric.setValue(true);
    };
    metric.setValue(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(metric.value());
}

TEST(CheckBoxTest, RunsClickWhenItsValueChanges) {
    struct Case {
        bool start;
        bool setTo;
        int clicks;
    } cases[] = {{false, true, 1}, {true, false, 1}, {true, true, 0}, {false, false, 0}};
    // Unlike OptionButton, a CheckBox runs its click for a change in either direction, but never
    // for setting the value it already has.
    for (const Case& c : cases) {
        CheckBox box("HTML");
        box.setValue(c.start);
        int clicks = 0;
        box.onClick = [&] { ++clicks; };
        box.setValue(c.setTo);
        EXPECT_EQ(clicks, c.clicks) << c.start << " -> " << c.setTo;
    }
}

TEST(TextBoxTest, RunsChangeWhenTheTextDiffers) {
    struct Case {
        const char* start;
        const char* setTo;
        int changes;
    } cases[] = {{"", "12", 1}, {"12", "12", 0}, {"12", "", 1}, {"", "", 0}, {"1.5", "1.50", 1}};
    for (const Case& c : cases) {
        TextBox box;
        box.setText(c.start);
        int changes = 0;
        box.onChange = [&] { ++changes; };
        // The comparison is on the text, so "1.5" to "1.50" counts as a change although the
        // numbers are equal.
        box.setText(c.setTo);
        EXPECT_EQ(changes, c.changes) << c.start << " -> " << c.setTo;
        EXPECT_EQ(box.text(), c.setTo);
    }
}

TEST(TextBoxTest, TypingRunsChangePerKey) {
    TextBox box;
    int changes = 0;
    box.onChange = [&] { ++changes; };
    // Each typed character changes the text once, so two keys give two changes.
    QTest::keyClicks(&box, "42");
    EXPECT_EQ(box.text(), "42");
    EXPECT_EQ(changes, 2);
}

TEST(TextBoxTest, TypedLengthLimitNeverCutsTextSetInCode) {
    TextBox box;
    box.setMaxTypedLength(4);
    // The limit is checked only for typed input, so setText stores all six characters.
    box.setText("123456");
    EXPECT_EQ(box.text(), "123456");
    // Typing cannot lengthen it, but Backspace shortens it.
    QTest::keyClicks(&box, "7");
    EXPECT_EQ(box.text(), "123456");
    // Backspace is still taken, leaving 5 characters, which is still over the limit of 4.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "12345");
}

TEST(TextBoxTest, TypingAndPastingStopAtTheLimit) {
    struct Case {
        const char* start;
        const char* typed;
        const char* pasted;
        const char* expected;
    } cases[] = {
        {"", "12345", "", "1234"},
        {"", "", "987654", "9876"},
        {"12", "", "3456", "1234"},
        {"1234", "5", "6", "1234"},
    };
    // A paste is cut to the room that is left: "12" plus "3456" keeps only "34". A box already at
    // 4 takes neither the typed 5 nor the pasted 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TextBox box;
        box.setMaxTypedLength(4);
        box.setText(c.start);
        // end(false) puts the cursor after the starting text with nothing selected, so typing and
        // pasting append to it.
        box.end(false);
        QTest::keyClicks(&box, c.typed);
        if (*c.pasted) {
            QApplication::clipboard()->setText(c.pasted);
            box.paste();
        }
        EXPECT_EQ(box.text(), c.expected);
    }
}

TEST(KeyCodeTest, KeysGiveTheirCharacterCodes) {
    struct Case {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        int code;  // -1: not shown to key handlers
    } cases[] = {
        {Qt::Key_5, "5", Qt::NoModifier, 53},
        {Qt::Key_Period, ".", Qt::NoModifier, 46},
        {Qt::Key_Minus, "-", Qt::NoModifier, 45},
        {Qt::Key_Backspace, "\b", Qt::NoModifier, 8},
        {Qt::Key_Backspace, "", Qt::ControlModifier, 127},
        {Qt::Key_Return, "\r", Qt::NoModifier, 13},
        {Qt::Key_Enter, "\r", Qt::KeypadModifier, 13},
        {Qt::Key_V, "\x16", Qt::ControlModifier, 22},
        {Qt::Key_V, "", Qt::ControlModifier, 22},
        {Qt::Key_A, "a", Qt::NoModifier, 97},
        {Qt::Key_Left, "", Qt::NoModifier, -1},
        {Qt::Key_Delete, "", Qt::NoModifier, -1},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        // value_or(-1) turns the empty optional of keys that are not shown into the table's -1.
        // Ctrl+V gives 22 with or without event text, and Ctrl+Backspace gives 127.
        EXPECT_EQ(KeyCodeOf(event).value_or(-1), c.code) << c.key;
    }
}

TEST(TextBoxTest, KeyHandlerDropsKeysAndBeeps) {
    // Beep calls in this test are counted through fakes.bell.rings.
    FakePlatform fakes;
    TextBox box;
    std::vector<int> seen;
    box.onKeyPress = [&](int& key) {
        seen.push_back(key);
        if (key < '0' || key > '9') {
            // Setting the key to 0 drops it, so only the digits reach the text.
            key = 0;
            Beep();
        }
    };
    QTest::keyClicks(&box, "1a2-");
    // Ctrl+V reaches the handler as 22 and is refused like a letter, so no paste happens. The
    // clipboard is only set after this key is sent.
    Type(&box, Qt::Key_V, QString(), Qt::ControlModifier);
    QApplication::clipboard()->setText("99");
    EXPECT_EQ(box.text(), "12");
    EXPECT_EQ(seen, (std::vector<int>{'1', 'a', '2', '-', 22}));
    // There are three beeps: for 'a', for '-' and for the Ctrl+V.
    EXPECT_EQ(fakes.bell.rings, 3);
    // Keys that type nothing still reach the box.
    QTest::keyClick(&box, Qt::Key_Home);
    EXPECT_EQ(box.cursorPosition(), 0);
}

// Ctrl+V reaches the key handler as a key; every other way of pasting types the text through
// the handler too, so a digit box never takes "12a" as it is, and its change runs once.
TEST(TextBoxTest, EveryWayOfPastingObeysTheKeyRules) {
    FakePlatform fakes;
    struct Case {
        const char* way;
        std::function<void(TextBox&)> paste;
    };
    const Case cases[] = {
        {"Shift+Insert", [](TextBox& box) { QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"context menu", [](TextBox& box) {
             const std::unique_ptr<QMenu> menu(box.createContextMenu());
             for (QAction* action : menu->actions()) {
                 // The action text may carry a shortcut after the label, so only its start is
                 // compared.
                 if (action->text().startsWith(QLineEdit::tr("&Paste"))) action->trigger();
             }
         }},
        {"drop", [](TextBox& box) {
             QMimeData data;
             data.setText(QApplication::clipboard()->text());
             // A drag enter comes before the drop, as in a real drag. Both use a point past the
             // end of the short text, so the drop lands after the 7.
             QDragEnterEvent enter(QPoint(box.width() - 2, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                   Qt::NoModifier);
             QApplication::sendEvent(&box, &enter);
             QDropEvent drop(QPointF(box.width() - 2, 5), Qt::CopyAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
             QApplication::sendEvent(&box, &drop);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        TextBox box;
        box.resize(100, 20);
        box.setText("7");
        box.end(false);
        int changes = 0;
        box.onChange = [&] { ++changes; };
        box.onKeyPress = [](int& key) {
            if (key < '0' || key > '9') {
                key = 0;
                Beep();
            }
        };
        fakes.bell.rings = 0;
        // The digits 1 and 2 are taken and 'a' is refused with one beep. The line break costs no
        // beep, which gives "712" and a single change for the whole paste.
        QApplication::clipboard()->setText("12a\r\n");
        c.paste(box);
        EXPECT_EQ(box.text(), "712");
        EXPECT_EQ(fakes.bell.rings, 1);
        EXPECT_EQ(changes, 1);
    }
}

// The text an input method or an emoji picker commits is typed through the key rules as a
// paste is: a digit box never takes a letter or an emoji that way, and its change runs once.
// Over the part the input method replaces, and in a box without key rules, as usual.
TEST(TextBoxTest, AnInputMethodCommitObeysTheKeyRules) {
    FakePlatform fakes;
    auto commit = [](QWidget& box, const QString& text, int replaceFrom = 0, int replaceLength = 0) {
        QInputMethodEvent event;
        event.setCommitString(text, replaceFrom, replaceLength);
        QApplication::sendEvent(&box, &event);
    };
    TextBox box;
    box.setText("7");
    box.end(false);
    int changes = 0;
    box.onChange = [&] { ++changes; };
    box.onKeyPress = [](int& key) {
        if (key < '0' || key > '9') {
            key = 0;
            Beep();
        }
    };
    // The letter and the emoji each cost a beep, the newline costs none, and the digits land after
    // the 7.
    commit(box, QString::fromUtf8("12a\U0001F600\n3"));
    EXPECT_EQ(box.text(), "7123");
    EXPECT_EQ(fakes.bell.rings, 2) << "one beep for the letter, one for the emoji";
    EXPECT_EQ(changes, 1);

    // A replaceFrom of -1 with length 1 replaces the last character, the 3. The x is refused and
    // the 9 is typed, giving "7129".
    commit(box, "x9", -1, 1);  // the last digit replaced by "x9"
    EXPECT_EQ(box.text(), "7129");

    // Text being composed is no input yet.
    QInputMethodEvent composing(QStringLiteral("5"), {});
    QApplication::sendEvent(&box, &composing);
    EXPECT_EQ(box.text(), "7129");

    TextBox free;
    // Without onKeyPress the commit goes in unfiltered, emoji included.
    commit(free, QString::fromUtf8("a\U0001F600"));
    EXPECT_EQ(free.text(), QString::fromUtf8("a\U0001F600"));
}

// The context menu of a box with key rules offers Paste only for text the box takes, and
// nothing else that inserts characters; a box without key rules keeps the usual menu.
TEST(TextBoxTest, ContextMenuOffersNothingTheBoxRefuses) {
    FakePlatform fakes;
    auto pasteOffered = [](TextBox& box) {
        const std::unique_ptr<QMenu> menu(box.createContextMenu());
        bool offered = false;
        for (QAction* action : menu->actions()) {
            // The submenu check runs for both boxes, not only for the one with key rules.
            EXPECT_EQ(action->menu(), nullptr) << action->text().toStdString();
            if (action->text().startsWith(QLineEdit::tr("&Paste"))) offered = action->isEnabled();
        }
        return offered;
    };
    TextBox digits;
    digits.onKeyPress = [](int& key) {
        if (key < '0' || key > '9') key = 0;
    };
    TextBox free;
    QApplication::clipboard()->setText("abc");
    // "abc" holds no character the digit rules accept, so Paste is disabled. Later "a1" holds the
    // 1, so Paste is enabled.
    EXPECT_FALSE(pasteOffered(digits));
    EXPECT_TRUE(pasteOffered(free));
    QApplication::clipboard()->setText("a1");
    EXPECT_TRUE(pasteOffered(digits));
    EXPECT_EQ(fakes.bell.rings, 0) << "asking the key rules makes no sound";
}

// A text box selects its whole text when it gets the focus (its focus handler does): a
// mouse click that brings the focus keeps that selection instead of placing the cursor, so
// typing replaces the text.
TEST(TextBoxTest, AClickThatBringsTheFocusKeepsWhatTheFocusSelected) {
    QWidget window;
    TextBox first(&window);
    TextBox box(&window);
    box.move(0, 40);
    box.resize(100, 20);
    box.setText("123");
    box.setMaxTypedLength(3);
    box.onGotFocus = [&] { box.selectAllText(); };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus starts on the other box, so the click below is the one that brings the focus.
    first.setFocus();
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    ASSERT_TRUE(box.hasFocus());
    EXPECT_EQ(box.selectedText(), "123");
    // The box is full at its limit of 3, so the 4 is taken only because it replaces the selection.
    QTest::keyClicks(&box, "4");
    EXPECT_EQ(box.text(), "4");
    // A click into the box that has the focus already places the cursor as usual.
    box.selectAll();
    // The box already has the focus here, so this click places the cursor and clears the selection
    // made by selectAll.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(2, 10));
    EXPECT_FALSE(box.hasSelectedText());
}

TEST(TextBoxTest, KeyHandlerMayReplaceTheKey) {
    TextBox box;
    box.onKeyPress = [](int& key) {
        if (key == ',') key = '.';
    };
    // The handler rewrites the key in place, so the comma is typed as a period.
    QTest::keyClicks(&box, "1,5");
    EXPECT_EQ(box.text(), "1.5");
}

// The user's mouse click on row `row` of a shown list.
void ClickRow(ListBox& list, int row) {
    // The list must be sized and shown before visualItemRect gives a real place. Item views take
    // mouse input on their viewport.
    list.resize(120, 200);
    list.show();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.visualItemRect(list.item(row)).center());
}

TEST(ListBoxTest, RunsClickWhenTheSelectionChanges) {
    struct Case {
        const char* what;
        int start;
        std::function<void(ListBox&)> act;
        int clicks;
        int index;
    };
    // Selecting through setListIndex, the arrow keys or a mouse click runs the click, and so does
    // clicking the row that is already selected. Clearing, removing or inserting items runs
    // nothing, even when the selection is lost or its index shifts.
    const Case cases[] = {
        {"select from none", -1, [](ListBox& l) { l.setListIndex(1); }, 1, 1},
        {"select another", 0, [](ListBox& l) { l.setListIndex(2); }, 1, 2},
        {"select the same", 1, [](ListBox& l) { l.setListIndex(1); }, 0, 1},
        {"deselect", 1, [](ListBox& l) { l.setListIndex(-1); }, 1, -1},
        {"empty the list", 1, [](ListBox& l) { l.clear(); }, 0, -1},
        {"fill an empty list", -1, [](ListBox& l) { l.addItem("d"); }, 0, -1},
        {"user moves down", 0, [](ListBox& l) { QTest::keyClick(&l, Qt::Key_Down); }, 1, 1},
        {"remove the selected", 1, [](ListBox& l) { delete l.takeItem(1); }, 0, -1},
        {"remove the last, selected", 2, [](ListBox& l) { delete l.takeItem(2); }, 0, -1},
        {"remove one before it", 1, [](ListBox& l) { delete l.takeItem(0); }, 0, 0},
        {"remove one after it", 1, [](ListBox& l) { delete l.takeItem(2); }, 0, 1},
        {"insert one before it", 1, [](ListBox& l) { l.insertItem(0, "z"); }, 0, 2},
        {"user clicks another", 0, [](ListBox& l) { ClickRow(l, 2); }, 1, 2},
        {"user clicks the selected", 1, [](ListBox& l) { ClickRow(l, 1); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListBox list;
        list.addItem("a");
        list.addItem("b");
        list.addItem("c");
        // The start index is set before onClick is attached, which keeps the setup out of the
        // count.
        list.setListIndex(c.start);
        int clicks = 0;
        list.onClick = [&] { ++clicks; };
        c.act(list);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(list.listIndex(), c.index);
    }
}

TEST(ListBoxTest, RefilledListSelectsAgainWithClick) {
    ListBox list;
    list.addItem("Black Spruce");
    list.setListIndex(0);
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    // clear resets the index to -1 without a click, so selecting row 0 again is a change and runs
    // the click once.
    list.clear();
    list.addItem("Black Spruce");
    list.setListIndex(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.text(), "Black Spruce");
}

TEST(ListBoxTest, EnterReachesTheKeyHandler) {
    ListBox list;
    list.addItem("a");
    int enters = 0;
    list.onKeyPress = [&](int& key) {
        // Return gives key code 13, as in the key-code table.
        if (key == 13) ++enters;
    };
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(enters, 1);
}

TEST(ComboBoxTest, FillingSelectsNothingAndChangesRunClick) {
    ComboBox combo;
    int clicks = 0;
    combo.onClick = [&] { ++clicks; };
    combo.addItem("SAGE");
    combo.addItem("TDBH");
    // Filling leaves the index at -1. The second setListIndex(1) changes nothing and clear runs no
    // click, so only one click is counted.
    EXPECT_EQ(combo.listIndex(), -1);
    combo.setListIndex(1);
    combo.setListIndex(1);
    EXPECT_EQ(combo.text(), "TDBH");
    combo.clear();
    EXPECT_EQ(clicks, 1);
}

TEST(ListBoxTest, AClickThatSelectsNothingStillRunsClick) {
    ListBox list;
    list.addItem("a");
    list.resize(120, 200);
    list.show();
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    // A point low in a 200-high list lies below its only item, so nothing is selected, yet the
    // left click still runs the handler.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 190));
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(clicks, 1);
    // The right button at the same point runs nothing.
    QTest::mouseClick(list.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(60, 190));
    EXPECT_EQ(clicks, 1);
}

TEST(ComboBoxTest, ItemsComingAndGoingRunNothing) {
    struct Case {
        const char* what;
        int start;
        std::function<void(ComboBox&)> act;
        int index;
    };
    const Case cases[] = {
        {"remove the selected", 1, [](ComboBox& c) { c.removeItem(1); }, -1},
        {"remove the last, selected", 2, [](ComboBox& c) { c.removeItem(2); }, -1},
        {"remove one before it", 1, [](ComboBox& c) { c.removeItem(0); }, 0},
        {"remove one after it", 1, [](ComboBox& c) { c.removeItem(2); }, 1},
        {"insert one before it", 1, [](ComboBox& c) { c.insertItem(0, "z"); }, 2},
        {"insert into an empty list", -1,
         [](ComboBox& c) {
             c.clear();
             c.insertItem(0, "z");
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComboBox combo;
        for (const char* text : {"a", "b", "c"}) combo.addItem(text);
        combo.setListIndex(c.start);
        int clicks = 0;
        combo.onClick = [&] { ++clicks; };
        c.act(combo);
        EXPECT_EQ(clicks, 0);
        // Removing or inserting around the selection shifts its index (1 becomes 0 or 2) or clears
        // it, always without a click.
        EXPECT_EQ(combo.listIndex(), c.index);
    }
}

TEST(ControlsTest, FocusMovesOnlyToAControlThatCanTakeIt) {
    QWidget window;
    TextBox box(&window);
    box.hide();
    window.show();
    // A hidden control cannot take the focus, and neither can a shown but disabled one. The call
    // reports false instead of moving the focus.
    EXPECT_FALSE(MoveFocusTo(&box));
    box.show();
    box.setEnabled(false);
    EXPECT_FALSE(MoveFocusTo(&box));
    box.setEnabled(true);
    EXPECT_TRUE(MoveFocusTo(&box));
}

TEST(ControlsTest, FocusHandlersRunAsTheFocusMoves) {
    QWidget window;
    TextBox first(&window);
    TextBox second(&window);
    second.move(0, 40);
    std::vector<std::string> events;
    first.onGotFocus = [&] { events.push_back("first got"); };
    first.onLostFocus = [&] { events.push_back("first lost"); };
    second.onGotFocus = [&] { events.push_back("second got"); };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(MoveFocusTo(&first));
    EXPECT_TRUE(MoveFocusTo(&second));
    // The handlers run in the order the focus moves: the old control's lost handler runs before
    // the new one's got handler.
    EXPECT_EQ(events, (std::vector<std::string>{"first got", "first lost", "second got"}));
}

TEST(ControlsTest, BackColorAndBack) {
    QLabel label("Step1_Type");
    const QColor normal = label.palette().color(QPalette::Window);
    // SetBackColor sets the palette's Window color and turns on autofill, without which a QLabel
    // does not paint its background. ResetBackColor restores the color the label had before.
    SetBackColor(&label, QColor(0, 255, 255));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0, 255, 255));
    EXPECT_TRUE(label.autoFillBackground());
    ResetBackColor(&label);
    EXPECT_EQ(label.palette().color(QPalette::Window), normal);
}

TEST(ControlsTest, ControlArrayIndex) {
    CheckBox box;
    // A control has no index until SetControlIndex gives it one, so ControlIndex is empty at
    // first.
    EXPECT_FALSE(ControlIndex(&box).has_value());
    SetControlIndex(&box, 2);
    EXPECT_EQ(ControlIndex(&box), 2);
}

}  // namespace
}  // namespace kvr
