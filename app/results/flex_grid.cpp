/*
 * Maps the program's grid numbering, in which row 0 and column 0 are fixed headers, onto a
 * QTableWidget whose horizontal and vertical header items play those parts. Program cell (r, c)
 * with r and c from 1 is table item (r-1, c-1), and the corner's text is kept in corner_. The
 * current cell and the selection's far corner live in row_, col_, rowSel_ and colSel_.
 * ShowSelection pushes them into the view and ReadUserSelection reads the user's selection back,
 * with showing_ keeping the two from feeding each other.
 */
#include "flex_grid.h"

#include <QEvent>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QStyleOptionViewItem>

#include <algorithm>

#include "twips.h"

namespace kvr {
namespace {
// Item flag marking a cell whose format SetHeadingRow set, so later texts keep its alignment.
constexpr int kOwnFormatRole = Qt::UserRole + 1;
}

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(5);
    // Compact rows and cells, as a grid of figures reads best.
    setStyleSheet(QStringLiteral("QTableWidget::item { padding: 0px 2px; }"));
    SetCols(2);
    SetRows(2);
    FitRowsToFont();
    // The 2 by 2 shape leaves one ordinary cell, (1, 1), which starts as the current cell.
    row_ = col_ = rowSel_ = colSel_ = 1;
    ShowSelection();
    connect(this, &QTableWidget::itemSelectionChanged, this, &FlexGrid::ReadUserSelection);
    connect(this, &QTableWidget::currentCellChanged, this, &FlexGrid::ReadUserSelection);
}

int FlexGrid::Rows() const { return rowCount() + 1; }
int FlexGrid::Cols() const { return columnCount() + 1; }

void FlexGrid::SetRows(int rows) {
    // A grid always keeps its fixed row: SetRows(5) gives four table rows, and each new one gets
    // an empty header item instead of the view's row number.
    rows = std::max(rows, 1);
    int old = rowCount();
    setRowCount(rows - 1);
    for (int r = old; r < rows - 1; ++r) setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    row_ = std::min(row_, rows - 1);
    rowSel_ = std::min(rowSel_, rows - 1);
    ShowSelection();
}

void FlexGrid::SetCols(int cols) {
    cols = std::max(cols, 1);
    int old = columnCount();
    setColumnCount(cols - 1);
    for (int c = old; c < cols - 1; ++c) setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    col_ = std::min(col_, cols - 1);
    colSel_ = std::min(colSel_, cols - 1);
    ShowSelection();
}

void FlexGrid::ClearCells() {
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c) SetTextMatrix(r, c, QString());
}

void FlexGrid::AddItem(const QString& cells) {
    SetRows(Rows() + 1);
    const QStringList texts = cells.split(QLatin1Char('\t'));
    // Texts beyond the last column are dropped; Rows() - 1 is the row just appended.
    for (int c = 0; c < texts.size() && c < Cols(); ++c) SetTextMatrix(Rows() - 1, c, texts[c]);
}

void FlexGrid::RemoveItem(int row) {
    // Row 0 is the header and is never removed; out-of-range rows are ignored.
    if (row < 1 || row >= Rows()) return;
    removeRow(row - 1);
    row_ = std::min(row_, Rows() - 1);
    rowSel_ = std::min(rowSel_, Rows() - 1);
    ShowSelection();
}

QTableWidgetItem* FlexGrid::CellItem(int row, int col, bool create) {
    // Row 0 maps to the horizontal header item of column col-1, column 0 to the vertical header
    // item of row-1, anything else to body item (row-1, col-1); the corner has no item.
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols() || (row == 0 && col == 0)) return nullptr;
    QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col - 1)
                         : col == 0 ? verticalHeaderItem(row - 1)
                                    : item(row - 1, col - 1);
    if (!it && create) {
        it = new QTableWidgetItem;
        if (row == 0) setHorizontalHeaderItem(col - 1, it);
        else if (col == 0) setVerticalHeaderItem(row - 1, it);
        else setItem(row - 1, col - 1, it);
    }
    return it;
}

QString FlexGrid::TextMatrix(int row, int col) const {
    if (row == 0 && col == 0) return corner_;
    auto* self = const_cast<FlexGrid*>(this);
    QTableWidgetItem* it = self->CellItem(row, col, false);
    return it ? it->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (row == 0 && col == 0) {
        corner_ = text;
        return;
    }
    // An empty text never creates an item, so clearing a grid leaves absent items absent.
    QTableWidgetItem* it = CellItem(row, col, !text.isEmpty());
    if (!it) return;
    it->setText(text);
    // Numbers right, other texts left, unless the cell has a format of its own.
    if (row > 0 && col > 0 && !it->data(kOwnFormatRole).toBool()) {
        bool number = false;
        // For example " 12.5 " reads as a number and goes right, while "n/a" goes left.
        text.trimmed().toDouble(&number);
        it->setTextAlignment(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
}

void FlexGrid::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitRowsToFont();
}

void FlexGrid::FitRowsToFont() {
    // The font's height plus four pixels, used for every row and for the header row.
    const int height = fontMetrics().height() + 4;
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

void FlexGrid::SetRow(int row) {
    if (row < 0 || row >= Rows()) return;
    // Moving the current row collapses the selection onto the current cell.
    row_ = rowSel_ = row;
    colSel_ = col_;
    ShowSelection();
}

void FlexGrid::SetCol(int col) {
    if (col < 0 || col >= Cols()) return;
    col_ = colSel_ = col;
    rowSel_ = row_;
    ShowSelection();
}

void FlexGrid::SetRowSel(int row) {
    if (row < 0 || row >= Rows()) return;
    rowSel_ = row;
    ShowSelection();
}

void FlexGrid::SetColSel(int col) {
    if (col < 0 || col >= Cols()) return;
    colSel_ = col;
    ShowSelection();
}

QString FlexGrid::Clip() const {
    // Either corner may come first: row_ 4 with rowSel_ 2 gives rows 2 to 4.
    const int top = std::min(row_, rowSel_), bottom = std::max(row_, rowSel_);
    const int left = std::min(col_, colSel_), right = std::max(col_, colSel_);
    QString clip;
    for (int r = top; r <= bottom; ++r) {
        if (r > top) clip += QLatin1Char('\r');
        for (int c = left; c <= right; ++c) {
            if (c > left) clip += QLatin1Char('\t');
            clip += TextMatrix(r, c);
        }
    }
    return clip;
}

void FlexGrid::SetColWidth(int col, int twips) {
    const int pixels = std::max(TwipsToPixels(twips), 0);
    if (col == 0) verticalHeader()->setFixedWidth(pixels);
    else if (col < Cols()) setColumnWidth(col - 1, pixels);
}

int FlexGrid::ColWidth(int col) const {
    if (col == 0) return PixelsToTwips(verticalHeader()->width());
    return col < Cols() ? PixelsToTwips(columnWidth(col - 1)) : 0;
}

void FlexGrid::FitColWidth(int col, int minimumTwips) {
    if (col < 1 || col >= Cols()) return;
    ensurePolished();  // the style and font the cells will be drawn with
    SetColWidth(col, minimumTwips);
    const int needed = WidestCellPixels(col);
    // Never narrower than the minimum just set; wider only when a text needs it.
    if (needed > columnWidth(col - 1)) setColumnWidth(col - 1, needed);
}

// The width a column needs for its widest cell: the delegate's own measure of each text in
// its cell's font (the style's margins and the cells' padding included), the grid line, and a
// pixel on either side so that no figure touches the edge of its cell.
int FlexGrid::WidestCellPixels(int col) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int gridLine = showGrid() ? 1 : 0;
    int widest = 0;
    // Only table rows are measured, so the header texts of row 0 never widen the column.
    for (int r = 0; r < rowCount(); ++r) {
        const QModelIndex index = model()->index(r, col - 1);
        if (index.data(Qt::DisplayRole).toString().isEmpty()) continue;
        widest = std::max(widest, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    // A widest text of 60 pixels with the grid shown gives 63; a column without text gives 0, so
    // the minimum stands.
    return widest == 0 ? 0 : widest + gridLine + 2;
}

void FlexGrid::SetHeadingRow(int row) {
    if (row < 1 || row >= Rows()) return;
    for (int c = 1; c < Cols(); ++c) {
        // Every cell gets an item, even an empty one, so the heading format holds for text set
        // later.
        QTableWidgetItem* it = CellItem(row, c, true);
        QFont font = it->font();
        font.setBold(true);
        it->setFont(font);
        it->setTextAlignment(Qt::AlignCenter);
        it->setData(kOwnFormatRole, true);
    }
}

// Mirrors the program's current cell and selection in the view. Only ordinary cells can be
// shown as selected; the fixed row and column are headers.
void FlexGrid::ShowSelection() {
    // Changing the view's selection here fires the signals that call ReadUserSelection; the flag
    // stops that loop.
    if (showing_) return;
    showing_ = true;
    clearSelection();
    if (row_ >= 1 && col_ >= 1) {
        setCurrentCell(row_ - 1, col_ - 1, QItemSelectionModel::NoUpdate);
        // Clamped to 1, so a corner in the fixed row or column selects from the first ordinary
        // cell.
        const int top = std::max(std::min(row_, rowSel_), 1), bottom = std::max(row_, rowSel_);
        const int left = std::max(std::min(col_, colSel_), 1), right = std::max(col_, colSel_);
        setRangeSelected(QTableWidgetSelectionRange(top - 1, left - 1, bottom - 1, right - 1), true);
    }
    showing_ = false;
}

// A selection made by the user: the cell the user moved to is the far corner, the opposite
// corner of the selected block the current cell.
void FlexGrid::ReadUserSelection() {
    if (showing_) return;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    const int curRow = currentRow() + 1, curCol = currentColumn() + 1;
    // Without a selection, the current ordinary cell becomes both corners.
    if (ranges.isEmpty()) {
        if (curRow >= 1 && curCol >= 1) {
            row_ = rowSel_ = curRow;
            col_ = colSel_ = curCol;
        }
        return;
    }
    int top = ranges[0].topRow(), bottom = ranges[0].bottomRow();
    int left = ranges[0].leftColumn(), right = ranges[0].rightColumn();
    for (const QTableWidgetSelectionRange& r : ranges) {
        top = std::min(top, r.topRow());
        bottom = std::max(bottom, r.bottomRow());
        left = std::min(left, r.leftColumn());
        right = std::max(right, r.rightColumn());
    }
    // From table numbering back to the program's.
    ++top, ++bottom, ++left, ++right;
    const bool currentInside = curRow >= top && curRow <= bottom && curCol >= left && curCol <= right;
    if (currentInside) {
        rowSel_ = curRow;
        colSel_ = curCol;
        // A block of rows 2 to 5 with the user on row 2 gives rowSel_ 2 and row_ 5.
        row_ = curRow == top ? bottom : top;
        col_ = curCol == left ? right : left;
    } else {
        // When the current cell lies outside the block, its top-left becomes the current cell.
        row_ = top;
        col_ = left;
        rowSel_ = bottom;
        colSel_ = right;
    }
}

}  // namespace kvr
