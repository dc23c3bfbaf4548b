/*
 * Paints a small table of texts by hand and turns mouse and keyboard input into a selected
 * rectangle of cells. Texts sit in one growing vector per column, apart from the fixed widths and
 * heights, so reading, selecting and copying reach rows that painting never visits. Painting, hit
 * testing and tool tips all take their geometry from CellRect, so the cell clicked is the cell
 * drawn. A press sets the anchor and a first selection, a drag stretches the selection from that
 * anchor, and copying reads it through the bounds-checked Cell.
 */
#include "results/window/StringGrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <numeric>

namespace sodrava {

namespace {
constexpr int kFrame = 2;      // sunken border
constexpr int kGridLine = 1;   // between cells
constexpr int kTextMargin = 2; // text inset within a cell
}  // namespace

StringGrid::StringGrid(QWidget* parent, std::vector<int> columnWidths, std::vector<int> rowHeights)
    : QWidget(parent),
      columnWidths_(std::move(columnWidths)),
      rowHeights_(std::move(rowHeights)),
      cells_(columnWidths_.size())
{
    setFocusPolicy(Qt::ClickFocus);  // Ctrl+C reaches the grid once it was clicked
}

QString StringGrid::Cell(int column, int row) const
{
    // No upper bound for the row here: a row past the column's vector is a cell never written, and
    // reads as empty below.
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
    // Each column grows by itself, so columns may differ in length. Writing row 7 into an empty
    // column makes eight entries, the first seven empty.
    if (static_cast<std::size_t>(row) >= texts.size())
        texts.resize(static_cast<std::size_t>(row) + 1);
    texts[static_cast<std::size_t>(row)] = text;
    // Only a row with a height has a rectangle; for a kept row below the visible ones CellRect
    // would read past rowHeights_.
    if (row < RowCount())
        update(CellRect(column, row));
}

QRect StringGrid::CellRect(int column, int row) const
{
    // Both indices must name a visible cell. With widths 56, 59 and 55, column 2 starts at 2 + (56
    // + 59) + 2 * 1 = 119.
    const int x = kFrame + std::accumulate(columnWidths_.begin(), columnWidths_.begin() + column, 0) +
                  column * kGridLine;
    const int y = kFrame + std::accumulate(rowHeights_.begin(), rowHeights_.begin() + row, 0) +
                  row * kGridLine;
    return QRect(x, y, columnWidths_[static_cast<std::size_t>(column)],
                 rowHeights_[static_cast<std::size_t>(row)]);
}

QRect StringGrid::TextRect(int column, int row) const
{
    // A grid wider than its widget runs under the right frame. In a widget 173 wide, a last cell
    // at x 119 and 55 wide leaves its text 121 to 170, so the ellipsis falls where it can be seen.
    return CellRect(column, row)
        .adjusted(kTextMargin, 0, 0, 0)
        .intersected(rect().adjusted(kFrame, kFrame, -kFrame, -kFrame));
}

std::optional<StringGrid::CellIndex> StringGrid::CellAt(QPoint place) const
{
    // Grid lines and the frame lie in no cell's rectangle, so a place on them gives nullopt.
    for (int row = 0; row < RowCount(); ++row)
        for (int column = 0; column < ColCount(); ++column)
            if (CellRect(column, row).contains(place))
                return CellIndex{column, row};
    return std::nullopt;
}

int StringGrid::LastHeldRow() const
{
    // The longest column decides. With nothing written the result is -1, which callers raise to
    // row 1.
    std::size_t rows = 0;
    for (const auto& texts : cells_)
        rows = std::max(rows, texts.size());
    return static_cast<int>(rows) - 1;
}

void StringGrid::Select(const Range& range)
{
    selection_ = range;
    update();
}

QString StringGrid::SelectedText() const
{
    if (!selection_)
        return {};
    QStringList lines;
    // Rows past the held texts read as empty but still give their tabs, so every line has the same
    // number of fields.
    for (int row = selection_->firstRow; row <= selection_->lastRow; ++row) {
        QStringList texts;
        for (int column = selection_->firstColumn; column <= selection_->lastColumn; ++column)
            texts << Cell(column, row);
        lines << texts.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    const std::optional<CellIndex> cell = CellAt(event->position().toPoint());
    // Dropped before the cell is looked at: a press on a heading or between cells must not leave
    // an old anchor for mouseMoveEvent to drag from.
    anchor_.reset();
    if (!cell) {
        selection_.reset();
        update();
        return;
    }
    if (cell->row == 0) {
        // Starts at row 1, so the heading itself is not copied. If any column holds texts down to
        // row 9, rows 1 to 9 are taken even when fewer are drawn.
        Select({cell->column, cell->column, 1, std::max(1, LastHeldRow())});
        return;
    }
    anchor_ = cell;
    Select({cell->column, cell->column, cell->row, cell->row});
}

void StringGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!anchor_ || !(event->buttons() & Qt::LeftButton))
        return;
    const std::optional<CellIndex> cell = CellAt(event->position().toPoint());
    // Over a heading, a grid line or outside, the last selection stays as it was.
    if (!cell || cell->row == 0)
        return;
    // The drag may go up or left of the anchor: from column 2, row 4 to column 0, row 1 it takes
    // columns 0 to 2 and rows 1 to 4.
    Select({std::min(anchor_->column, cell->column), std::max(anchor_->column, cell->column),
            std::min(anchor_->row, cell->row), std::max(anchor_->row, cell->row)});
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        Select({0, ColCount() - 1, 1, std::max(1, LastHeldRow())});
    } else if (event->matches(QKeySequence::Copy)) {
        // With nothing selected the clipboard keeps what it held.
        if (selection_)
            QGuiApplication::clipboard()->setText(SelectedText());
    } else {
        QWidget::keyPressEvent(event);
    }
}

bool StringGrid::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<CellIndex> cell = CellAt(help->pos());
    const QString text = cell ? Cell(cell->column, cell->row) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Given the cell's rectangle, Qt hides the tip once the mouse leaves that cell, so a
        // neighbour's text is never shown under the wrong one.
        QToolTip::showText(help->globalPos(), text, this, CellRect(cell->column, cell->row));
    }
    return true;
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
            const bool selected = !heading && selection_ && selection_->Holds(column, row);
            painter.fillRect(cell, colours.color(heading    ? QPalette::Button
                                                 : selected ? QPalette::Highlight
                                                            : QPalette::Base));
            painter.setPen(colours.color(heading    ? QPalette::ButtonText
                                         : selected ? QPalette::HighlightedText
                                                    : QPalette::Text));
            const QRect text = TextRect(column, row);
            // A cut text ends in an ellipsis, never half a glyph; the tool tip shows it whole.
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(Cell(column, row), Qt::ElideRight,
                                                      text.width()));
        }
    }
    // Sunken frame: dark above and to the left, light below and to the right.
    painter.setPen(colours.color(QPalette::Dark));
    // Drawn last, over cells that reach under the frame.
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
