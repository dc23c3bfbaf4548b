#pragma once
#include <QString>
#include <QWidget>
#include <vector>

namespace sodrava {

// A read-only grid of texts with a fixed heading row, fixed column widths and row heights, grid
// lines and no scroll bars. Rows below the last visible one can still be written and read: they
// are kept, only never shown.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> columnWidths_;
    std::vector<int> rowHeights_;
    std::vector<std::vector<QString>> cells_;  // [column][row]
};

}  // namespace sodrava
