#include "compare/window/FolderPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>

#include "language/window/QtTr.h"
#include "results/window/SaveDialog.h"

namespace sodrava {

namespace {

// Qt's folder dialog takes only a folder that exists: a new name typed in is made first.
class NewFolderDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && !QFileInfo::exists(chosen.front()))
            QDir().mkpath(chosen.front());  // refused: the dialog's own box says why
        QFileDialog::accept();
    }
};

}  // namespace

std::optional<std::filesystem::path> FolderDialog::Execute()
{
    // Qt's own dialog, since only it takes the program's texts.
    NewFolderDialog dialog(parent_, QTr("Pasirinkti aplanką"), last_);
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
