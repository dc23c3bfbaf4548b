/*
 * Splits comma-separated text into a header and rows of strings and presents them to Qt views as a
 * sortable table. The cells stay as the file writes them: rounding, display names and alignment
 * are worked out in data() on request, so sorting and kFileTextRole work on the full text and not
 * on the shown one. SetTable and sort both end in SortRows, which reorders the stored rows
 * themselves, so a view's row number is also the index into Table().rows.
 */
#include "compare/window/CsvTableModel.h"

#include "compare/Charts.h"
#include "compare/window/ColumnHeadings.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace sodrava {

namespace {

// An empty field is kept, so "a,,b" gives three fields and an empty line gives one empty field.
// For the last field, comma is npos and the oversized count makes substr stop at the end of the
// line.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// Whether a lies before b in ascending order; empty cells are handled by the caller.
bool Before(const std::string& a, const std::string& b)
{
    // Two numbers compare by value, so "9" lies before "10", which comparing characters would
    // reverse.
    const std::optional<double> x = CellNumber(a), y = CellNumber(b);
    if (x && y)
        return *x < *y;
    if (x != y)
        return bool(x);  // numbers before text
    return a < b;
}

}  // namespace

std::optional<double> CellNumber(const std::string& cell)
{
    if (cell == "inf")
        return HUGE_VAL;
    if (cell == "-inf")
        return -HUGE_VAL;
    double value = 0.0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // The whole cell has to be read as a number: "12a" stops early and counts as text, as does a
    // value out of double's range such as "1e999".
    if (cell.empty() || error != std::errc() || end != cell.data() + cell.size())
        return std::nullopt;
    return value;
}

QString ReadableCell(const std::string& cell)
{
    constexpr int kShownDigits = 6;
    const std::optional<double> number = CellNumber(cell);
    // Whole numbers keep all their digits: "1234567" stays as it is, where six significant digits
    // would make it 1.23457e+06. "0.123456789" becomes 0.123457.
    if (!number || !std::isfinite(*number) || cell.find_first_of(".eE") == std::string::npos)
        return QString::fromStdString(cell);
    return QString::number(*number, 'g', kShownDigits);
}

QString ShownCell(const std::string& column, const std::string& cell)
{
    // Methods and functions by the names the menus give them.
    if (column == "method" || column == "method_a" || column == "method_b")
        return QString::fromStdString(compare::MethodTitle(cell));
    if (column == "function" && !cell.empty())
        return QString::fromStdString(compare::GroupTitle(cell, 0));
    return ReadableCell(cell);
}

// The first line becomes the header and each later one a row, so "a,b\n1,2\n" gives one row, the
// final line break adding none. Row lengths are not matched to the header, so readers of a row
// must check its size.
CsvTable ParseCsv(const std::string& text)
{
    CsvTable table;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::vector<std::string> fields = Fields(text.substr(start, end - start));
        if (table.header.empty())
            table.header = std::move(fields);
        else
            table.rows.push_back(std::move(fields));
        // Without a final line break, end is the text's size, and this step past it ends the loop.
        start = end + 1;
    }
    return table;
}

// Sorting inside the reset means views only see the new rows in their final order. The sort column
// is remembered by position, not by name, so a table with other columns is sorted by whatever
// stands there.
void CsvTableModel::SetTable(CsvTable table, RowTest marked)
{
    beginResetModel();
    table_ = std::move(table);
    marked_ = std::move(marked);
    SortRows();
    endResetModel();
}

int CsvTableModel::Column(const std::string& name) const
{
    const auto found = std::find(table_.header.begin(), table_.header.end(), name);
    return found == table_.header.end() ? -1 : int(found - table_.header.begin());
}

int CsvTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(table_.rows.size());
}

int CsvTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(table_.header.size());
}

QVariant CsvTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= table_.rows.size())
        return {};
    const std::vector<std::string>& row = table_.rows[std::size_t(index.row())];
    // A row shorter than the header reads as empty cells at its end.
    const std::string cell =
        std::size_t(index.column()) < row.size() ? row[std::size_t(index.column())] : std::string();
    const std::string& column = std::size_t(index.column()) < table_.header.size()
                                    ? table_.header[std::size_t(index.column())]
                                    : std::string();
    switch (role) {
    case Qt::DisplayRole:
        return ShownCell(column, cell);
    case kFileTextRole:
        return QString::fromStdString(cell);
    case Qt::ToolTipRole:
        // The tip appears only where the shown text differs from the file's, as for a rounded
        // number or a display name.
        return ShownCell(column, cell) != QString::fromStdString(cell)
                   ? QString::fromStdString(cell)
                   : QVariant();
    case Qt::TextAlignmentRole:
        return std::size_t(index.column()) < row.size() &&
                       CellNumber(row[std::size_t(index.column())])
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        // An empty std::function throws when called, hence the check first. The test gets the
        // row's unformatted cells, so a mark follows its row through sorting.
        if (marked_ && marked_(row)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        return marked_ && marked_(row) ? QVariant(QBrush(QColor(255, 236, 179))) : QVariant();
    default:
        return {};
    }
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row numbers count positions in the present order, so they do not move with the rows when
    // sorting.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (std::size_t(section) >= table_.header.size())
        return {};
    const std::string& column = table_.header[std::size_t(section)];
    // The file's own name in the tip: what to look for in the exported files.
    if (role == Qt::ToolTipRole)
        return QString::fromStdString(column);
    return role == Qt::DisplayRole ? QVariant(ColumnHeading(column)) : QVariant();
}

void CsvTableModel::sort(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged();
    sortColumn_ = column;
    sortOrder_ = order;
    SortRows();
    emit layoutChanged();
}

void CsvTableModel::SortRows()
{
    if (sortColumn_ < 0 || std::size_t(sortColumn_) >= table_.header.size())
        return;
    const std::size_t c = std::size_t(sortColumn_);
    const bool ascending = sortOrder_ == Qt::AscendingOrder;
    // Being stable, the sort keeps the previous order among equal cells: sorting by one column and
    // then by another leaves the first order within ties.
    std::stable_sort(table_.rows.begin(), table_.rows.end(),
                     [&](const std::vector<std::string>& a, const std::vector<std::string>& b) {
                         const std::string& x = c < a.size() ? a[c] : std::string();
                         const std::string& y = c < b.size() ? b[c] : std::string();
                         // Empty cells are settled before the direction is looked at, which keeps
                         // them last both ways. Two empty cells give false, as the sort needs for
                         // equal elements.
                         if (x.empty() || y.empty())
                             return !x.empty() && y.empty();
                         // Descending order swaps the arguments; negating the result would call
                         // equal cells smaller than each other, which std::stable_sort does not
                         // allow. Cells "10", "", "inf", "2" come out as "inf", "10", "2", ""
                         // here.
                         return ascending ? Before(x, y) : Before(y, x);
                     });
}

}  // namespace sodrava
