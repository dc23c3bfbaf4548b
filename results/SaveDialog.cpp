#include "results/SaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace sodrava {

QString WithDefaultExtension(const QString& fileName, const QString& defaultExtension)
{
    // The suffix is what follows the last dot: with the default "bmp", "plot" becomes "plot.bmp",
    // but "plot.v2" stays as it is.
    if (defaultExtension.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + defaultExtension;
}

std::optional<QString> SaveDialog::Execute(const QString& defaultExtension,
                                           const QStringList& filters)
{
    // No title and no folder of its own; Qt's dialog has no read-only box to hide.
    QFileDialog dialog(parent_);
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Not every native dialog adds the default extension itself.
    fileName_ = WithDefaultExtension(dialog.selectedFiles().front(), defaultExtension);
    return fileName_;
}

}  // namespace sodrava
