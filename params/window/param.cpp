/*
 * Shows the settings dialog: the budgets IT and LT, the number of variables N, and a grid with
 * three cells for each variable. Loaded cells keep their raw bytes beside the shown text, so
 * CellBytes can give an untouched value back exactly. Changes are checked at once and refusals are
 * coloured, but they do not block saving: BitBtn1Click asks first and then sends the keys in one
 * WriteKeys call. Rows are added or hidden but not removed while the dialog is open.
 */
#include "params/window/param.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>

#include <utility>
#include <vector>

#include "app/PointStore.h"
#include "language/Tr.h"
#include "language/window/QtTr.h"
#include "methods/SettingsRefusal.h"
#include "params/window/SpinEdit.h"
#include "params/UserDecimalSeparator.h"
#include "widgets/Faces.h"
#include "widgets/Panel.h"

namespace sodrava {

namespace {

constexpr int kColumns = 3;
constexpr int kOuterWidth = 244, kOuterHeight = 305;
constexpr int kClientWidth = 236, kClientHeight = 278;
// The cell keeps the bytes it was loaded with, so a text that is not UTF-8 is saved unchanged.
constexpr int kLoadedBytesRole = Qt::UserRole;

// The index is the grid column, shared with kDefaults and the headings: lower limit, upper limit,
// initial value.
const char* const kKeys[kColumns] = {"XZ", "XV", "XP"};
// The colour of a cell or box whose text the run start will refuse.
const QColor kRefusedCell(255, 205, 205);
const char* const kDefaults[kColumns] = {"0", "1", "0"};

void MakeLabel(QWidget* parent, QPoint place, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->move(place);
    label->adjustSize();
}

SpinEdit* MakeSpinEdit(QWidget* parent, const char* name, QRect place, int minValue, int maxValue,
                       char decimalSeparator)
{
    auto* spin = new SpinEdit(parent, decimalSeparator);
    spin->setObjectName(QLatin1String(name));
    spin->setGeometry(place);
    spin->SetRange(minValue, maxValue);
    return spin;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect place, const QString& caption,
                        QStyle::StandardPixmap glyph)
{
    auto* button = new QPushButton(parent->style()->standardIcon(glyph), caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    return button;
}

// Headings with the inset of the layout's grid: the style's wider one cuts "Viršutinė riba".
class HeadingStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        return metric == PM_HeaderMargin ? 1 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Variables count from 1, columns from 0: column 1 of variable 3 is "XV3".
std::string Key(int column, int variable)
{
    return kKeys[column] + std::to_string(variable);
}

}  // namespace

TParametrai::TParametrai(QWidget* owner)
    : TParametrai(owner, ConfigFile(ConfigFilePath(), UserDecimalSeparator()))
{
}

// Null for errors or questions selects the dialog's own; others are kept as plain pointers and
// must outlive the dialog. ownErrors_ must stay declared before errors_, which takes its pointer
// during initialisation.
TParametrai::TParametrai(QWidget* owner, ConfigFile config, ErrorSink* errors,
                         Question* questions)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      config_(std::move(config)),
      ownErrors_(errors ? nullptr : std::make_unique<ErrorBoxSink>(this)),
      errors_(errors ? errors : ownErrors_.get()),
      questions_(questions ? questions : &ownQuestions_)
{
    // The dialog must be created with new, and no pointer to it may be used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QTr("Parametrai"));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(LayoutSerif(13));
    setBackgroundRole(QPalette::Button);

    auto* panel1 = new Panel(this, Bevel::Raised);
    panel1->setGeometry(0, 0, kClientWidth, kClientHeight);
    auto* panel2 = new Panel(panel1, Bevel::Raised);
    panel1->Arrange(panel2, Align::Top, 99);
    auto* panel4 = new Panel(panel1, Bevel::Lowered, Bevel::Lowered);
    panel1->Arrange(panel4, Align::Bottom, 41);
    auto* panel3 = new Panel(panel1, Bevel::Raised);
    panel1->Arrange(panel3, Align::Client);
    const char separator = config_.DecimalSeparator();

    MakeLabel(panel2, {55, 13}, QTr("Iteracijų skaičius:"));
    // A range of 0 to 0 sets no limit, so a budget out of bounds stays visible for CheckBudgets to
    // mark instead of being changed silently.
    SpinEdit1 = MakeSpinEdit(panel2, "SpinEdit1", {152, 9, 67, 24}, 0, 0, separator);
    MakeLabel(panel2, {9, 41}, QTr("Pradinių iteracijų skaičius:"));
    SpinEdit2 = MakeSpinEdit(panel2, "SpinEdit2", {152, 37, 67, 24}, 0, 0, separator);
    MakeLabel(panel2, {45, 68}, QTr("Parametrų skaičius:"));
    SpinEdit3 = MakeSpinEdit(panel2, "SpinEdit3", {152, 65, 67, 24}, kOwnFunctionVariables,
                             kMaxVariables, separator);
    SpinEdit3->SetValue(3);

    StringGrid1 = new QTableWidget(0, kColumns, panel3);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    panel3->Arrange(StringGrid1, Align::Client);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setDefaultSectionSize(16);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(74);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->horizontalHeader()->setFixedHeight(16);
    auto* headingStyle = new HeadingStyle;
    headingStyle->setParent(StringGrid1);  // a widget does not own its style
    StringGrid1->horizontalHeader()->setStyle(headingStyle);
    // The vertical scroll bar takes a little of the last column, never a row.
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setShowGrid(true);
    StringGrid1->setTabKeyNavigation(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);

    BitBtn1 = MakeButton(panel4, "BitBtn1", {12, 5, 99, 30}, QTr("Įvesti"),
                         QStyle::SP_DialogYesButton);
    BitBtn1->setDefault(true);
    BitBtn2 = MakeButton(panel4, "BitBtn2", {115, 4, 94, 30}, QTr("Atšaukti"),
                         QStyle::SP_DialogCancelButton);
    connect(BitBtn1, &QPushButton::clicked, this, &TParametrai::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TParametrai::BitBtn2Click);

    // Each cell is checked as the run start will read it, as it is filled and while it is typed.
    connect(StringGrid1, &QTableWidget::itemChanged, this, &TParametrai::CheckCell);
    // Runs before SpinEdit3 and the budget boxes are connected, so loading sets off no ShowRows or
    // CheckBudgets halfway; each is called once by hand instead.
    FormCreate();
    ShowRows();
    connect(SpinEdit3, &SpinEdit::TextChanged, this, &TParametrai::ShowRows);
    for (SpinEdit* budget : {SpinEdit1, SpinEdit2})
        connect(budget, &SpinEdit::TextChanged, this, &TParametrai::CheckBudgets);
    CheckBudgets();

    const QRect screenArea = screen()->availableGeometry();
    // move places the window frame, so half the outer size, 122 by 152, is taken off the centre,
    // not half the client size.
    move(screenArea.center() - QPoint(kOuterWidth / 2, kOuterHeight / 2));
    show();
}

void TParametrai::FormCreate()
{
    StringGrid1->setHorizontalHeaderLabels({QTr("Apatinė  riba"),
                                            QTr("Viršutinė riba"),
                                            QTr("Pradinės r.")});
    SpinEdit1->SetValue(config_.ReadInteger("IT", 20));
    SpinEdit2->SetValue(config_.ReadInteger("LT", 5));
    ShowVariables(config_);
}

void TParametrai::ShowVariables(const ConfigFile& settings)
{
    // A chosen function may run on two variables; the methods' own need three. A name the run
    // will refuse still stands for one.
    bool chosen = true;
    try {
        chosen = !settings.ReadText("F", "").empty();
    } catch (const SettingValueError&) {
    }
    leastVariables_ = LeastVariables(!chosen);
    // The range must be widened before N is set; the other way round a smaller N would be pulled
    // up to the old minimum.
    if (chosen)
        SpinEdit3->SetRange(kLeastVariables, kMaxVariables);
    SpinEdit3->SetValue(settings.ReadInteger("N", 3));
    const int n = SpinEdit3->Value();
    // All rows at once: growing the grid row by row costs time with the square of N.
    SetRowCount(n);
    for (int i = 1; i <= n; ++i)
        for (int column = 0; column < kColumns; ++column)
            SetCellBytes(column, i, settings.ReadText(Key(column, i), kDefaults[column]));
}

// Only grows: rows above a lowered N keep their cells, typed text included, until the dialog
// closes.
void TParametrai::SetRowCount(int rows)
{
    if (rows > StringGrid1->rowCount())
        StringGrid1->setRowCount(rows);
}

// Asks about the first refusal, then writes, then closes. A declined question or a failed write
// leaves the dialog open with its text as typed.
void TParametrai::BitBtn1Click()
{
    // The cells are written as typed, but not without a word about what the run will refuse.
    if (const auto refused = FirstRefusal()) {
        const QString question =
            QString::fromStdString(Format(Tr("Langelio %1 skaičiavimo pradžia neperskaitys:\n%2\n\n"
                                             "Įrašyti langelius tokius, kokie jie yra?"),
                                          refused->first, refused->second));
        if (!questions_->Ask(question))
            return;
    }
    try {
        // A box whose text is no integer is written as its minimum, which is 0 for IT and LT.
        std::vector<ProfileKey> keys{{"IT", IntegerText(SpinEdit1->Value())},
                                     {"LT", IntegerText(SpinEdit2->Value())},
                                     {"N", IntegerText(SpinEdit3->Value())}};
        // Hidden rows above N are left out, so N = 3 sends 3 + 3 * 3 = 12 keys.
        const int n = SpinEdit3->Value();
        for (int i = 1; i <= n; ++i)
            for (int column = 0; column < kColumns; ++column)
                keys.push_back({Key(column, i), CellBytes(column, i)});
        config_.WriteKeys(keys);
    } catch (const std::exception& error) {
        errors_->Report(error);
        return;
    }
    close();
}

void TParametrai::BitBtn2Click() { close(); }

// Esc and the buttons all end in close().
void TParametrai::reject() { close(); }

// Closing frees the dialog (it is deleted on close), never just hides it.
void TParametrai::closeEvent(QCloseEvent* event) { event->accept(); }

// Row 0 is the heading and variables start at row 1, one more than the grid's own row number. A
// cell without an item reads as empty.
QString TParametrai::Cell(int column, int row) const
{
    if (row == 0) {
        const QTableWidgetItem* heading = StringGrid1->horizontalHeaderItem(column);
        return heading ? heading->text() : QString();
    }
    const QTableWidgetItem* item = StringGrid1->item(row - 1, column);
    return item ? item->text() : QString();
}

void TParametrai::SetCellBytes(int column, int row, const std::string& bytes)
{
    SetRowCount(row);
    const QByteArray loaded = QByteArray::fromStdString(bytes);
    auto* item = new QTableWidgetItem(QString::fromUtf8(loaded));
    // The bytes go in before setItem, because setItem sets off CheckCell, which reads them through
    // CellBytes.
    item->setData(kLoadedBytesRole, loaded);
    StringGrid1->setItem(row - 1, column, item);
}

// Judges the bytes that would be saved, not the shown text, so a cell with bytes that are not
// UTF-8 is judged as stored.
QString TParametrai::CellRefusal(int column, int row) const
{
    const auto refusal = config_.RealRefusal(Key(column, row), CellBytes(column, row));
    return refusal ? QString::fromStdString(*refusal) : QString();
}

void TParametrai::UseMethod(Method method)
{
    method_ = method;
    CheckBudgets();
}

// With a method known, its own check decides and its message is returned. Without one only what no
// method takes is refused: a negative budget, or a sum too large for the point store. An empty
// text means accepted.
QString TParametrai::BudgetRefusal() const
{
    const int IT = SpinEdit1->Value(), LT = SpinEdit2->Value();
    if (method_) {
        // The run start's own check, at an N every method takes: what it refuses is IT and LT.
        try {
            TraitsOf(*method_).checkSettings(IT, LT, leastVariables_, leastVariables_);
            return {};
        } catch (const SettingsError& error) {
            return QString::fromUtf8(error.what());
        }
    }
    if (IT >= 0 && LT >= 0 && !OverflowsPointStore(IT, LT))
        return {};
    return QString::fromStdString(
        Format(Tr("Netinkamas %1: joks metodas neleidžia neigiamų ar IT + LT daugiau kaip %2."),
               BudgetsSetting(IT, LT), kPointSlots - 1));
}

void TParametrai::CheckCell(QTableWidgetItem* item)
{
    if (!item || item->tableWidget() != StringGrid1)
        return;
    const QString refusal = CellRefusal(item->column(), item->row() + 1);
    // Marking the cell changes it again.
    const QSignalBlocker quiet(StringGrid1);
    // setToolTip and setBackground can each raise itemChanged, which would start this check again
    // from inside itself. The blocker silences the widget only, so its model still gets the cell
    // repainted.
    item->setToolTip(refusal);
    item->setBackground(refusal.isEmpty() ? QBrush() : QBrush(kRefusedCell));
}

// Both boxes are marked alike, since a refusal may concern the sum of the two. Without a refusal
// the base colour comes from the dialog's palette, which removes an earlier mark.
void TParametrai::CheckBudgets()
{
    const QString refusal = BudgetRefusal();
    for (SpinEdit* budget : {SpinEdit1, SpinEdit2}) {
        budget->setToolTip(refusal);
        QPalette palette = budget->palette();
        palette.setColor(QPalette::Base, refusal.isEmpty()
                                             ? this->palette().color(QPalette::Base)
                                             : kRefusedCell);
        budget->setPalette(palette);
    }
}

// Budgets come first, then cells row by row from left to right; the pair holds the key to name in
// the question and the reason.
std::optional<std::pair<std::string, std::string>> TParametrai::FirstRefusal() const
{
    if (const QString budgets = BudgetRefusal(); !budgets.isEmpty()) {
        // A refusal names its keys as "IT = 0", "LT = 1" or both.
        const bool onlyLT =
            !budgets.contains(QStringLiteral("IT =")) && budgets.contains(QStringLiteral("LT ="));
        // The key is found by searching the message, so refusal texts must keep the form "LT = 1".
        // Both names, or neither, give IT.
        return std::pair{std::string(onlyLT ? "LT" : "IT"), budgets.toStdString()};
    }
    const int n = SpinEdit3->Value();
    for (int i = 1; i <= n; ++i)
        for (int column = 0; column < kColumns; ++column)
            if (const QString refusal = CellRefusal(column, i); !refusal.isEmpty())
                return std::pair{Key(column, i), refusal.toStdString()};
    return std::nullopt;
}

// Runs on each edit of N, and an empty box counts as the minimum, so rows can vanish and return
// while the user types.
void TParametrai::ShowRows()
{
    const int n = SpinEdit3->Value();
    // Rows above a lowered N are only hidden: typing "12" passes through "1", and the rows
    // come back as they were.
    const int held = StringGrid1->rowCount();
    // held is taken before the grid grows, so the loop below fills only new rows and does not
    // overwrite text typed in older ones.
    SetRowCount(n);
    // New rows as the file has them: a file may hold keys beyond its N.
    for (int row = held + 1; row <= n; ++row)
        for (int column = 0; column < kColumns; ++column) {
            // The default stays when ReadText throws for this key, so one bad value does not stop
            // the rows from appearing.
            std::string text = kDefaults[column];
            try {
                text = config_.ReadText(Key(column, row), kDefaults[column]);
            } catch (const SettingValueError&) {
            }
            SetCellBytes(column, row, text);
        }
    for (int row = 1; row <= StringGrid1->rowCount(); ++row)
        StringGrid1->setRowHidden(row - 1, row > n);
}

std::string TParametrai::CellBytes(int column, int row) const
{
    const QTableWidgetItem* item = StringGrid1->item(row - 1, column);
    if (!item)
        return {};
    const QString text = item->text();
    const QVariant loaded = item->data(kLoadedBytesRole);
    // An unchanged cell returns the bytes it was loaded with. A lone byte E0 is shown as U+FFFD,
    // and saving that text would write EF BF BD instead.
    if (loaded.isValid() && QString::fromUtf8(loaded.toByteArray()) == text)
        return loaded.toByteArray().toStdString();
    return text.toUtf8().toStdString();
}

}  // namespace sodrava
