#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QFileDialog;

namespace sodrava {

// The program's texts on the labels and buttons of Qt's own file dialog.
void UseProgramLabels(QFileDialog& dialog);

// Asks the user for the name of a file to save; nothing when cancelled. Tests stand in for it.
class SaveFilePrompt {
public:
    virtual ~SaveFilePrompt() = default;
    // The filters in Qt's form ("Bitmaps (*.bmp)"), the first one selected; a name without an
    // extension gets the default one.
    virtual std::optional<QString> Execute(const QString& defaultExtension,
                                           const QStringList& filters) = 0;
};

// A name typed without an extension gets the default one.
QString WithDefaultExtension(const QString& fileName, const QString& defaultExtension);

// The save dialog of one results window: it remembers the chosen name from one use to the next
// and replaces an existing file without asking.
class SaveDialog : public SaveFilePrompt {
public:
    explicit SaveDialog(QWidget* parent) : parent_(parent) {}

    std::optional<QString> Execute(const QString& defaultExtension,
                                   const QStringList& filters) override;
    const QString& FileName() const { return fileName_; }

private:
    QPointer<QWidget> parent_;
    QString fileName_;
};

}  // namespace sodrava
