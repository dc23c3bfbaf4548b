/*
 * Checks the table model behind the comparison's CSV tables without running a comparison. Literal
 * CSV text goes through ParseCsv into a CsvTable, SetTable hands that to a CsvTableModel, and the
 * tests read cells back by role: shown text, text as in the file, tip, font and background.
 * Sorting is driven on the model directly and then through a QTableView header. The tests share no
 * model, so their order does not matter.
 */
#include <QFont>
#include <QTableView>
#include <QHeaderView>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "compare/window/CsvTableModel.h"

namespace sodrava {
namespace {

// Reads a column from top to bottom in the model's present row order, as the file's text, so the
// result tells how the last sort placed the rows.
std::vector<std::string> Column(const CsvTableModel& model, int column)
{
    std::vector<std::string> cells;
    for (int r = 0; r < model.rowCount(); ++r)
        cells.push_back(
            model.data(model.index(r, column), CsvTableModel::kFileTextRole).toString().toStdString());
    return cells;
}

// The ert column holds an infinity and an empty cell, the median column an empty cell and an
// exponent, so sorting by either meets the special cases.
const char* const kText = "method,ert,median\n"
                          "mig1,inf,\n"
                          "bayes,12.5,3\n"
                          "lpmin,,1e-07\n"
                          "exkor,9,0.25\n";

TEST(ComparisonTable, ParsesTheFileAsWrittenKeepingEmptyCells)
{
    const CsvTable table = ParseCsv(kText);
    EXPECT_EQ(table.header, (std::vector<std::string>{"method", "ert", "median"}));
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"mig1", "inf", ""}));
    EXPECT_EQ(table.rows[2], (std::vector<std::string>{"lpmin", "", "1e-07"}));
    EXPECT_TRUE(ParseCsv("").rows.empty());
    EXPECT_EQ(ParseCsv("a,b\n1,2").rows.size(), 1u);  // no newline at the end
}

TEST(ComparisonTable, ShowsNumbersReadablyAndTheFilesTextInTheTip)
{
    struct Case {
        const char* cell;
        const char* shown;
    };
    const Case cases[] = {
        {"0.0033176862060846357", "0.00331769"},
        {"-3.8627797873327163", "-3.86278"},
        {"1.7982311708668701e-08", "1.79823e-08"},
        {"12.5", "12.5"},
        {"540", "540"},  // counts and numbers as written
        {"123456789", "123456789"},
        {"inf", "inf"},
        {"mig1", "mig1"},
        {"", ""},
    };
    std::string text = "value\n";
    for (const Case& c : cases)
        text += std::string(c.cell) + "\n";
    CsvTableModel model;
    model.SetTable(ParseCsv(text));
    // An empty cell in a one-column file is a bare line break. It must still count as a row, or
    // the indices below would no longer match the cases.
    ASSERT_EQ(model.rowCount(), int(std::size(cases)));
    for (int r = 0; r < model.rowCount(); ++r) {
        const Case& c = cases[r];
        const QModelIndex index = model.index(r, 0);
        EXPECT_EQ(index.data(Qt::DisplayRole).toString().toStdString(), c.shown) << c.cell;
        EXPECT_EQ(index.data(CsvTableModel::kFileTextRole).toString().toStdString(), c.cell);
        // A tip appears just where the shown text differs: 0.00331769 tips 0.0033176862060846357,
        // while 12.5 has none.
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString().toStdString(),
                  std::string(c.shown) == c.cell ? "" : c.cell);
    }
}

TEST(ComparisonTable, NamesMethodsAndFunctionsAsTheMenusDo)
{
    // The first element is spelled std::tuple so that the braced ones after it can take its type.
    for (const auto& [column, cell, shown] :
         {std::tuple{"method", "nlopt-direct-l", "DIRECT-L (NLopt)"}, {"method_b", "lpmin", "LPmin"},
          {"method", "unknown", "unknown"}, {"function", "branin", "Branin"},
          {"function", "formula", "Formulė"}, {"median", "0.25", "0.25"}})
        EXPECT_EQ(ShownCell(column, cell).toStdString(), shown) << column << " " << cell;
}

TEST(ComparisonTable, SortsNumbersByValueInfinityAboveThemAndEmptyCellsLast)
{
    CsvTableModel model;
    model.SetTable(ParseCsv(kText));
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "ert");

    struct Case {
        int column;
        Qt::SortOrder order;
        std::vector<std::string> methods;
    };
    const Case cases[] = {
        {1, Qt::AscendingOrder, {"exkor", "bayes", "mig1", "lpmin"}},
        {1, Qt::DescendingOrder, {"mig1", "bayes", "exkor", "lpmin"}},
        // 1e-07 < 0.25 < 3 by value, though not by their characters.
        {2, Qt::AscendingOrder, {"lpmin", "exkor", "bayes", "mig1"}},
        {2, Qt::DescendingOrder, {"bayes", "exkor", "lpmin", "mig1"}},
        {0, Qt::AscendingOrder, {"bayes", "exkor", "lpmin", "mig1"}},
    };
    // The sorts follow one another on one model, so each starts from the order the case before it
    // left.
    for (const Case& c : cases) {
        model.sort(c.column, c.order);
        EXPECT_EQ(Column(model, 0), c.methods) << "column " << c.column << " order " << c.order;
    }
    // New contents keep the chosen order.
    model.SetTable(ParseCsv("method,ert,median\nz,1,\ny,0.5,\n"));
    // The last case sorted by method ascending, so y comes before z without another sort call,
    // though the text gives z first.
    EXPECT_EQ(Column(model, 0), (std::vector<std::string>{"y", "z"}));
}

TEST(ComparisonTable, MarksTheRowsItIsAskedToAndSortsThroughTheView)
{
    CsvTableModel model;
    model.SetTable(ParseCsv(kText),
                   [](const std::vector<std::string>& row) { return row[0] == "bayes"; });
    QTableView view;
    view.setModel(&model);
    view.setSortingEnabled(true);
    // With sorting enabled the view answers a changed indicator by sorting its model, so no direct
    // sort call is needed.
    view.horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    EXPECT_EQ(Column(model, 0).front(), "lpmin");
    for (int r = 0; r < model.rowCount(); ++r) {
        const bool bayes = Column(model, 0)[std::size_t(r)] == "bayes";
        EXPECT_EQ(model.data(model.index(r, 0), Qt::FontRole).value<QFont>().bold(), bayes);
        EXPECT_EQ(model.data(model.index(r, 1), Qt::BackgroundRole).isValid(), bayes);
    }
    EXPECT_EQ(model.Column("median"), 2);
    EXPECT_EQ(model.Column("none"), -1);
}

}  // namespace
}  // namespace sodrava
