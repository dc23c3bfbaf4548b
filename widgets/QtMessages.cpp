/*
 * Shows message boxes and blocks until they are answered, keeping a mute that lasts for one run.
 * BeginRun clears the mute and the count, Show consults and may set them, and EndRun hands the
 * count back. ShowErrorBox stands apart from this state, so its box appears even when a run is
 * muted.
 */
#include "widgets/QtMessages.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QMessageBox>

#include "language/window/QtTr.h"
#include "numerics/FloatFlags.h"

namespace sodrava {

void QtMessagePresenter::BeginRun()
{
    running_ = true;
    muted_ = false;
    notShown_ = 0;
}

int QtMessagePresenter::EndRun()
{
    running_ = false;
    muted_ = false;
    return notShown_;
}

void QtMessagePresenter::Show(const MessageBox& box)
{
    // Outside a run, or with another icon, a box is shown regardless of the mute.
    const bool mutableBox = running_ && box.icon == MessageIcon::Error;
    if (mutableBox && muted_) {
        ++notShown_;
        return;
    }
    // The box runs an event loop in the middle of a run.
    const FloatFlagsGuard runFlags;
    // The run's busy cursor does not stand over a box that waits for the user.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox dialog(parent_);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(QString::fromStdString(box.caption));
    dialog.setText(QString::fromStdString(box.text));
    switch (box.icon) {
    case MessageIcon::None: dialog.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Error: dialog.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Information: dialog.setIcon(QMessageBox::Information); break;
    }
    dialog.setStandardButtons(box.buttons == MessageButtons::YesNoCancel
                                  ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                  : QMessageBox::Ok);
    // The dialog takes ownership of the check box.
    if (mutableBox)
        dialog.setCheckBox(new QCheckBox(QTr("Daugiau nerodyti per šį skaičiavimą")));
    dialog.exec();
    // The tick counts from the next error box on: with five errors and the tick on the second,
    // EndRun returns 3.
    if (mutableBox && dialog.checkBox()->isChecked())
        muted_ = true;
    QGuiApplication::restoreOverrideCursor();
}

void ShowErrorBox(QWidget* parent, const std::exception& error)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Sodrava"),
                    QString::fromUtf8(error.what()), QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace sodrava
