#include "compare/window/FolderPrompt.h"

#include <QFile>
#include <QFileDialog>

#include "language/window/QtTr.h"
#include "results/window/SaveDialog.h"

namespace sodrava {

std::optional<std::filesystem::path> FolderDialog::Execute()
{
    // Qt's own dialog, since only it takes the program's texts.
    QFileDialog dialog(parent_, QTr("Pasirinkti aplanką"), last_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    UseProgramLabels(dialog);
    dialog.setLabelText(QFileDialog::FileName, QTr("Aplankas:"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    last_ = dialog.selectedFiles().front();
    return std::filesystem::path(QFile::encodeName(last_).toStdString());
}

}  // namespace sodrava
