#pragma once
#include <QDialog>

#include <functional>
#include <string>

class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

namespace sodrava {

// "Formulė…": the formula text, checked when OK is pressed; a formula the run would refuse
// keeps the dialog open with the reason under the text. Opens without blocking; deletes itself.
class FormulaDialog : public QDialog {
    Q_OBJECT
public:
    // check: the reason the text is refused, empty when it is taken. taken: the accepted text.
    FormulaDialog(QWidget* parent, const QString& text,
                  std::function<std::string(const std::string&)> check,
                  std::function<void(const std::string&)> taken);

    QLineEdit* FormulaEdit;
    QLabel* ErrorLabel;
    QDialogButtonBox* Buttons;

    void accept() override;

private:
    std::function<std::string(const std::string&)> check_;
    std::function<void(const std::string&)> taken_;
};

// "Išorinė programa…": the command and the time limit of one trial in seconds. Opens without
// blocking; deletes itself.
class ProgramDialog : public QDialog {
    Q_OBJECT
public:
    ProgramDialog(QWidget* parent, const QString& command, double timeLimit,
                  std::function<void(const std::string&, double)> taken);

    QLineEdit* CommandEdit;
    QDoubleSpinBox* TimeLimitEdit;
    QLabel* ErrorLabel;
    QDialogButtonBox* Buttons;

    void accept() override;

private:
    std::function<void(const std::string&, double)> taken_;
};

}  // namespace sodrava
