/*
 * Lets the user choose the run's function, with the settings file as the only record of the
 * choice. Refresh rereads that file whenever the menu is about to show and checks the matching
 * item. Choosing an item writes the file through Write and refreshes again; the formula and
 * program items first open a dialog and write once it is accepted. A catalogue function's box can
 * also be copied into the variables' keys, after which VariablesWritten passes the written
 * settings on.
 */
#include "app/window/FunctionMenu.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidgetAction>

#include <algorithm>
#include <optional>

#include "language/window/QtTr.h"
#include "app/window/FunctionDialogs.h"
#include "functions/Catalogue.h"
#include "functions/FormulaObjective.h"
#include "functions/FunctionSettings.h"
#include "functions/bbob/Instance.h"
#include "methods/SettingsRefusal.h"
#include "numerics/ShortestText.h"

namespace sodrava {

namespace {

QString ItemText(const CatalogueFunction& f)
{
    // The two built-in ones go by their names.
    if (f.name == f.title)
        return QString::fromUtf8(f.name.data(), static_cast<qsizetype>(f.name.size()));
    return QString::fromUtf8(f.title.data(), static_cast<qsizetype>(f.title.size())) + " (" +
           QString::fromStdString(f.DimensionText()) + ")";
}

}  // namespace

FunctionMenu::FunctionMenu(QWidget* parent, ErrorSink& errors, char decimalSeparator)
    : QMenu(QTr("&Funkcija"), parent), errors_(errors),
      decimalSeparator_(decimalSeparator), group_(new QActionGroup(this))
{
    // Allows no item to be checked at all, which Refresh needs when the file cannot be read or
    // names an unknown function.
    group_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Items of the BBOB submenu join the same group as the others, so at most one is checked
    // across both menus.
    const auto radio = [this](QMenu* menu, const QString& text) {
        QAction* item = menu->addAction(text);
        item->setCheckable(true);
        group_->addAction(item);
        return item;
    };
    MetodoFunkcija1 = radio(this, QTr("Metodo funkcija"));
    connect(MetodoFunkcija1, &QAction::triggered, this, [this] { Choose(""); });
    addSeparator();
    Bbob1 = new QMenu(QStringLiteral("BBOB"), this);
    auto* instanceRow = new QWidget(Bbob1);
    auto* rowLayout = new QHBoxLayout(instanceRow);
    rowLayout->setContentsMargins(8, 2, 8, 2);
    rowLayout->addWidget(new QLabel(QTr("Egzempliorius:"), instanceRow));
    Egzempliorius1 = new QSpinBox(instanceRow);
    Egzempliorius1->setRange(1, bbob::kMaxInstance);
    // A value is taken when typing ends or an arrow is pressed, not at every digit.
    Egzempliorius1->setKeyboardTracking(false);
    rowLayout->addWidget(Egzempliorius1);
    auto* instanceAction = new QWidgetAction(Bbob1);
    instanceAction->setDefaultWidget(instanceRow);
    Bbob1->addAction(instanceAction);
    Bbob1->addSeparator();
    // Connected after setRange, which moves the spin box from its initial 0 to 1 and would
    // otherwise write FI while the menu is being built.
    connect(Egzempliorius1, &QSpinBox::valueChanged, this, &FunctionMenu::ChooseInstance);
    for (const CatalogueFunction& f : Catalogue()) {
        QAction* item = radio(f.Bbob() ? Bbob1 : this, ItemText(f));
        const std::string name(f.name);
        connect(item, &QAction::triggered, this, [this, name] { Choose(name); });
        catalogueItems.emplace_back(item, name);
        if (f.name == "sin-product")
            addSeparator();
    }
    addMenu(Bbob1);
    addSeparator();
    Formule1 = radio(this, QTr("Formulė…"));
    connect(Formule1, &QAction::triggered, this, &FunctionMenu::OpenFormulaDialog);
    IsorinePrograma1 = radio(this, QTr("Išorinė programa…"));
    connect(IsorinePrograma1, &QAction::triggered, this, &FunctionMenu::OpenProgramDialog);
    addSeparator();
    NaudotiSriti1 = addAction(QTr("Naudoti funkcijos sritį"));
    connect(NaudotiSriti1, &QAction::triggered, this, &FunctionMenu::UseFunctionBox);

    connect(this, &QMenu::aboutToShow, this, &FunctionMenu::Refresh);
    Refresh();
}

ConfigFile FunctionMenu::Settings() const { return ConfigFile(ConfigFilePath(), decimalSeparator_); }

void FunctionMenu::Refresh()
{
    // A file that cannot be read checks nothing here; the run start says why.
    std::optional<std::string> name;
    int instance = 1;
    try {
        const ConfigFile settings = Settings();
        name = settings.ReadText("F", "");
        // An FI outside the range is shown as the nearest allowed instance, so 0 shows as 1; the
        // file itself is left as it is.
        instance = std::clamp(settings.ReadInteger("FI", 1), 1, bbob::kMaxInstance);
    } catch (const Error&) {
    }
    {
        // Without the blocker setValue would emit valueChanged, and merely opening the menu would
        // write FI back through ChooseInstance.
        const QSignalBlocker quiet(Egzempliorius1);
        Egzempliorius1->setValue(instance);
    }
    // An unset name equals none of the names compared below, so after a failed read chosen stays
    // null and every item is unchecked.
    QAction* chosen = nullptr;
    if (name && name->empty())
        chosen = MetodoFunkcija1;
    else if (name == kFormulaName)
        chosen = Formule1;
    else if (name == kProgramName)
        chosen = IsorinePrograma1;
    for (const auto& [item, itemName] : catalogueItems)
        if (name == itemName)
            chosen = item;
    // setChecked emits toggled but not triggered, so marking an item here does not write the file.
    for (QAction* item : group_->actions())
        item->setChecked(item == chosen);
    NaudotiSriti1->setEnabled(name && FindCatalogueFunction(*name) != nullptr);
}

ConfigFile FunctionMenu::Write(const std::vector<std::pair<std::string, std::string>>& keys)
{
    // All of them in one locked replacement of the file.
    std::vector<ProfileKey> written;
    for (const auto& [key, value] : keys)
        written.push_back({key, value});
    // The file is opened anew for each write, and the returned object lets the caller pass on the
    // settings just written.
    ConfigFile settings = Settings();
    settings.WriteKeys(written);
    return settings;
}

void FunctionMenu::Choose(const std::string& name)
{
    Guarded(errors_, [this, &name] { Write({{"F", name}}); });
    // Qt has already toggled the clicked item, and clicking the checked one clears it; Refresh
    // puts the mark back on what the file holds.
    Refresh();
}

void FunctionMenu::ChooseInstance(int instance)
{
    Guarded(errors_, [this, instance] { Write({{"FI", std::to_string(instance)}}); });
}

void FunctionMenu::OpenFormulaDialog()
{
    std::string text;
    int N = 3;
    Guarded(errors_, [this, &text, &N] {
        const ConfigFile settings = Settings();
        text = settings.ReadText("FX", "");
        N = settings.ReadInteger("N", 3);
    });
    Refresh();  // the file's choice stays checked until the dialog is accepted
    // Builds the objective only to see whether it throws, then drops it. N is captured by value,
    // so the formula is checked against the dimension read when the dialog was opened.
    const auto check = [N](const std::string& formula) -> std::string {
        try {
            MakeFormulaObjective(formula, N);
            return {};
        } catch (const FunctionError& error) {
            return error.what();
        }
    };
    const auto taken = [this](const std::string& formula) {
        // The text and the choice go in one write, so F does not select the formula before FX
        // holds it.
        Guarded(errors_, [this, &formula] { Write({{"FX", formula}, {"F", kFormulaName}}); });
        Refresh();
    };
    auto* dialog = new FormulaDialog(parentWidget(), QString::fromStdString(text), check, taken);
    dialog->open();
}

void FunctionMenu::OpenProgramDialog()
{
    std::string command;
    double timeLimit = kDefaultTimeLimit;
    Guarded(errors_, [this, &command, &timeLimit] {
        const ConfigFile settings = Settings();
        command = settings.ReadText("FP", "");
        timeLimit = settings.ReadReal("FT", "60");
    });
    Refresh();
    const auto taken = [this](const std::string& program, double limit) {
        Guarded(errors_, [this, &program, limit] {
            // The limit goes through RealText to get the decimal separator the settings are read
            // with.
            Write({{"FP", program}, {"FT", RealText(limit)}, {"F", kProgramName}});
        });
        Refresh();
    };
    auto* dialog =
        new ProgramDialog(parentWidget(), QString::fromStdString(command), timeLimit, taken);
    dialog->open();
}

void FunctionMenu::UseFunctionBox()
{
    Guarded(errors_, [this] {
        const ConfigFile settings = Settings();
        const CatalogueFunction* f = FindCatalogueFunction(settings.ReadText("F", ""));
        if (!f)
            return;
        // A function of any dimension keeps the settings' N.
        const int N = f->AnyDimension() ? std::clamp(settings.ReadInteger("N", 3), 1, kMaxVariables)
                                        : f->dimension;
        std::vector<std::pair<std::string, std::string>> keys;
        // A function of fixed dimension brings its own N along, so that N and the bounds written
        // below agree.
        if (!f->AnyDimension())
            keys.push_back({"N", std::to_string(N)});
        // Box i goes to the keys numbered i + 1, and XP gets its midpoint: for -5 to 10 in the
        // first variable, XZ1 is -5, XV1 is 10 and XP1 is -5 + 15 / 2 = 2.5.
        for (int i = 0; i < N; ++i) {
            const Interval box = f->BoxOf(i);
            const std::string number = std::to_string(i + 1);
            keys.push_back({"XZ" + number, RealText(box.lower)});
            keys.push_back({"XV" + number, RealText(box.upper)});
            keys.push_back({"XP" + number, RealText(box.lower + (box.upper - box.lower) / 2)});
        }
        // Write runs before the signal is emitted, so a write that throws announces nothing.
        emit VariablesWritten(Write(keys));
    });
}

// With a comma as the separator, 2.5 becomes "2,5".
std::string FunctionMenu::RealText(double value) const
{
    std::string text = ShortestText(value);
    std::replace(text.begin(), text.end(), '.', decimalSeparator_);
    return text;
}

}  // namespace sodrava
