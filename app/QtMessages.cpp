/*
 * Turns message requests and exceptions into application-modal Qt boxes. Both functions return
 * only after the user has closed the box, so the caller waits meanwhile.
 */
#include "app/QtMessages.h"

#include <QMessageBox>

#include "results/FloatFlags.h"

namespace sodrava {

void QtMessagePresenter::Show(const MessageBox& box)
{
    // The box runs an event loop in the middle of a run.
    const FloatFlagsGuard runFlags;
    // Built on the stack after the guard, so it is destroyed before the guard ends.
    QMessageBox dialog(parent_);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(QString::fromStdString(box.caption));
    dialog.setText(QString::fromStdString(box.text));
    switch (box.icon) {
    case MessageIcon::None: dialog.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Error: dialog.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Information: dialog.setIcon(QMessageBox::Information); break;
    }
    // The button pressed is not passed back, as Show returns nothing; the Yes, No and Cancel
    // choice changes only what the user sees.
    dialog.setStandardButtons(box.buttons == MessageButtons::YesNoCancel
                                  ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                  : QMessageBox::Ok);
    dialog.exec();
}

void ShowErrorBox(QWidget* parent, const std::exception& error)
{
    // The error text is read as UTF-8, which keeps Lithuanian letters intact.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Sodrava"),
                    QString::fromUtf8(error.what()), QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace sodrava
