/*
 * Asks a yes-or-no question in a blocking modal box, where closing it or pressing Escape counts as
 * no.
 */
#include "widgets/Question.h"

#include <QMessageBox>

#include "numerics/FloatFlags.h"

namespace sodrava {

bool QuestionBox::Ask(const QString& text)
{
    const FloatFlagsGuard eventHandlers;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Sodrava"), text,
                    QMessageBox::Yes | QMessageBox::No, parent_);
    // Enter pressed without thinking must not confirm.
    box.setDefaultButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace sodrava
