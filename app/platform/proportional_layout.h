#pragma once

// Keeps every window proportional: when a window changes size, each of its controls is moved
// and sized so that its place and size keep the share of the window's interior they had when
// the window was first laid out (registered). Fonts are not scaled; the window itself is never
// resized here. All lengths are twips.
//
// A window either calls ResizeForm(this) from its resize handler, or calls
// KeepProportional(this) once after building its controls.
//
// The controls of a window are the widgets inside its interior (twips.h), including those
// inside group boxes and plain QWidget/QFrame containers, but not the parts that make up a
// composite control (a list's scroll bars, ...). A container of another class is entered
// when it carries the property set by SetLayoutContainer. Controls are told apart by their
// object name and, for elements of a control array, their index (SetControlIndex); a control
// without an object name is told apart by its identity.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace kvr {

// A control at a negative left is parked out of sight; its place is remembered this far to
// the right, so that it stays parked when laid out and returns to its scaled place once moved
// back into view.
inline constexpr int kParkingOffset = 75000;
// A window whose top is this low or lower is not laid out.
inline constexpr int kNoLayoutTop = 30000;

struct LayoutRecord {
    QString Name;
    int Index = 0;
    QString ParentName;
    int Top = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0;
    int ScaleHeight = 0;
    int ScaleWidth = 0;
    QPointer<QWidget> unnamedControl;  // the control itself, when it has no name
};

class ProportionalLayout {
public:
    // Re-lays out all controls of `window` (registering it first if needed). A call made
    // while a re-layout runs returns at once.
    void ResizeForm(QWidget* window);

    const std::vector<LayoutRecord>& formRecords() const { return formRecords_; }
    const std::vector<LayoutRecord>& controlRecords() const { return controlRecords_; }
    bool resizing() const { return resizing_; }
    int FindForm(const QWidget* window) const;

private:
    void ResizeControl(QWidget* control, QWidget* window);
    int ScaleXPercent(QWidget* window);
    int ScaleYPercent(QWidget* window);
    int AddForm(QWidget* window);
    int FindControl(const QWidget* control, const QString& formName) const;
    int AddControl(QWidget* control, const QString& formName);
    int RegisteredForm(QWidget* window);

    std::vector<LayoutRecord> formRecords_;
    std::vector<LayoutRecord> controlRecords_;
    bool resizing_ = false;
};

// The program's one layout, shared by all windows.
ProportionalLayout& ProgramLayout();

// ProgramLayout().ResizeForm(window).
void ResizeForm(QWidget* window);

// Calls ResizeForm(window) whenever the window's interior changes size.
void KeepProportional(QWidget* window);

// Makes the layout look inside `container` for controls.
void SetLayoutContainer(QWidget* container);

// A negative coordinate plus the parking offset; any other unchanged.
int UnhideCoordinate(int coordinate);

// The controls of `window` in the window's own order.
std::vector<QWidget*> ControlsOf(QWidget* window);

}  // namespace kvr
