/*
 * Paints a fixed table of texts and stores the strings per column. SetCell grows a column on
 * demand and repaints just the changed cell, while paintEvent draws the rows that have a height
 * and reads them back through Cell. CellRect is the one source of cell geometry for both.
 */
#include "results/StringGrid.h"

#include <QPainter>
#include <numeric>

namespace sodrava {

namespace {
constexpr int kFrame = 2;      // sunken border
constexpr int kGridLine = 1;   // between cells
constexpr int kTextMargin = 2; // text inset within a cell
}  // namespace

// cells_ is sized from the member columnWidths_, which is declared earlier and so already filled;
// the parameter has been moved from by then.
StringGrid::StringGrid(QWidget* parent, std::vector<int> columnWidths, std::vector<int> rowHeights)
    : QWidget(parent),
      columnWidths_(std::move(columnWidths)),
      rowHeights_(std::move(rowHeights)),
      cells_(columnWidths_.size())
{
}

QString StringGrid::Cell(int column, int row) const
{
    // Columns may differ in length, since each grows only as far as its last written row; a row
    // past that end reads as empty.
    if (column < 0 || column >= ColCount() || row < 0)
        return {};
    const auto& texts = cells_[static_cast<std::size_t>(column)];
    return static_cast<std::size_t>(row) < texts.size() ? texts[static_cast<std::size_t>(row)]
                                                         : QString();
}

void StringGrid::SetCell(int column, int row, const QString& text)
{
    if (column < 0 || column >= ColCount() || row < 0)
        return;
    auto& texts = cells_[static_cast<std::size_t>(column)];
    if (static_cast<std::size_t>(row) >= texts.size())
        texts.resize(static_cast<std::size_t>(row) + 1);
    texts[static_cast<std::size_t>(row)] = text;
    // Rows past RowCount have no height, and CellRect would index outside rowHeights_ for them.
    if (row < RowCount())
        update(CellRect(column, row));
}

QRect StringGrid::CellRect(int column, int row) const
{
    // Sums the columns to the left, the cell's own excluded, plus one grid line for each. With
    // widths 50 and 60, column 1 starts at 2 + 50 + 1 = 53. The indices are not checked here.
    const int x = kFrame + std::accumulate(columnWidths_.begin(), columnWidths_.begin() + column, 0) +
                  column * kGridLine;
    const int y = kFrame + std::accumulate(rowHeights_.begin(), rowHeights_.begin() + row, 0) +
                  row * kGridLine;
    return QRect(x, y, columnWidths_[static_cast<std::size_t>(column)],
                 rowHeights_[static_cast<std::size_t>(row)]);
}

void StringGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    painter.fillRect(rect().adjusted(kFrame, kFrame, -kFrame, -kFrame),
                     colours.color(QPalette::Mid));  // grid lines show between the cells
    for (int row = 0; row < RowCount(); ++row) {
        for (int column = 0; column < ColCount(); ++column) {
            const QRect cell = CellRect(column, row);
            const bool heading = row == 0;
            painter.fillRect(cell, colours.color(heading ? QPalette::Button : QPalette::Base));
            painter.setPen(colours.color(heading ? QPalette::ButtonText : QPalette::Text));
            painter.drawText(cell.adjusted(kTextMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             Cell(column, row));
        }
    }
    // Sunken frame: dark above and to the left, light below and to the right.
    painter.setPen(colours.color(QPalette::Dark));
    // The frame lines go into the 2-pixel band that the second fill left in the Base colour, so
    // they cover no cell.
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(colours.color(QPalette::Shadow));
    painter.drawLine(1, 1, width() - 2, 1);
    painter.drawLine(1, 1, 1, height() - 2);
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

}  // namespace sodrava
