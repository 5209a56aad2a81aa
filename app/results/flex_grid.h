#pragma once

// The results table as the program addresses it: a grid with one fixed header row 0 and one
// fixed column 0, whose cells are numbered from the fixed row and column, with a current cell
// (Row, Col) and a rectangular selection that runs from the current cell to (RowSel, ColSel).
// The fixed row and column are the table's headers; rows and columns 1 onward are the
// table's cells. Setting the current row or column collapses the selection to the current
// cell; the user's selection with mouse or keys is read back into the same numbering.

#include <QString>
#include <QTableWidget>

namespace kvr {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // Shape, counting the fixed row and column: a grid of Rows() 1 has no ordinary row.
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);

    // Empties every cell, keeping the shape.
    void ClearCells();
    // Appends a row whose cells, from column 0, are the TAB-separated texts of `cells`.
    void AddItem(const QString& cells);
    void RemoveItem(int row);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    // The current cell. Out-of-range values are ignored.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);
    void SetCol(int col);
    // The far corner of the selection.
    int RowSel() const { return rowSel_; }
    int ColSel() const { return colSel_; }
    void SetRowSel(int row);
    void SetColSel(int col);
    // The current cell's text.
    QString Text() const { return TextMatrix(row_, col_); }
    // The selected cells' texts: TAB between the cells of a row, CR between rows.
    QString Clip() const;

    // Column widths in twips (whole pixels); column 0 is the fixed column.
    void SetColWidth(int col, int twips);
    int ColWidth(int col) const;
    // Sets an ordinary column to `minimumTwips`, or wider where a cell's text needs it: every
    // text, in its cell's own font, then shows whole with a blank on either side.
    void FitColWidth(int col, int minimumTwips);

    // Shows the ordinary cells of `row` as column headings (bold, centred).
    void SetHeadingRow(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitRowsToFont();
    void ShowSelection();
    void ReadUserSelection();
    QTableWidgetItem* CellItem(int row, int col, bool create);
    int WidestCellPixels(int col);

    int row_ = 0;
    int col_ = 0;
    int rowSel_ = 0;
    int colSel_ = 0;
    QString corner_;
    bool showing_ = false;
};

}  // namespace kvr
