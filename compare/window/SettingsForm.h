#pragma once
#include <QWidget>

#include <string>
#include <vector>

#include "compare/Options.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace sodrava {

class ConfigFile;
class RangeSpin;

// A function the comparison may take: its name and the text of its list item.
struct FunctionItem {
    std::string name;
    std::string text;  // "Hartmann 3 (3)", "Rastrigin (n)", "Formulė"
};

// The catalogue in its order, then the function chosen in the settings file when that is a
// formula or a program.
std::vector<FunctionItem> FunctionItems(const ConfigFile& config);

// The editable settings of a comparison: methods (check boxes), functions, N for functions of any dimension,
// runs, IT, LT and workers. They start from the settings file (IT, LT, N, the function) and
// the comparison's defaults (the system's own methods, the default functions, 15 runs, a worker
// per core).
class SettingsForm : public QWidget {
    Q_OBJECT
public:
    SettingsForm(const ConfigFile& config, QWidget* parent = nullptr);

    // What the form shows, in the comparison's terms (throws Error for a malformed N list); a number typed out of its box's range is
    // taken in first, as leaving the box would, and Note1 says so.
    compare::CompareOptions Options() const;
    void SetOptions(const compare::CompareOptions& options);

    std::vector<QCheckBox*> Methods;  // one per method, in the batch tool's order
    QListWidget* Functions;
    RangeSpin* NEdit;
    QLineEdit* MoreDims;  // further N, as "5,10"
    RangeSpin* RunsEdit;
    RangeSpin* BudgetEdit;
    RangeSpin* LtEdit;
    RangeSpin* WorkersEdit;
    QLabel* Note1;  // what a box did with a number it could not take
};

}  // namespace sodrava
