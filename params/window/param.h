#pragma once
#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/MethodTraits.h"
#include "widgets/QtMessages.h"
#include "widgets/Question.h"
#include "methods/SettingsRefusal.h"
#include "params/ConfigFile.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace sodrava {

class SpinEdit;

// The "Parametrai" dialog: loads "bkonfig.ini" when created, shows itself at once beside its
// owner and writes the file back on "Įvesti". Closing it destroys it.
class TParametrai : public QDialog {
    Q_OBJECT

public:
    // On "bkonfig.ini" in its one place.
    explicit TParametrai(QWidget* owner);
    // errors: where a refused save is reported (the dialog stays open); the standard error box
    // when none is given. questions: asked before cells the run will not read are saved.
    TParametrai(QWidget* owner, ConfigFile config, ErrorSink* errors = nullptr,
                Question* questions = nullptr);

    // The text of a grid cell, row 0 being the headings.
    QString Cell(int column, int row) const;
    // Why the run start will not read the cell, as it will say it; empty when it reads.
    QString CellRefusal(int column, int row) const;
    // The same for the budgets: IT and LT as the chosen method's own check refuses them, or, with
    // no method chosen, IT and LT that no method takes together.
    QString BudgetRefusal() const;
    // The method the next run takes, whose limits IT and LT are checked against.
    void UseMethod(Method method);

    void BitBtn1Click();
    void BitBtn2Click();

    // Shows N and the rows of `settings` (as another writer left them), so that "Įvesti" does not
    // write the old ones back; IT and LT keep what the dialog holds.
    void ShowVariables(const ConfigFile& settings);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void SetRowCount(int rows);
    void SetCellBytes(int column, int row, const std::string& bytes);
    // A row for every variable 1..N; rows that come with a raised N start as a missing key reads.
    void ShowRows();
    std::string CellBytes(int column, int row) const;
    // Marks the cell as the run start will read it: a refused one coloured, its reason its tip.
    void CheckCell(QTableWidgetItem* item);
    void CheckBudgets();
    // The first key that the run start will refuse and why, of what a save writes.
    std::optional<std::pair<std::string, std::string>> FirstRefusal() const;

    ConfigFile config_;
    std::optional<Method> method_;
    int leastVariables_ = kOwnFunctionVariables;
    std::unique_ptr<ErrorBoxSink> ownErrors_;
    ErrorSink* errors_;
    QuestionBox ownQuestions_{this};
    Question* questions_;
    SpinEdit* SpinEdit1;
    SpinEdit* SpinEdit2;
    SpinEdit* SpinEdit3;
    QTableWidget* StringGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace sodrava
