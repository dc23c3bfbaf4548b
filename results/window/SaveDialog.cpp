#include "results/window/SaveDialog.h"

#include "language/window/QtTr.h"

#include <QFileDialog>
#include <QFileInfo>

namespace sodrava {

QString WithDefaultExtension(const QString& fileName, const QString& defaultExtension)
{
    if (defaultExtension.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + defaultExtension;
}

void UseProgramLabels(QFileDialog& dialog)
{
    dialog.setLabelText(QFileDialog::LookIn, QTr("Ieškoti:"));
    dialog.setLabelText(QFileDialog::FileName, QTr("Failo vardas:"));
    dialog.setLabelText(QFileDialog::FileType, QTr("Failo tipas:"));
    dialog.setLabelText(QFileDialog::Accept, QTr("Išsaugoti"));
    dialog.setLabelText(QFileDialog::Reject, QTr("Atšaukti"));
}

std::optional<QString> SaveDialog::Execute(const QString& defaultExtension,
                                           const QStringList& filters)
{
    // No folder of its own; Qt's dialog has no read-only box to hide. Qt's own dialog, since only
    // it takes the program's texts.
    QFileDialog dialog(parent_, QTr("Išsaugoti kaip"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setSizeGripEnabled(true);
    dialog.setDefaultSuffix(defaultExtension);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.front());
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);
    UseProgramLabels(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Not every native dialog adds the default extension itself.
    fileName_ = WithDefaultExtension(dialog.selectedFiles().front(), defaultExtension);
    return fileName_;
}

}  // namespace sodrava
