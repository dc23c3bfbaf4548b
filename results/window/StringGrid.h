#pragma once
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace sodrava {

// A read-only grid of texts with a fixed heading row, fixed column widths and row heights, grid
// lines and no scroll bars. Rows below the last visible one can still be written and read: they
// are kept, only never shown. A text too long for its cell ends in an ellipsis and shows whole
// as the cell's tool tip. Cells can be selected with the mouse (a heading selects its whole
// column, unseen rows included; Ctrl+A selects every row) and copied with Ctrl+C as lines of
// tab-separated texts.
class StringGrid : public QWidget {
    Q_OBJECT
public:
    StringGrid(QWidget* parent, std::vector<int> columnWidths, std::vector<int> rowHeights);

    int ColCount() const { return static_cast<int>(columnWidths_.size()); }
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }

    // Cells(column, row); a cell never written reads as empty.
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);

    // Where a visible cell lies in the control, frame included.
    QRect CellRect(int column, int row) const;
    // The part of a visible cell its text may take: inset, and not under the frame.
    QRect TextRect(int column, int row) const;

    // The selected cells, as the clipboard gets them; empty when nothing is selected.
    QString SelectedText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct CellIndex {
        int column;
        int row;
    };
    struct Range {
        int firstColumn, lastColumn, firstRow, lastRow;
        bool Holds(int column, int row) const
        {
            return column >= firstColumn && column <= lastColumn && row >= firstRow &&
                   row <= lastRow;
        }
    };

    std::optional<CellIndex> CellAt(QPoint place) const;
    int LastHeldRow() const;
    void Select(const Range& range);

    std::vector<int> columnWidths_;
    std::vector<int> rowHeights_;
    std::vector<std::vector<QString>> cells_;  // [column][row]
    std::optional<CellIndex> anchor_;
    std::optional<Range> selection_;
};

}  // namespace sodrava
