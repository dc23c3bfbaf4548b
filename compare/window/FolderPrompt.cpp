#include "compare/window/FolderPrompt.h"

#include <QFile>
#include <QFileDialog>

namespace sodrava {

std::optional<std::filesystem::path> FolderDialog::Execute()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        parent_, QStringLiteral("Išsaugoti duomenis"), last_, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return std::nullopt;
    last_ = chosen;
    return std::filesystem::path(QFile::encodeName(chosen).toStdString());
}

}  // namespace sodrava
