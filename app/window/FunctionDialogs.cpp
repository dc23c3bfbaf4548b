/*
 * Two dialogs that take a function from the user: a formula, or an external command with its time
 * limit. Pressing OK runs the dialog's own accept, which either shows a refusal in the red label
 * and stays open, or hands the input to the caller's callback and then closes. Cancel closes
 * without calling it, so the caller hears only of accepted input.
 */
#include "app/window/FunctionDialogs.h"

#include "language/Tr.h"
#include "language/window/QtTr.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sodrava {

namespace {

// Hidden until there is an error, so it takes no room in the layout.
QLabel* NewErrorLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("color: #b00000"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

QDialogButtonBox* NewButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QTr("Gerai"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QTr("Atšaukti"));
    // accept is virtual, so this connection through the base class still runs the override of the
    // dialog that owns the buttons.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// An empty text hides the label, which is how an earlier error is cleared.
void ShowError(QLabel* label, const std::string& text)
{
    label->setText(QString::fromStdString(text));
    label->setVisible(!text.empty());
    // A shown dialog grows only to its layout's minimum, and that counts a wrapped text as one
    // line: ask for the height its lines take at the width the label gets.
    const QWidget* dialog = label->parentWidget();
    if (const QLayout* layout = dialog->layout()) {
        const QMargins margins = layout->contentsMargins();
        // The label's width is what the layout's side margins leave: 440 with margins of 11 gives
        // 418.
        const int width = dialog->contentsRect().width() - margins.left() - margins.right();
        if (width > 0)
            label->setMinimumHeight(label->heightForWidth(width));
    }
}

}  // namespace

FormulaDialog::FormulaDialog(QWidget* parent, const QString& text,
                             std::function<std::string(const std::string&)> check,
                             std::function<void(const std::string&)> taken)
    : QDialog(parent), check_(std::move(check)), taken_(std::move(taken))
{
    setWindowTitle(QTr("Formulė"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QTr("Funkcija f(x1, …, xN), pavyzdžiui (x1 - 1)^2 + 10*sin(x2):"), this));
    FormulaEdit = new QLineEdit(text, this);
    FormulaEdit->setMinimumWidth(420);
    layout->addWidget(FormulaEdit);
    ErrorLabel = NewErrorLabel(this);
    layout->addWidget(ErrorLabel);
    Buttons = NewButtons(this);
    layout->addWidget(Buttons);
    // textEdited fires for the user's typing only; the old reason goes away as soon as the formula
    // is changed.
    connect(FormulaEdit, &QLineEdit::textEdited, this, [this] { ShowError(ErrorLabel, {}); });
}

void FormulaDialog::accept()
{
    const std::string text = FormulaEdit->text().toStdString();
    const std::string refusal = check_(text);
    ShowError(ErrorLabel, refusal);
    // The base accept, which closes the dialog, is reached only with an empty refusal and after
    // the callback has the text.
    if (!refusal.empty())
        return;
    taken_(text);
    QDialog::accept();
}

ProgramDialog::ProgramDialog(QWidget* parent, const QString& command, double timeLimit,
                             std::function<void(const std::string&, double)> taken)
    : QDialog(parent), taken_(std::move(taken))
{
    setWindowTitle(QTr("Išorinė programa"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    CommandEdit = new QLineEdit(command, this);
    CommandEdit->setMinimumWidth(360);
    form->addRow(QTr("Komanda:"), CommandEdit);
    TimeLimitEdit = new QDoubleSpinBox(this);
    // Range and decimals come before setValue: the spin box's default maximum of 99.99 would cut a
    // limit of 600 short.
    TimeLimitEdit->setRange(0.1, 86400.0);
    TimeLimitEdit->setDecimals(1);
    TimeLimitEdit->setSuffix(QStringLiteral(" s"));
    TimeLimitEdit->setValue(timeLimit);
    form->addRow(QTr("Laiko riba vienam bandymui:"), TimeLimitEdit);
    layout->addLayout(form);
    layout->addWidget(new QLabel(
        QTr("Programa gauna po eilutę su N koordinačių ir atsako eilute su reikšme."),
        this));
    ErrorLabel = NewErrorLabel(this);
    layout->addWidget(ErrorLabel);
    Buttons = NewButtons(this);
    layout->addWidget(Buttons);
}

void ProgramDialog::accept()
{
    // Trimmed first, so a command of blanks alone counts as empty; the time limit needs no check
    // because the spin box keeps it in range.
    const std::string command = CommandEdit->text().trimmed().toStdString();
    if (command.empty()) {
        ShowError(ErrorLabel, Tr("Įrašykite programos komandą."));
        return;
    }
    taken_(command, TimeLimitEdit->value());
    QDialog::accept();
}

}  // namespace sodrava
