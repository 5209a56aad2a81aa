/*
 * Records each window and its controls the first time the window is laid out, then on every resize
 * places each control at its recorded twip place and size, scaled by how far the window's interior
 * has grown or shrunk since. ResizeForm gathers the controls and ResizeControl scales each one.
 * The percentages come from the form record, which RegisteredForm and AddForm create on first
 * need, recording every control present at that moment. FindControl matches a control to its
 * record by window name, object name, array index or identity. A flag stops nested layouts, and
 * ResizeWatcher starts a layout from the interior's resize events.
 */
#include "proportional_layout.h"

#include "controls.h"
#include "twips.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace kvr {

namespace {

// A dynamic property set by SetLayoutContainer and read by IsContainer, so that widgets of other
// classes are searched for controls.
constexpr const char* kLayoutContainerProperty = "kvrLayoutContainer";

// Records are keyed by this name, so two windows with the same object name, or unnamed windows of
// the same class, share one form record.
QString FormName(const QWidget* window) {
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

// Plain QWidget and QFrame match only by exact meta object, so a subclass such as a scroll area is
// not entered and its viewport and scroll bars are not taken as controls. Group boxes and their
// subclasses are always entered.
bool IsContainer(const QWidget* widget) {
    const QMetaObject* type = widget->metaObject();
    return qobject_cast<const QGroupBox*>(widget) || type == &QWidget::staticMetaObject ||
           type == &QFrame::staticMetaObject ||
           widget->property(kLayoutContainerProperty).toBool();
}

// Child windows, Qt's internal parts named "qt_...", and menu, status and tool bars are left out,
// together with everything inside them.
bool IsControl(const QWidget* widget) {
    return !widget->isWindow() && !widget->objectName().startsWith("qt_") &&
           !qobject_cast<const QMenuBar*>(widget) && !qobject_cast<const QStatusBar*>(widget) &&
           !qobject_cast<const QToolBar*>(widget);
}

// Depth first: a container comes just before its own controls, in child order.
void CollectControls(QWidget* container, std::vector<QWidget*>& controls) {
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || !IsControl(widget)) continue;
        controls.push_back(widget);
        if (IsContainer(widget)) CollectControls(widget, controls);
    }
}

// The product is computed in 64 bits so that large lengths cannot overflow int. For example, 1440
// twips at 150 percent gives 2160, and the result truncates.
int Scaled(int length, int percent) {
    return static_cast<int>(static_cast<long long>(length) * percent / 100);
}

int Percent(int current, int registered) {
    // A window registered with no interior keeps its controls where they are.
    if (registered <= 0) return 100;
    // An interior now 6000 twips wide against 4000 registered gives 150.
    return static_cast<int>(static_cast<long long>(current) * 100 / registered);
}

// Sets the flag for its scope and clears it on every exit, including the early return for windows
// placed too low.
class ResizingFlag {
public:
    explicit ResizingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ResizingFlag() { flag_ = false; }
    ResizingFlag(const ResizingFlag&) = delete;
    ResizingFlag& operator=(const ResizingFlag&) = delete;

private:
    bool& flag_;
};

class ResizeWatcher : public QObject {
public:
    // Owned by the interior, so it is deleted with it. The QPointer makes it do nothing once the
    // window is gone.
    ResizeWatcher(QWidget* window, QWidget* interior) : QObject(interior), window_(window) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize && window_) ResizeForm(window_);
        // Returning false lets the interior still receive its resize event.
        return false;
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

int UnhideCoordinate(int coordinate) {
    // -500 becomes 74500; 300 stays 300.
    return coordinate < 0 ? coordinate + kParkingOffset : coordinate;
}

std::vector<QWidget*> ControlsOf(QWidget* window) {
    std::vector<QWidget*> controls;
    CollectControls(InteriorOf(window), controls);
    return controls;
}

void ProportionalLayout::ResizeForm(QWidget* window) {
    // A nested call returns here, for example one made from a resize caused by moving a control.
    if (resizing_ || !window) return;
    ResizingFlag flag(resizing_);
    if (PixelsToTwips(window->y()) >= kNoLayoutTop) return;
    // A control's own handlers run while it is moved; one that deletes a later control of the
    // window only takes that control out of this layout.
    std::vector<QPointer<QWidget>> controls;
    for (QWidget* control : ControlsOf(window)) controls.emplace_back(control);
    for (const QPointer<QWidget>& control : controls) {
        if (control) ResizeControl(control, window);
    }
}

void ProportionalLayout::ResizeControl(QWidget* control, QWidget* window) {
    // Either percentage registers the window first if it has no record yet, which also records all
    // of its current controls.
    const int yPercent = ScaleYPercent(window);
    const int xPercent = ScaleXPercent(window);
    const int index = FindControl(control, FormName(window));
    if (index < 0) return;  // a control added after its window was registered stays put
    const LayoutRecord& record = controlRecords_[static_cast<std::size_t>(index)];
    int left = Scaled(record.Left, xPercent);
    // A parked control's left was recorded with kParkingOffset added. For example, recorded 74500
    // at 100 percent gives back -500.
    if (control->x() < 0) left -= kParkingOffset;
    // A drop-down list has the height of one line whatever it is given: it takes only its
    // place and width.
    const int height = qobject_cast<const QComboBox*>(control)
                           ? control->height()
                           : TwipsToPixels(Scaled(record.Height, yPercent));
    // Top and height scale with the vertical percentage; left and width scale with the horizontal
    // one.
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(Scaled(record.Top, yPercent)),
                         TwipsToPixels(Scaled(record.Width, xPercent)), height);
}

// The window's form record index, adding a record on first use.
int ProportionalLayout::RegisteredForm(QWidget* window) {
    const int index = FindForm(window);
    return index >= 0 ? index : AddForm(window);
}

int ProportionalLayout::ScaleXPercent(QWidget* window) {
    const LayoutRecord& form = formRecords_[static_cast<std::size_t>(RegisteredForm(window))];
    return Percent(PixelsToTwips(InteriorOf(window)->width()), form.ScaleWidth);
}

int ProportionalLayout::ScaleYPercent(QWidget* window) {
    const LayoutRecord& form = formRecords_[static_cast<std::size_t>(RegisteredForm(window))];
    return Percent(PixelsToTwips(InteriorOf(window)->height()), form.ScaleHeight);
}

int ProportionalLayout::FindForm(const QWidget* window) const {
    const QString name = FormName(window);
    for (std::size_t i = 0; i < formRecords_.size(); ++i) {
        if (formRecords_[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

int ProportionalLayout::AddForm(QWidget* window) {
    LayoutRecord form;
    form.Name = FormName(window);
    // The window's outer place and size, frame included.
    const QRect outer = window->frameGeometry();
    // The outer place and size are stored, but in this file only the interior sizes below enter
    // the scaling.
    form.Top = PixelsToTwips(outer.y());
    form.Left = PixelsToTwips(outer.x());
    form.Height = PixelsToTwips(outer.height());
    form.Width = PixelsToTwips(outer.width());
    const QWidget* interior = InteriorOf(window);
    // These interior sizes are the 100-percent base for every later resize.
    form.ScaleHeight = PixelsToTwips(interior->height());
    form.ScaleWidth = PixelsToTwips(interior->width());
    formRecords_.push_back(form);
    const int index = static_cast<int>(formRecords_.size()) - 1;
    // A control already recorded under this form name is not recorded again.
    for (QWidget* control : ControlsOf(window)) {
        if (FindControl(control, form.Name) < 0) AddControl(control, form.Name);
    }
    return index;
}

// A record matches on form name and object name. An unnamed control must also be the very same
// widget, and an array element must have the same index. A control that is not in an array matches
// whatever index the record holds.
int ProportionalLayout::FindControl(const QWidget* control, const QString& formName) const {
    const QString name = control->objectName();
    const std::optional<int> arrayIndex = ControlIndex(control);
    for (std::size_t i = 0; i < controlRecords_.size(); ++i) {
        const LayoutRecord& record = controlRecords_[i];
        if (record.ParentName != formName || record.Name != name) continue;
        if (name.isEmpty() && record.unnamedControl != control) continue;
        if (arrayIndex && *arrayIndex != record.Index) continue;
        return static_cast<int>(i);
    }
    return -1;
}

int ProportionalLayout::AddControl(QWidget* control, const QString& formName) {
    LayoutRecord record;
    record.Name = control->objectName();
    // Controls that are not in an array are stored with index 0.
    record.Index = ControlIndex(control).value_or(0);
    record.ParentName = formName;
    record.Top = PixelsToTwips(control->y());
    // A control parked at a negative left is recorded at its unparked place; for example, -500 is
    // stored as 74500.
    record.Left = UnhideCoordinate(PixelsToTwips(control->x()));
    record.Height = PixelsToTwips(control->height());
    record.Width = PixelsToTwips(control->width());
    // Identity is kept only for unnamed controls and through a QPointer, so once such a control is
    // deleted, no live widget matches its record.
    if (record.Name.isEmpty()) record.unnamedControl = control;
    controlRecords_.push_back(record);
    return static_cast<int>(controlRecords_.size()) - 1;
}

// Created on first use and shared by every window, so all form and control records live for the
// rest of the program.
ProportionalLayout& ProgramLayout() {
    static ProportionalLayout layout;
    return layout;
}

void ResizeForm(QWidget* window) { ProgramLayout().ResizeForm(window); }

// Call this after the controls exist: only the controls present when the window is first
// registered are laid out.
void KeepProportional(QWidget* window) {
    QWidget* interior = InteriorOf(window);
    interior->installEventFilter(new ResizeWatcher(window, interior));
}

void SetLayoutContainer(QWidget* container) {
    container->setProperty(kLayoutContainerProperty, true);
}

}  // namespace kvr
