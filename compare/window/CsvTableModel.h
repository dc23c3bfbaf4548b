#pragma once
#include <QAbstractTableModel>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sodrava {

// The header and the rows of a comma-separated text without quoting (the comparison's files).
struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};
CsvTable ParseCsv(const std::string& text);
// The value of a numeric cell ("inf" and "-inf" count as numbers); empty for text or nothing.
std::optional<double> CellNumber(const std::string& cell);

// A cell as a table shows it: a number with a fraction or an exponent to six significant
// digits, anything else as written.
QString ReadableCell(const std::string& cell);
// A cell of a column as a table shows it: methods and functions by their display names
// ("DIRECT-L (NLopt)", "Branin"), other cells as ReadableCell.
QString ShownCell(const std::string& column, const std::string& cell);

// A table of a comparison file's cells under Lithuanian headings, numbers at a readable
// precision (the cell as the file writes it in the tool tip and in kFileTextRole), sortable by
// any column: numbers by value with "inf" above every number, text by its characters, and empty
// cells last either way. Rows that `marked` picks are shown in bold on a tinted ground.
class CsvTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowTest = std::function<bool(const std::vector<std::string>& row)>;
    static constexpr int kFileTextRole = Qt::UserRole;

    explicit CsvTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces the contents; the sort order chosen last is kept.
    void SetTable(CsvTable table, RowTest marked = {});
    const CsvTable& Table() const { return table_; }
    // The column of the given header name, or -1.
    int Column(const std::string& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void SortRows();

    CsvTable table_;
    RowTest marked_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace sodrava
