#pragma once
#include <QMenu>

#include <string>
#include <utility>
#include <vector>

#include "widgets/QtMessages.h"
#include "params/ConfigFile.h"

class QActionGroup;
class QSpinBox;

namespace sodrava {

// "&Funkcija": which function the runs minimise, kept in "F" (with "FX", "FP", "FT") of
// "bkonfig.ini". The radio items show the file's choice each time the menu opens; choosing one
// writes it. "Formulė…" and "Išorinė programa…" ask for their text first; "Naudoti funkcijos
// sritį" writes the chosen catalogue function's N, box and centre. The BBOB functions sit in a
// submenu "BBOB" with the instance ("FI") above them.
class FunctionMenu : public QMenu {
    Q_OBJECT
public:
    FunctionMenu(QWidget* parent, ErrorSink& errors, char decimalSeparator);

    QAction* MetodoFunkcija1;
    QAction* Formule1;
    QAction* IsorinePrograma1;
    QAction* NaudotiSriti1;
    QMenu* Bbob1;
    QSpinBox* Egzempliorius1;  // "FI", written when a value is taken
    // The catalogue's items in its order, each with its function's name.
    std::vector<std::pair<QAction*, std::string>> catalogueItems;

    // Checks the item of the settings' "F" (none for a name that is not known).
    void Refresh();

signals:
    // "Naudoti funkcijos sritį" wrote N and the rows; `settings` reads what it wrote.
    void VariablesWritten(const ConfigFile& settings);

private:
    ConfigFile Settings() const;
    ConfigFile Write(const std::vector<std::pair<std::string, std::string>>& keys);
    void Choose(const std::string& name);
    void OpenFormulaDialog();
    void OpenProgramDialog();
    void UseFunctionBox();
    void ChooseInstance(int instance);
    std::string RealText(double value) const;

    ErrorSink& errors_;
    char decimalSeparator_;
    QActionGroup* group_;
};

}  // namespace sodrava
