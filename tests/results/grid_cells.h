#pragma once

// Whether the results grid shows each of its texts whole, and the widest figures a run writes.

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <string>
#include <vector>

#include "flex_grid.h"
#include "test_data.h"

namespace kvr::test {

// Where a cell's text does not show whole: "235.499" drawn as "35.499" at a cut left edge, or a
// bold key that fills its cell from edge to edge. Every text needs the width it is drawn with
// in its own font and a pixel free at least on either side.
inline std::vector<std::string> CellsCut(FlexGrid& grid) {
    std::vector<std::string> cut;
    for (int r = 1; r < grid.Rows(); ++r) {
        for (int c = 1; c < grid.Cols(); ++c) {
            QTableWidgetItem* cell = grid.item(r - 1, c - 1);
            if (!cell || cell->text().isEmpty()) continue;
            QStyleOptionViewItem option;
            option.initFrom(&grid);
            option.rect = grid.visualItemRect(cell);
            option.font = cell->font();
            option.text = cell->text();
            option.features = QStyleOptionViewItem::HasDisplay;
            option.displayAlignment = Qt::Alignment(cell->textAlignment());
            const QRect room = grid.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &grid);
            if (QFontMetrics(cell->font()).horizontalAdvance(cell->text()) + 2 > room.width())
                cut.push_back(std::to_string(r) + "," + std::to_string(c) + " " + cell->text().toStdString());
        }
    }
    return cut;
}

// An imperial table with a last row of the widest figures: seven characters in the board-foot
// MAI columns (red spruce, class 6, stocking 80, rotation 80, 30 % at 55) and five-digit volumes
// and stems.
inline std::vector<std::array<std::string, 25>> WidestImperialRows() {
    std::vector<std::array<std::string, 25>> rows = ReadGrid("grid_imperial.txt");
    std::array<std::string, 25> wide = rows.back();
    for (int c : {18, 24}) wide[static_cast<std::size_t>(c)] = "235.499";  // SMAI, CSMAI
    for (int c : {13, 14, 15, 19, 20, 21}) wide[static_cast<std::size_t>(c)] = "12345.6";  // TVOL .. CSVOL
    wide[7] = "10203.4";  // TF
    rows.push_back(wide);
    return rows;
}

}  // namespace kvr::test
