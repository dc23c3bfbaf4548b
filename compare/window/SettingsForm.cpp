/*
 * Builds the form from the settings file, the method list and the catalogue, then converts between
 * its widgets and CompareOptions in both directions. The constructor attaches a key to each method
 * box and function row, and Options and SetOptions work with these keys, not with the text on
 * show. The list of N is split over two widgets: the first lives in NEdit, the others in MoreDims.
 * The number boxes share one note line, Note1.
 */
#include "compare/window/SettingsForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <thread>

#include "language/window/QtTr.h"
#include "app/MethodTraits.h"
#include "functions/Catalogue.h"
#include "functions/FunctionSettings.h"
#include "params/ConfigFile.h"
#include "widgets/RangeSpin.h"

namespace sodrava {

namespace {

constexpr int kDefaultRuns = 15;
constexpr int kMethodColumns = 2;
// Wide enough that a method, not the form, refuses a value out of its range.
constexpr int kLargestSetting = 1000000;

RangeSpin* NewSpin(int least, int value, QWidget* parent)
{
    return new RangeSpin(least, kLargestSetting, value, parent);
}

// hardware_concurrency may return 0 when the number of cores is not known; the lower limit of 1
// matches the least that WorkersEdit takes.
int Cores() { return std::max(1, int(std::thread::hardware_concurrency())); }

}  // namespace

std::vector<FunctionItem> FunctionItems(const ConfigFile& config)
{
    std::vector<FunctionItem> items;
    for (const CatalogueFunction& f : Catalogue())
        items.push_back({std::string(f.name),
                         std::string(f.title) + " (" + f.DimensionText() + ")"});
    const FunctionSettings chosen = ReadFunctionSettings(config);
    // A catalogue function chosen in the settings file is already listed by the loop above, so
    // only a formula or a program needs a row of its own.
    if (chosen.name == kFormulaName || chosen.name == kProgramName)
        items.push_back({chosen.name, FunctionTitle(chosen)});
    return items;
}

SettingsForm::SettingsForm(const ConfigFile& config, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* methods = new QGroupBox(QTr("Metodai"), this);
    auto* methodGrid = new QGridLayout(methods);
    const std::vector<Method> system = MethodsNamed("system");
    for (const MethodTraits& method : AllMethods()) {
        auto* box = new QCheckBox(QString::fromLatin1(method.name), methods);
        // The batch name is the key that Options hands out and SetOptions compares with, so the
        // property's name and content must stay the same in all three places.
        box->setProperty("method", QString::fromLatin1(method.batchName));
        box->setChecked(std::find(system.begin(), system.end(), method.method) != system.end());
        // Taken before the push_back below, the size is this box's own index: the fifth box has
        // place 4 and goes to row 2, column 0.
        const int place = int(Methods.size());
        methodGrid->addWidget(box, place / kMethodColumns, place % kMethodColumns);
        Methods.push_back(box);
    }
    layout->addWidget(methods);

    auto* functions = new QGroupBox(QTr("Funkcijos"), this);
    auto* functionColumn = new QVBoxLayout(functions);
    Functions = new QListWidget(functions);
    // Several rows can be selected together, so the setSelected calls below add to the selection
    // instead of replacing it.
    Functions->setSelectionMode(QAbstractItemView::MultiSelection);
    const std::vector<std::string> defaults = compare::DefaultFunctions();
    const std::string chosen = ReadFunctionSettings(config).name;
    for (const FunctionItem& item : FunctionItems(config)) {
        // Passing the list as parent puts the row into it at once; setSelected below needs that,
        // as it does nothing for an item outside a list.
        auto* row = new QListWidgetItem(QString::fromStdString(item.text), Functions);
        row->setData(Qt::UserRole, QString::fromStdString(item.name));
        row->setSelected(item.name == chosen ||
                         std::find(defaults.begin(), defaults.end(), item.name) != defaults.end());
    }
    functionColumn->addWidget(Functions);
    layout->addWidget(functions, 1);

    auto* numbers = new QFormLayout;
    NEdit = NewSpin(1, config.ReadInteger("N", 3), this);
    RunsEdit = NewSpin(1, kDefaultRuns, this);
    BudgetEdit = NewSpin(0, config.ReadInteger("IT", 20), this);
    LtEdit = NewSpin(0, config.ReadInteger("LT", 5), this);
    WorkersEdit = NewSpin(1, Cores(), this);
    NEdit->setToolTip(QTr("Kintamųjų skaičius bet kurios dimensijos funkcijoms"));
    MoreDims = new QLineEdit(this);
    MoreDims->setPlaceholderText(QStringLiteral("5,10"));
    MoreDims->setToolTip(QTr("Kiti N bet kurios dimensijos funkcijoms, atskirti kableliais: "
                             "kiekviena tokia funkcija paleidžiama su kiekvienu N"));
    Note1 = new QLabel(this);
    Note1->setWordWrap(true);
    Note1->setStyleSheet(QStringLiteral("color: #b00000"));
    Note1->hide();
    // The first entry spells out std::pair and so fixes the element type of the list; the bare
    // braces after it could not be deduced on their own.
    for (const auto& [label, box] : {std::pair{"N", NEdit}, {TrKey("Paleidimų skaičius R"), RunsEdit},
                                     {TrKey("Iteracijų skaičius IT"), BudgetEdit},
                                     {TrKey("Pradinių iteracijų skaičius LT"), LtEdit},
                                     {TrKey("Gijų skaičius"), WorkersEdit}}) {
        const QString name = QTr(label);
        box->setAccessibleName(name);
        numbers->addRow(name + QLatin1Char(':'), box);
        // The boxes share one note: a later message replaces an earlier one, and a change of value
        // in any of these boxes hides it.
        connect(box, &RangeSpin::Pulled, this, [this](const QString& note) {
            Note1->setText(note);
            Note1->show();
        });
        connect(box, &QSpinBox::valueChanged, this, [this] { Note1->hide(); });
    }
    // Row 1 is directly under N. It is inserted after the loop because the loop handles RangeSpin
    // boxes only, and this field is a line of text.
    numbers->insertRow(1, QTr("Dar N:"), MoreDims);
    layout->addLayout(numbers);
    layout->addWidget(Note1);
}

compare::CompareOptions SettingsForm::Options() const
{
    compare::CompareOptions options;
    // Emptied first, so that the ticked boxes replace whatever a new CompareOptions holds instead
    // of adding to it; the same goes for the functions below.
    options.methods.clear();
    for (const QCheckBox* box : Methods)
        if (box->isChecked())
            options.methods.push_back(box->property("method").toString().toStdString());
    options.functions.clear();
    for (int i = 0; i < Functions->count(); ++i)
        if (Functions->item(i)->isSelected())
            options.functions.push_back(
                Functions->item(i)->data(Qt::UserRole).toString().toStdString());
    // The N of the box goes first, and SetOptions relies on that order when it puts dims.front()
    // back into NEdit.
    options.dims = {NEdit->Settled()};
    // Empty parts are dropped, so "5,,10," reads as 5 and 10. A part holding just a space is not
    // empty: it fails toInt after trimming and is refused below.
    for (const QString& item : MoreDims->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int dim = item.trimmed().toInt(&ok);
        if (!ok || dim < 1 || dim > 9999)
            throw Error(Format(Tr("„Dar N“: %1 nėra kintamųjų skaičius nuo 1 iki 9999"),
                               item.trimmed().toStdString()));
        // A repeated N is dropped without a message: with 3 in the box and "5,3,5" here, dims
        // becomes 3, 5.
        if (std::find(options.dims.begin(), options.dims.end(), dim) == options.dims.end())
            options.dims.push_back(dim);
    }
    options.runs = RunsEdit->Settled();
    options.budget = BudgetEdit->Settled();
    options.lt = LtEdit->Settled();
    options.jobs = WorkersEdit->Settled();
    return options;
}

void SettingsForm::SetOptions(const compare::CompareOptions& options)
{
    for (QCheckBox* box : Methods)
        box->setChecked(std::find(options.methods.begin(), options.methods.end(),
                                  box->property("method").toString().toStdString()) !=
                        options.methods.end());
    for (int i = 0; i < Functions->count(); ++i) {
        // Rows are looked up by the stored name. A name in the options that has no row is passed
        // over, so a later call of Options does not give it back.
        const std::string name = Functions->item(i)->data(Qt::UserRole).toString().toStdString();
        Functions->item(i)->setSelected(std::find(options.functions.begin(),
                                                  options.functions.end(),
                                                  name) != options.functions.end());
    }
    // An empty list leaves the N box as it was, while the line of further N is still cleared
    // below.
    if (!options.dims.empty())
        NEdit->setValue(options.dims.front());
    // The reverse of the split in Options: dims 3, 5, 10 puts 3 into the box and "5,10" into the
    // line.
    QStringList more;
    for (std::size_t i = 1; i < options.dims.size(); ++i)
        more << QString::number(options.dims[i]);
    MoreDims->setText(more.join(QLatin1Char(',')));
    RunsEdit->setValue(options.runs);
    BudgetEdit->setValue(options.budget);
    LtEdit->setValue(options.lt);
    // A count of 0 or less names no number of workers, so the box keeps the one it shows.
    if (options.jobs > 0)
        WorkersEdit->setValue(options.jobs);
}

}  // namespace sodrava
